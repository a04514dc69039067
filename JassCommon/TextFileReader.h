#pragma once

#include <cstdio>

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
    void nextLine();
    bool atEnd() const;
    void setError(const char* format, ...);
    void valueError(const char* what);

    char errorText[BUFFER_SIZE];
    std::FILE* file = nullptr;
    int lineNr = 0;
    char lineBuffer[BUFFER_SIZE];
    char* cursor;
    char token[TOKEN_SIZE];
    // ... the implementation may add private state here.
};
