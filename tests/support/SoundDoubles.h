#pragma once

#include <deque>
#include <string>
#include <vector>

#include "JassAssert.h"
#include "SoundPlayer.h"

// Settings and profiles for the sound player: person i speaks with profile i
// ("audio/speaker<i+1>") unless remapped.
struct FakeSoundContext : SoundContext {
    bool audio = true;
    bool noises = true;
    bool persons[6] = {true, true, true, true, true, true};
    int cards = 0;
    int profileOfPerson[6] = {0, 1, 2, 3, 4, 5};
    int numProfiles = 6;
    std::vector<std::string> noiseNames{"shuffle1", "card1", "card2", "trick1"};
    RandomSource random;

    bool playAudio() const override { return audio; }
    bool playNoises() const override { return noises; }
    bool playPerson(int person) const override {
        JASS_ASSERT(0 <= person && person < 6);
        return persons[person];
    }
    int cardType() const override { return cards; }
    std::string voiceFolderOfPerson(int person) const override {
        JASS_ASSERT(0 <= person && person < 6);
        return voiceFolderOfProfile(profileOfPerson[person]);
    }
    std::string voiceFolderOfProfile(int profileNr) const override {
        JASS_ASSERT(0 <= profileNr && profileNr < numProfiles);
        return "audio/speaker" + std::to_string(profileNr + 1);
    }
    bool pickNoise(const std::string& prefix, std::string& path) override {
        return pickNoiseFrom(noiseNames, "audio/noises", prefix, random, path);
    }
};

// Records what is queued; the test sets the speaking flag.
struct RecordingQueue : SampleQueue {
    std::vector<std::string> paths;
    bool speaking = false;
    bool stopped = false;

    void enqueue(const std::string& path) override { paths.push_back(path); }
    bool isSpeaking() const override { return speaking; }
    void shutdown() override { stopped = true; }
};

// Hands out scripted values and counts the draws; runs dry with an assertion.
struct ScriptedRandom {
    std::deque<int> values;
    int draws = 0;

    RandomSource source() {
        return [this] {
            JASS_ASSERT(!values.empty());
            draws++;
            const int v = values.front();
            values.pop_front();
            return v;
        };
    }
};
