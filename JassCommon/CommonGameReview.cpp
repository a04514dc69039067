// Reviewing a game: the navigation steps over a record and resuming play from a cut record.
#include "CommonGame.h"

namespace {

// The replay of a record takes one step per recorded decision; a referee that
// stops taking steps ends the replay instead of hanging the program.
constexpr int maxReplaySteps = 100000;

} // namespace

void CommonGame::stepPosition(GamePosition& position, const Game& game, int step) {
    switch (step) {
    case -3:
        position.reset();
        break;
    case -2:
        position.backToRoundStart(game);
        break;
    case -1:
        position.backToPlayer(game, 0);
        break;
    case 1:
        position.forwardToPlayer(game, 0);
        break;
    case 2:
        position.forwardToRoundStart(game);
        break;
    case 3:
        position.setToEnd(&game);
        break;
    default:
        break;
    }
    position.clamp(game);
}

bool CommonGame::replayTo(const Game& record) {
    if (!mTableManager || !mInterface) return false;
    mInterface->setImmediate(true);
    mTableManager->setSeed(static_cast<uint64_t>(mStartSeed));
    bool replayed = mTableManager->initReplayMode(record);
    for (int steps = 0; replayed && mTableManager->inReplayMode(); steps++) {
        if (steps == maxReplaySteps) {
            replayed = false;
            break;
        }
        mTableManager->processMessage();
    }
    mInterface->setImmediate(false);
    mInterface->showRecordEnd();
    return replayed;
}
