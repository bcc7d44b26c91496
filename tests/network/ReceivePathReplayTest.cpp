#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ReceivePath.h"
#include "codec/FrameWriter.h"
#include "codec/Scrambler.h"

namespace nettest {
namespace {

using Bytes = std::vector<uint8_t>;

// Seeds: well-formed server traffic of the kinds the client meets.
std::vector<Bytes> seeds() {
    std::vector<Bytes> out;
    const Bytes keyAnswer{0xE5, 0x00, 0x04, 0x03, 0x11, 0x22, 0x33};
    const Bytes keyBytes{0x11, 0x22, 0x33};
    auto keyed = [&](auto&& frames) {
        Bytes b = keyAnswer;
        codec::Scrambler s(codec::Scrambler::deriveKey(keyBytes.data(), keyBytes.size()));
        frames(b, s);
        return b;
    };
    out.push_back(keyed([](Bytes& b, codec::Scrambler& s) {
        for (int cmd : {42, 3, -26, 7}) {
            const auto f =
                codec::FrameWriter::frame(static_cast<int8_t>(cmd), {0, 2, 'o', 'k', 0, 0, 0, 5}, &s);
            b.insert(b.end(), f.begin(), f.end());
        }
    }));
    out.push_back(keyed([](Bytes& b, codec::Scrambler& s) {
        for (int cmd : {90, -120, -67}) {
            const auto f = codec::FrameWriter::bulkFrame(static_cast<int8_t>(cmd), Bytes(300, 0x5A), &s);
            b.insert(b.end(), f.begin(), f.end());
            const auto g = codec::FrameWriter::frame(24, {1}, &s);
            b.insert(b.end(), g.begin(), g.end());
        }
    }));
    // No key answer at all: unscrambled frames.
    out.push_back(codec::FrameWriter::frame(4, {0, 1, 'x'}, nullptr));
    return out;
}

Bytes mutate(Bytes b, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> byte(0, 255);
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        const size_t pos = b.empty() ? 0 : rng() % b.size();
        switch (kind(rng)) {
            case 0:
                if (!b.empty()) b[pos] = static_cast<uint8_t>(byte(rng));
                break;
            case 1:
                if (!b.empty()) b[pos] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 2:
                b.insert(b.begin() + static_cast<long>(pos), static_cast<uint8_t>(byte(rng)));
                break;
            case 3:
                b.resize(pos);
                break;
            default:
                // Interesting lengths: huge, negative, zero.
                for (uint8_t v : {0xFF, 0x7F, 0x00, 0x80}) b.insert(b.begin() + static_cast<long>(pos), v);
                break;
        }
    }
    return b;
}

TEST(ReceivePathReplayTest, SeedsAreDispatched) {
    const auto s = seeds();
    EXPECT_EQ(replayReceive(s[0].data(), s[0].size()), 4u);
    EXPECT_EQ(replayReceive(s[1].data(), s[1].size()), 6u);
    EXPECT_EQ(replayReceive(s[2].data(), s[2].size()), 1u);
}

// Mutated seeds and random bytes from one fixed stream (a failure replays by its index). Each
// input runs a whole connection, whose threads start and stop at the lowest priority, so the
// inputs are cut into shards that ctest runs as tests of their own, side by side.
constexpr int kInputs = 300;
constexpr int kShards = 10;

std::vector<Bytes> mutatedAndRandomInputs() {
    std::mt19937 rng(20240607);  // fixed: a failure replays
    const auto base = seeds();
    std::vector<Bytes> inputs;
    for (int i = 0; i < kInputs; ++i) {
        Bytes input;
        if (i % 5 == 4) {
            input.resize(rng() % 512);
            for (auto& b : input) b = static_cast<uint8_t>(rng());
        } else {
            input = mutate(base[static_cast<size_t>(i) % base.size()], rng);
        }
        inputs.push_back(std::move(input));
    }
    return inputs;
}

class ReceivePathReplayShard : public ::testing::TestWithParam<int> {};

TEST_P(ReceivePathReplayShard, MutatedAndRandomInputsEndCleanly) {
    const auto inputs = mutatedAndRandomInputs();
    for (int i = GetParam(); i < kInputs; i += kShards) {
        SCOPED_TRACE(i);
        const Bytes& input = inputs[static_cast<size_t>(i)];
        replayReceive(input.data(), input.size());
    }
}

INSTANTIATE_TEST_SUITE_P(ReceivePathReplayTest, ReceivePathReplayShard, ::testing::Range(0, kShards));

}  // namespace
}  // namespace nettest
