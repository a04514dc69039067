/*
 * Looks texts up by key and turns them into finished strings for the log, the dialogs and card
 * names. format takes the expected placeholder letters from the key's registration, or derives
 * them from the arguments for an unknown key, and fillText substitutes only when text, letters and
 * argument types agree. The name methods build a key from the deck letter and a number and ask
 * JassResources directly, so their "|" survives, while text that passes through getText gets line
 * breaks instead.
 */
#include "TextProvider.h"

#include "JassResources.h"
#include "TextKeys.h"
#include "jsSuit.h"

#include <cstdio>

namespace {

}  // namespace

// Appends to out without clearing it, so the caller passes an empty string; "%s has %d%%" adds
// "si". "%d" and "%i" both count as 'i', so a table may use either. On false, out keeps the
// letters found so far.
bool textPlaceholders(std::string_view value, std::string& out) {
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') continue;
        if (i + 1 >= value.size()) return false;
        const char c = value[++i];
        if (c == 's') out += 's';
        else if (c == 'i' || c == 'd') out += 'i';
        else if (c != '%') return false;
    }
    return true;
}

namespace {

std::string argText(const TextArg& arg) { return arg.isNumber ? std::to_string(arg.number) : arg.text; }

// Cut after maxChars UTF-8 characters.
void capText(std::string& text, size_t maxChars) {
    // Continuation bytes are skipped, so the cut falls on the first byte of a character: with
    // maxChars 2, "aüb" is cut at byte 3, after both bytes of the "ü".
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == maxChars) {
            text.resize(i);
            return;
        }
    }
}

}  // namespace

std::string fillText(std::string_view value, std::string_view expected, const std::vector<TextArg>& args,
                     size_t maxChars) {
    std::string found;
    bool matches = textPlaceholders(value, found) && found == expected && args.size() == expected.size();
    // The size comparison above comes first and ends the loop at once on a mismatch, which keeps
    // expected[k] in range.
    for (size_t k = 0; matches && k < args.size(); ++k) matches = args[k].isNumber == (expected[k] == 'i');
    std::string out;
    if (matches) {
        // textPlaceholders has refused a trailing "%", so ++i stays inside value, and there is one
        // argument per placeholder, so next stays inside args.
        size_t next = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '%') {
                out += value[i];
            } else if (value[++i] == '%') {
                out += '%';
            } else {
                out += argText(args[next++]);
            }
        }
    } else {
        // The raw text stays readable on a mismatch: "Points %s" with the number 5 becomes "Points
        // %s 5".
        out = value;
        for (const TextArg& arg : args) out += " " + argText(arg);
    }
    capText(out, maxChars);
    return out;
}

TextProvider& TextProvider::getInstance() {
    // Created at the first call and not deleted, so it can still be used while other static
    // objects are destroyed.
    static TextProvider* instance = new TextProvider;
    return *instance;
}

wxString TextProvider::getText(const char* key) const {
    wxString text = JassResources::getInstance().getText(key);
    text.Replace("|", "\n");
    return text;
}

wxString TextProvider::format(const char* key, std::initializer_list<TextArg> args, size_t maxChars) const {
    std::vector<TextArg> list(args);
    const TextKey* known = findTextKey(key);
    std::string expected;
    if (known != nullptr) {
        expected = known->placeholders;
    } else {
        for (const TextArg& arg : list) expected += arg.isNumber ? 'i' : 's';
    }
    return wxString::FromUTF8(fillText(getText(key).utf8_string(), expected, list, maxChars));
}

char TextProvider::deckLetter() const { return JassResources::getInstance().mCardType == 1 ? 'F' : 'D'; }

wxString TextProvider::suitName(int trump) const {
    char key[32];
    std::snprintf(key, sizeof key, "TRUMP_%c_%i", deckLetter(), trump + 1);
    return JassResources::getInstance().getText(key);
}

wxString TextProvider::rankName(int rank) const {
    char key[32];
    std::snprintf(key, sizeof key, "RANK_%c_%i", deckLetter(), rank + 1);
    return JassResources::getInstance().getText(key);
}

wxString TextProvider::cardName(int card) const {
    // A negative card has no suit; rank -1 leads to the key number 0.
    if (card < 0) return rankName(-1);
    // Nine cards per suit: card 20 is suit 2 and rank 2, so both keys end in 3.
    return suitName(card / 9) + " " + rankName(card % 9);
}

wxString TextProvider::weisText(const jsSuit& weis, int trump) const {
    if (weis.length == 2) return getText("LOG_STOECK");
    // The length decides the kind, and 0 leaves the four-of-a-kind key below. With trump 5, from
    // 14 and length 3 the row is named by card 12.
    if (weis.length != 0) {
        // Bottom-up names a row by its lowest card.
        const int card = trump == 5 ? weis.from - weis.length + 1 : weis.from;
        return format("LOG_NUM_SUIT", {weis.length, cardName(card)});
    }
    char key[32];
    std::snprintf(key, sizeof key, "FOUR_%c_%d", deckLetter(), weis.fourOf + 1);
    return getText(key);
}
