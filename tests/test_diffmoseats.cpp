/*
 * Plays the Differenzler and Molotow seat views against recorders for renderer, sound, log, clock
 * and table, and checks what the views show, speak and send. Messages reach a view in two ways:
 * whole games run at a real referee, stepped by playAtReferee, or a test hands chosen messages
 * straight to dispatchMessage. What the seat answers then lands in the RecordingListener that
 * stands in as its table. The recorders belong to the fixture and outlive a single view, so a
 * count taken from a second view in the same test needs them cleared first. Autoplay and the rule
 * settings are shared static state that a test must set itself.
 */
#include <gtest/gtest.h>

#include "DiffInterface.h"
#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffTableManager.h"
#include "MoComputerPlayer.h"
#include "MoInterface.h"
#include "MoMessage.h"
#include "MoTableManager.h"
#include "BadDiffMessages.h"
#include "BadMoMessages.h"
#include "BlockText.h"
#include "SeatedTable.h"
#include "ViewFixture.h"

#include <functional>
#include <memory>

namespace {

// The title checks below spell out the two INFO patterns again, so a change to the wording or the
// order of the placeholders here has to be made there too.
void addSeatTexts(JassResources& res) {
    res.mTexts["DIALOG_CALL"] = "Call: %i";
    res.mTexts["DIALOG_CALL_STATS"] = "Called %i, made %i, off %i";
    res.mTexts["DEFFERENZLER_INFO"] = "Differenzler, round %i: %i / %i / %i / %i";
    res.mTexts["MOLOTOW_SUIT"] = "Weis: %i Table: %i";
    res.mTexts["MOLOTOW_PLAYED"] = "Played: %i";
    res.mTexts["MOLOTOW_TOTAL"] = "Total: %i";
    res.mTexts["MOLOTOW_INFO"] = "Molotow, round %i: %i / %i / %i / %i";
}

// Fixture for either game; Seat is the view class under test. The game tests put in a derived view
// that also takes notes, and the rest of the wiring stays the same.
template <class Seat> class SeatTest : public TempHomeTest {
public:
    // Public because playAtReferee is a free function and cannot reach the protected frame().
    void frameOnce() { frame(); }

protected:
    // The base set-up runs first and the fixture's own settings go on top of it. noPauseDefault is
    // static, so it is put back to false both here and in TearDown; otherwise a test that turns
    // autoplay on would change the tests after it.
    void SetUp() override {
        TempHomeTest::SetUp();
        setViewSettings(res());
        addSeatTexts(res());
        JassResources::installStore();
        JassInterface::noPauseDefault = false;
    }
    // The view goes first, while the base fixture's set-up and the recorders it was given still
    // exist.
    void TearDown() override {
        view.reset();
        JassInterface::noPauseDefault = false;
        TempHomeTest::TearDown();
    }
    static JassResources& res() { return JassResources::getInstance(); }

    // Replaces the view of an earlier call, so a reference returned before is dead after the next
    // call or after view.reset(). The table may be null, as for a view that only shows a stored
    // record.
    Seat& makeView(SchieberMessageHandler* table, int place) {
        view = std::make_unique<Seat>();
        view->setTable(table, place);
        view->setRenderer(&renderer);
        view->setSound(&sound);
        view->setWallClock(&clock);
        view->setLogger(&logger);
        return *view;
    }
    // The view steps before the renderer, so what the view asks for in a step is there when the
    // renderer runs its frame.
    void frame() {
        view->frameStep();
        renderer.frame();
    }

    RecordingRenderer renderer;
    RecordingSound sound;
    RecordingLogger logger;
    FakeClock clock;
    RecordingListener table;
    // Declared after the recorders and therefore destroyed before them; the view was handed their
    // bare addresses.
    std::unique_ptr<Seat> view;
};

using DiffSeatTest = SeatTest<DiffInterface>;
using MoSeatTest = SeatTest<MoInterface>;

TEST_F(DiffSeatTest, CallKeysOnlyDuringTheEntry) {
    DiffInterface& v = makeView(&table, 0);
    // No entry is open yet, so the digit is dropped and the call stays 0.
    v.onKey('5');
    EXPECT_EQ(v.enteredCall(), 0);
    v.showCallPanel(-1, 0);
    EXPECT_EQ(v.mDialogState, callEntry);
    EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrActive);
    // The keys 1, 5 and 8 leave 8 and not 158: the last digit replaces what was entered instead of
    // extending it.
    for (int k : {'1', '5', '8'}) v.onKey(k);
    EXPECT_EQ(v.enteredCall(), 8);
    // This is key code 8, not the character '8' typed above. It takes the single digit away, which
    // leaves 0.
    v.onKey(8);
    EXPECT_EQ(v.enteredCall(), 0);
    // Codes from 324 on work as digits too: 324 + 7 enters 7, just as the character '7' would.
    v.onKey(324 + 7);
    EXPECT_EQ(v.enteredCall(), 7);
    // Return without a round waiting for the call sends nothing and closes the entry.
    v.onKey(13);
    EXPECT_EQ(v.mDialogState, noDialog);
    EXPECT_EQ(table.size(), 0u);
    // The entry is closed now, so the 3 changes nothing, and the 7 entered before can still be
    // read.
    v.onKey('3');
    EXPECT_EQ(v.enteredCall(), 7);
}

TEST_F(DiffSeatTest, CallPanelAfterTheOwnCall) {
    DiffInterface& v = makeView(&table, 0);
    // A first argument of -1 means the own call is still open and gives the entry with its button.
    // A real call, 40 below, gives the panel with the needle and without the button.
    v.showCallPanel(-1, 40);
    renderer.frame();
    v.showCallPanel(40, 12);
    EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrHidden);
    EXPECT_EQ(renderer.state({jrSliderNeedle, 0}), jrShown);
    ASSERT_FALSE(renderer.movesOf({jrSliderPanel, 0}).empty());
    EXPECT_EQ(renderer.movesOf({jrSliderPanel, 0}).back().to.type, jrPosLowerRight);
    // The recorded moves only pile up, so the count is kept for comparison. Going from 12 to 30
    // changes a number in the panel but not its form.
    const size_t moves = renderer.movesOf({jrSliderPanel, 0}).size();
    v.showCallPanel(40, 30); // already in this form: no second move
    EXPECT_EQ(renderer.movesOf({jrSliderPanel, 0}).size(), moves);
}

// Plays a game at a real referee: the view at seat 0 in autoplay, three
// computer seats; `check` runs after every step. False when it stalls.
template <class Referee, class Computer, class View, class Rules, class Check>
bool playAtReferee(SeatTest<View>& t, View& v, Referee& referee, const Rules& rules, uint64_t seed, Check check) {
    // The computer seats live only as long as this call, while the referee holds bare pointers to
    // them. After the return the referee must not be stepped again; the callers then read just the
    // view and the recorders.
    std::unique_ptr<Computer> others[3];
    referee.setPlayer(0, &v, true);
    for (int p = 1; p < 4; p++) {
        others[p - 1] = std::make_unique<Computer>();
        referee.setPlayer(p, others[p - 1].get(), true);
        others[p - 1]->setTable(&referee, p);
    }
    // The seed has to be in place before startGame. The second argument of startGame stays within
    // 0 to 3: seed 3 gives 3, seed 4 gives 0.
    referee.setSeed(seed);
    referee.startGame(rules, int(seed % 4));
    // The bound turns a game that hangs into a false result instead of an endless test.
    for (int step = 0; step < 200000; step++) {
        // A finished referee is not enough. The view may still have messages queued, such as the
        // last round end, and the tests count what the view does with them.
        if (referee.isFinished() && v.queue().empty()) return true;
        // The referee goes first, so that what it sends can be taken up by the view in the same
        // step.
        referee.processMessages();
        t.frameOnce();
        check();
    }
    return false;
}

// A Differenzler view that keeps at every round end the title its sheet set
// and its record's totals.
class CheckedDiffView : public DiffInterface {
public:
    struct End {
        wxString title;
        int64_t totals[4];
    };
    std::vector<End> ends;

protected:
    // The base handler must run first, since it books the totals and sets the title that are read
    // here. Both are copied, because the next round overwrites them.
    void handleEndRound() override {
        DiffInterface::handleEndRound();
        ends.push_back({mTitle, {mGame.totalDiff[0], mGame.totalDiff[1], mGame.totalDiff[2], mGame.totalDiff[3]}});
    }
};

// Listens at the referee and so gets the penalties without going through the view's record, which
// makes the comparison independent. Each entry holds the penalties of one round, not running
// totals.
struct DiffEnds : SchieberMessageHandler {
    std::vector<std::vector<int>> diffs;
    void handleSchieberMessage(const SchieberMessage* msg, int) override {
        // The cast below is valid only for this message type, so everything else has to leave
        // here.
        if (msg->type != notifyDiffEndRound) return;
        const auto& m = static_cast<const SchieberMessageNotifyDiffEndRound&>(*msg);
        diffs.push_back({m.diff[0], m.diff[1], m.diff[2], m.diff[3]});
    }
};

using DiffGameTest = SeatTest<CheckedDiffView>;

TEST_F(DiffGameTest, GamesFinishWithTheSheetOnTheRecordsTotals) {
    for (bool open : {true, false}) {
        JassInterface::noPauseDefault = true;
        DiffTableManager referee;
        referee.reset(true);
        DiffEnds ends;
        referee.addListener(&ends);
        CheckedDiffView& v = makeView(&referee, 0);
        diffRules rules;
        rules.openCalls = open;
        rules.callBonus = open;
        rules.bonus = 10;
        rules.bonusNullTrick = 10;
        rules.numRounds = 3;
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument.
        ASSERT_TRUE((playAtReferee<DiffTableManager, DiffJasserAdapter>(*this, v, referee, rules, open ? 3 : 4,
                                                                        [] {})))
            << open;
        ASSERT_EQ(v.ends.size(), 3u);
        ASSERT_EQ(ends.diffs.size(), 3u);
        int64_t sum[4] = {};
        for (size_t r = 0; r < 3; r++) {
            // The referee reports each round for itself while the view keeps running totals, so
            // the rounds are added up. Penalties of 10 and then 5 for a seat must show as 10 after
            // the first round and 15 after the second.
            for (int s = 0; s < 4; s++) sum[s] += ends.diffs[r][s];
            for (int s = 0; s < 4; s++) EXPECT_EQ(v.ends[r].totals[s], sum[s]);
            EXPECT_EQ(v.ends[r].title, wxString::Format("Differenzler, round %i: %i / %i / %i / %i", int(r) + 1,
                                                        int(sum[0]), int(sum[1]), int(sum[2]), int(sum[3])));
        }
        // Autoplay answered every call at once: the entry never stayed open.
        EXPECT_NE(v.mDialogState, callEntry);
        // Which place seat 0 reaches depends on the game, so the counts of all four places are
        // added: exactly one of them must have been spoken.
        int positions = 0;
        for (int p = 1; p <= 4; p++) positions += sound.count("position " + std::to_string(p));
        EXPECT_EQ(positions, 1);
        // Without this the second game would find the first one's place still recorded and count
        // 2.
        sound.events.clear();
        // The view points at the referee of this pass, which is destroyed at the closing brace, so
        // the view has to go before it.
        view.reset();
    }
    // One count for each of the two games in the loop, open and hidden calls.
    EXPECT_EQ(JassResources::readCounter("/Stats/differplayed"), 2);
}

// A Molotow view that compares at every trick end the totals its sheet shows
// with the ones its record booked.
class CheckedMoView : public MoInterface {
public:
    // Proves that the comparison ran at all; without it an empty mismatch list would also pass for
    // a handler that was never called.
    int checks = 0;
    std::vector<std::string> mismatches;

protected:
    // Compares only after the base handler has booked the trick and set the title; before that
    // both would still show the trick before.
    void handleEndTrick() override {
        MoInterface::handleEndTrick();
        const wxString expected = wxString::Format("Molotow, round %i: %i / %i / %i / %i", mGame.numRounds,
                                                   mGame.pointsTotal[0], mGame.pointsTotal[1], mGame.pointsTotal[2],
                                                   mGame.pointsTotal[3]);
        checks++;
        if (mTitle != expected) mismatches.push_back((mTitle + " / " + expected).utf8_string());
    }
};

using MoGameTest = SeatTest<CheckedMoView>;

TEST_F(MoGameTest, GamesFinishWithTheBookedTotals) {
    JassInterface::noPauseDefault = true;
    res().mRules.molotowAutoSuit = 1;
    for (uint64_t seed : {5u, 6u, 7u}) {
        MoTableManager referee;
        referee.reset(true);
        CheckedMoView& v = makeView(&referee, 0);
        MoRules rules;
        rules.numRounds = 2;
        ASSERT_TRUE((playAtReferee<MoTableManager, MoComputerPlayer>(*this, v, referee, rules, seed, [] {})));
        // Two rounds of nine tricks make 18 trick ends.
        EXPECT_EQ(v.checks, 18);
        // front() would be invalid on an empty list, but the streamed part is evaluated only when
        // the check fails, and then the list has an entry.
        EXPECT_TRUE(v.mismatches.empty()) << seed << ": " << v.mismatches.front();
        EXPECT_EQ(v.getGame().numRounds, 2);
        // The Weis questions were answered at once: no dialog was shown.
        EXPECT_TRUE(renderer.dialogs.empty());
        view.reset();
    }
    EXPECT_EQ(JassResources::readCounter("/Stats/moloplayed"), 3);
}

// A Differenzler game of four computer seats, as seat 0 recorded it.
diffGame playedDiffGame(bool open, int rounds, uint64_t seed) {
    SeatedTable<DiffTableManager, DiffJasserAdapter> t(seed);
    diffRules rules;
    rules.openCalls = open;
    rules.callBonus = open;
    rules.numRounds = rounds;
    t.start(rules, int(seed % 4), seed);
    // An EXPECT, because ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_TRUE(t.run());
    // Returned by value: the table and its seats are destroyed on leaving, so the caller needs its
    // own copy.
    return t.seats[0]->getGame();
}

// Keeps the order in which the bubbles came up, so comparing the lists also checks the order of
// the calls.
std::vector<int> bubbleSeats(const RecordingRenderer& r) {
    std::vector<int> seats;
    for (const auto& b : r.bubbles) seats.push_back(b.seat);
    return seats;
}

TEST_F(DiffSeatTest, RoundStartShowsTheEntryAndTheEarlierCalls) {
    diffGame record = playedDiffGame(true, 3, 8);
    const diffRound& round = record.getRound(1);
    // The game viewer's view at seat 0 and a view never seated.
    for (int seat : {0, -1}) {
        view = std::make_unique<DiffInterface>();
        // For -1 setTable is left out altogether; for 0 the seat is set but there is no table
        // behind it.
        if (seat >= 0) view->setTable(nullptr, seat);
        view->setRenderer(&renderer);
        view->setSound(&sound);
        view->setWallClock(&clock);
        view->setLogger(&logger);
        renderer.forgetCalls();
        // Round 1 counted from 0, so the second round, at its first trick with no card played: the
        // moment of the calls.
        view->showGamePosition(true, &record, GamePosition{1, 0, 0}, "");
        EXPECT_EQ(view->mDialogState, callEntry) << seat;
        EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrActive);
        std::vector<int> expected;
        // Calls go round from the first player, and those before the own turn are already known.
        // With first player 2 and seat 0 the list is 2, 3 and then stops. Seat -1 never matches,
        // so it gets the first three callers; the fourth call is still to come.
        for (int k = 0; k < 3; k++) {
            const int s = (round.getFirstPlayer() + k) % 4;
            if (s == seat) break;
            expected.push_back(s);
        }
        EXPECT_EQ(bubbleSeats(renderer), expected) << seat;
        // Only the start of the text is compared, since the bubble may say more than the number.
        for (size_t i = 0; i < expected.size(); i++)
            EXPECT_TRUE(renderer.bubbles[i].text.StartsWith(wxString::Format("%i", round.call[expected[i]])));
        // Inside the round the panel shows seat 0's call and points; no entry.
        view->mDialogState = noDialog;
        view->showGamePosition(true, &record, GamePosition{1, 4, 4}, "");
        EXPECT_EQ(view->mDialogState, noDialog);
        EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrHidden);
        // Typed keys at a table-less seat send nothing.
        view->showCallPanel(-1, 0);
        view->onKey('9');
        view->onKey(13);
        EXPECT_EQ(table.size(), 0u);
    }
}

// With openCalls off the earlier calls must stay secret even when the stored record contains them,
// while the seat's own entry opens as usual.
TEST_F(DiffSeatTest, HiddenCallsShowNoBubbles) {
    diffGame record = playedDiffGame(false, 2, 9);
    DiffInterface& v = makeView(nullptr, 0);
    v.showGamePosition(true, &record, GamePosition{1, 0, 0}, "");
    EXPECT_TRUE(renderer.bubbles.empty());
    EXPECT_EQ(v.mDialogState, callEntry);
}

// The messages of a round's start up to the call request, handed to the seat
// as when due, or queued.
void startRound(DiffInterface& v, bool open, bool queued = false) {
    diffRules rules;
    rules.openCalls = open;
    // Queued messages wait in the view as they do from a referee; dispatched ones take effect at
    // once, without a frame.
    auto hand = [&](const SchieberMessage& m) {
        if (queued)
            v.handleSchieberMessage(&m, 0);
        else
            v.dispatchMessage(&m);
    };
    hand(SchieberMessageNotifyDiffNewGame(0, rules));
    hand(SchieberMessageNotifyNewRound());
    for (int p = 0; p < 4; p++) {
        jsHand h;
        h.clear();
        // Seat p gets cards 9p to 9p + 8: seat 0 holds 0 to 8 and seat 3 holds 27 to 35, so no
        // card is dealt twice. The 2 in the deal message is the trump, which a test below expects
        // to hear as "refereeTrump 2".
        for (int i = 0; i < 9; i++) h.cards[i] = p * 9 + i;
        hand(SchieberMessageNotifyDiffDeal(p, h, 2));
    }
    hand(SchieberMessageRequestCall());
}

TEST_F(DiffSeatTest, TheLiveEndAfterALoadAsksTheKeptCallRequest) {
    // Autoplay, so that the asked request is answered by the advisor at once.
    JassInterface::noPauseDefault = true;
    DiffInterface& v = makeView(&table, 0);
    // Immediate mode takes the messages in as a replay: the record is built up, but the call
    // request is only kept.
    v.setImmediate(true);
    startRound(v, true, true);
    EXPECT_EQ(table.size(), 0u); // replayed requests are not answered
    v.setImmediate(false);
    // The view is shown its own record, not a copy; showGamePosition takes a pointer that is not
    // const, hence the cast.
    diffGame* own = const_cast<diffGame*>(&v.getGame());
    GamePosition end;
    end.setToEnd(own);
    v.showGamePosition(true, own, end, ""); // the viewer's view never asks
    EXPECT_EQ(table.size(), 0u);
    // The same position with false is the live end, and now the kept request is asked. That it is
    // still there shows that the viewer's pass above did not use it up.
    v.showGamePosition(false, own, end, "");
    ASSERT_EQ(table.countOf(notifyCall), 1u);
    // The advisor's number is not fixed, so only its validity is checked.
    EXPECT_TRUE(isValidDiffCall(table.lastOf<SchieberMessageNotifyCall>(notifyCall)->call));
}

// Here the request is dispatched directly and not kept from a replay as in the test above.
// Autoplay then does not answer it but leaves the call to the entry.
TEST_F(DiffSeatTest, AutoplayWithoutAKeptCallOpensTheEntry) {
    JassInterface::noPauseDefault = true;
    DiffInterface& v = makeView(&table, 0);
    startRound(v, true);
    EXPECT_EQ(v.mDialogState, callEntry);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(sound.count("refereeTrump 2"), 1);
    // Return with nothing typed calls 0.
    v.onKey(370);
    ASSERT_EQ(table.countOf(notifyCall), 1u);
    EXPECT_EQ(table.lastOf<SchieberMessageNotifyCall>(notifyCall)->call, 0);
    EXPECT_EQ(table.lastOf<SchieberMessageNotifyCall>(notifyCall)->player, 0);
    // The referee's answer turns the entry into the call panel in the corner.
    v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageNotifyCall(0, 0)));
    EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrHidden);
    EXPECT_EQ(renderer.movesOf({jrSliderPanel, 0}).back().to.type, jrPosLowerRight);
    EXPECT_EQ(sound.count("diffCall 0 0"), 1);
    // A second Return finds no call awaited and sends nothing.
    v.showCallPanel(-1, 0);
    v.onKey(13);
    EXPECT_EQ(table.countOf(notifyCall), 1u);
}

TEST_F(DiffSeatTest, AHintShowsTheCall) {
    DiffInterface& v = makeView(&table, 0);
    startRound(v, false);
    v.showHint(notifyCall, -1, -1, 95);
    EXPECT_EQ(v.enteredCall(), 95);
    EXPECT_EQ(sound.count("trainerDiffCall 95"), 1);
    EXPECT_EQ(renderer.movesOf({jrHelperHand, 0}).back().to.type, jrPosSliderNeedle);
    // A card hint also carries a number, and that 12 must not overwrite the 95 in the call entry.
    v.showHint(notifyCard, -1, -1, 12);
    EXPECT_EQ(v.enteredCall(), 95);
    // The button sends the hinted call just as if it had been typed.
    v.sliderButtonClicked();
    EXPECT_EQ(table.lastOf<SchieberMessageNotifyCall>(notifyCall)->call, 95);
}

// A Molotow game of four computer seats, as seat 0 recorded it.
MoGame playedMoGame(uint64_t seed) {
    SeatedTable<MoTableManager, MoComputerPlayer> t(seed);
    MoRules rules;
    rules.numRounds = 2;
    t.start(rules, int(seed % 4), seed);
    EXPECT_TRUE(t.run());
    return t.seats[0]->getGame();
}

TEST_F(MoSeatTest, PositionShowsTrumpAtItsMakerAndTheFirstTricksWeis) {
    MoInterface& v = makeView(nullptr, 0);
    // Not every deal brings an announced Weis, so seeds are tried until one does. That game is
    // checked and the test returns; FAIL is reached only when none of the 39 seeds fits.
    for (uint64_t seed = 1; seed < 40; seed++) {
        MoGame record = playedMoGame(seed);
        const MoRound& round = record.getRound(0);
        int announced = 0;
        // The comparison adds 0 or 1, so this counts seats with a Weis and not the Weis
        // themselves.
        for (int s = 0; s < 4; s++) announced += round.Suits[s].numSuits > 0;
        if (announced == 0) continue;
        renderer.forgetCalls();
        v.showGamePosition(false, &record, GamePosition{0, 0, 4}, "");
        // Every announced Weis in the seats' bubbles, plus the table Weis of the trick.
        jsSuits table;
        // The table Weis is worked out with the trump as known at the end of this first trick,
        // which may still be none; the colour of the whole round could give another result.
        const MoTrumpMaker maker = MoInterface::findTrumpMaker(round, 0, 4);
        // The table gets a single bubble, however many Weis the trick forms.
        const int tableBubbles = trickSuits(round.tricks[0], maker.color, &table) > 0 ? 1 : 0;
        EXPECT_EQ(int(renderer.bubbles.size()), announced + tableBubbles) << seed;
        // Asked at the last trick with all four cards down, so it covers the whole round. The
        // symbol must then stand at the seat that made the trump.
        const MoTrumpMaker whole = MoInterface::findTrumpMaker(round, 8, 4);
        ASSERT_NE(whole.color, jsNoColor);
        v.showGamePosition(false, &record, GamePosition{0, 8, 4}, "");
        EXPECT_EQ(renderer.state({jrTrumpSymbol, whole.color}), jrShown);
        EXPECT_EQ(renderer.place({jrTrumpSymbol, whole.color}), (RenderPosition{jrPosTrumpMarker, whole.player}));
        return;
    }
    FAIL() << "no game with an announced Weis";
}

// A Molotow round dealt in colour blocks (seat 0 holds all of colour 0) up to
// seat 0's Weis request.
void askForWeis(MoInterface& v) {
    // dispatchMessage takes a pointer, and the address of a temporary cannot be taken directly.
    // The cast to a const reference allows it, and the message lives until the end of the
    // statement.
    v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageNotifyMoNewGame(0, MoRules())));
    v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageNotifyNewRound()));
    for (int p = 0; p < 4; p++) {
        jsHand h;
        h.clear();
        for (int i = 0; i < 9; i++) h.cards[i] = p * 9 + i;
        v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageNotifyDeal(p, h)));
    }
    v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageRequestSuits()));
}

TEST_F(MoSeatTest, AutoSuitAnswersTheWeisRequestAtOnce) {
    for (int autoSuit : {1, 0}) {
        res().mRules.molotowAutoSuit = autoSuit;
        // The second pass expects no answer at all, so the one recorded in the first pass has to
        // go.
        table.clear();
        renderer.forgetCalls();
        MoInterface& v = makeView(&table, 0);
        askForWeis(v);
        if (autoSuit != 0) {
            ASSERT_EQ(table.countOf(notifySuits), 1u);
            // Seat 0 holds all nine cards of one colour and so has a row to announce.
            EXPECT_GT(table.lastOf<SchieberMessageNotifySuits>(notifySuits)->suits.numSuits, 0);
            EXPECT_NE(v.mDialogState, weisQuestion);
        } else {
            EXPECT_EQ(table.countOf(notifySuits), 0u);
            EXPECT_EQ(v.mDialogState, weisQuestion);
        }
    }
}

// The seat base's table of malformed and out-of-order messages, through the
// human seat as the view hands them on when due: nothing changes, nothing shows.
class DiffSeatBadMessageTest : public DiffSeatTest, public ::testing::WithParamInterface<diffcases::BadCase> {};

TEST_P(DiffSeatBadMessageTest, IsIgnoredAndShowsNothing) {
    const diffcases::BadCase& c = GetParam();
    DiffInterface& v = makeView(&table, 0);
    const diffcases::SendFn send = [&](const SchieberMessage& m) { v.dispatchMessage(&m); };
    // Legal messages bring the view to the stage of the case. The record is passed as a function
    // so that it is read anew whenever it is asked for.
    diffcases::reachStage(c.stage, send, [&]() -> const diffGame& { return v.getGame(); });
    // The record is compared in its written form, so a change in any part that write() puts out is
    // noticed.
    auto snapshot = [&] {
        return writtenText([&](TextFileWriter& w) { v.getGame().write(w, 0); });
    };
    const std::string before = snapshot();
    // Cleared only now, because the legal messages before also show, speak and answer. From here
    // on every entry comes from the bad message.
    table.clear();
    renderer.forgetCalls();
    sound.events.clear();
    const DialogState dialog = v.mDialogState;
    send(*c.msg);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_TRUE(renderer.moves.empty());
    EXPECT_TRUE(renderer.bubbles.empty());
    EXPECT_TRUE(renderer.stateCalls.empty());
    EXPECT_TRUE(sound.events.empty());
    EXPECT_EQ(v.mDialogState, dialog);
}

// Test names may hold only letters, digits and underscores, so "bad call" becomes "bad_call". Two
// cases that differ only in other characters would end up with the same name, which the suite does
// not accept. The cast keeps isalnum defined for characters beyond ASCII.
std::string diffCaseName(const ::testing::TestParamInfo<diffcases::BadCase>& info) {
    std::string s;
    for (const char* p = info.param.name; *p; p++) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Messages, DiffSeatBadMessageTest, ::testing::ValuesIn(diffcases::badCases()), diffCaseName);

// A shown card request takes one card the record lets the seat play, once.
template <class View>
void expectOneCardPerRequest(View& v, RecordingListener& table, int playable, int other,
                             const std::function<void()>& ask) {
    table.clear();
    EXPECT_FALSE(v.cardClicked(playable)) << "before the request";
    ask();
    // The refused card must not use up the request, since the next click still has to succeed.
    EXPECT_FALSE(v.cardClicked(other)) << "another seat's card";
    EXPECT_TRUE(v.cardClicked(playable));
    EXPECT_FALSE(v.cardClicked(playable)) << "a second click";
    // The total of one also shows that none of the refused clicks sent a card.
    ASSERT_EQ(table.countOf(notifyCard), 1u);
    EXPECT_EQ(table.lastOf<SchieberMessageNotifyCard>(notifyCard)->card, playable);
}

TEST_F(DiffSeatTest, ACardRequestTakesOneCardTheSeatMayPlay) {
    DiffInterface& v = makeView(&table, 0);
    const diffcases::SendFn send = [&](const SchieberMessage& m) { v.dispatchMessage(&m); };
    diffcases::reachStage(diffcases::Called, send, [&]() -> const diffGame& { return v.getGame(); });
    const jsHand& hand = v.getGame().hands[0];
    // Looks for the lowest card the seat does not hold: with 0, 1 and 3 in the hand it stops at 2.
    // Nine cards of 36 always leave one.
    int other = 0;
    while (hand.containsCard(other)) other++;
    expectOneCardPerRequest(v, table, hand.cards[0], other, [&] { send(SchieberMessageRequestCard()); });
}

TEST_F(MoSeatTest, ACardRequestTakesOneCardTheSeatMayPlay) {
    // The Weis request is answered automatically, so no open question stands before the card
    // request.
    res().mRules.molotowAutoSuit = 1;
    MoInterface& v = makeView(&table, 0);
    askForWeis(v);  // seat 0 holds colour 0 and leads
    // By the dealing in blocks card 0 belongs to seat 0, and card 9 is the first one of seat 1.
    expectOneCardPerRequest(v, table, 0, 9, [&] {
        v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageRequestCard()));
    });
}

// A guest's record holds only its own deal (send has given it, seat 1 leads): the other seats
// show nine backs, and seat 1's card leaves seat 1's hand even when its object stood at seat 2.
void expectGuestBacks(RecordingRenderer& renderer, const std::function<void(const SchieberMessage&)>& send) {
    // held lists seats 1 to 3, hence the s - 1. Back i must lie at place i of a hand of that size,
    // so a gap or a wrong spread fails as well as a wrong number.
    const auto expectHeld = [&](std::vector<int> held) {
        for (int s = 1; s < 4; s++) {
            const std::vector<int> backs = renderer.handCards(s);
            ASSERT_EQ(int(backs.size()), held[s - 1]) << s;
            for (int i = 0; i < held[s - 1]; i++)
                EXPECT_EQ(renderer.place({jrCard, backs[i]}), (RenderPosition{jrPosHand, s, i, held[s - 1], 0, true}));
        }
    };
    expectHeld({9, 9, 9});
    EXPECT_EQ(renderer.handCards(0).size(), 9u);
    // The guest does not know who holds what, so which card object stands at which seat is
    // arbitrary. Taking one from seat 2 as the card seat 1 plays forces the view to even out the
    // hands.
    const int c = renderer.handCards(2)[4];
    send(SchieberMessageNotifyCard(1, c));
    EXPECT_EQ(renderer.place({jrCard, c}), (RenderPosition{jrPosTrick, 1, 0}));
    // Seat 1 is down to eight and closes up, while seat 2 has nine backs again although its object
    // went to the trick.
    expectHeld({8, 9, 9});
}

TEST_F(DiffSeatTest, AGuestSeesBacksAtTheOtherSeats) {
    DiffInterface& v = makeView(&table, 0);
    // Set before the first message, so that the whole round is taken in as a guest's.
    v.mOnlineRole = roleGuest;
    const diffcases::SendFn send = [&](const SchieberMessage& m) { v.dispatchMessage(&m); };
    send(SchieberMessageNotifyDiffNewGame(1, diffcases::rulesOf(2, false)));
    send(SchieberMessageNotifyNewRound());
    send(SchieberMessageNotifyDiffDeal(0, diffcases::dealtHand(0), diffcases::kTrump));
    // Seat 1 leads, but its deal never comes: the trump shows with the own deal.
    EXPECT_EQ(renderer.state({jrTrumpSymbol, diffcases::kTrump}), jrShown);
    expectGuestBacks(renderer, send);
}

TEST_F(MoSeatTest, AGuestSeesBacksAtTheOtherSeats) {
    MoInterface& v = makeView(&table, 0);
    v.mOnlineRole = roleGuest;
    const auto send = [&](const SchieberMessage& m) { v.dispatchMessage(&m); };
    send(SchieberMessageNotifyMoNewGame(1, MoRules()));
    send(SchieberMessageNotifyNewRound());
    // Unlike the Differenzler deal this one names no trump, so there is no symbol to check.
    send(SchieberMessageNotifyDeal(0, seatcases::dealtHand(viewHands[0])));
    expectGuestBacks(renderer, send);
}

TEST_F(MoSeatTest, MalformedMessagesChangeNothingAndShowNothing) {
    res().mRules.molotowAutoSuit = 0;
    for (const mocases::BadCase& c : mocases::badCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a new view, so nothing the case before left in a record carries over.
        MoInterface& v = makeView(&table, c.seat);
        const MoScript script = mocases::scriptAt(c.state);
        for (const auto& m : script.messages) v.dispatchMessage(m.get());
        const std::string before = writtenText([&](TextFileWriter& w) { v.getGame().write(w, 0); });
        table.clear();
        renderer.forgetCalls();
        sound.events.clear();
        const std::unique_ptr<SchieberMessage> msg = c.make();
        if (msg == nullptr) continue; // the view never hands on a missing message
        v.dispatchMessage(msg.get());
        EXPECT_EQ(writtenText([&](TextFileWriter& w) { v.getGame().write(w, 0); }), before);
        EXPECT_EQ(table.size(), 0u);
        EXPECT_TRUE(renderer.moves.empty());
        EXPECT_TRUE(renderer.bubbles.empty());
        EXPECT_TRUE(renderer.stateCalls.empty());
        EXPECT_TRUE(sound.events.empty());
    }
}

TEST_F(MoSeatTest, TableWeisAndStoeckShownLive) {
    res().mRules.molotowAutoSuit = 1;
    MoInterface& v = makeView(&table, 0);
    // The first two tricks form rows of three on the table before any trump
    // (six to eight, Under to King); seat 1 later plays the Rose Ober and King
    // once Rose is trump.
    const MoScript script = mocases::scriptAt(mocases::roundOver);
    for (const auto& m : script.messages) v.dispatchMessage(m.get());
    // The first number tells whose Weis it is: 4 lies beyond the seats 0 to 3 and stands for the
    // table, while the Stöck below are spoken for seat 1. The last number is the trump, -1 as long
    // as there is none.
    EXPECT_EQ(sound.count("weis 4 1 -1"), 2); // the referee speaks the table Weis
    bool alerted = false;
    for (const auto& b : renderer.bubbles) alerted = alerted || b.alert;
    EXPECT_TRUE(alerted);
    const int trump = v.getGame().getRound().trump;
    ASSERT_NE(trump, jsNoTrump);
    EXPECT_EQ(sound.count("weis 1 1 " + std::to_string(trump)), 1) << "the Stöck pair alone";
}

TEST_F(DiffSeatTest, CallsShowAsOpenOrHidden) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        renderer.forgetCalls();
        sound.events.clear();
        DiffInterface& v = makeView(&table, 0);
        startRound(v, open);
        // Starting the round shows things of its own; they are dropped so that only the bubble of
        // seat 1's call is counted.
        renderer.forgetCalls();
        v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageNotifyCall(1, 40)));
        EXPECT_EQ(renderer.bubbles.size(), open ? 1u : 0u);
        EXPECT_EQ(sound.count("diffCall 1 40"), open ? 1 : 0);
        // The own call always turns the entry into the call panel.
        v.dispatchMessage(&static_cast<const SchieberMessage&>(SchieberMessageNotifyCall(0, 30)));
        EXPECT_EQ(renderer.state({jrSliderButton, 0}), jrHidden);
        EXPECT_EQ(renderer.state({jrSliderPanel, 0}), jrShown);
    }
}

} // namespace
