/*
 * Turns the bytes of a WAVE file into a WavSound. readWavFile loads the file within the size limit
 * and hands the bytes to parseWav, which walks the chunks, remembers the format and the first data
 * chunk in whichever order they come, and checks and copies only after the walk.
 */
#include "WavReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

constexpr std::size_t maxFileSize = 64u << 20;
constexpr int maxSampleRate = 384000;

std::uint32_t le32(const std::uint8_t* p) {
    // The top byte is widened to unsigned first: as an int, a value of 128 or more shifted by 24
    // would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace

std::size_t WavSound::frameCount() const {
    const int frame = bytesPerFrame();
    return frame > 0 ? data.size() / frame : 0;
}

bool parseWav(const std::uint8_t* bytes, std::size_t size, WavSound& sound) {
    sound = WavSound{};
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF size may claim more than the file holds; the file wins.
    std::size_t end = std::size_t(le32(bytes + 4)) + 8;
    if (end > size) end = size;

    bool haveFormat = false;
    const std::uint8_t* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t pos = 12;
    // A whole 8-byte chunk header must fit, which also keeps end - body from going below zero.
    while (pos + 8 <= end) {
        const std::uint8_t* chunk = bytes + pos;
        const std::size_t declared = le32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t present = std::min(declared, end - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (present < 16) return false;
            const std::uint8_t* f = bytes + body;
            if (le16(f) != 1) return false; // PCM only
            sound.channels = le16(f + 2);
            sound.sampleRate = int(le32(f + 4));
            sound.bitsPerSample = le16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !samples) {
            samples = bytes + body;
            sampleBytes = present;
        }
        if (declared >= end - body) break;
        // A chunk at 12 declaring 5 bytes has its body at 20, so the next header is at 26.
        pos = body + declared + (declared & 1); // chunks are padded to even sizes
    }

    if (!haveFormat || !samples) return false;
    if (sound.channels != 1 && sound.channels != 2) return false;
    if (sound.bitsPerSample != 8 && sound.bitsPerSample != 16) return false;
    if (sound.sampleRate <= 0 || sound.sampleRate > maxSampleRate) return false;
    // The checks above leave a frame of 1, 2 or 4 bytes, so the division is never by zero.
    const std::size_t frame = sound.bytesPerFrame();
    // Drops a partial last frame: 10 bytes of 16-bit stereo (4 per frame) keep 8.
    const std::size_t whole = sampleBytes / frame * frame;
    if (whole == 0) return false;
    sound.data.assign(samples, samples + whole);
    return true;
}

bool readWavFile(const std::string& path, WavSound& sound) {
    sound = WavSound{};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff length = in.tellg();
    // A failed tellg gives -1 and is refused here along with an empty file.
    if (length <= 0 || std::size_t(length) > maxFileSize) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
    return parseWav(bytes.data(), bytes.size(), sound);
}
