#pragma once
// A source of bytes, read in order: a byte array (a message payload, a record) or a socket. The
// big-endian DataInputStream reads through one. A stream is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codec {

class InputStream {
public:
    virtual ~InputStream() = default;
    // Reads up to n bytes into dst, blocking until at least one is there; returns 0 only when
    // the stream has ended (or n is 0). Throws IOError when the source fails.
    virtual size_t read(uint8_t* dst, size_t n) = 0;
    // Bytes that can be read without blocking (a lower bound; 0 when unknown).
    virtual size_t available() { return 0; }
    virtual void close() {}
};

// An InputStream over bytes it owns.
class ByteArrayInputStream : public InputStream {
public:
    explicit ByteArrayInputStream(std::vector<uint8_t> bytes);
    ByteArrayInputStream(const uint8_t* data, size_t size);

    size_t read(uint8_t* dst, size_t n) override;
    size_t available() override { return bytes_.size() - pos_; }

    size_t position() const { return pos_; }
    // Remembers the position; reset() goes back to it (the start when never marked).
    void mark() { mark_ = pos_; }
    void reset() { pos_ = mark_; }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    size_t mark_ = 0;
};

}  // namespace codec
