#include "TextTokenizer.h"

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
    if (mPos < mText.size() && isSeparator(mText[mPos])) ++mPos;
    return true;
}
