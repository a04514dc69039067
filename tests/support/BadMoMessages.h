/*
 * Builds scripts of a correct Molotow round, cut off at four points, and a table of messages that
 * do not fit there. An entry of badCases names the state, the seat concerned and a function that
 * makes the message; scriptAt returns the messages leading up to that state. The hands in kDeal
 * and the order in kOpening decide who is to play and who holds what, so the cards, rows and pairs
 * in the table must be checked again when either changes.
 */
#pragma once

// Malformed and out-of-order Molotow messages with the states they meet:
// every seat built on MoPlayer must ignore them (the seat base's tests and the
// human seat's run the same table).

#include <functional>
#include <memory>
#include <vector>

#include "CardNames.h"
#include "DiffMessage.h"
#include "Hands.h"
#include "MoMessage.h"
#include "MoScript.h"
#include "SchieberMessage.h"

namespace mocases {

using namespace cardnames;

// The deal of the record tests: seat 0 has a Rose row of three, seat 1 no
// Weis but the Rose Ober and King; seat 0 makes Rose trump in trick 4.
inline const jsHand kDeal[4] = {
    handOf({EA, EK, R9, RU, E10, R7, R8, L6, L7}),
    handOf({E6, E9, R10, RO, RK, S7, S8, L8, L9}),
    handOf({E7, EO, R6, S9, S10, L10, LU, LO, LK}),
    handOf({E8, EU, RA, S6, SU, SO, SK, SA, LA}),
};
// Seat 0 wins the first two tricks with EA and EK, and seat 3 takes the third with RA and leads
// S6. Seat 0 has no S card, so its next card is a discard, which makes trump. Until then everybody
// has followed and no trump is known.
inline const int kOpening[] = {EA, E6, E7, E8, EK, E9, EO, EU, R9, R10, R6, RA, S6};

// Carries the type number 99, which the table uses as an unknown type. The clone is a StrayMessage
// too, so a copy keeps that number.
struct StrayMessage : SchieberMessage {
    StrayMessage() : SchieberMessage(static_cast<SchieberMessageType>(99)) {}
    std::unique_ptr<SchieberMessage> clone() const override {
        return std::make_unique<StrayMessage>(*this);
    }
};

// The states the malformed messages meet.
enum State { dealt, opening, trumpKnown, roundOver };

// Each state extends the one before it, and the script is returned as soon as the wanted state is
// reached.
inline MoScript scriptAt(State state) {
    MoScript s;
    s.newGame(MoRules(), 0);
    s.newRound(kDeal);
    if (state == dealt) return s;
    for (int c : kOpening) s.play(c);
    if (state == opening) return s;
    // RU on the lead of S6 makes Rose trump. Seat 1 is then to play, holding RO, RK, S7, S8, L8
    // and L9.
    s.play(RU);
    if (state == trumpKnown) return s;
    // Fourteen cards are played by now, thirteen from the opening and RU; the other 22 must follow
    // before the round can be ended.
    s.playOn();
    s.endRound();
    return s;
}

using Make = std::function<std::unique_ptr<SchieberMessage>()>;

// The table holds a function instead of a message because a unique_ptr cannot be copied out of a
// braced list; each call makes a new message. The result can be null, as in the first case, and
// seat can be -1 for a seat that was never placed at a table.
struct BadCase {
    const char* name;
    State state;
    int seat;
    Make make;
};

// Requests that are wrong by kind or by time go to seat 0, whose turn it is in the opening, so the
// turn is not what rules them out. Requests out of turn go to seat 1.
inline std::vector<BadCase> badCases() {
    // Changes one field of the default rules. The lambdas that use this helper or the Weis lists
    // below capture by value, since they run after this function has returned and its locals are
    // gone.
    auto rules = [](auto change) {
        MoRules r;
        change(r);
        return r;
    };
    // Only one entry is filled in; the count is then raised by hand to 5 here and to 9 below, so
    // it claims more entries than were set.
    jsSuits tooMany = suitsOf({{EA, 3, jsNoRank}});
    tooMany.numSuits = 5;
    jsSuits overflow = suitsOf({{EA, 3, jsNoRank}});
    overflow.numSuits = 9;
    return {
        {"no message", opening, 1, [] { return std::unique_ptr<SchieberMessage>(); }},
        {"unknown type", opening, 1, [] { return std::make_unique<StrayMessage>(); }},
        {"Schieber new game", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyNewGame>(0, jsRules()); }},
        {"shift", opening, 1, [] { return std::make_unique<SchieberMessageNotifyShift>(0); }},
        {"trump request", opening, 0,
         [] { return std::make_unique<SchieberMessageRequestTrump>(); }},
        {"Schieber end of round", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyEndRound>(0); }},
        {"win", opening, 1, [] { return std::make_unique<SchieberMessageNotifyWin>(0); }},
        {"Differenzler new game", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyDiffNewGame>(0, diffRules()); }},
        {"Differenzler deal", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifyDiffDeal>(1, kDeal[1], 0); }},
        {"call request", opening, 0, [] { return std::make_unique<SchieberMessageRequestCall>(); }},
        {"call", opening, 1, [] { return std::make_unique<SchieberMessageNotifyCall>(1, 40); }},
        {"Differenzler end of round", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyDiffEndRound>(); }},
        {"new game without a leader", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyMoNewGame>(-1, MoRules()); }},
        {"new game led by seat 4", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyMoNewGame>(4, MoRules()); }},
        {"new game of no rounds", opening, 1,
         [=] {
             return std::make_unique<SchieberMessageNotifyMoNewGame>(
                 0, rules([](MoRules& r) { r.numRounds = 0; }));
         }},
        {"new game of 101 rounds", opening, 1,
         [=] {
             // One more than the highest number of rounds, 100.
             return std::make_unique<SchieberMessageNotifyMoNewGame>(
                 0, rules([](MoRules& r) { r.numRounds = 101; }));
         }},
        {"new game with a negative Weis value", opening, 1,
         [=] {
             // A single negative value among otherwise default rules has to be enough to refuse
             // the game.
             return std::make_unique<SchieberMessageNotifyMoNewGame>(
                 0, rules([](MoRules& r) { r.valueOfSuitRow[4] = -50; }));
         }},
        {"new round in the middle of a round", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyNewRound>(); }},
        {"deal in the middle of a round", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyDeal>(1, kDeal[1]); }},
        {"deal to seat 4", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifyDeal>(4, kDeal[1]); }},
        {"deal of eight cards", dealt, 1,
         [] {
             // The hand of seat 1 without L9, so only the number of cards is wrong.
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8}));
         }},
        {"deal of a card twice", dealt, 1,
         [] {
             // L8 stands in the place of L9: the count of nine is right, and only a check for
             // duplicates finds the fault.
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8, L8}));
         }},
        {"deal of another seat's card", dealt, 1,
         [] {
             // Nine different cards, but EA belongs to seat 0.
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8, EA}));
         }},
        {"deal of card 36", dealt, 1,
         [] {
             // Cards run from 0 to 35, so 36 is the first number past the pack.
             return std::make_unique<SchieberMessageNotifyDeal>(
                 1, handOf({E6, E9, R10, RO, RK, S7, S8, L8, 36}));
         }},
        {"trump 4", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(0, 4, -1, -1); }},
        {"trump -1", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(0, -1, -1, -1); }},
        {"trump before any card", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(0, 1, -1, -1); }},
        {"a second trump", trumpKnown, 1,
         [] { return std::make_unique<SchieberMessageNotifyTrump>(1, 2, -1, -1); }},
        {"card of a seat not to play", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(1, RO); }},
        {"card not held", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(0, S7); }},
        {"card -1", opening, 1, [] { return std::make_unique<SchieberMessageNotifyCard>(0, -1); }},
        {"card 36", opening, 1, [] { return std::make_unique<SchieberMessageNotifyCard>(0, 36); }},
        {"card of seat -1", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(-1, R7); }},
        {"card of seat 7", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(7, R7); }},
        {"a side card when the seat can follow", trumpKnown, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(1, L8); }},
        {"a trump that does not take", trumpKnown, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(1, RO); }},
        {"card after the round", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyCard>(0, E6); }},
        {"Weis value of seat 4", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifySuitValue>(4, 20); }},
        {"negative Weis value", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifySuitValue>(0, -20); }},
        {"Weis value beyond any rules", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifySuitValue>(0, 10001); }},
        {"Weis without entries", dealt, 1,
         [] { return std::make_unique<SchieberMessageNotifySuits>(0, jsSuits()); }},
        {"five Weis entries", dealt, 1,
         [=] { return std::make_unique<SchieberMessageNotifySuits>(0, tooMany); }},
        {"nine Weis entries", dealt, 1,
         [=] { return std::make_unique<SchieberMessageNotifySuits>(0, overflow); }},
        {"a row of twelve", dealt, 1,
         [] {
             // A row is given by its highest card and its length, with jsNoRank in the third
             // place. A colour has nine cards, so twelve cannot exist.
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{RU, 12, jsNoRank}}));
         }},
        {"four of rank 9", dealt, 1,
         [] {
             // Four of a kind has no card and length 0, only a rank. With nine cards in a colour
             // the ranks are 0..8, so 9 is one too many.
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{jsNoCard, 0, 9}}));
         }},
        {"a longer row than held", dealt, 1,
         [] {
             // Seat 0 holds R7, R8, R9 and RU, but R10 is with seat 1, so the row of five up to RU
             // is broken.
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{RU, 5, jsNoRank}}));
         }},
        {"another seat's row", dealt, 1,
         [] {
             // The row R7, R8, R9 is real but held by seat 0, while the message names seat 1.
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{R9, 3, jsNoRank}}));
         }},
        {"Weis after the first trick", opening, 1,
         [] {
             // The same row from its rightful owner, but three tricks are already over.
             return std::make_unique<SchieberMessageNotifySuits>(0, suitsOf({{R9, 3, jsNoRank}}));
         }},
        {"Stöck before trump", opening, 1,
         [] {
             // Seat 1 does hold RO and RK, but without a trump the pair does not count yet.
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{RK, 2, jsNoRank}}));
         }},
        {"Stöck with both cards still held", trumpKnown, 1,
         [] {
             // Rose is trump now, yet seat 1 has played only E6, E9 and R10, so neither card of
             // the pair has been on the table.
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{RK, 2, jsNoRank}}));
         }},
        {"Stöck of a seat without the pair", trumpKnown, 1,
         [] {
             // Seat 2 was dealt neither RO nor RK.
             return std::make_unique<SchieberMessageNotifySuits>(2, suitsOf({{RK, 2, jsNoRank}}));
         }},
        {"Stöck of a colour that is not trump", trumpKnown, 1,
         [] {
             // Trump is Rose, so a pair in E is no Stöck; besides, EK and EO were played by seats
             // 0 and 2 in the second trick.
             return std::make_unique<SchieberMessageNotifySuits>(1, suitsOf({{EK, 2, jsNoRank}}));
         }},
        {"end of an open trick", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyEndTrick>(); }},
        {"end of a closed trick", roundOver, 1,
         [] { return std::make_unique<SchieberMessageNotifyEndTrick>(); }},
        {"end of round before the last card", opening, 1,
         [] { return std::make_unique<SchieberMessageNotifyMoEndRound>(); }},
        {"card request out of turn", opening, 1,
         [] { return std::make_unique<SchieberMessageRequestCard>(); }},
        {"Weis request after the first trick", opening, 0,
         [] { return std::make_unique<SchieberMessageRequestSuits>(); }},
        {"Weis request out of turn", dealt, 1,
         [] { return std::make_unique<SchieberMessageRequestSuits>(); }},
        {"card request after the round", roundOver, 0,
         [] { return std::make_unique<SchieberMessageRequestCard>(); }},
        {"card request to an unseated seat", opening, -1,
         [] { return std::make_unique<SchieberMessageRequestCard>(); }},
    };
}

} // namespace mocases
