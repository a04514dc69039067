/*
 * Reads the text that tells which rows of a menu picture hold which symbol, and converts such rows
 * to texture coordinates. readSymbolTable takes the text line by line, drops a line at the first
 * thing that does not fit, and finds the slot from the name's place in kSymbolNames. symbolRect
 * then makes a texture rectangle of a band, given the same picture height.
 */
#include "SymbolTable.h"

#include <cctype>
#include <charconv>
#include <sstream>

// The position in this list is the slot number, so reordering it changes the meaning of the slots.
const char* const kSymbolNames[kSymbolSlots] = {
    "OK",        "Cancel", "Yes",        "No",    "MainMenu", "Settings", "Comment",      "Statistic", "Rating",
    "Help",      "ScreenMode", "Cheat",  "Serious", "Open",   "Computer", "ComputerActiv", "Close"};

namespace {

bool sameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both names must end together; otherwise "Open" would match a longer name that starts with
    // it.
    return i == a.size() && b[i] == 0;
}

// Includes the carriage return, which getline leaves at the end of lines with Windows line ends.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && blank(*p)) ++p;
    return p;
}

bool readInt(const char*& p, const char* end, int& value) {
    p = skipBlanks(p, end);
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    if (p < end && *p == '+') ++p;
    auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || next == p) return false;
    p = next;
    return true;
}

} // namespace

std::vector<SymbolBand> readSymbolTable(const std::string& text, int pictureHeight) {
    std::vector<SymbolBand> bands;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const char* p = skipBlanks(line.data(), line.data() + line.size());
        const char* end = line.data() + line.size();
        const char* nameEnd = p;
        while (nameEnd < end && !blank(*nameEnd)) ++nameEnd;
        if (nameEnd == p) continue;
        const std::string name(p, nameEnd);
        p = skipBlanks(nameEnd, end);
        // The name runs up to a blank, so one is needed before the sign: "OK = 3 9" is read, "OK=3
        // 9" is skipped.
        if (p == end || *p != '=') continue;
        ++p;
        SymbolBand band;
        // The top is read first, as each read moves p onward. Text after the second number is
        // ignored.
        if (!readInt(p, end, band.top) || !readInt(p, end, band.bottom)) continue;
        if (band.top < 0 || band.top >= band.bottom || band.bottom > pictureHeight) continue;
        for (int slot = 0; slot < kSymbolSlots; ++slot)
            if (sameName(name, kSymbolNames[slot])) {
                band.slot = slot;
                break;
            }
        // A name that occurs twice gives two bands.
        if (band.slot >= 0) bands.push_back(band);
    }
    return bands;
}

TexRect symbolRect(const SymbolBand& band, int pictureHeight) {
    const float h = static_cast<float>(pictureHeight);
    // Rows count from the top but v from the bottom, hence the swap. Rows 20 to 60 of 200 give v
    // from 0.7 to 0.9.
    return {0, 1 - band.bottom / h, 1, 1 - band.top / h};
}
