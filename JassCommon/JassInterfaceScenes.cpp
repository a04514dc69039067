/*
 * Turns what happens in the game into card moves, bubbles, log lines and sounds on the table. The
 * event handlers animate one step at a time, while showGamePositionCommon rebuilds a whole
 * position from the round's data. Both give a card its place through a RenderPosition, and hands
 * are sorted by sortForShow. When a guest does not know the other hands, hiddenCards works out how
 * many cards each still holds and assignBacks picks card objects to lie there face down.
 * onNewRound resets the counts of won cards that onTrickWon goes on from, so it has to come before
 * the round's tricks.
 */
#include "Game.h"
#include "JassInterface.h"
#include "JassResources.h"
#include "TableSound.h"
#include "TableViewHost.h"
#include "TextProvider.h"

#include <algorithm>

namespace {

const wxColour gameLine(255, 200, 200);
const wxColour roundLine(200, 255, 200);
const wxColour plainLine(255, 255, 255);

RenderObject card(int c) { return {jrCard, c}; }

// Empty slots are fine, but a single value that is neither a card nor jsNoCard makes the callers
// refuse the whole hand, because the values are used as card numbers for the renderer.
bool validHand(const jsHand& hand) {
    return std::all_of(std::begin(hand.cards), std::end(hand.cards),
                       [](int c) { return c == jsNoCard || jsIsCard(c); });
}

wxString numberText(int value) { return wxString::Format("%i", value); }

}  // namespace

// Prepares player texts and position comments for a bubble. Control characters, line breaks among
// them, become spaces one for one, and the text is cut at outsideTextLimit characters.
wxString outsideText(const wxString& text) {
    wxString out;
    size_t n = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end() && n < JassInterface::outsideTextLimit;
         ++it, ++n) {
        const wxUniChar ch = *it;
        const wxUint32 v = ch.GetValue();
        out += (v < 0x20 || (v >= 0x7F && v < 0xA0)) ? wxUniChar(' ') : ch;
    }
    return out;
}

// In serious play the other hands stay in their stored order, since a sorted fan would hint at
// where each colour lies even with the cards face down.
void JassInterface::sortForShow(int seat, jsHand& hand) const {
    if (!(mSeriousPlay && seat != mOwnSeat)) hand.sort(mColorOrder, mRanksAscending);
}

wxString JassInterface::playerName(int seat) const { return JassResources::getInstance().getPlayerName(seat); }

// A setting of 0 still gives one mBubbleTime and a setting of 2 gives three; negative settings
// count as 0.
float JassInterface::bubbleLife() const {
    return mBubbleTime * float(std::max(0, JassResources::getInstance().mBubbleDuration) + 1);
}

// The dealer sits just before the player who leads the first trick: if seat 0 leads, (0 + 3) % 4
// gives seat 3. Without a round, a first trick or a valid leader the result is -1, and callers
// then use the deck instead of the dealer's place.
int JassInterface::dealer() const {
    if (mShownGame == nullptr || mShownGame->getNumRounds() == 0) return -1;
    const Round& round = mShownGame->getRound();
    if (round.getNumTricks() <= 0) return -1;
    const int first = round.getTrick(0).firstPlayer;
    return jsIsPlayer(first) ? (first + 3) % 4 : -1;
}

// An empty dealt hand is the sign that a guest was not told the cards. The own seat never counts
// as unknown.
bool JassInterface::handUnknown(const Round& round, int seat) const {
    return mOnlineRole == roleGuest && seat != mOwnSeat && round.getDealtHand(seat).getNumCards() == 0;
}

// Tells which cards a guest cannot place and how many each unknown hand still holds, after the
// first `card` cards of trick number `trick`. With trick 2 and card 1, tricks 0 and 1 count in
// full and one card of trick 2. Returns false, with out reset, when no hand is unknown.
bool JassInterface::hiddenCards(const Round& round, int trick, int card, HiddenCards& out) const {
    out = HiddenCards{};
    bool any = false;
    for (int s = 0; s < jsNumPlayers; ++s) any = any || handUnknown(round, s);
    if (!any) return false;
    // Starts with every card unknown and crosses off those seen in a trick or in a known hand.
    std::fill(std::begin(out.unknown), std::end(out.unknown), true);
    int played[jsNumPlayers] = {};
    for (int t = 0; t <= trick && t < round.getNumTricks(); ++t) {
        const jsTrick cards = round.getTrick(t);
        // An invalid leader is read as seat 0. For a complete trick the start makes no difference,
        // as all four seats are visited.
        const int first = jsIsPlayer(cards.firstPlayer) ? cards.firstPlayer : 0;
        for (int k = 0; k < (t < trick ? jsNumPlayers : std::min(card, jsNumPlayers)); ++k) {
            const int s = (first + k) % jsNumPlayers;
            if (!jsIsCard(cards.cards[s])) continue;
            out.unknown[cards.cards[s]] = false;
            played[s]++;
        }
    }
    for (int s = 0; s < jsNumPlayers; ++s) {
        // The count is the full hand less the cards the seat has played, kept from going below
        // zero. Known hands stay at 0 and so get no backs.
        if (handUnknown(round, s)) out.count[s] = std::max(0, jsNumHandCards - played[s]);
        for (int c : round.getDealtHand(s).cards)
            if (jsIsCard(c)) out.unknown[c] = false;
    }
    return true;
}

// Takes the last trick with all four places; places not yet played hold no card and are skipped.
// Before the first trick the index is -1, so nothing counts as played and each unknown hand is
// full.
bool JassInterface::hiddenCardsNow(HiddenCards& out) const {
    if (mShownGame == nullptr || mShownGame->getNumRounds() == 0) return false;
    return hiddenCards(mShownGame->getRound(), mShownGame->getNumTricks() - 1, jsNumPlayers, out);
}

// Chooses the card objects that lie as backs in the unknown hands. Which object is used says
// nothing about the real hand. Callers must have a renderer and go by the size of the lists, which
// can be shorter than the counts.
void JassInterface::assignBacks(const HiddenCards& hidden, std::vector<int> backs[jsNumPlayers]) const {
    bool taken[jsNumCards] = {};
    // This first pass covers all seats before any gap is filled, so that no seat takes an object
    // already lying in a later seat's hand.
    for (int s = 0; s < jsNumPlayers; ++s) {
        backs[s].clear();
        std::vector<std::pair<int, int>> kept;  // hand index, card
        for (int c = 0; c < jsNumCards && hidden.count[s] > 0; ++c) {
            const RenderPosition at = mViewRenderer->getCardPosition(c);
            if (hidden.unknown[c] && at.type == jrPosHand && at.player == s) kept.push_back({at.index, c});
        }
        // Sorting by hand index keeps the backs in their present order, so a new layout does not
        // make them change places.
        std::sort(kept.begin(), kept.end());
        // Surplus objects become free: with five lying there and a count of four, the first four
        // stay and the fifth can fill a gap elsewhere.
        for (size_t i = 0; i < kept.size() && int(i) < hidden.count[s]; ++i) {
            backs[s].push_back(kept[i].second);
            taken[kept[i].second] = true;
        }
    }
    // Runs on across the seats, so each further search starts where the last one stopped. The
    // taken marks keep an object from being given out twice.
    int next = 0;
    for (int s = 0; s < jsNumPlayers; ++s) {
        while (int(backs[s].size()) < hidden.count[s]) {
            while (next < jsNumCards && (!hidden.unknown[next] || taken[next])) ++next;
            // No unknown cards are left; the remaining lists stay as short as they are.
            if (next == jsNumCards) return;
            taken[next] = true;
            backs[s].push_back(next++);
        }
    }
}

// The object of a card played from an unknown hand may be lying anywhere, even as a back in
// another hand. It changes places with one of the seat's backs, so that the move to the trick
// starts from the right hand.
void JassInterface::takeFromBacks(int seat, int c) {
    const RenderPosition from = mViewRenderer->getCardPosition(c);
    HiddenCards hidden;
    if (!hiddenCardsNow(hidden) || !handUnknown(mShownGame->getRound(), seat)) return;
    // The object already lies in this hand, so there is nothing to exchange.
    if (from.type == jrPosHand && from.player == seat) return;
    std::vector<std::pair<int, int>> own;  // hand index, card
    for (int b = 0; b < jsNumCards; ++b) {
        const RenderPosition at = mViewRenderer->getCardPosition(b);
        if (hidden.unknown[b] && at.type == jrPosHand && at.player == seat) own.push_back({at.index, b});
    }
    if (own.empty()) return;
    std::sort(own.begin(), own.end());
    // Picks a back by the card number, which varies the place in the hand without a random number:
    // card 20 with nine backs takes index 20 % 9 = 2.
    const int back = own[size_t(c) % own.size()].second;
    // Both places are set directly, without an animation, and `from` was read beforehand. The back
    // takes over the card's old place, so the other hand keeps its number of cards.
    mViewRenderer->setObjectPosition(card(c), mViewRenderer->getCardPosition(back));
    mViewRenderer->setObjectPosition(card(back), from);
}

void JassInterface::hideTrumpSymbols() {
    for (int t = 0; t < jrNumTrumpSymbols; ++t) {
        mViewRenderer->setState({jrTrumpSymbol, t}, jrHidden, 0);
        mViewRenderer->setObjectPosition({jrTrumpSymbol, t}, {jrPosOffScreen});
    }
}

// Writes the cards of a Weis to out and returns how many. A sequence is counted down from its
// highest card: from 20 with length 3 gives 20, 19, 18. Four of a kind, marked by length 0, gives
// that rank in each colour. Anything else gives 0 cards.
int JassInterface::weisCards(const jsSuit& weis, int out[9]) {
    int n = 0;
    if (weis.fourOf == -1 && weis.from != -1 && weis.length > 2) {
        for (int i = 0; i < weis.length && i < 9; ++i)
            if (jsIsCard(weis.from - i)) out[n++] = weis.from - i;
    } else if (weis.length == 0 && weis.fourOf >= 0 && weis.fourOf < jsNumRanks) {
        for (int colour = 0; colour < jsNumColors; ++colour) out[n++] = jsCardOf(colour, weis.fourOf);
    }
    return n;
}

// Shows a bubble at a seat, or at no seat for -1, and returns the renderer time at which it ends.
// Without a renderer the result is 0; with a seat out of range it is the present time and nothing
// is shown.
float JassInterface::showText(const wxString& text, int seat, const int* cards, int cardCount, int trumpSymbol,
                              const bool* seatFlags, bool alert) {
    if (mViewRenderer == nullptr) return 0.0f;
    const float clock = mViewRenderer->getClock();
    if (seat < -1 || seat > 3) return clock;
    int shown[jsNumCards];
    int count = 0;
    // Invalid entries are dropped, so the bubble gets a dense list of cards.
    for (int i = 0; cards != nullptr && i < cardCount && count < jsNumCards; ++i)
        if (jsIsCard(cards[i])) shown[count++] = cards[i];
    if (trumpSymbol < -1 || trumpSymbol >= jrNumTrumpSymbols) trumpSymbol = -1;
    mViewRenderer->showSpeechBubble(seat, text, count > 0 ? shown : nullptr, count, trumpSymbol, seatFlags, alert);
    const RenderObject bubble{jrBubble, seat};
    mViewRenderer->setState(bubble, jrActive, 0);
    const float life = bubbleLife();
    // The bubble takes the first tenth of its life to move into place; the hiding below is delayed
    // until its whole life is over.
    mViewRenderer->placeObject(bubble, 0, 0, 0.1f * life, {jrPosBubble, seat, 0}, {jrPosBubble, seat, 1});
    mViewRenderer->setState(bubble, jrHidden, life);
    const float end = clock + life;
    // Keeps the latest end, so a short bubble cannot shorten the time noted for a longer one.
    mBubbleEndTime = std::max(mBubbleEndTime, end);
    return end;
}

void JassInterface::showPlayerText(int seat, const wxString& text) {
    showText(outsideText(text), seat, nullptr, 0, -1, nullptr, false);
}

// Sets up the picture alone. A caller whose buttons need an answer must set mDialogState
// afterwards, or onMouseUp cannot tell what was asked.
void JassInterface::showDialog(const wxString& text, bool ok, bool cancel, bool yes, bool no,
                               RenderPosition from) {
    if (mViewRenderer == nullptr) return;
    int buttons[4];
    int count = 0;
    const bool wanted[4] = {ok, cancel, yes, no};
    // Passes on the numbers of the wanted buttons: yes and no without the others gives {2, 3} and
    // a count of 2.
    for (int b = 0; b < 4; ++b)
        if (wanted[b]) buttons[count++] = b;
    mViewRenderer->showDialog(text, buttons, count);
    mViewRenderer->setState({jrDialog, 0}, jrShown, 0);
    mViewRenderer->placeObject({jrDialog, 0}, 0, 0, mDialogTime, from, {jrPosDialog, 0, 1});
}

// Resets mDialogState even without a renderer. Whoever still needs to know which question was open
// must copy it before the call.
void JassInterface::hideDialog() {
    if (mViewRenderer != nullptr)
        mViewRenderer->moveObject({jrDialog, 0}, jrHidden, 0, mDialogTime, {jrPosCentrePoint});
    mDialogState = noDialog;
}

// Lays out a seat's hand as the shown game has it now, moving the cards that are not yet in place.
// With force they move even if their place is unchanged. exceptCard is left out, for a card that
// is already on its way to the trick.
void JassInterface::showHand(int seat, bool force, int exceptCard) {
    if (mViewRenderer == nullptr || mShownGame == nullptr || mShownGame->getNumRounds() == 0) return;
    if (!jsIsPlayer(seat)) return;
    HiddenCards hidden;
    if (handUnknown(mShownGame->getRound(), seat) && hiddenCardsNow(hidden)) {
        // An unknown hand is laid out with backs, and exceptCard plays no part in it.
        std::vector<int> backs[jsNumPlayers];
        assignBacks(hidden, backs);
        const int count = int(backs[seat].size());
        for (int i = 0; i < count; ++i) {
            const RenderPosition target{jrPosHand, seat, i, count, 0, true};
            if (force || !(mViewRenderer->getCardPosition(backs[seat][i]) == target))
                mViewRenderer->moveObject(card(backs[seat][i]), 0, 0, mCardTime, target);
        }
        return;
    }
    jsHand hand = mShownGame->getHand(seat);
    if (!validHand(hand)) return;
    sortForShow(seat, hand);
    // The count shrinks only if the hand really holds the card: eight cards with the exception
    // among them are laid out as seven, without a gap.
    const bool skipOne = exceptCard != jsNoCard && hand.containsCard(exceptCard);
    const int count = hand.getNumCards() - (skipOne ? 1 : 0);
    int i = 0;
    for (int c : hand.cards) {
        if (c == jsNoCard || c == exceptCard) continue;
        // The index goes up for cards that are laid out, not for empty slots, so it runs from 0 to
        // count - 1.
        const RenderPosition target{jrPosHand, seat, i++, count, 0, faceDownFor(seat)};
        if (force || !(mViewRenderer->getCardPosition(c) == target))
            mViewRenderer->moveObject(card(c), 0, 0, mCardTime, target);
    }
}

void JassInterface::setOpenCards(bool open) {
    if (mOpenCards == open) return;
    mOpenCards = open;
    // Turns over just the cards in the other hands whose side no longer matches faceDownFor. The
    // own hand, the trick and the won cards are left as they are.
    for (int c = 0; mViewRenderer != nullptr && c < jsNumCards; ++c) {
        RenderPosition place = mViewRenderer->getCardPosition(c);
        if (place.type != jrPosHand || place.player == mOwnSeat || place.faceDown == faceDownFor(place.player))
            continue;
        place.faceDown = faceDownFor(place.player);
        mViewRenderer->moveObject(card(c), 0, 0, mCardTime, place);
    }
}

void JassInterface::setHandCurved(bool curved) {
    if (mViewRenderer == nullptr) return;
    mViewRenderer->setHandCurved(curved);
    // The places stay the same when the curve changes, so without force showHand would find
    // nothing to move.
    showHand(mOwnSeat, true, jsNoCard);
}

// Sets the mode and brings the hands, the two mode symbols, the pointing hand and the navigation
// buttons into line with it. Symbol 7 stands for cheat play and symbol 8 for serious play; the
// visible one names the present mode, and a click on it changes to the other.
void JassInterface::setPlayMode(bool serious, bool relayHands) {
    mSeriousPlay = serious;
    // Comes after mSeriousPlay is set, because sortForShow orders the other hands by it.
    if (relayHands)
        for (int s = 0; s < jsNumPlayers; ++s) showHand(s, false, jsNoCard);
    if (mMainFrame == nullptr || mViewRenderer == nullptr) return;
    JassRenderer& r = *mViewRenderer;
    const auto navigation = [&r](int state) {
        r.setState({jrHelperHand, 0}, state, 0);
        for (int b = 0; b < 6; ++b) r.setState({jrWindButton, b}, state, 0);
    };
    // Tested before the serious flag: online play shows neither mode symbol and no navigation,
    // whatever the flag says.
    if (mOnlineRole != roleLocal) {
        r.setState({jrSymbol, 8}, jrHidden, 0);
        r.setState({jrSymbol, 7}, jrHidden, 0);
        navigation(jrHidden);
    } else if (serious) {
        r.setState({jrSymbol, 8}, jrActive, 0);
        r.setState({jrSymbol, 7}, jrHidden, 0);
        navigation(jrHidden);
        // Cards opened during cheat play would otherwise stay open in serious play.
        setOpenCards(false);
    } else {
        r.setState({jrSymbol, 8}, jrHidden, 0);
        r.setState({jrSymbol, 7}, jrActive, 0);
        navigation(jrActive);
    }
}

void JassInterface::hideScoreboard() {
    // Moves the board only if it is zoomed, so a repeated call has no effect on it. showScoreboard
    // mirrors this.
    if (mBoardZoomed && mViewRenderer != nullptr)
        mViewRenderer->moveObject({jrBoard, 0}, 0, 0, mBoardTime, {jrPosBoard});
    mBoardZoomed = false;
}

// The flag changes at once, although the board starts to move only after the delay.
void JassInterface::showScoreboard(float delay) {
    if (!mBoardZoomed && mViewRenderer != nullptr)
        mViewRenderer->moveObject({jrBoard, 0}, 0, delay, mBoardTime, {jrPosBoardZoomed});
    mBoardZoomed = true;
}

void JassInterface::initScene() {
    if (mViewRenderer == nullptr) return;
    JassRenderer& r = *mViewRenderer;
    // Comes first, so that moves still running do not carry on into the cleared table.
    r.stopAnimations();
    r.setState({jrBoard, 0}, jrHidden, 0);
    for (int c = 0; c < jsNumCards; ++c) r.moveObject(card(c), 0, 0, 1.0f, {jrPosDeck, 0, c});
    for (int t = 0; t < jrNumTrumpSymbols; ++t) r.setState({jrTrumpSymbol, t}, jrHidden, 0);
    r.setState({jrHelperHand, 0}, jrHidden, 0);
    for (int b = 0; b < 6; ++b) r.setState({jrWindButton, b}, jrHidden, 0);
    // Bubble -1 belongs to no seat; it carries messages such as the round number and the winners.
    for (int s = -1; s < 4; ++s) r.setState({jrBubble, s}, jrHidden, 0);
    for (int type : {jrCarpet, jrSliderPanel, jrSliderNeedle, jrSliderButton, jrTrumpBubble, jrDialog})
        r.setState({type, 0}, jrHidden, 0);
    mDialogState = noDialog;
    setPlayMode(mSeriousPlay, false);
    // Has to follow setPlayMode, which can make symbol 7 or 8 active. The menu stays hidden until
    // onNewGame sets its states.
    for (int n = 0; n < jrNumSymbols; ++n) r.setState({jrSymbol, n}, jrHidden, 0);
    r.clearBoard();
    mImmediate = false;
    mReviewMode = false;
}

void JassInterface::onNewGame() {
    mTitle.clear();
    mOpenCards = false;
    mAutoContinueTime = noTime;
    // If the flag of the last game stayed set, zooming the board out would bring up the restart
    // question in the middle of the new game.
    mGameOverPending = false;
    mPendingWinner = -1;
    logLine(mTextProvider->getText("LOG_NEW_GAME"), gameLine);
    if (mViewRenderer == nullptr) return;
    JassRenderer& r = *mViewRenderer;
    r.setMyPlayer(mOwnSeat);
    r.setState({jrTable, 0}, jrShown, 0);
    r.setState({jrBoard, 0}, jrActive, 0);
    r.setObjectPosition({jrBoard, 0}, {jrPosBoard});
    r.setState({jrSliderPanel, 0}, jrHidden, 0);
    r.clearBoard();
    r.setObjectPosition({jrHelperHand, 0}, {jrPosHelperHand});
    for (int b = 0; b < 6; ++b) r.setObjectPosition({jrWindButton, b}, {jrPosWindButton, 0, b});
    r.setState({jrStatistics, 0}, jrHidden, 0);
    r.setObjectPosition({jrStatistics, 0}, {jrPosStatistics});
    if (JassResources::getInstance().mShowCarpet) {
        r.setState({jrCarpet, 0}, jrShown, 0);
        r.setObjectPosition({jrCarpet, 0}, {jrPosCarpet});
    }
    const bool online = mOnlineRole != roleLocal;
    const bool viewer = mMainFrame != nullptr && mMainFrame->isViewerShown();
    // One state for each menu symbol in order. The 0 at symbols 7 and 8 means not set here, as
    // setPlayMode decides them below. Symbols 10 and 11 follow the viewer: 10 while it is closed,
    // 11 while it is open, and neither in online play.
    const int states[jrNumSymbols] = {
        jrActive, jrHidden, jrActive, jrHidden, jrActive, jrActive, jrActive, 0, 0, jrHidden,
        online || viewer ? jrHidden : jrActive, !online && viewer ? jrActive : jrHidden, jrHidden};
    for (int n = 0; n < jrNumSymbols; ++n) {
        r.setObjectPosition({jrSymbol, n}, {jrPosMenu, 0, n});
        if (states[n] != 0) r.setState({jrSymbol, n}, states[n], 0);
    }
    // Comes last, after the own seat is set and the objects are in place, and also lays out the
    // hands again.
    setPlayMode(mSeriousPlay, true);
}

void JassInterface::onNewRound() {
    hideScoreboard();
    const int rounds = mShownGame != nullptr ? mShownGame->getNumRounds() : 0;
    const wxString line = mTextProvider->getText("LOG_ROUND") + " " + numberText(rounds);
    logLine(line, roundLine);
    showText(line, -1, nullptr, 0, -1, nullptr, false);
    // The first round has no shuffling sound.
    if (rounds >= 2) mSound->playEffect("SHUFFLE", true);
    // onTrickWon takes the next place in a pile from these counts, so they have to start at 0 in
    // each round.
    std::fill(std::begin(mWonCardCount), std::end(mWonCardCount), 0);
    if (mViewRenderer == nullptr) return;
    // The cards gather face down at the dealer's won cards, the same place from which dealCards
    // starts. While the dealer is not known, both use the deck.
    const int from = dealer();
    for (int c = 0; c < jsNumCards; ++c) {
        mViewRenderer->setState(card(c), jrShown, 0);
        const RenderPosition pile = from >= 0 ? RenderPosition{jrPosWonTricks, from, c, 0, 0, true}
                                              : RenderPosition{jrPosDeck, 0, c, 0, 0, true};
        mViewRenderer->moveObject(card(c), 0, 0, 0.8f * mNewRoundTime, pile);
    }
    hideTrumpSymbols();
}

void JassInterface::dealHand(int seat) {
    if (mViewRenderer == nullptr || mShownGame == nullptr || mShownGame->getNumRounds() == 0) return;
    if (!jsIsPlayer(seat)) return;
    jsHand hand = mShownGame->getRound().getDealtHand(seat);
    if (!validHand(hand)) return;
    sortForShow(seat, hand);
    // The slots come from the hand as dealt, but the fan is spaced for the number of cards the
    // seat holds now.
    dealCards(seat, hand.cards, jsNumHandCards, mShownGame->getHand(seat).getNumCards(), 0.0f);
    // A guest is dealt its own hand only: the others get their backs with it, the packets
    // going round the table from the own seat.
    HiddenCards hidden;
    // Backs are dealt along with the own hand, and only if some hand is unknown.
    if (seat != mOwnSeat || !hiddenCardsNow(hidden)) return;
    std::vector<int> backs[jsNumPlayers];
    assignBacks(hidden, backs);
    for (int s = 0; s < jsNumPlayers; ++s) {
        const int count = int(backs[s].size());
        // Each seat further round starts a quarter of mDealTime later: with own seat 1, seat 2
        // waits 0.25, seat 3 waits 0.5 and seat 0 waits 0.75. Seats with a known hand have no
        // backs and are skipped.
        if (count > 0) dealCards(s, backs[s].data(), count, count, float((s - seat + 4) % 4) * 0.25f * mDealTime);
    }
}

// Deals a hand in packets of three from the dealer's pile. slots is the length of the array, which
// may have empty entries, while count is the hand size used for the layout. The renderer must
// exist.
void JassInterface::dealCards(int seat, const int* cards, int slots, int count, float stagger) {
    const int from = dealer();
    // The seat's turn in the deal, 0 for the seat after the dealer.
    const int k = from >= 0 ? ((seat - from - 1) % 4 + 4) % 4 : seat;
    for (int i = 0; i < std::min(slots, jsNumHandCards); ++i) {
        const int c = cards[i];
        if (c == jsNoCard) continue;
        // Packet number 0 to 2. The pile index gives every packet its own three places: for the
        // seat after the dealer the first packet has 11 to 13, for the next seat 8 to 10, and the
        // following packet lies 12 higher.
        const int g = i / 3;
        const int pileIndex = 11 + i % 3 + 12 * g - 3 * k;
        mViewRenderer->setState(card(c), jrShown, 0);
        mViewRenderer->setObjectPosition(card(c), from >= 0 ? RenderPosition{jrPosWonTricks, from, pileIndex, 0, 0, true}
                                                            : RenderPosition{jrPosDeck, 0, pileIndex, 0, 0, true});
        // The packet with the highest pile index leaves first: slots 6 to 8 start at once, 3 to 5
        // after 4 * mDealTime and 0 to 2 after 8 * mDealTime. As a flight takes 2 * mDealTime, one
        // packet has landed before the seat's next one starts.
        mViewRenderer->moveObject(card(c), 0, float(8 - 4 * g) * mDealTime + stagger, 2.0f * mDealTime,
                                  {jrPosHand, seat, i, count, 0, faceDownFor(seat)});
    }
}

// Announces the trump in the log and in a bubble and moves its symbol to the marker. player -1
// means that nobody in particular chose it; a negative variant means that there is no multiplier
// to show.
void JassInterface::onTrump(int player, int trump, int variant) {
    // If the message names no trump, the round is asked. If that gives no valid trump either,
    // nothing is shown.
    if (trump == jsNoTrump && mShownGame != nullptr && mShownGame->getNumRounds() > 0)
        trump = mShownGame->getRound().getTrump();
    if (trump < 0 || trump > jsMaxTrumpPlus || player < -1 || player > 3) return;
    const wxString name = mTextProvider->suitName(trump);
    wxString line;
    if (player == -1)
        line = mTextProvider->format("LOG_TRUMP", {name}, TextProvider::lineLimit);
    else if (variant < 0)
        line = mTextProvider->format("LOG_TRUMPS", {playerName(player), name}, TextProvider::lineLimit);
    else
        line = mTextProvider->format("LOG_TRUMPS_VARIANT", {playerName(player), name, variant},
                                     TextProvider::lineLimit);
    logLine(line, plainLine);
    // The variant counts from 0, so variant 1 is shown as "(x 2)".
    const wxString bubble = variant >= 0 ? name + " (x " + numberText(variant + 1) + ")" : name;
    showText(bubble, player, nullptr, 0, trump, nullptr, false);
    if (mViewRenderer == nullptr) return;
    // Clears the symbol of an earlier announcement, so that just the new one is on the table.
    hideTrumpSymbols();
    const RenderObject symbol{jrTrumpSymbol, trump};
    mViewRenderer->setState(symbol, jrShown, 0);
    if (player == -1) {
        mViewRenderer->placeObject(symbol, 0, 0, mTrumpTime, {jrPosCentrePoint}, {jrPosTrumpMarker, 0});
    } else {
        int count = mShownGame != nullptr ? mShownGame->getHand(player).getNumCards() : 0;
        HiddenCards hidden;
        // For a guest the count of an unknown hand comes from hiddenCards. It is needed so that
        // the symbol starts from the right place in the fan.
        if (hiddenCardsNow(hidden) && hidden.count[player] > 0) count = hidden.count[player];
        mViewRenderer->placeObject(symbol, 0, 0, mTrumpTime, {jrPosHand, player, 4, count, 4, faceDownFor(player)},
                                   {jrPosTrumpMarker, player});
    }
}

void JassInterface::onShift(int shifter, int partner) {
    if (!jsIsPlayer(shifter) || !jsIsPlayer(partner)) return;
    const wxString line = mTextProvider->format("LOG_SHIFTS", {playerName(shifter)}, TextProvider::lineLimit);
    logLine(line, plainLine);
    showText(line, shifter, nullptr, 0, -1, nullptr, false);
    if (mViewRenderer == nullptr) return;
    const RenderObject symbol{jrTrumpSymbol, 14};
    mViewRenderer->setState(symbol, jrShown, 0);
    // The symbol wanders from the shifter's marker to the partner's, showing who has to choose
    // now.
    mViewRenderer->placeObject(symbol, 0, 0, mTrumpTime, {jrPosTrumpMarker, shifter}, {jrPosTrumpMarker, partner});
}

// Offers the Weis to the user with a yes or no dialog. Without pauses everything offered is
// accepted at once and no dialog opens.
void JassInterface::askSuits(const jsSuits& offered) {
    if (mNoPause) {
        suitsSelected(offered);
        return;
    }
    showDialog(mTextProvider->getText("LOG_CHOOSE_SUIT"), false, false, true, true, {jrPosCentrePoint});
    mDialogState = weisQuestion;
    // Kept for the answer: onMouseUp sends this back on yes, and with numSuits set to 0 on no.
    mPendingSuits = offered;
    if (mViewRenderer == nullptr) return;
    // The whole hand is darkened first; the loop below then lifts the offered cards and lights
    // them up again. In the other order they would end up dark.
    if (mShownGame != nullptr)
        for (int c : mShownGame->getHand(mOwnSeat).cards)
            if (jsIsCard(c)) mViewRenderer->setState(card(c), jrDarkened, 0);
    for (int w = 0; w < std::clamp(offered.numSuits, 0, jsMaxSuits); ++w) {
        int cards[9];
        const int n = weisCards(offered.suits[w], cards);
        for (int i = 0; i < n; ++i) {
            RenderPosition place = mViewRenderer->getCardPosition(cards[i]);
            place.lift = 3;
            mViewRenderer->moveObject(card(cards[i]), 0, 0, mCardTime, place);
            mViewRenderer->setState(card(cards[i]), jrShown, 0);
        }
    }
}

// trickIndex is the card's turn in the trick, 0 to 3. Anything out of range is ignored as a whole,
// without a move or a sound.
void JassInterface::onCardPlayed(int seat, int trickIndex, int c) {
    if (mViewRenderer == nullptr || !jsIsPlayer(seat) || !jsIsCard(c) || trickIndex < 0 || trickIndex > 3) return;
    // In online play the click has already moved the own card.
    const bool clicked = seat == mOwnSeat && mOnlineRole != roleLocal && !mNoPause;
    // Has to come before the move, which starts from wherever the card object lies.
    takeFromBacks(seat, c);
    if (!clicked) mViewRenderer->moveObject(card(c), 0, 0, mCardTime, {jrPosTrick, seat, trickIndex});
    mCardLandTime = mViewRenderer->getClock() + mCardTime;
    mViewRenderer->setState(card(c), jrShown, 0);
    // Closes the gap in the hand. No card is excepted here, so the shown game must already have
    // taken the card out of the hand; otherwise it would be moved back there.
    showHand(seat, false, jsNoCard);
    mSound->playEffect("CARD", true);
}

void JassInterface::onCalls(int seat, int value) {
    if (!jsIsPlayer(seat)) return;
    logLine(mTextProvider->format("LOG_CALLS", {playerName(seat), value}, TextProvider::lineLimit), plainLine);
    showText(numberText(value), seat, nullptr, 0, -1, nullptr, false);
}

// Announces a seat's Weis: a heading and one log line for each, and a single bubble with all the
// texts joined by the word for "and".
void JassInterface::onSuits(int seat, const jsSuits* suits, int trump, bool alert) {
    if (suits == nullptr || suits->numSuits <= 0 || !jsIsPlayer(seat)) return;
    logLine(mTextProvider->format("LOG_SUITS", {playerName(seat), ""}, TextProvider::lineLimit), plainLine);
    const wxString joint = " " + mTextProvider->getText("AND") + " ";
    wxString text;
    // Marks instead of a list, so a card that belongs to two Weis appears once in the bubble, and
    // the cards come in ascending order.
    bool inBubble[jsNumCards] = {};
    for (int w = 0; w < std::min(suits->numSuits, jsMaxSuits); ++w) {
        const wxString weis = mTextProvider->weisText(suits->suits[w], trump);
        logLine("  " + weis, plainLine);
        text += (w > 0 ? joint : wxString()) + weis;
        int cards[9];
        const int n = weisCards(suits->suits[w], cards);
        for (int i = 0; i < n; ++i) inBubble[cards[i]] = true;
    }
    int cards[jsNumCards];
    int count = 0;
    for (int c = 0; c < jsNumCards; ++c)
        if (inBubble[c]) cards[count++] = c;
    showText(text, seat, cards, count, -1, nullptr, alert);
}

void JassInterface::onTrickWon(int winner, jsTrick trick) {
    if (!jsIsPlayer(winner)) return;
    logLine(mTextProvider->format("LOG_STICH_GOES_TO", {playerName(winner)}, TextProvider::lineLimit), plainLine);
    for (int s = 0; mViewRenderer != nullptr && s < jsNumPlayers; ++s) {
        if (!jsIsCard(trick.cards[s])) continue;
        // The count is used as the place in the winner's pile and then raised: a winner's first
        // trick takes places 0 to 3, the next one 4 to 7.
        mViewRenderer->moveObject(card(trick.cards[s]), 0, 0, 1.0f,
                                  {jrPosWonTricks, winner, mWonCardCount[winner]++, 0, 0, true});
    }
    mSound->playEffect("TRICK", true);
}

// Team 0 is seats 0 and 2, team 1 is seats 1 and 3. Without pauses nothing is shown and no restart
// is prepared here.
void JassInterface::onWinners(int team) {
    if (mNoPause || (team != 0 && team != 1)) return;
    mGameOverPending = true;
    // Passed to nextGame if the user answers the restart question with yes.
    mPendingWinner = team;
    const wxString line =
        mTextProvider->format("WINNERS_ARE", {playerName(team), playerName(team + 2)}, TextProvider::lineLimit);
    logLine(line, gameLine);
    bool flags[4] = {};
    flags[team] = flags[team + 2] = true;
    showText(line, -1, nullptr, 0, -1, flags, false);
    // The board zooms in once the bubble is gone. Zooming it out again leads to the restart
    // question in toggleBoardZoom.
    showScoreboard(bubbleLife());
}

void JassInterface::onEndOfGame() {
    mGameOverPending = true;
    logLine(mTextProvider->getText("LOG_END_OF_GAME"), gameLine);
    if (mViewRenderer != nullptr) mViewRenderer->setState({jrHelperHand, 0}, jrHidden, 0);
}

void JassInterface::askCard(const jsHand& legal) {
    logLine(mTextProvider->getText("LOG_CHOOSE_CARD"), plainLine);
    jsHand own;
    // Without a shown game the hand stays empty, so the loops over it do nothing.
    own.clear();
    if (mShownGame != nullptr) own = mShownGame->getHand(mOwnSeat);
    const auto darkenOwn = [&](int state) {
        for (int c : own.cards)
            if (jsIsCard(c)) mViewRenderer->setState(card(c), state, 0);
    };
    if (mViewRenderer != nullptr) {
        // The whole hand comes first and the legal cards after it, as their jrActive has to
        // replace this state. Illegal cards cannot be clicked either way; mDarkenIllegal decides
        // just how they look.
        darkenOwn(mDarkenIllegal ? jrDarkened : jrShown);
        for (int c : legal.cards)
            if (jsIsCard(c)) mViewRenderer->setState(card(c), jrActive, 0);
        mViewRenderer->setState({jrHelperHand, 0}, mSeriousPlay ? jrHidden : jrActive, 0);
    }
    if (!mNoPause) return;
    // Autoplay takes the advisor's answer only when it is a legal card; else the user is asked.
    const SchieberMessage* answer = mAdvisorManager.getLastMessage();
    // The type must be checked before the cast below, since the last message can be of another
    // kind.
    if (answer == nullptr || answer->type != notifyCard) return;
    const int choice = static_cast<const SchieberMessageNotifyCard*>(answer)->card;
    if (!jsIsCard(choice) || !legal.containsCard(choice)) return;
    // Leaves the hand as after a click by the user: dark, so that no second card can be chosen.
    if (mViewRenderer != nullptr) darkenOwn(jrDarkened);
    cardClicked(choice);
}

// Shows the call and, unless it is 0, the bonus after it. The bubble lasts mBonusTime and is not
// counted in mBubbleEndTime, unlike those of showText.
void JassInterface::onBonus(int seat, int call, int bonus) {
    if (mViewRenderer == nullptr || seat < -1 || seat > 3) return;
    const wxString text = bonus == 0 ? numberText(call)
                                     : numberText(call) + ", " + mTextProvider->getText("BONUS") + ": " +
                                           numberText(bonus);
    mViewRenderer->showSpeechBubble(seat, text, nullptr, 0, -1, nullptr, false);
    const RenderObject bubble{jrBubble, seat};
    mViewRenderer->setState(bubble, jrActive, 0);
    mViewRenderer->placeObject(bubble, 0, 0, 0.1f * mBonusTime, {jrPosBubble, seat, 0}, {jrPosBubble, seat, 1});
    mViewRenderer->setState(bubble, jrHidden, mBonusTime);
}

// Puts the table into a stored position without playing the steps in between. It first works out a
// target place for each card, then moves the cards that are not there yet. An invalid position
// changes nothing.
void JassInterface::showGamePositionCommon(Game* game, const GamePosition& position, int seat,
                                           bool noLegalWithoutTrump, const wxString& comment, int trumpFromCard) {
    if (game == nullptr || !position.isValid(*game)) return;
    // Messages still waiting belong to the earlier state of the table and would otherwise be
    // played on top of this position.
    clearMessageQueue();
    mNextMessageTime = mMessageClock;
    mShownPosition = position;
    mShownGame = game;
    if (mViewRenderer == nullptr) return;
    JassRenderer& r = *mViewRenderer;
    for (int t = 0; t < jrNumTrumpSymbols; ++t) r.setState({jrTrumpSymbol, t}, jrHidden, 0);
    r.setState({jrDialog, 0}, jrHidden, 0);
    r.setState({jrBoard, 0}, jrActive, 0);

    const Round& round = game->getRound(position.round);
    RenderPosition target[jsNumCards];
    for (int c = 0; c < jsNumCards; ++c) {
        // Starting from the present place means that a card not assigned below stays where it is,
        // merely without its lift.
        target[c] = r.getCardPosition(c);
        target[c].lift = 0;
        r.setState(card(c), jrShown, 0);
    }
    int trump = round.getTrump();
    const bool roundStart = position.trick == 0 && position.card == 0;
    // trumpFromCard counts the cards of the round: with 8, trick 1 and card 3 make 7, so no trump
    // applies yet. At the start of a round there is no trump in any case.
    if (position.trick * 4 + position.card < trumpFromCard || roundStart) trump = jsNoTrump;

    jsHand hands[jsNumPlayers];
    for (int s = 0; s < jsNumPlayers; ++s) {
        hands[s] = round.getDealtHand(s);
        for (int& c : hands[s].cards)
            if (!jsIsCard(c)) c = jsNoCard;
        sortForShow(s, hands[s]);
    }
    for (int t = 0; t < position.trick; ++t) {
        const jsTrick trick = round.getTrick(t);
        // Tricks completed before the trump applied are judged without it: with trumpFromCard 8,
        // these are tricks 0 and 1.
        const int winner = getWinner(trick, t < trumpFromCard / 4 ? jsNoTrump : trump, t);
        for (int s = 0; s < jsNumPlayers; ++s) {
            const int c = trick.cards[s];
            if (!jsIsCard(c)) continue;
            hands[s].removeCard(c);
            // The card has left the hand even if no winner can be found; then it just gets no
            // place among the won cards.
            if (!jsIsPlayer(winner)) continue;
            target[c].type = jrPosWonTricks;
            target[c].player = winner;
            target[c].faceDown = true;
        }
    }
    // The position's trick as far as it is played.
    jsTrick current;
    current.clear();
    int next = jsNoPlayer;
    if (position.trick < round.getNumTricks()) {
        const jsTrick trick = round.getTrick(position.trick);
        current.firstPlayer = trick.firstPlayer;
        if (jsIsPlayer(trick.firstPlayer)) {
            for (int k = 0; k < position.card; ++k) {
                const int s = (trick.firstPlayer + k) % 4;
                const int c = trick.cards[s];
                if (!jsIsCard(c)) continue;
                current.cards[s] = c;
                hands[s].removeCard(c);
                target[c] = {jrPosTrick, s, k};
            }
            // The seat whose turn it is. After four cards this comes round to the leader again,
            // which is why the marking of legal cards below also asks for position.card < 4.
            next = (trick.firstPlayer + position.card) % 4;
        }
    }
    for (int s = 0; s < jsNumPlayers; ++s) {
        const int count = hands[s].getNumCards();
        int i = 0;
        // The places are given after the played cards are removed, so the rest of each hand closes
        // up without gaps.
        for (int c : hands[s].cards)
            if (c != jsNoCard) target[c] = {jrPosHand, s, i++, count, 0, faceDownFor(s)};
    }
    HiddenCards hidden;
    // Comes last because assignBacks needs to know what was played up to this position. The backs
    // then replace whatever place these objects had been given.
    if (hiddenCards(round, position.trick, position.card, hidden)) {
        std::vector<int> backs[jsNumPlayers];
        assignBacks(hidden, backs);
        for (int s = 0; s < jsNumPlayers; ++s)
            for (size_t i = 0; i < backs[s].size(); ++i)
                target[backs[s][i]] = {jrPosHand, s, int(i), int(backs[s].size()), 0, true};
    }
    // Lights up the cards the seat may play if it is its turn. With noLegalWithoutTrump and no
    // trump yet, the whole hand stays dark.
    if (jsIsPlayer(seat) && next == seat && position.card < 4) {
        for (int c : hands[seat].cards)
            if (c != jsNoCard) r.setState(card(c), jrDarkened, 0);
        if (!(trump == jsNoTrump && noLegalWithoutTrump)) {
            jsHand legal;
            legal.clear();
            legalCardsAt(hands[seat], trump, current, legal);
            // Checked against the hand again, so that a card lying elsewhere cannot become
            // clickable.
            for (int c : legal.cards)
                if (jsIsCard(c) && hands[seat].containsCard(c)) r.setState(card(c), jrActive, 0);
        }
    }
    for (int c = 0; c < jsNumCards; ++c)
        if (!(r.getCardPosition(c) == target[c])) r.moveObject(card(c), 0, 0, 1.0f, target[c]);
    if (!comment.empty()) showText(outsideText(comment), -1, nullptr, 0, -1, nullptr, false);
}
