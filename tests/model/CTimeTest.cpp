// The turn countdown on a virtual clock: on the battle screen it stops at 0 and drops the chosen
// item; off it the count goes negative and releases the dispatch gate at -10, -20, ...

#include <gtest/gtest.h>

#include <memory>

#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/CTime.h"
#include "network/Session_ME.h"
#include "app/GameStatics.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

namespace {

class CTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        clock = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock);
        PM::MAX_PLAYER = 8;
        PM::init();
        PM::p[0] = std::make_shared<CPlayer>(1, 0, 10, 20, false, CPlayer::RIGHT, 0, nullptr, 100);
        PM::curP = 0;
    }
    void TearDown() override { GameStatics::resetAll(); }
    // Runs the timer for `ms` of wall clock, one update every 100 ms.
    void run(CTime& t, int64_t ms) {
        for (int64_t done = 0; done < ms; done += 100) {
            clock->advanceMillis(100);
            t.update();
        }
    }
    std::shared_ptr<gdx::VirtualClock> clock;
};

}  // namespace

TEST_F(CTimeTest, OnTheBattleScreenTheCountStopsAtZeroAndDropsTheItem) {
    auto battle = std::make_shared<GameScr>();
    CCanvas::gameScr = battle;
    CCanvas::curScr = battle;
    CTime t;
    t.initTimeInterval(3);
    t.resetTime();
    PM::p[0]->itemUsed = 5;
    run(t, 2000);
    EXPECT_EQ(CTime::seconds, 1);
    EXPECT_EQ(PM::p[0]->itemUsed, 5);
    run(t, 5000);
    EXPECT_EQ(CTime::seconds, 0);
    EXPECT_EQ(PM::p[0]->itemUsed, -1);
    // Hidden or in training: no count.
    t.resetTime();
    t.stop();
    run(t, 2000);
    EXPECT_EQ(CTime::seconds, 3);
}

TEST_F(CTimeTest, OffTheBattleScreenNegativeSecondsReleaseTheGateEveryTen) {
    CTime t;
    t.initTimeInterval(2);
    t.resetTime();
    PM::p[0]->xToNow = 77;
    PM::p[0]->yToNow = 88;
    Session_ME::receiveSynchronized = 1;
    run(t, 11'000);  // 2 .. -9
    EXPECT_EQ(CTime::seconds, -9);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 1);
    run(t, 1000);  // -10: released, shown as -11, the current combatant at its server position
    EXPECT_EQ(CTime::seconds, -11);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
    EXPECT_EQ(PM::p[0]->x, 77);
    Session_ME::receiveSynchronized = 1;
    run(t, 9000);  // -20
    EXPECT_EQ(CTime::seconds, -21);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
}

TEST_F(CTimeTest, SkipTurnOnlyOnTheOwnTurn) {
    CTime t;
    PM::curP = 1;
    t.skipTurn();
    EXPECT_TRUE(t.visible);
    PM::curP = 0;
    PM::p[0]->active = true;
    t.skipTurn();
    EXPECT_FALSE(t.visible);
    EXPECT_FALSE(PM::p[0]->active);
}
