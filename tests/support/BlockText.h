#pragma once

// Record text in tests: the bytes a block writer writes, and readers on
// in-memory block text.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "TextFileReader.h"
#include "TextFileWriter.h"

// Runs a block writer on a temporary file and returns the bytes it wrote.
template <class Write> std::string writtenText(Write write) {
    const std::string path =
        testing::TempDir() + "jass_block_" + std::to_string(getpid()) + ".txt";
    TextFileWriter writer;
    EXPECT_TRUE(writer.open(path.c_str()));
    write(writer);
    EXPECT_TRUE(writer.close());
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    std::remove(path.c_str());
    return text;
}

// A reader on in-memory text that has consumed the block name, as a caller does.
class BlockText {
public:
    BlockText(std::string blockText, const char* name) : text(std::move(blockText)) {
        EXPECT_TRUE(reader.openText(text.c_str()));
        char token[TextFileReader::TOKEN_SIZE];
        reader.readToken(token);
        EXPECT_TRUE(TextFileReader::tokenIs(token, name)) << token;
    }

private:
    std::string text;

public:
    TextFileReader reader;
};

// Reads a block from text through `read` after consuming its name.
template <class Read> bool readBlock(const std::string& text, const char* name, Read read) {
    TextFileReader reader;
    if (!reader.openText(text.c_str())) return false;
    char token[TextFileReader::TOKEN_SIZE];
    reader.readToken(token);
    if (!TextFileReader::tokenIs(token, name)) return false;
    return read(reader);
}
