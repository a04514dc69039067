#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One token of a network text. A quoted token is never structure: it reads
// like the bare word as a key, number or string, but never as punctuation.
struct TextToken {
    std::string text;
    bool quoted = false;

    // The bare punctuation ':', '[', ']', '{' or '}'.
    bool isPunct(char c) const { return !quoted && text.size() == 1 && text[0] == c; }
    bool isAnyPunct() const;
    // The key or word, quoted or bare.
    bool is(std::string_view word) const { return !isAnyPunct() && text == word; }
};

// Splits a network text into tokens. Separators are tab, line feed, blank and
// comma (not CR); the quote character starts a token that runs to the next one
// (or to the end of the text); each of : [ ] { } is a token of its own; any
// other run of bytes is a word.
class TextTokenizer {
public:
    TextTokenizer(std::string_view text, char quote) : mText(text), mQuote(quote) {}
    // False when only separators remain.
    bool next(TextToken& token);
    std::size_t position() const { return mPos; }

private:
    std::string_view mText;
    std::size_t mPos = 0;
    char mQuote;
};

// The tokens of the online protocol text: double quotes.
class JsonTokenizer : public TextTokenizer {
public:
    explicit JsonTokenizer(std::string_view text) : TextTokenizer(text, '"') {}
};

// The tokens of game messages and chat lines: apostrophes.
class MessageTokenizer : public TextTokenizer {
public:
    explicit MessageTokenizer(std::string_view text) : TextTokenizer(text, '\'') {}
};

// Reads the structure of a network text token by token. Bare punctuation is
// structure only: where a word or number is expected it fails the read.
class TokenReader {
public:
    TokenReader(std::string_view text, char quote) : mTokens(text, quote) {}

    bool token(TextToken& t) { return mTokens.next(t); }
    // The bare punctuation c.
    bool punct(char c);
    // A word, quoted or bare, that is no punctuation.
    bool word(std::string& value);
    // The key, quoted or bare, and its ':'.
    bool key(const char* name);
    // A word read as a "%i" number. False on structure or the end; isNumber
    // tells whether it was a number that fits (value unchanged otherwise).
    bool number(int& value, bool& isNumber);

private:
    TextTokenizer mTokens;
};
