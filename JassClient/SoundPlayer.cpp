/*
 * Turns game events into sample paths and hands them to the playback queue. An announcement builds
 * a name from the words in soundwords, then goes through say, which asks voiceDir for the person's
 * folder and queues folder and name as one path. Sentences come from several queued samples, so
 * the order of the calls is the order of the words. Noises take their own way through playEffect
 * and depend on the noise setting, not on the voice settings.
 */
#include "SoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "SoundWords.h"
#include "jsSuit.h"

namespace {

constexpr int referee = 4;
constexpr int trainer = 5;

// Cut toward zero, as the single-precision square root the variants are drawn with.
int floatRoot(int k) {
    return static_cast<int>(std::sqrt(static_cast<float>(k)));
}

} // namespace

// An empty random function is replaced by std::rand, so mRandom can be called without a check.
SoundPlayer::SoundPlayer(SoundContext& context, std::unique_ptr<SampleQueue> queue,
                         RandomSource random)
    : mContext(context),
      mRandom(random ? std::move(random) : RandomSource([] { return std::rand(); })),
      mQueue(std::move(queue)) {}

// The folder is cleared first, so a false result leaves it empty.
bool SoundPlayer::voiceDir(int person, std::string& folder) const {
    folder.clear();
    if (!mContext.playAudio() || !mContext.playPerson(person)) return false;
    folder = mContext.voiceFolderOfPerson(person);
    return true;
}

void SoundPlayer::enqueue(const std::string& path) {
    mQueue->enqueue(path);
}

void SoundPlayer::say(int person, const std::string& name) {
    std::string folder;
    if (!name.empty() && voiceDir(person, folder)) enqueue(folder + "/" + name);
}

// The word is tested before joining, because a bare prefix such as "REF_" would pass the
// empty-name test in say.
void SoundPlayer::sayPrefixed(int person, const std::string& prefix, const std::string& word) {
    if (!word.empty()) say(person, prefix + word);
}

void SoundPlayer::sayNumbered(int person, const std::string& prefix, int number) {
    say(person, prefix + std::to_string(number));
}

std::string SoundPlayer::trumpSampleName(jsTrump trump) const {
    return soundwords::trumpSampleName(trump, mContext.cardType());
}

std::string SoundPlayer::cardSampleName(jsCard card, jsTrump trump) const {
    return soundwords::cardSampleName(card, trump, mContext.cardType());
}

void SoundPlayer::playEffect(const std::string& prefix, bool onlyIfSilent) {
    if (!mContext.playNoises()) return;
    // Tested before picking, so a skipped noise uses up no random draw.
    if (onlyIfSilent && isSpeaking()) return;
    std::string path;
    if (mContext.pickNoise(prefix, path)) enqueue(path);
}

// A colour trump queues two samples, for example "TRUMPBASE_3" and then "TRUMP_ROSE". With the
// voice off the method returns before drawing a random number.
void SoundPlayer::announceTrump(int seat, jsTrump trump) {
    std::string folder;
    if (!voiceDir(seat, folder)) return;
    // Only the colour trumps get a lead-in.
    if (jsIsColorTrump(trump))
        sayNumbered(seat, soundwords::trumpBasePrefix,
                    mRandom() % soundwords::numTrumpBases + 1);
    say(seat, trumpSampleName(trump));
}

void SoundPlayer::announceShift(int seat) {
    std::string folder;
    if (!voiceDir(seat, folder)) return;
    // The root of 1..36 makes the variants unequally likely: 1..3 give 1, 4..8 give 2, 9..15 give
    // 3, 16..24 give 4, 25..35 give 5, and only 36 gives 6.
    const int k = mRandom() % 36 + 1;
    sayNumbered(seat, soundwords::shiftPrefix, std::min(floatRoot(k), soundwords::numShifts));
}

// A value without a sample, such as 40, yields an empty name, which say drops.
void SoundPlayer::announceCall(int seat, int value) {
    say(seat, soundwords::callSampleName(value));
}

// Goes through the suits in order, queuing for each its value, what it is, and "AND" if another
// entry follows. The Stöck is held back and spoken once at the end.
void SoundPlayer::announceWeis(int person, const jsSuits& suits, const SuitRules& rules,
                               jsTrump trump) {
    std::string folder;
    if (!voiceDir(person, folder)) return;
    const int cardType = mContext.cardType();
    bool stoeck = false;
    for (int i = 0; i < suits.numSuits; i++) {
        const jsSuit& suit = suits.suits[i];
        // Shorter entries have no value called, which leaves out the two-card Stöck.
        if (suit.length >= 3) announceCall(person, suitValue(suit, rules));
        if (suit.fourOf >= jsMinRank && suit.fourOf <= jsMaxRank) {
            say(person, soundwords::fourSampleName(suit.fourOf, cardType));
        } else if (suit.fourOf == jsNoRank && suit.length == 2) {
            stoeck = true;
            continue; // no "AND" after the Stöck
        } else if (suit.fourOf == jsNoRank && jsIsCard(suit.from)) {
            // A bottom-up row is named by its lowest card.
            jsCard card = suit.from;
            if (trump == jsTrumpBottomUp) {
                // The row counts down from suit.from: three cards from rank 8 give 8 - 3 + 1 = 6.
                // A result below jsMinRank becomes jsNoCard, whose empty name keeps "FROM_" from
                // being queued.
                const jsRank lowest = jsRankOf(suit.from) - suit.length + 1;
                card = lowest >= jsMinRank ? jsCardOf(jsColorOf(suit.from), lowest) : jsNoCard;
            }
            sayPrefixed(person, soundwords::fromPrefix,
                        soundwords::cardSampleName(card, trump, cardType));
        }
        // A row followed by the Stöck gives row, "AND", "STOECK", so the word still has something
        // to join.
        if (i + 1 < suits.numSuits) say(person, soundwords::andWord);
    }
    if (stoeck || hasStoeckSuit(suits, trump)) say(person, soundwords::stoeckWord);
}

void SoundPlayer::announceDiffCall(int seat, int call) {
    std::string folder;
    if (!voiceDir(seat, folder)) return;
    // Draws 0..499 give roots 0..22. Only draw 0 skips the lead-in, and the 400 draws from 100 up
    // are all capped to variant 10.
    const int c = floatRoot(mRandom() % 500);
    if (c > 0)
        sayNumbered(seat, soundwords::diffCallBasePrefix,
                    std::min(c, soundwords::numDiffCallBases));
    sayNumbered(seat, soundwords::diffCallPrefix, call);
}

void SoundPlayer::announceRefereeTrump(jsTrump trump) {
    sayPrefixed(referee, soundwords::refereePrefix, trumpSampleName(trump));
}

void SoundPlayer::announceMatch(int team, bool counterMatch) {
    say(referee, soundwords::teamSampleName(counterMatch ? soundwords::TeamEvent::counterMatch
                                                         : soundwords::TeamEvent::match,
                                            team));
}

void SoundPlayer::announceMountainPrize(int team) {
    say(referee, soundwords::teamSampleName(soundwords::TeamEvent::mountainPrize, team));
}

void SoundPlayer::announceWin(int team) {
    say(referee, soundwords::teamSampleName(soundwords::TeamEvent::win, team));
}

void SoundPlayer::announceNewGame(int gameType) {
    std::string folder;
    const std::string base = soundwords::newGameSampleBase(gameType);
    // The base is tested before "_" is added, since the joined name would no longer be empty.
    if (base.empty() || !voiceDir(referee, folder)) return;
    sayNumbered(referee, base + "_", mRandom() % soundwords::numNewGameVariants + 1);
}

// The rank goes into the name unchecked; names are listed for 1 to numPositions.
void SoundPlayer::announcePosition(int rank) {
    sayNumbered(referee, soundwords::positionPrefix, rank);
}

void SoundPlayer::checkRefereeVoice() {
    std::string folder;
    voiceDir(referee, folder);
}

void SoundPlayer::trainerTrump(jsTrump trump) {
    sayPrefixed(trainer, soundwords::trainerPrefix, trumpSampleName(trump));
}

void SoundPlayer::trainerShift() {
    say(trainer, soundwords::trainerShiftWord);
}

void SoundPlayer::trainerDiffCall(int call) {
    // The std::string is needed because two C strings cannot be joined with +; a call of 40 gives
    // "T_DIFF_CALL_40".
    sayNumbered(trainer, std::string(soundwords::trainerPrefix) + soundwords::diffCallPrefix, call);
}

void SoundPlayer::trainerCard(jsCard card, jsTrump trump) {
    sayPrefixed(trainer, soundwords::trainerPrefix, cardSampleName(card, trump));
}

// Calls enqueue directly, because say would look up the person's current folder and stay silent
// when that voice is off.
void SoundPlayer::playSample(int person, int profileNr) {
    const char* name = person == trainer   ? soundwords::trainerSampleWord
                       : person == referee ? soundwords::refereeSampleWord
                                           : soundwords::seatSampleWord;
    enqueue(mContext.voiceFolderOfProfile(profileNr) + "/" + name);
}
