/*
 * Turns the messages of a Schieber or Coiffeur game into what the user's seat shows, sounds and
 * counts, and turns clicks into answers. A message is first queued and later applied by
 * dispatchMessage, where the base class updates mGame and the hooks show the change. A request
 * sets mAwaiting; a click is taken only while it matches, and it is cleared before the answer is
 * submitted. While mImmediate is set, the hooks and requests show nothing. mShownProgress marks
 * how far the record has been shown, so that a replay does not add strikes or Weis counts again.
 */
#include "SchieberInterface.h"

#include "JassResources.h"
#include "SchieberJasserAdapter.h"
#include "SchieberMessage.h"
#include "TableSound.h"
#include "TextProvider.h"

#include <wx/dc.h>

#include <algorithm>
#include <memory>

namespace {

// Shares one number range with the trump kinds in the bubble and in the helper hand's target, so
// it has to stay outside 0 to jsNumTrumpKinds - 1.
constexpr int shiftChoice = 14;

GamePosition endPosition(const Game& game) {
    GamePosition p;
    p.setToEnd(&game);
    return p;
}

// Seat 3 gives 1. A seat of -1 would also give 1, so an unset seat has to be ruled out before.
int partnerOf(int seat) { return (seat + 2) % jsNumPlayers; }

// Lets a sheet be laid out when there is no device context to measure text with.
class ZeroMeasurer : public TextMeasurer {
public:
    wxSize measure(const wxString&, int) const override { return wxSize(0, 0); }
};

} // namespace

// The strike pair is borrowed and may be null; the advisor is owned and deleted in the destructor.
SchieberInterface::SchieberInterface(int* strikeCounts)
    : SchieberPlayer(Player::kindHuman), mStrikeCounts(strikeCounts) {
    mAdvisor = new SchieberJasserAdapter();
}

SchieberInterface::~SchieberInterface() {
    delete mAdvisor;
    mAdvisor = nullptr;
}

// A message addressed to another seat is not the seat's.
void SchieberInterface::handleSchieberMessage(const SchieberMessage* message, int seat) {
    if (seat == mPlayer) queueMessage(message);
}

// The advisor sits on the same seat but gets mAdvisorManager as its table, so its answers stay
// there for selectTrump to read instead of reaching the real table.
void SchieberInterface::setTable(SchieberMessageHandler* table, int seat) {
    Player::setTable(table, seat);
    if (mAdvisor != nullptr) mAdvisor->setTable(&mAdvisorManager, seat);
    mOwnSeat = seat;
    mShownGame = &mGame;
    mDetached = table == nullptr;
}

// Merges by taking the further state: the larger progress, a win shown by either seat, and the
// other's mountain prize only if this seat has none yet.
void SchieberInterface::takeShownProgress(const SchieberInterface& other) {
    mShownProgress = std::max(mShownProgress, other.mShownProgress);
    mWinShown = mWinShown || other.mWinShown;
    if (mMountainPrizeTeam < 0) mMountainPrizeTeam = other.mMountainPrizeTeam;
}

// The array compares from the left, so a later round outranks any number of cards: {3, 0, 0, 0} is
// above {2, 36, 9, 4}. Without a round the result is all zeros, which is still above the initial
// -1 values.
SchieberInterface::Progress SchieberInterface::progress() const {
    if (!mGame.hasRound()) return {0, 0, 0, 0};
    const jsRound& round = mGame.getRound();
    int ended = 0;
    for (int w : round.trickWinner)
        if (w != jsNoPlayer) ended++;
    // Stöck counts as one more entry, so its booking moves the progress on too.
    int weis = round.stoeckPlayer >= 0 ? 1 : 0;
    for (const jsSuits& s : round.Suits) weis += s.numSuits;
    return {mGame.numRounds, round.numPlayed, ended, weis};
}

// Applies one queued message. The order matters: the hooks run inside the base class call and
// compare the updated record with the old mShownProgress, so that mark may rise only afterwards,
// or fresh() would find nothing new.
void SchieberInterface::dispatchMessage(const SchieberMessage* message) {
    if (message == nullptr) return;
    if (message->type == notifyNewGame) {
        // No form lets the user bid in Sidi: the seat takes no part in such a game.
        mRefusedGame = static_cast<const SchieberMessageNotifyNewGame*>(message)->rules.isSidi();
        mAwaiting = Awaiting::nothing;
    }
    // A refused game stays refused until the next notifyNewGame; its messages, the opening one
    // included, never reach the record.
    if (mRefusedGame) return;
    // A game begun live is a new game: nothing of it has been shown yet.
    if (message->type == notifyNewGame && !mImmediate) {
        mShownProgress = {-1, -1, -1, -1};
        mWinShown = false;
    }
    // A new request voids the one before it; the select method called for it sets mAwaiting again
    // if the user is to answer.
    if (message->type == requestTrump || message->type == requestCard || message->type == requestSuits)
        mAwaiting = Awaiting::nothing;
    // Settled before the message is applied because handleWin reads it. A repeated notifyWin finds
    // mWinShown set and is shown without being counted.
    mFreshWin = message->type == notifyWin && !mWinShown;
    // The qualified call goes to the base class; the override in this class would queue the
    // message once more.
    SchieberPlayer::handleSchieberMessage(message, mPlayer);
    if (message->type == notifyWin) mWinShown = true;
    // The maximum keeps the mark from falling when an earlier stretch is played again: after round
    // 5 was shown, a replay of round 2 leaves it at 5.
    mShownProgress = std::max(mShownProgress, progress());
}

int SchieberInterface::getTrumpPlayer() const {
    return mGame.hasRound() ? mGame.getRound().getTrumpPlayer() : jsNoPlayer;
}

// Hooks.

void SchieberInterface::handleNewGame() {
    if (mImmediate) return;
    if (mViewRenderer != nullptr) mViewRenderer->showBoardButtons(nullptr, nullptr, 0, 0);
    onNewGame();
}

void SchieberInterface::handleNewRound() {
    if (mImmediate) return;
    onNewRound();
    redrawScoreboard();
}

void SchieberInterface::handleDeal(int player) {
    if (mImmediate) return;
    dealHand(player);
}

void SchieberInterface::handleTrump() {
    if (mImmediate) return;
    const jsRound& round = mGame.getRound();
    const int trumpPlayer = round.getTrumpPlayer();
    onTrump(trumpPlayer, round.trump, round.coiffeurVariant);
    if (coiffeur()) drawCoiffeurBoard(false);
    sound().announceTrump(trumpPlayer, round.trump);
}

void SchieberInterface::handleShift() {
    if (mImmediate) return;
    const jsRound& round = mGame.getRound();
    int shifter, chooser;
    if (coiffeur()) {
        // In Coiffeur the first player has already moved on to the chooser, so the shifter is
        // sought backwards: from chooser 0 to seat 3, then to 2 and 1 as long as the seat reached
        // has finished.
        chooser = round.getFirstPlayer();
        shifter = (chooser + 3) % jsNumPlayers;
        // Back over the seats whose team has played every variant, at most all three others.
        for (int step = 1; step < 3 && mGame.coiffeurFinished(shifter); step++)
            shifter = (shifter + 3) % jsNumPlayers;
    } else {
        // Otherwise the first player stays the one who shifted, and the partner chooses.
        shifter = round.getFirstPlayer();
        chooser = partnerOf(shifter);
    }
    sound().announceShift(shifter);
    onShift(shifter, chooser);
}

void SchieberInterface::handleCard(int player, int card) {
    if (mImmediate) return;
    const jsTrick& trick = mGame.getTrick();
    // Place in the trick, 0 for the lead. With first player 3, seat 1 gives (1 - 3 + 4) % 4 = 2;
    // adding jsNumPlayers keeps the remainder from going negative.
    const int place = (player - trick.firstPlayer + jsNumPlayers) % jsNumPlayers;
    onCardPlayed(player, place, card);
}

void SchieberInterface::handleSuitValue(int player) {
    if (mImmediate) return;
    const int value = mGame.getRound().suitCalls[player];
    onCalls(player, value);
    sound().announceCall(player, value);
}

void SchieberInterface::handleSuits(int player, const jsSuits& suits) {
    if (mImmediate) return;
    const int trump = mGame.getRound().trump;
    onSuits(player, &suits, trump, false);
    sound().announceWeis(player, suits, mGame.rules, trump);
    if (fresh()) countWeisStatistics(player, suits, mGame.rules);
}

void SchieberInterface::handleEndTrick() {
    if (mImmediate) return;
    const jsRound& round = mGame.getRound();
    const jsTrick& trick = mGame.getTrick();
    onTrickWon(getWinner(trick, round.trump, round.numTricks - 1), trick);
    // Match and mountain prize come before the redraw, because the Schieber sheet is drawn from
    // the strike counts they may change.
    checkMatch();
    if (!coiffeur()) {
        checkMountainPrize();
        redrawScoreboard();
    }
}

void SchieberInterface::handleEndRound(int) {
    if (mImmediate) return;
    redrawScoreboard();
    showScoreboard(0.0f);
}

void SchieberInterface::handleWin(int team) {
    // The team indexes the points and the strike pair, so anything but a real team is dropped.
    if (mImmediate || team < 0 || team >= jsNumTeams) return;
    const JassResources& res = JassResources::getInstance();
    // The losers' points decide the strikes: with 1000 to win, 499 brings winNoMountainPrize and
    // 500 brings win.
    const int half = mGame.rules.winPoints / 2;
    if (mFreshWin)
        addStrikes(team, mGame.points[1 - team] < half ? res.mStrikes.winNoMountainPrize : res.mStrikes.win);
    redrawScoreboard();
    onWinners(team);
    sound().announceWin(team);
    if (!mFreshWin) return;
    const bool isCoiffeur = coiffeur();
    JassResources::incrementCounter(isCoiffeur ? "/Stats/coiffeurplayed" : "/Stats/schieberplayed");
    // Played games count whoever wins, won games only for team 0.
    if (team == 0) JassResources::incrementCounter(isCoiffeur ? "/Stats/coiffeurwon" : "/Stats/schieberwon");
}

void SchieberInterface::handleEndGame() {
    if (mImmediate) return;
    // Without a target score the winner is worked out from the finished record; a negative result
    // announces nobody.
    if (mGame.rules.winPoints == 0 && !coiffeur()) {
        const int winner = fixedRoundsWinner(mGame);
        if (winner >= 0) {
            onWinners(winner);
            sound().announceWin(winner);
        }
    }
    onEndOfGame();
}

// Strikes and counters.

void SchieberInterface::addStrikes(int team, int strikes) {
    if (mStrikeCounts != nullptr) mStrikeCounts[team] += strikes;
}

void SchieberInterface::showTeamBubble(const char* key, int team, bool zoomBoard) {
    bool marked[jsNumPlayers] = {false, false, false, false};
    // Team t is made up of seats t and t + 2.
    marked[team] = marked[team + 2] = true;
    const wxString text = mTextProvider->format(key, {playerName(team), playerName(team + 2)});
    showText(text, -1, nullptr, 0, -1, marked, true);
    // The added 1 keeps the board up for at least one mBubbleTime, even with a duration setting of
    // 0.
    if (zoomBoard) showScoreboard(mBubbleTime * (JassResources::getInstance().mBubbleDuration + 1));
}

void SchieberInterface::checkMatch() {
    const jsRound& round = mGame.getRound();
    const int team = matchTeam(round);
    if (team < 0) return;
    // A shift leaves the first player in place while the partner chooses or, in Coiffeur, moves
    // the first player to the chooser. Either way that player's team named the trump, and a match
    // by the other team is a counter match.
    const bool counter = team != jsTeamOf(round.getFirstPlayer());
    if (fresh()) {
        const StrikeSettings& strikes = JassResources::getInstance().mStrikes;
        addStrikes(team, counter ? strikes.counterMatch : strikes.match);
    }
    sound().announceMatch(team, counter);
    showTeamBubble(counter ? "COUNTER_MATCH_OF" : "MATCH_OF", team, true);
}

void SchieberInterface::checkMountainPrize() {
    if (mGame.rules.winPoints == 0 || mMountainPrizeTeam >= 0) return;
    const int leader = mountainPrizeLeader(mGame.points, mGame.rules.winPoints);
    if (leader < 0) return;
    // Set whether or not the prize is fresh: it stops a second prize on later tricks, while the
    // strikes are added only when the record goes beyond what was shown.
    mMountainPrizeTeam = leader;
    if (fresh()) addStrikes(leader, JassResources::getInstance().mStrikes.mountainPrize);
    showTeamBubble("MOUNTAIN_PRIZE_OF", leader, false);
    sound().announceMountainPrize(leader);
}

void SchieberInterface::countWeisStatistics(int seat, const jsSuits& suits, const SuitRules& rules) {
    // The second bound keeps the index inside the array whatever numSuits says.
    for (int i = 0; i < suits.numSuits && i < jsMaxSuits; i++) {
        const wxString key = weisCounterKey(seat, suits.suits[i], rules);
        // An empty key means that this entry has no counter.
        if (!key.empty()) JassResources::incrementCounter(key);
    }
}

// Requests and answers.

void SchieberInterface::selectTrump() {
    // A seat without table only shows.
    if (mImmediate || mTable == nullptr) return;
    // In autoplay the advisor's last message is the answer, provided it is a trump within range or
    // a shift.
    if (mNoPause) {
        const SchieberMessage* answer = mAdvisorManager.getLastMessage();
        if (answer != nullptr && answer->type == notifyTrump) {
            const auto* m = static_cast<const SchieberMessageNotifyTrump*>(answer);
            if (0 <= m->trump && m->trump < jsNumTrumpKinds) {
                submitTrump(m->trump, m->variant, -1);
                return;
            }
        }
        if (answer != nullptr && answer->type == notifyShift) {
            submitShift();
            return;
        }
        // Without an answer of the advisor the user is asked.
    }
    // From here on clicks on the bubble or the board are accepted.
    mAwaiting = Awaiting::trump;
    // A row left from an earlier request would otherwise become the variant of this choice.
    mCoiffeurRow = -1;
    const jsRound& round = mGame.getRound();
    if (coiffeur()) {
        showText(mTextProvider->getText("LOG_CHOOSE_TRUMP"), -1, nullptr, 0, -1, nullptr, false);
        drawCoiffeurBoard(true);
        showScoreboard(0.0f);
    } else {
        // A trump already shifted cannot be shifted again, so the shift entry is left out.
        showTrumpChoices(0, jsNumTrumpKinds - 1, !round.shifted);
    }
    mDialogState = trumpChoice;
}

void SchieberInterface::showTrumpChoices(int first, int last, bool withShift) {
    if (mViewRenderer == nullptr) return;
    // One place more than there are trump kinds, for the shift entry.
    int choices[jsNumTrumpKinds + 1];
    int count = 0;
    // The range is clipped to real kinds. Coiffeur offers them whatever their factor; other games
    // leave out kinds with factor 0.
    for (int t = std::max(first, 0); t <= last && t < jsNumTrumpKinds; t++)
        if (coiffeur() || mGame.rules.trumpFactor[t] > 0) choices[count++] = t;
    if (withShift) choices[count++] = shiftChoice;
    mViewRenderer->showTrumpBubble(mTextProvider->getText("LOG_CHOOSE_TRUMP"), choices, count, nullptr);
    mViewRenderer->placeObject({jrTrumpBubble, 0}, jrShown, 0.0f, mDialogTime, {jrPosCentrePoint},
                               {jrPosTrumpBubble});
}

// Has to run before the answer is submitted: if the submission brings the next request at once,
// closing afterwards would wipe that one out. It also makes a second click find nothing to answer.
void SchieberInterface::closeTrumpRequest() {
    mAwaiting = Awaiting::nothing;
    if (mDialogState == trumpChoice) mDialogState = noDialog;
}

void SchieberInterface::trumpChoiceClicked(int choice) {
    if (mAwaiting != Awaiting::trump) return;
    if (mViewRenderer != nullptr)
        mViewRenderer->placeObject({jrTrumpBubble, 0}, jrHidden, 0.0f, mDialogTime, {jrPosTrumpBubble},
                                   {jrPosCentrePoint});
    if (choice == shiftChoice) {
        closeTrumpRequest();
        submitShift();
        return;
    }
    if (choice < 0 || choice >= jsNumTrumpKinds) return;
    int variant = -1;
    // Finds the variant of a Coiffeur choice. A row picked on the board wins; otherwise kinds up
    // to jsTrumpBottomUp are their own variant, 6 and 7 belong to variant 8, and higher ones to
    // variant 9.
    if (coiffeur()) {
        if (mCoiffeurRow >= 0)
            variant = mCoiffeurRow;
        else if (choice <= jsTrumpBottomUp)
            variant = choice;
        else
            variant = choice <= 7 ? 8 : 9;
    }
    closeTrumpRequest();
    submitTrump(choice, variant, -1);
}

void SchieberInterface::boardButtonClicked(int button) {
    if (mAwaiting != Awaiting::trump || !coiffeur()) return;
    const GamePosition end = endPosition(mGame);
    // Computed anew from the record, so that a click is checked against the variants open now.
    const CoiffeurButtons buttons = computeCoiffeurButtons(mGame, end, false, true, mOwnSeat);
    if (button <= 0 || button >= buttons.count || !buttons.enabled[button]) return;
    const int variants = mGame.coiffeurVariants();
    const bool shiftAllowed = !mGame.getRound().barrel;
    mCoiffeurRow = -1;
    // Buttons are numbered one above their variant: button 3 submits trump 2 as variant 2, with no
    // further choice needed.
    if (button <= 6) {
        closeTrumpRequest();
        submitTrump(button - 1, button - 1, -1);
    } else if (button <= 8) {
        // Variants 6 and 7 leave the trump open. The row is kept here until trumpChoiceClicked
        // reads it together with the kind picked.
        mCoiffeurRow = button - 1;
        showTrumpChoices(0, variants == 10 ? 9 : 5, shiftAllowed);
    } else if (buttons.values[button] == coiffeurShiftButton) {
        // The shift button comes right after the variants, at 9 when there are 8 and at 11 when
        // there are 10, so it is recognised by its value and not by its number.
        closeTrumpRequest();
        submitShift();
    } else {
        // Button 9 offers kinds 6 and 7, button 10 kinds 8 and 9. mCoiffeurRow stays -1, and the
        // variant follows from the kind picked.
        showTrumpChoices(button == 9 ? 6 : 8, button == 9 ? 7 : 9, shiftAllowed);
    }
    drawCoiffeurBoard(false);
    if (mBoardZoomed) hideScoreboard();
}

void SchieberInterface::selectSuits(const jsSuits& suits) {
    if (mImmediate || mTable == nullptr) return;
    // Must be set before the automatic answer too, since suitsSelected ignores an answer nobody
    // awaits.
    mAwaiting = Awaiting::suits;
    if (JassResources::getInstance().mRules.schieberAutoSuit != 0) {
        suitsSelected(suits);
        return;
    }
    askSuits(suits);
}

void SchieberInterface::suitsSelected(jsSuits suits) {
    if (mAwaiting != Awaiting::suits) return;
    mAwaiting = Awaiting::nothing;
    submitSuits(suits);
}

void SchieberInterface::selectCard() {
    // Without a seat there is no hand to index.
    if (mImmediate || mTable == nullptr || mPlayer < 0) return;
    mAwaiting = Awaiting::card;
    jsHand legal;
    getLegal(mGame.getRound().Hands[mPlayer], legal, mGame.getRound().trump, mGame.getTrick());
    askCard(legal);
}

// Returns true only if the card was taken. A refused card leaves the request open, so the user can
// pick another.
bool SchieberInterface::cardClicked(int card) {
    if (mAwaiting != Awaiting::card || !canTakeCard(mPlayer, card)) return false;
    mAwaiting = Awaiting::nothing;
    submitCard(card);
    return true;
}

void SchieberInterface::showHint(int kind, int trump, int trumpVariant, int) {
    if (kind != 5 && kind != 6) return;
    const bool shift = kind == 6;
    if (mViewRenderer != nullptr) {
        RenderPosition to;
        // With the bubble hidden in Coiffeur the hand points to the board: variant 3 is at button
        // 4, and the shift at the button after the last variant. Otherwise it points to an entry
        // of the bubble.
        if (coiffeur() && mViewRenderer->getState({jrTrumpBubble, 0}) == jrHidden) {
            const int variants = mGame.coiffeurVariants();
            to = {jrPosBoardButton, -1, shift ? variants + 1 : trumpVariant + 1};
        } else {
            to = {jrPosTrumpChoice, 0, shift ? shiftChoice : trump};
        }
        mViewRenderer->moveObject({jrHelperHand, 0}, 0, 0.0f, mHandTime, to);
    }
    if (shift)
        sound().trainerShift();
    else
        sound().trainerTrump(trump);
}

// Sheets.

void SchieberInterface::redrawScoreboard() {
    if (coiffeur())
        drawCoiffeurBoard(false);
    else
        drawSchieberBoard();
}

// Runs a layout between the begin and end of a board drawing and keeps its commands for lastSheet.
// Callers check mViewRenderer first. The measurers are declared before the drawing, so they
// outlive it.
void SchieberInterface::paintSheet(const std::function<void(BoardDrawing&, const wxRect&)>& layout) {
    wxDC* dc = nullptr;
    wxRect area;
    mViewRenderer->beginBoardDraw(dc, area);
    // Without a picture the sheet is still reckoned: the title and the leader follow it.
    const ZeroMeasurer none;
    std::unique_ptr<DCTextMeasurer> measurer;
    if (dc != nullptr) measurer = std::make_unique<DCTextMeasurer>(*dc);
    // The cast gives both branches the base type, so a reference is chosen and no measurer is
    // copied.
    BoardDrawing drawing(measurer ? static_cast<const TextMeasurer&>(*measurer) : none);
    layout(drawing, area);
    if (dc != nullptr) paintCommands(*dc, drawing.commands());
    mLastSheet = drawing.commands();
    mViewRenderer->endBoardDraw();
}

void SchieberInterface::drawSchieberBoard(const jsGame* game, const GamePosition* position) {
    if (mViewRenderer == nullptr) return;
    const jsGame& g = game != nullptr ? *game : mGame;
    const GamePosition at = position != nullptr ? *position : endPosition(g);
    mViewRenderer->showBoardButtons(nullptr, nullptr, 0, 0);
    for (int t = 0; t < jsNumTeams; t++) {
        // Team 0 is placed at 0.55 and team 1 at -0.10, with partners side by side in each row.
        const float y = 0.55f - 0.65f * t;
        mViewRenderer->setBlackBoardProfile(t, true, -0.31f, y, 0.17f);
        mViewRenderer->setBlackBoardProfile(t + 2, true, -0.09f, y, 0.17f);
    }
    SchieberSheet sheet;
    paintSheet([&](BoardDrawing& d, const wxRect& area) { sheet = layoutSchieberSheet(d, g, at, area, mStrikeCounts); });
    mTitle = sheet.title;
    mSheetLeader = sheet.leader;
}

void SchieberInterface::drawCoiffeurBoard(bool selection, const jsGame* game, const GamePosition* position) {
    if (mViewRenderer == nullptr) return;
    const jsGame& g = game != nullptr ? *game : mGame;
    const GamePosition at = position != nullptr ? *position : endPosition(g);
    const CoiffeurButtons buttons = computeCoiffeurButtons(g, at, position != nullptr, selection, mOwnSeat);
    mViewRenderer->showBoardButtons(buttons.values, buttons.enabled, buttons.count, buttons.rows);
    // Indexed by seat: partners 0 and 2 stand next to each other, then 1 and 3.
    static constexpr float profileX[jsNumPlayers] = {-0.06f, 0.21f, 0.07f, 0.34f};
    for (int seat = 0; seat < jsNumPlayers; seat++)
        mViewRenderer->setBlackBoardProfile(seat, true, profileX[seat], 0.62f, 0.12f);
    CoiffeurSheet sheet;
    paintSheet([&](BoardDrawing& d, const wxRect& area) { sheet = layoutCoiffeurSheet(d, g, at, area); });
    for (int i = 0; i < buttons.count; i++) {
        const RenderObject button{jrBoardButton, i};
        if (mViewRenderer->getState(button) == jrHidden) continue;
        // A disabled row keeps its look and takes no click.
        const bool clickable = selection && buttons.enabled[i];
        mViewRenderer->setState(button, clickable ? jrActive : (selection ? jrDarkened : jrShown), 0.0f);
    }
    // The reverse of its buttons: the board is active only while no variant is being chosen.
    mViewRenderer->setState({jrBoard, 0}, selection ? jrShown : jrActive, 0.0f);
    if (selection) mHoveredObject = RenderObject{};
    mTitle = sheet.title;
}

// Re-laying a position.

void SchieberInterface::showGamePosition(bool inViewer, Game* game, const GamePosition& position,
                                         const wxString& comment) {
    // A null game or one of another kind gives null here. The position is checked as well, because
    // it indexes the rounds below.
    const jsGame* g = dynamic_cast<const jsGame*>(game);
    if (g == nullptr || !position.isValid(*g)) return;
    showGamePositionCommon(game, position, mOwnSeat, true, comment, 0);
    const jsRound& round = g->rounds[position.round];
    const bool isCoiffeur = g->rules.isCoiffeur();
    if (mViewRenderer != nullptr) mViewRenderer->setState({jrTrumpBubble, 0}, jrHidden, 0.0f);
    if (isCoiffeur)
        drawCoiffeurBoard(false, g, &position);
    else
        drawSchieberBoard(g, &position);

    const jsPlayer first = round.getFirstPlayer();
    // At trick 0, card 0 the choice of trump is what there is to show; later positions show its
    // outcome.
    const bool started = position.trick != 0 || position.card != 0;
    if (started && mViewRenderer != nullptr) {
        if (round.trump >= 0 && round.trump < jsNumTrumpKinds) {
            const RenderObject symbol{jrTrumpSymbol, round.trump};
            mViewRenderer->setState(symbol, jrShown, 0.0f);
            mViewRenderer->setObjectPosition(symbol, {jrPosTrumpMarker, round.shifted ? partnerOf(first) : first});
        }
        // After the fourth card of the last trick the round is complete, so the scoreboard comes
        // to the front.
        if (position.trick == jsNumTricksPerRound - 1 && position.card == jsNumPlayers) {
            showScoreboard(0.0f);
        } else {
            hideScoreboard();
            mViewRenderer->setObjectPosition({jrBoard, 0}, {jrPosBoard});
        }
    }

    // The live end of the own record with a request still open: the seat asks it.
    const bool liveEnd = !inViewer && g == &mGame && position == endPosition(mGame) && keptRequest() != nullptr;
    if (!started && jsIsPlayer(first)) {
        // The user chooses as first player, or when the partner was first and shifted.
        const bool ownChoice =
            mOwnSeat >= 0 && (first == mOwnSeat || (first == partnerOf(mOwnSeat) && round.shifted));
        // At the live end the open request brings up its own choices at the bottom of this method.
        if (ownChoice && !liveEnd) {
            if (isCoiffeur) {
                drawCoiffeurBoard(true, g, &position);
                showScoreboard(0.0f);
            } else {
                const bool partnerShifted = first == partnerOf(mOwnSeat) && round.shifted;
                if (partnerShifted) onShift(first, mOwnSeat);
                if (!inViewer) showTrumpChoices(0, jsNumTrumpKinds - 1, !partnerShifted);
            }
        } else if (!ownChoice && round.trump >= 0) {
            if (round.shifted) onShift(first, partnerOf(first));
            onTrump(round.shifted ? partnerOf(first) : first, round.trump, -1);
        }
    }
    // The Weis of all seats appear once the first trick is full.
    if (position.trick == 0 && position.card == jsNumPlayers)
        for (int seat = 0; seat < jsNumPlayers; seat++) onSuits(seat, &round.Suits[seat], round.trump, false);

    // Stöck at the end of the trick in which the record booked it.
    if (!isCoiffeur && 0 <= round.trump && round.trump <= jsMaxColor && position.card == jsNumPlayers &&
        jsIsPlayer(round.stoeckPlayer) && round.stoeckTrick == position.trick + 1) {
        // stoeckTrick counts from 1 and position.trick from 0, so a value of 5 is shown after the
        // trick with index 4.
        jsSuits stoeck;
        stoeck.add({round.trump * jsNumRanks + jsKing, 2, jsNoRank});
        onSuits(round.stoeckPlayer, &stoeck, round.trump, false);
    }

    // Brings the live state in line with the position, so that play resumed here neither repeats
    // nor misses the prize. A viewer leaves that state alone.
    if (!inViewer) mMountainPrizeTeam = mountainPrizeTeamAt(*g, position);
    // Comes last because the trump bubble was hidden above and the request may need to show it
    // again.
    if (liveEnd) askKeptRequest();
}
