/*
 * Keeps one computer seat's model of the game in step with its record and turns requests into
 * submitted bids and cards. Events pass from the record through checks into the tracker, then to
 * the brain, so the brain reads a tracker that already contains the event. Own cards start in the
 * record's numbering and are translated once the trump is known; answers are translated back and
 * tested against the record. Three flags steer this: roundOpen says the tracker has dealt, usable
 * that the brain may answer, inStep that game totals need no reload. A failed check clears usable
 * and inStep, and simple fallbacks answer from the record instead.
 */
#include "SchieberJasserAdapter.h"

#include "JassAssert.h"
#include "SchieberJasser.h"
#include "jsTrick.h"

#include <cstdio>

namespace {

constexpr int kSidiRaise = 10; // a Sidi bid lies at least this much above the contract

// Does a Coiffeur variant admit the trump kind?
bool variantFits(int variant, jsTrump trump) {
    // Low variants name the kind directly, 6 and 7 accept every kind in the valid range, and 8 and
    // 9 accept either starting direction of Slalom or Gusti. A negative or higher number fits
    // nothing.
    if (variant >= 0 && variant <= jsTrumpBottomUp) return trump == variant;
    if (variant == 6 || variant == 7) return trump >= jsMinTrump && trump <= jsMaxTrumpPlus;
    if (variant == 8) return trump == jsTrumpSlalomTop || trump == jsTrumpSlalomBottom;
    if (variant == 9) return trump == jsTrumpGustiTop || trump == jsTrumpGustiBottom;
    return false;
}

// A kind that fits the variant.
jsTrump kindOfVariant(int variant) {
    // Variants 6 and 7 reach the last line and get top-down, one of the many kinds variantFits
    // admits for them. The result is a plain default with no regard to the hand.
    if (variant <= jsTrumpBottomUp) return variant;
    if (variant == 8) return jsTrumpSlalomTop;
    if (variant == 9) return jsTrumpGustiTop;
    return jsTrumpTopDown;
}

// Empty slots of the record's hand are skipped, so num is the count of real cards; handleDeal
// relies on this to detect a short deal.
CardList toCardList(const jsHand& hand) {
    CardList list;
    for (int c : hand.cards)
        if (jsIsCard(c) && list.num < jsNumHandCards) addCard(list, c);
    return list;
}

// The entries of a Weis record as StrongSuits; false when they do not fit one (more than three
// entries besides the Stöck).
bool toStrongSuits(const jsSuits& in, StrongSuits& out) {
    // The result is cleared first and filled as the loop runs, so after a false return it may hold
    // part of the Weis. Callers must discard it then, as selectTrump does by resetting its view.
    out = StrongSuits();
    for (int i = 0; i < in.numSuits; ++i) {
        const jsSuit& s = in.suits[i];
        if (!isValidSuit(s)) return false;
        // A run of two cards that is no four-of-a-kind is the Stöck. It is kept as a colour and
        // not counted in numSuits, so it takes no place from the other entries and a lone Stöck
        // leaves numSuits at 0.
        if (s.fourOf == jsNoRank && s.length == 2) {
            out.stoeckColor = jsColorOf(s.from);
            continue;
        }
        if (out.numSuits >= StrongSuits::maxSuits) return false;
        out.addSuit(Suit(s));
    }
    return true;
}

bool isSlalom(jsTrump t) {
    return t == jsTrumpSlalomTop || t == jsTrumpSlalomBottom;
}

bool isGusti(jsTrump t) {
    return t == jsTrumpGustiTop || t == jsTrumpGustiBottom;
}

} // namespace

SchieberJasserAdapter::SchieberJasserAdapter()
    : SchieberPlayer(Player::kindComputer),
      jasser(std::make_unique<SchieberJasser>(0, false, false)) {
    // The view points into this object's own record, which is one reason the adapter must not be
    // copied or moved.
    local.game = &mGame;
}

SchieberJasserAdapter::SchieberJasserAdapter(SchieberMessageHandler* table, int seat)
    : SchieberJasserAdapter() {
    mTable = table;
    mPlayer = seat;
}

SchieberJasserAdapter::~SchieberJasserAdapter() = default;

// ---------------------------------------------------------------------------------------------
// The tracker

void SchieberJasserAdapter::bindTracker() {
    // The tracker keeps a pointer to the rules it was built with. If that is not this record's
    // rules object, the whole tracker is replaced and its earlier round and totals are gone.
    if (tracker.rules != &mGame.rules) tracker = StrongRound(mGame.rules);
    tracker.coiffeurPlayed = mGame.coiffeurPlayed;
}

// Game totals from the record, for a tracker that missed the game's start or lost step.
void SchieberJasserAdapter::resyncTracker() {
    bindTracker();
    tracker.newGame();
    const jsRules& rules = mGame.rules;
    for (jsTeam t = 0; t < jsNumTeams; ++t) {
        tracker.pointsPlayedGame[t] = mGame.points[t];
        // With 1000 points to win and 640 in the record, the tracker is told that 360 are still
        // needed.
        if (rules.winPoints > 0) tracker.fPointsNeeded[t] = rules.winPoints - mGame.points[t];
        // The record stores Coiffeur points already multiplied by variant + 1, the tracker stores
        // them plain. Variant 4 with 500 in the record becomes 100 here; totalsAgree multiplies
        // back the same way.
        if (rules.isCoiffeur())
            for (int v = 0; v < kMaxCoiffeurVariants; ++v)
                tracker.coiffeurPoints[v][t] = mGame.coiffeurPoints[v][t] / (v + 1);
    }
    inStep = true;
}

void SchieberJasserAdapter::openTrackerRound() {
    // Cleared before the checks, so every early return leaves the round closed and handleDeal will
    // not start the brain on it.
    roundOpen = false;
    if (!mGame.hasRound()) return;
    bindTracker();
    // After a dropped model the game totals are reloaded before the deal; otherwise the old
    // disagreement would carry into the new round.
    if (!inStep) resyncTracker();
    const jsRound& r = mGame.getRound();
    if (r.numTricks <= 0) return;
    const jsPlayer first = r.getFirstPlayer();
    if (!jsIsPlayer(first)) return;
    // The first player and the seat after it stand for the two teams. When both have finished
    // their variants there is no round to open.
    if (tracker.isCoiffeur() && tracker.coiffeurFinished(first) &&
        tracker.coiffeurFinished(jsNextPlayer(first)))
        return;
    // The number comes from the record on each opening, so a tracker that missed rounds still
    // deals with the right one.
    tracker.numRound = mGame.numRounds - 1;
    tracker.doDeal(first);
    roundOpen = true;
}

void SchieberJasserAdapter::dropModel([[maybe_unused]] const char* why) {
#ifndef NDEBUG
    std::fprintf(stderr, "SchieberJasserAdapter: seat %d drops its model for the round: %s\n",
                 mPlayer, why);
#endif
    // The seat now answers from the record until handleDeal sets usable again, and the cleared
    // inStep makes the next opening reload the totals.
    usable = false;
    inStep = false;
}

// The checks of StrongRound::doCard and of its end of round, as a test.
bool SchieberJasserAdapter::trackerTakesCard(jsPlayer seat, int card, const char*& why) const {
    // Nothing is changed here, so a refused card leaves the tracker as it was. The conditions
    // depend on the number of cards already played, before this one is added.
    const int n = tracker.fNumPlayed;
    if (tracker.fTrump == jsNoTrump || n < 0 || n >= jsNumCards) {
        why = "a card outside the tracker's round";
        return false;
    }
    if (n == 0 && seat != tracker.fFirstPlayer) {
        why = "the round's first card does not come from its first player";
        return false;
    }
    // With 8 cards played the next must come from the winner of the second trick; with 9 it must
    // come from the seat after the one that played card 8.
    if (n > 0 && n % 4 == 0 && seat != tracker.fTrickOwner) {
        why = "the trick is not led by the last trick's winner";
        return false;
    }
    if (n % 4 != 0 && seat != jsNextPlayer(tracker.fPlayerHistory[n - 1])) {
        why = "a card out of turn";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (tracker.fCardHistory[i] == card) {
            why = "a card played twice";
            return false;
        }
    }
    // The last card also ends the round in the tracker, so what the Coiffeur settlement depends on
    // has to hold before that card is passed on.
    if (n == jsNumCards - 1 && tracker.isCoiffeur()) {
        const int v = tracker.coiffeurVariant;
        const jsTeam chooser = jsTeamOf(tracker.fFirstPlayer);
        if (v < 0 || v >= tracker.coiffeurVariants() || !mGame.coiffeurPlayed[v][chooser]) {
            why = "the round's variant is not marked as played";
            return false;
        }
        // Each of the two teams plays each variant once, so with ten variants round 20 is the
        // last, and by then no variant may be open for either team.
        if (tracker.numRound == 2 * tracker.coiffeurVariants()) {
            for (int u = 0; u < tracker.coiffeurVariants(); ++u) {
                if (!mGame.coiffeurPlayed[u][0] || !mGame.coiffeurPlayed[u][1]) {
                    why = "the last Coiffeur round leaves variants open";
                    return false;
                }
            }
            if (tracker.winner != jsNoTeam) {
                why = "a Coiffeur game won twice";
                return false;
            }
        }
    }
    return true;
}

bool SchieberJasserAdapter::totalsAgree() const {
    // In Coiffeur just the variant of the current round is compared: 120 plain points in variant 2
    // must appear in the record as 360. Other games compare the running totals of both teams.
    if (mGame.rules.isCoiffeur()) {
        const int v = tracker.coiffeurVariant;
        if (v < 0 || v >= kMaxCoiffeurVariants) return false;
        for (jsTeam t = 0; t < jsNumTeams; ++t)
            if (mGame.coiffeurPoints[v][t] != tracker.coiffeurPoints[v][t] * (v + 1)) return false;
        return true;
    }
    for (jsTeam t = 0; t < jsNumTeams; ++t)
        if (mGame.points[t] != tracker.pointsTotalGame(t)) return false;
    return true;
}

void SchieberJasserAdapter::checkTotals(const char* when) {
    // A model already dropped is not compared, since its tracker stopped following the round.
    if (!usable || totalsAgree()) return;
#ifndef NDEBUG
    std::fprintf(stderr, "SchieberJasserAdapter: seat %d: tracker and record disagree at %s\n",
                 mPlayer, when);
#else
    (void)when;
#endif
    dropModel("totals disagree");
}

// ---------------------------------------------------------------------------------------------
// Hooks

void SchieberJasserAdapter::handleNewGame() {
    bindTracker();
    tracker.newGame();
    // Record and tracker both start from nothing here, so the first round needs no reload of
    // totals.
    inStep = true;
    usable = false;
    roundOpen = false;
}

void SchieberJasserAdapter::handleNewRound() {
    // The tracker may deal now, but the brain waits until this seat's own cards arrive.
    usable = false;
    openTrackerRound();
}

void SchieberJasserAdapter::handleDeal(int player) {
    if (player != mPlayer) return;
    usable = false;
    // A tracker that already has a trump or cards belongs to an earlier deal, so the round is
    // opened afresh instead of being continued.
    if (!roundOpen || tracker.fNumPlayed != 0 || tracker.fTrump != jsNoTrump) openTrackerRound();
    if (!roundOpen) return;
    const jsRound& r = mGame.getRound();
    // Bids or a trump made before the cards arrived were never passed to the tracker, and the
    // brain would start with a gap.
    if (r.trump != jsNoTrump || r.sidiNumCalls > 0) {
        dropModel("a deal after the trump choice began");
        return;
    }
    if (mGame.rules.isSchieber()) {
        // A shift may already stand in the record when this seat gets its cards, so it is copied
        // here as well as in handleShift.
        tracker.shifted = r.shifted;
        if (mGame.rules.isSchieberVariant())
            tracker.fFirstPlayer = tracker.roundStarter = r.getFirstPlayer();
    }
    numDeferred = 0;
    local.seat = mPlayer;
    local.suits = StrongSuits();
    // Both lists are still in the record's numbering because no trump is known; handleTrump
    // translates them.
    local.dealtHand = toCardList(r.DealtHands[mPlayer]);
    local.hand = local.dealtHand;
    local.fLegal = CardList();
    if (local.dealtHand.num != jsNumHandCards) {
        dropModel("a deal of other than nine cards");
        return;
    }
    // The brain receives pointers to the tracker and the view, so both must be filled before this
    // call. The model counts as usable after it has started.
    jasser->newRound(&tracker, &local);
    usable = true;
}

void SchieberJasserAdapter::handleTrump() {
    if (!usable) return;
    const jsRound& r = mGame.getRound();
    const jsRules& rules = mGame.rules;
    if (tracker.fTrump != jsNoTrump || tracker.fNumPlayed != 0) {
        dropModel("a second trump");
        return;
    }
    if (rules.isSidi() && r.trump == jsNoTrump) return; // the auction goes on
    const jsTrump trump = r.trump;
    if (trump < jsMinTrump || trump > jsMaxTrumpPlus || !jsIsPlayer(r.getFirstPlayer()) ||
        !jsIsPlayer(r.coiffeurFirstPlayer)) {
        dropModel("a trump the tracker cannot take");
        return;
    }
    if (rules.isCoiffeur()) {
        const int v = r.coiffeurVariant;
        const jsPlayer first = r.getFirstPlayer();
        // The record must already have marked the variant as played by the chooser's team when
        // this hook runs; an unmarked one means the two are out of step.
        if (v < 0 || v >= tracker.coiffeurVariants() || !variantFits(v, trump) ||
            !mGame.coiffeurPlayed[v][jsTeamOf(first)]) {
            dropModel("a Coiffeur choice that does not fit");
            return;
        }
        // The starter of the choice and the seat that finally chose can differ, so they are read
        // from separate fields. The Sidi branch below reads the starter from the same
        // coiffeurFirstPlayer.
        tracker.roundStarter = r.coiffeurFirstPlayer;
        tracker.fFirstPlayer = first;
        tracker.barrel = r.barrel;
        tracker.doTrump(trump, v);
    } else {
        if (rules.trumpFactor[trump] <= 0) {
            dropModel("a trump kind that is not played");
            return;
        }
        if (rules.isSidi()) {
            tracker.roundStarter = r.coiffeurFirstPlayer;
            tracker.fFirstPlayer = r.getFirstPlayer();
        }
        // Must come before doTrump: once the tracker has a trump, followVariantChooser does
        // nothing.
        followVariantChooser();
        tracker.doTrump(trump);
    }
    // The hands follow the tracker into trump numbering before the brain is told, because it reads
    // them through the view during notifyTrump and later requests.
    CardList::translate(local.dealtHand, trump);
    CardList::translate(local.hand, trump);
    jasser->notifyTrump();
}

void SchieberJasserAdapter::handleShift() {
    // Coiffeur needs no mirrored shift: its chooser is read from the record when a trump is asked
    // for or announced.
    if (!usable || mGame.rules.isCoiffeur()) return;
    tracker.shifted = true;
    followVariantChooser();
}

// Schieber variant: the first round's chooser (the holder of card 27) is known to the other seats
// only from the trump or shift; the brain then starts the round again from the real chooser.
void SchieberJasserAdapter::followVariantChooser() {
    if (!mGame.rules.isSchieberVariant() || tracker.fTrump != jsNoTrump) return;
    const jsPlayer first = mGame.getRound().getFirstPlayer();
    if (!jsIsPlayer(first) || first == tracker.fFirstPlayer) return;
    tracker.fFirstPlayer = tracker.roundStarter = first;
    jasser->newRound(&tracker, &local);
}

void SchieberJasserAdapter::handleCard(int player, int card) {
    if (!usable) return;
    const char* why = nullptr;
    if (tracker.fTrump == jsNoTrump) {
        dropModel("a card before the tracker's trump");
        return;
    }
    // The tracker's history and the own hand use trump numbering, so the card is translated before
    // it is compared with either.
    const int c = tracker.translateIn(card);
    if (!trackerTakesCard(player, c, why)) {
        dropModel(why);
        return;
    }
    if (player == mPlayer) {
        if (!containsCard(local.hand, c)) {
            dropModel("an own card the seat does not hold");
            return;
        }
        CardList::removeCard(local.hand, c);
    }
    // The order matters: the tracker counts the card, deferred Weis are credited, and then the
    // brain draws its conclusions from the finished state.
    tracker.doCard(player, c);
    creditDeferredSuits();
    jasser->notifyCard(player, c);
}

// Under the Dornetta order the referee credits the Weis after the fourth card of the first trick,
// though it shows them before that card.
void SchieberJasserAdapter::creditDeferredSuits() {
    // Runs after every card but usually finds an empty list. Entries are added while three cards
    // lie, so the next accepted card, the fourth, credits and clears them.
    for (int i = 0; i < numDeferred; ++i) {
        tracker.addSuits(deferred[i].seat, deferred[i].suits);
        if (deferred[i].suits.stoeckColor != jsNoColor)
            tracker.addStoeck(jsTeamOf(deferred[i].seat));
    }
    numDeferred = 0;
}

void SchieberJasserAdapter::handleSuits(int player, const jsSuits& suits) {
    if (!usable) return;
    StrongSuits shown;
    if (tracker.fTrump == jsNoTrump || !toStrongSuits(suits, shown)) {
        dropModel("a Weis the tracker cannot take");
        return;
    }
    // A Stöck shown alone is credited at once. Other Weis wait when velmora is off and three cards
    // have been played; the brain hears of them immediately in either case.
    const bool loneStoeck = shown.numSuits == 0;
    if (!mGame.rules.velmora && !loneStoeck && tracker.fNumPlayed == jsNumPlayers - 1 &&
        numDeferred < jsNumPlayers) {
        deferred[numDeferred++] = {player, shown};
    } else {
        tracker.addSuits(player, shown);
        if (shown.stoeckColor != jsNoColor) tracker.addStoeck(jsTeamOf(player));
    }
    jasser->notifySuits(player, shown);
}

void SchieberJasserAdapter::handleEndTrick() {
    if (!usable) return;
    const int n = tracker.fNumPlayed;
    if (n <= 0 || n % 4 != 0) {
        dropModel("a trick end out of step");
        return;
    }
    const jsTrump trump = tracker.fTrump;
    // The contract is settled after the ninth trick, before handleEndRound compares the totals,
    // which would otherwise lack the Sidi result.
    if (tracker.isSidi() && n == jsNumCards) {
        const jsRound& r = mGame.getRound();
        if (!jsIsPlayer(r.sidiContractPlayer) || tracker.winner != jsNoTeam) {
            dropModel("a Sidi round the tracker cannot settle");
            return;
        }
        tracker.settleSidi(r.sidiContract, r.sidiContractPlayer, r.sidiFactor);
    }
    // Slalom turns the ranks after each trick except the last, so up to 32 cards played; Gusti
    // turns them once, after 20 cards or five tricks. Tracker, both hands and brain must turn
    // together, or the same number would mean different cards.
    if ((isSlalom(trump) && n <= jsNumCards - 4) || (isGusti(trump) && n == 20)) {
        tracker.renumberSlalom();
        CardList::reverse(local.dealtHand);
        CardList::reverse(local.hand);
        jasser->reverseRanks();
    }
}

void SchieberJasserAdapter::handleEndRound(int /*matchTeam*/) {
    if (!usable) return;
    // The brain closes its round before the checks, so it does so even when the model is then
    // dropped.
    jasser->endRound();
    const bool voidRound = tracker.fTrump == jsNoTrump && tracker.fNumPlayed == 0;
    if (tracker.fNumPlayed != jsNumCards && !voidRound) {
        dropModel("a round end before the last card");
        return;
    }
    // Without a chosen trump there is no variant whose points could be compared, so an abandoned
    // Coiffeur round ends here.
    if (voidRound && mGame.rules.isCoiffeur()) return;
    checkTotals("the end of a round");
}

void SchieberJasserAdapter::handleWin(int /*team*/) {
    // Coiffeur is compared per variant at the end of each round, not by a running game total.
    if (!mGame.rules.isCoiffeur()) checkTotals("the win");
}

void SchieberJasserAdapter::handleEndGame() {
    if (!mGame.rules.isCoiffeur()) checkTotals("the end of the game");
}

// ---------------------------------------------------------------------------------------------
// Requests

bool SchieberJasserAdapter::validTrump(int trump, int variant) const {
    // In Coiffeur the variant must still be open for this seat's team and admit the kind;
    // elsewhere the variant is ignored and a positive factor decides.
    const jsRules& rules = mGame.rules;
    if (trump < jsMinTrump || trump > jsMaxTrumpPlus) return false;
    if (rules.isCoiffeur())
        return variant >= 0 && variant < rules.coiffeurVariants() &&
               !mGame.coiffeurPlayed[variant][jsTeamOf(mPlayer)] && variantFits(variant, trump);
    return rules.trumpFactor[trump] > 0;
}

// The checks the referee makes of a Sidi call.
bool SchieberJasserAdapter::validSidiCall(int trump, int points) const {
    const jsRound& r = mGame.getRound();
    if (trump != jsNoTrump) {
        if (trump < jsMinTrump || trump > jsMaxTrumpPlus || mGame.rules.trumpFactor[trump] <= 0)
            return false;
        // Over a contract of 80 the lowest accepted bid is 90. Once the factor has left 1, after a
        // double, no further bid is possible.
        if (points < r.sidiContract + kSidiRaise || points > jsSidiMaxBid || r.sidiFactor != 1)
            return false;
    } else if (points == jsSidiDouble) {
        if (r.sidiContract <= 0 || r.sidiFactor != 1) return false;
    } else if (points != jsSidiPass) {
        return false;
    }
    return r.isValidSidiCall(mPlayer, points, trump);
}

void SchieberJasserAdapter::fallbackTrump() {
    const jsRules& rules = mGame.rules;
    // Chooses without looking at the cards: a pass in Sidi, the team's first open variant in
    // Coiffeur, otherwise the first kind with a positive factor.
    if (rules.isSidi()) {
        submitTrump(jsNoTrump, -1, jsSidiPass);
        return;
    }
    if (rules.isCoiffeur()) {
        for (int v = 0; v < rules.coiffeurVariants(); ++v) {
            if (mGame.coiffeurPlayed[v][jsTeamOf(mPlayer)]) continue;
            submitTrump(kindOfVariant(v), v, -1);
            return;
        }
        if (mGame.canShift(mPlayer)) submitShift();
        return;
    }
    for (jsTrump t = jsMinTrump; t <= jsMaxTrumpPlus; ++t) {
        if (rules.trumpFactor[t] <= 0) continue;
        submitTrump(t, -1, -1);
        return;
    }
}

void SchieberJasserAdapter::selectTrump() {
    const jsRound& r = mGame.getRound();
    if (!usable || tracker.fTrump != jsNoTrump) {
        fallbackTrump();
        return;
    }
    if (tracker.suitsAllowed()) {
        jsSuits offered;
        getSuits(r.Hands[mPlayer], offered, jsTrumpTopDown, mGame.rules);
        // Weis that do not fit leave the view with none instead of a partly filled list.
        if (!toStrongSuits(offered, local.suits)) local.suits = StrongSuits();
    }
    if (mGame.rules.isSidi()) {
        // Sidi bids come straight from the Trumper and the record's auction; the round's tracker
        // is not consulted. An invalid bid turns into a pass.
        answer = jasser->getTrumper().selectSidiTrump(mPlayer, r, mGame.rules);
        if (validSidiCall(answer.trump, answer.points))
            submitTrump(answer.trump, -1, answer.points);
        else
            fallbackTrump();
        return;
    }
    if (mGame.rules.isCoiffeur()) {
        // The tracker dealt with the round's first player, and handleShift ignores Coiffeur, so
        // the present chooser is copied before the brain values its hand.
        tracker.roundStarter = r.coiffeurFirstPlayer;
        tracker.fFirstPlayer = r.getFirstPlayer();
        tracker.barrel = r.barrel;
    }
    followVariantChooser();
    answer = jasser->chooseTrump();
    // No trump is the brain's wish to shift. A seat that may not shift has to name something,
    // which the fallback does.
    if (answer.trump == jsNoTrump) {
        if (mGame.canShift(mPlayer))
            submitShift();
        else
            fallbackTrump();
        return;
    }
    if (!validTrump(answer.trump, answer.variant)) {
        fallbackTrump();
        return;
    }
    submitTrump(answer.trump, mGame.rules.isCoiffeur() ? answer.variant : -1, -1);
}

void SchieberJasserAdapter::selectSuits(const jsSuits& suits) {
    // Everything offered is declared; the brain has no say in it.
    submitSuits(suits);
}

bool SchieberJasserAdapter::fallbackCard(int& card) const {
    // Uses the record alone, so it works without a model. It takes the first legal card and leaves
    // the argument untouched when there is none.
    const jsRound& r = mGame.getRound();
    jsHand legal;
    getLegal(r.Hands[mPlayer], legal, r.trump, mGame.getTrick());
    for (int c : legal.cards) {
        if (!jsIsCard(c)) continue;
        card = c;
        return true;
    }
    return false;
}

void SchieberJasserAdapter::selectCard() {
    if (usable) {
        const jsRound& r = mGame.getRound();
        const jsHand& hand = r.Hands[mPlayer];
        const char* why = nullptr;
        if (tracker.fTrump == jsNoTrump || tracker.fTrump != r.trump ||
            tracker.fNumPlayed != r.numPlayed || local.hand.num != hand.getNumCards()) {
            why = "the tracker is not at the record's card";
        } else {
            // The counts are already equal, so finding each own card in the record's hand is
            // enough to show that both hands match.
            for (int i = 0; i < local.hand.num && why == nullptr; ++i)
                if (!hand.containsCard(tracker.translateOut(local.hand.cards[i])))
                    why = "the hand differs from the record's";
        }
        if (why == nullptr) {
            jsHand legal;
            getLegal(hand, legal, r.trump, mGame.getTrick());
            // Legality is worked out in the record's numbering and translated for the brain, which
            // chooses from this list.
            local.fLegal = CardList();
            for (int c : legal.cards)
                if (jsIsCard(c) && local.fLegal.num < jsNumHandCards)
                    addCard(local.fLegal, tracker.translateIn(c));
            if (local.fLegal.num > 0) {
                int number = jsNoCard;
                jasser->requestCard(number);
                // The answer is translated back and must be among the legal cards. Anything else
                // ends in dropModel, and the fallback below still answers this same request.
                const jsCard card = jsIsCard(number) ? tracker.translateOut(number) : jsNoCard;
                if (card != jsNoCard && legal.containsCard(card)) {
                    submitCard(card);
                    return;
                }
            }
            why = "no legal card from the brain";
        }
        dropModel(why);
    }
    int card = jsNoCard;
    if (fallbackCard(card)) submitCard(card);
}
