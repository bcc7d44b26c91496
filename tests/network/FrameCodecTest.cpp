/*
 * Checks key extraction, scrambling and framing against literal byte strings and by writing frames
 * and reading them back. The two ends of an exchange each hold their own scrambler with the same
 * key, because its index moves on with the bytes it handles and both must stay in step. Ordinary
 * frames carry a 2-byte length; bulk frames carry a 4-byte length and scramble the command byte
 * alone. The flag given to the reader decides whether bulk frames are recognised.
 */
#include <gtest/gtest.h>

#include <vector>

#include "codec/CodecError.h"
#include "codec/FrameReader.h"
#include "codec/FrameWriter.h"
#include "codec/InputStream.h"
#include "codec/Scrambler.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Status = codec::FrameReader::Status;

// A stream that hands out its bytes one at a time, as a slow socket might.
class TrickleStream : public codec::InputStream {
public:
    explicit TrickleStream(Bytes b) : bytes_(std::move(b)) {}
    // Returns one byte however many were asked for, and 0 at the end, so a reader that expects a
    // single call to fill its buffer would fail here.
    size_t read(uint8_t* dst, size_t n) override {
        if (n == 0 || pos_ >= bytes_.size()) return 0;
        *dst = bytes_[pos_++];
        return 1;
    }

private:
    Bytes bytes_;
    size_t pos_ = 0;
};

TEST(ScramblerTest, KeyFromAnswer) {
    struct Case {
        const char* name;
        Bytes payload;
        std::optional<Bytes> key;
    };
    // The first byte is the count, the rest is the key, each byte xored with the decoded one
    // before it: 0F, then F0 ^ 0F = FF, then FF ^ FF = 00.
    const std::vector<Case> cases = {
        {"one byte", {1, 0x42}, Bytes{0x42}},
        {"running xor", {3, 0x0F, 0xF0, 0xFF}, Bytes{0x0F, 0xFF, 0x00}},
        {"trailing bytes ignored", {1, 9, 7, 7}, Bytes{9}},
        {"127 bytes is the most",
         [] {
             Bytes b(128, 0);
             b[0] = 127;
             return b;
         }(),
         Bytes(127, 0)},
        {"count 0", {0}, std::nullopt},
        {"negative count", {0xFF, 1}, std::nullopt},
        {"count 128 reads as -128",
         [] {
             // 128 bytes follow the count, so the refusal comes from the signed count and not from
             // missing data.
             Bytes b(129, 1);
             b[0] = 0x80;
             return b;
         }(),
         std::nullopt},
        {"short", {4, 1, 2, 3}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codec::Scrambler::keyFromAnswer(c.payload), c.key);
    }
}

TEST(ScramblerTest, IndexWrapsAtTheKeyLengthAndDirectionsAreIndependent) {
    codec::Scrambler a(Bytes{1, 2, 3});
    codec::Scrambler b(Bytes{1, 2, 3});
    Bytes out;
    // Xor with 0 returns the key byte itself. Seven calls on three key bytes leave the index at 7
    // mod 3 = 1.
    for (int i = 0; i < 7; ++i) out.push_back(a.apply(0));
    EXPECT_EQ(out, (Bytes{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(a.index(), 1u);
    EXPECT_EQ(b.apply(0x10), 0x11);  // b has its own index
    EXPECT_THROW(codec::Scrambler(Bytes{}), codec::CodecError);
    EXPECT_THROW(codec::Scrambler(Bytes(128, 1)), codec::CodecError);
}

TEST(FrameCodecTest, ReadsWhatItWritesInAnyPieces) {
    struct Case {
        const char* name;
        bool scrambled;
        int8_t command;
        Bytes payload;
    };
    const std::vector<Case> cases = {
        {"empty plain", false, 15, {}},
        {"plain", false, -27, {1, 2, 3}},
        {"scrambled", true, 42, {0, 0, 0, 9}},
        {"largest payload", true, 9, Bytes(65535, 0xA5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two objects, since a shared one would start reading at the index where writing stopped.
        codec::Scrambler w(Bytes{7, 8, 9, 10});
        codec::Scrambler r(Bytes{7, 8, 9, 10});
        TrickleStream in(codec::FrameWriter::frame(c.command, c.payload, c.scrambled ? &w : nullptr));
        codec::Frame f;
        ASSERT_EQ(codec::FrameReader(false).read(in, c.scrambled ? &r : nullptr, f), Status::Ok);
        EXPECT_EQ(f.command, c.command);
        EXPECT_EQ(f.payload, c.payload);
        EXPECT_EQ(r.index(), w.index());
        EXPECT_EQ(codec::FrameReader(false).read(in, nullptr, f), Status::End);
    }
    EXPECT_THROW(codec::FrameWriter::frame(1, Bytes(65536), nullptr), codec::CodecError);
}

TEST(FrameCodecTest, BulkFramesOnlyFromTheServerSide) {
    codec::Scrambler w(Bytes{0x55, 0x66});
    codec::Scrambler r(Bytes{0x55, 0x66});
    const Bytes bulk = codec::FrameWriter::bulkFrame(90, {1, 2, 3}, &w);
    // In hex the first byte is 5A ^ 55 = 0F; one key byte is used up, hence the index of 1 on both
    // sides.
    EXPECT_EQ(bulk, (Bytes{90 ^ 0x55, 0, 0, 0, 3, 1, 2, 3}));
    EXPECT_EQ(w.index(), 1u);

    codec::ByteArrayInputStream in(bulk);
    codec::Frame f;
    ASSERT_EQ(codec::FrameReader(true).read(in, &r, f), Status::Ok);
    EXPECT_TRUE(f.bulk);
    EXPECT_EQ(f.payload, (Bytes{1, 2, 3}));
    EXPECT_EQ(r.index(), 1u);

    // A client's command 90 is an ordinary frame: a server reads a 2-byte length.
    codec::ByteArrayInputStream fromClient(codec::FrameWriter::frame(90, {2, 7}, nullptr));
    // The bytes are 90, 0, 2, 2, 7. Taken as a bulk frame the length would be 0x00020207 and the
    // read would run into the end.
    ASSERT_EQ(codec::FrameReader(false).read(fromClient, nullptr, f), Status::Ok);
    EXPECT_FALSE(f.bulk);
    EXPECT_EQ(f.payload, (Bytes{2, 7}));

    EXPECT_THROW(codec::FrameWriter::bulkFrame(90, {}, nullptr), codec::CodecError);
}

TEST(FrameCodecTest, CutAndBrokenFrames) {
    struct Case {
        const char* name;
        Bytes bytes;
        Status status;
    };
    // The oversized case has no payload, so it also shows the length is judged before the payload
    // is read; otherwise it would give End. Its 0x01000001 is one more than 16 MiB.
    const std::vector<Case> cases = {
        {"nothing", {}, Status::End},
        {"cut in the length", {5, 0}, Status::End},
        {"cut in the payload", {5, 0, 3, 1, 2}, Status::End},
        {"bulk cut in the length", {0xBD, 0, 0}, Status::End},
        {"bulk cut in the payload", {0x88, 0, 0, 0, 4, 1}, Status::End},
        {"bulk length 0", {90, 0, 0, 0, 0}, Status::BadLength},
        {"bulk length negative", {90, 0x80, 0, 0, 0}, Status::BadLength},
        {"bulk above 16 MiB", {0xBD, 0x01, 0x00, 0x00, 0x01}, Status::BadLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codec::ByteArrayInputStream in(c.bytes);
        codec::Frame f;
        EXPECT_EQ(codec::FrameReader(true).read(in, nullptr, f), c.status);
    }
}

}  // namespace
