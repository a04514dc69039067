#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PCM sound read from a RIFF/WAVE file: 8-bit unsigned or 16-bit signed
// little-endian samples, one or two channels interleaved.
struct WavSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::uint8_t> data; // whole frames only

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    std::size_t frameCount() const;
};

// False for anything but PCM 8 or 16 bit, mono or stereo with at least one frame.
// Unknown chunks and pad bytes are skipped; every size is bounded by the bytes
// present, so a truncated data chunk keeps the frames that are there.
bool parseWav(const std::uint8_t* bytes, std::size_t size, WavSound& sound);
// Reads a whole file (at most 64 MiB) and parses it.
bool readWavFile(const std::string& path, WavSound& sound);
