// Replays the dispatcher fuzz target's input shape under g++ and the sanitizers: well-formed
// messages of every family as seeds, then a bounded run of seeded mutations and of random payloads
// for every command code. Any crash, sanitizer report or escaped exception fails the test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "DispatchReplay.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "network/ShotPath.h"

namespace nettest {
namespace {

using Bytes = std::vector<uint8_t>;
using Out = codec::DataOutputStream;

// Encodes one message in the shape replayDispatch cuts out again: command byte, length high byte,
// length low byte, payload. The length has 16 bits, so a payload above 65535 bytes would be
// written with a shortened length and its tail read as further messages.
void append(Bytes& b, int command, const std::function<void(Out&)>& fill) {
    auto sink = std::make_shared<codec::ByteArrayOutputStream>();
    Out out(sink);
    fill(out);
    const auto& p = sink->bytes();
    b.push_back(static_cast<uint8_t>(command));
    b.push_back(static_cast<uint8_t>(p.size() >> 8));
    b.push_back(static_cast<uint8_t>(p.size()));
    b.insert(b.end(), p.begin(), p.end());
}

// Each seed is one buffer holding several messages. replayDispatch resets the statics per buffer
// and not per message, so later messages meet the state the earlier ones left, and their order
// inside a seed matters.
std::vector<Bytes> seeds() {
    std::vector<Bytes> out;
    Bytes battle;
    append(battle, 20, [](Out& o) {
        o.writeByte(0), o.writeByte(30), o.writeShort(10);
        // Eight entries match the PM::MAX_PLAYER of 8 that replayDispatch sets. The first three
        // start with 0, 100 and 200 and carry two further shorts; the other five are a lone -1.
        // The void() arm is there because both arms of the conditional must have matching types.
        for (int i = 0; i < 8; ++i)
            o.writeShort(i < 3 ? 100 * i : -1), i < 3 ? (o.writeShort(50), o.writeShort(900)) : void();
    });
    append(battle, 24, [](Out& o) { o.writeByte(1); });
    append(battle, 25, [](Out& o) { o.writeByte(3), o.writeByte(-2); });
    append(battle, 21, [](Out& o) { o.writeByte(2), o.writeShort(120), o.writeShort(60); });
    // Two modes by five kinds give ten shots, each encoded by ShotPath itself. append calls the
    // lambda before it returns, so the local s is still alive when it is used by reference.
    for (int mode : {0, 1}) {
        for (int kind : {0, 17, 40, 48, 49}) {
            ShotPath s;
            s.mode = static_cast<int8_t>(mode);
            s.kind = static_cast<int8_t>(kind);
            s.shooter = 1;
            s.pathX = {{1, 5, 9}};
            s.pathY = {{2, 4, 8}};
            s.hitX = {std::vector<int16_t>{3}};
            s.hitY = {std::vector<int16_t>{4}};
            s.dXLaser = 20, s.dYLaser = 4;
            append(battle, 22, [&](Out& o) { s.encode(o); });
        }
    }
    append(battle, 51, [](Out& o) {
        o.writeByte(0), o.writeShort(5), o.writeByte(1), o.writeInt(MessageHandler::HP64_MAGIC);
        o.writeLong(1), o.writeLong(2);
    });
    append(battle, 50, [](Out& o) { o.writeByte(1), o.writeByte(0), o.writeInt(10); });
    out.push_back(battle);

    Bytes player;
    append(player, 90, [](Out& o) { o.writeByte(2), o.writeByte(3), o.writeShort(2), o.writeShort(0); });
    append(player, 90, [](Out& o) { o.writeByte(5), o.writeByte(3), o.writeShort(1), o.writeByte(0); });
    append(player, 99, [](Out& o) {
        for (int i = 0; i < 30; ++i) o.writeInt(i);
    });
    append(player, 101,
           [](Out& o) { o.writeByte(1), o.writeInt(1), o.writeInt(0), o.writeUTF("a"), o.writeByte(0); });
    append(player, 27, [](Out& o) {
        o.writeByte(1), o.writeByte(3), o.writeByte(1), o.writeByte(2), o.writeUTF("m"), o.writeUTF("d");
    });
    append(player, 126,
           [](Out& o) { o.writeByte(3), o.writeByte(1), o.writeShort(2), o.writeShort(0), o.writeByte(0); });
    out.push_back(player);

    Bytes shop;
    append(shop, -18,
           [](Out& o) { o.writeByte(1), o.writeByte(1), o.writeByte(1), o.writeByte(1), o.writeUTF("f"); });
    append(shop, -17, [](Out& o) { o.writeByte(-2), o.writeByte(2), o.writeByte(1), o.writeUTF("g"); });
    append(shop, 110, [](Out& o) {
        for (int i = 0; i < 10; ++i) o.writeByte(1), o.writeByte(i), o.writeInt(i);
        o.writeByte(3);
    });
    append(shop, 118, [](Out& o) {
        o.writeByte(0), o.writeUTF(""), o.writeInt(1), o.writeUTF("n"), o.writeInt(0), o.writeByte(11);
    });
    out.push_back(shop);
    return out;
}

// Applies one to six random edits to its own copy. Inserting or erasing a byte shifts what
// follows, so later payload bytes can get read as commands and lengths. The empty check in the
// loop keeps the modulo by the size from dividing by zero after an erase.
Bytes mutate(Bytes b, std::mt19937& rng) {
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits && !b.empty(); ++e) {
        const size_t pos = rng() % b.size();
        switch (rng() % 4) {
            case 0:
                b[pos] = static_cast<uint8_t>(rng());
                break;
            case 1:
                b[pos] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 2:
                b.insert(b.begin() + static_cast<long>(pos), static_cast<uint8_t>(rng()));
                break;
            default:
                b.erase(b.begin() + static_cast<long>(pos));
                break;
        }
    }
    return b;
}

TEST(DispatchReplay, SeedsRunThroughTheDispatcher) {
    for (const Bytes& s : seeds()) EXPECT_GT(replayDispatch(s.data(), s.size()), 0u);
}

TEST(DispatchReplay, MutatedSeedsNeverEscapeTheGuard) {
    // A fixed seed makes a failing run repeatable; mt19937 yields the same sequence on every
    // standard library, which the distribution classes do not promise.
    std::mt19937 rng(20261216);
    const auto base = seeds();
    for (int i = 0; i < 1500; ++i) {
        // The index taken modulo three seeds gives each seed 500 mutations.
        const Bytes b = mutate(base[static_cast<size_t>(i) % base.size()], rng);
        EXPECT_NO_THROW(replayDispatch(b.data(), b.size()));
    }
}

TEST(DispatchReplay, RandomPayloadsForEveryCommandCode) {
    std::mt19937 rng(7);
    // The counter is an int because an int8_t cannot reach 128 and the loop would not end.
    for (int command = -128; command < 128; ++command) {
        for (int round = 0; round < 6; ++round) {
            const size_t len = rng() % 96;
            Bytes b{static_cast<uint8_t>(command), static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len)};
            // Three rounds use bytes 0 to 3, so counts and indexes read from them tend to be
            // small; the other three use the full byte range.
            for (size_t i = 0; i < len; ++i) b.push_back(static_cast<uint8_t>(rng() % (round < 3 ? 4 : 256)));
            EXPECT_NO_THROW(replayDispatch(b.data(), b.size()));
        }
    }
}

}  // namespace
}  // namespace nettest
