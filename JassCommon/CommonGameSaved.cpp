// The controller's saved games: writing, loading and peeking, and the
// comments of the current game.
#include "CommonGame.h"

#include "JassLocalNetTable.h"
#include "JassRemoteNetTable.h"

#include "MoGame.h"
#include "diffGame.h"
#include "jsGame.h"

// Replays the record on a separate computer table made from the start seed, then returns the seed
// its referee has reached at the end of the record.
int CommonGame::seedAfterReplay(const Game& record) const {
    // As the hint replays: the replay starts the game itself.
    ComputerTable table = computerTable(mStartSeed);
    TableManager& referee = *table.referee;
    if (referee.initReplayMode(record))
        while (referee.inReplayMode()) referee.processMessage();
    // The deals draw on the low 31 bits only; the file keeps an int.
    return static_cast<int>(static_cast<uint32_t>(referee.getSeed()));
}

// Gathers the state of the running game into one SavedGameData and writes it to mSavePath. Without
// a table or a view it returns false with mSaveError left empty; the later failures can leave a
// text there.
bool CommonGame::saveGame() {
    mSaveError.clear();
    if (!mTableManager || !mInterface) return false;
    if (mSavePath.empty()) {
        mSaveError = "no save path";
        return false;
    }
    SavedGameData data;
    data.game = mInterface->shownGame().clone();
    data.startSeed = mStartSeed;
    // Taken from the clone just made, so the stored seed belongs to exactly the record that is
    // stored.
    data.currentSeed = seedAfterReplay(*data.game);
    data.firstPlayer = mFirstPlayer;
    data.strikes[0] = mStrikes[0];
    data.strikes[1] = mStrikes[1];
    data.conventions = mConventions;
    data.gameType = mGameType;
    data.comments = mComments;
    return saveGameFile(mSavePath, data, mSaveError);
}

// Reads the file into a local SavedGameData first, so a failed load sets mLoadError, returns
// nullptr and leaves the current game as it was.
HumanSeat* CommonGame::loadGame(const std::string& path) {
    mLoadError.clear();
    SavedGameData data;
    std::string error;
    if (!loadGameFile(path, data, error)) {
        mLoadError = path + ": " + error;
        return nullptr;
    }
    // Must come before the saved values are copied in, so that the reset cannot overwrite them.
    reset();
    mStrikes[0] = data.strikes[0];
    mStrikes[1] = data.strikes[1];
    mConventions = data.conventions;
    mComments = data.comments;
    mFirstPlayer = data.firstPlayer;
    // The game type decides the cast, which is not checked at run time: data.gameType has to match
    // the class of data.game. A type other than the three named is taken as a MoGame.
    switch (data.gameType) {
    case gtSchieber:
        mSchieberRules = static_cast<const jsGame&>(*data.game).rules;
        break;
    case gtCoiffeur:
        mCoiffeurRules = static_cast<const jsGame&>(*data.game).rules;
        break;
    case gtDifferenzler:
        mDiffRules = static_cast<const diffGame&>(*data.game).rules;
        break;
    default:
        mMoRules = static_cast<const MoGame&>(*data.game).rules;
        break;
    }
    return startInteractiveGame(data.gameType, data.startSeed, data.currentSeed, data.game.get());
}

GameType CommonGame::peekGameType(const std::string& path) {
    return static_cast<GameType>(peekSavedGameType(path));
}

void CommonGame::setComment(int roundNr, int trickNr, const std::string& text) {
    mComments.set(roundNr, trickNr, text);
    // In online play the comment is also a chat line to the table.
    if (mRemoteNetTable) mRemoteNetTable->sendChat(text);
    if (mLocalNetTable) mLocalNetTable->sendChat(text);
}

bool CommonGame::getComment(int roundNr, int trickNr, std::string& out) const {
    return mComments.get(roundNr, trickNr, out);
}

// Gives an empty title while there is no interface.
void CommonGame::gameTitle(std::string& out) const {
    out = mInterface ? mInterface->title() : std::string();
}
