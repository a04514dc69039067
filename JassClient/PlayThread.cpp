/*
 * Feeds queued sample names to a sound sink from one worker thread, which reads each WAV file just
 * before playing it. enqueue, dequeue and run share the slots, the count and the stop flag under
 * mMutex, and mWake ends the worker's wait. Reading and playing happen outside the lock, so
 * callers can queue meanwhile.
 */
#include "PlayThread.h"

#include <chrono>

#include "WavReader.h"

namespace {

bool isVoice(const std::string& path) {
    return path.find("noise") == std::string::npos;
}

} // namespace

PlayThread::PlayThread(std::string resourceDir, std::unique_ptr<SoundSink> sink)
    : mResourceDir(std::move(resourceDir)), mSink(std::move(sink)) {
    if (!mSink) mSink = std::make_unique<NullSoundSink>();
    // Started last, because run uses the sink and the queue at once.
    mThread = std::thread([this] { run(); });
}

PlayThread::~PlayThread() {
    shutdown();
}

void PlayThread::enqueue(const std::string& path) {
    {
        std::lock_guard lock(mMutex);
        if (mStopping || mCount >= maxQueued) return;
        mSlots[mCount++] = path;
        if (isVoice(path)) mSpeaking = true;
    }
    mWake.notify_one();
}

void PlayThread::shutdown() {
    {
        std::lock_guard lock(mMutex);
        if (mStopping && !mThread.joinable()) return;
        mStopping = true;
        mCount = 0;
    }
    mSink->stop();
    mWake.notify_one();
    // A thread cannot join itself, so a call from the worker leaves the join to a later call.
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id()) mThread.join();
}

bool PlayThread::dequeue(std::string& path) {
    std::lock_guard lock(mMutex);
    if (mCount == 0) return false;
    path = std::move(mSlots[0]);
    for (int i = 1; i < mCount; i++) mSlots[i - 1] = std::move(mSlots[i]);
    mCount--;
    return true;
}

void PlayThread::run() {
    using namespace std::chrono_literals;
    std::string path;
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            if (mStopping) return;
            if (mCount == 0) {
                // Speaking falls only once the queue has stayed empty for 100 ms.
                if (!mWake.wait_for(lock, 100ms, [this] { return mStopping || mCount > 0; }))
                    mSpeaking = false;
                continue;
            }
        }
        // Shutdown may have emptied the queue since the check above; the loop then goes back to
        // test mStopping.
        if (!dequeue(path)) continue;
        if (isVoice(path)) mSpeaking = true;
        WavSound sound;
        if (readWavFile(mResourceDir + "/" + path + ".wav", sound)) mSink->play(path, sound);
    }
}
