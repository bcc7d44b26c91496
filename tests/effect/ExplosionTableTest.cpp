// What a projectile's explosion does at its impact, one row per case: which combatants play their
// hurt animation (the blast box is 34 px wide from 17 px left of a combatant, and from 29 px above
// its feet to 4 px below), where a teleport puts the shooter, which effects start, and whether the
// projectile is handed back to the shot manager. Slots outside the roster or empty are skipped.

#include <optional>
#include <string>

#include "effect/Explosion.h"
#include "item/ShotFixture.h"

namespace {

using namespace shottest;

// One row: the blast and what must follow from it. `hurt` lists the slots that must be in the hurt
// state, an empty `shooterAt` leaves the shooter's position unchecked, and `effects` holds the
// types found in GameScr::exs in the order they were added.
struct Boom {
    const char* name;
    int8_t type;
    int8_t critical;
    Point at;
    std::vector<int> hurt;
    std::optional<Point> shooterAt;
    std::vector<int8_t> effects;
    bool handedBack = true;
};

class ExplosionTableTest : public ShotFixture {};

TEST_F(ExplosionTableTest, HurtTeleportAndEffectsByKind) {
    // Slot 2 stands at x 300, so its box runs from x 283 to 316 and from GROUND - 29 to GROUND +
    // 4, edges included. The first eight rows put the blast on each edge and one pixel beyond it.
    const Boom rows[] = {
        {"box_right_edge_in", Bullet::BULL_CANNON, 0, {316, GROUND}, {2}, {}, {0}},
        {"box_right_edge_out", Bullet::BULL_CANNON, 0, {317, GROUND}, {}, {}, {0}},
        {"box_left_edge_in", Bullet::BULL_CANNON, 0, {283, GROUND}, {2}, {}, {0}},
        {"box_left_edge_out", Bullet::BULL_CANNON, 0, {282, GROUND}, {}, {}, {0}},
        {"box_below_in", Bullet::BULL_CANNON, 0, {300, GROUND + 4}, {2}, {}, {0}},
        {"box_below_out", Bullet::BULL_CANNON, 0, {300, GROUND + 5}, {}, {}, {0}},
        {"box_above_in", Bullet::BULL_CANNON, 0, {300, GROUND - 29}, {2}, {}, {0}},
        {"box_above_out", Bullet::BULL_CANNON, 0, {300, GROUND - 30}, {}, {}, {0}},
        {"critical_cannon", Bullet::BULL_CANNON, 1, {300, GROUND}, {2}, {}, {0, 0, 0}},
        {"teleport", Bullet::BULL_TELEPORT, 0, {300, GROUND}, {}, Point{300, GROUND}, {Explosion::TELEPORT}},
        {"rang_cua_hurts_nobody", Bullet::BULL_RANG_CUA, 0, {300, GROUND}, {}, {}, {0}},
        {"mouse_hurts_nobody", Bullet::BULL_MOUSE, 0, {300, GROUND}, {}, {}, {0, 0, 0}},
        {"hole_puts_the_shooter_back",
         Bullet::BULL_HOLE,
         0,
         {300, GROUND},
         {},
         Point{100, GROUND},
         {Explosion::TELEPORT}},
        {"web", Bullet::BULL_WEB, 0, {500, 200}, {}, {}, {Explosion::TELEPORT}},
        {"acid", Bullet::BULL_AXIT, 0, {300, GROUND}, {2}, {}, {Explosion::POISON}},
        {"balloon_bombs", Bullet::BULL_10_BOMB, 0, {300, GROUND}, {2}, {}, {Explosion::NUKE}},
        {"nuke_flash_only", Bullet::BULL_NUKE, 0, {300, GROUND}, {2}, {}, {}},
        {"ufo_nothing", Bullet::BULL_UFO, 0, {300, GROUND}, {2}, {}, {}},
        {"sky_laser_stays", Bullet::BULL_LAZER, 0, {300, GROUND}, {2}, {}, {0}, false},
    };
    // The blast box alone: a hole cut here would hurt whoever stands in its rectangle too.
    MM::deferHole = [](int32_t, int32_t, int32_t, int32_t) { return true; };
    // The roster is emptied and reseated for each row, because a hurt state or a teleported
    // shooter left by one row would decide the next.
    for (const Boom& r : rows) {
        SCOPED_TRACE(r.name);
        for (int slot = 0; slot < 8; ++slot) PM::p[size_t(slot)].reset();
        seat(0, 100, GROUND);
        seat(2, 300, GROUND);
        // The vertical edge rows are measured from the feet, so they mean nothing unless slot 2
        // really stands at GROUND.
        ASSERT_EQ(PM::p[2]->y, GROUND);
        BM::critical = r.critical;
        // A path of a single point makes the start and the impact the same place, so no flight is
        // needed before explode().
        auto b = std::make_shared<Bullet>(r.type, Path{int16_t(r.at.first)}, Path{int16_t(r.at.second)},
                                          int8_t(0));
        // Cleared after the bullet is built and before it explodes, so that the list compared
        // below holds only what explode() added.
        GameScr::exs.clear();
        // The map keeps its tiles from row to row, so the web row compares against this count and
        // not against a fixed number.
        const size_t tiles = MM::maps.size();
        b->explode(11);
        // Two booleans are compared, so an unexpected hurt fails as surely as a missing one. The
        // shooter at x 100 is outside every blast in the table.
        for (int slot : {0, 2})
            EXPECT_EQ(PM::p[size_t(slot)]->getState() == CPlayer::PSTATE_HURT,
                      std::find(r.hurt.begin(), r.hurt.end(), slot) != r.hurt.end())
                << "slot " << slot;
        if (r.shooterAt) {
            EXPECT_EQ((Point{PM::p[0]->x, PM::p[0]->y}), *r.shooterAt);
        }
        std::vector<int8_t> kinds;
        for (const auto& e : GameScr::exs.items()) kinds.push_back(e->type);
        // Order and number both count: a critical cannon must leave exactly three effects of type
        // 0, a plain one just one.
        EXPECT_EQ(kinds, r.effects);
        EXPECT_EQ(b->removed, r.handedBack);
        if (r.type == Bullet::BULL_WEB) {
            ASSERT_EQ(MM::maps.size(), tiles + 1);
            EXPECT_EQ(MM::maps.back()->id, 200) << "the battle's first web";
        }
        // The nuke leaves nothing in GameScr::exs, so this flag is the only trace of its flash.
        if (r.type == Bullet::BULL_NUKE) {
            EXPECT_TRUE(GameScr::whiteEffect);
        }
        if (r.critical) {
            EXPECT_EQ(Camera::shaking, 2);
        }
    }
}

TEST_F(ExplosionTableTest, ARobotRidingItsJumpLandsWithoutAFlash) {
    auto robot = PM::p[0];
    robot->gun = CPlayer::GUN_ROBOT;
    // The jump flags are set before the bullet is constructed, since notPaint is checked straight
    // after construction.
    robot->isJump = true;
    robot->isFly = true;
    auto b = std::make_shared<Bullet>(Bullet::BULL_TELEPORT_2, Path{150, 200, 250}, Path{300, 350, GROUND},
                                      int8_t(0));
    EXPECT_TRUE(b->notPaint) << "the robot draws itself";
    GameScr::exs.clear();
    // The limit of four updates turns a bullet that never finishes its three-point path into a
    // failed assertion instead of an endless loop.
    for (int t = 0; t < 4 && !b->removed; ++t) b->fixedUpdate();
    ASSERT_TRUE(b->removed);
    EXPECT_EQ((Point{robot->x, robot->y}), (Point{250, GROUND}));
    EXPECT_FALSE(robot->isFly);
    EXPECT_TRUE(GameScr::exs.empty());
}

TEST_F(ExplosionTableTest, UfoBeamsComeOnlyFromLivingUfos) {
    // Both carry the same gun and differ in being alive. They stand 50 pixels apart, so the beam's
    // start at x 800 also tells which of them fired.
    auto ufo = seat(3, 800, 100);
    ufo->gun = CPlayer::GUN_UFO;
    auto dead = seat(4, 850, 100);
    dead->gun = CPlayer::GUN_UFO;
    dead->die();
    auto b = std::make_shared<Bullet>(Bullet::BULL_UFO_LAZER, Path{300}, Path{int16_t(GROUND)}, int8_t(3));
    b->explode(11);
    ASSERT_EQ(BM::lazerPosition.size(), 1u);
    EXPECT_EQ(BM::lazerPosition[0].xF, 800);
    EXPECT_EQ(BM::lazerPosition[0].xT, 300);
    EXPECT_TRUE(BM::activeUFOLazer);
}

}  // namespace
