/*
 * Cuts a network text into tokens and lets a caller check the expected structure step by step.
 * TextTokenizer::next moves one position forward through a view of the text, which must therefore
 * outlive the reader. The TokenReader methods draw from that same position and use up tokens even
 * when they return false, so a failed read can't be tried again as something else.
 */
#include "TextTokenizer.h"

#include "NumberText.h"

namespace {

bool isSeparator(char c) {
    return c == '\t' || c == '\n' || c == ' ' || c == ',';
}

bool isPunctuation(char c) {
    return c == ':' || c == '[' || c == ']' || c == '{' || c == '}';
}

} // namespace

bool TextToken::isAnyPunct() const {
    return !quoted && text.size() == 1 && isPunctuation(text[0]);
}

bool TextTokenizer::next(TextToken& token) {
    while (mPos < mText.size() && isSeparator(mText[mPos])) ++mPos;
    if (mPos >= mText.size()) return false;
    token.quoted = false;
    const char c = mText[mPos];
    if (c == mQuote) {
        const std::size_t start = mPos + 1;
        std::size_t end = mText.find(mQuote, start);
        // Without a closing quote the token takes the rest of the text; two quotes in a row give
        // an empty quoted token.
        if (end == std::string_view::npos) end = mText.size();
        token.text.assign(mText.substr(start, end - start));
        token.quoted = true;
        mPos = end < mText.size() ? end + 1 : end;
        return true;
    }
    if (isPunctuation(c)) {
        token.text.assign(1, c);
        ++mPos;
        return true;
    }
    const std::size_t start = mPos;
    while (mPos < mText.size() && !isSeparator(mText[mPos]) && !isPunctuation(mText[mPos])) ++mPos;
    token.text.assign(mText.substr(start, mPos - start));
    // Also consumes one separator after a word, so position() is 3 after "hi" in "hi there".
    if (mPos < mText.size() && isSeparator(mText[mPos])) ++mPos;
    return true;
}

bool TokenReader::punct(char c) {
    TextToken t;
    return token(t) && t.isPunct(c);
}

bool TokenReader::word(std::string& value) {
    TextToken t;
    if (!token(t) || t.isAnyPunct()) return false;
    value = std::move(t.text);
    return true;
}

bool TokenReader::key(const char* name) {
    TextToken t;
    return token(t) && t.is(name) && punct(':');
}

bool TokenReader::number(int& value, bool& isNumber) {
    std::string text;
    isNumber = false;
    if (!word(text)) return false;
    bool overflow = false;
    int n = 0;
    // A word that is no number or doesn't fit still returns true and is used up; only isNumber
    // tells the difference.
    if (scanInt(text.c_str(), n, overflow) && !overflow) {
        value = n;
        isNumber = true;
    }
    return true;
}
