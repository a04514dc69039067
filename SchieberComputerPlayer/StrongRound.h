#pragma once

#include "JassAssert.h"

#include "CardList.h"
#include "JassTypes.h"
#include "jsRules.h"

constexpr int kMaxCoiffeurVariants = 10;

// The round-state model of a Schieber, Coiffeur or Sidi game: the trick in play, the round's
// history and every team total, with cards in the trump-relative numbering. The owner feeds it
// legal events only; it holds no dynamic memory and every operation is a few table look-ups.
struct StrongRound {
    const jsRules* rules = nullptr; // not owned
    int gamesWon[jsNumTeams] = {0, 0};
    // The owner's Coiffeur marks [variant][team] (its game record's coiffeurPlayed); not owned.
    const bool (*coiffeurPlayed)[jsNumTeams] = nullptr;
    int numRound = 0;
    jsTeam winner = jsNoTeam;
    int fPointsNeeded[jsNumTeams] = {0, 0};
    int coiffeurPoints[kMaxCoiffeurVariants][jsNumTeams] = {};
    jsPlayer roundStarter = jsNoPlayer;
    int fPointsPlayedRound[jsNumTeams] = {0, 0};
    bool trickTaken[jsNumTeams] = {false, false};
    bool shifted = false;
    jsTrump fTrump = jsNoTrump;
    int coiffeurVariant = -1;
    int fNumPlayed = -1;
    jsPlayer fFirstPlayer = jsNoPlayer;
    int cardPoints[jsNumCards] = {}; // by card number in the current numbering
    int trumpIsColour = 0;
    bool barrel = false;
    int fInTrick = 0;
    int fTrickColor = jsNoColor;
    int fTrickCard = jsNoCard;
    jsPlayer fTrickOwner = jsNoPlayer;
    int fTrickPoints = 0;
    int pointsPlayedGame[jsNumTeams] = {0, 0};
    int pointsSuitedGame[jsNumTeams] = {0, 0};
    int pointsSidiGame[jsNumTeams] = {0, 0};
    int pointsSuitedRound[jsNumTeams] = {0, 0};
    int pointsSuitedPending[jsNumTeams] = {0, 0};
    int pointsSidiRound[jsNumTeams] = {0, 0};
    int toNumber[jsNumCards] = {}; // jsCard -> trump-relative number
    int toCard[jsNumCards] = {};   // and back
    jsPlayer fPlayerHistory[jsNumCards + 1] = {};
    int fCardHistory[jsNumCards] = {};

    StrongRound() = default; // unbound
    explicit StrongRound(const jsRules& rules);

    void newGame();
    void doDeal(jsPlayer first);
    // A Schieber or Sidi trump 0..9, or -1 for the shift to the partner.
    void doTrump(jsTrump trump);
    // The Coiffeur choice, or trump -1 to pass it to the next seat.
    void doTrump(jsTrump trump, int variant);
    void doCard(jsPlayer seat, int card);
    void addSuits(jsPlayer seat, const StrongSuits& suits);
    void addStoeck(jsTeam team);
    void settleSidi(int contract, jsPlayer holder, int factor);
    // After the tricks where a Slalom or Gusti round changes direction.
    void renumberSlalom();

    int translateIn(jsCard card) const {
        JASS_ASSERT(fTrump >= jsMinTrump && fTrump <= jsMaxTrumpPlus);
        JASS_ASSERT(jsIsCard(card));
        return toNumber[card];
    }
    jsCard translateOut(int number) const {
        JASS_ASSERT(fTrump >= jsMinTrump && fTrump <= jsMaxTrumpPlus);
        JASS_ASSERT(jsIsCard(number));
        return toCard[number];
    }

    // The cards of the hand that may be played now (both in the current numbering).
    void legalCards(const CardList& hand, CardList& legal) const;
    // The same rule on sets: the cards of `held` that may be played now.
    CardSet legalSet(CardSet held) const {
        JASS_ASSERT(fTrump != jsNoTrump);
        const CardSet trumps = trumpIsColour ? colourBits(0) : 0;
        if (fInTrick == 0 || (trumpIsColour && (held & ~trumps) == 0)) return held;
        JASS_ASSERT(fTrickColor >= jsMinColor && fTrickColor <= jsMaxColor);
        const CardSet lead = colourBits(fTrickColor);
        // The trump Under alone does not oblige a seat to follow trump.
        const CardSet follow = held & lead & ~(trumpIsColour ? cardBit(kTrumpJack) : 0);
        // Off a trump lead, a trump must beat a trump already in the trick.
        const CardSet beating = fTrickCard >= 9 ? trumps : trumps & ~(cardBit(fTrickCard + 1) - 1);
        return held & (lead | beating | (follow != 0 ? 0 : ~trumps));
    }

    int cardHistory(int i) const {
        JASS_ASSERT(i >= 0 && i < fNumPlayed);
        return fCardHistory[i];
    }
    // i < fNumPlayed; 36 after the round: the winner of the ninth trick.
    jsPlayer playerHistory(int i) const {
        JASS_ASSERT((i >= 0 && i < fNumPlayed) || (i == jsNumCards && fNumPlayed == jsNumCards));
        return fPlayerHistory[i];
    }

    bool isCoiffeur() const;
    bool isSidi() const;
    bool isTrumpRound() const { return fTrump >= 0 && fTrump <= jsMaxColor; }
    bool isNoTrumpRound() const { return fTrump >= jsTrumpTopDown && fTrump <= jsMaxTrumpPlus; }
    int coiffeurVariants() const;
    bool coiffeurFinished(jsPlayer seat) const;
    bool suitsAllowed() const;

    int pointsTotalGame(jsTeam team) const;
    int coiffeurTotal(jsTeam team) const;
    // Factored; 0 before the trump is set.
    int pointsRound(jsTeam team) const;

    void addPlayedPoints(jsTeam team, int points);
    void addSuitValue(jsTeam team, int value);
    void testAndSetWinner(jsTeam team);
    void setWinner(jsTeam team);

private:
    int factor() const;
    void setTables();
};
