/*
 * Assembles big-endian values from a byte stream. The fixed-width reads, skipBytes and readUTF all
 * go through readFully, so a short input ends each of them with the same exception. Bytes taken
 * before that are consumed, not put back.
 */
#include "codec/DataInputStream.h"

#include "codec/CodecError.h"
#include "codec/InputStream.h"
#include "codec/Utf.h"

namespace codec {

DataInputStream::DataInputStream(std::shared_ptr<InputStream> in) : in_(std::move(in)) {}

DataInputStream::DataInputStream(std::vector<uint8_t> bytes)
    : in_(std::make_shared<ByteArrayInputStream>(std::move(bytes))) {}

void DataInputStream::readFully(uint8_t* dst, size_t n) {
    size_t done = 0;
    // A source may return less than asked, so this repeats until n bytes are in; n = 0 never
    // touches the source.
    while (done < n) {
        const size_t k = in_->read(dst + done, n - done);
        if (k == 0) {
            throw EndOfStream("end of stream after " + std::to_string(done) + " of " + std::to_string(n) +
                              " bytes");
        }
        done += k;
    }
}

size_t DataInputStream::read(uint8_t* dst, size_t n) {
    return in_->read(dst, n);
}

// Reads and discards in pieces: 600 bytes go as 256, 256 and 88.
void DataInputStream::skipBytes(size_t n) {
    uint8_t scratch[256];
    while (n > 0) {
        const size_t k = n < sizeof scratch ? n : sizeof scratch;
        readFully(scratch, k);
        n -= k;
    }
}

int8_t DataInputStream::readByte() {
    uint8_t b;
    readFully(&b, 1);
    return static_cast<int8_t>(b);
}

int32_t DataInputStream::readUnsignedByte() {
    uint8_t b;
    readFully(&b, 1);
    return b;
}

bool DataInputStream::readBoolean() {
    return readUnsignedByte() != 0;
}

int16_t DataInputStream::readShort() {
    // The cast restores the sign: bytes FF FE give 65534, then -2.
    return static_cast<int16_t>(readUnsignedShort());
}

int32_t DataInputStream::readUnsignedShort() {
    uint8_t b[2];
    readFully(b, 2);
    return (b[0] << 8) | b[1];
}

int32_t DataInputStream::readInt() {
    uint8_t b[4];
    readFully(b, 4);
    // Widened to unsigned first, so that a top byte of 0x80 or more does not shift into an int's
    // sign bit.
    const uint32_t v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    return static_cast<int32_t>(v);
}

int64_t DataInputStream::readLong() {
    uint8_t b[8];
    readFully(b, 8);
    uint64_t v = 0;
    for (uint8_t x : b) v = (v << 8) | x;
    return static_cast<int64_t>(v);
}

std::string DataInputStream::readUTF() {
    const int32_t n = readUnsignedShort();
    // The prefix counts encoded bytes, not characters, and limits this allocation to 65535.
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    readFully(bytes);
    return fromModifiedUtf8(bytes.data(), bytes.size());
}

size_t DataInputStream::available() {
    return in_->available();
}

void DataInputStream::close() {
    in_->close();
}

}  // namespace codec
