// The server's flight computation: the launch formula, the bullet sets of the plain kinds, and
// where a flight ends (ground, a combatant's box, the edge of the field).

#include <gtest/gtest.h>

#include "ShotSim.h"

namespace {

using localserver::Battlefield;
using localserver::ShotInput;
using localserver::ShotSim;
using localserver::Target;

TEST(ShotSimTest, SineAndCosineAreScaledWholeDegrees) {
    struct Case {
        int degrees, sin, cos;
    };
    for (const Case& c : {Case{0, 0, 1024}, Case{30, 512, 887}, Case{90, 1024, 0}, Case{180, 0, -1024},
                          Case{270, -1024, 0}, Case{-90, -1024, 0}, Case{405, 724, 724}}) {
        EXPECT_EQ(ShotSim::sin(c.degrees), c.sin) << c.degrees;
        EXPECT_EQ(ShotSim::cos(c.degrees), c.cos) << c.degrees;
    }
}

TEST(ShotSimTest, BulletsLeaveTwentyPixelsOutAndTwelveAboveTheFeet) {
    const Battlefield field{1000, 560, 420};
    ShotInput shot;
    shot.x = 300;
    shot.y = 420;
    shot.angle = 30;
    shot.force = 20;
    const auto flights = ShotSim::simulate(field, {}, shot);
    ASSERT_EQ(flights.size(), 1u);
    const auto& f = flights[0];
    EXPECT_EQ(f.xs[0], 300 + (887 * 20 >> 10));
    EXPECT_EQ(f.ys[0], 420 - 12 - (512 * 20 >> 10));
    // The first move is the launch speed: cos × force » 10 across, −(sin × force » 10) up.
    EXPECT_EQ(f.xs[1] - f.xs[0], 887 * 20 >> 10);
    EXPECT_EQ(f.ys[1] - f.ys[0], -(512 * 20 >> 10));
    EXPECT_TRUE(f.hitGround);
    EXPECT_GE(f.ys.back(), field.groundY);
    EXPECT_GT(f.xs.back(), 300);
}

TEST(ShotSimTest, EachPlainKindFiresItsBulletSet) {
    struct Case {
        int kind, numShoot;
        size_t bullets;
    };
    const Battlefield field;
    for (const Case& c :
         {Case{0, 1, 1}, Case{1, 1, 2}, Case{2, 1, 3}, Case{6, 1, 3}, Case{7, 1, 1}, Case{9, 1, 4},
          Case{10, 1, 3}, Case{11, 1, 5}, Case{0, 2, 2}, Case{11, 2, 10}, Case{33, 1, 1}}) {
        ShotInput shot{c.kind, 500, 420, 60, 15, c.numShoot, 0, 0};
        EXPECT_EQ(ShotSim::simulate(field, {}, shot).size(), c.bullets) << c.kind << " x" << c.numShoot;
    }
}

TEST(ShotSimTest, ProtonFanLeavesAtItsAngleAndFiveDegreesEitherSide) {
    const auto flights = ShotSim::simulate(Battlefield{}, {}, ShotInput{2, 500, 420, 60, 20, 1, 0, 0});
    ASSERT_EQ(flights.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const int angle = 60 + (i == 1 ? 5 : i == 2 ? -5 : 0);
        EXPECT_EQ(flights[i].xs[1] - flights[i].xs[0], ShotSim::cos(angle) * 20 >> 10) << i;
    }
}

TEST(ShotSimTest, AFlightStopsInACombatantsBox) {
    // A fast flat shot to the right runs into the box of a combatant 200 pixels away on a ledge.
    std::vector<Target> targets{{400, 300, true}, {600, 310, true}};
    const ShotInput flat{0, 400, 300, 0, 40, 1, 0, 0};
    const auto f = ShotSim::simulate(Battlefield{}, targets, flat)[0];
    ASSERT_TRUE(f.hitTarget);
    EXPECT_EQ(*f.hitTarget, 1);
    EXPECT_EQ(f.xs.back(), 600 - Target::kWidth / 2);
    // A fallen combatant stops nothing.
    targets[1].alive = false;
    EXPECT_FALSE(ShotSim::simulate(Battlefield{}, targets, flat)[0].hitTarget);
}

TEST(ShotSimTest, WindPushesTheShellAndAShotOffTheFieldEnds) {
    const Battlefield field;
    const auto calm = ShotSim::simulate(field, {}, ShotInput{0, 500, 420, 90, 20, 1, 0, 0})[0];
    const auto windy = ShotSim::simulate(field, {}, ShotInput{0, 500, 420, 90, 20, 1, 30, 0})[0];
    EXPECT_GT(windy.xs.back(), calm.xs.back());
    // Flat with the greatest power: the flight ends at its first point beyond the field's edge.
    const auto far = ShotSim::simulate(field, {}, ShotInput{0, 500, 420, 0, 127, 1, 0, 0})[0];
    EXPECT_FALSE(far.hitGround);
    EXPECT_GT(far.xs.back(), field.width + 200);
    EXPECT_LE(far.xs.size(), size_t(ShotSim::kMaxMoves + 1));
}

}  // namespace
