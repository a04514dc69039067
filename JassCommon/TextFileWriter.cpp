/*
 * Writes keys, values and nested blocks as text, each higher operation built from smaller ones
 * that end in put. put records a failure in the error flag instead of returning it, so a caller
 * can write a whole record and ask once, through close. Opening clears the flag. Indentation is
 * not tracked; the caller passes it with each entry.
 */
#include "TextFileWriter.h"

#include "NumberText.h"

TextFileWriter::~TextFileWriter() {
    close();
}

bool TextFileWriter::open(const char* path) {
    if (file) close();
    error = false;
    // Mode "w" empties an existing file at once. A failed open leaves error false, but the first
    // write after it sets it.
    file = path ? std::fopen(path, "w") : nullptr;
    return file != nullptr;
}

bool TextFileWriter::close() {
    if (!file) return false;
    // Gathers the failures of all earlier writes. The flag outlives the close, so failed() still
    // answers until the next open.
    bool ok = !error && !std::ferror(file);
    // fclose flushes the buffer: a full disk shows here.
    if (std::fclose(file) != 0) ok = false;
    file = nullptr;
    if (!ok) error = true;
    return ok;
}

void TextFileWriter::put(const char* text) {
    // Writing without an open file counts as a failure; a null text with an open file writes
    // nothing and is no error.
    if (!file) {
        error = true;
        return;
    }
    if (text && std::fputs(text, file) == EOF) error = true;
}

void TextFileWriter::newLine() {
    put("\n");
}

void TextFileWriter::writeText(const char* text) {
    put(text);
}

void TextFileWriter::writeComma() {
    put(",");
}

void TextFileWriter::writeTabs(int n) {
    for (int i = 0; i < n; ++i) put("\t");
}

void TextFileWriter::writeQuoted(const char* text) {
    // The format has no escape: a quote or a line break would end the string
    // early, so those bytes and every other control byte become blanks.
    char chunk[256];
    int length = 0;
    put("\"");
    for (const char* p = text ? text : ""; *p; ++p) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 umlauts, are not negative and taken
        // for control bytes.
        const unsigned char c = static_cast<unsigned char>(*p);
        chunk[length++] = c == '"' || c < 0x20 ? ' ' : char(c);
        // Leaves one byte of the chunk for the NUL. A text of 600 bytes goes out as 255, 255 and
        // 90.
        if (length == int(sizeof chunk) - 1) {
            chunk[length] = 0;
            put(chunk);
            length = 0;
        }
    }
    chunk[length] = 0;
    put(chunk);
    put("\"");
}

void TextFileWriter::writeBool(bool b) {
    put(b ? "true" : "false");
}

void TextFileWriter::writeInt(int i) {
    put(intText(i).c_str());
}

void TextFileWriter::writeFloat(float x) {
    put(floatText(x).c_str());
}

// Three values give "<true,false,true>" and n = 0 gives "<>". The length is not written, so a
// reader must know it.
void TextFileWriter::writeBoolList(const bool* values, int n) {
    put("<");
    for (int i = 0; i < n; ++i) {
        if (i > 0) writeComma();
        writeBool(values[i]);
    }
    put(">");
}

void TextFileWriter::writeIntList(const int* values, int n) {
    put("<");
    for (int i = 0; i < n; ++i) {
        if (i > 0) writeComma();
        writeInt(values[i]);
    }
    put(">");
}

void TextFileWriter::writeFloatList(const float* values, int n) {
    put("<");
    for (int i = 0; i < n; ++i) {
        if (i > 0) writeComma();
        writeFloat(values[i]);
    }
    put(">");
}

// Only the value is quoted. The key goes out as it is, so it must be a single word without blanks
// or brackets for TextFileReader to read it back as one token.
void TextFileWriter::writeStringEntry(const char* key, const char* value, int indent) {
    writeTabs(indent);
    put(key);
    put(" ");
    writeQuoted(value);
    newLine();
}

void TextFileWriter::writeBoolEntry(const char* key, bool value, int indent) {
    writeTabs(indent);
    put(key);
    put(" ");
    writeBool(value);
    newLine();
}

void TextFileWriter::writeIntEntry(const char* key, int value, int indent) {
    writeTabs(indent);
    put(key);
    put(" ");
    writeInt(value);
    newLine();
}

void TextFileWriter::writeFloatEntry(const char* key, float value, int indent) {
    writeTabs(indent);
    put(key);
    put(" ");
    writeFloat(value);
    newLine();
}

void TextFileWriter::writeBoolListEntry(const char* key, const bool* values, int n, int indent) {
    writeTabs(indent);
    put(key);
    put(" ");
    writeBoolList(values, n);
    newLine();
}

void TextFileWriter::writeIntListEntry(const char* key, const int* values, int n, int indent) {
    writeTabs(indent);
    put(key);
    put(" ");
    writeIntList(values, n);
    newLine();
}

void TextFileWriter::writeFloatListEntry(const char* key, const float* values, int n, int indent) {
    writeTabs(indent);
    put(key);
    put(" ");
    writeFloatList(values, n);
    newLine();
}

void TextFileWriter::beginBlock(const char* name, int indent) {
    // Ends the current line, or leaves an empty one above the block if the entry before it already
    // ended its own.
    newLine();
    writeTabs(indent);
    put(name);
    put(" {\n");
}

// Needs the same indent as the matching beginBlock for the braces to line up; nothing checks that
// blocks are balanced.
void TextFileWriter::endBlock(int indent) {
    writeTabs(indent);
    put("}\n");
}
