#pragma once

#include <memory>
#include <string>

struct WavSound;

// Where the playback thread sends its samples. play and stop are the only
// calls from more than one thread: play runs on the playback thread, stop may
// come from any thread.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Plays one sample to its end (or until stop) before returning. path is the
    // file the sound was read from.
    virtual void play(const std::string& path, const WavSound& sound) = 0;
    // Ends the sample playing now; every later play returns at once.
    virtual void stop() = 0;
};

// A sink that plays nothing.
class NullSoundSink : public SoundSink {
public:
    void play(const std::string&, const WavSound&) override {}
    void stop() override {}
};

// The ALSA device (by default "default", which reaches PipeWire or PulseAudio),
// or a null sink when it does not open. ALSA's own error printing is silenced.
std::unique_ptr<SoundSink> makeSystemSoundSink(const char* device = "default");
