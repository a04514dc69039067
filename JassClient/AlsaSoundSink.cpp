/*
 * Plays samples through one ALSA handle that stays open as long as the sink lives. The factory
 * opens the handle and hands it to the sink, which closes it; play sets the format through
 * configure, writes the frames and blocks until they have sounded. The stop flag is atomic, so
 * stop can be called while play runs on another thread. Once set it is not cleared, and later play
 * calls return at once.
 */
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>

#include "SoundSink.h"
#include "WavReader.h"

namespace {

void quietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// One PCM opened at start; the format is set from each sample.
class AlsaSoundSink : public SoundSink {
public:
    explicit AlsaSoundSink(snd_pcm_t* pcm) : mPcm(pcm) {}
    ~AlsaSoundSink() override { snd_pcm_close(mPcm); }

    void play(const std::string&, const WavSound& sound) override {
        if (mStopped) return;
        if (!configure(sound)) return;
        const std::size_t frameBytes = sound.bytesPerFrame();
        const std::size_t total = sound.frameCount();
        // Short writes, so that stop takes effect within a few milliseconds.
        const std::size_t chunk = std::max<std::size_t>(1, sound.sampleRate / 50);
        std::size_t done = 0;
        while (done < total) {
            if (mStopped) {
                snd_pcm_drop(mPcm);
                return;
            }
            // At 44100 Hz chunk is 882 frames, so a sample of 2000 frames goes out as 882, 882 and
            // 236 if each write is taken in full.
            const std::size_t frames = std::min(chunk, total - done);
            snd_pcm_sframes_t written =
                snd_pcm_writei(mPcm, sound.data.data() + done * frameBytes, frames);
            if (written < 0) {
                // done has not moved, so after a successful recovery, for example from an
                // underrun, the same frames are written again.
                if (snd_pcm_recover(mPcm, int(written), 1) < 0) {
                    snd_pcm_drop(mPcm);
                    return;
                }
                continue;
            }
            done += std::size_t(written);
        }
        // One sample ends before the next starts.
        if (mStopped)
            snd_pcm_drop(mPcm);
        else
            snd_pcm_drain(mPcm);
    }

    void stop() override { mStopped = true; }

private:
    bool configure(const WavSound& sound) {
        // The drain or drop that ended the last sample leaves the PCM needing a prepare before it
        // takes frames. If that fails, the parameters are set anew although the format is the
        // same.
        if (sound.channels == mChannels && sound.sampleRate == mRate &&
            sound.bitsPerSample == mBits && snd_pcm_prepare(mPcm) == 0)
            return true;
        const snd_pcm_format_t format =
            sound.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        if (snd_pcm_set_params(mPcm, format, SND_PCM_ACCESS_RW_INTERLEAVED,
                               unsigned(sound.channels), unsigned(sound.sampleRate), 1,
                               100000) < 0) {
            // Zero channels match no playable sample, so the next call sets the parameters again.
            mChannels = 0;
            return false;
        }
        mChannels = sound.channels;
        mRate = sound.sampleRate;
        mBits = sound.bitsPerSample;
        return true;
    }

    snd_pcm_t* mPcm;
    std::atomic<bool> mStopped{false};
    int mChannels = 0;
    int mRate = 0;
    int mBits = 0;
};

} // namespace

std::unique_ptr<SoundSink> makeSystemSoundSink(const char* device) {
    snd_lib_error_set_handler(quietAlsaErrors);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, 0) < 0 || !pcm)
        return std::make_unique<NullSoundSink>();
    return std::make_unique<AlsaSoundSink>(pcm);
}
