#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SoundSink.h"

// Where the sound player queues its sample paths.
class SampleQueue {
public:
    virtual ~SampleQueue() = default;
    virtual void enqueue(const std::string& path) = 0;
    virtual bool isSpeaking() const = 0;
    virtual void shutdown() = 0;
};

// Plays queued samples one after another on a thread of its own. A path is
// relative to the resource folder and has no extension. The thread touches
// neither the GUI nor its logging.
class PlayThread : public SampleQueue {
public:
    static constexpr int maxQueued = 10;

    PlayThread(std::string resourceDir, std::unique_ptr<SoundSink> sink);
    ~PlayThread() override; // shuts down
    PlayThread(const PlayThread&) = delete;
    PlayThread& operator=(const PlayThread&) = delete;

    // Dropped without a trace when maxQueued samples wait or after shutdown.
    void enqueue(const std::string& path) override;
    // True from the moment a voice sample (a path without "noise") is queued
    // until the queue has been empty for 100 ms.
    bool isSpeaking() const override { return mSpeaking; }
    // Drops the sample playing and what waits, and joins the thread.
    void shutdown() override;

private:
    void run();
    bool dequeue(std::string& path);

    const std::string mResourceDir;
    std::unique_ptr<SoundSink> mSink;
    std::recursive_mutex mMutex;
    std::condition_variable_any mWake;
    std::array<std::string, maxQueued> mSlots;
    int mCount = 0;
    bool mStopping = false;
    std::atomic<bool> mSpeaking{false};
    std::thread mThread;
};
