#pragma once

// The symbol tables of the menu pictures: lines "Name = top bottom", the
// rows of a symbol in its picture counted from the top.

#include <string>
#include <vector>

#include "Texture.h"

// Slots 0..3 are the dialog buttons OK, Cancel, Yes, No; 4..16 the 13 menu symbols.
constexpr int kSymbolSlots = 17;
extern const char* const kSymbolNames[kSymbolSlots];

struct SymbolBand {
    int slot = -1;
    int top = 0;
    int bottom = 0;
};

// The lines with a known name (any letter case) and rows 0 <= top < bottom <=
// picture height, in file order; other lines are skipped.
std::vector<SymbolBand> readSymbolTable(const std::string& text, int pictureHeight);
// (0, 1 - bottom / H, 1, 1 - top / H).
TexRect symbolRect(const SymbolBand& band, int pictureHeight);
