/*
 * Turns the bytes of a text file in one of several encodings into UTF-8 and collects its "key =
 * value" lines in a map. parseTextTable decodes first, then splits into lines, then trims the two
 * halves of each line. Since decoding yields valid UTF-8, the later steps can search for single
 * ASCII bytes without hitting the middle of a longer character. The functions share no state; only
 * the caller's map carries over from one call to the next.
 */
#include "TextTable.h"

#include <cstdint>

namespace {

// Surrogates and values past U+10FFFF are replaced first, so the bytes appended are valid UTF-8
// whatever c is. U+00FC takes the two-byte form: 0xC0 | 3 and 0x80 | 0x3C give C3 BC.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at i, or 0.
size_t utf8Sequence(std::string_view s, size_t i) {
    // The caller guarantees i < s.size(); the first byte is read unchecked.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n;
    std::uint32_t v;
    // C0 and C1 could start only overlong forms, and bytes from F5 up only values past U+10FFFF,
    // so they are left to the final else.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        v = c & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the reads below in
    // range.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF))) return 0;
    if (v >= 0xD800 && v <= 0xDFFF) return 0;
    return n;
}

std::string sanitisedUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = utf8Sequence(s, i);
        // Skips a single byte, so decoding resumes at the earliest possible character: E2 82 41
        // gives two U+FFFD and then "A".
        if (n == 0) {
            appendUtf8(out, 0xFFFD);
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Puts size bytes together with the most significant first. FC 00 read as little endian takes the
// 00 first and gives 0x00FC. The caller checks that i + size lies within s.
std::uint32_t unit(std::string_view s, size_t i, int size, bool bigEndian) {
    std::uint32_t v = 0;
    for (int k = 0; k < size; ++k) {
        const std::uint32_t byte = static_cast<unsigned char>(s[i + (bigEndian ? k : size - 1 - k)]);
        v = (v << 8) | byte;
    }
    return v;
}

std::string fromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    const size_t n = s.size() / 2;  // a last odd byte is dropped
    for (size_t k = 0; k < n; ++k) {
        std::uint32_t c = unit(s, 2 * k, 2, bigEndian);
        // A high surrogate followed by a low one makes one character: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600. An unpaired surrogate reaches appendUtf8 and becomes U+FFFD,
        // and the unit after it is decoded on its own.
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < n) {
            const std::uint32_t low = unit(s, 2 * (k + 1), 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++k;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string fromUtf32(std::string_view s, bool bigEndian) {
    std::string out;
    // One to three bytes left at the end are dropped.
    for (size_t k = 0; k + 4 <= s.size(); k += 4) appendUtf8(out, unit(s, k, 4, bigEndian));
    return out;
}

// substr stops at the end of s, so a text shorter than the mark simply compares unequal.
bool startsWith(std::string_view s, std::string_view mark) { return s.substr(0, mark.size()) == mark; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8Sequence(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string decodeText(std::string_view bytes) {
    using namespace std::string_view_literals;
    // The UTF-32 marks first: FF FE 00 00 also starts with the UTF-16 mark FF FE.
    if (startsWith(bytes, "\x00\x00\xFE\xFF"sv)) return fromUtf32(bytes.substr(4), true);
    if (startsWith(bytes, "\xFF\xFE\x00\x00"sv)) return fromUtf32(bytes.substr(4), false);
    if (startsWith(bytes, "\xEF\xBB\xBF"sv)) return sanitisedUtf8(bytes.substr(3));
    if (startsWith(bytes, "\xFE\xFF"sv)) return fromUtf16(bytes.substr(2), true);
    if (startsWith(bytes, "\xFF\xFE"sv)) return fromUtf16(bytes.substr(2), false);
    if (isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    // An ISO-8859-1 byte is its own code point and takes at most two bytes in UTF-8.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise count as an extra empty line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // "a\n" gives one line, not a second empty one; empty lines in between are kept.
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string trimmed(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

void parseTextTable(std::string_view bytes, std::map<std::string, std::string>& table) {
    for (const std::string& line : splitLines(decodeText(bytes))) {
        if (line.compare(0, 2, "//") == 0) continue;
        // Splits at the first "=", so "a = b = c" has the key "a" and the value "b = c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // emplace leaves an existing key alone, also one from an earlier call with the same map,
        // so the table with priority must be parsed first.
        table.emplace(trimmed(std::string_view(line).substr(0, eq)),
                      trimmed(std::string_view(line).substr(eq + 1)));
    }
}
