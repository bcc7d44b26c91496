// Bosses driven by the server's messages through the dispatch table, stepped by the canvas's logic
// step (the battle screen's update runs the roster, which runs each boss): the walking bombs' steps
// and frames, the robots' attack jumps and the big robot's landing quake, the bug robot's recoil
// and bob, the UFO's hover and flight, the balloon group, the spider's flight and capture lift, the
// gift boxes' arrival and the ghosts' strike, each against a table of states per tick; and the boss
// seats, kinds and slots the server names, checked before use.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "map/MM.h"
#include "model/CTime.h"
#include "network/HandlerFixture.h"
#include "player/BattleFloor.h"
#include "network/Session_ME.h"
#include "network/ShotPath.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

// The camera's fixed-point targets, in order.
class RecordingCamera : public Camera {
public:
    void setTargetPointMode(int32_t px, int32_t py) override {
        targets.emplace_back(px, py);
        Camera::setTargetPointMode(px, py);
    }
    std::vector<std::pair<int32_t, int32_t>> targets;
};

struct Particle {
    int32_t x, y, vx, vy;
    int8_t type;
};

// The rocks and smoke the bosses add.
class RecordingSmokes : public SmokeManager {
public:
    void addSmoke(int32_t x, int32_t y, int8_t type) override { smokes.push_back({x, y, 0, 0, type}); }
    void addRock(int32_t x, int32_t y, int32_t vx, int32_t vy, int8_t type) override {
        rocks.push_back({x, y, vx, vy, type});
    }
    std::vector<Particle> smokes, rocks;
};

struct BossSpec {
    int8_t kind;
    int16_t x, y;
    int32_t hp = 500;
};

class BossTest : public DispatchTest {
protected:
    static constexpr int32_t FIRST_BOSS = 8;
    static constexpr int32_t GROUND = 200;

    void SetUp() override {
        DispatchTest::SetUp();
        canvas = std::make_unique<CCanvas>();
        CCanvas::width = 240;
        CCanvas::hieght = 320;
        // Flat ground from y 200 over a map of 400 x 300.
        combatanttest::layBattleFloor(10);
        makeMe(100);
        PrepareScr::instance = std::make_shared<PrepareScr>();
        for (int i = 0; i < 8; ++i) {
            auto rec = std::make_shared<PlayerInfo>();
            rec->IDDB = 100 + i;
            rec->name = "p" + std::to_string(i);
            PrepareScr::instance->playerInfos.push_back(rec);
        }
        // The game configuration: 16 slots, 4 seats in a level-7 room.
        feed(64, [](Out& o) {
            o.writeByte(0);
            o.writeByte(11);
            for (int k = 0; k < 11; ++k) o.writeShort(10);
            o.writeByte(0), o.writeByte(0);
            o.writeByte(16);
            o.writeByte(0);
            o.writeByte(4);
        });
    }

    // The battle starts with the local player alone in seat 0 at (60, 200); then the server
    // announces the bosses, which take the slots from 8 (from 4 in a level-7 room).
    void startWith(const std::vector<BossSpec>& bosses) {
        const bool level7 = PrepareScr::currLevel == 7;
        feed(20, [&](Out& o) {
            o.writeByte(1), o.writeByte(30), o.writeShort(0);
            const int seats = level7 ? 4 : 8;
            if (level7) o.writeByte(seats);
            o.writeShort(60), o.writeShort(GROUND), o.writeShort(1000);
            for (int i = 1; i < seats; ++i) o.writeShort(-1);
        });
        ASSERT_TRUE(CCanvas::gameScr);
        ASSERT_EQ(CCanvas::curScr, CCanvas::gameScr);
        camera = std::make_shared<RecordingCamera>();
        GameScr::cam = camera;
        smokes = std::make_shared<RecordingSmokes>();
        GameScr::sm = smokes;
        feed(89, [&](Out& o) {
            o.writeByte(static_cast<int>(bosses.size()));
            for (size_t i = 0; i < bosses.size(); ++i) {
                o.writeInt(900 + static_cast<int32_t>(i));
                o.writeUTF("boss" + std::to_string(i));
                o.writeInt(bosses[i].hp);
                o.writeByte(bosses[i].kind);
                o.writeShort(bosses[i].x);
                o.writeShort(bosses[i].y);
                if (level7) o.writeByte(static_cast<int>(PM::allCount + i));
            }
        });
    }
    Boss& boss(int32_t slot = FIRST_BOSS) {
        auto* b = dynamic_cast<Boss*>(PM::at(slot).get());
        if (!b) throw std::runtime_error("no boss in slot " + std::to_string(slot));
        return *b;
    }
    // One logic step of the application.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) canvas->update();
    }
    // Steps on to the given tick of a table, counted from the last restart.
    void stepTo(int tick) {
        this->tick(tick - stepped);
        stepped = tick;
    }
    void restartTable() { stepped = 0; }

    // A robot of `kind` standing at (200, 200) on its turn fires its attack jump (bullet 35).
    Boss& attackJump(int8_t kind) {
        startWith({{kind, 200, GROUND}});
        tick(3);
        turn(FIRST_BOSS);
        tick(2);
        auto& robot = boss();
        EXPECT_EQ(robot.y, GROUND);
        EXPECT_FALSE(robot.falling);
        shot(FIRST_BOSS, 35, 200, GROUND);
        EXPECT_TRUE(robot.isBum);
        return robot;
    }
    struct JumpRow {
        int tick, y, dyRobot;
        bool isBum, falling;
    };
    void expectJump(const Boss& robot, const JumpRow& r) {
        stepTo(r.tick);
        EXPECT_EQ(robot.y, r.y) << "tick " << r.tick;
        EXPECT_EQ(robot.dyRobot, r.dyRobot) << "tick " << r.tick;
        EXPECT_EQ(robot.isBum, r.isBum) << "tick " << r.tick;
        EXPECT_EQ(robot.falling, r.falling) << "tick " << r.tick;
    }
    void turn(int slot) {
        feed(24, [&](Out& o) { o.writeByte(slot); });
    }
    void move(int slot, int x, int y) {
        feed(21, [&](Out& o) { o.writeByte(slot), o.writeShort(x), o.writeShort(y); });
    }
    void fly(int slot, int x, int y) {
        feed(93, [&](Out& o) { o.writeByte(slot), o.writeShort(x), o.writeShort(y); });
    }
    void hp(int slot, int value) {
        feed(51, [&](Out& o) { o.writeByte(slot), o.writeShort(value), o.writeByte(0); });
    }
    void bytes(int command, int a, int b) {
        feed(command, [&](Out& o) { o.writeByte(a), o.writeByte(b); });
    }
    // The server's shot of `slot` from (x, y), one path ending far off at the map's right side.
    void shot(int slot, int8_t kind, int x, int y) {
        ShotPath s;
        s.mode = 1;
        s.shooter = static_cast<int8_t>(slot);
        s.kind = kind;
        s.x = static_cast<int16_t>(x);
        s.y = static_cast<int16_t>(y);
        if (ShotPath::hasAngleOnly(kind) || ShotPath::hasAngleAndForce(kind)) s.bmAngle = 0;
        if (ShotPath::hasAngleAndForce(kind)) s.bmForce = 0;
        s.pathX = {{360, 370, 380}};
        s.pathY = {{40, 40, 40}};
        feed(22, [&](Out& o) { s.encode(o); });
    }

    std::unique_ptr<CCanvas> canvas;
    int stepped = 0;
    std::shared_ptr<RecordingCamera> camera;
    std::shared_ptr<RecordingSmokes> smokes;
};

}  // namespace

TEST_F(BossTest, RobotAttackJumpRises171PixelsIn18TicksThenFalls) {
    auto& robot = attackJump(CPlayer::GUN_ROBOT);
    // Up by 18, 17, ..., 1; then the combatant's fall: 2, 3, 4, ... pixels a tick to the ground.
    for (const JumpRow& r : std::vector<JumpRow>{
             {1, 182, 17, true, false},  {2, 165, 16, true, false},  {3, 149, 15, true, false},
             {17, 30, 1, true, false},   {18, 29, 18, false, true},  {19, 31, 18, false, true},
             {20, 34, 18, false, true},  {34, 181, 18, false, true}, {35, 199, 18, false, true},
             {36, 200, 18, false, false}, {40, 200, 18, false, false},
         })
        expectJump(robot, r);
}

TEST_F(BossTest, BigRobotLandingThrowsEightRocksAndWobblesTheCamera) {
    auto& robot = attackJump(CPlayer::GUN_BIG_ROBOT);
    // Past the top dyRobot goes on down: the robot sinks by |dyRobot| on top of its fall, and the
    // tick its feet are in the ground it lands (11 pixels deep here).
    for (const JumpRow& r : std::vector<JumpRow>{
             {1, 182, 17, true, false}, {18, 29, 0, true, true},    {19, 31, -1, true, true},
             {20, 35, -2, true, true},  {30, 185, -12, true, true},
         })
        expectJump(robot, r);
    // The rocks so far are the shot's own debris.
    const size_t shotRocks = smokes->rocks.size();
    EXPECT_EQ(Camera::shaking, 0);
    expectJump(robot, {31, 211, 18, false, true});
    expectJump(robot, {32, 211, 18, false, false});
    // Eight rocks of type 3 from the landing point, pairs spreading by 20 pixels.
    const std::vector<int32_t> xs = {200, 200, 180, 220, 160, 240, 140, 260};
    ASSERT_EQ(smokes->rocks.size() - shotRocks, xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        const auto& r = smokes->rocks[shotRocks + i];
        EXPECT_EQ(r.x, xs[i]) << i;
        EXPECT_EQ(r.y, 211) << i;
        EXPECT_EQ(r.type, Smoke::ROCK_2) << i;
        EXPECT_TRUE(r.vx >= -3 && r.vx <= 3) << r.vx;
        EXPECT_TRUE(r.vy >= -8 && r.vy <= -6) << r.vy;
    }
    EXPECT_EQ(Camera::shaking, 3);
}

TEST_F(BossTest, WalkingBombStepsOnceMoreAndShowsItsFrames) {
    startWith({{CPlayer::GUN_BOMB_SMALL, 300, GROUND}, {CPlayer::GUN_BOMB_BIG, 100, GROUND}});
    tick(3);
    turn(FIRST_BOSS);
    tick(1);
    auto& bomb = boss();
    bomb.t = 0;
    move(FIRST_BOSS, 240, GROUND);
    EXPECT_EQ(Session_ME::receiveSynchronized, 1) << "a remote walk holds the gate";
    struct Row {
        int tick, x, frame, gate;
    };
    // Three steps of the combatant and one of the bomb each tick: frames 1 (t 0-4) and 2 (t 5-9)
    // while walking; then, at the target, the standing frames 1 (t 5-9) and 0 (t 0-4).
    const std::vector<Row> rows = {
        {1, 296, 1, 1},  {4, 284, 1, 1},  {5, 280, 2, 1},  {9, 264, 2, 1},  {10, 260, 1, 1},
        {14, 244, 1, 1}, {15, 240, 2, 1}, {16, 240, 1, 0}, {19, 240, 1, 0}, {20, 240, 0, 0},
        {24, 240, 0, 0}, {25, 240, 1, 0},
    };
    restartTable();
    for (const auto& r : rows) {
        stepTo(r.tick);
        EXPECT_EQ(bomb.x, r.x) << "tick " << r.tick;
        EXPECT_EQ(bomb.curFrame, r.frame) << "tick " << r.tick;
        EXPECT_EQ(Session_ME::receiveSynchronized, r.gate) << "tick " << r.tick;
    }
    // Shooting: the big bomb shows frame 4 while its shot is on, the small one never.
    for (const int slot : {FIRST_BOSS, FIRST_BOSS + 1}) {
        turn(slot);
        shot(slot, 0, boss(slot).x, GROUND);
        tick();
        EXPECT_EQ(boss(slot).curFrame == 4, slot == FIRST_BOSS + 1) << slot;
        EXPECT_EQ(boss(slot).bombShoot, slot == FIRST_BOSS + 1) << slot;
    }
    // Dead: frame 3.
    hp(FIRST_BOSS, 0);
    tick();
    EXPECT_EQ(bomb.curFrame, 3);
}

TEST_F(BossTest, BugRobotRecoilDecaysAndItsBobWaitsForTheNextTurn) {
    startWith({{CPlayer::GUN_BUG_ROBOT, 200, GROUND}});
    tick(3);
    turn(FIRST_BOSS);
    tick(1);
    auto& bug = boss();
    shot(FIRST_BOSS, 0, 200, GROUND);
    struct Row {
        int tick, xBugBack, yBugBack, tB, deltaY;
    };
    // The shot kicks the body back (-5, 5); x returns by 2 a tick, y by 1; no bob while shooting.
    const std::vector<Row> shooting = {
        {1, -3, 4, 0, 0}, {2, -1, 3, 0, 0}, {3, 0, 2, 0, 0}, {5, 0, 0, 0, 0}, {8, 0, 0, 0, 0},
    };
    restartTable();
    for (const auto& r : shooting) {
        stepTo(r.tick);
        EXPECT_EQ(bug.xBugBack, r.xBugBack) << "tick " << r.tick;
        EXPECT_EQ(bug.yBugBack, r.yBugBack) << "tick " << r.tick;
        EXPECT_EQ(bug.tB, r.tB) << "tick " << r.tick;
        EXPECT_EQ(bug.deltaY, r.deltaY) << "tick " << r.tick;
    }
    // Its next turn: the 1-pixel bob, up at the 5th tick, down at the 10th.
    turn(FIRST_BOSS);
    const std::vector<std::pair<int, int>> bob = {{1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 0}, {15, 1}};
    restartTable();
    for (const auto& [at, deltaY] : bob) {
        stepTo(at);
        EXPECT_EQ(bug.tB, at % 10) << "tick " << at;
        EXPECT_EQ(bug.deltaY, deltaY) << "tick " << at;
    }
    hp(FIRST_BOSS, 0);
    tick();
    EXPECT_EQ(bug.frameleg_1, 2);
    EXPECT_EQ(bug.framebd_1, 1);
    EXPECT_EQ(bug.curFrame, 0);
}

TEST_F(BossTest, UfoHoversOnEvenTicksStopsToShootAndFlies) {
    startWith({{CPlayer::GUN_UFO, 200, 100}});
    auto& ufo = boss();
    // Offsets after each hover step (even canvas ticks only): x over 20 steps, y over 10.
    const std::vector<std::pair<int, int>> hover = {
        {1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -3}, {6, -2}, {7, -1}, {8, 0},  {9, 1},   {8, 0},
        {7, -1}, {6, -2}, {5, -3}, {4, -4}, {3, -3}, {2, -2}, {1, -1}, {0, 0},  {-1, 1},  {0, 0},
    };
    // Odd ticks leave the offsets as they are.
    size_t step = 0;
    while (step < hover.size()) {
        tick();
        if (CCanvas::gameTick % 2 == 0) ++step;
        const auto expected = step == 0 ? std::make_pair(0, 0) : hover[step - 1];
        EXPECT_EQ(ufo.dxUFO, expected.first) << "step " << step << " tick " << CCanvas::gameTick;
        EXPECT_EQ(ufo.dyUFO, expected.second) << "step " << step << " tick " << CCanvas::gameTick;
    }
    EXPECT_EQ(ufo.x, 200) << "the hover moves the drawing only";
    EXPECT_EQ(ufo.y, 100);
    tick(6);
    ASSERT_NE(ufo.dxUFO, 0);
    turn(FIRST_BOSS);
    shot(FIRST_BOSS, 0, 200, 100);
    tick(6);
    EXPECT_EQ(ufo.dxUFO, 0);
    EXPECT_EQ(ufo.dyUFO, 0);
    // A flight of 10 pixels a tick to (300, 100), then the ground mark under it.
    fly(FIRST_BOSS, 300, 100);
    EXPECT_EQ(Session_ME::receiveSynchronized, 1);
    const std::vector<std::pair<int, int>> flight = {{1, 210}, {2, 220}, {9, 290}, {10, 300}};
    restartTable();
    for (const auto& [at, x] : flight) {
        stepTo(at);
        EXPECT_EQ(ufo.x, x) << "tick " << at;
        EXPECT_EQ(ufo.y, 100) << "tick " << at;
        EXPECT_EQ(ufo.flyActive, at < 10) << "tick " << at;
    }
    EXPECT_TRUE(ufo.isPointActive);
    EXPECT_EQ(ufo.yPoint, GROUND);
    tick(3);
    EXPECT_EQ(Session_ME::receiveSynchronized, 0) << "released three steps after the arrival";
}

TEST_F(BossTest, BalloonPartsFollowAndTheDeadEyeStaysAttached) {
    startWith({{CPlayer::GUN_BOSS_KHICAU, 200, 100},
               {CPlayer::GUN_BOSS_GUNKHICAU, 10, 10},
               {CPlayer::GUN_BOSS_BOMBKHICAU, 10, 10},
               {CPlayer::GUN_FAN1, 10, 10},
               {CPlayer::GUN_BOSS_EYEKHICAU, 10, 10}});
    auto& balloon = boss(FIRST_BOSS);
    auto& gun = boss(FIRST_BOSS + 1);
    auto& bomb = boss(FIRST_BOSS + 2);
    auto& fan = boss(FIRST_BOSS + 3);
    auto& eye = boss(FIRST_BOSS + 4);
    struct Row {
        int tick, balloonY, gunX, gunY, bombX, bombY, fanX, fanY, eyeX, eyeY;
    };
    auto check = [&](const Row& r) {
        EXPECT_EQ(balloon.y, r.balloonY) << "tick " << r.tick;
        EXPECT_EQ(gun.x, r.gunX) << "tick " << r.tick;
        EXPECT_EQ(gun.y, r.gunY) << "tick " << r.tick;
        EXPECT_EQ(bomb.x, r.bombX) << "tick " << r.tick;
        EXPECT_EQ(bomb.y, r.bombY) << "tick " << r.tick;
        EXPECT_EQ(fan.x, r.fanX) << "tick " << r.tick;
        EXPECT_EQ(fan.y, r.fanY) << "tick " << r.tick;
        EXPECT_EQ(eye.x, r.eyeX) << "tick " << r.tick;
        EXPECT_EQ(eye.y, r.eyeY) << "tick " << r.tick;
    };
    tick();
    check({1, 100, 251, 110, 190, 130, 140, 87, 253, 76});
    // The group bobs with the roster's bob while the balloon stays.
    for (int i = 0; i < 12; ++i) {
        const int32_t before = PM::deltaYKC;
        tick();
        EXPECT_EQ(Boss::deltaYKC, before);
    }
    // The balloon, its eye and its gun die: the wreck sinks a pixel a tick, the eye rides on, the
    // dead gun drops, the living bomb and fan follow.
    hp(FIRST_BOSS, 0);
    hp(FIRST_BOSS + 4, 0);
    hp(FIRST_BOSS + 1, 0);
    tick();
    check({14, 101, 251, 112, 190, 131, 140, 88, 253, 77});
    tick();
    check({15, 102, 251, 115, 190, 132, 140, 89, 253, 78});
    tick(10);
    check({25, 112, 251, 200, 190, 142, 140, 99, 253, 88});
    EXPECT_FALSE(balloon.falling);
    EXPECT_TRUE(eye.isPaint);
}

TEST_F(BossTest, BalloonBombRunFliesOffWithTheCameraBelowIt) {
    startWith({{CPlayer::GUN_BOSS_KHICAU, 200, 100}, {CPlayer::GUN_BOSS_GUNKHICAU, 10, 10}});
    auto& balloon = boss(FIRST_BOSS);
    auto& gun = boss(FIRST_BOSS + 1);
    auto me = PM::at(0);
    tick(2);
    turn(FIRST_BOSS);
    shot(FIRST_BOSS, 43, 200, 100);
    // The balloon itself flies off to the right (never the combatant in slot 0): the camera
    // follows 2 pixels further below it each tick, the group does not bob, the gun rides along.
    ASSERT_TRUE(balloon.flyActive);
    EXPECT_FALSE(me->flyActive);
    restartTable();
    for (const int at : {1, 2, 5, 10}) {
        stepTo(at);
        EXPECT_EQ(Boss::camY, 2 * at) << "tick " << at;
        ASSERT_FALSE(camera->targets.empty());
        EXPECT_EQ(camera->targets.back(), std::make_pair(balloon.x, balloon.y + 2 * at)) << "tick " << at;
        EXPECT_EQ(Boss::deltaYKC, 0) << "tick " << at;
        EXPECT_EQ(gun.x, balloon.x + 51) << "tick " << at;
        EXPECT_EQ(gun.y, balloon.y + 10) << "tick " << at;
        EXPECT_GT(balloon.x, 200 + 8 * (at - 1)) << "tick " << at;
    }
    EXPECT_EQ(me->x, 60);
    // Past the map's right edge it comes back from the left to where it started; there the
    // offset is gone and the bob is back.
    for (int t = 0; t < 200 && balloon.flyActive; ++t) tick();
    EXPECT_FALSE(balloon.flyActive);
    EXPECT_EQ(balloon.x, 200);
    EXPECT_EQ(balloon.y, 100);
    const int32_t bob = PM::deltaYKC;
    tick();
    EXPECT_EQ(Boss::camY, 0);
    EXPECT_EQ(Boss::deltaYKC, bob);
}

TEST_F(BossTest, SpiderFliesOnItsLegsAndLiftsItsCatch) {
    startWith({{CPlayer::GUN_BOSS_SPIDER, 200, 50}});
    auto& spider = boss();
    auto me = PM::at(0);
    tick(2);
    ASSERT_EQ(me->y, GROUND);
    spider.t = 0;
    fly(FIRST_BOSS, 60, 50);
    struct Leg {
        int tick, x, fspider;
    };
    // 8 pixels a tick; the legs step through a 4-tick cycle (frame 1 on its last two ticks).
    const std::vector<Leg> legs = {{1, 192, 0}, {2, 184, 1}, {3, 176, 1}, {4, 168, 0},
                                   {5, 160, 0}, {17, 64, 0},  {18, 60, 1},  {19, 60, 0}};
    restartTable();
    for (const auto& r : legs) {
        stepTo(r.tick);
        EXPECT_EQ(spider.x, r.x) << "tick " << r.tick;
        EXPECT_EQ(spider.fspider, r.fspider) << "tick " << r.tick;
    }
    EXPECT_EQ(spider.runSpeed, 5);
    // The capture: down 6 a tick to 24 above its catch, then up with it to the start height.
    bytes(95, FIRST_BOSS, 0);
    ASSERT_TRUE(spider.isCapture);
    struct Lift {
        int tick, spiderY, meY;
        bool capturing;
    };
    const std::vector<Lift> lift = {{1, 56, 200, true},  {20, 170, 200, true}, {21, 170, 194, true},
                                    {22, 164, 188, true}, {40, 56, 80, true},   {41, 50, 74, false},
                                    {45, 50, 74, false}};
    restartTable();
    for (const auto& r : lift) {
        stepTo(r.tick);
        EXPECT_EQ(spider.y, r.spiderY) << "tick " << r.tick;
        EXPECT_EQ(me->y, r.meY) << "tick " << r.tick;
        EXPECT_EQ(spider.isCapture, r.capturing) << "tick " << r.tick;
    }
    EXPECT_EQ(spider.sLook, CPlayer::SDOWN);
    hp(FIRST_BOSS, 0);
    tick();
    EXPECT_EQ(spider.fspider, 3);
}

TEST_F(BossTest, GiftBoxOneDropsFromTheTopAndAddsTwoSecondsOnce) {
    startWith({{CPlayer::GIFT_1, 200, GROUND}});
    auto& box = boss();
    EXPECT_EQ(Session_ME::receiveSynchronized, 1) << "the announced box holds the gate";
    const int32_t seconds = CTime::seconds;
    struct Row {
        int tick, yGift;
        bool arrived;
        int secondsAdded, gate, cameraY;
    };
    // Speeds 1, 2, 3, ...: 1, 3, 6, ..., 190; at 210 it would pass 200 and is put there.
    const std::vector<Row> rows = {
        {1, 1, false, 0, 1, 1},     {2, 3, false, 0, 1, 3},    {3, 6, false, 0, 1, 6},
        {19, 190, false, 0, 1, 190}, {20, 200, true, 2, 1, 210}, {22, 200, true, 2, 1, 210},
        {23, 200, true, 2, 0, 210},  {40, 200, true, 2, 0, 210},
    };
    restartTable();
    for (const auto& r : rows) {
        stepTo(r.tick);
        EXPECT_EQ(box.yGift_1, r.yGift) << "tick " << r.tick;
        EXPECT_EQ(box.isGift_1, r.arrived) << "tick " << r.tick;
        EXPECT_EQ(CTime::seconds - seconds, r.secondsAdded) << "tick " << r.tick;
        EXPECT_EQ(Session_ME::receiveSynchronized, r.gate) << "tick " << r.tick;
        ASSERT_FALSE(camera->targets.empty());
        EXPECT_EQ(camera->targets.back(), std::make_pair(200, r.cameraY)) << "tick " << r.tick;
    }
    // Opened: one puff at the box.
    auto puffs = [] {
        int n = 0;
        for (const auto& e : GameScr::exs.items())
            if (e->type == Explosion::TELEPORT && e->x == 200 && e->y == GROUND) ++n;
        return n;
    };
    const int before = puffs();
    hp(FIRST_BOSS, 0);
    tick();
    EXPECT_TRUE(box.getGift);
    EXPECT_EQ(puffs(), before + 1);
    tick(3);
    EXPECT_LE(puffs(), before + 1) << "the puff comes once";
}

TEST_F(BossTest, GiftBoxTwoRisesInItsBubbleAndBobs) {
    startWith({{CPlayer::GIFT_2, 200, 150}});
    auto& box = boss();
    EXPECT_EQ(box.yGift_2, 330) << "out of sight 30 pixels below the map";
    EXPECT_EQ(Session_ME::receiveSynchronized, 1);
    const int32_t seconds = CTime::seconds;
    struct Row {
        int tick, yGift;
        bool arrived;
        int secondsAdded;
    };
    // 9 pixels a tick; arrived, it bobs between 146 and 154, 16 ticks a cycle.
    const std::vector<Row> rows = {
        {1, 321, false, 0}, {2, 312, false, 0}, {20, 150, false, 0}, {21, 150, true, 2}, {22, 149, true, 2},
        {25, 146, true, 2}, {26, 147, true, 2}, {33, 154, true, 2},  {34, 153, true, 2}, {41, 146, true, 2},
        {42, 147, true, 2},
    };
    restartTable();
    for (const auto& r : rows) {
        stepTo(r.tick);
        EXPECT_EQ(box.yGift_2, r.yGift) << "tick " << r.tick;
        EXPECT_EQ(box.isGift_2, r.arrived) << "tick " << r.tick;
        EXPECT_EQ(CTime::seconds - seconds, r.secondsAdded) << "tick " << r.tick;
    }
    EXPECT_EQ(box.y, 150) << "the box itself floats";
    EXPECT_EQ(Session_ME::receiveSynchronized, 0);
}

TEST_F(BossTest, GiftBoxesOfALevel7RoomAreInPlaceBeforeTheFirstTurn) {
    PrepareScr::currLevel = 7;
    startWith({{CPlayer::GIFT_1, 200, GROUND}, {CPlayer::GIFT_2, 300, 150}});
    ASSERT_EQ(PM::allCount, 6) << "four seats, then the bosses";
    auto& drop = boss(4);
    auto& bubble = boss(5);
    EXPECT_EQ(Session_ME::receiveSynchronized, 1);
    const int32_t seconds = CTime::seconds;
    // Placed again every tick before the first turn: the drop at its y, the bubble one bob step
    // up; the gate open; no time added.
    for (int t = 1; t <= 3; ++t) {
        tick();
        EXPECT_EQ(drop.yGift_1, GROUND) << t;
        EXPECT_TRUE(drop.isGift_1) << t;
        EXPECT_EQ(bubble.yGift_2, 149) << t;
        EXPECT_TRUE(bubble.isGift_2) << t;
        EXPECT_EQ(Session_ME::receiveSynchronized, 0) << t;
        EXPECT_EQ(CTime::seconds, seconds) << t;
    }
    // After the first turn the bubble bobs on.
    turn(0);
    tick(3);
    EXPECT_EQ(bubble.yGift_2, 146);
    EXPECT_EQ(drop.yGift_1, GROUND);
}

TEST_F(BossTest, GhostStrikeHurtsItsVictimAtTheTenthTickFacingAway) {
    // The victim stands at x 60: the ghost right of it faces left and hurts it towards the right,
    // the one left of it the other way round.
    startWith({{CPlayer::GHOST, 250, 150}, {CPlayer::GHOST_2, 20, 150}});
    auto me = PM::at(0);
    tick(3);
    struct Case {
        int32_t slot, ghostLook, hurtLook;
    };
    struct Row {
        int tick, gFrame;  // -1: the idle frame shown when the strike came
        bool hurt, striking;
        int gate;
    };
    const std::vector<Row> rows = {
        {1, -1, false, true, 1}, {4, -1, false, true, 1}, {5, 2, false, true, 1},  {9, 2, false, true, 1},
        {10, 3, true, true, 1},  {17, 3, true, true, 1},  {18, 3, true, false, 0},
    };
    for (const Case c : {Case{FIRST_BOSS, CPlayer::LEFT, CPlayer::RIGHT},
                         Case{FIRST_BOSS + 1, CPlayer::RIGHT, CPlayer::LEFT}}) {
        SCOPED_TRACE(c.slot);
        auto& ghost = boss(c.slot);
        ASSERT_EQ(me->state, CPlayer::PSTATE_STAND);
        const int32_t idle = ghost.gFrame;
        const size_t smokesBefore = smokes->smokes.size();
        bytes(124, c.slot, 0);
        EXPECT_TRUE(ghost.ghostBit);
        EXPECT_EQ(ghost.look, c.ghostLook);
        // Something holds the gate meanwhile: the end of the strike releases it.
        Session_ME::receiveSynchronized = 1;
        restartTable();
        for (const auto& r : rows) {
            stepTo(r.tick);
            EXPECT_EQ(ghost.gFrame, r.gFrame < 0 ? idle : r.gFrame) << "tick " << r.tick;
            EXPECT_EQ(me->state == CPlayer::PSTATE_HURT, r.hurt) << "tick " << r.tick;
            EXPECT_EQ(ghost.ghostBit, r.striking) << "tick " << r.tick;
            EXPECT_EQ(Session_ME::receiveSynchronized, r.gate) << "tick " << r.tick;
            if (r.tick == 9) {
                EXPECT_EQ(smokes->smokes.size(), smokesBefore);
            }
        }
        EXPECT_EQ(me->hurtLook, c.hurtLook);
        ASSERT_EQ(smokes->smokes.size(), smokesBefore + 1);
        EXPECT_EQ(smokes->smokes.back().x, 60);
        EXPECT_EQ(smokes->smokes.back().y, GROUND);
        EXPECT_EQ(smokes->smokes.back().type, Smoke::WIND);
        tick();
        EXPECT_EQ(ghost.tBit, 0) << "idle again";
        // The victim gets over the hurt before the next strike.
        tick(30);
    }
}

TEST_F(BossTest, BadBossSeatsKindsAndSlotsAreLoggedAndIgnored) {
    // Kinds that are no boss kind leave their slot empty; the others still come.
    startWith({{CPlayer::GUN_AK, 100, GROUND},
               {27, 120, GROUND},
               {CPlayer::GHOST, 200, 150},
               {CPlayer::GUN_BOMB_SMALL, 250, GROUND},
               {CPlayer::GUN_BOSS_SPIDER, 300, 50},
               {CPlayer::GUN_BOSS_KHICAU, 200, 100}});
    EXPECT_EQ(PM::at(FIRST_BOSS), nullptr);
    EXPECT_EQ(PM::at(FIRST_BOSS + 1), nullptr);
    auto& ghost = boss(FIRST_BOSS + 2);
    auto& bomb = boss(FIRST_BOSS + 3);
    auto& spider = boss(FIRST_BOSS + 4);
    struct Bad {
        const char* what;
        int command, a, b;
    };
    const std::vector<Bad> bad = {
        {"capturer outside the roster", 95, 20, 0},   {"capturer slot empty", 95, FIRST_BOSS, 0},
        {"captured slot empty", 95, FIRST_BOSS + 4, 3}, {"captured outside the roster", 95, FIRST_BOSS + 4, -1},
        {"ghost outside the roster", 124, 40, 0},     {"no ghost in the slot", 124, FIRST_BOSS + 3, 0},
        {"victim slot empty", 124, FIRST_BOSS + 2, 5}, {"victim outside the roster", 124, FIRST_BOSS + 2, 16},
    };
    for (const auto& c : bad) {
        bytes(c.command, c.a, c.b);
        EXPECT_FALSE(spider.isCapture) << c.what;
        EXPECT_FALSE(ghost.ghostBit) << c.what;
        EXPECT_FALSE(bomb.ghostBit) << c.what;
    }
    // A player's combatant of a balloon part's kind is never carried by the balloon.
    auto stranger = std::make_shared<CPlayer>(555, 2, 30, GROUND, true, CPlayer::RIGHT, CPlayer::GUN_BOSS_EYEKHICAU,
                                              nullptr, 100);
    PM::p[2] = stranger;
    tick(2);
    EXPECT_EQ(stranger->x, 30);
    EXPECT_EQ(stranger->y, GROUND);
    EXPECT_EQ(spider.isCapture, false);
}
