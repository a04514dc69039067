/*
 * Reads picture dimensions straight from PNG or JPEG header bytes and converts portraits between
 * bytes and hexadecimal text. pictureHeaderSize tries PNG first and then JPEG, while
 * decodePortraitHex turns text into bytes and then accepts a PNG alone. Lengths are compared with
 * the data size before the matching bytes are read.
 */
#include "PictureHeader.h"

#include <cstring>

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    // The first byte is widened before the shift, since shifting an int of 0x80 or more by 24
    // would overflow it.
    return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
int be16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

bool pngHeaderSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    if (size < 24 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t w = be32(bytes + 16), h = be32(bytes + 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool jpegHeaderSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    std::size_t pos = 2;
    while (pos + 4 <= size) {
        if (bytes[pos] != 0xFF) return false;
        const std::uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) { // fill byte
            pos++;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false; // image data before any frame
        // The length counts its own two bytes but not the marker, so a segment at 2 with length 16
        // is followed by one at 20.
        const std::size_t length = std::size_t(be16(bytes + pos + 2));
        if (length < 2) return false;
        // C4, C8 and CC lie inside the frame range but mark no frame, so they are skipped by their
        // length.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            // Seven covers length, precision, height and width; the last byte read is at pos + 8.
            if (length < 7 || pos + 9 > size) return false;
            height = be16(bytes + pos + 5);
            width = be16(bytes + pos + 7);
            return width > 0 && height > 0;
        }
        pos += 2 + length;
    }
    return false;
}

bool pictureHeaderSize(const std::uint8_t* bytes, std::size_t size, int& width, int& height) {
    return pngHeaderSize(bytes, size, width, height) || jpegHeaderSize(bytes, size, width, height);
}

bool decodePortraitHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (text.empty() || text.size() % 2 != 0 || text.size() > maxPortraitHexLength) return false;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]), low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        bytes.push_back(std::uint8_t(high * 16 + low));
    }
    int width = 0, height = 0;
    if (!pngHeaderSize(bytes.data(), bytes.size(), width, height) || width > maxPortraitSide ||
        height > maxPortraitSide) {
        bytes.clear();
        return false;
    }
    return true;
}

void encodeHex(const std::uint8_t* bytes, std::size_t size, std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    text.clear();
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; i++) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
}
