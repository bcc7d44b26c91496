// The buffered stream: what it hands out is exactly the source's bytes in order, whatever the read
// sizes, while it asks the source once per buffer-full instead of once per read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "codec/BufferedInputStream.h"
#include "codec/CodecError.h"
#include "codec/InputStream.h"

namespace {

// A source that gives at most `piece` bytes a read (as a socket does), counts its reads, and fails
// once `failAt` bytes have gone out when asked to.
class PieceSource : public codec::InputStream {
public:
    PieceSource(std::vector<uint8_t> bytes, size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
    size_t read(uint8_t* dst, size_t n) override {
        ++reads;
        if (pos_ >= failAt) throw codec::IOError("socket read: reset");
        const size_t k = std::min({n, piece_, bytes_.size() - pos_});
        std::memcpy(dst, bytes_.data() + pos_, k);
        pos_ += k;
        return k;
    }
    size_t available() override { return bytes_.size() - pos_; }
    int reads = 0;
    size_t failAt = SIZE_MAX;

private:
    std::vector<uint8_t> bytes_;
    size_t piece_;
    size_t pos_ = 0;
};

std::vector<uint8_t> sequence(size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), uint8_t{0});
    return v;
}

}  // namespace

TEST(BufferedInputStreamTest, HandsOutTheSourceBytesInOrderForAnyReadSizes) {
    const std::vector<uint8_t> bytes = sequence(5000);
    for (size_t piece : {1u, 7u, 4096u}) {
        for (size_t readSize : {1u, 3u, 64u, 300u, 1000u}) {
            auto source = std::make_shared<PieceSource>(bytes, piece);
            codec::BufferedInputStream in(source, 256);
            std::vector<uint8_t> got;
            uint8_t buf[1000];
            while (const size_t k = in.read(buf, readSize)) got.insert(got.end(), buf, buf + k);
            EXPECT_EQ(got, bytes) << "piece " << piece << ", read " << readSize;
            EXPECT_EQ(in.read(buf, 1), 0u);  // the end stays the end
        }
    }
}

TEST(BufferedInputStreamTest, SmallReadsCostOneSourceReadPerBufferFull) {
    auto source = std::make_shared<PieceSource>(sequence(4096), 4096);
    codec::BufferedInputStream in(source, 1024);
    uint8_t b[3];
    // A frame header read byte by byte, then its length, as the frame reader does.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(in.read(b, 3), 3u);
    EXPECT_EQ(source->reads, 1);
    EXPECT_EQ(in.available(), 1024u - 900u + 3072u);
}

TEST(BufferedInputStreamTest, ASourceFailureReachesTheReaderAndNothingStaleIsRepeated) {
    auto source = std::make_shared<PieceSource>(sequence(600), 600);
    source->failAt = 100;
    codec::BufferedInputStream in(source, 100);
    uint8_t buf[50];
    ASSERT_EQ(in.read(buf, 50), 50u);  // fills the buffer with bytes 0..99
    ASSERT_EQ(in.read(buf, 50), 50u);
    EXPECT_EQ(buf[49], 99);
    EXPECT_THROW(in.read(buf, 10), codec::IOError);
    EXPECT_THROW(in.read(buf, 10), codec::IOError);
}
