/*
 * Writes values through DataOutputStream into a byte array and compares the exact bytes. Besides
 * the big-endian layout, it covers the string form with its two-byte length prefix, and the
 * refusal of strings that are too long or invalid, which must leave the sink as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/CodecError.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Writer {
    std::shared_ptr<codec::ByteArrayOutputStream> sink = std::make_shared<codec::ByteArrayOutputStream>();
    // Built from sink, so sink has to be declared first: members are initialized in declaration
    // order.
    codec::DataOutputStream out{sink};
};

TEST(DataOutputStreamTest, WritesBigEndianAndKeepsTheLowBits) {
    Writer w;
    w.out.writeByte(0x1FF);
    w.out.writeBoolean(true);
    w.out.writeShort(0x12345);
    w.out.writeInt(-2);
    w.out.writeLong(0x0102030405060708LL);
    EXPECT_EQ(w.sink->bytes(),
              (Bytes{0xFF, 0x01, 0x23, 0x45, 0xFF, 0xFF, 0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(w.out.size(), 16u);
}

TEST(DataOutputStreamTest, WriteUtfPrefixesTheEncodedLength) {
    Writer w;
    w.out.writeUTF(std::string("\0\xF0\x9F\x98\x80", 5));
    // Length 8 is 2 + 3 + 3: the NUL becomes C0 80, and the four-byte character becomes two
    // surrogates of three bytes each.
    EXPECT_EQ(w.sink->bytes(), (Bytes{0x00, 0x08, 0xC0, 0x80, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}));
}

TEST(DataOutputStreamTest, WriteUtfRefusesMoreThan65535EncodedBytes) {
    struct Case {
        std::string text;
        bool fits;
    } cases[] = {
        {std::string(65535, 'a'), true},
        {std::string(65536, 'a'), false},
        // 21845 three-byte characters are 65535 bytes; one more ASCII byte is too many.
        {[] {
             std::string s;
             for (int i = 0; i < 21845; ++i) s += "\xE1\xBB\x87";
             return s;
         }(),
         true},
        {std::string(32768, '\0'), false},  // U+0000 takes two bytes each
    };
    for (const auto& c : cases) {
        Writer w;
        // A byte already in the sink shows that a refused string neither adds to nor removes
        // earlier output.
        w.out.writeByte(7);
        if (c.fits) {
            EXPECT_NO_THROW(w.out.writeUTF(c.text));
            EXPECT_EQ(w.sink->size(), 1 + 2 + 65535u);
        } else {
            EXPECT_THROW(w.out.writeUTF(c.text), codec::TextTooLong);
            EXPECT_EQ(w.sink->bytes(), Bytes{7}) << "nothing written on refusal";
        }
    }
}

TEST(DataOutputStreamTest, WriteUtfRefusesInvalidUtf8) {
    Writer w;
    EXPECT_THROW(w.out.writeUTF("\xC3"), codec::MalformedText);
    EXPECT_TRUE(w.sink->bytes().empty());
}

}  // namespace
