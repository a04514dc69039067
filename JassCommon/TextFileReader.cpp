/*
 * Turns a stdio stream, from a file or from a copied text, into tokens and typed values. nextLine
 * fills lineBuffer piece by piece, peek shows the next byte and refills when needed, and readToken
 * builds words, quoted strings and single brackets from it while skipping separators and comments.
 * The typed readers share the member token, so each read overwrites the one before. A failed read
 * has already consumed its token and leaves a message in errorText.
 */
#include "TextFileReader.h"

#include "NumberText.h"

#include <algorithm>
#include <cfloat>
#include <cstdarg>
#include <cstring>

namespace {

// Covers NUL and every control byte too. The end mark -1 would also count as a separator, so
// callers test for it first.
bool isSeparator(int c) {
    return c <= 0x20 || c == ',' || c == ';';
}

// Each of these is a token by itself and also ends a word: "<1,2>" gives "<", "1", "2" and ">".
bool isSingle(int c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}';
}

int lowerAscii(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// True when every byte of the token is one of the allowed ones.
bool onlyBytes(const char* token, const char* allowed) {
    // An empty token passes, as there is no byte to object to.
    for (const char* p = token; *p; ++p)
        if (!std::strchr(allowed, *p)) return false;
    return true;
}

} // namespace

TextFileReader::TextFileReader() : cursor(lineBuffer) {
    errorText[0] = 0;
    lineBuffer[0] = 0;
    token[0] = 0;
}

TextFileReader::~TextFileReader() {
    close();
}

bool TextFileReader::open(const char* path) {
    close();
    file = path ? std::fopen(path, "r") : nullptr;
    if (!file) {
        setError("file open error");
        return false;
    }
    start();
    return true;
}

bool TextFileReader::openText(const char* source) {
    close();
    if (!source) {
        setError("file open error");
        return false;
    }
    memoryText = source;
    // The stream reads the private copy, so the caller's text may go away.
    std::FILE* stream = fmemopen(memoryText.data(), memoryText.size(), "r");
    if (!stream) {
        memoryText.clear();
        setError("file open error");
        return false;
    }
    file = stream;
    start();
    return true;
}

// Loads the first piece at once. lineComplete must be false before that, and lineNr is set
// afterwards, so the count starts at 1 whatever an earlier file left behind.
void TextFileReader::start() {
    drained = false;
    lineComplete = false;
    lineLength = 0;
    cursor = lineBuffer;
    lineBuffer[0] = 0;
    nextLine();
    lineNr = 1;
}

void TextFileReader::close() {
    // The stream goes first, since after openText it still reads from memoryText, which is cleared
    // below.
    if (file) std::fclose(file);
    file = nullptr;
    drained = true;
    memoryText.clear();
}

bool TextFileReader::eof() const {
    return atEnd();
}

bool TextFileReader::atEnd() const {
    // drained alone is not enough, as the last piece may still hold unread bytes. After a final
    // newline the end shows only on the next read, so a caller can get one empty token before
    // eof() turns true.
    return !file || (drained && cursor == lineBuffer + lineLength);
}

// Reads the next piece of at most BUFFER_SIZE - 1 bytes, up to and with its
// newline, as fgets does, but knowing its length. At the end of the stream
// the last piece stays in the buffer and the result is false.
bool TextFileReader::nextLine() {
    if (!file || drained) return false;
    int n = 0;
    while (n < BUFFER_SIZE - 1) {
        const int c = std::getc(file);
        if (c == EOF) {
            drained = true;
            break;
        }
        lineBuffer[n++] = char(c);
        if (c == '\n') break;
    }
    if (n == 0) return false;
    // Counts a line only when the piece before it ended with a newline. A line of 300 bytes
    // arrives as pieces of 255 and 45 but counts once.
    if (lineComplete) ++lineNr;
    lineLength = n;
    lineBuffer[n] = 0;
    lineComplete = lineBuffer[n - 1] == '\n';
    cursor = lineBuffer;
    return true;
}

// The byte under the cursor, reading on when the piece is used up; -1 at the end.
int TextFileReader::peek() {
    // Compares with the length instead of looking for a NUL, because the text may contain NUL
    // bytes. The unsigned result keeps bytes from 0x80 up apart from -1.
    while (cursor == lineBuffer + lineLength)
        if (!nextLine()) return -1;
    return static_cast<unsigned char>(*cursor);
}

void TextFileReader::readToken(char* buffer) {
    int length = 0;
    auto append = [&](int c) {
        // A token longer than the buffer is cut; the rest of it is consumed.
        if (length < TOKEN_SIZE - 1) buffer[length++] = char(c);
    };
    // Separators and comments start another round; a finished token or the end of the stream
    // leaves the loop.
    for (;;) {
        int c = peek();
        if (c < 0) break;
        if (isSeparator(c)) {
            ++cursor;
            continue;
        }
        if (c == '"') {
            ++cursor;
            // A string without a closing quote ends before the newline, so it cannot swallow the
            // following lines. An empty pair of quotes gives an empty token, just as the end of
            // the stream does. A NUL becomes a blank because it would cut the token short.
            while ((c = peek()) >= 0 && c != '\n') {
                ++cursor;
                if (c == '"') break;
                append(c == 0 ? ' ' : c);
            }
            break;
        }
        if (isSingle(c)) {
            ++cursor;
            append(c);
            break;
        }
        // Comments are recognised only where a token starts: "a//b" stays one word. A slash that
        // opens no comment is kept as the first byte of a word.
        if (c == '/') {
            // The second byte may lie in the next piece of a long line.
            ++cursor;
            const int next = peek();
            if (next == '/') {
                while ((c = peek()) >= 0 && c != '\n') ++cursor;
                continue;
            }
            if (next == '*') {
                ++cursor;
                bool star = false;
                while ((c = peek()) >= 0) {
                    ++cursor;
                    if (star && c == '/') break;
                    star = c == '*';
                }
                continue;
            }
            append('/');
        }
        // The byte that ends the word stays unread, so in "name{" the brace becomes the next
        // token.
        while ((c = peek()) >= 0 && !isSeparator(c) && !isSingle(c)) {
            ++cursor;
            append(c);
        }
        break;
    }
    buffer[length] = 0;
}

// Compares up to and including the NUL, so a mere prefix does not match. Only the letters A to Z
// ignore case.
bool TextFileReader::tokenIs(const char* token, const char* word) {
    for (;; ++token, ++word) {
        const int a = lowerAscii(static_cast<unsigned char>(*token));
        const int b = lowerAscii(static_cast<unsigned char>(*word));
        if (a != b) return false;
        if (a == 0) return true;
    }
}

bool TextFileReader::expect(const char* word, bool ignoreCase) {
    readToken(token);
    const bool same = ignoreCase ? tokenIs(token, word) : std::strcmp(token, word) == 0;
    if (!same)
        setError("Parse error line %i, position %i: %s expected, %s read\n", lineNr, position(),
                 word, token);
    return same;
}

bool TextFileReader::expectToken(const char* word) {
    return expect(word, true);
}

bool TextFileReader::readString(char* buffer, int size) {
    readToken(token);
    // The token is consumed even when the buffer has no room. A longer text is cut: size 4 turns
    // "Schieber" into "Sch".
    if (size < 1) return true;
    const size_t length = std::min(std::strlen(token), size_t(size - 1));
    std::memcpy(buffer, token, length);
    buffer[length] = 0;
    return true;
}

bool TextFileReader::readBool(bool& value) {
    readToken(token);
    if (tokenIs(token, "true")) {
        value = true;
        return true;
    }
    if (tokenIs(token, "false")) {
        value = false;
        return true;
    }
    valueError("true or false expected");
    return false;
}

// "12a" and an overflow fail. When the bytes are allowed but scanInt finds no number, the result
// is true and value keeps its old content, so callers should set a default first.
bool TextFileReader::readInt(int& value) {
    readToken(token);
    if (!onlyBytes(token, "0123456789+-")) {
        valueError("integer expected");
        return false;
    }
    int scanned = 0;
    bool overflow = false;
    if (!scanInt(token, scanned, overflow)) return true;
    if (overflow) {
        valueError("integer expected");
        return false;
    }
    value = scanned;
    return true;
}

bool TextFileReader::readFloat(float& value) {
    readToken(token);
    // Both infinity words must be tested before the byte check, which would reject their letters.
    // Only a small e passes as exponent mark, so "1E5" fails.
    if (tokenIs(token, "infinity")) {
        value = FLT_MAX;
        return true;
    }
    if (tokenIs(token, "-infinity")) {
        value = -FLT_MAX;
        return true;
    }
    if (!onlyBytes(token, "0123456789+-e.")) {
        valueError("float expected");
        return false;
    }
    float scanned = 0;
    if (scanFloat(token, scanned)) value = scanned;
    return true;
}

bool TextFileReader::readBoolList(bool* values, int n) {
    if (!expectToken("<")) return false;
    for (int i = 0; i < n; ++i)
        if (!readBool(values[i])) return false;
    return expectToken(">");
}

bool TextFileReader::readIntList(int* values, int n) {
    // Commas are separators to readToken, so "<1,2,3>" and "<1 2 3>" read alike. Exactly n values
    // must stand there; on failure the values read before it stay in the array.
    if (!expectToken("<")) return false;
    for (int i = 0; i < n; ++i)
        if (!readInt(values[i])) return false;
    return expectToken(">");
}

bool TextFileReader::readFloatList(float* values, int n) {
    if (!expectToken("<")) return false;
    for (int i = 0; i < n; ++i)
        if (!readFloat(values[i])) return false;
    return expectToken(">");
}

// A successful read does not clear the message, so judge success by the return values, not by the
// text.
void TextFileReader::setError(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // vsnprintf cuts the message to the buffer.
    std::vsnprintf(errorText, sizeof errorText, format, args);
    va_end(args);
}

// The position is where the cursor stands after the token, counted within the current piece of the
// line.
void TextFileReader::valueError(const char* what) {
    setError("parse error line %i, position %i: %s", lineNr, position(), what);
}
