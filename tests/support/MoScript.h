#pragma once

// Plays Molotow on a record the way the referee does (trump fixed by the
// first card that does not follow, the Stöck, the best Weis before the fourth
// card) and keeps the messages the referee would broadcast.

#include <initializer_list>
#include <memory>
#include <vector>

#include "Hands.h"
#include "MoGame.h"
#include "MoMessage.h"
#include "RandomGenerator.h"

class MoScript {
public:
    MoGame game;
    std::vector<std::unique_ptr<SchieberMessage>> messages;

    void newGame(const MoRules& rules, int firstPlayer) {
        game.newGame(rules, firstPlayer);
        emit(SchieberMessageNotifyMoNewGame(firstPlayer, rules));
    }

    void newRound(const jsHand (&hands)[4]) {
        emit(SchieberMessageNotifyNewRound());
        EXPECT_TRUE(game.startNewRound());
        stoeckPlayer = jsNoPlayer;
        bestSuitValue = 0;
        for (jsSuits& s : announced) s.clear();
        for (int p = 0; p < 4; p++) {
            EXPECT_TRUE(game.canSetHand(p, hands[p]));
            game.setHand(p, hands[p]);
            emit(SchieberMessageNotifyDeal(p, hands[p]));
        }
    }

    void newShuffledRound(uint64_t seed) {
        RandomGenerator rng;
        rng.setSeed(seed);
        int deck[36];
        rng.Shuffle36(deck);
        jsHand hands[4];
        for (int p = 0; p < 4; p++) {
            hands[p].clear();
            for (int i = 0; i < 9; i++) hands[p].cards[i] = deck[9 * p + i];
        }
        newRound(hands);
    }

    // The seat to play announces every Weis its hand offers, when that can
    // still win (first trick only).
    void announce() {
        if (game.getNumCardsPlayed() > 3) return;
        const int p = game.getPlayer();
        jsSuits offered;
        if (!getSuits(game.hands[p], offered, jsNoTrump, game.rules)) return;
        const int v = maxSuitValue(offered, game.rules);
        if (v < bestSuitValue) return;
        announced[p] = offered;
        bestSuitValue = v;
        game.getRound().suitValue[p] = v;
        emit(SchieberMessageNotifySuitValue(p, v));
    }

    // One card by the seat to play, with everything the referee books around it.
    void play(int card) {
        const int p = game.getPlayer();
        EXPECT_TRUE(game.canPlayCard(p, card)) << "seat " << p << " card " << card;
        MoRound& round = game.getRound();
        const jsTrick& trick = game.getTrick();
        if (round.trump == jsNoTrump && !trick.isEmpty() && jsColorOf(card) != trick.getColor()) {
            game.setTrump(jsColorOf(card));
            emit(SchieberMessageNotifyTrump(p, jsColorOf(card), -1, -1));
        }
        const int trump = round.trump;
        if (jsIsColorTrump(trump) &&
            (card == jsCardOf(trump, jsOber) || card == jsCardOf(trump, jsKing))) {
            if (stoeckPlayer == jsNoPlayer) {
                stoeckPlayer = p;
            } else if (stoeckPlayer == p) {
                const jsSuits stoeck = suitsOf({{jsCardOf(trump, jsKing), 2, jsNoRank}});
                game.suit(p, stoeck);
                emit(SchieberMessageNotifySuits(p, stoeck));
            }
        }
        if (game.getNumCardsPlayed() == 3) {
            const int best = game.getBestSuitsPlayer(announced);
            if (best != jsNoPlayer) {
                game.suit(best, announced[best]);
                emit(SchieberMessageNotifySuits(best, announced[best]));
            }
        }
        game.playCard(p, card);
        emit(SchieberMessageNotifyCard(p, card));
        if (game.getNumCardsPlayed() % 4 == 0) {
            game.endTrick();
            emit(SchieberMessageNotifyEndTrick());
            if (game.getNumCardsPlayed() < 36) game.startNewTrick();
        }
    }

    int firstLegal() const {
        const jsHand legal = game.getLegalHand();
        for (int c : legal.cards)
            if (c != jsNoCard) return c;
        return jsNoCard;
    }

    // Plays `cards` cards (the rest of the round by default), each seat its
    // first legal card, announcing Weis in the first trick.
    void playOn(int cards = 36) {
        for (int i = 0; i < cards && game.getNumCardsPlayed() < 36; i++) {
            announce();
            play(firstLegal());
        }
    }

    void endRound() {
        game.endRound();
        emit(SchieberMessageNotifyMoEndRound());
    }

    void emit(const SchieberMessage& msg) { messages.push_back(msg.clone()); }

    int stoeckPlayer = jsNoPlayer;
    int bestSuitValue = 0;
    jsSuits announced[4];
};
