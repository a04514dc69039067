#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Sign of the decimal exponent of a number that from_chars found out of range:
// true when it is too large, false when it is too small.
bool isHuge(const char* p, const char* end) {
    long position = 0; // decimal exponent of the first nonzero digit, plus one
    bool seenNonzero = false;
    bool afterPoint = false;
    for (; p < end && (isDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (!seenNonzero && *p == '0') {
            if (afterPoint) --position;
        } else {
            seenNonzero = true;
            if (!afterPoint && position < 1000000) ++position;
            if (afterPoint) break;
        }
    }
    while (p < end && (isDigit(*p) || *p == '.')) ++p;
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        for (; p < end && isDigit(*p); ++p)
            if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    return position + exponent > 0;
}

} // namespace

std::string intText(int value) {
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string floatText(float value) {
    // No inf or nan in a record: the reader could not take them back.
    if (value != value) value = 0.0f;
    value = std::clamp(value, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    // The largest float has 39 digits before the point.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

bool scanInt(const char* text, int& value, bool& overflow) {
    overflow = false;
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int base = 10;
    if (*p == '0') {
        base = 8;
        if ((p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
            base = 16;
            p += 2;
        }
    }
    // The magnitude saturates just above what an int can hold.
    const uint64_t limit = negative ? uint64_t(INT_MAX) + 1 : uint64_t(INT_MAX);
    uint64_t magnitude = 0;
    bool anyDigit = false;
    for (; digitValue(*p) < base; ++p) {
        anyDigit = true;
        magnitude = magnitude * base + digitValue(*p);
        if (magnitude > limit) {
            overflow = true;
            magnitude = limit + 1;
        }
    }
    if (!anyDigit) return false;
    if (overflow) return true;
    value = negative ? int(-int64_t(magnitude)) : int(magnitude);
    return true;
}

bool scanFloat(const char* text, float& value) {
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // from_chars takes no sign of its own here: the one above is the only one.
    if (*p == '+' || *p == '-') return false;
    const char* end = p;
    while (*end) ++end;
    float result = 0;
    const auto scanned = std::from_chars(p, end, result, std::chars_format::general);
    if (scanned.ec == std::errc::result_out_of_range) {
        result = isHuge(p, scanned.ptr) ? std::numeric_limits<float>::max() : 0.0f;
    } else if (scanned.ec != std::errc()) {
        return false;
    }
    value = negative ? -result : result;
    return true;
}
