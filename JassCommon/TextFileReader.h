#pragma once

#include <cstdio>
#include <string>

// Splits a record file into tokens and converts values; keeps the text of the
// last error. Each reader owns its buffers.
class TextFileReader {
public:
    static constexpr int BUFFER_SIZE = 256;
    // A token may be this long (without its NUL); a longer one is cut.
    static constexpr int TOKEN_SIZE = 1024;

    TextFileReader();
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    bool open(const char* path);
    // Reads from memory instead of a file (tests, messages).
    bool openText(const char* text);
    void close();
    // True once every byte has been read; a last line without a newline
    // still gives its tokens first.
    bool eof() const;

    // The next token into a buffer of TOKEN_SIZE bytes; empty at end of file.
    void readToken(char* buffer);
    bool expectToken(const char* word);
    static bool tokenIs(const char* token, const char* word);
    bool readString(char* buffer, int size);
    bool readBool(bool& value);
    bool readInt(int& value);
    bool readFloat(float& value);
    bool readBoolList(bool* values, int n);
    bool readIntList(int* values, int n);
    bool readFloatList(float* values, int n);

    const char* getErrorText() const { return errorText; }
    int getLineNr() const { return lineNr; }

private:
    bool expect(const char* word, bool ignoreCase);
    void start();
    bool nextLine();
    bool atEnd() const;
    int peek();
    void setError(const char* format, ...);
    void valueError(const char* what);
    int position() const { return int(cursor - lineBuffer); }

    char errorText[BUFFER_SIZE];
    std::FILE* file = nullptr;
    int lineNr = 0;
    char lineBuffer[BUFFER_SIZE];
    char* cursor;
    char token[TOKEN_SIZE];
    // Bytes in lineBuffer; it may hold NUL bytes of its own.
    int lineLength = 0;
    // The piece in lineBuffer ends with its newline (false for a cut long line).
    bool lineComplete = false;
    // The stream has nothing more to read.
    bool drained = true;
    // The private copy that openText reads from.
    std::string memoryText;
};
