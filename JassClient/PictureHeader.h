#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Picture sizes read from file headers before anything is decoded, and the
// hexadecimal text in which portraits travel. Plain C++, shared with the server.

constexpr std::size_t maxPortraitHexLength = 256 * 1024; // characters
constexpr int maxPortraitSide = 512;

// Width and height from a PNG's IHDR or a JPEG's frame header; false for
// anything else or a header that is cut short.
bool pngHeaderSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height);
bool jpegHeaderSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height);
bool pictureHeaderSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height);

// Hex digits (either case), an even count of at most maxPortraitHexLength,
// forming a PNG whose header gives 1..maxPortraitSide on both sides. Else false
// and no bytes.
bool decodePortraitHex(std::string_view text, std::vector<std::uint8_t>& bytes);
// Two upper-case digits a byte, high half first.
void encodeHex(const std::uint8_t* bytes, std::size_t size, std::string& text);
