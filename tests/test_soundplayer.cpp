/*
 * Checks the voice and noise output of a card game down to the sample paths that reach the play
 * queue. Word functions turn cards, trumps and ranks into sample names, and the player puts the
 * folder of the speaking profile in front and queues the paths in spoken order. The fixture swaps
 * the real queue for a recording one and the random source for a scripted one, so a case can
 * compare exact paths and count the draws. Noise picking is also checked without the player. The
 * last case drives the player through its announcements and compares the spoken names with the
 * generated list in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "SoundDoubles.h"
#include "SoundPlayer.h"
#include "SoundWords.h"
#include "jsSuit.h"

namespace {

using Paths = std::vector<std::string>;

// The player owns the recording queue, and `queue` is a plain pointer into it, valid as long as
// `player` lives. Context and player draw from the same scripted source, so `random.draws` counts
// the draws of both.
struct PlayerFixture : ::testing::Test {
    FakeSoundContext context;
    ScriptedRandom random;
    RecordingQueue* queue = nullptr;
    std::unique_ptr<SoundPlayer> player;

    void SetUp() override {
        auto recording = std::make_unique<RecordingQueue>();
        // The pointer must be taken before the move below, because `recording` is null afterwards.
        queue = recording.get();
        context.random = random.source();
        player = std::make_unique<SoundPlayer>(context, std::move(recording), random.source());
    }
    // Hands over the paths queued since the last call and empties the record, so that each
    // expectation sees only the announcements made after the previous one.
    Paths take() {
        Paths p = queue->paths;
        queue->paths.clear();
        return p;
    }
};

SuitRules standardRules() {
    SuitRules rules;
    rules.init(true);
    return rules;
}

// Keeps the order of the list. The Weis cases depend on it, since the same two suits in another
// order are spoken differently.
jsSuits suitsOf(std::initializer_list<jsSuit> list) {
    jsSuits suits;
    for (const jsSuit& s : list) suits.add(s);
    return suits;
}

// A card number is nine times the colour plus the rank: 33 is 3 * 9 + 6, the Ober or Dame of the
// fourth colour. A card of the trump colour loses its colour name but keeps the rank name of its
// card set, so 33 under trump 3 is TRUMP_OBER or TRUMP_DAME. Trumps from 4 on are no colour, and
// there card 0 stays EICHLE_6. Numbers outside 0 to 35 give an empty name.
TEST(SoundWords, TablesOfBothCardSets) {
    struct Case {
        jsCard card;
        jsTrump trump;
        // 0 selects the names with Eichle and Ober, 1 those with Egge and Dame. The row with 2
        // expects CHRUEZ, the same colour word as set 1.
        int cardType;
        const char* word;
    } cases[] = {
        {0, 0, 0, "TRUMP_6"},         {0, 4, 0, "EICHLE_6"},       {0, 4, 1, "EGGE_6"},
        {16, 1, 0, "TRUMP_KOENIG"},   {15, 5, 0, "ROSE_OBER"},     {15, 5, 1, "HERZ_DAME"},
        {33, 3, 1, "TRUMP_DAME"},     {33, 3, 0, "TRUMP_OBER"},    {23, 8, 0, "SCHILTE_UNDER"},
        {22, -1, 1, "SCHUFLE_10"},    {35, 2, 2, "CHRUEZ_AS"},     {30, 6, 0, "SCHAELLE_9"},
        {-1, 0, 0, ""},               {36, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(soundwords::cardSampleName(c.card, c.trump, c.cardType), c.word);
    }
    EXPECT_EQ(soundwords::trumpSampleName(0, 0), "TRUMP_EICHLE");
    EXPECT_EQ(soundwords::trumpSampleName(3, 1), "TRUMP_CHRUEZ");
    EXPECT_EQ(soundwords::trumpSampleName(9, 1), "TRUMP_GUSTI_BOTTOM");
    EXPECT_EQ(soundwords::trumpSampleName(-1, 0), "");
    EXPECT_EQ(soundwords::trumpSampleName(10, 0), "");
    // The argument is a rank from 0 to 8, not a card. The second card set uses plural words, DAMEN
    // where a single card says DAME.
    EXPECT_EQ(soundwords::fourSampleName(6, 0), "FOUR_OBER");
    EXPECT_EQ(soundwords::fourSampleName(6, 1), "FOUR_DAMEN");
    EXPECT_EQ(soundwords::fourSampleName(7, 1), "FOUR_KOENIGE");
    EXPECT_EQ(soundwords::fourSampleName(9, 0), "");
}

TEST(SoundWords, EnumerationHoldsEveryNameOnce) {
    const auto names = soundwords::allVoiceSampleNames();
    const std::set<std::string> unique(names.begin(), names.end());
    // A set drops duplicates, so equal sizes prove that no name is listed twice.
    EXPECT_EQ(unique.size(), names.size());
    EXPECT_EQ(names.size(), 591u);
    for (const char* name : {"FROM_TRUMP_6", "FROM_TRUMP_DAME", "FROM_CHRUEZ_DAME",
                             "DIFF_CALL_157", "T_DIFF_CALL_0", "REF_TRUMP_GUSTI_TOP",
                             "REF_NEW_MOLOTOW_3", "POSITION_4", "T_SHIFT", "DIFF_CALLBASE_10"})
        EXPECT_TRUE(unique.count(name)) << name;
    // Noises are found by prefix among the noise files and must not appear among the names that a
    // voice profile has to supply.
    for (const std::string& name : names) EXPECT_EQ(name.find("noise"), std::string::npos);
}

// The main switch must act before any variant is chosen: a muted announcement that still drew a
// number would shift all later draws from the shared source. Noises do not hang on this switch, as
// the shuffle at the end shows.
TEST_F(PlayerFixture, AudioOffSilencesAnnouncementsWithoutDrawsButNotNoises) {
    context.audio = false;
    const jsSuits weis = suitsOf({{16, 3, jsNoRank}});
    player->announceTrump(1, 0);
    player->announceShift(1);
    player->announceCall(1, 20);
    player->announceWeis(2, weis, standardRules(), 1);
    player->announceDiffCall(3, 40);
    player->announceRefereeTrump(1);
    player->announceMatch(0, false);
    player->announceMountainPrize(1);
    player->announceWin(0);
    player->announceNewGame(0);
    player->announcePosition(1);
    player->checkRefereeVoice();
    player->trainerTrump(2);
    player->trainerShift();
    player->trainerDiffCall(10);
    player->trainerCard(4, 0);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(random.draws, 0);

    random.values = {0};
    player->playEffect("SHUFFLE", true);
    EXPECT_EQ(take(), Paths{"audio/noises/shuffle1"});
}

// Persons 0 to 3 are the players, 4 speaks for the referee and 5 for the trainer. The folder
// follows the profile, not the person: with profile 0 the trainer speaks from speaker1 instead of
// the usual speaker6.
TEST_F(PlayerFixture, OnePersonsVoiceOffSilencesOnlyThatPerson) {
    context.persons[2] = false;
    player->announceCall(2, 50);
    player->announceShift(2);
    EXPECT_EQ(random.draws, 0);
    player->announceCall(1, 50);
    // Silences the referee, so the win announced next leaves no path.
    context.persons[4] = false;
    player->announceWin(1);
    context.profileOfPerson[5] = 0;
    player->trainerShift();
    EXPECT_EQ(take(), (Paths{"audio/speaker2/CALL_50", "audio/speaker1/T_SHIFT"}));
}

// The shift rows fit the whole part of the square root of value + 1: 8 gives 3, 34 still gives 5
// and 35 gives 6. The call rows fit the root of the value itself, held at 10: 99 gives 9, 100
// gives 10, and 499 with a root of 22 stays at 10. At 0 and 500 the opening phrase is left out.
// Trump phrases repeat after six, so 5 gives 6 and 6 gives 1 again.
TEST_F(PlayerFixture, RandomVariantsFollowTheirFormulas) {
    struct Case {
        const char* what;
        int value;
        Paths expected;
    };
    const Case cases[] = {
        {"shift", 0, {"audio/speaker2/SHIFT_1"}},   {"shift", 2, {"audio/speaker2/SHIFT_1"}},
        {"shift", 3, {"audio/speaker2/SHIFT_2"}},   {"shift", 8, {"audio/speaker2/SHIFT_3"}},
        {"shift", 15, {"audio/speaker2/SHIFT_4"}},  {"shift", 24, {"audio/speaker2/SHIFT_5"}},
        {"shift", 34, {"audio/speaker2/SHIFT_5"}},  {"shift", 35, {"audio/speaker2/SHIFT_6"}},
        {"shift", 71, {"audio/speaker2/SHIFT_6"}},
        {"diff", 0, {"audio/speaker2/DIFF_CALL_40"}},
        {"diff", 500, {"audio/speaker2/DIFF_CALL_40"}},
        {"diff", 3, {"audio/speaker2/DIFF_CALLBASE_1", "audio/speaker2/DIFF_CALL_40"}},
        {"diff", 4, {"audio/speaker2/DIFF_CALLBASE_2", "audio/speaker2/DIFF_CALL_40"}},
        {"diff", 99, {"audio/speaker2/DIFF_CALLBASE_9", "audio/speaker2/DIFF_CALL_40"}},
        {"diff", 100, {"audio/speaker2/DIFF_CALLBASE_10", "audio/speaker2/DIFF_CALL_40"}},
        {"diff", 499, {"audio/speaker2/DIFF_CALLBASE_10", "audio/speaker2/DIFF_CALL_40"}},
        {"trump", 0, {"audio/speaker2/TRUMPBASE_1", "audio/speaker2/TRUMP_ROSE"}},
        {"trump", 5, {"audio/speaker2/TRUMPBASE_6", "audio/speaker2/TRUMP_ROSE"}},
        {"trump", 6, {"audio/speaker2/TRUMPBASE_1", "audio/speaker2/TRUMP_ROSE"}},
        {"new", 0, {"audio/speaker5/REF_NEW_DIFFERENZLER_1"}},
        {"new", 5, {"audio/speaker5/REF_NEW_DIFFERENZLER_3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
        random.values = {c.value};
        // The counter runs on across the cases, so it is reset to let the check below demand
        // exactly one draw for each announcement.
        random.draws = 0;
        const std::string what = c.what;
        if (what == "shift") player->announceShift(1);
        if (what == "diff") player->announceDiffCall(1, 40);
        if (what == "trump") player->announceTrump(1, 1);
        if (what == "new") player->announceNewGame(1);
        EXPECT_EQ(take(), c.expected);
        EXPECT_EQ(random.draws, 1);
    }
}

// Mixes calls that speak a fixed sample with calls that must stay silent: no trump, a call of 70,
// new game 4, referee trump 12 and the referee voice check leave no path. Any team other than 0
// counts as team 1, which is why team 7 is announced as TEAM_1.
TEST_F(PlayerFixture, AnnouncementsWithoutDraws) {
    player->announceTrump(0, 4);
    player->announceTrump(0, jsNoTrump);
    player->announceCall(0, 70);
    player->announceCall(0, 300);
    player->announceNewGame(4);
    player->announceRefereeTrump(2);
    player->announceRefereeTrump(12);
    player->announceMatch(0, false);
    player->announceMatch(7, false);
    player->announceMatch(0, true);
    player->announceMountainPrize(1);
    player->announceWin(0);
    player->announcePosition(3);
    player->checkRefereeVoice();
    player->trainerTrump(9);
    player->trainerDiffCall(157);
    player->trainerCard(0, 0);
    player->trainerCard(0, 4);
    // The card set is read anew at each announcement, so the same Eichle six changes from
    // T_EICHLE_6 to T_EGGE_6 without a new player.
    context.cards = 1;
    player->trainerCard(0, 4);
    player->announceRefereeTrump(2);
    EXPECT_EQ(random.draws, 0);
    EXPECT_EQ(take(), (Paths{"audio/speaker1/TRUMP_TOP_DOWN", "audio/speaker1/CALL_300",
                             "audio/speaker5/REF_TRUMP_SCHILTE", "audio/speaker5/REF_MATCH_TEAM_0",
                             "audio/speaker5/REF_MATCH_TEAM_1", "audio/speaker5/REF_CMATCH_TEAM_0",
                             "audio/speaker5/REF_BPREIS_TEAM_1", "audio/speaker5/REF_WIN_TEAM_0",
                             "audio/speaker5/POSITION_3", "audio/speaker6/T_TRUMP_GUSTI_BOTTOM",
                             "audio/speaker6/T_DIFF_CALL_157", "audio/speaker6/T_TRUMP_6",
                             "audio/speaker6/T_EICHLE_6", "audio/speaker6/T_EGGE_6",
                             "audio/speaker5/REF_TRUMP_SCHUFLE"}));
}

// A row is given by its highest card and its length, a four by card -1 and a rank. Lengths 3, 4
// and 5 are called as 20, 50 and 100. A row is named by its highest card, but from the bottom by
// its lowest: card 16 with length 3 goes down to 16 - 3 + 1 = 14, the Rose Under. Stöck is spoken
// last even when it comes first in the list, and then the AND falls away.
TEST_F(PlayerFixture, WeisListsInOrder) {
    const jsSuit rowFromRoseKing{16, 3, jsNoRank};
    // Length 2 marks the Stöck. It has the same top card as the row above, so only the length
    // tells the two apart.
    const jsSuit roseStoeck{16, 2, jsNoRank};
    struct Case {
        const char* name;
        int person;
        jsSuits suits;
        jsTrump trump;
        int cardType;
        Paths expected;
    };
    const Case cases[] = {
        {"row and Stöck", 1, suitsOf({rowFromRoseKing, roseStoeck}), 1, 0,
         {"audio/speaker2/CALL_20", "audio/speaker2/FROM_TRUMP_KOENIG", "audio/speaker2/AND",
          "audio/speaker2/STOECK"}},
        {"bottom-up names the lowest card", 1, suitsOf({rowFromRoseKing, roseStoeck}), 5, 0,
         {"audio/speaker2/CALL_20", "audio/speaker2/FROM_ROSE_UNDER", "audio/speaker2/AND",
          "audio/speaker2/STOECK"}},
        {"Stöck first, then a row: no AND", 3, suitsOf({roseStoeck, rowFromRoseKing}), 1, 1,
         {"audio/speaker4/CALL_20", "audio/speaker4/FROM_TRUMP_KOENIG", "audio/speaker4/STOECK"}},
        {"four, row of four, by the referee", 4, suitsOf({{-1, 0, jsUnder}, {8, 4, jsNoRank}}), 0,
         1,
         {"audio/speaker5/FOUR_UNDER", "audio/speaker5/AND", "audio/speaker5/CALL_50",
          "audio/speaker5/FROM_TRUMP_AS"}},
        {"two fours", 0, suitsOf({{-1, 0, jsOber}, {-1, 0, jsKing}}), 4, 1,
         {"audio/speaker1/FOUR_DAMEN", "audio/speaker1/AND", "audio/speaker1/FOUR_KOENIGE"}},
        {"row of five top-down", 2, suitsOf({{35, 5, jsNoRank}}), 4, 0,
         {"audio/speaker3/CALL_100", "audio/speaker3/FROM_SCHAELLE_AS"}},
        {"empty list", 2, suitsOf({}), 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.cards = c.cardType;
        player->announceWeis(c.person, c.suits, standardRules(), c.trump);
        EXPECT_EQ(take(), c.expected);
    }
    EXPECT_EQ(random.draws, 0);
}

// The first argument picks the kind of sample (trainer, referee or player) and the second the
// profile, so person 5 with profile 2 plays speaker3/T_SAMPLE. A sample can thus be heard for a
// profile that is not assigned to that person.
TEST_F(PlayerFixture, SamplesPlayWhateverTheVoiceSettings) {
    context.audio = false;
    context.persons[5] = false;
    player->playSample(5, 2);
    player->playSample(4, 0);
    player->playSample(1, 5);
    EXPECT_EQ(take(), (Paths{"audio/speaker3/T_SAMPLE", "audio/speaker1/REF_SAMPLE",
                             "audio/speaker6/SAMPLE"}));
}

// With true as the second argument an effect gives way to speech and is dropped before anything is
// drawn; with false it plays over the speech.
TEST_F(PlayerFixture, EffectsRespectNoisesAndSpeech) {
    context.noises = false;
    player->playEffect("CARD", false);
    EXPECT_TRUE(take().empty());
    context.noises = true;
    queue->speaking = true;
    player->playEffect("CARD", true);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(random.draws, 0);
    // One value for each of the two card noises: the 1 keeps card1, while the second 0 further
    // down replaces it with card2.
    random.values = {0, 1};
    player->playEffect("CARD", false);
    queue->speaking = false;
    random.values = {0, 0};
    player->playEffect("card", true);
    player->playEffect("BELL", true);
    EXPECT_EQ(take(), (Paths{"audio/noises/card1", "audio/noises/card2"}));
}

// The rows fit a choice in one pass: the n-th match replaces the current pick when its draw is
// divisible by n, which gives each of n matches the chance 1/n. With 7 and 3, 7 % 1 = 0 takes
// card1 and 3 % 2 = 1 keeps it. The empty prefix matches all four noises: 0, 0, 2, 1 ends at
// Card2, since 2 % 3 and 1 % 4 are not 0. Upper and lower case do not matter.
TEST(PickNoise, EachMatchIsEquallyLikely) {
    const std::vector<std::string> noises{"card1", "Card2", "trick1", "shuffle1"};
    std::deque<int> values;
    RandomSource random = [&] {
        // Calling front() on an empty deque is undefined, so each script needs one value for every
        // matching noise.
        const int v = values.front();
        values.pop_front();
        return v;
    };
    struct Case {
        std::deque<int> draws;
        const char* prefix;
        bool found;
        const char* path;
    } cases[] = {
        {{0, 0}, "CARD", true, "audio/noises/Card2"},
        {{0, 1}, "CARD", true, "audio/noises/card1"},
        {{7, 3}, "card", true, "audio/noises/card1"},
        {{0}, "TRICK", true, "audio/noises/trick1"},
        {{}, "BELL", false, ""},
        {{0, 0, 2, 1}, "", true, "audio/noises/Card2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        values = c.draws;
        // A leftover value shows that a search without a match clears the path instead of leaving
        // it untouched.
        std::string path = "stale";
        EXPECT_EQ(pickNoiseFrom(noises, "audio/noises", c.prefix, random, path), c.found);
        EXPECT_EQ(path, c.path);
        // Values left over would mean fewer draws than matching noises.
        EXPECT_TRUE(values.empty());
    }
}

// Whatever any person is asked to say lies in the generated list, so every
// profile can serve every person.
TEST_F(PlayerFixture, EveryAnnouncementNamesAGeneratedSample) {
    // The fixed seed makes the run repeatable, so the check for unsaid names at the end cannot
    // pass or fail by chance.
    std::minstd_rand generator(7);
    RandomSource cycling = [&] { return int(generator() & 0x7fffffff); };
    auto recording = std::make_unique<RecordingQueue>();
    RecordingQueue* all = recording.get();
    SoundPlayer cyclingPlayer(context, std::move(recording), cycling);
    const SuitRules rules = standardRules();
    for (int cardType : {0, 1}) {
        context.cards = cardType;
        for (jsTrump t = -1; t <= 9; t++) {
            // The repeats are there for the random variants. The rarest, SHIFT_6, fits just one
            // value in 0 to 35, and a variant that never came up would be reported as unsaid
            // below. `i` also serves as the game, modulo 4, and as the call.
            for (int i = 0; i < 40; i++) {
                cyclingPlayer.announceTrump(0, t);
                cyclingPlayer.announceShift(0);
                cyclingPlayer.announceNewGame(i % 4);
                cyclingPlayer.announceDiffCall(0, i);
            }
            cyclingPlayer.trainerTrump(t);
            cyclingPlayer.announceRefereeTrump(t);
            for (jsCard c = 0; c < 36; c++) {
                cyclingPlayer.trainerCard(c, t);
                // The row must fit below its top card within the colour: rank 2 allows just length
                // 3, down to rank 0, and ranks 0 and 1 allow none.
                for (int length = 3; length <= 9 && jsRankOf(c) - length + 1 >= 0; length++)
                    cyclingPlayer.announceWeis(0, suitsOf({{c, length, jsNoRank}}), rules, t);
            }
            // Each four is paired with the Stöck of the Rose King, which brings in STOECK beside
            // the names of the fours.
            for (jsRank r = 0; r < 9; r++)
                cyclingPlayer.announceWeis(0, suitsOf({{-1, 0, r}, {jsCardOf(1, 7), 2, -1}}),
                                           rules, t);
        }
    }
    for (int call = 0; call <= 157; call++) {
        cyclingPlayer.announceDiffCall(0, call);
        cyclingPlayer.trainerDiffCall(call);
    }
    for (int team = 0; team < 2; team++) {
        cyclingPlayer.announceMatch(team, false);
        cyclingPlayer.announceMatch(team, true);
        cyclingPlayer.announceMountainPrize(team);
        cyclingPlayer.announceWin(team);
    }
    for (int rank = 1; rank <= 4; rank++) cyclingPlayer.announcePosition(rank);
    cyclingPlayer.trainerShift();
    for (int person = 0; person < 6; person++) cyclingPlayer.playSample(person, 0);

    const auto names = soundwords::allVoiceSampleNames();
    const std::set<std::string> known(names.begin(), names.end());
    std::set<std::string> said;
    for (const std::string& path : all->paths) {
        // The folder is cut off because the list holds bare names that are the same for every
        // profile.
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_TRUE(known.count(name)) << path;
        said.insert(name);
    }
    // No row is named by the trump six or seven.
    std::vector<std::string> unsaid;
    // set_difference needs sorted input, which std::set provides, and the result comes out sorted
    // too, so it can be compared with a fixed list.
    std::set_difference(known.begin(), known.end(), said.begin(), said.end(),
                        std::back_inserter(unsaid));
    // A trump row is named by its highest card, and the shortest row of three has at least rank 2
    // on top. The sixes and sevens of the plain colours are reached through the trumps from the
    // bottom, where the lowest card gives the name.
    EXPECT_EQ(unsaid, (std::vector<std::string>{"FROM_TRUMP_6", "FROM_TRUMP_7"}));
}

} // namespace
