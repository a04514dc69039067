#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "SoundSink.h"
#include "WavReader.h"

// A sink that records the paths it is given. With holdSamples set a sample
// plays until the test calls release (or the sink is stopped).
class RecordingSink : public SoundSink {
public:
    explicit RecordingSink(bool holdSamples = false) : mHold(holdSamples) {}

    void play(const std::string& path, const WavSound& sound) override {
        std::unique_lock lock(mMutex);
        mPaths.push_back(path);
        mSounds.push_back(sound);
        mChanged.notify_all();
        if (!mHold) return;
        mChanged.wait(lock, [this] { return mReleased > 0 || mStopped; });
        if (mReleased > 0) mReleased--;
    }
    void stop() override {
        std::lock_guard lock(mMutex);
        mStopped = true;
        mChanged.notify_all();
    }

    // Lets the sample playing (or the next one) end.
    void release() {
        std::lock_guard lock(mMutex);
        mReleased++;
        mChanged.notify_all();
    }
    // Waits until at least n samples have started; false on time-out.
    bool waitForPlays(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, timeout, [&] { return mPaths.size() >= n; });
    }
    std::vector<std::string> paths() {
        std::lock_guard lock(mMutex);
        return mPaths;
    }
    std::vector<WavSound> sounds() {
        std::lock_guard lock(mMutex);
        return mSounds;
    }
    bool stopped() {
        std::lock_guard lock(mMutex);
        return mStopped;
    }

private:
    const bool mHold;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mPaths;
    std::vector<WavSound> mSounds;
    int mReleased = 0;
    bool mStopped = false;
};
