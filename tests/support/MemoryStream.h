#pragma once

#include <cstring>
#include <deque>
#include <string>

#include "ByteStream.h"

// A byte stream over scripted chunks. Each chunk is what one arrival brings;
// once the chunks are used up the peer has closed, or with stall() set it
// stays silent until the deadline (reads then fail the same way). Writes are
// recorded.
class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(std::deque<std::string> chunks = {}) : mChunks(std::move(chunks)) {}

    void add(const std::string& chunk) { mChunks.push_back(chunk); }
    void setWriteLimit(std::size_t n) { mWriteLimit = n; }

    bool read(char* data, std::size_t n) override {
        mCount = 0;
        while (mCount < n && !mChunks.empty()) {
            std::string& front = mChunks.front();
            const std::size_t take = std::min(n - mCount, front.size());
            std::memcpy(data + mCount, front.data(), take);
            front.erase(0, take);
            mCount += take;
            if (front.empty()) mChunks.pop_front();
        }
        return mCount == n;
    }
    bool peek(char& byte) override {
        while (!mChunks.empty() && mChunks.front().empty()) mChunks.pop_front();
        if (mChunks.empty()) return false;
        byte = mChunks.front()[0];
        return true;
    }
    bool write(const char* data, std::size_t n) override {
        mCount = std::min(n, mWriteLimit);
        written.append(data, mCount);
        mWriteLimit -= mCount;
        return mCount == n;
    }
    std::size_t lastCount() const override { return mCount; }
    bool error() const override { return false; }

    std::string written;

private:
    std::deque<std::string> mChunks;
    std::size_t mCount = 0;
    std::size_t mWriteLimit = std::size_t(-1);
};
