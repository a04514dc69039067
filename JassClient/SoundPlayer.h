#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JassTypes.h"
#include "PlayThread.h"
#include "SoundWords.h"

struct jsSuits;
struct SuitRules;

// What the sound player reads of the settings and the voice profiles. The
// program's resources implement it; tests use a double.
class SoundContext {
public:
    virtual ~SoundContext() = default;
    virtual bool playAudio() const = 0;
    virtual bool playNoises() const = 0;
    virtual bool playPerson(int person) const = 0;
    virtual int cardType() const = 0;
    // Voice folders relative to the resource root ("audio/speaker1").
    virtual std::string voiceFolderOfPerson(int person) const = 0;
    virtual std::string voiceFolderOfProfile(int profileNr) const = 0;
    // A random noise sample whose name begins with the prefix; false when none.
    virtual bool pickNoise(const std::string& prefix, std::string& path) = 0;
};

// Chooses the samples of noises and announcements and queues them on its
// playback thread. Persons: 0..3 the seats, 4 the referee, 5 the trainer.
// Every call returns at once.
class SoundPlayer {
public:
    // queue is normally a PlayThread.
    SoundPlayer(SoundContext& context, std::unique_ptr<SampleQueue> queue,
                RandomSource random = nullptr);

    // The program's one player, over the program's resources and the system sink.
    static SoundPlayer& getInstance();

    // False when voices or the person's voice are off; else the voice folder.
    bool voiceDir(int person, std::string& folder) const;
    void enqueue(const std::string& path);
    bool isSpeaking() const { return mQueue->isSpeaking(); }
    // Ends the sample playing and joins the thread; later calls play nothing.
    void shutdown() { mQueue->shutdown(); }

    // prefix "SHUFFLE", "CARD" or "TRICK"; onlyIfSilent skips it while a voice speaks.
    void playEffect(const std::string& prefix, bool onlyIfSilent);

    void announceTrump(int seat, jsTrump trump);
    void announceShift(int seat);
    void announceCall(int seat, int value);
    void announceWeis(int person, const jsSuits& suits, const SuitRules& rules, jsTrump trump);
    void announceDiffCall(int seat, int call);

    void announceRefereeTrump(jsTrump trump);
    void announceMatch(int team, bool counterMatch);
    void announceMountainPrize(int team);
    void announceWin(int team);
    void announceNewGame(int gameType);
    void announcePosition(int rank);
    void checkRefereeVoice();

    void trainerTrump(jsTrump trump);
    void trainerShift();
    void trainerDiffCall(int call);
    void trainerCard(jsCard card, jsTrump trump);

    // A preview of a profile's voice, whatever the voice settings.
    void playSample(int person, int profileNr);

    std::string trumpSampleName(jsTrump trump) const;
    std::string cardSampleName(jsCard card, jsTrump trump) const;

private:
    // Queues folder + "/" + name when the person's voice is on and name is not empty.
    void say(int person, const std::string& name);
    void sayPrefixed(int person, const std::string& prefix, const std::string& word);
    void sayNumbered(int person, const std::string& prefix, int number);

    SoundContext& mContext;
    RandomSource mRandom;
    std::unique_ptr<SampleQueue> mQueue;
};
