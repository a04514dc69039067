#pragma once

#include <string>

// Number text that never depends on the process locale: the records must read
// and write the same bytes whatever LC_NUMERIC a GUI sets.

// "%i"
std::string intText(int value);
// "%f": six decimals, a point, never an exponent.
std::string floatText(float value);

// The C "%i" scan: optional sign, then decimal, octal (leading 0) or hex (0x).
// Reads the longest valid prefix. Returns false when no digit was read (value
// unchanged) and sets overflow when the number does not fit an int (value
// unchanged too).
bool scanInt(const char* text, int& value, bool& overflow);
// The C "%f" scan of a float: optional sign, digits, point, exponent; the
// longest valid prefix. Returns false when no number was read.
bool scanFloat(const char* text, float& value);
