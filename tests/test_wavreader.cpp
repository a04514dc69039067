/*
 * Checks the WAV reader on byte images built in memory and then on real files. The small helpers
 * damage or relabel a well-formed image, the table pairs each image with the format and frame
 * count expected of it, and one test runs every row through parseWav. The second test goes through
 * readWavFile, which adds the failures only a file system can give.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "WavBytes.h"
#include "WavReader.h"

namespace {

using namespace wavbytes;

// The RIFF size sits in bytes 4 to 7, lowest byte first. Only the label changes; the content keeps
// its length, so b needs at least eight bytes.
Bytes withRiffSize(Bytes b, std::uint32_t size) {
    for (int i = 0; i < 4; i++) b[4 + i] = std::uint8_t(size >> (8 * i));
    return b;
}

// The cut must not exceed the size, because the unsigned subtraction would wrap to a huge length.
Bytes truncated(Bytes b, std::size_t cut) {
    b.resize(b.size() - cut);
    return b;
}

// For rows with ok false the format fields are not compared, so they are just zero.
struct Case {
    const char* name;
    Bytes bytes;
    bool ok;
    int channels, rate, bits;
    std::size_t frames;
};

std::vector<Case> cases() {
    const Bytes fmt16 = chunk("fmt ", fmtBody(1, 1, 22050, 16));
    // 200 bytes at two bytes per mono frame give the 100 frames expected below.
    const Bytes data100 = chunk("data", Bytes(200, 1));
    // Frames follow from the bytes that can be used. Cutting 51 of 200 data bytes leaves 149,
    // which is 74 whole frames. A RIFF size of 4 + 24 + 8 + 20 covers the WAVE tag, the fmt chunk,
    // the data header and 20 data bytes, so 10 frames count. Stereo data of 27 bytes holds 6
    // frames of 4 bytes, and the last 3 bytes are dropped.
    return {
        {"mono16", simpleWav(100), true, 1, 22050, 16, 100},
        {"extra chunks before and after",
         riff({chunk("LIST", Bytes(10, 'x')), fmt16, chunk("fact", Bytes(4, 0)), data100,
               chunk("junk", Bytes(3, 0))}),
         true, 1, 22050, 16, 100},
        {"odd chunk padded", riff({chunk("odd ", Bytes(5, 9)), fmt16, data100}), true, 1, 22050,
         16, 100},
        {"fmt with extension bytes",
         riff({chunk("fmt ", [] { Bytes b = fmtBody(1, 1, 8000, 16); put16(b, 0); return b; }()),
               data100}),
         true, 1, 8000, 16, 100},
        {"data after fmt declared longer than the file",
         truncated(riff({fmt16, data100}), 51), true, 1, 22050, 16, 74},
        {"riff size larger than the file", withRiffSize(simpleWav(10), 1u << 30), true, 1, 22050,
         16, 10},
        {"riff size smaller than the data", withRiffSize(simpleWav(100), 4 + 24 + 8 + 20), true,
         1, 22050, 16, 10},
        {"8 bit", riff({chunk("fmt ", fmtBody(1, 1, 11025, 8)), chunk("data", Bytes(33, 128))}),
         true, 1, 11025, 8, 33},
        {"stereo odd byte dropped",
         riff({chunk("fmt ", fmtBody(1, 2, 44100, 16)), chunk("data", Bytes(4 * 6 + 3, 0))}),
         true, 2, 44100, 16, 6},
        {"not PCM", riff({chunk("fmt ", fmtBody(3, 1, 22050, 32)), data100}), false, 0, 0, 0, 0},
        {"24 bit", riff({chunk("fmt ", fmtBody(1, 1, 22050, 24)), data100}), false, 0, 0, 0, 0},
        {"six channels", riff({chunk("fmt ", fmtBody(1, 6, 22050, 16)), data100}), false, 0, 0,
         0, 0},
        {"zero rate", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), data100}), false, 0, 0, 0, 0},
        {"no fmt", riff({data100}), false, 0, 0, 0, 0},
        {"no data", riff({fmt16}), false, 0, 0, 0, 0},
        {"empty data", riff({fmt16, chunk("data", {})}), false, 0, 0, 0, 0},
        {"short fmt", riff({chunk("fmt ", Bytes(10, 1)), data100}), false, 0, 0, 0, 0},
        {"not RIFF", [] { Bytes b = simpleWav(); b[0] = 'X'; return b; }(), false, 0, 0, 0, 0},
        {"not WAVE", [] { Bytes b = simpleWav(); b[8] = 'A'; return b; }(), false, 0, 0, 0, 0},
        {"header only", Bytes{'R', 'I', 'F', 'F'}, false, 0, 0, 0, 0},
        {"chunk header cut", truncated(riff({fmt16}), 20), false, 0, 0, 0, 0},
        {"empty", {}, false, 0, 0, 0, 0},
    };
}

TEST(WavReader, TableOfFiles) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        WavSound sound;
        ASSERT_EQ(parseWav(c.bytes.data(), c.bytes.size(), sound), c.ok);
        if (!c.ok) {
            // A rejected image must not leave half-read samples behind.
            EXPECT_TRUE(sound.data.empty());
            continue;
        }
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.sampleRate, c.rate);
        EXPECT_EQ(sound.bitsPerSample, c.bits);
        EXPECT_EQ(sound.frameCount(), c.frames);
        // The data itself must be trimmed to whole frames, not only the frame count rounded down.
        EXPECT_EQ(sound.data.size(), c.frames * sound.bytesPerFrame());
    }
}

TEST(WavReader, ReadsFilesAndRejectsMissingOrEmptyOnes) {
    TempDir temp("wav");
    const auto& dir = temp.path();
    writeFile((dir / "ok.wav").string(), simpleWav(40));
    writeFile((dir / "empty.wav").string(), {});
    // The same object is used throughout, so the rejected reads start from one that already holds
    // a sound.
    WavSound sound;
    EXPECT_TRUE(readWavFile((dir / "ok.wav").string(), sound));
    EXPECT_EQ(sound.frameCount(), 40u);
    EXPECT_FALSE(readWavFile((dir / "empty.wav").string(), sound));
    EXPECT_FALSE(readWavFile((dir / "missing.wav").string(), sound));
    EXPECT_FALSE(readWavFile(dir.string(), sound)); // a folder
}

} // namespace
