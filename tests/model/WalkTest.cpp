// Hold-to-walk pacing on a virtual clock: the steps a held walk owes per frame at several match
// speeds, their spread over the frame's logic ticks, and the touch-hold restarts.

#include <gtest/gtest.h>

#include <memory>

#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/GameSpeed.h"
#include "model/Walk.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

namespace {

class WalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        clock = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock);
        auto battle = std::make_shared<GameScr>();
        CCanvas::gameScr = battle;
        CCanvas::curScr = battle;
        PM::MAX_PLAYER = 8;
        PM::init();
        me = std::make_shared<CPlayer>(1, 0, 10, 20, false, CPlayer::RIGHT, 0, nullptr, 100);
        PM::p[0] = me;
        PM::curP = 0;
        // The camera follows the player on its turn: the battle screen lets the keypad walk then.
        Camera::mode = Camera::PLAYER_MODE;
    }
    void TearDown() override { GameStatics::resetAll(); }
    // Owed steps after a touch hold held for `ms` of frames every 16 ms (the touch renewed each frame).
    int32_t owedAfter(int32_t tenths, int64_t ms) {
        GameSpeed::tenths = tenths;
        Walk::touchHold(nullptr, CPlayer::RIGHT);
        int32_t total = 0;
        for (int64_t t = 0; t < ms; t += 16) {
            clock->advanceMillis(16);
            Walk::touchHold(nullptr, CPlayer::RIGHT);
            Walk::frame();
            total += Walk::due;
            Walk::due = 0;
        }
        return total;
    }
    std::shared_ptr<gdx::VirtualClock> clock;
    std::shared_ptr<CPlayer> me;
};

}  // namespace

TEST_F(WalkTest, StepsPerSecondScaleWithTheSquareRootOfTheMatchSpeed) {
    struct Case {
        int32_t tenths;
        int32_t perSecond;
    };
    for (const Case& c : {Case{10, 60}, Case{40, 120}, Case{200, 268}}) {
        SCOPED_TRACE(c.tenths);
        Walk::reset();
        // 120 ms of hold delay first, then one second of steady walk.
        const int32_t steps = owedAfter(c.tenths, 120 + 1008);
        // The first frame of the walk counts 16 ms on top of the second measured.
        EXPECT_NEAR(steps, c.perSecond * 1016 / 1000, 3);
    }
}

TEST_F(WalkTest, OwedStepsSpreadOverTheFrameTicksAndNeverPassEight) {
    Walk::walker = me;
    Walk::due = 5;
    Walk::beginTicks(3);
    std::vector<int32_t> left;
    for (int i = 0; i < 3; ++i) {
        Walk::tick();
        left.push_back(Walk::due);
    }
    EXPECT_EQ(left, (std::vector<int32_t>{3, 1, 0})) << "2, 2 and 1 steps";
    Walk::due = 5;
    Walk::beginTicks(1);
    Walk::tick();
    EXPECT_EQ(Walk::due, 0);

    // A long stall owes at most eight steps.
    GameSpeed::tenths = 200;
    Walk::keyDir = -1;
    Walk::touchHold(nullptr, CPlayer::RIGHT);
    clock->advanceMillis(130);
    for (int i = 0; i < 10; ++i) {
        clock->advanceMillis(90);
        Walk::touchHold(nullptr, CPlayer::RIGHT);
        Walk::frame();
    }
    EXPECT_EQ(Walk::due, Walk::MAX_DUE);
}

TEST_F(WalkTest, ATouchHoldRestartsOnlyAfterAPauseOrATurn) {
    Walk::touchHold(nullptr, CPlayer::RIGHT);
    const int64_t from = Walk::from;
    clock->advanceMillis(100);
    Walk::touchHold(nullptr, CPlayer::RIGHT);
    EXPECT_EQ(Walk::from, from) << "within 150 ms, same direction";
    clock->advanceMillis(200);
    Walk::touchHold(nullptr, CPlayer::RIGHT);
    EXPECT_EQ(Walk::from, from + 300) << "after a pause the steady walk waits 120 ms again";
    clock->advanceMillis(10);
    Walk::touchHold(nullptr, CPlayer::LEFT);
    EXPECT_EQ(Walk::from, from + 310);
    // Another player's turn owes nothing.
    PM::curP = 1;
    clock->advanceMillis(200);
    Walk::touchHold(nullptr, CPlayer::LEFT);
    Walk::frame();
    EXPECT_EQ(Walk::due, 0);
}
