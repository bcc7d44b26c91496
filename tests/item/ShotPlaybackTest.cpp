// Playback of recorded server paths by the shot manager, one family of bullet kinds per row: every
// projectile shows its path's points one per tick, projectiles of a volley are released at their
// delays, repeats wait for the previous volley, follow-up strikes bring their own projectiles on
// the paths the server sent for them, the holes cut carry the bullet type whose mask cuts them, the
// shot's end opens the way for the next message and sends the cross-check report exactly once, and
// a combatant whose ground a projectile cuts does not wait in the air for the rest of the volley.

#include <functional>
#include <string>

#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "item/ShotFixture.h"
#include "item/Tornado.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "vipfx/VipFx.h"

namespace {

using namespace shottest;

struct Family {
    const char* name;
    int8_t type;
    int8_t critical;
    int8_t volleys;
    Paths xs, ys;
    Paths xHit, yHit;
    // For each projectile, in the order it appeared, the index of the path it must fly.
    std::vector<size_t> pathOf;
    // Ticks at which the projectiles appeared (empty: not checked).
    std::vector<int32_t> born;
    // Entries of the cross-check report, and the bullet types of the holes cut, in order.
    int32_t impacts;
    std::vector<int32_t> holes;
    int32_t dXLaser = 0, dYLaser = 0;
    std::function<void(const std::vector<const Bullet*>&)> extra = {};
};

Paths only(const Path& p) {
    return {p};
}

// Path i of a bundle of n falls at x = 150 + 40 i into the ground.
std::pair<Paths, Paths> fan(int32_t n, int32_t first = 0) {
    Paths xs, ys;
    for (int32_t i = 0; i < n; ++i) {
        auto [x, y] = line(120, 300, 150 + 40 * (i + first), GROUND + 4, 12 + i);
        xs.push_back(x);
        ys.push_back(y);
    }
    return {xs, ys};
}

std::vector<Family> families() {
    std::vector<Family> rows;
    {
        auto [x, y] = line(120, 300, 400, GROUND + 5, 30);
        rows.push_back({"plain", Bullet::BULL_CANNON, 0, 1, only(x), only(y), {}, {}, {0}, {1}, 1, {0}});
    }
    {
        auto [xs, ys] = fan(2);
        rows.push_back({"delays_ak", Bullet::BULL_AK, 0, 1, xs, ys, {}, {}, {0, 1}, {1, 6}, 2, {1, 1}});
    }
    {
        auto [xs, ys] = fan(6);
        rows.push_back({"delays_ak_critical",
                        Bullet::BULL_AK,
                        1,
                        1,
                        xs,
                        ys,
                        {},
                        {},
                        {0, 1, 2, 3, 4, 5},
                        {1, 6, 11, 16, 21, 26},
                        6,
                        {1, 1, 1, 1, 1, 1}});
    }
    {
        // Two volleys: the second takes the next path once the first has ended; the report
        // carries the last volley's impact.
        auto [xs, ys] = fan(2);
        rows.push_back({"repeats", Bullet::BULL_CANNON, 0, 2, xs, ys, {}, {}, {0, 1}, {1, 13}, 1, {0, 0}});
    }
    {
        // The flag calls the plane, whose bomb follows path 1; the flag leaves no impact of its own.
        auto [fx, fy] = line(120, 300, 500, GROUND, 20);
        auto [bx, by] = line(340, 80, 500, GROUND + 5, 25);
        rows.push_back(
            {"strike_air", Bullet::BULL_BOMB_FLAG, 0, 1, {fx, bx}, {fy, by}, {}, {}, {0, 1}, {}, 1, {3}});
    }
    {
        // The flag lands at tick 21 and the thirteen missiles come down on paths 1..13 at once.
        auto [fx, fy] = line(120, 300, 500, GROUND, 20);
        auto [mx, my] = fan(13, 2);
        Paths xs{fx}, ys{fy};
        xs.insert(xs.end(), mx.begin(), mx.end());
        ys.insert(ys.end(), my.begin(), my.end());
        std::vector<size_t> paths{0};
        std::vector<int32_t> born{1};
        for (size_t i = 1; i <= 13; ++i) {
            paths.push_back(i);
            born.push_back(21);
        }
        rows.push_back({"missile_rain",
                        Bullet::BULL_MISSILE_RAIN_FLAG,
                        0,
                        1,
                        xs,
                        ys,
                        {},
                        {},
                        paths,
                        born,
                        13,
                        std::vector<int32_t>(13, Bullet::BULL_MISSILE_RAIN)});
    }
    {
        // The sky laser comes 20 ticks after the flag, blasts three times where it stands and goes.
        auto [fx, fy] = line(120, 300, 500, GROUND, 20);
        rows.push_back({"strike_sky_laser",
                        Bullet::BULL_LAZER_FLAG,
                        0,
                        1,
                        {fx, {500}},
                        {fy, {int16_t(GROUND)}},
                        {},
                        {},
                        {0, 1},
                        {1, 40},
                        2,
                        {15, 15, 15}});
    }
    {
        // Digging: holes while in the ground (at least one), then the blast at the end.
        auto [x, y] = line(300, 360, 300, GROUND + 60, 21);
        rows.push_back(
            {"digging", Bullet::BULL_UNDERGROUND, 0, 1, only(x), only(y), {}, {}, {0}, {1}, 1, {}});
        rows.back().extra = [](const std::vector<const Bullet*>&) {
            const auto types = holeTypes();
            EXPECT_GE(types.size(), 2u);
            for (int32_t t : types) EXPECT_EQ(t, Bullet::BULL_UNDERGROUND);
        };
    }
    {
        // Out and back.
        auto [ox, oy] = line(120, 300, 600, 150, 20);
        auto [bx, by] = line(600, 150, 250, GROUND + 3, 20);
        ox.insert(ox.end(), bx.begin() + 1, bx.end());
        oy.insert(oy.end(), by.begin() + 1, by.end());
        rows.push_back(
            {"boomerang", Bullet::BULL_BOOMERANG, 0, 1, only(ox), only(oy), {}, {}, {0}, {1}, 1, {21}});
    }
    {
        // Bounce points on the path are consumed in order (four frames further each).
        auto [x, y] = line(120, 300, 420, GROUND + 4, 31);
        Path hx{x[5], x[12]}, hy{y[5], y[12]};
        rows.push_back(
            {"pingpong", Bullet::BULL_PINGPONG, 0, 1, only(x), only(y), {hx}, {hy}, {0}, {1}, 1, {48}});
        rows.back().extra = [](const std::vector<const Bullet*>& b) {
            EXPECT_EQ(b[0]->pingFrame, 2);
            EXPECT_EQ(b[0]->pingColor, 8);
        };
    }
    {
        // A first bounce point next to the path is never met: neither is the next one.
        auto [x, y] = line(120, 300, 420, GROUND + 4, 31);
        Path hx{int16_t(x[5] + 1), x[12]}, hy{y[5], y[12]};
        rows.push_back({"pingpong_missed",
                        Bullet::BULL_PINGPONG,
                        0,
                        1,
                        only(x),
                        only(y),
                        {hx},
                        {hy},
                        {0},
                        {1},
                        1,
                        {48}});
        rows.back().extra = [](const std::vector<const Bullet*>& b) {
            EXPECT_EQ(b[0]->pingFrame, 0);
            EXPECT_EQ(b[0]->pingColor, 0);
        };
    }
    {
        // No beam steps: the laser girl's shot explodes on its last point.
        auto [x, y] = line(120, 300, 420, GROUND + 4, 25);
        rows.push_back(
            {"laser_no_beam", Bullet::BULL_LAZER_GIRL, 0, 1, only(x), only(y), {}, {}, {0}, {1}, 1, {49}});
    }
    {
        // A beam that never rises to its mirror parks there until the tick cap, then ends at the
        // path's end point instead of holding the shot for ever.
        auto [x, y] = line(120, 300, 420, GROUND + 4, 25);
        rows.push_back({"laser_beam_capped",
                        Bullet::BULL_LAZER_GIRL,
                        0,
                        1,
                        only(x),
                        only(y),
                        {},
                        {},
                        {0},
                        {1},
                        1,
                        {49},
                        4,
                        6});
        rows.back().extra = [](const std::vector<const Bullet*>& b) {
            EXPECT_EQ(b[0]->beamTicks, Bullet::BEAM_TICK_CAP);
            EXPECT_TRUE(b[0]->isPaintLazer);
        };
    }
    {
        // A tornado shot cuts nothing: it calls a tornado standing at the impact.
        auto [x, y] = line(120, 300, 480, GROUND, 20);
        rows.push_back({"tornado", Bullet::BULL_TORNADO, 0, 1, only(x), only(y), {}, {}, {0}, {1}, 1, {}});
        rows.back().extra = [](const std::vector<const Bullet*>&) {
            ASSERT_EQ(BM::vTornado.size(), 1u);
            EXPECT_EQ(BM::vTornado.items()[0]->x, 470);
        };
    }
    return rows;
}

class ShotPlaybackTest : public ShotFixture {};

TEST_F(ShotPlaybackTest, EachFamilyFollowsItsPathsCutsItsHolesAndReportsOnce) {
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        // A fresh manager and terrain record for each row.
        GameScr::bm = std::make_shared<BM>();
        bm = GameScr::bm.get();
        MM::vHoleInfo.clear();
        BM::removeTornado();
        session.sent.clear();
        held.clear();
        order.clear();
        born.clear();
        shown.clear();
        Bullet::dXLaser = f.dXLaser;
        Bullet::dYLaser = f.dYLaser;
        BM::nOrbit = int32_t(f.xs.size());

        bm->setBullType(f.critical, 0, f.type, f.xs, f.ys, f.volleys, 0, f.xHit, f.yHit, 0);
        ASSERT_TRUE(BM::active);
        run();
        EXPECT_FALSE(BM::active) << "the shot ended";
        EXPECT_TRUE(bm->shotEnded);
        EXPECT_TRUE(bm->bullets.empty());

        ASSERT_EQ(order.size(), f.pathOf.size()) << "projectiles created";
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE("projectile " + std::to_string(i));
            const Bullet* b = order[i];
            const size_t path = f.pathOf[i];
            EXPECT_EQ(b->xPaint, f.xs[path]);
            EXPECT_EQ(b->yPaint, f.ys[path]);
            EXPECT_EQ(trail(b), points(f.xs[path], f.ys[path])) << "one path point per tick";
            if (!f.born.empty()) {
                EXPECT_EQ(born.at(b), f.born[i]);
            }
        }

        const auto sent = reports();
        ASSERT_EQ(sent.size(), 1u) << "one cross-check report";
        EXPECT_EQ(sent[0].n, f.impacts);
        EXPECT_TRUE(BM::allSendENDSHOOT) << "the local player's shot asks the roster for its reports";
        if (!f.holes.empty() || !f.extra) {
            EXPECT_EQ(holeTypes(), f.holes);
        }
        if (f.extra) f.extra(order);
        BM::allSendENDSHOOT = false;
    }
}

TEST_F(ShotPlaybackTest, ImpactsOfAVolleyAreReportedInOrderWithMinusOneForAProjectileThatLeftTheMap) {
    // A three-projectile proton volley; the middle one flies off the left edge.
    auto [ax, ay] = line(120, 300, 300, GROUND + 4, 15);
    auto [bx, by] = line(120, 300, -150, 300, 15);
    auto [cx, cy] = line(120, 300, 500, GROUND + 4, 15);
    BM::nOrbit = 3;
    bm->setBullType(0, 1, Bullet::BULL_PROTON, {ax, bx, cx}, {ay, by, cy}, 1, 0, {}, {}, 0);
    run();
    const auto sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].n, 3);
    // In the order they ended: the lost one first (-1, -1); exploded projectiles report their
    // left-the-map point, never set for them (0, 0).
    EXPECT_EQ(sent[0].points[0], (Point{-1, -1}));
    EXPECT_EQ(sent[0].points[1], (Point{0, 0}));
    EXPECT_EQ(sent[0].points[2], (Point{0, 0}));
    EXPECT_FALSE(BM::allSendENDSHOOT) << "a remote player's shot sends no shot result";
}

TEST_F(ShotPlaybackTest, AVolleysFirstHoleUnderACombatantDropsItWhileTheOthersStillFly) {
    // The local player's proton volley: the first projectile ends under the remote combatant at
    // (700, 400); the other two fly on for another 60 ticks, off the left edge.
    auto [ax, ay] = line(600, 300, 700, GROUND + 4, 10);
    auto [bx, by] = line(600, 300, -150, 200, 70);
    auto [cx, cy] = line(600, 300, -150, 250, 70);
    BM::nOrbit = 3;
    bm->setBullType(0, 0, Bullet::BULL_PROTON, {ax, bx, cx}, {ay, by, cy}, 1, 0, {}, {}, 0);
    const auto target = PM::p[1];
    int32_t ticksInFlightAfterTheCut = -1, lowestDuringShot = GROUND;
    for (int32_t t = 0; BM::active && t < 3000; ++t) {
        // A logic tick of the battle: the shot first, then the roster.
        bm->update();
        PM::update();
        if (!BM::active) break;
        if (ticksInFlightAfterTheCut >= 0) ++ticksInFlightAfterTheCut;
        if (ticksInFlightAfterTheCut < 0 && !MM::isLand(700, GROUND)) ticksInFlightAfterTheCut = 0;
        lowestDuringShot = std::max(lowestDuringShot, target->y);
    }
    ASSERT_GT(ticksInFlightAfterTheCut, 30) << "the volley goes on well after the first hole";
    EXPECT_GT(lowestDuringShot, GROUND) << "it fell while the other projectiles flew";
    EXPECT_TRUE(MM::isLand(target->x, target->y)) << "and stands on the ground";
    EXPECT_FALSE(target->falling);
}

TEST_F(ShotPlaybackTest, AShotThatCannotBePlayedEndsAtOnceAndStillReleases) {
    struct Case {
        const char* name;
        int8_t type;
        Paths xs, ys;
    };
    auto [x, y] = line(120, 300, 400, GROUND + 4, 10);
    const Case cases[] = {
        {"kind_without_projectile", Bullet::BULL_4LAZER, {x}, {y}},
        {"kind_outside_table", int8_t(77), {x}, {y}},
        {"missing_path", Bullet::BULL_PROTON, {x}, {y}},
        {"no_path_at_all", Bullet::BULL_CANNON, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScr::bm = std::make_shared<BM>();
        bm = GameScr::bm.get();
        bm->setBullType(0, 0, c.type, c.xs, c.ys, 1, 0, {}, {}, 0);
        EXPECT_LE(run(), 2) << "ended within its first tick";
        EXPECT_FALSE(BM::active);
        EXPECT_TRUE(bm->shotEnded);
        EXPECT_FALSE(CPlayer::isStopFire);
    }
}

TEST_F(ShotPlaybackTest, TornadoesAgeAtShotEndsAndGoOnTheTickAfterTheyFallBelowZero) {
    auto shoot = [&](int8_t type, int32_t x) {
        auto [px, py] = line(120, 300, x, GROUND + 4, 10);
        bm->setBullType(0, 0, type, {px}, {py}, 1, 0, {}, {}, 0);
        run();
        bm->update();  // the first tick after the shot
    };
    auto turns = [] {
        std::vector<int32_t> out;
        for (const auto& t : BM::vTornado.items()) out.push_back(t->nturn);
        return out;
    };
    shoot(Bullet::BULL_TORNADO, 300);
    // The first tornado's own shot end finds no tornado active yet: it keeps its three shots.
    EXPECT_EQ(turns(), (std::vector<int32_t>{3}));
    shoot(Bullet::BULL_TORNADO, 600);
    EXPECT_EQ(turns(), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(BM::vTornado.items()[1]->x, 590);
    shoot(Bullet::BULL_CANNON, 200);
    shoot(Bullet::BULL_CANNON, 200);
    EXPECT_EQ(turns(), (std::vector<int32_t>{0, 0}));
    // The next end takes both below 0; the tornado step of that same tick removes them.
    auto [px, py] = line(120, 300, 200, GROUND + 4, 10);
    bm->setBullType(0, 0, Bullet::BULL_CANNON, {px}, {py}, 1, 0, {}, {}, 0);
    run();
    EXPECT_TRUE(BM::vTornado.empty());
}


TEST_F(ShotPlaybackTest, TheVipHooksFollowEveryProjectileOfTheShooterSet) {
    // The local player (slot 0) wears VIP set 4.
    PM::at(0)->equip = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
    PM::at(0)->equip->equips[4] = std::make_shared<Equip>();
    PM::at(0)->equip->equips[4]->id = 1004;
    VipFx::reached.fill(0);
    const auto [xs, ys] = line(100, 380, 400, GROUND + 5, 30);
    bm->setBullType(0, 0, Bullet::BULL_CANNON, {xs}, {ys}, 1, 0, {}, {}, 0);
    run(3000, true);
    ASSERT_FALSE(order.empty());
    for (const Bullet* b : order) EXPECT_EQ(b->vipSet, 4) << "looked up from whoShot";
    const auto reached = [](VipFx::Hook h) { return VipFx::reached[size_t(h)]; };
    EXPECT_GE(reached(VipFx::Hook::BulletStep), 29u) << "once per tick in flight";
    EXPECT_GE(reached(VipFx::Hook::BulletUnder), 1u);
    EXPECT_GE(reached(VipFx::Hook::BulletOver), 1u);
    EXPECT_EQ(reached(VipFx::Hook::BulletBoom), 1u);
}

}  // namespace

TEST_F(ShotPlaybackTest, ABattleCutShortInMidShotLeavesTheNextManagerIdleAndItsShotsPlay) {
    // A battle ends with a proton volley in the air and strikes armed (a lost connection, a leave).
    auto [x, y] = line(120, 300, 400, GROUND + 4, 30);
    BM::nOrbit = 3;
    bm->setBullType(0, 0, Bullet::BULL_PROTON, {x, x, x}, {y, y, y}, 1, 0, {}, {}, 0);
    bm->update();
    ASSERT_TRUE(BM::active);
    ASSERT_EQ(BM::nBull, 3);
    BM::isActiveAirFly = BM::isActiveLazer = BM::isActiveEgg = BM::isActiveMeteor = true;
    BM::isActive4Missile = BM::isActiveMissileRain = BM::isAciveExplore = BM::activeUFOLazer = true;
    BM::lazerPosition.push_back(Position{});
    BM::allSendENDSHOOT = true;

    // The next battle's manager starts idle...
    GameScr::bm = std::make_shared<BM>();
    bm = GameScr::bm.get();
    EXPECT_FALSE(BM::active);
    EXPECT_EQ(BM::nBull, 0);
    EXPECT_FALSE(BM::allSendENDSHOOT);
    EXPECT_FALSE(BM::isActiveAirFly || BM::isActiveLazer || BM::isActiveEgg || BM::isActiveMeteor);
    EXPECT_FALSE(BM::isActive4Missile || BM::isActiveMissileRain || BM::isAciveExplore || BM::activeUFOLazer);
    EXPECT_TRUE(BM::lazerPosition.empty());

    // ...and its first shot creates its projectile, plays to the end and reports.
    session.sent.clear();
    order.clear();
    BM::nOrbit = 1;
    bm->setBullType(0, 0, Bullet::BULL_CANNON, {x}, {y}, 1, 0, {}, {}, 0);
    run();
    EXPECT_FALSE(BM::active);
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_TRUE(BM::allSendENDSHOOT);
}

TEST_F(ShotPlaybackTest, ALaserGirlBeamAtTheHighestMatchSpeedGrowsToItsEnd) {
    // At x20 the logic runs about 40 ticks per drawn frame while the beam grows once per frame:
    // the beam needs some 150 frames (6,000 ticks) to rise to its mirror, far past the tick cap.
    auto clock = std::make_shared<gdx::VirtualClock>(1'000'000);
    gdx::Clock::setCurrent(clock);
    auto [x, y] = line(120, 300, 300, 150, 20);
    x.push_back(400);
    y.push_back(int16_t(GROUND - 10));
    Bullet::dXLaser = 1;
    Bullet::dYLaser = -1;
    BM::nOrbit = 1;
    bm->setBullType(0, 0, Bullet::BULL_LAZER_GIRL, {x}, {y}, 1, 0, {}, {}, 0);
    bm->update();
    const auto beam = bm->first();
    ASSERT_TRUE(beam);
    for (int frame = 0; frame < 2000 && BM::active; ++frame) {
        for (int tick = 0; tick < 40 && BM::active; ++tick) bm->update();
        paintOnce();
        clock->advanceMillis(17);
    }
    EXPECT_FALSE(BM::active) << "the shot ended";
    EXPECT_TRUE(beam->isMirror) << "the rising beam reached its mirror";
    EXPECT_GE(beam->yLG - beam->yLaser2, GROUND - 10) << "the reflected beam reached its end";
}
