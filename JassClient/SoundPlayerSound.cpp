/*
 * Passes each table sound on to the one SoundPlayer given at construction, adding no checks or
 * state. Settings, empty names and random variants are all dealt with in the player. Trumps and
 * cards arrive as plain int and become the player's jsTrump and jsCard parameters in the call.
 */
#include "SoundPlayerSound.h"

#include "SoundPlayer.h"

void SoundPlayerSound::playEffect(const std::string& prefix, bool onlyIfSilent) {
    mPlayer.playEffect(prefix, onlyIfSilent);
}
void SoundPlayerSound::announceTrump(int seat, int trump) { mPlayer.announceTrump(seat, trump); }
void SoundPlayerSound::announceShift(int seat) { mPlayer.announceShift(seat); }
void SoundPlayerSound::announceCall(int seat, int value) { mPlayer.announceCall(seat, value); }
void SoundPlayerSound::announceWeis(int person, const jsSuits& suits, const SuitRules& rules, int trump) {
    mPlayer.announceWeis(person, suits, rules, trump);
}
void SoundPlayerSound::announceDiffCall(int seat, int call) { mPlayer.announceDiffCall(seat, call); }
void SoundPlayerSound::announceNewGame(int gameType) { mPlayer.announceNewGame(gameType); }
void SoundPlayerSound::announceRefereeTrump(int trump) { mPlayer.announceRefereeTrump(trump); }
void SoundPlayerSound::announceMatch(int team, bool counterMatch) { mPlayer.announceMatch(team, counterMatch); }
void SoundPlayerSound::announceMountainPrize(int team) { mPlayer.announceMountainPrize(team); }
void SoundPlayerSound::announceWin(int team) { mPlayer.announceWin(team); }
void SoundPlayerSound::announcePosition(int place) { mPlayer.announcePosition(place); }
void SoundPlayerSound::trainerTrump(int trump) { mPlayer.trainerTrump(trump); }
void SoundPlayerSound::trainerShift() { mPlayer.trainerShift(); }
// Both parameters accept an int, so swapping card and trump would still compile.
void SoundPlayerSound::trainerCard(int card, int trump) { mPlayer.trainerCard(card, trump); }
// The call is spoken as a number, under the trainer's own prefix rather than a seat's.
void SoundPlayerSound::trainerDiffCall(int call) { mPlayer.trainerDiffCall(call); }
