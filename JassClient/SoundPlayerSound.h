/*
 * Lets code that knows only the TableSound interface reach the sound player, by overriding its
 * calls with ones that forward to a SoundPlayer.
 */
#pragma once

#include "TableSound.h"

// A forward declaration is enough, since this header only holds a reference; the calls are made in
// the source file.
class SoundPlayer;

// The table views' noises and announcements played by the sound player.
class SoundPlayerSound : public TableSound {
public:
    explicit SoundPlayerSound(SoundPlayer& player) : mPlayer(player) {}

    void playEffect(const std::string& prefix, bool onlyIfSilent) override;
    void announceTrump(int seat, int trump) override;
    void announceShift(int seat) override;
    void announceCall(int seat, int value) override;
    void announceWeis(int person, const jsSuits& suits, const SuitRules& rules, int trump) override;
    void announceDiffCall(int seat, int call) override;
    void announceNewGame(int gameType) override;
    void announceRefereeTrump(int trump) override;
    void announceMatch(int team, bool counterMatch) override;
    void announceMountainPrize(int team) override;
    void announceWin(int team) override;
    void announcePosition(int place) override;
    void trainerTrump(int trump) override;
    void trainerShift() override;
    void trainerCard(int card, int trump) override;
    void trainerDiffCall(int call) override;

private:
    // Not owned: the player must outlive this object.
    SoundPlayer& mPlayer;
};
