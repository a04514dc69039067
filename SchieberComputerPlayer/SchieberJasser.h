#pragma once

#include <cstdint>

#include "Reject.h"
#include "SchJasser.h"
#include "Trumper.h"

struct Conventions;

// The brain's per-round state: its random state, the answer under construction and what it
// knows of the round. Cards are in the tracker's trump numbering.
struct JasserState {
    uint64_t seed = 0;
    uint64_t handSeed = 0; // seed right after the hand was mixed in
    int cardToPlay = jsNoCard;
    Reason reason = rsNoReason;

    uint8_t mayHaveCard[jsNumCards] = {}; // per card the seats (bit s) that may hold it; 0 played
    uint8_t mySet = 0, partnerSet = 0, prevSet = 0, nextSet = 0, opponentsSet = 0, othersSet = 0;
    jsPlayer me = jsNoPlayer, myPartner = jsNoPlayer, prevPlayer = jsNoPlayer,
             nextPlayer = jsNoPlayer;
    jsPlayer trumpMaker = jsNoPlayer;

    int numTrumpsOut = 0;  // trumps not yet played, own included
    int numTrumpsMine = 0; // own trumps (colour-trump rounds)
    int numMine[jsNumColors] = {};
    int trumpsPlayed[jsNumPlayers] = {};
    int numFatOut = 0; // cards worth more than 9 points not yet played
    int wantColour[jsNumPlayers] = {-1, -1, -1, -1};
    int firstDiscard[jsNumPlayers] = {-1, -1, -1, -1};
    int secondDiscard[jsNumPlayers] = {-1, -1, -1, -1};
    uint8_t isVoid[jsNumPlayers][jsNumColors] = {};

    bool ourGame = false;
    bool endgame = false;
    bool bockOpened = false;
    int trickBestBefore = jsNoCard; // best card of the trick before the latest card

    int sidiColour[jsNumPlayers] = {-1, -1, -1, -1};
    int sidiBid[jsNumPlayers] = {};
    bool sidiJump[jsNumPlayers] = {};
    int sidiTrumps[jsNumPlayers] = {};
    bool sidiMarked = false;

    int roundDifference = 0; // own minus other points of the last round
};

// The card-play brain: seeded random state, card knowledge, the card choice and the helpers
// its tactics share. It owns its Trumper and Reject, not the tracker, the view or the
// conventions.
class SchieberJasser : public SchJasser, private JasserState {
public:
    // fillTables: the trump choice names the kind with the fewest samples (see Trumper); false
    // for every seat that plays.
    SchieberJasser(uint64_t seedBase, bool fillTables, bool explore);
    ~SchieberJasser() override;
    SchieberJasser(const SchieberJasser&) = delete;
    SchieberJasser& operator=(const SchieberJasser&) = delete;

    void newRound(const StrongRound* round, const SeatView* local) override;
    void selectTrump(int& trump) override;
    void selectCoiffeurTrump(int& trump, int& variant) override;
    void notifyTrump() override;
    void getHandSuits(StrongSuits& suits) const override;
    void notifySuits(jsPlayer seat, const StrongSuits& suits) override;
    void requestCard(int& card) override;
    void notifyCard(jsPlayer seat, int card) override;
    void reverseRanks() override;
    void endRound() override;
    const char* getReasonText() const override;
    const char* getDebugTag() const override;
    void saveState() override;
    void restoreState() override;
    const StrongRound* getRound() const override { return round; }

    // The seat's trump decision: the kind or -1 to shift or pass on, the Coiffeur variant, and
    // the means the choice was valued from. Does not advance the seed.
    TrumpAnswer chooseTrump();
    const Trumper& getTrumper() const { return trumper; }
    // Not owned; the default agreements until re-pointed.
    void setConventions(const Conventions* c);
    const Conventions& getConventions() const { return *conventions; }
    const JasserState& state() const { return *this; }
    // Without tactics every card past the forced and equal ones is the seeded fallback: the
    // core-only player the strength comparison plays against.
    void setTactics(bool on) { tactics = on; }

    // One step of the generator; returns seed mod n.
    int random(int n);
    // 1 followed by one bit per card not yet played from rank 8 down: 1 own, 0 another's.
    int colourCode(jsColor colour) const;
    // Among the own cards equal for the play from card upward (and downward), the one with the
    // lowest (direction -1) or highest (+1) random score (seed mod 10) + 20 * points.
    int pickEquivalentUp(int card, int direction);
    int pickEquivalent(int card, int direction);
    // A random own card of ranks 0..3 of the colour, -1 none.
    int pickLowCard(jsColor colour);
    // Tricks the own side colours make for sure.
    int countSureTricks() const;
    // Lets the Reject choose the card to give away; sets cardToPlay and reason when it finds one.
    void discard(Reason why, double smear);

private:
    void step();
    bool mine(int card) const { return mayHaveCard[card] == mySet; }
    bool played(int card) const { return mayHaveCard[card] == 0; }
    int points(int card) const;
    int sidiContract() const;
    void choose(int card, Reason why);

    // The tactic chains by trick position; each sets cardToPlay and reason when it chooses.
    void requestCard1(); // SchieberJasserLead.cpp
    void requestCard2(); // SchieberJasserFollow.cpp, as are the third and fourth seat
    void requestCard3();
    void requestCard4();

    // Lead tactics (SchieberJasserLead.cpp).
    void tryTrumpsOnly1();         // only trumps left, or the top trump in the endgame
    void TryPullTrumps();          // draws the opponents' trumps
    void TryStrongestTrumpFirst(); // the opening lead of a colour-trump round
    void tryNoTrump1();            // the side-colour lead
    // What is known of one side colour still in play.
    struct SideColour {
        jsColor colour = 0;
        int numMine = 0, numOut = 0;
        int lowest = jsNoCard, highest = jsNoCard, second = jsNoCard; // own cards
        int topOut = jsNoCard;     // the highest card out
        int mineAboveOthers = 0;   // own cards above a card out
        int above = 0;             // cards out above the highest own
        int aboveOpponents = 0;    // of those, cards the partner cannot hold
        int topsAgainst = 0;       // top cards out that neither the partner nor this seat holds
        bool partnerMay = false, allPartner = true, nextMay = false, prevMay = false;
        bool bock() const { return topOut < highest; }
    };
    // A candidate lead: the highest weight is played.
    struct LeadChoice {
        long weight;
        int card;
        Reason why;
    };
    bool holdsBackBocks() const;
    SideColour surveyColour(jsColor colour) const;
    LeadChoice sideLead(const SideColour& v, bool holdBack, bool othersHoldTrumps);
    LeadChoice leadOurColourFirmly(const SideColour& v);
    LeadChoice leadOurColour(const SideColour& v, long R) const;
    LeadChoice leadBock(const SideColour& v, long R, bool othersHoldTrumps) const;
    long lowLeadWeight(const SideColour& v, long R) const;
    int lowLeadCard(const SideColour& v, bool othersHoldTrumps);
    void tryWall1();               // without a colour trump: runs of Bocks
    void tryStartNotrump1();       // without a colour trump: the low opening

    // Second-, third- and fourth-seat tactics (SchieberJasserFollow.cpp).
    bool partnerHasNoTrump() const; // the partner surely holds no trump
    void tryOnlyTwo2();
    void trySmearForPartner2();
    void tryTrumpAce2();
    void tryLastTrumps234();
    void tryTakeBock2();
    void tryNobodyElse2();
    void tryConfuse24();
    void tryKingSignal3();
    void tryOurColour3();
    void tryFirstTrickSidi3();
    void tryTakeOver3();
    void tryMatch3();
    void tryHighestCard3();
    bool fourthCanTake() const; // the fourth seat may beat the partner's card
    void tryBind3();
    void tryFourthCannotTake3();
    void tryCanTakeTrump34();
    void tryMustOrCannot4(bool allBeat);
    void tryCanTakeNoTrump4();

    // Slalom and Gusti play (SchieberJasserSlalom.cpp).
    void trySlalom1(); // lead: ranks the own colours while the order can turn
    void trySlalom2(); // second seat: takes the trick with the Bock

    void notifyCardTrump(jsPlayer seat, int card);
    // Knowledge drawn beyond the counts, voids and discards (SchieberJasserInference.cpp).
    void giveCard(int card, jsPlayer seat);
    void removeSeat(int card, jsPlayer seat);
    int heldTrumps(jsPlayer seat) const;
    void claimTrumps(jsPlayer seat);
    bool trickIsSafe(jsPlayer seat, int position) const;
    void inferFromFirstCard(jsPlayer seat, int card);
    void inferFromSidiBids();
    void inferAtTrump();
    void inferFromSuits(jsPlayer seat, const StrongSuits& suits);
    void inferFromRoundStart(jsPlayer seat, int card);
    void inferFromTrumpBefore(jsPlayer seat, int card);
    void inferFromTrumpAfter(jsPlayer seat, int card);
    void inferFromDiscard(jsPlayer seat, int card);
    void inferFromFollow(jsPlayer seat, int card);
    void inferFromLead(jsPlayer seat, int card);
    void inferFromTrickEnd(jsPlayer seat, int card);

    const StrongRound* round = nullptr;
    const SeatView* local = nullptr;
    const Conventions* conventions;
    uint64_t seedBase;
    bool explore;
    bool tactics = true;
    Trumper trumper;
    Reject reject;
    JasserState saved;
};
