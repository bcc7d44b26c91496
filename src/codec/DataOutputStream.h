#pragma once
// Big-endian writer matching DataInputStream: bytes, booleans, 16-, 32- and 64-bit integers, raw
// byte runs and strings (a 16-bit byte count followed by modified UTF-8, from UTF-8). writeUTF
// refuses, with TextTooLong and before writing anything, a string whose encoded form exceeds 65535
// bytes. The writer shares its sink with whoever created it and is used by one thread at a time
// (the session serialises socket writes with its own lock).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace codec {

class OutputStream;

class DataOutputStream {
public:
    explicit DataOutputStream(std::shared_ptr<OutputStream> out);

    // Each integer writer keeps the low bits of its argument, as Java's does.
    void writeByte(int32_t v);
    void writeBoolean(bool v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeLong(int64_t v);
    void writeUTF(std::string_view utf8);

    void write(const uint8_t* src, size_t n);
    void write(const std::vector<uint8_t>& bytes) { write(bytes.data(), bytes.size()); }
    void flush();
    void close();

    // Bytes written through this writer.
    size_t size() const { return written_; }
    OutputStream& stream() { return *out_; }

private:
    std::shared_ptr<OutputStream> out_;
    size_t written_ = 0;
};

}  // namespace codec
