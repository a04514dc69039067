/*
 * Pairs a table of messages that a seat must ignore with the code that brings a seat into the
 * state where each one arrives. A case from badCases names its Scene; SeatScenes::enter gets there
 * by sending well-formed messages, and the case's make then builds the message under test. The
 * scenes with a game deal the fixed hands of kHands, so card numbers in the table are chosen
 * against those hands and against the moves played in enter. A change to the hands or to a scene's
 * moves can therefore leave a case wrong for another reason than its name says.
 */
#pragma once

// Malformed and out-of-order game messages for a Schieber seat, with the
// scenes they meet: every seat built on SchieberPlayer must ignore them (the
// seat base's tests and the table view's seat run the same table).

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DiffMessage.h"
#include "MoMessage.h"
#include "SchieberMessage.h"
#include "SchieberMessageHandler.h"
#include "jsGame.h"
#include "jsTrick.h"

namespace seatcases {

// Four disjoint hands. Seat 1 holds the six, seven and eight of colour 0.
inline const int kHands[4][9] = {
    {3, 4, 8, 12, 16, 20, 24, 28, 32},
    {0, 1, 2, 13, 17, 21, 25, 29, 33},
    {5, 6, 10, 14, 18, 22, 26, 30, 34},
    {7, 9, 11, 15, 19, 23, 27, 31, 35},
};

// A dealt hand: the nine cards in the first slots.
inline jsHand dealtHand(const int (&cards)[9]) {
    jsHand h;
    // Clearing first matters because only the first nine slots are written; the slots behind them
    // keep what clear puts there.
    h.clear();
    for (int i = 0; i < 9; i++) h.cards[i] = cards[i];
    return h;
}

// The seat indexes kHands unchecked, so it must be 0 to 3. The deal to seat 4 therefore puts the 4
// in the message only and borrows the hand of seat 0.
inline jsHand handOf(int seat) { return dealtHand(kHands[seat]); }

// Cards go in as listed, without a check of number, owner or duplicates, since the bad deals need
// exactly such hands. The list must fit the hand's slots; the longest one here has ten cards.
inline jsHand handWith(std::initializer_list<int> cards) {
    jsHand h;
    h.clear();
    int i = 0;
    for (int c : cards) h.cards[i++] = c;
    return h;
}

inline jsSuits suitsWith(std::initializer_list<jsSuit> entries) {
    jsSuits s;
    // numSuits is both the next free slot and the count, so it relies on a new jsSuits starting at
    // zero. An empty list gives back the default object, the same as jsSuits{} in the case without
    // entries.
    for (const jsSuit& e : entries) s.suits[s.numSuits++] = e;
    return s;
}

// Plain Schieber has no case of its own: jsGameTypeSchieber, like any value not listed, ends in
// init(). A new game type needs its own case, or its scenes silently run with Schieber rules.
inline jsRules rulesOf(int gameType) {
    jsRules r;
    switch (gameType) {
    case jsGameTypeCoiffeur8:
        r.initCoiffeur8();
        break;
    case jsGameTypeCoiffeur10:
        r.initCoiffeur10();
        break;
    case jsGameTypeSidi:
        r.initSidi();
        break;
    case jsGameTypeSchieberVariant:
        r.initSchieberVariant();
        break;
    default:
        r.init();
        break;
    }
    return r;
}

// The scene also fixes which seat is under test: 0 for Fresh and the Coiffeur scenes, 1 for Sidi
// and RoundDone, 2 or 3 in the middle of a trick. Cases pick the player in their message with that
// in mind.
enum class Scene {
    Fresh,       // seated at 0, no game
    Unseated,    // never seated
    MidTrick,    // Schieber, trump 0, seat 2 to play (midTrick)
    MidTrick3,   // the same seen by seat 3
    Coiffeur,    // Coiffeur 8, seat 0 to choose
    CoiffeurAll, // as Coiffeur, both teams done with every variant
    CoiffeurEnd, // a Coiffeur round played out, both teams done
    Sidi,        // seat 0 bid 100 on trump 2; seat 1 to call
    RoundDone,   // Schieber, all nine tricks ended
};

// The case holds a factory instead of a message, so it can be copied as a test parameter and
// yields a new message on every run. make may return null, which is a case of its own.
struct BadCase {
    const char* name;
    Scene scene;
    std::function<std::unique_ptr<SchieberMessage>()> make;
    // -1 cannot serve as the default because it is itself a value under test.
    int seatArg = -2; // -2: the seat's own number
};

// GoogleTest finds this function through the namespace of BadCase, so it has to stay in seatcases.
// Without it a failure would print the raw bytes of the case.
inline void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// The arguments are taken and captured by value, so the factory stays valid after badCases has
// returned and its locals ok and row are gone. The types are deduced from the call and must
// convert to the parameters of T's constructor.
template <class T, class... A> std::function<std::unique_ptr<SchieberMessage>()> msg(A... args) {
    return [=] { return std::unique_ptr<SchieberMessage>(std::make_unique<T>(args...)); };
}

// Starts from default rules, so the change is the only thing wrong with them. It takes a plain
// function pointer, which a lambda converts to only when it captures nothing.
inline jsRules badRules(void (*change)(jsRules&)) {
    jsRules r;
    change(r);
    return r;
}

// A case should be wrong in one respect only, or it passes without testing what it names. The deal
// {3, 4, 36} shows this: 3 and 4 belong to seat 0, so 36, one past the last card, is the sole
// reason to refuse it. Likewise seat 1 bids 100 on trump 3 in its turn, and only the equal bid of
// 100 before it makes this wrong. Names must stay distinct after caseName has dropped spaces and
// signs.
inline std::vector<BadCase> badCases() {
    using NG = SchieberMessageNotifyNewGame;
    using Trump = SchieberMessageNotifyTrump;
    using Card = SchieberMessageNotifyCard;
    using Suits = SchieberMessageNotifySuits;
    const jsRules ok;
    // A row gives a card, a length and no rank, while four of a kind gives no card, length 0 and a
    // rank. This one is well formed, so the cases that use it alone are about the seat or the
    // moment.
    const jsSuit row{2, 3, jsNoRank};
    std::vector<BadCase> v = {
        // Not for this seat.
        {"seat argument of another seat", Scene::MidTrick, msg<Card>(2, 14), 1},
        {"seat argument -1", Scene::MidTrick, msg<Card>(2, 14), -1},
        {"null message", Scene::MidTrick, [] { return std::unique_ptr<SchieberMessage>(); }},
        {"unseated seat", Scene::Unseated, msg<NG>(0, ok), -1},
        // Kinds of the other games.
        {"Differenzler new game", Scene::MidTrick, msg<SchieberMessageNotifyDiffNewGame>()},
        {"Differenzler deal", Scene::MidTrick, msg<SchieberMessageNotifyDiffDeal>(2, handOf(2), 0)},
        {"call request", Scene::MidTrick, msg<SchieberMessageRequestCall>()},
        {"call", Scene::MidTrick, msg<SchieberMessageNotifyCall>(2, 40)},
        {"Differenzler end of round", Scene::MidTrick, msg<SchieberMessageNotifyDiffEndRound>()},
        {"Molotow new game", Scene::MidTrick, msg<SchieberMessageNotifyMoNewGame>()},
        {"Molotow end of round", Scene::MidTrick, msg<SchieberMessageNotifyMoEndRound>()},
        // New game.
        {"first player 4", Scene::MidTrick, msg<NG>(4, ok)},
        {"first player -1", Scene::MidTrick, msg<NG>(-1, ok)},
        {"game type 9", Scene::MidTrick, msg<NG>(0, badRules([](jsRules& r) { r.gameType = 9; }))},
        {"no trump may be chosen", Scene::MidTrick, msg<NG>(0, badRules([](jsRules& r) {
                                                                // The loop variable is a reference because the zeros
                                                                // must reach the array itself.
                                                                for (int& f : r.trumpFactor) f = 0;
                                                            }))},
        {"negative target", Scene::MidTrick,
         msg<NG>(0, badRules([](jsRules& r) { r.winPoints = -10; }))},
        {"negative Weis value in the rules", Scene::MidTrick,
         msg<NG>(0, badRules([](jsRules& r) { r.valueOfSuitRow[4] = -50; }))},
        // Before any game.
        {"round before a game", Scene::Fresh, msg<SchieberMessageNotifyNewRound>()},
        {"deal before a game", Scene::Fresh, msg<SchieberMessageNotifyDeal>(0, handOf(0))},
        {"trump before a game", Scene::Fresh, msg<Trump>(0, 1, -1, -1)},
        {"shift before a game", Scene::Fresh, msg<SchieberMessageNotifyShift>(0)},
        {"card before a game", Scene::Fresh, msg<Card>(0, 3)},
        {"Weis before a game", Scene::Fresh, msg<Suits>(0, suitsWith({row}))},
        {"Weis value before a game", Scene::Fresh, msg<SchieberMessageNotifySuitValue>(0, 20)},
        {"end of trick before a game", Scene::Fresh, msg<SchieberMessageNotifyEndTrick>()},
        {"trump request before a game", Scene::Fresh, msg<SchieberMessageRequestTrump>()},
        {"card request before a game", Scene::Fresh, msg<SchieberMessageRequestCard>()},
        {"Weis request before a game", Scene::Fresh, msg<SchieberMessageRequestSuits>()},
        // Deals.
        {"deal to seat 4", Scene::Coiffeur, msg<SchieberMessageNotifyDeal>(4, handOf(0))},
        {"deal with card 36", Scene::Coiffeur,
         msg<SchieberMessageNotifyDeal>(0, handWith({3, 4, 36}))},
        {"deal with card -2", Scene::Coiffeur,
         msg<SchieberMessageNotifyDeal>(0, handWith({3, 4, -2}))},
        {"deal with a card twice", Scene::Coiffeur,
         msg<SchieberMessageNotifyDeal>(0, handWith({3, 4, 3}))},
        {"deal of another seat's card", Scene::Coiffeur,
         msg<SchieberMessageNotifyDeal>(0, handWith({3, 4, 0}))},
        {"deal of ten cards", Scene::Coiffeur,
         msg<SchieberMessageNotifyDeal>(0, handWith({3, 4, 8, 12, 16, 20, 24, 28, 32, 1}))},
        {"deal after cards", Scene::MidTrick, msg<SchieberMessageNotifyDeal>(3, handOf(3))},
        // Trumps.
        {"second trump", Scene::MidTrick, msg<Trump>(0, 1, -1, -1)},
        {"trump 10", Scene::Coiffeur, msg<Trump>(0, 10, 0, -1)},
        {"trump -2", Scene::Coiffeur, msg<Trump>(0, -2, 0, -1)},
        {"trump of seat 4", Scene::Coiffeur, msg<Trump>(4, 1, 1, -1)},
        {"Coiffeur variant -1", Scene::Coiffeur, msg<Trump>(0, 2, -1, -1)},
        {"Coiffeur variant 8 of 8", Scene::Coiffeur, msg<Trump>(0, 6, 8, -1)},
        {"Coiffeur variant 10", Scene::Coiffeur, msg<Trump>(0, 6, 10, -1)},
        {"Coiffeur variant -5", Scene::Coiffeur, msg<Trump>(0, 2, -5, -1)},
        {"Sidi call out of turn", Scene::Sidi, msg<Trump>(2, 3, -1, 110)},
        {"Sidi bid not above", Scene::Sidi, msg<Trump>(1, 3, -1, 100)},
        {"Sidi bid without trump", Scene::Sidi, msg<Trump>(1, -1, -1, 120)},
        {"Sidi pass with a trump", Scene::Sidi, msg<Trump>(1, 2, -1, jsSidiPass)},
        {"Sidi call of no kind", Scene::Sidi, msg<Trump>(1, -1, -1, 500)},
        // Shifts.
        {"shift after the trump", Scene::MidTrick, msg<SchieberMessageNotifyShift>(0)},
        {"Coiffeur shift by another seat", Scene::Coiffeur, msg<SchieberMessageNotifyShift>(1)},
        {"Coiffeur shift of seat 5", Scene::Coiffeur, msg<SchieberMessageNotifyShift>(5)},
        {"Coiffeur shift with no seat left", Scene::CoiffeurAll,
         msg<SchieberMessageNotifyShift>(0)},
        {"Sidi shift", Scene::Sidi, msg<SchieberMessageNotifyShift>(1)},
        // Cards.
        {"card 36", Scene::MidTrick, msg<Card>(2, 36)},
        {"card -1", Scene::MidTrick, msg<Card>(2, -1)},
        {"card of seat 4", Scene::MidTrick, msg<Card>(4, 14)},
        {"card not in the hand", Scene::MidTrick, msg<Card>(2, 7)},
        {"card already played", Scene::MidTrick, msg<Card>(2, 12)},
        {"card that does not follow", Scene::MidTrick, msg<Card>(2, 18)},
        {"card out of turn", Scene::MidTrick, msg<Card>(3, 15)},
        {"card before the trump", Scene::Coiffeur, msg<Card>(0, 3)},
        {"card after the round", Scene::RoundDone, msg<Card>(1, 0)},
        // Weis.
        {"Weis without entries", Scene::MidTrick, msg<Suits>(2, jsSuits{})},
        {"five Weis", Scene::MidTrick, msg<Suits>(2, suitsWith({row, row, row, row, row}))},
        {"Weis row of 12", Scene::MidTrick, msg<Suits>(2, suitsWith({{35, 12, jsNoRank}}))},
        {"Weis four of rank 9", Scene::MidTrick, msg<Suits>(2, suitsWith({{jsNoCard, 0, 9}}))},
        {"Weis from card 40", Scene::MidTrick, msg<Suits>(2, suitsWith({{40, 3, jsNoRank}}))},
        {"Weis of seat 4", Scene::MidTrick, msg<Suits>(4, suitsWith({row}))},
        {"Weis before the trump", Scene::Coiffeur, msg<Suits>(0, suitsWith({row}))},
        {"Weis value of seat 5", Scene::MidTrick, msg<SchieberMessageNotifySuitValue>(5, 20)},
        {"negative announced Weis value", Scene::MidTrick,
         msg<SchieberMessageNotifySuitValue>(2, -1)},
        {"announced Weis value above the rules' bound", Scene::MidTrick,
         msg<SchieberMessageNotifySuitValue>(2, jsRules::maxSuitValue + 1)},
        {"announced Weis value near 2^31", Scene::MidTrick,
         msg<SchieberMessageNotifySuitValue>(2, 2147483647)},
        // Ends.
        {"end of an incomplete trick", Scene::MidTrick, msg<SchieberMessageNotifyEndTrick>()},
        {"end of the ninth trick again", Scene::RoundDone, msg<SchieberMessageNotifyEndTrick>()},
        {"end of round of team 2", Scene::MidTrick, msg<SchieberMessageNotifyEndRound>(2)},
        {"end of round of team -2", Scene::MidTrick, msg<SchieberMessageNotifyEndRound>(-2)},
        {"win of team 2", Scene::MidTrick, msg<SchieberMessageNotifyWin>(2)},
        {"win of no team", Scene::MidTrick, msg<SchieberMessageNotifyWin>(-1)},
        {"new round in the middle of one", Scene::MidTrick, msg<SchieberMessageNotifyNewRound>()},
        {"new round with no seat left", Scene::CoiffeurEnd, msg<SchieberMessageNotifyNewRound>()},
        // Requests out of place.
        {"trump request after the trump", Scene::MidTrick, msg<SchieberMessageRequestTrump>()},
        {"card request before the trump", Scene::Coiffeur, msg<SchieberMessageRequestCard>()},
        {"card request out of turn", Scene::MidTrick3, msg<SchieberMessageRequestCard>()},
        {"Weis request out of turn", Scene::MidTrick3, msg<SchieberMessageRequestSuits>()},
        {"card request after the round", Scene::RoundDone, msg<SchieberMessageRequestCard>()},
        {"Weis request after the round", Scene::RoundDone, msg<SchieberMessageRequestSuits>()},
    };
    return v;
}

// Brings a seat into the scenes above; send hands a message to the seat as its table would. The
// seat offers setTable, game() and record() (its own jsGame).
template <class Seat> struct SeatScenes {
    // Held by reference, so the seat must outlive this object.
    Seat& seat;
    SchieberMessageHandler* table;
    // The scenes pass temporaries and read the seat's record right after the call, so the message
    // has to be handled before send returns.
    std::function<void(const SchieberMessage&)> send;

    // Has to come before any message: an unseated seat is expected to ignore even a new game.
    void seatAt(int s) { seat.setTable(table, s); }

    // New game and round, the four deals from the first player on.
    void startGame(int gameType, int first) {
        // The seat gets all four hands, not just its own. playRound depends on this, as it looks
        // up the legal cards of whichever player is next in the seat's record.
        send(SchieberMessageNotifyNewGame(first, rulesOf(gameType)));
        send(SchieberMessageNotifyNewRound());
        for (int i = 0; i < 4; i++) {
            // Wraps around the table: with first 2 the deals go to 2, 3, 0, 1.
            const int p = (first + i) % 4;
            send(SchieberMessageNotifyDeal(p, handOf(p)));
        }
    }

    // A Schieber game with trump 0, led by seat 0, after seat 0 led the nine
    // of colour 1 and seat 1 followed with its ten: seat 2 is to play.
    void midTrick() {
        startGame(jsGameTypeSchieber, 0);
        // The last two arguments are the Coiffeur variant and the Sidi bid, -1 where the game has
        // none.
        send(SchieberMessageNotifyTrump(0, 0, -1, -1));
        // Card 12 is colour 1 times nine plus 3. Seat 2 holds 10 and 14 of that colour, so 14
        // would be a proper answer, while 18, the six of colour 2, does not follow.
        send(SchieberMessageNotifyCard(0, 12));
        send(SchieberMessageNotifyCard(1, 13));
    }

    // Plays out the round: every seat plays its first legal card.
    void playRound() {
        // Must refer to the seat's live record, since player, trick and hands are read anew after
        // each card.
        const jsGame& game = seat.game();
        // Starts at the cards already played, so it can also finish a round under way. n counts
        // the cards sent, not those accepted, so the loop ends even if the seat refuses one.
        for (int n = game.getRound().numPlayed; n < jsNumCards; n++) {
            const int p = game.getPlayer();
            jsHand legal;
            getLegal(game.getRound().Hands[p], legal, game.getRound().trump, game.getTrick());
            int card = jsNoCard;
            // Keeps the first real card and skips empty slots; the second test stops later cards
            // from replacing it.
            for (int c : legal.cards)
                if (c != jsNoCard && card == jsNoCard) card = c;
            send(SchieberMessageNotifyCard(p, card));
            // The trick must be closed before the next card is led. This also closes the ninth
            // trick, which the RoundDone cases rely on.
            if (game.getTrick().isComplete()) send(SchieberMessageNotifyEndTrick());
        }
    }

    // Writes the flags of the eight variants for both teams straight into the seat's record, which
    // spares playing sixteen rounds. It comes after the scene's messages because a seat with
    // nothing left to choose is expected to ignore a new round.
    void finishCoiffeur() {
        for (int v = 0; v < 8; v++)
            seat.record().coiffeurPlayed[v][0] = seat.record().coiffeurPlayed[v][1] = true;
    }

    // Expects a newly made seat: nothing from an earlier scene is undone here.
    void enter(Scene scene) {
        switch (scene) {
        case Scene::Unseated:
            break;
        case Scene::Fresh:
            seatAt(0);
            break;
        case Scene::MidTrick:
        case Scene::MidTrick3:
            // Both scenes send the same messages. Seat 2 is next to play, so a request to seat 3
            // comes out of turn.
            seatAt(scene == Scene::MidTrick ? 2 : 3);
            midTrick();
            break;
        case Scene::Coiffeur:
        case Scene::CoiffeurAll:
            seatAt(0);
            startGame(jsGameTypeCoiffeur8, 0);
            if (scene == Scene::CoiffeurAll) finishCoiffeur();
            break;
        case Scene::CoiffeurEnd:
            seatAt(0);
            startGame(jsGameTypeCoiffeur8, 0);
            // Trump 1 as variant 1, chosen while that variant is still open; the flags follow once
            // the round is over.
            send(SchieberMessageNotifyTrump(0, 1, 1, -1));
            playRound();
            finishCoiffeur();
            break;
        case Scene::Sidi:
            seatAt(1);
            startGame(jsGameTypeSidi, 0);
            // The bid of 100 is what the Sidi cases are measured against, with seat 1 next to
            // call.
            send(SchieberMessageNotifyTrump(0, 2, -1, 100));
            break;
        case Scene::RoundDone:
            seatAt(1);
            startGame(jsGameTypeSchieber, 0);
            send(SchieberMessageNotifyTrump(0, 3, -1, -1));
            playRound();
            break;
        }
    }
};

// A test name from a case name.
inline std::string caseName(const ::testing::TestParamInfo<BadCase>& info) {
    // GoogleTest wants unique names of letters, digits and underscores. Other characters are
    // dropped and the next letter is raised, so "Weis row of 12" becomes WeisRowOf12.
    std::string name;
    bool upper = true;
    for (const char* p = info.param.name; *p; p++) {
        const char ch = *p;
        if (ch == '-') {
            // The sign is spelled out because "end of round of team 2" and "end of round of team
            // -2" would otherwise get the same name.
            name += "Minus";
            upper = false;
        } else if (std::isalnum(static_cast<unsigned char>(ch))) {
            // The cast to unsigned char is needed because the character functions are undefined
            // for negative values.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

}  // namespace seatcases
