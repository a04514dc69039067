#pragma once

#include <string>

struct jsSuits;
struct SuitRules;

// The noises and announcements the table views ask for. This class plays
// nothing; the program installs one over its sound player.
class TableSound {
public:
    virtual ~TableSound() = default;

    // The one the table views take at construction; a silent one until set.
    static TableSound& getInstance();
    // nullptr brings the silent one back. The caller keeps ownership.
    static void setInstance(TableSound* sound);

    // prefix "SHUFFLE", "CARD" or "TRICK"; onlyIfSilent skips it while a voice speaks.
    virtual void playEffect(const std::string& prefix, bool onlyIfSilent);
    virtual void announceTrump(int seat, int trump);
    virtual void announceShift(int seat);
    virtual void announceCall(int seat, int value);
    // person 0..3 a seat, 4 the referee.
    virtual void announceWeis(int person, const jsSuits& suits, const SuitRules& rules, int trump);
    virtual void announceDiffCall(int seat, int call);
    virtual void announceNewGame(int gameType);
    virtual void announceRefereeTrump(int trump);
    virtual void announceMatch(int team, bool counterMatch);
    virtual void announceMountainPrize(int team);
    virtual void announceWin(int team);
    virtual void announcePosition(int place);
    virtual void trainerTrump(int trump);
    virtual void trainerShift();
    virtual void trainerCard(int card, int trump);
    virtual void trainerDiffCall(int call);
};
