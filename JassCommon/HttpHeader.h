#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

class ByteStream;

// The largest body accepted, and the size of the receive buffers.
constexpr int BUFFER_SIZE = 1048576;

// The start line and header fields of one HTTP/1.0 request or answer. Fields
// are kept and written in the byte order of their names.
class HttpHeader {
public:
    // Limits on what a peer may send: a header line, and the number of fields.
    static constexpr std::size_t maxLineLength = 8192;
    static constexpr std::size_t maxFields = 100;

    enum class Parse { complete, needMore, failed };

    void setStartLine(const std::string& word1, const std::string& word2, const std::string& word3);
    void setField(const std::string& name, const std::string& value);
    void setIntField(const std::string& name, int number);
    // The field read as a "%i" number; 0 when missing or not a number.
    int getIntField(const std::string& name) const;
    // The same, false when the field is missing, not a number, or overflows.
    bool getIntField(const std::string& name, int& number) const;
    // "Content-Length" when it is a number in 0..BUFFER_SIZE, 0 when missing
    // or no number; -1 when the exchange must fail (negative, too large,
    // overflowing).
    int bodyLength() const;

    // A POST to "Trivano" with "Content-Type: text/json".
    void makeRequest();

    const std::string& word(int i) const { return mWords[i]; }
    const std::map<std::string, std::string>& fields() const { return mFields; }
    const std::string* findField(const std::string& name) const;

    // The header as it goes on the wire: LF line ends, the empty line last.
    std::string toString() const;
    // Writes toString() in one write.
    bool write(ByteStream& stream) const;
    // Reads the start line and the field lines up to the empty line.
    bool read(ByteStream& stream);
    // One line without its end: LF, CR LF or a lone CR ends it. Fails on a
    // close, error or deadline before the line end, and on a line longer
    // than maxLineLength.
    static bool readLine(ByteStream& stream, std::string& line);

    // Reads a header from the front of a buffer with the same line rules;
    // atEnd tells that no more bytes will come. On complete, consumed is the
    // length of the header with its empty line.
    Parse parse(std::string_view buffer, bool atEnd, std::size_t& consumed);

private:
    void clear();
    void setStartLineText(const std::string& line);
    // False when the header holds too many fields.
    bool addFieldLine(const std::string& line);

    std::string mWords[3];
    std::map<std::string, std::string> mFields;
};
