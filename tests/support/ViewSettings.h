#pragma once

// What a table view reads of the settings, texts and voice names, set in memory,
// and the hands of a deal for the view tests.

#include <wx/string.h>

#include <ostream>

#include "BadSchieberMessages.h"
#include "JassResources.h"

inline void PrintTo(const wxString& text, std::ostream* os) { *os << '"' << text.utf8_string() << '"'; }

// The texts the view looks up, short and in English.
inline void setViewTexts(JassResources& res) {
    res.mTexts = {
        {"LOG_NEW_GAME", "New game"}, {"LOG_ROUND", "Round"}, {"LOG_TRUMP", "Trump %s"},
        {"LOG_TRUMPS", "%s makes %s"}, {"LOG_TRUMPS_VARIANT", "%s makes %s x%i"}, {"LOG_SHIFTS", "%s shifts"},
        {"LOG_CALLS", "%s calls %i"}, {"LOG_SUITS", "%s shows%s"}, {"AND", "and"},
        {"LOG_STICH_GOES_TO", "Trick to %s"}, {"WINNERS_ARE", "%s and %s win"}, {"LOG_END_OF_GAME", "End"},
        {"LOG_CHOOSE_CARD", "Your card"}, {"LOG_CHOOSE_SUIT", "Show Weis?"}, {"BONUS", "Bonus"},
        {"LOG_STOECK", "Stoeck"}, {"LOG_NUM_SUIT", "%i to %s"},
        {"TRUMP_D_1", "Acorns"}, {"TRUMP_D_2", "Roses"}, {"TRUMP_D_3", "Bells"}, {"TRUMP_D_4", "Shields"},
        {"TRUMP_D_5", "Top"}, {"TRUMP_D_6", "Bottom"},
        {"RANK_D_1", "Six"}, {"RANK_D_5", "Ten"}, {"RANK_D_6", "Under"}, {"RANK_D_9", "Ace"}, {"FOUR_D_6", "four Unders"},
    };
}

inline void setViewSettings(JassResources& res) {
    res.mIdentity.displayName = "Me";
    res.mProfiles.assign(6, Profile());
    const char* names[6] = {"Self", "Right", "Across", "Left", "Ref", "Coach"};
    for (int p = 0; p < 6; ++p) res.mProfiles[p].nickname = names[p];
    for (int p = 0; p < 6; ++p) res.mPersonProfileNr[p] = p;
    res.clearOnlinePlayers();
    res.mCardType = 0;
    res.mAutoClickDelay = 0;
    res.mBubbleDuration = 1;
    res.mAnimationSpeed = 5;
    res.mShowCarpet = false;
    res.mRules = RuleSettings();
    setViewTexts(res);
}

// Four disjoint hands of a Schieber deal; seat 0 holds the four Unders.
inline const int viewHands[4][9] = {
    {5, 14, 23, 32, 0, 1, 2, 3, 4},
    {6, 7, 8, 9, 10, 11, 12, 13, 15},
    {16, 17, 18, 19, 20, 21, 22, 24, 25},
    {26, 27, 28, 29, 30, 31, 33, 34, 35},
};

inline jsHand viewHand(int seat) { return seatcases::dealtHand(viewHands[seat]); }
