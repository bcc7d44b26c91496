/*
 * Reads primitive values and strings back from bytes and checks the exact results, then the errors
 * for input that ends early or holds bad text. Fixed bytes pin down the wire layout, a round trip
 * through DataOutputStream shows that writer and reader agree, and a source giving one byte per
 * read shows that values are assembled across short reads. Input cut short raises EndOfStream,
 * while a complete but badly encoded string raises MalformedText.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/InputStream.h"
#include "codec/OutputStream.h"

namespace {

using namespace std::string_literals;

// An input stream that hands out at most one byte per read, as a slow socket may.
class TrickleStream : public codec::InputStream {
public:
    explicit TrickleStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t read(uint8_t* dst, size_t n) override {
        // Returning 0 marks the end of the data; the check on n also keeps a zero-length read from
        // writing to dst and using up a byte.
        if (n == 0 || pos_ == bytes_.size()) return 0;
        *dst = bytes_[pos_++];
        return 1;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

TEST(DataInputStreamTest, ReadsBigEndianValues) {
    codec::DataInputStream in(std::vector<uint8_t>{
        0xFF,                                            // B
        0xFF,                                            // UB
        0x02,                                            // Z
        0x80, 0x01,                                      // S
        0x80, 0x01,                                      // US
        0x89, 0xAB, 0xCD, 0xEF,                          // I
        0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,  // L
        0x00, 0x03, 'a',  0xC0, 0x80,                    // U
    });
    EXPECT_EQ(in.readByte(), -1);
    EXPECT_EQ(in.readUnsignedByte(), 255);
    EXPECT_TRUE(in.readBoolean());
    // 0x8001 read as signed is 32769 - 65536 = -32767; the unsigned read of the same two bytes
    // keeps 32769.
    EXPECT_EQ(in.readShort(), -32767);
    EXPECT_EQ(in.readUnsignedShort(), 32769);
    EXPECT_EQ(in.readInt(), static_cast<int32_t>(0x89ABCDEFu));
    EXPECT_EQ(in.readLong(), static_cast<int64_t>(0x8000000000000001ull));
    // The length 3 counts encoded bytes: 'a' plus the pair C0 80, which stands for U+0000, so the
    // result has two characters.
    EXPECT_EQ(in.readUTF(), "a\0"s);
    EXPECT_EQ(in.available(), 0u);
    EXPECT_THROW(in.readByte(), codec::EndOfStream);
}

TEST(DataInputStreamTest, RoundTripsEveryKindThroughTheWriter) {
    auto sink = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream out(sink);
    // The s suffix keeps the text after the embedded NUL, which a plain literal would lose on
    // conversion to std::string. The last text has 23333 letters, so its length needs both prefix
    // bytes.
    const std::string texts[] = {"", "Vũ khí", "nul\0inside"s, "\xF0\x9F\x98\x80 ok",
                                 std::string(70000 / 3, 'x')};
    out.writeByte(-128);
    out.writeBoolean(false);
    out.writeShort(-2);
    out.writeInt(INT32_MIN);
    out.writeLong(INT64_MAX);
    for (const auto& t : texts) out.writeUTF(t);

    codec::DataInputStream in(std::make_shared<TrickleStream>(sink->toByteArray()));
    EXPECT_EQ(in.readByte(), -128);
    EXPECT_FALSE(in.readBoolean());
    EXPECT_EQ(in.readShort(), -2);
    EXPECT_EQ(in.readInt(), INT32_MIN);
    EXPECT_EQ(in.readLong(), INT64_MAX);
    for (const auto& t : texts) EXPECT_EQ(in.readUTF(), t);
    EXPECT_THROW(in.readUnsignedByte(), codec::EndOfStream);
}

TEST(DataInputStreamTest, UnderrunAtEveryFieldThrows) {
    using Read = std::function<void(codec::DataInputStream&)>;
    struct Case {
        const char* field;
        std::vector<uint8_t> complete;
        Read read;
    } cases[] = {
        {"byte", {1}, [](auto& in) { in.readByte(); }},
        {"unsigned byte", {1}, [](auto& in) { in.readUnsignedByte(); }},
        {"boolean", {1}, [](auto& in) { in.readBoolean(); }},
        {"short", {1, 2}, [](auto& in) { in.readShort(); }},
        {"unsigned short", {1, 2}, [](auto& in) { in.readUnsignedShort(); }},
        {"int", {1, 2, 3, 4}, [](auto& in) { in.readInt(); }},
        {"long", {1, 2, 3, 4, 5, 6, 7, 8}, [](auto& in) { in.readLong(); }},
        {"utf", {0, 2, 'o', 'k'}, [](auto& in) { in.readUTF(); }},
        {"fully",
         {1, 2, 3},
         [](auto& in) {
             std::vector<uint8_t> buf(3);
             in.readFully(buf);
         }},
        {"skip", {1, 2, 3}, [](auto& in) { in.skipBytes(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        codec::DataInputStream whole(c.complete);
        EXPECT_NO_THROW(c.read(whole));
        // Tries each length short of complete. For the utf case, 0 or 1 bytes cut the length
        // prefix and 2 or 3 cut the text.
        for (size_t cut = 0; cut < c.complete.size(); ++cut) {
            codec::DataInputStream in(std::vector<uint8_t>(c.complete.begin(), c.complete.begin() + cut));
            EXPECT_THROW(c.read(in), codec::EndOfStream) << "with " << cut << " bytes";
        }
    }
}

TEST(DataInputStreamTest, MalformedStringIsATypedError) {
    // Both promised bytes are present, so this is no underrun: C3 opens a two-byte sequence, but
    // 41 is no continuation byte.
    codec::DataInputStream in(std::vector<uint8_t>{0x00, 0x02, 0xC3, 0x41});
    EXPECT_THROW(in.readUTF(), codec::MalformedText);
}

}  // namespace
