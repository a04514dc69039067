#pragma once

#include <cstdint>

#include "JassTypes.h"
#include "MoPlayer.h"

class SchieberMessageHandler;
struct jsHand;

// The computer seat of Molotow. Beside its record it keeps a card memory
// (cards still out and who may hold them, colour counts, the trump, the
// current trick's lead colour and winning card), rebuilt at every deal, and
// chooses each card by a fixed score over the candidates; only the discard
// adds a random term, drawn from a generator restarted at every deal from the
// own hand. Messages that do not fit its record or its memory never stop it:
// asked for a card while it is to play, it always answers a legal one.
class MoComputerPlayer : public MoPlayer {
public:
    MoComputerPlayer();
    MoComputerPlayer(SchieberMessageHandler* table, int seat);

    void setTable(SchieberMessageHandler* table, int seat) override;

    // 0..n-1 from the seat's own generator; n must be at least 1.
    int random(int n);
    // Would the card beat the card now winning the trick?
    bool takes(jsCard card) const;
    // The highest trump still out (own included), -1 when none or no trump.
    jsCard determineMaxTrump() const;

    uint64_t getSeed() const { return seed; }
    // Bit s set: seat s may hold the card; 0 once played.
    int mayHold(jsCard card) const { return jsIsCard(card) ? mayHaveCard[card] : 0; }

protected:
    void handleDeal(int player) override;
    void handleTrump(int player, int trump) override;
    void handleCard(int player, int card) override;
    void selectSuits(const jsSuits& suits) override;
    void selectCard() override;

private:
    // Each choice gives jsNoCard when the memory does not fit the record.
    jsCard selectTrumpColor(const jsHand& legal) const;
    jsCard selectCard1NoTrump() const;
    jsCard selectCard1Trump() const;
    jsCard reject(const jsHand& legal);
    jsCard selectCard234(const jsHand& legal) const;
    // Among the own cards just below `card` in its colour, with only played
    // cards between, the one with the most side points; `card` when none has more.
    jsCard equivalentLowerCard(jsCard card) const;

    bool own(jsCard card) const;
    bool othersMayHold(jsCard card) const { return (mayHaveCard[card] & othersSet) != 0; }
    int cardsInTrick() const;

    jsColor trickColor = jsNoColor;
    jsCard trickBest = jsNoCard;
    jsColor trump = jsNoColor;
    int numOut[jsNumColors] = {};
    int numMine[jsNumColors] = {};
    unsigned char mayHaveCard[jsNumCards] = {};
    unsigned char mySet = 0;
    unsigned char othersSet = 15;
    uint64_t seed = 0;
};
