#pragma once

#include <functional>
#include <string>
#include <vector>

#include "JassTypes.h"

// The words the announcements are built from. cardType 0 gives the German
// words, any other value the French words.
namespace soundwords {

// "TRUMP_EICHLE" .. "TRUMP_GUSTI_BOTTOM"; empty for any other trump.
std::string trumpSampleName(jsTrump trump, int cardType);
// Suit word + "_" + rank word; the suit word is "TRUMP" for a card of the
// colour trump. Empty for a value that is no card.
std::string cardSampleName(jsCard card, jsTrump trump, int cardType);
// "FOUR_6" .. "FOUR_AS"; empty for a value that is no rank.
std::string fourSampleName(jsRank rank, int cardType);

// Fixed words and the prefixes put before other words.
inline constexpr const char* fromPrefix = "FROM_";
inline constexpr const char* refereePrefix = "REF_";
inline constexpr const char* trainerPrefix = "T_";
inline constexpr const char* trumpBasePrefix = "TRUMPBASE_";
inline constexpr const char* shiftPrefix = "SHIFT_";
inline constexpr const char* diffCallBasePrefix = "DIFF_CALLBASE_";
inline constexpr const char* diffCallPrefix = "DIFF_CALL_";
inline constexpr const char* positionPrefix = "POSITION_";
inline constexpr const char* andWord = "AND";
inline constexpr const char* stoeckWord = "STOECK";
inline constexpr const char* seatSampleWord = "SAMPLE";
inline constexpr const char* refereeSampleWord = "REF_SAMPLE";
inline constexpr const char* trainerSampleWord = "T_SAMPLE";
inline constexpr const char* trainerShiftWord = "T_SHIFT";

// Numbered variants the announcements choose among: NAME_1 .. NAME_n.
constexpr int numTrumpBases = 6;     // "TRUMPBASE_%i"
constexpr int numShifts = 6;         // "SHIFT_%i"
constexpr int numDiffCallBases = 10; // "DIFF_CALLBASE_%i"
constexpr int numNewGameVariants = 3;
constexpr int numPositions = 4; // "POSITION_%i"

// "CALL_20" .. "CALL_300" for the values 20, 50, 100, 150, 200, 250, 300; else empty.
std::string callSampleName(int value);

// The referee's team announcements.
enum class TeamEvent { match, counterMatch, mountainPrize, win };
// "REF_MATCH_TEAM_0" and the like; any team other than 0 counts as team 1.
std::string teamSampleName(TeamEvent event, int team);
// "REF_NEW_SCHIEBER", "REF_NEW_DIFFERENZLER", "REF_NEW_COIFFEUR" or "REF_NEW_MOLOTOW"
// for the game types 0..3, without the variant number; else empty.
std::string newGameSampleBase(int gameType);

// Every sample name any person can ask for, each once, in a fixed order. The
// voice generator and the completeness test both read this list.
std::vector<std::string> allVoiceSampleNames();

} // namespace soundwords

// A source of non-negative random ints (the C library's rand in the program).
using RandomSource = std::function<int()>;

// Among the names that begin with the prefix (letters in any case) each is
// chosen with equal chance, one draw per match; path = noiseDir + "/" + name.
bool pickNoiseFrom(const std::vector<std::string>& noises, const std::string& noiseDir,
                   const std::string& prefix, const RandomSource& random, std::string& path);
