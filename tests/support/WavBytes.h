/*
 * Assembles WAV test files in memory and writes them to disk. The little-endian writers append
 * single fields, chunk and fmtBody build the blocks from them, and riff wraps finished chunks into
 * a file image that writeFile can store. The pieces stay separate so that a test can also build
 * odd or damaged layouts.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Builds RIFF/WAVE files byte by byte for the reader's tests.
namespace wavbytes {

using Bytes = std::vector<std::uint8_t>;

inline void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void putId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; i++) b.push_back(std::uint8_t(id[i]));
}

// The size field holds the body length without the pad byte: a 3-byte body gives size 3 and 12
// bytes in total. With pad false an odd chunk ends unaligned.
inline Bytes chunk(const char* id, const Bytes& body, bool pad = true) {
    Bytes b;
    putId(b, id);
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2) b.push_back(0);
    return b;
}

inline Bytes fmtBody(int format, int channels, int rate, int bits) {
    Bytes b;
    put16(b, std::uint16_t(format));
    put16(b, std::uint16_t(channels));
    put32(b, std::uint32_t(rate));
    // Bytes per second, multiplied before dividing: 22050 * 1 * 16 / 8 = 44100.
    put32(b, std::uint32_t(rate * channels * bits / 8));
    put16(b, std::uint16_t(channels * bits / 8));
    put16(b, std::uint16_t(bits));
    return b;
}

inline Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    putId(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    putId(b, "RIFF");
    // Counts "WAVE" and the chunks, not the 8 bytes of "RIFF" and this field.
    put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A mono 16-bit file of n frames at 22,050 Hz.
inline Bytes simpleWav(int frames = 100) {
    return riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("data", Bytes(frames * 2, 7))});
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace wavbytes
