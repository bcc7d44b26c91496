#pragma once
// Builds one message payload in memory with the protocol's big-endian encodings (the codec's
// DataOutputStream), plus the conversions the server's answers need: 64-bit money shown in a
// 32-bit field saturates instead of wrapping, a length too long for its 16-bit field is refused,
// and a text field is cut at a character boundary to a byte budget. Callers clamp any other value
// to the range of the narrower field it goes into. One writer per payload; not shared between threads.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"

namespace localserver {

class PayloadWriter {
public:
    PayloadWriter() : bytes_(std::make_shared<codec::ByteArrayOutputStream>()), out_(bytes_) {}

    PayloadWriter& byte(int32_t v) {
        out_.writeByte(v);
        return *this;
    }
    PayloadWriter& boolean(bool v) {
        out_.writeBoolean(v);
        return *this;
    }
    PayloadWriter& shortValue(int32_t v) {
        out_.writeShort(v);
        return *this;
    }
    PayloadWriter& intValue(int32_t v) {
        out_.writeInt(v);
        return *this;
    }
    PayloadWriter& longValue(int64_t v) {
        out_.writeLong(v);
        return *this;
    }
    // A 64-bit amount in a 32-bit field, saturated to the int range.
    PayloadWriter& saturatedInt(int64_t v) {
        out_.writeInt(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v));
        return *this;
    }
    // The 16-bit length of the bytes that follow: a length the field cannot hold is refused
    // (std::length_error) instead of being written wrapped.
    PayloadWriter& length16(size_t n) {
        if (n > 0xFFFF) throw std::length_error("length " + std::to_string(n) + " does not fit 16 bits");
        out_.writeShort(int32_t(n));
        return *this;
    }
    PayloadWriter& text(const std::string& utf8) {
        out_.writeUTF(utf8);
        return *this;
    }
    PayloadWriter& raw(const std::vector<uint8_t>& bytes) {
        out_.write(bytes);
        return *this;
    }

    std::vector<uint8_t> bytes() const { return bytes_->toByteArray(); }

    // `utf8` cut to at most `maxBytes` bytes without splitting a character.
    static std::string cut(const std::string& utf8, size_t maxBytes) {
        if (utf8.size() <= maxBytes) return utf8;
        size_t end = maxBytes;
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
        return utf8.substr(0, end);
    }

private:
    std::shared_ptr<codec::ByteArrayOutputStream> bytes_;
    codec::DataOutputStream out_;
};

}  // namespace localserver
