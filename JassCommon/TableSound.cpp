/*
 * Keeps one process-wide pointer to the sound object in use: setInstance stores it, and
 * getInstance hands it out or falls back to a static base object whose methods do nothing.
 */
#include "TableSound.h"

namespace {

// Not owned: call setInstance with nullptr before destroying the object, or getInstance would
// return a dangling reference.
TableSound* installed = nullptr;

}  // namespace

TableSound& TableSound::getInstance() {
    static TableSound silent;
    return installed != nullptr ? *installed : silent;
}

void TableSound::setInstance(TableSound* sound) { installed = sound; }

void TableSound::playEffect(const std::string&, bool) {}
void TableSound::announceTrump(int, int) {}
void TableSound::announceShift(int) {}
void TableSound::announceCall(int, int) {}
void TableSound::announceWeis(int, const jsSuits&, const SuitRules&, int) {}
void TableSound::announceDiffCall(int, int) {}
void TableSound::announceNewGame(int) {}
void TableSound::announceRefereeTrump(int) {}
void TableSound::announceMatch(int, bool) {}
void TableSound::announceMountainPrize(int) {}
void TableSound::announceWin(int) {}
void TableSound::announcePosition(int) {}
void TableSound::trainerTrump(int) {}
void TableSound::trainerShift() {}
void TableSound::trainerCard(int, int) {}
void TableSound::trainerDiffCall(int) {}
