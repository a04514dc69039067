#pragma once

#include <string_view>
#include <vector>

// Every key the program looks up in the text tables, with the placeholders its value must hold in
// order: 's' a text, 'i' an integer; empty for a plain text.
struct TextKey {
    std::string_view key;
    std::string_view placeholders;
};

const std::vector<TextKey>& textKeys();
// nullptr for a key the program never looks up.
const TextKey* findTextKey(std::string_view key);
