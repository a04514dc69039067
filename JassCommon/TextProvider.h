#pragma once

#include <wx/string.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct jsSuit;

// One argument of a table text used as a format.
struct TextArg {
    TextArg(int value) : isNumber(true), number(value) {}
    TextArg(const wxString& value) : text(value.utf8_string()) {}
    TextArg(const char* value) : text(value) {}
    bool isNumber = false;
    int number = 0;
    std::string text;  // UTF-8
};

// The placeholders of a table text in order ('s', 'i'); false on any "%" but %s, %i, %d and %%.
bool textPlaceholders(std::string_view value, std::string& placeholders);

// Fills a table text with the arguments: "%s" a text, "%i" or "%d" an integer, "%%" a percent sign.
// When the value's placeholders or the arguments differ from the expected ones ('s', 'i' in order),
// the result is the value followed by the arguments, each after a blank. At most maxChars
// characters; nothing else of printf reaches the text.
std::string fillText(std::string_view value, std::string_view expected, const std::vector<TextArg>& args,
                     size_t maxChars);

// The text lookup in the configured language and card set.
class TextProvider {
public:
    static constexpr size_t noLimit = size_t(-1);
    // The limit the game log, the dialogs and the rules texts keep to.
    static constexpr size_t lineLimit = 1023;

    static TextProvider& getInstance();

    // The text of the key with every "|" turned into a line break.
    wxString getText(const char* key) const;
    // The text of the key filled with the arguments by fillText, checked against the key's
    // registered placeholders.
    wxString format(const char* key, std::initializer_list<TextArg> args, size_t maxChars = noLimit) const;

    // Names in the configured card set; "|" is kept.
    wxString suitName(int trump) const;
    wxString rankName(int rank) const;
    wxString cardName(int card) const;
    // The game log's text of one Weis in a round of the given trump.
    wxString weisText(const jsSuit& weis, int trump) const;

private:
    TextProvider() = default;
    char deckLetter() const;
};
