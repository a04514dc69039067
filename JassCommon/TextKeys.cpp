/*
 * Builds one sorted list of text keys on first use and searches it by halving. The list joins the
 * fixed table with numbered families of names that are put together at run time. Its entries hold
 * only views, so the characters must live elsewhere: in string literals for the fixed keys, in the
 * static vector of familyNames for the others. textKeys gives the whole list, findTextKey one
 * entry with the placeholders its text must hold.
 */
#include "TextKeys.h"

#include <algorithm>
#include <string>

namespace {

// Keys with their placeholders; the families built by TextProvider are added below.
const TextKey fixedKeys[] = {
    // Cards, Weis and persons.
    {"LOG_STOECK", ""}, {"LOG_NUM_SUIT", "is"},
    {"SELF", ""}, {"RIGHT", ""}, {"VIS_A_VIS", ""}, {"LEFT", ""}, {"REFEREE", ""}, {"HELPER", ""},
    // Table view, game log and score sheets.
    {"LOG_NEW_GAME", ""}, {"LOG_ROUND", ""}, {"LOG_TRUMP", "s"}, {"LOG_TRUMPS", "ss"},
    {"LOG_TRUMPS_VARIANT", "ssi"}, {"LOG_SHIFTS", "s"}, {"LOG_CALLS", "si"}, {"LOG_SUITS", "ss"},
    {"AND", ""}, {"LOG_STICH_GOES_TO", "s"}, {"WINNERS_ARE", "ss"}, {"LOG_END_OF_GAME", ""},
    {"LOG_CHOOSE_CARD", ""}, {"LOG_CHOOSE_SUIT", ""}, {"LOG_CHOOSE_TRUMP", ""}, {"LOG_EXIT_GAME", ""},
    {"LOG_RESTART_GAME", ""}, {"BONUS", ""}, {"LOG_STRIKES", "i"}, {"LOG_SCHIEBER_POINTS", ""},
    {"LOG_SCHIEBER_SUITS_AND_FACTOR", "iii"}, {"LOG_TOTAL_POINTS", "i"}, {"SCHIEBER_INFO", "iii"},
    {"COIFFEUR_INFO", "iii"}, {"MATCH_OF", "ss"}, {"COUNTER_MATCH_OF", "ss"}, {"MOUNTAIN_PRIZE_OF", "ss"},
    {"DIALOG_CALL", "i"}, {"DIALOG_CALL_STATS", "iii"}, {"DEFFERENZLER_INFO", "iiiii"},
    {"MOLOTOW_SUIT", "ii"}, {"MOLOTOW_PLAYED", "i"}, {"MOLOTOW_TOTAL", "i"}, {"MOLOTOW_INFO", "iiiii"},
    // Application, saved games, rating window, game viewer, comments.
    {"APPLICATION_NAME", ""}, {"GAME_VIEWER", ""}, {"HELP_FILE", ""}, {"RATING", ""}, {"COMMENT", ""},
    {"OPEN", ""}, {"CHANGE_COMMENT", ""}, {"IMPORT", ""}, {"EXPORT", ""}, {"DELETE", ""}, {"CLOSE", ""},
    {"SINGLE_SELECTION_NEEDED", ""}, {"GAME_COMMENT", ""}, {"PLEASE_ENTER_COMMENT", ""},
    {"FILE_NOT_VALID", ""}, {"IMPORT_FAILED", "ss"}, {"EXPORT_FAILED", "ss"}, {"DELETE_FAILED", "ss"},
    {"DELETE_GAMES_QUESTION", "i"}, {"COMMENTS_NOT_SAVED", "ss"}, {"SAVE_FAILED", "ss"},
    {"RULES_SCHIEBER_POINTS", "i"}, {"RULES_SCHIEBER_ROUNDS", "i"},
    {"RULES_DIFFERENZLER_OPEN", "i"}, {"RULES_DIFFERENZLER_HIDDEN", "i"}, {"RULES_MOLOTOW", "i"},
    {"RULES_COIFFEUR_8", ""}, {"RULES_COIFFEUR_10", ""},
    // Preferences.
    {"PREFERENCES", ""}, {"GENERAL", ""}, {"IDENTITY", ""}, {"PROFILE_ASSIGNMENT", ""}, {"SCHIEBER", ""},
    {"CONVENTIONS", ""}, {"DIFFERENZLER", ""}, {"COIFFEUR", ""}, {"MOLOTOW", ""}, {"CARD_SET", ""},
    {"GERMAN_CARDS", ""}, {"FRENCH_CARDS", ""}, {"WITH_SOUND", ""}, {"WITH_NOISES", ""}, {"VIEW", ""},
    {"VIEW_2D", ""}, {"VIEW_3D", ""}, {"HAND_CURVED", ""}, {"SHADOWS", ""}, {"DARKEN_ILLEGAL_CARDS", ""},
    {"SHOW_CARPET", ""}, {"AUTO_TRICK_REMOVE", ""}, {"NEVER", ""}, {"AFTER_5SECONDS", ""},
    {"AFTER_10SECONDS", ""}, {"BUBBLE_DURATION", ""}, {"SHORT", ""}, {"MIDDLE", ""}, {"LONG", ""},
    {"ANIMATION_SPEED", "i"}, {"RESET_ALL_PREFERENCES", ""}, {"ARE_YOU_SURE", ""}, {"MODE", ""},
    {"PLAY_TO_POINTS", ""}, {"PLAY_TO_ROUNDS", ""}, {"WINNING_RULE", ""}, {"RULE_VLM", ""},
    {"RULE_DNT", ""}, {"SUIT_RULE", ""}, {"SUIT_ALL", ""}, {"SUIT_10_AND_ACE", ""}, {"SUIT_NONE", ""},
    {"SUIT", ""}, {"AUTO_SUIT", ""}, {"POINTS_FOR_MATCH", ""}, {"POINTS_FOR_LAST", ""},
    {"STANDARD_MODE", ""}, {"TOURNAMENT_MODE", ""}, {"WITHOUT", ""}, {"STRIKES", ""}, {"MATCH", ""},
    {"COUNTER_MATCH", ""}, {"MOUNTAIN_PRIZE", ""}, {"WIN", ""}, {"WIN_NO_MOUNTAIN_PRIZE", ""},
    {"TURN_SOME_TRUMPS_ON", ""}, {"NOT_VALID", ""}, {"OPENING_SHIFTED_TRUMP", ""},
    {"OPENING_SHIFTED_TRUMP_HIGHEST", ""}, {"OPENING_SHIFTED_TRUMP_TARVOLIN", ""},
    {"OPENING_SHIFTED_TRUMP_TARVOLIN_AND_ACE", ""}, {"SHIFTED_START_WITH_BOCK", ""},
    {"START_WITH_STRONG_COLOR", ""}, {"START_WITH_BOCK", ""}, {"SHIFT_BIAS", ""}, {"SHIFT_BIAS_RARE", ""},
    {"SHIFT_BIAS_NORMAL", ""}, {"SHIFT_BIAS_OFTEN", ""}, {"NUMBER_OF_ROUNDS", ""}, {"OPEN_CALL", ""},
    {"BONUS_FOR_EXACT_MATCH", ""}, {"BONUS_NO_TRICK", ""}, {"CALL_BONUS", ""}, {"COIFFEUR_10_INFO1", ""},
    {"COIFFEUR_10_INFO2", ""}, {"COIFFEUR_8_INFO1", ""}, {"COIFFEUR_8_INFO2", ""}, {"OWN_IMAGE", ""},
    {"OWN_IMAGE_HELP", ""}, {"RESET", ""}, {"WWWNAME_TITLE", ""}, {"WWWNAME_LABEL", ""}, {"LISTEN", ""},
    // Online play.
    {"ONLINE_GAME", ""}, {"PLAYER_IDLE", "s"}, {"PLAYER_DISCONNECTED", "s"}, {"TABLE_DELETED", ""},
    {"CANCEL", ""}, {"CREATE", ""}, {"JOIN", ""}, {"EMPTY", ""}, {"ERROR", ""}, {"MESSAGE", ""},
    {"JOIN_QUESTION", ""}, {"REJECTED", ""}, {"START_GAME", ""}, {"NO_SERVER_RESPONSE", ""},
    {"JOINING_NOT_POSSIBLE", ""}, {"WAIT_FOR_ANSWER", ""}, {"WAIT_FOR_PLAYERS", ""}, {"WAIT_FOR_ACCEPT", ""},
    {"WAIT_FOR_TABLE_COMPLETE", ""}, {"CHAT", ""}, {"PLACE_PLAYER", ""}, {"PLACE_HERE", ""}, {"REJECT", ""},
    {"REASON", ""}, {"REJECT_REASON", ""},
};

// Views into these strings stay valid: the list is built once and never changed.
std::vector<std::string>& familyNames() {
    // Static because the views in the key list point into these strings; a local vector in
    // buildKeys would leave them dangling. It is first used while the static list in textKeys is
    // being built, so it is complete earlier and destroyed later than that list.
    static std::vector<std::string> names;
    return names;
}

// Must run only once: a second run would append the same names again, and the growing vector could
// move the strings that existing views point to.
std::vector<TextKey> buildKeys() {
    std::vector<std::string>& names = familyNames();
    // Each deck letter gives 29 names, 58 in all. The ranges differ by family: TRUMP_D_1 to
    // TRUMP_D_10, RANK_D_0 to RANK_D_9 and FOUR_D_1 to FOUR_D_9, then the same with F.
    for (const char deck : {'D', 'F'}) {
        const std::string d(1, deck);
        for (int i = 1; i <= 10; ++i) names.push_back("TRUMP_" + d + "_" + std::to_string(i));
        for (int i = 0; i <= 9; ++i) names.push_back("RANK_" + d + "_" + std::to_string(i));
        for (int i = 1; i <= 9; ++i) names.push_back("FOUR_" + d + "_" + std::to_string(i));
    }
    std::vector<TextKey> keys;
    // Views are taken only now that all names are in place. Taken during the loops above they
    // could dangle, since a growing vector moves its strings, and short ones may carry their
    // characters inside the object.
    for (const std::string& name : names) keys.push_back({name, ""});
    // Copies the views, not the characters, which is enough because string literals last as long
    // as the program.
    keys.insert(keys.end(), std::begin(fixedKeys), std::end(fixedKeys));
    // Orders by characters, not by number, so TRUMP_D_10 comes before TRUMP_D_2. findTextKey
    // relies on this very order. A key entered twice would stay in the list twice, and it would be
    // open which entry comes first.
    std::sort(keys.begin(), keys.end(), [](const TextKey& a, const TextKey& b) { return a.key < b.key; });
    return keys;
}

}  // namespace

const std::vector<TextKey>& textKeys() {
    // Built at the first call, once even if several threads call at the same time. The list is
    // constant afterwards, so references and pointers into it stay valid.
    static const std::vector<TextKey> keys = buildKeys();
    return keys;
}

const TextKey* findTextKey(std::string_view key) {
    const std::vector<TextKey>& keys = textKeys();
    // Finds the first key that is not less than the wanted one. The comparison must agree with the
    // one used for sorting, or the search could miss existing keys.
    const auto it = std::lower_bound(keys.begin(), keys.end(), key,
                                     [](const TextKey& k, std::string_view v) { return k.key < v; });
    // The position found may be the end or merely the next larger key: "LOG_TRUMPS_" lands on
    // "LOG_TRUMPS_VARIANT", is not equal and gives nullptr. The end is tested first because it
    // must not be dereferenced.
    return (it != keys.end() && it->key == key) ? &*it : nullptr;
}
