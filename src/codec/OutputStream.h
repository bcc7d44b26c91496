#pragma once
// A sink of bytes: a growing byte array (a message payload being built, a record) or a socket.
// The big-endian DataOutputStream writes through one. A stream is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace codec {

class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Writes all n bytes or throws IOError.
    virtual void write(const uint8_t* src, size_t n) = 0;
    virtual void flush() {}
    virtual void close() {}
};

// An OutputStream that collects the bytes in memory.
class ByteArrayOutputStream : public OutputStream {
public:
    void write(const uint8_t* src, size_t n) override;

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> toByteArray() const { return bytes_; }
    size_t size() const { return bytes_.size(); }
    void reset() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace codec
