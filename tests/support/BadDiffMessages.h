/*
 * Replays a correct Differenzler round through a send callback up to a chosen stage and lists
 * messages that are wrong at that stage. badCases pairs each message with its stage, and
 * reachStage brings a receiver there. The helpers keep no state of their own: progress is read
 * back through the game callback, so send must reach the game that callback returns. Both halves
 * rest on the fixed deal of dealtHand and on kTrump, so a change to either alters which cards in
 * the table are held, legal or in turn.
 */
#pragma once

// Malformed and out-of-order Differenzler messages with the stages they meet:
// every seat built on DiffPlayer must ignore them (the seat base's tests and
// the human seat's run the same table).

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "CardNames.h"
#include "DiffMessage.h"
#include "Hands.h"
#include "MoMessage.h"
#include "SchieberMessage.h"
#include "diffGame.h"

namespace diffcases {

using namespace cardnames;

// The card cases depend on this colour: R7 from seat 2 is a wrong discard on an E lead only while
// Rose is not trump, and the deal with another trump uses Rose because it differs from this one.
constexpr int kTrump = Schilte;

// Every card c is dealt to seat c % 4.
inline jsHand dealtHand(int seat) {
    jsHand h;
    h.clear();
    // Steps of four give each seat nine different cards and use up all 36: seat 1 gets 1, 5, 9 and
    // so on up to 33. The seat must be 0..3.
    for (int c = seat; c < 36; c += 4) h.addCard(c);
    return h;
}

// Fields not set here keep the defaults of diffRules, so the number of players and the bonus stay
// as the constructor leaves them.
inline diffRules rulesOf(int numRounds, bool openCalls) {
    diffRules r;
    r.numRounds = numRounds;
    r.openCalls = openCalls;
    return r;
}


using MessagePtr = std::shared_ptr<SchieberMessage>;

inline MessagePtr newGameMsg(int first, const diffRules& rules) {
    return std::make_shared<SchieberMessageNotifyDiffNewGame>(first, rules);
}
// Starts from the two-round rules that startGame also uses by default, so the one field changed by
// the callback is what makes the rules wrong.
inline diffRules rulesWith(std::function<void(diffRules&)> change) {
    diffRules r = rulesOf(2, false);
    change(r);
    return r;
}
inline MessagePtr dealMsg(int seat, const jsHand& hand, int trump = kTrump) {
    return std::make_shared<SchieberMessageNotifyDiffDeal>(seat, hand, trump);
}
inline MessagePtr callMsg(int seat, int call) {
    return std::make_shared<SchieberMessageNotifyCall>(seat, call);
}
inline MessagePtr cardMsg(int seat, int card) {
    return std::make_shared<SchieberMessageNotifyCard>(seat, card);
}
// Both lists need exactly four values, in seat order: std::copy does not check the size of the
// arrays, and a shorter list would leave entries unset.
inline MessagePtr endRoundMsg(std::initializer_list<int> calls, std::initializer_list<int> diffs) {
    int c[4], d[4];
    std::copy(calls.begin(), calls.end(), c);
    std::copy(diffs.begin(), diffs.end(), d);
    return std::make_shared<SchieberMessageNotifyDiffEndRound>(c, d);
}
template <class T> MessagePtr plain() {
    return std::make_shared<T>();
}

// The stages build on each other in this order, and reachStage walks through them the same way, so
// a new stage needs its place in both.
enum Stage {
    Fresh,       // no game yet
    Dealt,       // seat 0 leads, all hands dealt, no call
    Called,      // and every seat called 40
    MidTrick,    // and E6, E7 played: seat 2 to play
    TrickFull,   // and the first trick complete, not yet ended
    RoundPlayed, // all nine tricks ended
    RoundBooked, // and the round's end booked
};

// The message is held by shared_ptr because a vector built from a braced list copies its elements,
// which a unique_ptr would not allow.
struct BadCase {
    const char* name;
    Stage stage;
    MessagePtr msg;
};

inline std::vector<BadCase> badCases() {
    // The right hand of seat 0, so that cases about seat, trump or timing are not also wrong in
    // their cards.
    const jsHand hand0 = dealtHand(0);
    // Most entries are right but for one point. In MidTrick seat 2 is to play and holds E8 and EO,
    // so R7 fails only for not following, and E9 only because seat 3 holds it. Many numbers lie
    // just past an edge: card 36, seat 4, 101 rounds, call 158. The second call of seat 1 is 41
    // rather than 40, so taking it by mistake would change the game visibly.
    return {
        {"card before a game", Fresh, cardMsg(0, E6)},
        {"deal before a game", Fresh, dealMsg(0, hand0)},
        {"new round before a game", Fresh, plain<SchieberMessageNotifyNewRound>()},
        {"end of trick before a game", Fresh, plain<SchieberMessageNotifyEndTrick>()},
        {"call before a game", Fresh, callMsg(0, 50)},
        {"end of round before a game", Fresh, endRoundMsg({1, 2, 3, 4}, {0, 0, 0, 0})},
        {"call request before a game", Fresh, plain<SchieberMessageRequestCall>()},
        {"card request before a game", Fresh, plain<SchieberMessageRequestCard>()},
        {"rules of no round", Dealt, newGameMsg(0, rulesOf(0, false))},
        {"rules of 101 rounds", Dealt, newGameMsg(0, rulesOf(101, false))},
        {"rules of three players", Fresh,
         newGameMsg(0, rulesWith([](diffRules& r) { r.numPlayers = 3; }))},
        {"negative bonus", Dealt, newGameMsg(0, rulesWith([](diffRules& r) { r.bonus = -1; }))},
        {"first player 4", Dealt, newGameMsg(4, rulesOf(2, false))},
        {"first player -1", Fresh, newGameMsg(-1, rulesOf(2, false))},
        // Seat 0 holds E6 E10 EA R9 RK S8 SO L7 LU.
        {"deal with a card twice", Dealt,
         dealMsg(0, handOf({E6, E6, E10, EA, R9, RK, S8, SO, L7}))},
        {"deal with another seat's card", Dealt,
         dealMsg(0, handOf({E7, E10, EA, R9, RK, S8, SO, L7, LU}))},
        {"deal of eight cards", Dealt, dealMsg(0, handOf({E6, E10, EA, R9, RK, S8, SO, L7}))},
        {"deal of ten cards", Dealt, dealMsg(0, handOf({E6, E10, EA, R9, RK, S8, SO, L7, LU, E7}))},
        {"deal with card 36", Dealt, dealMsg(0, handOf({E6, E10, EA, R9, RK, S8, SO, L7, 36}))},
        {"deal with trump -1", Dealt, dealMsg(0, hand0, -1)},
        {"deal with trump 4", Dealt, dealMsg(0, hand0, 4)},
        {"deal with another trump", Dealt, dealMsg(0, hand0, Rose)},
        {"deal of seat 4", Dealt, dealMsg(4, hand0)},
        {"deal of seat -1", Dealt, dealMsg(-1, hand0)},
        {"deal after the first card", MidTrick, dealMsg(0, hand0)},
        {"call 158", Dealt, callMsg(0, 158)},
        {"call -1", Dealt, callMsg(0, -1)},
        {"call of seat 4", Dealt, callMsg(4, 50)},
        {"another call of a seat", Called, callMsg(1, 41)},
        {"card out of turn", MidTrick, cardMsg(3, E9)},
        {"card on the table", MidTrick, cardMsg(2, E6)},
        {"card of another hand", MidTrick, cardMsg(2, E9)},
        {"card that does not follow", MidTrick, cardMsg(2, R7)},
        {"card 36", MidTrick, cardMsg(2, 36)},
        {"card -1", MidTrick, cardMsg(2, -1)},
        {"card of seat 5", MidTrick, cardMsg(5, E8)},
        {"card into a full trick", TrickFull, cardMsg(0, E10)},
        {"end of an incomplete trick", MidTrick, plain<SchieberMessageNotifyEndTrick>()},
        {"end of the ninth trick again", RoundPlayed, plain<SchieberMessageNotifyEndTrick>()},
        {"new round inside a round", MidTrick, plain<SchieberMessageNotifyNewRound>()},
        {"end of round before its cards", Called, endRoundMsg({40, 40, 40, 40}, {1, 1, 1, 1})},
        {"end of round with call 200", RoundPlayed, endRoundMsg({200, 40, 40, 40}, {1, 1, 1, 1})},
        {"end of round with penalty 1000", RoundPlayed,
         endRoundMsg({40, 40, 40, 40}, {1000, 1, 1, 1})},
        {"end of round twice", RoundBooked, endRoundMsg({40, 40, 40, 40}, {1, 1, 1, 1})},
        {"call request after the own call", Called, plain<SchieberMessageRequestCall>()},
        {"call request after the first card", MidTrick, plain<SchieberMessageRequestCall>()},
        {"card request for another seat's turn", MidTrick, plain<SchieberMessageRequestCard>()},
        {"Schieber new game", Dealt, std::make_shared<SchieberMessageNotifyNewGame>()},
        {"Schieber deal", Dealt, std::make_shared<SchieberMessageNotifyDeal>(0, hand0)},
        {"trump", Dealt, std::make_shared<SchieberMessageNotifyTrump>(0, 1, -1, -1)},
        {"Molotow new game", Dealt, std::make_shared<SchieberMessageNotifyMoNewGame>()},
    };
}

using SendFn = std::function<void(const SchieberMessage&)>;
using GameFn = std::function<const diffGame&()>;

// New game and round led by `first`, the four deals from the first player on.
inline void startGame(const SendFn& send, int first, const diffRules& rules = rulesOf(2, false)) {
    // The messages sent here are temporaries that end with the call, so send has to copy whatever
    // it wants to keep.
    send(SchieberMessageNotifyDiffNewGame(first, rules));
    send(SchieberMessageNotifyNewRound());
    for (int i = 0; i < 4; i++) {
        // With first = 2 the deals go to seats 2, 3, 0, 1; the hand depends on the seat, not on
        // the order of dealing.
        const int p = (first + i) % 4;
        send(SchieberMessageNotifyDiffDeal(p, dealtHand(p), kTrump));
    }
}
// Calls come from seat 0 to seat 3 whoever leads the round.
inline void callAll(const SendFn& send, int call) {
    for (int p = 0; p < 4; p++) send(SchieberMessageNotifyCall(p, call));
}
// Plays cards up to n in the round: every seat its first legal card.
inline void playTo(const SendFn& send, const GameFn& game, int n) {
    // n is a total for the round, not a number of further cards. The count rises only when the
    // sent cards take effect in the game read here; otherwise the loop would not end.
    while (game().getRound().currentCard < n) {
        // A full trick is ended only when another card is still due, so playTo(4) stops with four
        // cards on the table, which is what TrickFull needs.
        if (game().getTrick().isComplete()) {
            send(SchieberMessageNotifyEndTrick());
            continue;
        }
        const int p = game().getPlayer();
        jsHand legal;
        game().getLegalHand(legal);
        int card = jsNoCard;
        // Slots with jsNoCard are empty; the second test keeps the first card found while the loop
        // runs on.
        for (int c : legal.cards)
            if (c != jsNoCard && card == jsNoCard) card = c;
        send(SchieberMessageNotifyCard(p, card));
    }
}
inline void playRound(const SendFn& send, const GameFn& game) {
    playTo(send, game, 36);
    // playTo stops at card 36 with the ninth trick still open, so its end is sent here. This works
    // from the middle of a round too, as reachStage uses it after four cards.
    send(SchieberMessageNotifyEndTrick());
}
inline void reachStage(Stage stage, const SendFn& send, const GameFn& game) {
    if (stage == Fresh) return;
    startGame(send, 0);
    if (stage == Dealt) return;
    callAll(send, 40);
    if (stage == Called) return;
    playTo(send, game, 2);
    if (stage == MidTrick) return;
    playTo(send, game, 4);
    if (stage == TrickFull) return;
    playRound(send, game);
    if (stage == RoundPlayed) return;
    // The penalties of 1 are plain valid values, not worked out from the cards played. The case of
    // a round ended twice sends the same content again, so only the repetition is wrong.
    send(*endRoundMsg({40, 40, 40, 40}, {1, 1, 1, 1}));
}

} // namespace diffcases
