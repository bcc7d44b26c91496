/*
 * Splits values into big-endian bytes and passes them to the sink. Every value goes through
 * write(src, n), which keeps the byte count; each multi-byte value is handed over in a single
 * call.
 */
#include "codec/DataOutputStream.h"

#include <algorithm>
#include <string>

#include "codec/CodecError.h"
#include "codec/OutputStream.h"
#include "codec/Utf.h"

namespace codec {

DataOutputStream::DataOutputStream(std::shared_ptr<OutputStream> out) : out_(std::move(out)) {}

void DataOutputStream::write(const uint8_t* src, size_t n) {
    out_->write(src, n);
    // Counted after the sink returns, so a write that throws leaves the total unchanged.
    written_ += n;
}

void DataOutputStream::writeByte(int32_t v) {
    const uint8_t b = static_cast<uint8_t>(v);
    write(&b, 1);
}

void DataOutputStream::writeBoolean(bool v) {
    writeByte(v ? 1 : 0);
}

void DataOutputStream::writeShort(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    const uint8_t b[2] = {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
    write(b, 2);
}

void DataOutputStream::writeInt(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                          static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
    write(b, 4);
}

void DataOutputStream::writeLong(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    uint8_t b[8];
    // Fills from the last byte backwards, because the lowest bits come off first.
    for (int i = 7; i >= 0; --i) {
        b[i] = static_cast<uint8_t>(u);
        u >>= 8;
    }
    write(b, 8);
}

void DataOutputStream::writeUTF(std::string_view utf8) {
    const std::string encoded = toModifiedUtf8(utf8);
    // The limit applies to the encoded form, which can be longer than the input: a zero byte
    // becomes two.
    if (encoded.size() > 0xFFFF) {
        throw TextTooLong("encoded string too long: " + std::to_string(encoded.size()) + " bytes");
    }
    // Length and body in one write, so a failing sink never sees half a string.
    std::vector<uint8_t> frame(2 + encoded.size());
    // High byte first: a length of 300 is stored as 01 2C.
    frame[0] = static_cast<uint8_t>(encoded.size() >> 8);
    frame[1] = static_cast<uint8_t>(encoded.size());
    std::copy(encoded.begin(), encoded.end(), frame.begin() + 2);
    write(frame.data(), frame.size());
}

void DataOutputStream::flush() {
    out_->flush();
}

void DataOutputStream::close() {
    out_->close();
}

}  // namespace codec
