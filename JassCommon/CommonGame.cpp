/*
 * Runs one live game around a referee and its seats, and builds throw-away tables of the same kind
 * for simulations and hints. Starting or joining resets first and then sets the game type, since
 * the referee, the players and the user's seat are chosen by it. A game with its referee here
 * advances through processMessages; a joined one has only the user's seat and a link, and advances
 * through exchangeNetMessages. Hints replay a copy of the shown record on a separate table, which
 * HintListener watches, so the live referee is not stepped.
 */
#include "CommonGame.h"

#include <cstdio>

#include "DiffJasserAdapter.h"
#include "DiffMessage.h"
#include "DiffTableManager.h"
#include "JassAssert.h"
#include "JassLocalNetTable.h"
#include "JassRemoteNetTable.h"
#include "MoComputerPlayer.h"
#include "MoFigures.h"
#include "MoRound.h"
#include "MoTableManager.h"
#include "SchieberJasser.h"
#include "SchieberJasserAdapter.h"
#include "SchieberMessage.h"
#include "SchieberTableManager.h"
#include "diffGame.h"
#include "diffRound.h"
#include "jsGame.h"
#include "jsRound.h"

namespace {

[[noreturn]] void badGameType(const char* operation) {
    std::fprintf(stderr, "%s: ", operation);
    jassAssertFailed("0 <= mGameType && mGameType < numGameTypes", __FILE__, __LINE__);
}

} // namespace

// Keeps the latest decision seen. computeHint stops stepping once lastType is set, so whatever is
// stored here first becomes the hint.
void HintListener::handleSchieberMessage(const SchieberMessage* msg, int) {
    switch (msg->type) {
    case notifyTrump: {
        const auto& m = static_cast<const SchieberMessageNotifyTrump&>(*msg);
        lastPlayer = m.player;
        lastType = notifyTrump;
        trump = m.trump;
        trumpVariant = m.variant;
        break;
    }
    case notifyShift:
        lastPlayer = static_cast<const SchieberMessageNotifyShift&>(*msg).player;
        lastType = notifyShift;
        break;
    case notifyCard: {
        const auto& m = static_cast<const SchieberMessageNotifyCard&>(*msg);
        lastPlayer = m.player;
        lastType = notifyCard;
        card = m.card;
        break;
    }
    case notifyCall: {
        const auto& m = static_cast<const SchieberMessageNotifyCall&>(*msg);
        // Another seat's call leaves lastType at 0, so the walk goes on until the own seat calls.
        // Trump, shift and card messages are taken from any seat, and computeHint compares the
        // player afterwards.
        if (m.player != ownSeat) break;
        lastPlayer = m.player;
        lastType = notifyCall;
        call = m.call;
        break;
    }
    default:
        break;
    }
}

CommonGame::CommonGame() {
    mSchieberRules.init();
    mCoiffeurRules.initCoiffeur8();
    mDiffRules = diffRules(4);
    mDiffRules.setNumPlayers(4);
}

CommonGame::~CommonGame() { reset(); }

void CommonGame::checkGameType(const char* operation) const {
    if (mGameType < 0 || mGameType >= numGameTypes) badGameType(operation);
}

void CommonGame::reset() {
    mGameType = gtNone;
    mStartSeed = 0;
    // The links first: they tell the server that the table or the player is gone.
    mLocalNetTable.reset();
    mRemoteNetTable.reset();
    // The referee was given plain pointers to the seats in bind, so it goes before the players and
    // the user's seat.
    mTableManager.reset();
    for (auto& p : mPlayers) p.reset();
    mInterface.reset();
}

std::unique_ptr<Player> CommonGame::createPlayer() const {
    checkGameType("CommonGame::createPlayer");
    switch (mGameType) {
    case gtSchieber: {
        auto p = std::make_unique<SchieberJasserAdapter>();
        // Only Schieber players are handed the controller's conventions; Coiffeur uses the same
        // adapter without them.
        p->getJasser().setConventions(&mConventions);
        return p;
    }
    case gtCoiffeur:
        return std::make_unique<SchieberJasserAdapter>();
    case gtDifferenzler:
        return std::make_unique<DiffJasserAdapter>();
    default:
        return std::make_unique<MoComputerPlayer>();
    }
}

std::unique_ptr<TableManager> CommonGame::createTableManager() const {
    checkGameType("CommonGame::createTableManager");
    switch (mGameType) {
    case gtSchieber:
    case gtCoiffeur:
        return std::make_unique<SchieberTableManager>();
    case gtDifferenzler:
        return std::make_unique<DiffTableManager>();
    default:
        return std::make_unique<MoTableManager>();
    }
}

// Links both directions: the referee learns who sits at the seat, and the player learns its table
// and seat number.
void CommonGame::bind(TableManager& referee, Player& player, int seat) {
    referee.setPlayer(seat, &player, true);
    player.setTable(&referee, seat);
}

const Game& CommonGame::playerGame(const Player& player) {
    if (auto s = dynamic_cast<const SchieberPlayer*>(&player)) return s->getGame();
    if (auto d = dynamic_cast<const DiffPlayer*>(&player)) return d->getGame();
    // The cast is to a reference, so a player of none of the three kinds throws std::bad_cast
    // instead of yielding null.
    return dynamic_cast<const MoPlayer&>(player).getGame();
}

// The static casts rely on the referee having been built by createTableManager under the same
// mGameType; changing the type in between would make them undefined.
void CommonGame::startReferee(TableManager& referee, int firstPlayer) const {
    switch (mGameType) {
    case gtSchieber:
        static_cast<SchieberTableManager&>(referee).startGame(mSchieberRules, firstPlayer);
        break;
    case gtCoiffeur:
        static_cast<SchieberTableManager&>(referee).startGame(mCoiffeurRules, firstPlayer);
        break;
    case gtDifferenzler:
        static_cast<DiffTableManager&>(referee).startGame(mDiffRules, firstPlayer);
        break;
    case gtMolotow:
        static_cast<MoTableManager&>(referee).startGame(mMoRules, firstPlayer);
        break;
    default:
        badGameType("CommonGame::startGame");
    }
}

std::unique_ptr<HumanSeat> CommonGame::makeSeat() {
    JASS_ASSERT(mSeatFactory);
    const bool strikes = mGameType == gtSchieber || mGameType == gtCoiffeur;
    // The seat gets a pointer to the controller's own mStrikes, so the counts outlive the seat and
    // carry over to the next one.
    std::unique_ptr<HumanSeat> seat = mSeatFactory(mGameType, strikes ? mStrikes : nullptr);
    JASS_ASSERT(seat != nullptr);
    return seat;
}

HumanSeat* CommonGame::startInteractiveGame(int gameType, int seed, int currentSeed,
                                            const Game* replayGame, const bool* remoteSeats,
                                            int tableNr, const std::string* remoteNames) {
    // This destroys the previous seat and referee, so replayGame must not point to a record that
    // either of them owns.
    reset();
    mGameType = gameType;
    checkGameType("CommonGame::startInteractiveGame");
    mSavePath = mMakeSavePath ? mMakeSavePath(gameType) : std::string();
    mTableManager = createTableManager();
    mInterface = makeSeat();
    // The loop below fills seats 1 to 3, so mHumanSeat has to be 0 for each seat to be taken once.
    bind(*mTableManager, mInterface->seatPlayer(), mHumanSeat);
    // Hosting needs a table number, an online user and a link setup; if one is missing, the game
    // is played locally and remoteSeats is ignored.
    const bool hosted = tableNr >= 0 && mOnlineUser != nullptr && mLinkSetup;
    if (hosted)
        mLocalNetTable = std::make_unique<JassLocalNetTable>(*mTableManager, tableNr, mSeatText,
                                                             *mOnlineUser, mLinkSetup());
    for (int seat = 1; seat < 4; seat++) {
        mPlayers[seat] = createPlayer();
        if (hosted && remoteSeats != nullptr && remoteSeats[seat])
            mLocalNetTable->addRemoteSeat(seat, *mPlayers[seat],
                                          remoteNames != nullptr ? remoteNames[seat] : std::string());
        else
            bind(*mTableManager, *mPlayers[seat], seat);
    }
    if (replayGame != nullptr) {
        // startGame takes its first player from mNextFirstPlayer, which has already moved on.
        // Putting mFirstPlayer back makes the replay open with the same seat: with first player 2
        // and next 3, the game starts at 2 again and next returns to 3 (outside Differenzler).
        mNextFirstPlayer[mGameType] = mFirstPlayer;
        startGame(seed);
        // Replayed messages are applied to the view at once instead of queueing up; normal play is
        // restored after the loop.
        mInterface->setImmediate(true);
        if (mTableManager->initReplayMode(*replayGame))
            while (mTableManager->inReplayMode()) mTableManager->processMessage();
        mInterface->setImmediate(false);
        // The replay ran from the starting seed; from here on the referee deals from currentSeed.
        mTableManager->setSeed(static_cast<uint64_t>(currentSeed));
    } else {
        startGame(seed);
    }
    // Handed over last, so the seat receives its controller only when any replay is over.
    mInterface->setController(this);
    return mInterface.get();
}

// mTableManager stays null here, so processMessages has nothing to step and startGame must not be
// called. The user's seat talks to the link as if it were its referee.
HumanSeat* CommonGame::joinGame(int gameType, int tableNr, int seat) {
    reset();
    mGameType = gameType;
    checkGameType("CommonGame::joinGame");
    JASS_ASSERT(mOnlineUser != nullptr && mLinkSetup);
    // Never written: a joined game has no referee to replay it.
    mSavePath = mMakeSavePath ? mMakeSavePath(gameType) : std::string();
    mInterface = makeSeat();
    Player& own = mInterface->seatPlayer();
    mRemoteNetTable = std::make_unique<JassRemoteNetTable>(own, tableNr, seat, mSeatText,
                                                           *mOnlineUser, mLinkSetup());
    // The link translates between local seat 0 and the user's seat at the table.
    own.setTable(mRemoteNetTable.get(), 0);
    mInterface->setController(this);
    return mInterface.get();
}

// Starts on the seats already bound and then works out who opens the following game. The seed has
// to be set after the referee's reset and before startReferee.
void CommonGame::startGame(int seed) {
    checkGameType("CommonGame::startGame");
    JASS_ASSERT(mTableManager != nullptr);
    mStartSeed = seed;
    mTableManager->reset(false);
    mTableManager->setSeed(static_cast<uint64_t>(seed));
    mFirstPlayer = mNextFirstPlayer[mGameType];
    startReferee(*mTableManager, mFirstPlayer);
    int& next = mNextFirstPlayer[mGameType];
    // A negative entry is left unchanged, so every later game of this type is started with that
    // same value.
    if (next < 0) return;
    // Differenzler follows the order in its rules; the others go round the table, so 3 is followed
    // by 0.
    next = mGameType == gtDifferenzler ? mDiffRules.next[mFirstPlayer]
                                       : (mFirstPlayer + 1) % 4;
}

// The referee holds pointers to the players, which live on the heap, so the table can be returned
// by value without breaking them.
CommonGame::ComputerTable CommonGame::computerTable(int seed) const {
    ComputerTable table;
    table.referee = createTableManager();
    for (int seat = 0; seat < 4; seat++) {
        table.players[seat] = createPlayer();
        bind(*table.referee, *table.players[seat], seat);
    }
    table.referee->setSeed(static_cast<uint64_t>(seed));
    return table;
}

// Opens with mFirstPlayer, the seat that opened the live game, and does not advance
// mNextFirstPlayer. The gameType passed stays as the current type afterwards.
std::unique_ptr<Game> CommonGame::simulateGame(int gameType, int seed) {
    mGameType = gameType;
    checkGameType("CommonGame::simulateGame");
    ComputerTable table = computerTable(seed);
    TableManager& referee = *table.referee;
    startReferee(referee, mFirstPlayer);
    while (!referee.isFinished()) referee.processMessages();
    // The record belongs to a player that dies with the table, so a copy is returned.
    return playerGame(*table.players[0]).clone();
}

void CommonGame::processMessages() {
    // While the user looks back, the referee stands still, so the live game does not run on behind
    // the view.
    if (mInterface && mInterface->reviewing()) return;
    if (mTableManager && !mTableManager->inReplayMode()) mTableManager->processMessages();
}

void CommonGame::setOnline(OnlineUser* user, std::function<LinkSetup()> linkSetup) {
    mOnlineUser = user;
    mLinkSetup = std::move(linkSetup);
}

void CommonGame::SeatText::showPlayerText(int seat, const std::string& text) {
    if (mGame.mInterface) mGame.mInterface->showPlayerText(seat, text);
}

bool CommonGame::exchangeNetMessages(bool& tableDeleted) {
    tableDeleted = false;
    bool changed = false;
    if (mRemoteNetTable) {
        // The link is exchanged before tableDeleted is asked, so a deletion learnt in this
        // exchange is reported at once.
        changed = mRemoteNetTable->exchangeMessages();
        tableDeleted = mRemoteNetTable->tableDeleted();
    }
    if (mLocalNetTable) {
        // The exchange stands first in the expression because the other order would skip it
        // whenever changed was already true.
        changed = mLocalNetTable->exchangeMessages() || changed;
        const int seat = mLocalNetTable->checkTimeouts();
        // A negative seat means that nobody is overdue. The computer takes over only if the user
        // agrees to it.
        if (seat >= 0 && mOnlineUser != nullptr &&
            mOnlineUser->askIdle(mLocalNetTable->seatName(seat)))
            mLocalNetTable->replaceByComputer(seat);
    }
    return changed;
}

void CommonGame::addListener(TableManager* referee, SchieberMessageHandler* listener) {
    referee->addListener(listener);
}

int CommonGame::getHint(int& trump, int& trumpVariant, int& call, int& card) {
    // With cut false the position is never used; it only fills the parameter.
    GamePosition none;
    none.invalidate();
    return computeHint(none, trump, trumpVariant, call, card, false);
}

// Lets four computer players continue the shown record, or its part up to position when cut is
// set, and reports the next decision if it is the user's. The result is the message type, or 0 for
// no hint. The early returns leave the output arguments untouched.
int CommonGame::computeHint(const GamePosition& position, int& trump, int& trumpVariant,
                            int& call, int& card, bool cut) {
    if (mInterface == nullptr || mGameType < 0 || mGameType >= numGameTypes) return 0;
    std::unique_ptr<Game> game = mInterface->shownGame().clone();
    if (cut) game->truncate(position);
    ComputerTable table = computerTable(mStartSeed);
    std::unique_ptr<TableManager>& referee = table.referee;
    if (!referee->initReplayMode(*game)) return 0;
    while (referee->inReplayMode()) referee->processMessage();
    // Attached only after the replay, otherwise the first replayed move would be taken for the
    // hint.
    HintListener listener(mHumanSeat);
    addListener(referee.get(), &listener);
    // A bounded walk: a referee waits for no answer of computer seats.
    for (int step = 0; step < 10000 && !referee->isFinished() && listener.lastType == 0; step++)
        referee->processMessage();
    // The listener is a local declared after the table and would be destroyed first, so the
    // referee that points to it is dropped here.
    referee.reset();
    trump = listener.trump;
    trumpVariant = listener.trumpVariant;
    call = listener.call;
    card = listener.card;
    // The outputs are filled even when another seat decided; a result of 0 tells the caller not to
    // use them.
    return listener.lastPlayer == mHumanSeat ? listener.lastType : 0;
}

int CommonGame::pointsDifference(const Round& round, int seat) const {
    switch (mGameType) {
    case gtSchieber:
    case gtCoiffeur: {
        const auto* r = dynamic_cast<const jsRound*>(&round);
        if (r == nullptr) return 0;
        int suitPoints[2] = {0, 0};
        int trickPoints[2] = {0, 0};
        int factor = 1;
        r->getPoints(suitPoints, trickPoints, factor, mSchieberRules, -1);
        // Partners share a figure: seats 0 and 2 read entry 0, seats 1 and 3 entry 1.
        return trickPoints[seat % 2];
    }
    case gtDifferenzler: {
        JASS_ASSERT(jsMinPlayer <= seat && seat <= jsMaxPlayer);
        const auto* r = dynamic_cast<const diffRound*>(&round);
        if (r == nullptr) return 0;
        // The distance from the call counts in both directions: a call of 40 with 52 points gives
        // 12, a call of 60 gives 8.
        const int d = r->points[seat] - r->call[seat];
        return d < 0 ? -d : d;
    }
    case gtMolotow: {
        const auto* r = dynamic_cast<const MoRound*>(&round);
        if (r == nullptr) return 0;
        return moSeatFigures(*r, mMoRules, seat).total();
    }
    default:
        return 0;
    }
}

// Works on a copy because validation may alter the rules; the member is replaced only when the
// copy is valid and of the Schieber kind.
bool CommonGame::setSchieberRules(const jsRules& rules) {
    jsRules r = rules;
    if (!r.validateAndNormalise() || !r.isSchieber()) return false;
    mSchieberRules = r;
    return true;
}

bool CommonGame::setCoiffeurRules(const jsRules& rules) {
    jsRules r = rules;
    if (!r.validateAndNormalise() || !r.isCoiffeur()) return false;
    mCoiffeurRules = r;
    return true;
}

bool CommonGame::setDiffRules(const diffRules& rules) {
    diffRules r = rules;
    if (!r.validateAndNormalise()) return false;
    mDiffRules = r;
    return true;
}

// These rules are only checked, not normalised, so they are stored exactly as given.
bool CommonGame::setMoRules(const MoRules& rules) {
    if (!rules.validate()) return false;
    mMoRules = rules;
    return true;
}
