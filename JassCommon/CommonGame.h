#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Conventions.h"
#include "Game.h"
#include "GamePosition.h"
#include "MoRules.h"
#include "OnlineInterfaces.h"
#include "Player.h"
#include "SavedGame.h"
#include "SchieberMessageHandler.h"
#include "TableManager.h"
#include "diffRules.h"
#include "jsRules.h"

class CommonGame;
class JassLocalNetTable;
class JassRemoteNetTable;
class Round;

enum GameType : int {
    gtSchieber = 0,
    gtDifferenzler = 1,
    gtCoiffeur = 2,
    gtMolotow = 3,
    gtOnline = 4,
    gtNone = 5,
};


// The user's seat as the controller sees it: the seat at the referee, the
// record as shown so far, and the view's switches. The table views' seats
// provide it; headless tests seat a stand-in.
class HumanSeat {
public:
    virtual ~HumanSeat() = default;
    virtual Player& seatPlayer() = 0;
    virtual const Game& shownGame() const = 0;
    // On: every message is applied at once and nothing is queued (drops the queue).
    virtual void setImmediate(bool on) = 0;
    virtual void setController(CommonGame* controller) = 0;
    // Lays the table out at the end of the shown record.
    virtual void showRecordEnd() {}
    // While the view reviews an earlier position the live game stands.
    virtual bool reviewing() const { return false; }
    // The view's one-line title of the game.
    virtual std::string title() const { return {}; }
    // A seat's line (chat) in a bubble at the seat.
    virtual void showPlayerText(int /*seat*/, const std::string& /*text*/) {}
};

// Makes the user's seat of a game type; strikes is the controller's pair for
// Schieber and Coiffeur, null for the others.
using HumanSeatFactory = std::function<std::unique_ptr<HumanSeat>(int gameType, int* strikes)>;

// Watches a throw-away referee for the decision of one seat.
class HintListener : public SchieberMessageHandler {
public:
    explicit HintListener(int seat) : ownSeat(seat) {}
    void handleSchieberMessage(const SchieberMessage* msg, int player) override;
    int ownSeat;
    int lastType = 0;
    int lastPlayer = -1;
    int trump = -1;
    int trumpVariant = 0;
    int call = 0;
    int card = -1;
};

// The game controller: builds referees and seats for each game type, starts
// and steps the games, plays comparison games and computes hints.
class CommonGame {
public:
    CommonGame();
    ~CommonGame();
    CommonGame(const CommonGame&) = delete;
    CommonGame& operator=(const CommonGame&) = delete;

    void setSeatFactory(HumanSeatFactory factory) { mSeatFactory = std::move(factory); }
    bool hasSeatFactory() const { return static_cast<bool>(mSeatFactory); }

    // Back to no game; rules, conventions, first players, strikes stay.
    void reset();

    // A game with the user at seat 0, replaying replayGame first when given.
    // With tableNr >= 0 the game is hosted on that online table: the seats
    // 1..3 flagged in remoteSeats are played from afar (their players named
    // in remoteNames), their computer players stand in when needed.
    HumanSeat* startInteractiveGame(int gameType, int seed, int currentSeed,
                                    const Game* replayGame = nullptr,
                                    const bool* remoteSeats = nullptr, int tableNr = -1,
                                    const std::string* remoteNames = nullptr);
    // The user takes the seat of another machine's online table; no referee here.
    HumanSeat* joinGame(int gameType, int tableNr, int seat);
    // A new game of the current type on the bound seats.
    void startGame(int seed);
    // A game of four computer players to its end, dealt as the current one.
    std::unique_ptr<Game> simulateGame(int gameType, int seed);
    // One referee step; none while the user's view reviews an earlier position.
    void processMessages();
    // Replays a record from the start seed and goes on from its end; false when the
    // referee could not replay all of it.
    bool replayTo(const Game& record);
    // Moves a viewed position by a navigation step of -3..+3; any other step leaves it.
    static void stepPosition(GamePosition& position, const Game& game, int step);
    // One exchange of the online link, once per tick; true when the link
    // reports a change. tableDeleted: a joined table is gone. A remote seat
    // that keeps the table waiting is offered to the computer (askIdle).
    bool exchangeNetMessages(bool& tableDeleted);
    // What online play takes from the program: the user side (questions,
    // notices) and the links' settings and transport.
    void setOnline(OnlineUser* user, std::function<LinkSetup()> linkSetup);
    bool isOnline() const { return mLocalNetTable != nullptr || mRemoteNetTable != nullptr; }
    bool isHosting() const { return mLocalNetTable != nullptr; }
    bool isJoined() const { return mRemoteNetTable != nullptr; }
    JassLocalNetTable* localNetTable() { return mLocalNetTable.get(); }
    JassRemoteNetTable* remoteNetTable() { return mRemoteNetTable.get(); }

    int getHint(int& trump, int& trumpVariant, int& call, int& card);
    int computeHint(const GamePosition& position, int& trump, int& trumpVariant, int& call,
                    int& card, bool cut);
    static void addListener(TableManager* referee, SchieberMessageHandler* listener);

    // The figure the rating compares for the seat's round (lower is better for
    // Differenzler and Molotow).
    int pointsDifference(const Round& round, int seat) const;
    // Saved games. saveGame writes the game to mSavePath (atomically); false
    // without a referee or view, without a path, or when the write fails, with
    // the reason in mSaveError.
    bool saveGame();
    // Reads and replays a saved game; none on failure (nothing changed, the
    // reason with the file name in mLoadError). The game gets a new save path.
    HumanSeat* loadGame(const std::string& path);
    static GameType peekGameType(const std::string& path);
    void setComment(int roundNr, int trickNr, const std::string& text);
    bool getComment(int roundNr, int trickNr, std::string& out) const;
    void clearComments() { mComments.clear(); }
    // The view's title; empty without a game.
    void gameTitle(std::string& out) const;
    // The referee's generator state after a replay of the record from the
    // start seed: the deals still to come of a game shown up to the record.
    int seedAfterReplay(const Game& record) const;

    // Makes the save path of each game start (a new name in the type's folder).
    std::function<std::string(int gameType)> mMakeSavePath;
    CommentList mComments;
    std::string mSaveError;
    std::string mLoadError;

    // Rules for the next games; false (and nothing changed) when they fail validation.
    bool setSchieberRules(const jsRules& rules);
    bool setCoiffeurRules(const jsRules& rules);
    bool setDiffRules(const diffRules& rules);
    bool setMoRules(const MoRules& rules);

    jsRules mSchieberRules;
    jsRules mCoiffeurRules;
    diffRules mDiffRules;
    MoRules mMoRules;
    Conventions mConventions;
    int mHumanSeat = 0;
    int mGameType = gtNone;
    int mStartSeed = 0;
    std::unique_ptr<Player> mPlayers[4];
    std::unique_ptr<TableManager> mTableManager;
    std::unique_ptr<HumanSeat> mInterface;
    int mNextFirstPlayer[numGameTypes] = {0, 0, 0, 0};
    int mFirstPlayer = 0;
    std::string mSavePath;
    int mStrikes[2] = {0, 0};

    std::unique_ptr<Player> createPlayer() const;
    std::unique_ptr<TableManager> createTableManager() const;

private:
    void checkGameType(const char* operation) const;
    void startReferee(TableManager& referee, int firstPlayer) const;
    static void bind(TableManager& referee, Player& player, int seat);
    // The record a computer player keeps.
    static const Game& playerGame(const Player& player);
    std::unique_ptr<HumanSeat> makeSeat();

    // A throw-away table of the current type: four computer players bound, the
    // referee seeded. The referee goes first.
    struct ComputerTable {
        std::unique_ptr<Player> players[4];
        std::unique_ptr<TableManager> referee;
    };
    ComputerTable computerTable(int seed) const;

    // Chat lines of the links go to the user's seat.
    class SeatText : public SeatTextView {
    public:
        explicit SeatText(CommonGame& game) : mGame(game) {}
        void showPlayerText(int seat, const std::string& text) override;

    private:
        CommonGame& mGame;
    };

    HumanSeatFactory mSeatFactory;
    OnlineUser* mOnlineUser = nullptr;
    std::function<LinkSetup()> mLinkSetup;
    SeatText mSeatText{*this};
    std::unique_ptr<JassLocalNetTable> mLocalNetTable;
    std::unique_ptr<JassRemoteNetTable> mRemoteNetTable;
};
