/*
 * Presents a game to the human at one seat and passes that seat's answers back. Messages are
 * queued on arrival and go through MoPlayer when dispatched; the handle... methods then show the
 * state of mGame with cards, score sheet and sounds. selectCard opens a request that one accepted
 * click closes. While mImmediate is set the handlers show nothing and ask nothing.
 */
#include "MoInterface.h"

#include "JassResources.h"
#include "MoScoreSheet.h"
#include "MoSeatShows.h"
#include "TableSound.h"

#include <algorithm>

namespace {

const char* const placeCounters[4] = {"/Stats/molonumberone", "/Stats/molonumbertwo", "/Stats/molonumberthree",
                                      "/Stats/molonumberfour"};
// One past the seats 0 to 3: table Weis is announced by this voice and not by a player.
constexpr int refereePerson = 4;

} // namespace

// mOwnedAdvisor holds the object, mAdvisor only points to it.
MoInterface::MoInterface() : MoPlayer(Player::kindHuman), mOwnedAdvisor(std::make_unique<MoComputerPlayer>()) {
    mAdvisor = mOwnedAdvisor.get();
}

MoInterface::~MoInterface() {
    clearMessageQueue();
    // The destructor body runs before the members are destroyed, so the pointer is reset while its
    // object still exists.
    mAdvisor = nullptr;
}

void MoInterface::setTable(SchieberMessageHandler* table, int seat) {
    MoPlayer::setTable(table, seat);
    // The advisor is given its own manager as its table, not the real one.
    mOwnedAdvisor->setTable(&mAdvisorManager, seat);
    mOwnSeat = seat;
    mShownGame = &mGame;
    mDetached = table == nullptr;
}

// The seat argument is ignored; dispatchMessage supplies mOwnSeat later.
void MoInterface::handleSchieberMessage(const SchieberMessage* message, int) {
    queueMessage(message);
}

void MoInterface::dispatchMessage(const SchieberMessage* message) {
    MoPlayer::handleSchieberMessage(message, mOwnSeat);
}

void MoInterface::redrawScoreboard() {
    drawScoreSheet(nullptr, nullptr);
}

bool MoInterface::cardClicked(int card) {
    if (mTable == nullptr || !mCardAsked || !mGame.canPlayCard(mPlayer, card)) return false;
    // Cleared before the card is submitted, so a second click finds no request and a new request
    // raised during submitCard is not wiped out. A refused click returns earlier and leaves the
    // request open.
    mCardAsked = false;
    submitCard(card);
    return true;
}

void MoInterface::suitsSelected(jsSuits suits) {
    if (mTable != nullptr) submitSuits(suits);
}

// Without a game it draws the own one, and without a position the end of that game. The result is
// the rank from the sheet, counted from 0.
int MoInterface::drawScoreSheet(const MoGame* game, const GamePosition* position) {
    const MoGame& g = game != nullptr ? *game : mGame;
    GamePosition at;
    if (position != nullptr)
        at = *position;
    else
        at.setToEnd(&g);
    MoSheet sheet;
    drawBoardSheet(mViewRenderer, [&](BoardDrawing& d, const wxRect& area) {
        sheet = layoutMoSheet(d, g, at, area, mOwnSeat);
        return sheet.layout;
    });
    mTitle = sheet.title;
    return sheet.rank;
}

void MoInterface::handleNewGame() {
    // Reset even in immediate mode, or the next game would be taken as already counted.
    mCounted = false;
    if (mImmediate) return;
    if (mViewRenderer != nullptr) mViewRenderer->showBoardButtons(nullptr, nullptr, 0, 0);
    onNewGame();
    redrawScoreboard();
}

void MoInterface::handleNewRound() {
    if (mImmediate) return;
    onNewRound();
}

void MoInterface::handleDeal(int seat) {
    if (mImmediate) return;
    dealHand(seat);
}

void MoInterface::handleTrump(int seat, int trump) {
    if (mImmediate) return;
    onTrump(seat, trump, -1);
    sound().announceRefereeTrump(trump);
}

void MoInterface::handleCard(int seat, int card) {
    if (mImmediate) return;
    const jsTrick& trick = mGame.getTrick();
    // The second argument is the card's place in the trick: seat 1 with leader 3 gives (1 - 3 + 4)
    // % 4 = 2, the third card. Without the + 4 the remainder would be negative.
    onCardPlayed(seat, (seat - trick.firstPlayer + 4) % 4, card);
    jsSuits table;
    jsPlayer winner;
    if (!tableSuits(mGame, table, winner)) return;
    onSuits(winner, &table, mGame.getRound().trump, true);
    sound().announceWeis(refereePerson, table, mGame.rules, mGame.getRound().trump);
}

void MoInterface::handleSuitValue(int seat) {
    if (mImmediate || !jsIsPlayer(seat)) return;
    onCalls(seat, mGame.getRound().suitValue[seat]);
}

void MoInterface::handleSuits(int seat) {
    if (mImmediate) return;
    jsSuits shown;
    if (!announcedSuits(mGame, seat, shown)) return;
    const int trump = mGame.getRound().trump;
    onSuits(seat, &shown, trump, false);
    sound().announceWeis(seat, shown, mGame.rules, trump);
}

void MoInterface::handleEndTrick() {
    if (mImmediate) return;
    const MoRound& round = mGame.getRound();
    // Relies on numTricks still naming the closed trick, so this must run before the next one is
    // opened.
    const int index = mGame.numTricks - 1;
    redrawScoreboard();
    if (index >= 0 && index < jsNumTricksPerRound) onTrickWon(round.trickWinner[index], round.tricks[index]);
}

void MoInterface::handleEndRound() {
    if (mImmediate) return;
    redrawScoreboard();
    showScoreboard(0);
}

void MoInterface::handleEndGame() {
    if (mImmediate) {
        // A game that ends in immediate mode is marked as counted, so handling its end again later
        // does not raise the statistics.
        mCounted = true;
        return;
    }
    const int place = drawScoreSheet(nullptr, nullptr);
    sound().announcePosition(place + 1);
    if (!mCounted) {
        mCounted = true;
        JassResources::incrementCounter("/Stats/moloplayed");
        // Place 0 is announced as 1 and raises the first counter. The clamp keeps the index within
        // the four names.
        JassResources::incrementCounter(placeCounters[std::clamp(place, 0, 3)]);
    }
    onEndOfGame();
}

// With the automatic setting the Weis is submitted at once; otherwise the player is asked.
void MoInterface::selectSuits(const jsSuits& suits) {
    if (mImmediate) return;
    if (JassResources::getInstance().mRules.molotowAutoSuit != 0)
        suitsSelected(suits);
    else
        askSuits(suits);
}

void MoInterface::selectCard() {
    if (mImmediate) return;
    // Set before asking, so that an answer arriving during askCard is accepted.
    mCardAsked = true;
    askCard(mGame.getLegalHand());
}

void MoInterface::showGamePosition(bool inViewer, Game* game, const GamePosition& position, const wxString& comment) {
    const MoGame* record = dynamic_cast<const MoGame*>(game);
    if (record == nullptr || !position.isValid(*record)) return;
    const MoRound& round = record->getRound(position.round);
    // Finds the trump as it stood at the shown card. A position before that moment must not reveal
    // the colour the round gets later.
    const MoTrumpMaker maker = findTrumpMaker(round, position.trick, position.card);
    showGamePositionCommon(game, position, mOwnSeat, false, comment, maker.cardIndex);
    if (position.card == jsNumPlayers && position.trick < jsNumTricksPerRound) {
        const jsTrick& trick = round.tricks[position.trick];
        jsSuits table;
        if (trick.isComplete() && trickSuits(trick, maker.color, &table) > 0 && table.numSuits > 0)
            onSuits(getWinner(trick, maker.color, position.trick), &table, maker.color, true);
        // A full first trick also shows what the seats announced, since that Weis belongs to it.
        if (position.trick == 0)
            for (jsPlayer s = 0; s < jsNumPlayers; s++) {
                const jsSuits announced = round.getSuits(s);
                onSuits(s, &announced, maker.color, false);
            }
    }
    if (maker.color != jsNoColor && mViewRenderer != nullptr) {
        mViewRenderer->setState({jrTrumpSymbol, maker.color}, jrShown, 0);
        mViewRenderer->setObjectPosition({jrTrumpSymbol, maker.color}, {jrPosTrumpMarker, maker.player});
    }
    drawScoreSheet(record, &position);
    // The sheet comes forward only once the last trick of the round is complete.
    if (position.trick == jsNumTricksPerRound - 1 && position.card == jsNumPlayers) {
        showScoreboard(0);
    } else {
        hideScoreboard();
        if (mViewRenderer != nullptr) mViewRenderer->setObjectPosition({jrBoard, 0}, {jrPosBoard});
    }
    // The live end of the own record still waiting for the own answer.
    GamePosition liveEnd;
    // Asking again makes sense only at the newest position of the own game, outside viewer and
    // review; an earlier position shows a state that the kept request does not belong to.
    liveEnd.setToEnd(record);
    if (!inViewer && !mReviewMode && record == &mGame && position == liveEnd && keptRequest() != nullptr)
        askKeptRequest();
}
