/*
 * Drives PlayThread with a sink that records what it is handed, then runs the system sound sink on
 * devices that need no sound card. The fixture tests begin with start(), which builds the thread
 * and keeps a raw pointer to the sink given to it. They enqueue paths, wait with waitForPlays()
 * until the worker has passed samples on, and only then check order, the speaking flag or
 * shutdown. With hold set, a sample stays in the sink until release(), so a test can pin down what
 * is playing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "PlayThread.h"
#include "RecordingSink.h"
#include "TempDir.h"
#include "WavBytes.h"

namespace {

using namespace std::chrono_literals;

// A resource folder with a few samples and a thread over a recording sink.
struct PlayFixture : ::testing::Test {
    TempDir rsrc{"play"};
    // Not owned: the recorder goes to the thread in start(), so this pointer must not be used once
    // thread is reset.
    RecordingSink* sink = nullptr;
    // Declared after rsrc and therefore destroyed first, so the worker has ended before its
    // resource folder goes.
    std::unique_ptr<PlayThread> thread;

    void SetUp() override {
        std::filesystem::create_directories(rsrc.path() / "audio/speaker1");
        std::filesystem::create_directories(rsrc.path() / "audio/noises");
        for (const char* name : {"audio/speaker1/A", "audio/speaker1/B", "audio/speaker1/C",
                                 "audio/noises/card1"})
            wavbytes::writeFile((rsrc.path() / name).string() + ".wav", wavbytes::simpleWav());
        // The file exists but two bytes cannot hold a WAV header; this is the bad case as opposed
        // to the missing one.
        wavbytes::writeFile((rsrc.path() / "audio/speaker1/BAD.wav").string(), {'n', 'o'});
    }
    void start(bool hold) {
        auto recording = std::make_unique<RecordingSink>(hold);
        // Taken before the move, because recording is null afterwards.
        sink = recording.get();
        thread = std::make_unique<PlayThread>(rsrc.str(), std::move(recording));
    }
    // Polls a condition for a generous time; the test states no duration.
    template <class F> static bool eventually(F f) {
        // 1000 polls with 10 ms between them give up after ten seconds at the earliest.
        for (int i = 0; i < 1000; i++) {
            if (f()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

TEST_F(PlayFixture, PlaysInOrderAndSkipsMissingOrBadFiles) {
    start(false);
    for (const char* path : {"audio/speaker1/A", "audio/speaker1/MISSING", "audio/speaker1/BAD",
                             "audio/speaker1/B", "audio/noises/card1", "audio/speaker1/C"})
        thread->enqueue(path);
    // Six paths were queued; MISSING and BAD never reach the sink, which leaves four plays.
    ASSERT_TRUE(sink->waitForPlays(4));
    EXPECT_EQ(sink->paths(), (std::vector<std::string>{"audio/speaker1/A", "audio/speaker1/B",
                                                       "audio/noises/card1", "audio/speaker1/C"}));
    EXPECT_EQ(sink->sounds()[0].sampleRate, 22050);
}

TEST_F(PlayFixture, QueueHoldsTenAndADroppedVoiceDoesNotSetSpeaking) {
    start(true);
    thread->enqueue("audio/speaker1/A"); // taken by the thread and held in the sink
    ASSERT_TRUE(sink->waitForPlays(1));
    sink->release();
    // The first sample ended; only noises wait now, so speaking falls.
    ASSERT_TRUE(eventually([&] { return !thread->isSpeaking(); }));
    thread->enqueue("audio/noises/card1");
    // The noise must have left the queue for the sink, or it would take one of the places that the
    // next loop fills.
    ASSERT_TRUE(sink->waitForPlays(2));
    for (int i = 0; i < PlayThread::maxQueued; i++) thread->enqueue("audio/noises/card1");
    EXPECT_FALSE(thread->isSpeaking());
    thread->enqueue("audio/speaker1/B"); // the eleventh: dropped
    EXPECT_FALSE(thread->isSpeaking());
    // One release more than maxQueued: the noise held in the sink needs one too.
    for (int i = 0; i <= PlayThread::maxQueued; i++) sink->release();
    ASSERT_TRUE(sink->waitForPlays(1 + 1 + PlayThread::maxQueued));
    ASSERT_TRUE(eventually([&] { return !thread->isSpeaking(); }));
    for (const std::string& path : sink->paths())
        EXPECT_EQ(path.find("speaker1/B"), std::string::npos);
}

TEST_F(PlayFixture, SpeakingLastsWhileVoicesWaitOrPlayAndFallsWhenEmpty) {
    start(true);
    thread->enqueue("audio/speaker1/A");
    // Checked without waiting, so the flag must be up by the time enqueue() returns.
    EXPECT_TRUE(thread->isSpeaking());
    thread->enqueue("audio/noises/card1");
    ASSERT_TRUE(sink->waitForPlays(1));
    // Gives the worker time to drop the flag too early while the sink still holds the voice.
    std::this_thread::sleep_for(150ms);
    EXPECT_TRUE(thread->isSpeaking()); // the voice still plays
    sink->release();
    ASSERT_TRUE(sink->waitForPlays(2));
    sink->release();
    EXPECT_TRUE(eventually([&] { return !thread->isSpeaking(); }));
}

TEST_F(PlayFixture, ShutdownDropsThePlayingSampleAndJoins) {
    start(true);
    thread->enqueue("audio/speaker1/A");
    thread->enqueue("audio/speaker1/B");
    ASSERT_TRUE(sink->waitForPlays(1));
    thread->shutdown(); // returns although the sink never released the sample
    EXPECT_TRUE(sink->stopped());
    // After shutdown a further enqueue() and a second shutdown() must have no effect; B, still
    // waiting at the time, is not played either.
    thread->enqueue("audio/speaker1/C");
    thread->shutdown();
    EXPECT_EQ(sink->paths(), std::vector<std::string>{"audio/speaker1/A"});
}

TEST_F(PlayFixture, DestroyingAnIdleThreadJoinsIt) {
    start(false);
    thread.reset();
    SUCCEED();
}

} // namespace

namespace {

// ALSA's "null" device swallows the samples, so the real sink's format set-up,
// writes and drain run without a sound card.
TEST(AlsaSink, PlaysThroughTheNullDeviceAndStops) {
    auto sink = makeSystemSoundSink("null");
    if (dynamic_cast<NullSoundSink*>(sink.get())) GTEST_SKIP() << "no ALSA null device";
    WavSound mono;
    const auto bytes = wavbytes::simpleWav(2205);
    ASSERT_TRUE(parseWav(bytes.data(), bytes.size(), mono));
    // Same sample bytes under another format, so the plays switch the format there and back.
    WavSound stereo8 = mono;
    stereo8.channels = 2;
    stereo8.bitsPerSample = 8;
    stereo8.sampleRate = 11025;
    sink->play("mono", mono);
    sink->play("stereo", stereo8);
    sink->play("mono", mono);

    sink->stop();
    sink->play("after stop", mono); // returns at once
}

TEST(AlsaSink, AMissingDeviceGivesTheNullSink) {
    auto sink = makeSystemSoundSink("no_such_device_here");
    EXPECT_NE(dynamic_cast<NullSoundSink*>(sink.get()), nullptr);
}

} // namespace
