#pragma once

#include <cstddef>

// A connected byte stream as the HTTP framing sees it. The client connection
// implements it over a socket; tests feed it from memory.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Reads n bytes, waiting until all have come, the peer closes or the
    // stream's deadline passes; true only when all n came.
    virtual bool read(char* data, std::size_t n) = 0;
    // The next byte without consuming it, waiting for it like read; false when
    // none comes (closed, deadline passed or error).
    virtual bool peek(char& byte) = 0;
    // Writes n bytes; true only when all went out without error.
    virtual bool write(const char* data, std::size_t n) = 0;
    // Bytes moved by the last read or write.
    virtual std::size_t lastCount() const = 0;
    virtual bool error() const = 0;
};
