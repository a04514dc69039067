#pragma once

// A card-play brain at one seat with its own tracker and view, for the brain tests. Hands are
// dealt in the natural numbering; after the trump the round's numbering holds.

#include <cstdint>
#include <memory>
#include <vector>

#include "CardList.h"
#include "JassAssert.h"
#include "Reason.h"
#include "SchieberJasser.h"
#include "StrongRound.h"
#include "jsGame.h"
#include "jsRules.h"

struct BrainTable {
    jsRules rules;
    bool coiffeurPlayed[kMaxCoiffeurVariants][jsNumTeams] = {};
    StrongRound round;
    SeatView view;
    std::unique_ptr<SchieberJasser> brain;

    explicit BrainTable(uint64_t seedBase = 0)
        : brain(std::make_unique<SchieberJasser>(seedBase, false, false)) {
        rules.init();
    }
    BrainTable(const BrainTable&) = delete; // the brain points into it
    BrainTable& operator=(const BrainTable&) = delete;

    // A new round led by `first`; the hand goes to `seat`, whose view carries `game`.
    void deal(const std::vector<int>& hand, jsPlayer seat, jsPlayer first,
              const jsGame* game = nullptr) {
        round = StrongRound(rules);
        round.coiffeurPlayed = coiffeurPlayed;
        round.newGame();
        round.doDeal(first);
        view = SeatView();
        view.seat = seat;
        view.game = game;
        for (int c : hand) addCard(view.dealtHand, c);
        view.hand = view.dealtHand;
        brain->newRound(&round, &view);
    }

    void trump(jsTrump t) {
        round.doTrump(t);
        translateHands(t);
    }

    // The seat's hands into the numbering of trump t, told to the brain.
    void translateHands(jsTrump t) {
        CardList::translate(view.dealtHand, t);
        CardList::translate(view.hand, t);
        brain->notifyTrump();
    }

    // Natural card into the round's numbering.
    int n(jsCard natural) const { return round.translateIn(natural); }

    // The seat whose card is next.
    jsPlayer toPlay() const {
        const int played = round.fNumPlayed;
        if (played == 0) return round.fFirstPlayer;
        if (played % 4 == 0) return round.fTrickOwner;
        return jsNextPlayer(round.fPlayerHistory[played - 1]);
    }

    // A card in the round's numbering.
    void playNumber(jsPlayer seat, int number) {
        round.doCard(seat, number);
        if (seat == view.seat) CardList::removeCard(view.hand, number);
        brain->notifyCard(seat, number);
    }

    const JasserState& st() const { return brain->state(); }
};

// A card the brain chose and its reason.
struct Choice {
    int card;
    Reason reason;
    bool operator==(const Choice&) const = default;
};
