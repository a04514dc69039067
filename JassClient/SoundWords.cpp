/*
 * Defines the names of the voice samples and the choice of a noise file. The name functions look
 * words up in tables indexed by trump, colour or rank, and return an empty string for values
 * outside them, which callers take as nothing to say. allVoiceSampleNames runs the same functions
 * over their whole ranges, so its list follows a change to the tables by itself.
 */
#include "SoundWords.h"

#include <cctype>
#include <set>

namespace soundwords {
namespace {

// Indexed by the trump value, so the order is fixed. The first four entries are the colours, in
// the same order as in the suit tables; from the fifth on both card sets share their words.
const char* const trumpWordsGerman[jsNumTrumpKinds] = {
    "TRUMP_EICHLE",     "TRUMP_ROSE",          "TRUMP_SCHILTE",   "TRUMP_SCHAELLE",
    "TRUMP_TOP_DOWN",   "TRUMP_BOTTOM_UP",     "TRUMP_SLALOM_TOP", "TRUMP_SLALOM_BOTTOM",
    "TRUMP_GUSTI_TOP",  "TRUMP_GUSTI_BOTTOM"};
const char* const trumpWordsFrench[jsNumTrumpKinds] = {
    "TRUMP_EGGE",       "TRUMP_HERZ",          "TRUMP_SCHUFLE",   "TRUMP_CHRUEZ",
    "TRUMP_TOP_DOWN",   "TRUMP_BOTTOM_UP",     "TRUMP_SLALOM_TOP", "TRUMP_SLALOM_BOTTOM",
    "TRUMP_GUSTI_TOP",  "TRUMP_GUSTI_BOTTOM"};

const char* const suitWordsGerman[jsNumColors] = {"EICHLE", "ROSE", "SCHILTE", "SCHAELLE"};
const char* const suitWordsFrench[jsNumColors] = {"EGGE", "HERZ", "SCHUFLE", "CHRUEZ"};

// Indexed by rank. The two sets differ only in "OBER" and "DAME".
const char* const rankWordsGerman[jsNumRanks] = {"6",     "7",    "8",      "9", "10",
                                                 "UNDER", "OBER", "KOENIG", "AS"};
const char* const rankWordsFrench[jsNumRanks] = {"6",     "7",    "8",      "9", "10",
                                                 "UNDER", "DAME", "KOENIG", "AS"};

// Kept apart from the rank words because some are plurals, such as "FOUR_KOENIGE", and so cannot
// be made by putting a prefix before the rank.
const char* const fourWordsGerman[jsNumRanks] = {"FOUR_6",     "FOUR_7",    "FOUR_8",
                                                 "FOUR_9",     "FOUR_10",   "FOUR_UNDER",
                                                 "FOUR_OBER",  "FOUR_KOENIGE", "FOUR_AS"};
const char* const fourWordsFrench[jsNumRanks] = {"FOUR_6",     "FOUR_7",    "FOUR_8",
                                                 "FOUR_9",     "FOUR_10",   "FOUR_UNDER",
                                                 "FOUR_DAMEN", "FOUR_KOENIGE", "FOUR_AS"};

// The casts to unsigned char matter: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII letters. An empty prefix matches every name.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); i++)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// One value for each card set; 1 stands for all the nonzero ones.
constexpr int cardTypes[2] = {0, 1};
// Read by both callSampleName and the full list, so a value added here reaches both.
constexpr int callValues[] = {20, 50, 100, 150, 200, 250, 300};
// A new TeamEvent must be added here too, or its names will be absent from the full list.
constexpr TeamEvent teamEvents[] = {TeamEvent::match, TeamEvent::counterMatch,
                                    TeamEvent::mountainPrize, TeamEvent::win};
const char* const newGameWords[4] = {"REF_NEW_SCHIEBER", "REF_NEW_DIFFERENZLER",
                                     "REF_NEW_COIFFEUR", "REF_NEW_MOLOTOW"};

} // namespace

std::string trumpSampleName(jsTrump trump, int cardType) {
    // The range test must come before the lookup, as trump is used directly as an index.
    if (trump < jsMinTrump || trump > jsMaxTrumpPlus) return {};
    return cardType == 0 ? trumpWordsGerman[trump] : trumpWordsFrench[trump];
}

std::string cardSampleName(jsCard card, jsTrump trump, int cardType) {
    if (!jsIsCard(card)) return {};
    const bool german = cardType == 0;
    const jsColor color = jsColorOf(card);
    // With Rose as trump the Under of Rose is "TRUMP_UNDER"; under another trump it is
    // "ROSE_UNDER".
    const std::string suit = jsIsColorTrump(trump) && color == trump
                                 ? "TRUMP"
                                 : (german ? suitWordsGerman : suitWordsFrench)[color];
    return suit + "_" + (german ? rankWordsGerman : rankWordsFrench)[jsRankOf(card)];
}

std::string fourSampleName(jsRank rank, int cardType) {
    if (rank < jsMinRank || rank > jsMaxRank) return {};
    return cardType == 0 ? fourWordsGerman[rank] : fourWordsFrench[rank];
}

std::string callSampleName(int value) {
    for (int v : callValues)
        if (v == value) return "CALL_" + std::to_string(value);
    return {};
}

std::string teamSampleName(TeamEvent event, int team) {
    const char* word = event == TeamEvent::match          ? "REF_MATCH_TEAM_"
                       : event == TeamEvent::counterMatch ? "REF_CMATCH_TEAM_"
                       : event == TeamEvent::mountainPrize ? "REF_BPREIS_TEAM_"
                                                          : "REF_WIN_TEAM_";
    return word + std::string(team == 0 ? "0" : "1");
}

std::string newGameSampleBase(int gameType) {
    if (gameType < 0 || gameType > 3) return {};
    return newGameWords[gameType];
}

std::vector<std::string> allVoiceSampleNames() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        // The set filters out repeats while the vector keeps the order of first appearance.
        // "TRUMP_TOP_DOWN", for example, comes from both card sets but is listed once.
        if (!name.empty() && seen.insert(name).second) names.push_back(name);
    };
    auto numbered = [&](const std::string& prefix, int from, int to) {
        // Both ends are included.
        for (int i = from; i <= to; i++) add(prefix + std::to_string(i));
    };
    // Every trump word and card word of both card sets, under every trump.
    auto eachTrumpWord = [&](const std::string& prefix) {
        // Gives 14 names per prefix: four colours for each card set and six shared words.
        for (int type : cardTypes)
            for (jsTrump t = jsMinTrump; t <= jsMaxTrumpPlus; t++)
                add(prefix + trumpSampleName(t, type));
    };
    auto eachCardWord = [&](const std::string& prefix) {
        // Most combinations repeat a name. What remains per prefix is 72 suit names and 10
        // "TRUMP_" names, as the two sets share all trump ranks but "OBER" and "DAME".
        for (int type : cardTypes)
            for (jsTrump t = jsNoTrump; t <= jsMaxTrumpPlus; t++)
                for (jsCard c = jsMinCard; c <= jsMaxCard; c++)
                    add(prefix + cardSampleName(c, t, type));
    };

    // Seats.
    numbered(trumpBasePrefix, 1, numTrumpBases);
    eachTrumpWord("");
    numbered(shiftPrefix, 1, numShifts);
    for (int value : callValues) add(callSampleName(value));
    for (int type : cardTypes)
        for (jsRank r = jsMinRank; r <= jsMaxRank; r++) add(fourSampleName(r, type));
    eachCardWord(fromPrefix);
    add(andWord);
    add(stoeckWord);
    numbered(diffCallBasePrefix, 1, numDiffCallBases);
    // Starts at 0, unlike the numbered variants, because the number is the call itself.
    numbered(diffCallPrefix, 0, jsPointsPerRound);
    add(seatSampleWord);
    // Referee.
    eachTrumpWord(refereePrefix);
    for (TeamEvent event : teamEvents)
        for (int team = 0; team < jsNumTeams; team++) add(teamSampleName(event, team));
    // Stays within 0..3, where the base is never empty, so no bare "_1" gets in.
    for (int type = 0; type < 4; type++)
        numbered(newGameSampleBase(type) + "_", 1, numNewGameVariants);
    numbered(positionPrefix, 1, numPositions);
    add(refereeSampleWord);
    // Trainer.
    eachTrumpWord(trainerPrefix);
    add(trainerShiftWord);
    numbered(std::string(trainerPrefix) + diffCallPrefix, 0, jsPointsPerRound);
    eachCardWord(trainerPrefix);
    add(trainerSampleWord);
    return names;
}

} // namespace soundwords

// Chooses in one pass without first counting the matches. On false the path is empty.
bool pickNoiseFrom(const std::vector<std::string>& noises, const std::string& noiseDir,
                   const std::string& prefix, const RandomSource& random, std::string& path) {
    path.clear();
    int matches = 0;
    const std::string* choice = nullptr;
    for (const std::string& name : noises) {
        if (!soundwords::startsWithNoCase(name, prefix)) continue;
        matches++;
        // Match number m replaces the choice with chance 1/m. The first is always taken, and with
        // three matches it survives with 1/2 * 2/3 = 1/3, the same as the others.
        if (random() % matches == 0) choice = &name;
    }
    if (!choice) return false;
    path = noiseDir + "/" + *choice;
    return true;
}
