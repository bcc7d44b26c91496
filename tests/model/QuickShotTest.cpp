// The local shot prediction on a small battle (ShotFixture: level ground at y 400, the local player
// in slot 0 at x 100, a remote one at 700): what is predicted, the held holes, and the
// reconciliation with the server's shot message — agreeing, differing while flying, differing after
// an explosion, or thrown away — with every hole cut exactly once; the time-out; the early look at
// the receive queue.

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "coreLG/CCanvas.h"
#include "item/ShotFixture.h"
#include "model/QuickShot.h"
#include "network/ShotPath.h"
#include "screen/GameScr.h"

namespace {

using shottest::ShotFixture;

class QuickShotTest : public ShotFixture {
protected:
    void SetUp() override {
        // The battle screen first: making it sets up a shot manager of its own, which the fixture
        // then replaces.
        CCanvas::gameScr = std::make_shared<GameScr>();
        CCanvas::curScr = CCanvas::gameScr;
        ShotFixture::SetUp();
        QuickShot::resetAll();
        now = 1000;
        QuickShot::clock = [this] { return now; };
        GameScr::pm = std::make_shared<PM>();
        GameScr::windx = 0;
        GameScr::windy = 0;
        me = PM::p[0];
    }

    // Fires a cannon shot of the local player (character 0) toward the remote one.
    void fire(int32_t angle = 45, int32_t force = 20, int32_t item = -1) {
        QuickShot::start(me.get(), 0, me->x, me->y, angle, force, 0, 1, item);
    }

    // The server's answer that agrees with the prediction.
    ShotPath agreeing() const {
        ShotPath s;
        s.shooter = 0;
        s.kind = QuickShot::pType;
        s.critical = QuickShot::pCritical;
        s.x = int16_t(QuickShot::pX);
        s.y = int16_t(QuickShot::pY);
        s.pathX = QuickShot::px;
        s.pathY = QuickShot::py;
        return s;
    }

    // Holes recorded by the terrain since the battle began.
    static size_t holesCut() { return MM::vHoleInfo.size(); }

    int64_t now = 0;
    std::shared_ptr<CPlayer> me;
};

TEST_F(QuickShotTest, OnlySupportedShotsOfTheLocalPlayerOnHisTurnArePredicted) {
    struct Case {
        const char* name;
        std::function<void(QuickShotTest&)> arrange;
        int32_t bullet, item;
        bool predicted;
    };
    const Case cases[] = {
        {"cannon on my turn", [](QuickShotTest&) {}, 0, -1, true},
        {"anger item keeps the bullet", [](QuickShotTest&) {}, 0, 100, true},
        {"a kind the simulator does not know", [](QuickShotTest&) {}, 3, -1, false},
        {"an item replacing the bullet", [](QuickShotTest&) {}, 0, 8, false},
        {"not my turn", [](QuickShotTest&) { PM::curP = 1; }, 0, -1, false},
        {"battle not showing", [](QuickShotTest&) { CCanvas::curScr = nullptr; }, 0, -1, false},
        {"a shot already flying", [](QuickShotTest&) { BM::active = true; }, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickShot::resetAll();
        QuickShot::clock = [this] { return now; };
        PM::curP = 0;
        BM::active = false;
        CCanvas::curScr = CCanvas::gameScr;
        c.arrange(*this);
        QuickShot::start(me.get(), c.bullet, me->x, me->y, 45, 20, 0, 1, c.item);
        EXPECT_EQ(QuickShot::pending, c.predicted);
        if (c.predicted) {
            EXPECT_TRUE(BM::active) << "played at once";
            EXPECT_EQ(QuickShot::pCritical, c.item == 100 ? 1 : 0);
        }
        GameScr::bm->qsClear();
    }
}

TEST_F(QuickShotTest, AnAgreeingAnswerPlaysOnAndCutsTheHeldHolesOnce) {
    fire();
    ASSERT_TRUE(QuickShot::pending);
    // While the prediction waits its explosion's holes are held, not cut.
    run();
    EXPECT_EQ(holesCut(), 0u);
    ASSERT_FALSE(QuickShot::holes.empty());
    const size_t held = QuickShot::holes.size();
    EXPECT_EQ(QuickShot::earlyBooms, 1);

    now += 120;
    EXPECT_EQ(QuickShot::onServerFire(agreeing()), QuickShot::FIRE_DONE);
    EXPECT_FALSE(QuickShot::pending);
    EXPECT_EQ(QuickShot::matched, 1);
    EXPECT_EQ(QuickShot::lastWaitMs, 120);
    EXPECT_EQ(holesCut(), held);
    EXPECT_TRUE(QuickShot::holes.empty());
    // Nothing cuts them again.
    run();
    EXPECT_EQ(holesCut(), held);
}

TEST_F(QuickShotTest, AnAnswerWhileFlyingSwapsInTheServersPaths) {
    fire();
    for (int t = 0; t < 5; ++t) bm->update();
    ShotPath s = agreeing();
    // The server's path parts from step 8 on (still in the air there): the bullet follows it.
    for (size_t j = 8; j < s.pathX[0].size(); ++j) s.pathX[0][j] = int16_t(s.pathX[0][j] + 3);
    EXPECT_EQ(QuickShot::onServerFire(s), QuickShot::FIRE_SWAPPED);
    EXPECT_EQ(QuickShot::differed, 1);
    const auto flying = bm->bullets.items();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->xPaint, s.pathX[0]);
    run();
    EXPECT_EQ(holesCut(), 1u) << "the hole is cut by the bullet itself, once";
}

TEST_F(QuickShotTest, AnExplodedBulletFliesOnAlongTheServersLongerPath) {
    fire();
    run();
    const size_t heldBefore = QuickShot::holes.size();
    ASSERT_GT(heldBefore, 0u);
    ShotPath s = agreeing();
    // The server's shell went on through the ground where the prediction exploded.
    const int16_t lx = s.pathX[0].back(), ly = s.pathY[0].back();
    const size_t j = s.pathX[0].size() - 1;
    s.pathX[0][j] = int16_t(lx + 2);
    for (int k = 1; k <= 5; ++k) {
        s.pathX[0].push_back(int16_t(lx + 2 + 2 * k));
        s.pathY[0].push_back(int16_t(ly + 3 * k));
    }
    EXPECT_EQ(QuickShot::onServerFire(s), QuickShot::FIRE_SWAPPED);
    EXPECT_EQ(QuickShot::continued, 1);
    EXPECT_EQ(holesCut(), 0u) << "the held holes of the parted bullet are dropped";
    const auto flying = bm->bullets.items();
    ASSERT_EQ(flying.size(), 1u);
    // It continues from the point before the parting.
    EXPECT_EQ(flying[0]->xPaint.front(), s.pathX[0][j - 1]);
    EXPECT_EQ(flying[0]->xPaint.back(), s.pathX[0].back());
    run();
    EXPECT_EQ(holesCut(), 1u);
}

TEST_F(QuickShotTest, ADifferentStartThrowsThePredictionAway) {
    struct Case {
        const char* name;
        std::function<void(ShotPath&)> change;
    };
    const Case cases[] = {
        {"critical differs", [](ShotPath& s) { s.critical = 1; }},
        {"another position", [](ShotPath& s) { s.x = int16_t(s.x + 1); }},
        {"first point differs", [](ShotPath& s) { s.pathY[0][0] = int16_t(s.pathY[0][0] - 1); }},
        {"another path count", [](ShotPath& s) {
             s.pathX.push_back(s.pathX[0]);
             s.pathY.push_back(s.pathY[0]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickShot::resetAll();
        QuickShot::clock = [this] { return now; };
        MM::vHoleInfo.clear();
        fire();
        run();
        ShotPath s = agreeing();
        c.change(s);
        CCanvas::lockNotify = true;
        EXPECT_EQ(QuickShot::onServerFire(s), QuickShot::FIRE_NORMAL);
        EXPECT_EQ(QuickShot::restarted, 1);
        EXPECT_FALSE(QuickShot::pending);
        EXPECT_TRUE(QuickShot::holes.empty());
        EXPECT_EQ(holesCut(), 0u) << "no held hole is cut";
        EXPECT_FALSE(BM::active);
        EXPECT_TRUE(bm->bullets.items().empty());
        EXPECT_FALSE(CCanvas::lockNotify);
    }
}

TEST_F(QuickShotTest, OthersShotsTimeOutAndTheQueueLook) {
    fire();
    ASSERT_TRUE(QuickShot::pending);
    // Another shooter's answer: not this prediction's.
    ShotPath other = agreeing();
    other.shooter = 1;
    EXPECT_EQ(QuickShot::onServerFire(other), QuickShot::FIRE_NORMAL);
    EXPECT_TRUE(QuickShot::pending);

    // The early look reads the shooter without consuming the message.
    for (const auto& [command, shooter, mine] :
         std::vector<std::tuple<int8_t, uint8_t, bool>>{{22, 0, true}, {84, 0, true}, {22, 1, false}, {5, 0, false}}) {
        Message m(command, std::vector<uint8_t>{0, 0, shooter, 0, 7});
        EXPECT_EQ(QuickShot::isMyFire(m), mine) << int(command) << "/" << int(shooter);
        EXPECT_EQ(m.reader()->available(), 5u);
    }
    Message cut(22, std::vector<uint8_t>{0});
    EXPECT_FALSE(QuickShot::isMyFire(cut));

    // 8 seconds without an answer: thrown away, its bullets gone.
    now += 8000;
    QuickShot::tick();
    EXPECT_TRUE(QuickShot::pending);
    now += 1;
    QuickShot::tick();
    EXPECT_FALSE(QuickShot::pending);
    EXPECT_EQ(QuickShot::cancelled, 1);
    EXPECT_FALSE(BM::active);
    EXPECT_EQ(QuickShot::onServerFire(agreeing()), QuickShot::FIRE_NORMAL);
}

TEST_F(QuickShotTest, PointsInTheBoxesOfStandingCombatantsOnly) {
    // Slot 1 stands at (700, 400): its box is 688..711 × 376..399.
    EXPECT_TRUE(QuickShot::inPlayer(700, 390));
    EXPECT_FALSE(QuickShot::inPlayer(700, 400));
    PM::p[1]->cantSee = true;
    EXPECT_FALSE(QuickShot::inPlayer(700, 390));
    PM::p[1]->cantSee = false;
    PM::p[1]->state = CPlayer::PSTATE_DIE;
    EXPECT_FALSE(QuickShot::inPlayer(700, 390));
}

}  // namespace
