/*
 * Builds, writes and reads the header of an HTTP message: a start line of three words and a map of
 * named fields. Outgoing headers are filled through the setters and turned into text by
 * toString(), which write() sends. Incoming ones arrive either from a stream through read() or
 * from a buffer through parse(), and both share the same splitting of start line and field lines.
 * Setting the start line empties the fields, so it has to come first.
 */
#include "HttpHeader.h"

#include "ByteStream.h"
#include "NumberText.h"

namespace {

constexpr char LF = 0x0A;
constexpr char CR = 0x0D;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

} // namespace

// Starts a new header: fields set before this call are lost.
void HttpHeader::setStartLine(const std::string& word1, const std::string& word2,
                              const std::string& word3) {
    mWords[0] = word1;
    mWords[1] = word2;
    mWords[2] = word3;
    mFields.clear();
}

void HttpHeader::setField(const std::string& name, const std::string& value) {
    mFields[name] = value;
}

void HttpHeader::setIntField(const std::string& name, int number) {
    setField(name, intText(number));
}

const std::string* HttpHeader::findField(const std::string& name) const {
    const auto it = mFields.find(name);
    return it == mFields.end() ? nullptr : &it->second;
}

// Leaves number untouched on failure, so a caller may preset a default.
bool HttpHeader::getIntField(const std::string& name, int& number) const {
    const std::string* value = findField(name);
    if (!value) return false;
    bool overflow = false;
    int n = 0;
    if (!scanInt(value->c_str(), n, overflow) || overflow) return false;
    number = n;
    return true;
}

int HttpHeader::getIntField(const std::string& name) const {
    int number = 0;
    return getIntField(name, number) ? number : 0;
}

int HttpHeader::bodyLength() const {
    const std::string* value = findField("Content-Length");
    if (!value) return 0;
    bool overflow = false;
    int n = 0;
    // Text that is no number counts as no body, while a number out of range gives -1. With
    // BUFFER_SIZE at 1048576, "1048576" is accepted, and "1048577" or "-5" yields -1.
    if (!scanInt(value->c_str(), n, overflow)) return 0;
    if (overflow || n < 0 || n > BUFFER_SIZE) return -1;
    return n;
}

void HttpHeader::makeRequest() {
    setStartLine("POST", "Trivano", "HTTP/1.0");
    setField("Content-Type", "text/json");
}

// After makeRequest() alone the text is "POST Trivano HTTP/1.0", LF, "Content-Type: text/json",
// LF, LF.
std::string HttpHeader::toString() const {
    std::string text = mWords[0] + ' ' + mWords[1] + ' ' + mWords[2] + LF;
    for (const auto& [name, value] : mFields) {
        text += name;
        text += ": ";
        text += value;
        text += LF;
    }
    text += LF;
    return text;
}

bool HttpHeader::write(ByteStream& stream) const {
    const std::string text = toString();
    // A short write counts as a failure, since the peer would otherwise get a cut header.
    return stream.write(text.data(), text.size()) && stream.lastCount() == text.size() &&
           !stream.error();
}

void HttpHeader::clear() {
    setStartLine("", "", "");
}

// Splits at runs of blanks and keeps three words. Missing words become empty and further ones are
// dropped: "HTTP/1.0 404 Not Found" gives "HTTP/1.0", "404" and "Not".
void HttpHeader::setStartLineText(const std::string& line) {
    std::size_t pos = 0;
    for (std::string& word : mWords) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos])) ++pos;
        word = line.substr(start, pos - start);
    }
}

bool HttpHeader::addFieldLine(const std::string& line) {
    const std::size_t colon = line.find(':');
    // Without a colon, find() gives npos and the whole line becomes the name of a field with an
    // empty value.
    std::string name = line.substr(0, colon);
    // Checked before the limit, so a repeated name is still accepted when the map is full.
    if (mFields.count(name)) return true; // the first occurrence wins
    if (mFields.size() >= maxFields) return false;
    std::string value;
    if (colon != std::string::npos) {
        std::size_t start = colon + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        value = line.substr(start);
    }
    mFields.emplace(std::move(name), std::move(value));
    return true;
}

// Takes one byte at a time, so that nothing past the line end is consumed and the body stays in
// the stream for its reader.
bool HttpHeader::readLine(ByteStream& stream, std::string& line) {
    line.clear();
    for (;;) {
        char c = 0;
        if (!stream.read(&c, 1) || stream.lastCount() != 1 || stream.error()) return false;
        if (c == LF) return true;
        if (c == CR) {
            // The LF of a CR LF pair may come in a later packet: wait for it.
            char next = 0;
            if (stream.peek(next) && next == LF) stream.read(&next, 1);
            return true;
        }
        // Tested before the append: a line of exactly maxLineLength characters still passes if its
        // end follows.
        if (line.size() >= maxLineLength) return false;
        line += c;
    }
}

// The first line is the start line even when it is empty; only a later empty line ends the header.
bool HttpHeader::read(ByteStream& stream) {
    clear();
    std::string line;
    if (!readLine(stream, line)) return false;
    setStartLineText(line);
    for (;;) {
        if (!readLine(stream, line)) return false;
        if (line.empty()) return true;
        if (!addFieldLine(line)) return false;
    }
}

// Starts afresh on each call, so after needMore the caller passes the buffer again from the front
// of the header, with the new bytes appended. consumed is set only on complete.
HttpHeader::Parse HttpHeader::parse(std::string_view buffer, bool atEnd, std::size_t& consumed) {
    clear();
    std::size_t pos = 0;
    bool first = true;
    for (;;) {
        // Find the end of the line starting at pos.
        std::size_t end = pos;
        while (end < buffer.size() && buffer[end] != LF && buffer[end] != CR) ++end;
        // Checked before asking for more, so a line without an end cannot make the buffer grow
        // without limit.
        if (end - pos > maxLineLength) return Parse::failed;
        if (end == buffer.size()) return atEnd ? Parse::failed : Parse::needMore;
        std::size_t next = end + 1;
        if (buffer[end] == CR) {
            // A CR as the last byte may be half of a CR LF pair. Deciding now would leave the LF
            // to be read as an empty line, which would end the header too early.
            if (next == buffer.size() && !atEnd) return Parse::needMore;
            if (next < buffer.size() && buffer[next] == LF) ++next;
        }
        const std::string line(buffer.substr(pos, end - pos));
        pos = next;
        if (first) {
            setStartLineText(line);
            first = false;
        } else if (line.empty()) {
            consumed = pos;
            return Parse::complete;
        } else if (!addFieldLine(line)) {
            return Parse::failed;
        }
    }
}
