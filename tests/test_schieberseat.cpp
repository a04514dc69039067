// The human Schieber seat: games at a real referee with autoplay, the clicks that reach the
// referee, the trump choices, the strikes and counters counted once, re-laid positions, and the
// seat base's table of malformed messages.
#include "BadSchieberMessages.h"
#include "SchieberSeatFixture.h"
#include "TextFileWriter.h"

#include <fstream>
#include <sstream>

namespace {

using Message = std::unique_ptr<SchieberMessage>;
using Transcript = std::vector<Message>;

// Builds the message in place and leaves the transcript as its owner. The arguments are taken by
// value, so a jsRules or jsSuits passed here is copied and the caller may change or drop its own
// afterwards.
template <class T, class... A> void add(Transcript& t, A... args) { t.push_back(std::make_unique<T>(args...)); }

// Cards are numbered colour by colour, nine to each, so colour 2 gives 18 to 26. matchRound relies
// on this when it plays p * 9 + k from the hand dealt to seat p.
jsHand colourHand(int colour) {
    jsHand h;
    h.clear();
    for (int i = 0; i < 9; i++) h.cards[i] = colour * 9 + i;
    return h;
}

// A Schieber round in which seat 0, holding every card of colour 0 (trump), takes all nine
// tricks; `first` opens the round and names the trump. Seat 2 shows a four of Unders.
void matchRound(Transcript& t, int first) {
    // The messages come in the order a seat gets them: round, four deals, trump, nine tricks, end.
    // That makes 52 messages, or 53 when `first` is 0 and the four is shown. The tests that cut a
    // transcript at an index depend on these counts.
    add<SchieberMessageNotifyNewRound>(t);
    for (int i = 0; i < 4; i++) {
        const int p = (first + i) % 4;
        add<SchieberMessageNotifyDeal>(t, p, colourHand(p));
    }
    add<SchieberMessageNotifyTrump>(t, first, 0, -1, -1);
    int leader = first;
    // In trick k each seat plays the k-th card of its own colour. Seats 1 to 3 never hold trump,
    // so seat 0 wins whoever leads. With `first` 1 the opening trick is 9, 18, 27, 0, and the last
    // card takes it.
    for (int k = 0; k < 9; k++) {
        for (int i = 0; i < 4; i++) {
            const int p = (leader + i) % 4;
            add<SchieberMessageNotifyCard>(t, p, p * 9 + k);
            // Shown once, straight after the opening card, and only in the round that seat 0
            // opens. In twoMatches this is the first round alone, which is why the FOUR_UNDER
            // counter has to end at exactly 1.
            if (k == 0 && i == 0 && first == 0) {
                jsSuits four;
                four.add({jsNoCard, 0, jsUnder});
                add<SchieberMessageNotifySuits>(t, 2, four);
            }
        }
        add<SchieberMessageNotifyEndTrick>(t);
        // Seat 0 has just won, so it leads from now on. `first` decides only the order within the
        // opening trick.
        leader = 0;
    }
    add<SchieberMessageNotifyEndRound>(t, 0);
}

// A target of 0 stands for a game without winning points. It needs a number of rounds instead,
// here two, to match the two rounds twoMatches plays. The rules must pass validation before any
// seat sees them.
jsRules smallGame(int winPoints) {
    jsRules r;
    r.winPoints = winPoints;
    if (winPoints == 0) r.numRounds = 2;
    EXPECT_TRUE(r.validateAndNormalise());
    return r;
}

// Round 1: a match of the choosing team 0; round 2: a counter-match by team 0; then the win.
Transcript twoMatches(const jsRules& rules, bool win) {
    // Seat 0 names the trump in the first round and seat 1 in the second, while team 0 takes all
    // tricks both times. That turns the same play into a match first and a counter-match second.
    // With `win` set the list has 108 messages: 1 + 53 + 52 + 2.
    Transcript t;
    add<SchieberMessageNotifyNewGame>(t, 0, rules);
    matchRound(t, 0);
    matchRound(t, 1);
    if (win) add<SchieberMessageNotifyWin>(t, 0);
    add<SchieberMessageNotifyEndGame>(t);
    return t;
}

class SeatStrikes : public SchieberSeatTest {
protected:
    // Sends the half-open range from `from` to `to`, cut off at the end of the transcript, so two
    // calls sharing a boundary neither skip nor repeat a message. Quiet play handles messages in
    // immediate mode without draining, as when a record is loaded. Shown play drains after each
    // message, so its effects are finished before the next arrives. Immediate mode is off again on
    // return.
    void play(const Transcript& t, size_t from, size_t to, bool quiet) {
        seat->setImmediate(quiet);
        for (size_t i = from; i < to && i < t.size(); i++) {
            send(*t[i]);
            if (!quiet) {
                ASSERT_TRUE(drain());
            }
        }
        seat->setImmediate(false);
    }
    std::vector<wxString> bubbleTexts() const {
        std::vector<wxString> out;
        for (const auto& b : renderer.bubbles) out.push_back(b.text);
        return out;
    }
    // Indexed by team and handed to makeSeat by address. The totals belong to the fixture and not
    // to the seat, so they outlive a replaced seat and show whether its successor counts something
    // again.
    int strikes[2] = {0, 0};
};

// Covers each source of strikes in one game, which add up as 1 + 1 + 2 + 4 = 8, all for team 0.
// The bubbles are counted as exactly one each, so an event announced twice fails even if its
// strikes are right.
TEST_F(SeatStrikes, MatchCounterMatchMountainPrizeAndWin) {
    makeSeat(0, strikes);
    const Transcript t = twoMatches(smallGame(500), true);
    play(t, 0, t.size(), false);
    // Match 1, the prize 1 (257 of 500 at the end of round 1), counter-match 2, win without the
    // losers reaching half 4.
    EXPECT_EQ(strikes[0], 8);
    EXPECT_EQ(strikes[1], 0);
    EXPECT_EQ(seat->mMountainPrizeTeam, 0);
    const std::vector<wxString> texts = bubbleTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Match for Me and Across!"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Counter-match for Me and Across!"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Mountain prize for Me and Across!"), 1);
    EXPECT_EQ(counter("/Stats/schieberplayed"), 1);
    EXPECT_EQ(counter("/Stats/schieberwon"), 1);
    EXPECT_EQ(counter("/Stats/Player2/FOUR_UNDER"), 1);
    // The sheet shows the pair in yellow.
    bool strikeLine = false;
    // The flag turns true only if the line is on the sheet and is yellow, so an absent line and a
    // wrong colour both fail.
    for (const DrawCommand& c : seat->lastSheet())
        if (c.string == "Strikes: 8") strikeLine = c.colour == BoardDrawing::yellow;
    EXPECT_TRUE(strikeLine);
}

// Sends the same game through the seat several times, quietly and shown, and expects totals and
// counters to stay where the first pass left them. What has been counted must therefore survive a
// new-game message for the same game.
TEST_F(SeatStrikes, ALoadAndAResumeCountEachEventOnce) {
    makeSeat(0, strikes);
    const Transcript t = twoMatches(smallGame(500), true);
    play(t, 0, t.size(), false);
    ASSERT_EQ(strikes[0], 8);
    // Loaded: the whole record replayed quietly, then shown.
    play(t, 0, t.size(), true);
    // Resumed from the middle of the second round and played on.
    const size_t middle = t.size() - 20;
    // The list has 108 messages, so the cut lies at 88: the quiet part ends after the third card
    // of the sixth trick in round 2. The counter-match and the win then arrive in the shown part
    // although they were counted before.
    play(t, 0, middle, true);
    play(t, middle, t.size(), false);
    EXPECT_EQ(strikes[0], 8);
    EXPECT_EQ(counter("/Stats/schieberplayed"), 1);
    EXPECT_EQ(counter("/Stats/Player2/FOUR_UNDER"), 1);

    // A seat that takes over the replayed game counts nothing of what the first one showed.
    TestSeat& first = *seat;
    // Moving the pointer does not move the seat, so `first` stays valid. `keep` holds the old seat
    // alive while makeSeat fills `seat` anew and takeShownProgress reads from it. The progress has
    // to be taken over before the replay starts.
    std::unique_ptr<TestSeat> keep = std::move(seat);
    makeSeat(0, strikes);
    seat->takeShownProgress(first);
    play(t, 0, middle, true);
    play(t, middle, t.size(), false);
    EXPECT_EQ(strikes[0], 8);
    EXPECT_EQ(counter("/Stats/schieberwon"), 1);
}

TEST_F(SeatStrikes, AGameLoadedFromBeforeTheMatchCountsItOnce) {
    makeSeat(0, strikes);
    const Transcript t = twoMatches(smallGame(500), true);
    // The first 30 messages end after the second card of the fifth trick in round 1. Nothing that
    // earns a strike lies in the quiet part, so the seat must count all 8 from what it shows
    // afterwards.
    play(t, 0, 30, true);
    play(t, 30, t.size(), false);
    EXPECT_EQ(strikes[0], 8);
    EXPECT_EQ(counter("/Stats/schieberplayed"), 1);
}

// Checks both sides of the limit: 1249 is the last value under half of 2500, and 1250 is already
// half.
TEST_F(SeatStrikes, WinStrikesByTheLosersPoints) {
    struct Case {
        int losers;
        int strikes;
    };
    // Under half of 2500 the win counts 4, from half on 2.
    for (const Case& c : {Case{1249, 4}, Case{1250, 2}, Case{0, 4}}) {
        // The array is shared by all cases, so without the reset the second case would start from
        // the 4 strikes of the first.
        strikes[0] = strikes[1] = 0;
        makeSeat(0, strikes);
        send(SchieberMessageNotifyNewGame(0, jsRules()));
        ASSERT_TRUE(drain());
        // The totals are written straight into the record, which saves playing a game to each
        // result. 2600 puts team 0 above the default target of 2500. This has to follow the
        // new-game message, which starts the record.
        seat->record().points[0] = 2600;
        seat->record().points[1] = c.losers;
        send(SchieberMessageNotifyWin(0));
        ASSERT_TRUE(drain());
        EXPECT_EQ(strikes[0], c.strikes) << c.losers;
        EXPECT_EQ(strikes[1], 0);
        // A second win message of the same game counts nothing.
        send(SchieberMessageNotifyWin(0));
        ASSERT_TRUE(drain());
        EXPECT_EQ(strikes[0], c.strikes) << c.losers;
    }
    // One game for each of the three cases. The counter runs on across the new seats, while the
    // repeated win messages add nothing to it.
    EXPECT_EQ(counter("/Stats/schieberplayed"), 3);
}

// The same game brings 8 strikes elsewhere. Here the seat gets no array to count in, must play
// through all the same, and may draw nothing yellow on its sheet.
TEST_F(SeatStrikes, WithoutStrikeCountsNoStrikesAndNoStrikeLine) {
    makeSeat(0, nullptr);
    const Transcript t = twoMatches(smallGame(500), true);
    play(t, 0, t.size(), false);
    for (const DrawCommand& c : seat->lastSheet()) EXPECT_NE(c.colour, BoardDrawing::yellow);
}

// No win message is sent, so the seat has to find the winner from the totals when the game ends.
// The win sound shows that it did, while the played and won counters stay at 0.
TEST_F(SeatStrikes, AGameToANumberOfRoundsCountsNoGamePlayed) {
    makeSeat(0, strikes);
    const Transcript t = twoMatches(smallGame(0), false);
    play(t, 0, t.size(), false);
    EXPECT_EQ(counter("/Stats/schieberplayed"), 0);
    EXPECT_EQ(counter("/Stats/schieberwon"), 0);
    // Winners by the totals: team 0 took everything.
    EXPECT_NE(std::find(sound.events.begin(), sound.events.end(), "win 0"), sound.events.end());
    EXPECT_EQ(strikes[0], 3); // the match and the counter-match, no prize without target
}

// ---- clicks ------------------------------------------------------------------------

class SeatClicks : public SchieberSeatTest {
protected:
    // Brings a fresh seat 0 to the point where it is asked for trump. The table is emptied last,
    // so answers() afterwards holds only what the clicks of the test caused.
    void askTrump(const jsRules& rules, int first = 0) {
        makeSeat(0);
        send(SchieberMessageNotifyNewGame(first, rules));
        send(SchieberMessageNotifyNewRound());
        for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
        send(SchieberMessageRequestTrump());
        ASSERT_TRUE(drain());
        table.clear();
    }
    // The answers that reached the table as text.
    std::vector<std::string> answers() const {
        // Keeps the order of arrival and passes over other message types. The type is checked
        // before the cast, since only a notifyTrump message may be read as one.
        std::vector<std::string> out;
        for (size_t i = 0; i < table.size(); i++) {
            const SchieberMessage* m = table.message(i);
            if (m->type == notifyShift) out.push_back("shift");
            if (m->type == notifyTrump) {
                const auto* t = static_cast<const SchieberMessageNotifyTrump*>(m);
                out.push_back("trump " + std::to_string(t->trump) + " " + std::to_string(t->variant));
            }
        }
        return out;
    }
    static jsRules coiffeur(int variants) {
        jsRules r;
        if (variants == 10)
            r.initCoiffeur10();
        else
            r.initCoiffeur8();
        return r;
    }
};

TEST_F(SeatClicks, WhatReachesTheReferee) {
    struct Case {
        const char* name;
        int variants; // 0 Schieber
        std::vector<int> buttons;
        std::vector<int> choices;
        std::vector<std::string> answers;
    };
    // Button 0 is the header, rows 1 to n stand for variants 0 to n - 1, and button n + 1 is the
    // shift: 9 with 8 variants, 11 with 10. Row 5 thus answers at once with variant 4. Free,
    // Slalom and Gusti rows wait for a bubble choice: row 9, then choice 6, gives trump 6 with
    // variant 8. Choice 14 is the shift, and a Schieber answer carries variant -1.
    const Case cases[] = {
        {"top-down row", 8, {5}, {}, {"trump 4 4"}},
        {"Slalom row, Slalom from the top", 10, {9}, {6}, {"trump 6 8"}},
        {"free row, trump 2", 8, {8}, {2}, {"trump 2 7"}},
        {"free row, then the shift", 8, {7}, {14}, {"shift"}},
        {"board shift, 8 variants", 8, {9}, {}, {"shift"}},
        {"board shift, 10 variants", 10, {11}, {}, {"shift"}},
        {"Gusti row, Gusti from the bottom", 10, {10}, {9}, {"trump 9 9"}},
        {"Schieber trump", 0, {}, {3}, {"trump 3 -1"}},
        {"Schieber shift", 0, {}, {14}, {"shift"}},
        {"a second click", 8, {5, 6}, {}, {"trump 4 4"}},
        {"a second bubble click", 0, {}, {2, 1}, {"trump 2 -1"}},
        {"the header row", 8, {0}, {}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts with a new seat and an open request. A request takes one answer only,
        // so a seat kept from the case before would ignore the clicks.
        askTrump(c.variants == 0 ? jsRules() : coiffeur(c.variants));
        // Board buttons go first because a free row has to be picked before its bubble can
        // complete the answer.
        for (int b : c.buttons) seat->boardButtonClicked(b);
        for (int ch : c.choices) seat->trumpChoiceClicked(ch);
        EXPECT_EQ(answers(), c.answers) << c.name;
    }
}

TEST_F(SeatClicks, TheChoicesOffered) {
    struct Case {
        const char* name;
        jsRules rules;
        std::vector<int> buttons;
        std::vector<int> bubble;
    };
    // A factor other than 0 adds a choice and a factor of 0 removes it. Setting factor 6 to 4
    // brings in choice 6, and factor 1 at 0 takes out choice 1, giving 0, 2, 3, 4, 5, 6 and the
    // shift 14.
    jsRules slalom;
    slalom.trumpFactor[6] = 4;
    slalom.trumpFactor[1] = 0;
    const Case cases[] = {
        {"standard", jsRules(), {}, {0, 1, 2, 3, 4, 5, 14}},
        {"by the factors", slalom, {}, {0, 2, 3, 4, 5, 6, 14}},
        {"Coiffeur free row", coiffeur(8), {7}, {0, 1, 2, 3, 4, 5, 14}},
        {"Coiffeur 10 free row", coiffeur(10), {8}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14}},
        {"Coiffeur Slalom row", coiffeur(10), {9}, {6, 7, 14}},
    };
    for (const Case& c : cases) {
        askTrump(c.rules);
        for (int b : c.buttons) seat->boardButtonClicked(b);
        ASSERT_FALSE(renderer.trumpBubbles.empty()) << c.name;
        EXPECT_EQ(renderer.trumpBubbles.back(), c.bubble) << c.name;
        // Emptied so that a bubble from this case cannot satisfy the check of the next one.
        renderer.trumpBubbles.clear();
    }
}

// Seat 2 opens and shifts to its partner, seat 0, which must now choose. The offer is the standard
// one without the closing 14.
TEST_F(SeatClicks, AfterThePartnersShiftNoShiftIsOffered) {
    makeSeat(0);
    send(SchieberMessageNotifyNewGame(2, jsRules()));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    send(SchieberMessageNotifyShift(2));
    send(SchieberMessageRequestTrump());
    ASSERT_TRUE(drain());
    ASSERT_FALSE(renderer.trumpBubbles.empty());
    EXPECT_EQ(renderer.trumpBubbles.back(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_NE(std::find(sound.events.begin(), sound.events.end(), "shift 2"), sound.events.end());
}

TEST_F(SeatClicks, TheCoiffeurBoardInSelectionMode) {
    askTrump(coiffeur(8));
    ASSERT_FALSE(renderer.boardButtons.empty());
    const auto& b = renderer.boardButtons.back();
    // The position in this list is the button number and the value is what the button stands for.
    // Button 0 is the header with -1, buttons 1 to 6 carry trumps 0 to 5, 7 and 8 carry 12 and 13,
    // and button 9 carries the shift 14.
    EXPECT_EQ(b.values, (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 12, 13, 14}));
    EXPECT_EQ(seat->mDialogState, trumpChoice);
    // A disabled row takes no click.
    seat->record().rounds[0].barrel = true;
    seat->record().rounds[0].coiffeurVariant = -1;
    // The record was changed directly and not by a message, so the board has to be drawn again
    // before its buttons reflect the change.
    seat->drawCoiffeurBoard(true);
    EXPECT_EQ(renderer.boardButtons.back().values.size(), 9u);
    // Nor does the bubble of a free row offer it.
    seat->boardButtonClicked(7);
    ASSERT_FALSE(renderer.trumpBubbles.empty());
    EXPECT_EQ(renderer.trumpBubbles.back(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(SeatClicks, HintsPointAtTheBoardOrTheBubble) {
    askTrump(coiffeur(10));
    // The state of the bubble decides where a hint points. While it is hidden the hand goes to the
    // board: variant 4 is button 5, and a hint without trump or variant is the shift, button 11
    // with 10 variants.
    renderer.setState({jrTrumpBubble, 0}, jrHidden, 0);
    renderer.frame();
    seat->showHint(5, 4, 4, 0);
    ASSERT_FALSE(renderer.movesOf({jrHelperHand, 0}).empty());
    EXPECT_EQ(renderer.movesOf({jrHelperHand, 0}).back().to, (RenderPosition{jrPosBoardButton, -1, 5}));
    seat->showHint(6, -1, -1, 0);
    EXPECT_EQ(renderer.movesOf({jrHelperHand, 0}).back().to, (RenderPosition{jrPosBoardButton, -1, 11}));
    seat->boardButtonClicked(7);
    // With the bubble shown, the hint names the choice inside it, here trump 2, and no longer the
    // row of variant 6, which was already clicked.
    renderer.setState({jrTrumpBubble, 0}, jrShown, 0);
    renderer.frame();
    seat->showHint(5, 2, 6, 0);
    EXPECT_EQ(renderer.movesOf({jrHelperHand, 0}).back().to, (RenderPosition{jrPosTrumpChoice, 0, 2}));
    EXPECT_NE(std::find(sound.events.begin(), sound.events.end(), "trainerTrump 2"), sound.events.end());
}

// ---- whole games at a real referee ---------------------------------------------------

// The record as text, without the hands: a computer seat knows only its own.
std::string recordText(const jsGame& record, const std::filesystem::path& path) {
    // Works on a copy, so clearing the hands leaves the record of the running seat untouched.
    std::unique_ptr<jsGame> game = std::make_unique<jsGame>(record);
    for (int r = 0; r < game->numRounds; r++)
        for (int p = 0; p < 4; p++) {
            game->rounds[r].DealtHands[p].clear();
            game->rounds[r].Hands[p].clear();
        }
    TextFileWriter writer;
    EXPECT_TRUE(writer.open(path.c_str()));
    game->write(writer, 0);
    // Closed before reading, so that everything written has reached the file when the stream opens
    // it.
    EXPECT_TRUE(writer.close());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SeatGames : public SchieberSeatTest {};

// Plays six whole games, each type with two seeds, with the human seat on autoplay against three
// computer seats. The seat has only the messages to go by, so its record agreeing with that of
// another player shows that it booked them all the same way.
TEST_F(SeatGames, AutoplayGamesFinishAndTheRecordsAgree) {
    for (int type : {jsGameTypeSchieber, jsGameTypeCoiffeur8, jsGameTypeCoiffeur10})
        for (uint64_t seed : {11u, 12u}) {
            int strikes[2] = {0, 0};
            makeSeat(0, strikes);
            seat->mNoPause = true;
            SchieberTableManager referee;
            referee.reset(true);
            std::unique_ptr<SchieberJasserAdapter> others[4];
            referee.setPlayer(0, seat.get(), true);
            // Both directions are needed: the referee must know the seat to send to it, and the
            // seat must know the referee to answer.
            seat->setTable(&referee, 0);
            for (int p = 1; p < 4; p++) {
                others[p] = std::make_unique<SchieberJasserAdapter>();
                referee.setPlayer(p, others[p].get(), false);
                others[p]->setTable(&referee, p);
            }
            referee.setSeed(seed);
            // The seed also picks the opening player: 11 gives seat 3 and 12 gives seat 0.
            referee.startGame(seatcases::rulesOf(type), int(seed % 4));
            int frames = 0;
            // A finished referee is not enough, since the seat may still have messages queued to
            // show. The frame limit ends a game that got stuck, and the assertion after the loop
            // then reports its type and seed.
            for (; frames < 400000 && !(referee.isFinished() && seat->queue().empty()); frames++) {
                referee.processMessages();
                frame();
            }
            ASSERT_TRUE(referee.isFinished()) << type << " seed " << seed;
            ASSERT_TRUE(drain());
            // Compared inside EXPECT_TRUE, so a difference reports type and seed and does not
            // print two whole records.
            EXPECT_TRUE(recordText(seat->game(), root / "seat.txt") == recordText(others[1]->game(), root / "other.txt")) << type << " seed " << seed;
            // Weis counters: one per counted entry the record shows.
            int entries = 0;
            const jsGame& g = seat->game();
            // Entries with an empty counter key are not counted by the seat either, so they are
            // left out. The remaining number must equal the sum of all Weis counters over the four
            // players.
            for (int r = 0; r < g.numRounds; r++)
                for (int p = 0; p < 4; p++)
                    for (int i = 0; i < g.rounds[r].Suits[p].numSuits; i++)
                        if (!weisCounterKey(p, g.rounds[r].Suits[p].suits[i], g.rules).empty()) entries++;
            int counted = 0;
            for (int p = 0; p < 4; p++)
                for (const char* k : {"/CALL_20", "/CALL_50", "/CALL_100", "/CALL_150", "/CALL_200", "/CALL_250",
                                      "/CALL_300", "/FOUR_6", "/FOUR_7", "/FOUR_8", "/FOUR_9", "/FOUR_10",
                                      "/FOUR_UNDER", "/FOUR_OBER", "/FOUR_KOENIGE", "/FOUR_AS"})
                    counted += JassResources::readCounter(wxString::Format("/Stats/Player%i", p) + k);
            EXPECT_EQ(counted, entries) << type << " seed " << seed;
            // The counters live in the configuration and would carry over, so the next game could
            // not be compared with its own entries alone.
            wxConfigBase::Get(false)->DeleteAll();
            // The seat belongs to the fixture and still points at the referee, which is destroyed
            // at the end of this pass. It has to go first.
            seat.reset();
        }
}

// ---- re-laid positions ---------------------------------------------------------------

TEST_F(SeatStrikes, ReLaidPositionsShowStoeckOnceAndKeepThePrize) {
    makeSeat(0, strikes);
    Transcript t;
    add<SchieberMessageNotifyNewGame>(t, 0, smallGame(500));
    matchRound(t, 0);
    // Seat 0's Stöck, booked in the third trick.
    jsSuits stoeck;
    stoeck.add({jsKing, 2, jsNoRank});
    size_t at = 0;
    // Finds the tenth card message. Two tricks take eight cards, so this is the second card of the
    // third trick. The count rises only on card messages, and the insertion waits until the loop
    // is done because it shifts the indices.
    for (size_t i = 0, cards = 0; i < t.size(); i++)
        if (t[i]->type == notifyCard && ++cards == 10) at = i;
    t.insert(t.begin() + long(at) + 1, std::make_unique<SchieberMessageNotifySuits>(0, stoeck));
    play(t, 0, t.size(), true);
    ASSERT_EQ(seat->game().rounds[0].stoeckPlayer, 0);
    const int stoeckTrick = seat->game().rounds[0].stoeckTrick;
    for (int trick = 0; trick < 9; trick++) {
        // Each position is laid on cleared logs, so the count below belongs to this position
        // alone.
        renderer.forgetCalls();
        logger.lines.clear();
        seat->showGamePosition(false, &seat->record(), positionAt(0, trick, 4), "");
        int stoeckShown = 0;
        for (const auto& e : sound.events) (void)e;
        for (const auto& line : logger.texts())
            if (line.Contains("Stoeck")) stoeckShown++;
        // `trick` counts from 0 and stoeckTrick from 1, hence the + 1. Every other position must
        // show nothing, including those after the booking, where the Stöck is already in the
        // record.
        EXPECT_EQ(stoeckShown, trick + 1 == stoeckTrick ? 1 : 0) << "trick " << trick;
    }
    // The prize falls only with the result of the last trick. It is shown for team 0 there and
    // taken back to -1 when an earlier position is laid, so it follows the position and not the
    // latest state of the game.
    seat->showGamePosition(false, &seat->record(), positionAt(0, 8, 4), "");
    EXPECT_EQ(seat->mMountainPrizeTeam, 0);
    seat->showGamePosition(false, &seat->record(), positionAt(0, 3, 4), "");
    EXPECT_EQ(seat->mMountainPrizeTeam, -1);
}

// ---- requests, tables and positions -----------------------------------------------------

TEST_F(SeatClicks, AutoplayWithoutAnAdvisorsAnswerAsksTheUser) {
    // Autoplay is on but nobody supplies an answer. The seat must then open the bubble as for a
    // user and accept the click, or the referee would wait forever.
    makeSeat(0);
    seat->dropAdvisor();
    seat->mNoPause = true;
    send(SchieberMessageNotifyNewGame(0, jsRules()));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    send(SchieberMessageRequestTrump());
    ASSERT_TRUE(drain());
    EXPECT_TRUE(answers().empty());
    ASSERT_FALSE(renderer.trumpBubbles.empty());
    seat->trumpChoiceClicked(2);
    EXPECT_EQ(answers(), (std::vector<std::string>{"trump 2 -1"}));
}

TEST_F(SeatClicks, ACardRequestTakesOneCardTheSeatMayPlay) {
    makeSeat(0);
    // Seat 3 leads 26 (colour 2) with colour 1 trump: seat 0 must follow with 23 or trump.
    send(SchieberMessageNotifyNewGame(3, jsRules()));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, viewHand(p)));
    send(SchieberMessageNotifyTrump(3, 1, -1, -1));
    send(SchieberMessageNotifyCard(3, 26));
    ASSERT_TRUE(drain());
    // Emptied before the first click, so the count at the end covers only cards played by
    // clicking.
    table.clear();
    EXPECT_FALSE(seat->cardClicked(23)) << "before the request";
    send(SchieberMessageRequestCard());
    ASSERT_TRUE(drain());
    EXPECT_FALSE(seat->cardClicked(5)) << "not following suit";
    EXPECT_FALSE(seat->cardClicked(6)) << "another seat's card";
    EXPECT_TRUE(seat->cardClicked(23));
    // Card 14 is of colour 1, the trump, and would have been allowed in place of 23. It is refused
    // only because the request has already been answered.
    EXPECT_FALSE(seat->cardClicked(14)) << "a second card";
    ASSERT_EQ(table.countOf(notifyCard), 1u);
    EXPECT_EQ(table.lastOf<SchieberMessageNotifyCard>(notifyCard)->card, 23);
}

TEST_F(SeatClicks, ASeatWithoutTableOnlyShows) {
    makeSeat(0);
    // Without a table there is nobody to answer, so the request opens no bubble and clicks send
    // nothing, although the deal is still taken in.
    seat->setTable(nullptr, 0);
    send(SchieberMessageNotifyNewGame(0, jsRules()));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    send(SchieberMessageRequestTrump());
    ASSERT_TRUE(drain());
    EXPECT_TRUE(renderer.trumpBubbles.empty());
    seat->trumpChoiceClicked(2);
    seat->boardButtonClicked(3);
    EXPECT_EQ(table.size(), 0u);
}

// The refusal has to last for the whole game: round, deal and request that follow the Sidi start
// must leave no round, no bubble and no answer. The next new-game message lifts it.
TEST_F(SeatClicks, SidiGamesAreRefused) {
    jsRules sidi;
    sidi.initSidi();
    makeSeat(0);
    send(SchieberMessageNotifyNewGame(0, sidi));
    send(SchieberMessageNotifyNewRound());
    send(SchieberMessageNotifyDeal(0, seatcases::handOf(0)));
    send(SchieberMessageRequestTrump());
    ASSERT_TRUE(drain());
    EXPECT_FALSE(seat->game().hasRound());
    EXPECT_TRUE(renderer.trumpBubbles.empty());
    EXPECT_EQ(table.size(), 0u);
    // The next game of another kind is taken.
    send(SchieberMessageNotifyNewGame(0, jsRules()));
    ASSERT_TRUE(drain());
    EXPECT_TRUE(seat->game().hasRound());
}

// The request arrives during the quiet replay, when nothing is shown. It must be kept and put to
// the user once the live end is laid.
TEST_F(SeatClicks, TheLiveEndAfterAReplayAsksTheKeptRequest) {
    makeSeat(0);
    seat->setImmediate(true);
    send(SchieberMessageNotifyNewGame(0, coiffeur(8)));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    send(SchieberMessageRequestTrump());
    seat->setImmediate(false);
    // Cleared so that the board found afterwards can only come from showGamePosition.
    renderer.boardButtons.clear();
    GamePosition end;
    end.setToEnd(&seat->game());
    seat->showGamePosition(false, &seat->record(), end, "");
    ASSERT_FALSE(renderer.boardButtons.empty());
    EXPECT_EQ(renderer.boardButtons.back().values.back(), coiffeurShiftButton);
    // Button 2 is variant 1 with trump 1. The answer reaches the table because the request is
    // still open, unlike the choice in an earlier position that is only laid again.
    seat->boardButtonClicked(2);
    EXPECT_EQ(answers(), (std::vector<std::string>{"trump 1 1"}));
}

TEST_F(SeatClicks, ReLaidRoundStarts) {
    // An opponent shifted: the shift, then its partner's trump.
    makeSeat(0);
    seat->setImmediate(true);
    send(SchieberMessageNotifyNewGame(1, jsRules()));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    send(SchieberMessageNotifyShift(1));
    send(SchieberMessageNotifyTrump(3, 2, -1, -1));
    seat->setImmediate(false);
    logger.lines.clear();
    // The position before the first card has to retell how the trump came about: seat 1, at the
    // right, shifts and its partner, seat 3, at the left, chooses. Exactly two log lines are
    // expected, in that order.
    seat->showGamePosition(false, &seat->record(), positionAt(0, 0, 0), "");
    const std::vector<wxString> lines = logger.texts();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Right shifts");
    EXPECT_TRUE(lines[1].StartsWith("Left makes")) << lines[1];
    EXPECT_TRUE(renderer.trumpBubbles.empty());

    // The own choice: the bubble, without the shift when the partner shifted.
    makeSeat(0);
    seat->setImmediate(true);
    send(SchieberMessageNotifyNewGame(2, jsRules()));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    send(SchieberMessageNotifyShift(2));
    send(SchieberMessageNotifyTrump(0, 1, -1, -1));
    seat->setImmediate(false);
    // The record already holds trump 1 for this round, yet the position before the first card
    // shows the choice as it stood, without 14 because seat 2 had shifted.
    seat->showGamePosition(false, &seat->record(), positionAt(0, 0, 0), "");
    ASSERT_FALSE(renderer.trumpBubbles.empty());
    EXPECT_EQ(renderer.trumpBubbles.back(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Not answerable: the referee does not wait for it.
    seat->trumpChoiceClicked(3);
    EXPECT_TRUE(answers().empty());
}

TEST_F(SeatClicks, TheCoiffeurShifterStepsBackOverFinishedTeams) {
    makeSeat(0);
    send(SchieberMessageNotifyNewGame(1, coiffeur(8)));
    send(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyDeal(p, seatcases::handOf(p)));
    ASSERT_TRUE(drain());
    // Team 0 has played every variant: the choice passes from seat 1 over seat 2 to seat 3.
    for (int v = 0; v < 8; v++) seat->record().coiffeurPlayed[v][0] = true;
    send(SchieberMessageNotifyShift(1));
    ASSERT_TRUE(drain());
    // Seat 3 now has the choice. To name the shifter the seat must step back past seat 2, whose
    // team is finished, to seat 1. A single step back would announce seat 2.
    EXPECT_EQ(seat->game().getRound().getFirstPlayer(), 3);
    EXPECT_NE(std::find(sound.events.begin(), sound.events.end(), "shift 1"), sound.events.end());
}

TEST_F(SeatClicks, TheStatisticsBoardFollowsItsFlag) {
    makeSeat(0);
    // Reads the state that the latest move of the board ends in, so each check sees the toggle
    // just made.
    auto lastEnd = [this] { return renderer.movesOf({jrStatistics, 0}).back().state; };
    seat->toggleStatistics();
    EXPECT_EQ(lastEnd(), jrActive);
    renderer.setClock(10);
    seat->toggleStatistics();
    EXPECT_EQ(lastEnd(), jrHidden);
    // The board is shown when the new game begins. If hiding it then left the flag set, the next
    // toggle would hide it once more and not end in jrActive.
    seat->toggleStatistics();
    renderer.setClock(20);
    // A new game hides the board; the next toggle shows it again.
    send(SchieberMessageNotifyNewGame(0, jsRules()));
    ASSERT_TRUE(drain());
    renderer.setClock(30);
    seat->toggleStatistics();
    EXPECT_EQ(lastEnd(), jrActive);
}

// ---- malformed messages --------------------------------------------------------------

class SeatBadMessages : public SchieberSeatTest, public ::testing::WithParamInterface<seatcases::BadCase> {};

// Takes the record as raw memory, so a change to any field shows up without naming the fields. It
// works as long as jsGame holds its data directly, since memory behind a pointer would not be
// compared.
std::vector<unsigned char> bytesOf(const jsGame& game) {
    const auto* p = reinterpret_cast<const unsigned char*>(&game);
    return std::vector<unsigned char>(p, p + sizeof(jsGame));
}

// Brings the seat into the scene of the case, notes its state, delivers one malformed message and
// expects no trace: the same record, no log line, no move, no bubble and no answer.
TEST_P(SeatBadMessages, ShowNothing) {
    const seatcases::BadCase& c = GetParam();
    makeSeat(0);
    // The scenes hand their messages straight to the handler. mPlayer is read at each call, so a
    // change of seat made before or during the scene is respected.
    seatcases::SeatScenes<TestSeat> scenes{*seat, &table, [this](const SchieberMessage& m) {
                                                seat->handleSchieberMessage(&m, seat->mPlayer);
                                            }};
    seat->setImmediate(true);
    if (c.scene == seatcases::Scene::Unseated) seat->setTable(nullptr, -1);
    scenes.enter(c.scene);
    seat->setImmediate(false);
    // Whatever the scene started must run out before the snapshot, or its late moves would be
    // blamed on the malformed message.
    ASSERT_TRUE(drain());
    renderer.forgetCalls();
    table.clear();
    const auto before = bytesOf(seat->game());
    const size_t lines = logger.lines.size();

    std::unique_ptr<SchieberMessage> m = c.make();
    // A seatArg of -2 stands for the seat's own player, and other values are passed as they are,
    // so a case can also address the wrong seat. The test owns the message until the seat has
    // drained.
    seat->handleSchieberMessage(m.get(), c.seatArg == -2 ? seat->mPlayer : c.seatArg);
    ASSERT_TRUE(drain());

    EXPECT_TRUE(bytesOf(seat->game()) == before);
    EXPECT_EQ(logger.lines.size(), lines);
    EXPECT_TRUE(renderer.moves.empty());
    EXPECT_TRUE(renderer.bubbles.empty());
    EXPECT_EQ(table.size(), 0u);
}

// Makes one test out of each table entry, named by caseName, so a failure points at its case and
// the others still run.
INSTANTIATE_TEST_SUITE_P(Messages, SeatBadMessages, ::testing::ValuesIn(seatcases::badCases()),
                         seatcases::caseName);

} // namespace
