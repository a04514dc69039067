#pragma once

#include <cstdio>

// Writes the tab-indented record syntax onto a stdio stream. The writing
// operations report nothing; a failure is remembered and close() tells it.
class TextFileWriter {
public:
    TextFileWriter() = default;
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    bool open(const char* path);
    // False when the file was not open, any write failed or the close failed.
    bool close();
    bool isOpen() const { return file != nullptr; }
    bool failed() const { return error; }

    void newLine();
    void writeText(const char* text);
    void writeComma();
    void writeTabs(int n);
    // Quotes, CR, LF and other control bytes in the text are written as blanks.
    void writeQuoted(const char* text);
    void writeBool(bool b);
    void writeInt(int i);
    void writeFloat(float x);
    void writeBoolList(const bool* values, int n);
    void writeIntList(const int* values, int n);
    void writeFloatList(const float* values, int n);

    void writeStringEntry(const char* key, const char* value, int indent);
    void writeBoolEntry(const char* key, bool value, int indent);
    void writeIntEntry(const char* key, int value, int indent);
    void writeFloatEntry(const char* key, float value, int indent);
    void writeBoolListEntry(const char* key, const bool* values, int n, int indent);
    void writeIntListEntry(const char* key, const int* values, int n, int indent);
    void writeFloatListEntry(const char* key, const float* values, int n, int indent);

    // Writes "\n", indent tabs, name, " {\n"; and indent tabs, "}\n".
    void beginBlock(const char* name, int indent);
    void endBlock(int indent);

private:
    void put(const char* text);

    std::FILE* file = nullptr;
    bool error = false;
};
