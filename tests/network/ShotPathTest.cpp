// The shot message's two path encodings: decode(encode(shot)) for every kind with extras in both
// modes, the wire layouts the edge cases name byte by byte, and the counts the decoder refuses.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "network/ShotPath.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes encode(const ShotPath& shot) {
    auto sink = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream out(sink);
    shot.encode(out);
    return sink->toByteArray();
}

ShotPath decode(const Bytes& bytes, size_t* left = nullptr) {
    codec::DataInputStream in(bytes);
    ShotPath shot = ShotPath::decode(in);
    if (left) *left = in.available();
    return shot;
}

// A shot of one kind in one mode with two paths whose steps fit a byte.
ShotPath sample(int8_t kind, int8_t mode) {
    ShotPath s;
    s.mode = mode;
    s.critical = 1;
    s.shooter = 2;
    s.kind = kind;
    s.x = 300;
    s.y = 410;
    s.angle = 60;
    if (ShotPath::hasForce2(kind)) s.force2 = 23;
    if (ShotPath::hasAngleAndForce(kind)) s.bmAngle = 45, s.bmForce = 30;
    if (ShotPath::hasAngleOnly(kind)) s.bmAngle = -20;
    s.numShoot = 2;
    s.pathX = {{300, 310, 322, 330}, {-5, 100}};
    s.pathY = {{410, 400, 395, 402}, {7, -120}};
    s.hitX.resize(2);
    s.hitY.resize(2);
    if (kind == ShotPath::KIND_HIT_LIST) {
        s.hitX = {std::vector<int16_t>{330, 331}, std::vector<int16_t>{}};
        s.hitY = {std::vector<int16_t>{402, 403}, std::vector<int16_t>{}};
    }
    if (kind == ShotPath::KIND_BEAM && mode == 0) s.dXLaser = 20, s.dYLaser = -16;
    s.superKind = 2;
    s.superX = 512;
    s.superY = -3;
    return s;
}

void expectSame(const ShotPath& a, const ShotPath& b) {
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.critical, b.critical);
    EXPECT_EQ(a.shooter, b.shooter);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.force2, b.force2);
    EXPECT_EQ(a.bmAngle, b.bmAngle);
    EXPECT_EQ(a.bmForce, b.bmForce);
    EXPECT_EQ(a.numShoot, b.numShoot);
    EXPECT_EQ(a.pathX, b.pathX);
    EXPECT_EQ(a.pathY, b.pathY);
    if (a.kind == ShotPath::KIND_HIT_LIST) {
        EXPECT_EQ(a.hitX, b.hitX);
        EXPECT_EQ(a.hitY, b.hitY);
    } else {
        for (const auto& h : b.hitX) EXPECT_FALSE(h.has_value());
    }
    EXPECT_EQ(a.dXLaser, b.dXLaser);
    EXPECT_EQ(a.dYLaser, b.dYLaser);
    EXPECT_EQ(a.superX, b.superX);
    EXPECT_EQ(a.superY, b.superY);
}

TEST(ShotPath, RoundTripsEveryKindWithExtrasInBothModes) {
    for (int8_t mode : {0, 1}) {
        for (int8_t kind : {0, 14, 17, 19, 40, 44, 45, 47, 48, 49}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " kind " + std::to_string(kind));
            const ShotPath shot = sample(kind, mode);
            size_t left = 99;
            expectSame(shot, decode(encode(shot), &left));
            EXPECT_EQ(left, 0u);
        }
    }
}

TEST(ShotPath, ModeZeroLayoutAndSixteenBitWrap) {
    // n = 3 reads [S][S][B][B][B][B]; a step of 130 travels as -126.
    const Bytes wire = {0, 0,    1,    0,    0, 10,
                        0, 20,   0,    45,          // mode, critical, shooter, kind, x, y, angle
                        1, 1,                       // numShoot, nOrbit
                        0, 3,    0x7F, 0xFF, 0, 5,  // n, x0 = 32767, y0 = 5
                        1, 0xFF, 130,  3,           // +1 wraps to -32768; 130 is -126
                        0};                         // no super point
    const ShotPath s = decode(wire);
    EXPECT_EQ(s.pathX[0], (std::vector<int16_t>{32767, -32768, -32768 - 126 + 65536}));
    EXPECT_EQ(s.pathY[0], (std::vector<int16_t>{5, 4, 7}));
    EXPECT_EQ(s.superX, -1);
    EXPECT_EQ(s.superY, -1);

    // Encoding a step of 130 keeps its low byte, so it comes back as -126.
    ShotPath big = sample(0, 0);
    big.pathX = {{0, 130}};
    big.pathY = {{0, 0}};
    EXPECT_EQ(decode(encode(big)).pathX[0], (std::vector<int16_t>{0, -126}));
}

TEST(ShotPath, BeamEndsWithAnAbsolutePointAndADoubledStep) {
    // Kind 49, mode 0, n = 3: [S][S], one step [B][B], the absolute end [S][S], then the beam step.
    const Bytes wire = {0, 0, 0, 49,  0, 1,  0, 2,    0, 30,   1, 1,  //
                        0, 3, 0, 100, 0, 50, 2, 0xFE, 1, 0x2C, 0, 10, 3, 1, 0};
    const ShotPath s = decode(wire);
    EXPECT_EQ(s.pathX[0], (std::vector<int16_t>{100, 102, 300}));
    EXPECT_EQ(s.pathY[0], (std::vector<int16_t>{50, 48, 10}));
    EXPECT_EQ(s.dXLaser, 24);
    EXPECT_EQ(s.dYLaser, 8);

    struct Case {
        int32_t dx, dy, wantDx, wantDy;
    };
    for (const Case& c : {Case{5, 1, 20, 4}, Case{1, -1, 16, -16}, Case{15, 2, 15, 2}, Case{-40, 3, -40, 3},
                          Case{0, 7, 0, 7}, Case{-3, 2, -24, 16}}) {
        int32_t dx = c.dx, dy = c.dy;
        ShotPath::doubleBeamStep(dx, dy);
        EXPECT_EQ(dx, c.wantDx) << c.dx;
        EXPECT_EQ(dy, c.wantDy) << c.dx;
    }
}

TEST(ShotPath, BeamEndCutShortIsOnlyLogged) {
    // The payload ends inside the beam's end: the path keeps what was read, no step is set, and
    // the failure surfaces only when the super point is read.
    const Bytes wire = {0, 0, 0, 49, 0, 1, 0, 2, 0, 30, 1, 1, 0, 2, 0, 100, 0, 50, 0, 9};
    EXPECT_THROW(decode(wire), codec::EndOfStream);
}

TEST(ShotPath, KindFortyEightCarriesAHitListAfterEveryPath) {
    const Bytes wire = {1, 0, 0,  48, 0, 1, 0, 2, 0, 30, 1,  2,  //
                        0, 1, 0,  5,  0, 6, 0,                   // path 0, empty hit list
                        0, 1, 0,  7,  0, 8, 1, 0, 9, 0,  10,     // path 1, one hit
                        1, 0, 11, 0,  12};                       // super point
    const ShotPath s = decode(wire);
    ASSERT_EQ(s.hitX.size(), 2u);
    EXPECT_EQ(s.hitX[0], std::vector<int16_t>{});
    EXPECT_EQ(s.hitX[1], std::vector<int16_t>{9});
    EXPECT_EQ(s.hitY[1], std::vector<int16_t>{10});
    EXPECT_EQ(s.superX, 11);
    EXPECT_EQ(s.superY, 12);
}

TEST(ShotPath, TakesEveryShotTheWireCanCarry) {
    struct Case {
        const char* what;
        int paths;
        int points;
        int8_t mode;
    };
    for (const Case& c : {Case{"no path", 0, 0, 0}, Case{"17 paths", 17, 3, 0}, Case{"127 paths", 127, 2, 1},
                          Case{"5000 points", 1, 5000, 0}, Case{"5000 absolute points", 2, 5000, 1},
                          Case{"a path of no points", 2, 0, 0}}) {
        SCOPED_TRACE(c.what);
        ShotPath shot = sample(7, c.mode);
        shot.pathX.assign(size_t(c.paths), {});
        shot.pathY.assign(size_t(c.paths), {});
        for (int p = 0; p < c.paths; ++p)
            for (int j = 0; j < c.points; ++j) {
                shot.pathX[size_t(p)].push_back(int16_t(j * 3 + p));
                shot.pathY[size_t(p)].push_back(int16_t(-j));
            }
        size_t left = 1;
        const ShotPath back = decode(encode(shot), &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(back.nOrbit(), c.paths);
        EXPECT_EQ(back.pathX, shot.pathX);
        EXPECT_EQ(back.pathY, shot.pathY);
        EXPECT_EQ(back.superX, shot.superX);
    }
}

TEST(ShotPath, RefusesCountsTheMessageCannotHold) {
    const Bytes head = {0, 0, 0, 0, 0, 1, 0, 2, 0, 30, 1};
    auto with = [&](Bytes tail) {
        Bytes b = head;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    EXPECT_THROW(decode(with({0xFF})), codec::CodecError);           // a negative path count
    EXPECT_THROW(decode(with({3, 0, 0, 0})), codec::CodecError);     // three paths in four bytes
    EXPECT_THROW(decode(with({1, 0xFF, 0xFF})), codec::CodecError);  // a negative point count
    // 30,000 points claimed in mode 0 need 60,002 bytes; the message holds a few.
    EXPECT_THROW(decode(with({1, 0x75, 0x30, 0, 1, 0, 2, 3, 4})), codec::CodecError);
    EXPECT_THROW(decode(with({1, 0, 2, 0, 1, 0, 2})), codec::CodecError);  // a step missing
    // Mode 1: two points need eight bytes.
    Bytes absolute = with({1, 0, 2, 0, 1, 0, 2, 0, 3});
    absolute[0] = 1;
    EXPECT_THROW(decode(absolute), codec::CodecError);
    EXPECT_THROW(decode({0, 0}), codec::EndOfStream);
}

TEST(ShotPath, ShooterIsReportedBeforeTheRestFails) {
    const Bytes wire = {0, 0, 3, 0};
    codec::DataInputStream in(wire);
    int8_t seen = -1;
    EXPECT_THROW(ShotPath::decode(in, [&](int8_t s) { seen = s; }), codec::EndOfStream);
    EXPECT_EQ(seen, 3);
}

TEST(ShotPath, UnknownModeKeepsPointsAtTheOrigin) {
    const Bytes wire = {5, 0, 0, 0, 0, 1, 0, 2, 0, 30, 1, 1, 0, 2, 0};
    const ShotPath s = decode(wire);
    EXPECT_EQ(s.pathX[0], (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(s.pathY[0], (std::vector<int16_t>{0, 0}));
}

}  // namespace
