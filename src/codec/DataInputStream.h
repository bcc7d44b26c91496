#pragma once
// Big-endian reader of the wire format and of the binary records: signed and unsigned bytes,
// 16-, 32- and 64-bit integers, booleans, raw byte runs and strings (a 16-bit byte count followed
// by modified UTF-8, returned as UTF-8). Every read is bounds-checked: when the input ends before a
// value is complete it throws EndOfStream, and malformed text throws MalformedText. The reader
// shares its source with whoever created it (a message owns one over its payload; the session one
// over the socket) and is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace codec {

class InputStream;

class DataInputStream {
public:
    explicit DataInputStream(std::shared_ptr<InputStream> in);
    // A reader over its own copy of a byte array.
    explicit DataInputStream(std::vector<uint8_t> bytes);

    // Fixed-width values (B, UB, Z, S, US, I, L of the protocol notation).
    int8_t readByte();
    int32_t readUnsignedByte();
    bool readBoolean();
    int16_t readShort();
    int32_t readUnsignedShort();
    int32_t readInt();
    int64_t readLong();
    // U: 16-bit byte count + modified UTF-8.
    std::string readUTF();

    // Fills the whole buffer or throws EndOfStream.
    void readFully(uint8_t* dst, size_t n);
    void readFully(std::vector<uint8_t>& dst) { readFully(dst.data(), dst.size()); }
    // Reads up to n bytes (0 at the end of the stream), like InputStream::read.
    size_t read(uint8_t* dst, size_t n);
    // Skips n bytes or throws EndOfStream.
    void skipBytes(size_t n);

    size_t available();
    void close();

    InputStream& stream() { return *in_; }

private:
    std::shared_ptr<InputStream> in_;
};

}  // namespace codec
