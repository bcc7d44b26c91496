// The shot simulator: its trigonometry and integer flight worked out by hand on a small field
// (level ground at y 200, destructible, a 9 × 9 hole mask whose middle 5 × 5 is cut), the bullet
// sets of each kind, the special kinds (hammer split, chicken egg, boomerang, beam), the super
// hit, the one-byte wrap of the paths, failures, the walk preview, and the round trip of every
// kind through the shot message in both path modes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "model/QuickShotSim.h"
#include "network/ShotPath.h"

namespace {

using Shot = QuickShotSim::Shot;

// Ground from groundAt(x) down, inside 0 <= x < width; combatant boxes; one hole mask for every kind.
struct Field : QuickShotSim::World {
    int32_t w = 1000, h = 400;
    std::function<int32_t(int32_t)> groundAt = [](int32_t) { return 200; };
    struct Box {
        int32_t x, y, w, h;
    };
    std::vector<Box> boxes;
    std::vector<int32_t> mask = makeMask();

    static std::vector<int32_t> makeMask() {
        std::vector<int32_t> m(81, int32_t(0xFFFF0000u));
        for (int y = 2; y <= 6; ++y)
            for (int x = 2; x <= 6; ++x) m[size_t(y * 9 + x)] = int32_t(0xFF000000u);
        return m;
    }
    int32_t width() const override { return w; }
    int32_t height() const override { return h; }
    bool land(int32_t x, int32_t y, const QuickShotSim* sim) const override {
        if (x < 0 || x >= w || y < groundAt(x)) return false;
        return sim == nullptr || !sim->inHole(x, y);
    }
    int32_t players() const override { return int32_t(boxes.size()); }
    bool collides(int32_t) const override { return true; }
    int32_t px(int32_t i) const override { return boxes[size_t(i)].x; }
    int32_t py(int32_t i) const override { return boxes[size_t(i)].y; }
    int32_t pw(int32_t i) const override { return boxes[size_t(i)].w; }
    int32_t ph(int32_t i) const override { return boxes[size_t(i)].h; }
    const int32_t* holeMask(int32_t) const override { return mask.data(); }
    int32_t holeW(int32_t) const override { return 9; }
    int32_t holeH(int32_t) const override { return 9; }
};

Shot shot(int32_t kind, int32_t character, int32_t x, int32_t y, int32_t angle, int32_t force) {
    Shot s;
    s.bullId = kind;
    s.characterId = character;
    s.x = x;
    s.y = y;
    s.angle = angle;
    s.force = force;
    return s;
}

}  // namespace

TEST(QuickShotSimTest, TrigonometryAndSupportedKinds) {
    EXPECT_EQ(QuickShotSim::getArg(0, 0), 0);
    EXPECT_EQ(QuickShotSim::getArg(-5, 0), 180);
    EXPECT_EQ(QuickShotSim::getArg(3, -3), 315);
    EXPECT_EQ(QuickShotSim::getArg(0, 7), 90);
    EXPECT_EQ(QuickShotSim::getArg(-100, 146), 124);  // |146 * 1024 / -100| = 1495: TAN[56] = 1517
    EXPECT_EQ(QuickShotSim::clampToMinAngle(170, 20), 160);
    EXPECT_EQ(QuickShotSim::clampToMinAngle(10, 20), 20);
    EXPECT_EQ(QuickShotSim::clampToMinAngle(60, 20), 60);
    EXPECT_EQ(QuickShotSim::cos(100), -178);
    EXPECT_EQ(QuickShotSim::sin(100), 1008);
    EXPECT_EQ(QuickShotSim::sin(270), -1024);
    EXPECT_EQ(QuickShotSim::cos(-4), 1022);
    EXPECT_EQ(QuickShotSim::TAN[45], 1024);
    EXPECT_EQ(QuickShotSim::TAN[90], 2147483647);
    EXPECT_EQ(QuickShotSim::cos(719), 1024);
    EXPECT_THROW(QuickShotSim::cos(1000), std::out_of_range);  // one correction: 640, no entry
    EXPECT_THROW(QuickShotSim::sin(-400), std::out_of_range);
    for (int k = -1; k <= 64; ++k) {
        const bool expected = k == 0 || k == 1 || k == 2 || k == 6 || k == 7 || k == 9 || k == 10 || k == 11 ||
                              k == 17 || k == 19 || k == 21 || k == 49;
        EXPECT_EQ(QuickShotSim::supports(k), expected) << k;
    }
}

// Paths worked out step by step from the integer rules (launch 20 pixels out and 12 above the
// feet; speeds from force × cos » 10; wind and gravity carried in hundredths).
TEST(QuickShotSimTest, PlainFlightsWorkedByHand) {
    struct Case {
        const char* name;
        Shot s;
        std::vector<int16_t> xs, ys;
    };
    Shot steep = shot(0, 0, 300, 200, 100, 10);
    steep.windX = 50;  // 80 % of it: 40 hundredths a step against a shot to the left
    const Case cases[] = {
        {"flat, into the ground", shot(0, 0, 100, 200, 0, 20), {120, 140, 160, 180, 200, 220, 226},
         {188, 188, 189, 191, 194, 198, 200}},
        {"steep into the wind",
         steep,
         {296, 294, 292, 290, 289, 288, 288, 288, 288, 289, 290, 292, 294, 296, 299, 302, 306, 310, 314, 319, 324,
          330, 335},
         {169, 160, 152, 145, 139, 134, 130, 127, 125, 124, 124, 125, 127, 130, 134, 139, 145, 152, 160, 169, 179,
          190, 200}},
    };
    for (const Case& c : cases) {
        Field f;
        const auto r = QuickShotSim::simulate(f, c.s);
        ASSERT_TRUE(r) << c.name;
        ASSERT_EQ(r->xs.size(), 1u) << c.name;
        EXPECT_EQ(r->xs[0], c.xs) << c.name;
        EXPECT_EQ(r->ys[0], c.ys) << c.name;
        ASSERT_EQ(r->holes.size(), 1u) << c.name;
        EXPECT_EQ(r->holes[0], (QuickShotSim::Hole{c.xs.back(), c.ys.back(), 0, QuickShotSim::holeIndex(0)}));
    }
}

TEST(QuickShotSimTest, ASecondShellFliesThroughTheHoleOfTheFirst) {
    Field f;
    Shot s = shot(0, 0, 500, 200, 60, 14);
    s.numShoot = 2;
    const auto r = QuickShotSim::simulate(f, s);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->xs.size(), 2u);
    // Both launched alike; the first stops at the ground, the second passes into its cut (the
    // 5 × 5 middle around (700, 200)) and stops below it.
    EXPECT_EQ(r->xs[0].back(), 700);
    EXPECT_EQ(r->ys[0].back(), 200);
    EXPECT_EQ(r->xs[1].back(), 701);
    EXPECT_EQ(r->ys[1].back(), 203);
    EXPECT_EQ(std::vector<int16_t>(r->xs[0].begin(), r->xs[0].end() - 1),
              std::vector<int16_t>(r->xs[1].begin(), r->xs[1].end() - 1));
    EXPECT_EQ(r->holes.size(), 2u);
}

TEST(QuickShotSimTest, BulletSetsByKindCharacterAndItem) {
    struct Case {
        int32_t kind, character, item;
        bool pow;
        size_t paths;  // 0: no result
    };
    const Case cases[] = {
        {0, 0, -1, false, 1},  {0, 1, -1, false, 0}, {0, 14, -1, false, 1}, {0, 0, 6, false, 0},
        {1, 1, -1, false, 2},  {1, 1, -1, true, 6},  {2, 2, -1, false, 3},  {2, 2, -1, true, 7},
        {6, 0, 6, false, 3},   {6, 0, -1, false, 0}, {7, 5, 7, false, 1},   {9, 3, -1, false, 4},
        {10, 4, -1, false, 3}, {11, 5, -1, false, 5}, {18, 8, -1, false, 0}, {20, 6, -1, false, 0},
    };
    for (const Case& c : cases) {
        Field f;
        f.h = 4000;
        f.groundAt = [](int32_t) { return 3000; };
        Shot s = shot(c.kind, c.character, 500, 2000, 60, 15);
        s.usedItemId = c.item;
        s.pow = c.pow;
        const auto r = QuickShotSim::simulate(f, s);
        EXPECT_EQ(r ? r->xs.size() : 0u, c.paths) << c.kind << "/" << c.character;
    }
    // The proton fan with the anger shot: a, a+5, a-5, a+10, a-10, a+15, a-15.
    Field f;
    Shot s = shot(2, 2, 500, 100, 60, 20);
    s.pow = true;
    const auto r = QuickShotSim::simulate(f, s);
    ASSERT_TRUE(r);
    const int angles[] = {60, 65, 55, 70, 50, 75, 45};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(r->xs[i][0], 500 + (QuickShotSim::cos(angles[i]) * 20 >> 10)) << i;
        EXPECT_EQ(r->ys[i][0], 100 - 12 - (QuickShotSim::sin(angles[i]) * 20 >> 10)) << i;
    }
}

TEST(QuickShotSimTest, HammerSplitsIntoThreeAtItsSecondForce) {
    Field f;
    Shot s = shot(17, 8, 300, 150, 60, 20);
    s.force2 = 10;
    const auto r = QuickShotSim::simulate(f, s);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->xs.size(), 4u);
    // Launch (310, 121) at (10, -17), gravity 1 a step: the tenth recorded point is (400, 4).
    ASSERT_EQ(r->xs[0].size(), 10u);
    EXPECT_EQ(r->xs[0].back(), 400);
    EXPECT_EQ(r->ys[0].back(), 4);
    // Direction back to the shooter: getArg(-100, 146) = 124; 60 + 124 = 184; below 90 so the
    // centre is 180 - 184 = -4: the middle piece leaves from (400 + 19, 4 - 12 + 2) at (9, 1).
    EXPECT_EQ(r->xs[2][0], 419);
    EXPECT_EQ(r->ys[2][0], -6);
    EXPECT_EQ(r->xs[2][1], 428);
    EXPECT_EQ(r->ys[2][1], -5);
    EXPECT_EQ(r->xs[1][0], 400 + (QuickShotSim::cos(-19) * 20 >> 10));
    EXPECT_EQ(r->xs[3][0], 400 + (QuickShotSim::cos(11) * 20 >> 10));
}

TEST(QuickShotSimTest, ChickenDropsItsEggOnlyWhenStillFlying) {
    Field f;
    Shot s = shot(19, 6, 300, 150, 60, 20);
    s.force2 = 5;
    const auto r = QuickShotSim::simulate(f, s);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->xs.size(), 2u);
    // After five steps (gravity 50: one pixel every second step) the chicken is at (360, 40); the
    // egg starts 8 pixels lower.
    EXPECT_EQ(r->xs[1][0], 360);
    EXPECT_EQ(r->ys[1][0], 48);
    // Landing at step 6 before a second force of 30: no egg.
    s = shot(19, 6, 100, 200, 0, 20);
    s.force2 = 30;
    const auto landed = QuickShotSim::simulate(f, s);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->xs.size(), 1u);
}

TEST(QuickShotSimTest, BoomerangTurnsBackOnceItFalls) {
    for (const int angle : {60, 120}) {
        Field f;
        const auto r = QuickShotSim::simulate(f, shot(21, 7, 500, 150, angle, 20));
        ASSERT_TRUE(r);
        const auto& xs = r->xs[0];
        const int out = angle < 90 ? 1 : -1;
        // Out at a steady speed until the top, then back, by 1 and then 2 more pixels a step.
        EXPECT_EQ((xs[1] - xs[0]) * out, 10) << angle;
        bool turned = false;
        for (size_t j = 2; j < xs.size(); ++j)
            if ((xs[j] - xs[j - 1]) * out < 0) turned = true;
        EXPECT_TRUE(turned) << angle;
        EXPECT_EQ(((xs.back() - 500) * out) < ((xs[xs.size() / 2] - 500) * out), true) << angle;
    }
}

TEST(QuickShotSimTest, BeamFiresFromTheTopDownItsClimb) {
    Field f;
    const auto r = QuickShotSim::simulate(f, shot(49, 9, 200, 200, 60, 10));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->xs.size(), 1u);
    EXPECT_TRUE(r->laser);
    const auto& xs = r->xs[0];
    const auto& ys = r->ys[0];
    // The beam ends on the ground, to the right, where its one hole is.
    EXPECT_GE(ys.back(), 200);
    EXPECT_GT(xs.back(), xs[xs.size() - 2]);
    ASSERT_EQ(r->holes.size(), 1u);
    EXPECT_EQ(r->holes[0].bulletId, 49);
    EXPECT_EQ(r->holes[0].x, xs.back());
    EXPECT_EQ(r->holes[0].y, ys.back());
    // The step is doubled until it is at least 15 across (or 0 when the client could not show it).
    EXPECT_TRUE(r->dXLaser == 0 || std::abs(r->dXLaser) >= 15) << r->dXLaser;
    // Climbed up to the right: fired down to the right (the y step counts upward, so negative).
    EXPECT_GT(r->dXLaser, 0);
    EXPECT_LT(r->dYLaser, 0);
    // An elevation below 20 is raised to 20.
    const auto low = QuickShotSim::simulate(f, shot(49, 9, 200, 200, 5, 10));
    ASSERT_TRUE(low);
    EXPECT_EQ(low->xs[0][0], 200 + (QuickShotSim::cos(20) * 20 >> 10));
    EXPECT_EQ(low->ys[0][0], 200 - 12 - (QuickShotSim::sin(20) * 20 >> 10));
}

TEST(QuickShotSimTest, SuperHitByTheFallFromTheTop) {
    // Fired flat from (300, -300): the top of the flight is the launch height -312; a box as wide as
    // the field is struck at its top, py - 24.
    struct Case {
        int32_t feet;
        bool pow;
        int32_t type;
    };
    for (const Case& c : {Case{62, false, 0}, Case{112, false, 1}, Case{162, false, 2}, Case{112, true, 0}}) {
        Field f;
        f.boxes.push_back({500, c.feet, 2000, 24});
        Shot s = shot(0, 0, 300, -300, 0, 5);
        s.pow = c.pow;
        const auto r = QuickShotSim::simulate(f, s);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->ys[0].back(), c.feet - 24);
        EXPECT_EQ(r->superType, c.type) << c.feet;
        EXPECT_EQ(r->superX, c.type ? 320 : -1);
        EXPECT_EQ(r->superY, c.type ? -312 : -1);
    }
}

TEST(QuickShotSimTest, EdgesOfTheFlight) {
    Field f;
    // A step of 128 pixels comes out wrapped, exactly as the client decodes a one-byte step.
    f.h = 4000;
    f.groundAt = [](int32_t) { return 3000; };
    const auto down = QuickShotSim::simulate(f, shot(0, 0, 500, -1800, 270, 127));
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->wrapped);
    EXPECT_EQ(down->ys[0][1] - down->ys[0][0], 127);
    EXPECT_EQ(down->ys[0][2] - down->ys[0][1], -128);

    Field g;
    // A launch inside the ground: one point, and a hole there.
    const auto buried = QuickShotSim::simulate(g, shot(0, 0, 100, 230, 0, 20));
    ASSERT_TRUE(buried);
    EXPECT_EQ(buried->xs[0], std::vector<int16_t>{120});
    EXPECT_EQ(buried->holes.size(), 1u);
    // Off the side by more than 200 pixels: the first point past the limit is the last.
    const auto away = QuickShotSim::simulate(g, shot(0, 0, 900, 100, 10, 30));
    ASSERT_TRUE(away);
    EXPECT_GT(away->xs[0].back(), 1200);
    EXPECT_LE(away->xs[0][away->xs[0].size() - 2], 1200);
    EXPECT_TRUE(away->holes.empty());
    // An angle the tables cannot take ends the simulation without a result.
    EXPECT_FALSE(QuickShotSim::simulate(g, shot(0, 0, 100, 100, 1000, 20)));
}

TEST(QuickShotSimTest, WalkPreviewClimbsFourPixelsStopsAtFiveAndFalls) {
    struct Case {
        int32_t step;  // ground rises by this from x 103 on (negative: drops)
        QuickShotSim::Point end;
    };
    for (const Case& c : {Case{0, {110, 200}}, Case{4, {110, 196}}, Case{5, {102, 200}}, Case{-30, {110, 230}}}) {
        Field f;
        f.groundAt = [&](int32_t x) { return x >= 103 ? 200 - c.step : 200; };
        EXPECT_EQ(QuickShotSim::previewXY(f, 100, 200, 110, 200, 0, 60, 1), c.end) << c.step;
    }
    Field f;
    EXPECT_EQ(QuickShotSim::fallY(f, 50, 120), 200);
    EXPECT_EQ(QuickShotSim::fallY(f, -5, 120), 600);
    // A walk allowance of 61 steps.
    EXPECT_EQ(QuickShotSim::previewXY(f, 100, 200, 300, 200, 0, 60, 1), (QuickShotSim::Point{161, 200}));
}

// What the client decodes of a simulated shot sent by the server equals the simulation, for
// every supported kind in both path modes.
TEST(QuickShotSimTest, RoundTripThroughTheShotMessage) {
    struct Kind {
        int32_t kind, character, item;
    };
    const Kind kinds[] = {{0, 0, -1},  {1, 1, -1},  {2, 2, -1},  {6, 0, 6},   {7, 0, 7},   {9, 3, -1},
                          {10, 4, -1}, {11, 5, -1}, {17, 8, -1}, {19, 6, -1}, {21, 7, -1}, {49, 9, -1}};
    for (const Kind& k : kinds) {
        for (const int8_t mode : {int8_t(0), int8_t(1)}) {
            Field f;
            f.boxes.push_back({700, 200, 24, 24});
            Shot s = shot(k.kind, k.character, 300, 200, 50, 22);
            s.usedItemId = k.item;
            s.force2 = 8;
            s.windX = -17;
            s.windY = 6;
            const auto r = QuickShotSim::simulate(f, s);
            ASSERT_TRUE(r) << k.kind;
            ShotPath shot;
            shot.mode = mode;
            shot.kind = int8_t(k.kind);
            shot.x = 300;
            shot.y = 200;
            shot.force2 = 8;
            shot.pathX = r->xs;
            shot.pathY = r->ys;
            if (r->laser) {
                shot.dXLaser = r->dXLaser;
                shot.dYLaser = r->dYLaser;
            }
            shot.superKind = int8_t(r->superType);
            shot.superX = r->superX;
            shot.superY = r->superY;
            auto bytes = std::make_shared<codec::ByteArrayOutputStream>();
            codec::DataOutputStream out(bytes);
            shot.encode(out);
            codec::DataInputStream in(bytes->toByteArray());
            const ShotPath back = ShotPath::decode(in);
            EXPECT_EQ(back.pathX, r->xs) << k.kind << " mode " << int(mode);
            EXPECT_EQ(back.pathY, r->ys) << k.kind << " mode " << int(mode);
            EXPECT_EQ(back.superKind, r->superType);
            EXPECT_EQ(back.superX, r->superX);
            if (k.kind == 49 && mode == 0 && r->xs[0].size() >= 2) {
                ASSERT_TRUE(back.dXLaser);
                EXPECT_EQ(*back.dXLaser, r->dXLaser);
                EXPECT_EQ(*back.dYLaser, r->dYLaser);
            }
        }
    }
}
