/*
 * Checks the battle speed, held in tenths (10 is x1, 200 is x20), from choosing it to the number
 * of game ticks run per frame. Setting a speed snaps it to a preset, saves it and reports it to
 * the server through the session. The waiting messages can raise the effective speed, scaling
 * decides whether the battle is paced at all, and ticks turns elapsed milliseconds into whole
 * steps. All of this is static state, so the tests set the speed they need before checking it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "CLib/RMS.h"
#include "coreLG/CCanvas.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "item/BM.h"
#include "model/CRes.h"
#include "model/GameSpeed.h"
#include "model/IAction.h"
#include "model/Keypad.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "support/RecordingSession.h"
#include "support/TempStorage.h"

namespace fs = std::filesystem;

namespace {

using vk2test::RecordingSession;

// A record store in a fresh folder and a session that records requests.
class GameSpeedTest : public testing::Test {
protected:
    // The session must be in place before any test sets a speed, because setting one sends a
    // request at once.
    void SetUp() override {
        storage_.emplace("speed");
        root_ = storage_->root();
        GameService::gI()->setSession(&session_);
    }
    // The service keeps a pointer to a member of this fixture, so it must be detached before the
    // fixture is destroyed.
    void TearDown() override {
        GameService::gI()->setSession(nullptr);
        Session_ME::recieveMsg.clear();
        storage_.reset();
    }

    // The battle screen as the current screen, with `queued` messages waiting.
    void inBattle(size_t queued = 0) {
        // Each call makes a new battle screen and adds to the queue without emptying it, so a
        // caller that needs an exact count clears the queue first.
        CCanvas::gameScr = std::make_shared<GameScr>();
        CCanvas::curScr = CCanvas::gameScr;
        for (size_t i = 0; i < queued; ++i)
            Session_ME::recieveMsg.put(std::make_shared<Message>(int8_t{1}, std::vector<uint8_t>{}),
                                       [] { return true; });
    }

    fs::path root_;
    std::optional<vk2test::TempStorage> storage_;
    RecordingSession session_;
};

TEST_F(GameSpeedTest, SetSnapsToTheNearestPresetSavesAndReports) {
    struct Case {
        int asked, got;
    } cases[] = {{115, 100}, {125, 100}, {0, 10}, {500, 200}, {14, 10}, {16, 20}, {175, 150}, {176, 200}};
    // A value halfway between two presets goes to the lower one: 125 gives 100 and 175 gives 150,
    // while 176 gives 200. Values outside the range end at 10 or 200.
    for (const auto& c : cases) {
        session_.sent.clear();
        // Any value other than zero will do; it makes the reset by set visible.
        GameSpeed::lastMs = 1234;
        GameSpeed::set(c.asked);
        EXPECT_EQ(GameSpeed::get(), c.got) << c.asked;
        // The record holds one signed byte, so 200 comes back as -56; the mask restores 200.
        EXPECT_EQ(CRes::loadRMSInt(GameSpeed::RMS_KEY) & 0xFF, c.got) << c.asked;
        EXPECT_EQ(GameSpeed::lastMs, 0) << "the tick clock stops";
        ASSERT_EQ(session_.sent.size(), 1u);
        EXPECT_EQ(session_.sent[0]->command, -68);
        EXPECT_EQ(session_.sent[0]->getData(), (std::vector<uint8_t>{5, static_cast<uint8_t>(c.got), 1}));
    }
}

TEST_F(GameSpeedTest, StepStaysWithinThePresetsAndStillSavesAndReports) {
    GameSpeed::set(200);
    session_.sent.clear();
    GameSpeed::step(1);
    EXPECT_EQ(GameSpeed::get(), 200);
    EXPECT_EQ(session_.sent.size(), 1u);
    // Zero steps down just as -1 does, here from 200 to the next lower preset, 150.
    GameSpeed::step(0);
    EXPECT_EQ(GameSpeed::get(), 150);
    GameSpeed::set(10);
    GameSpeed::step(-1);
    EXPECT_EQ(GameSpeed::get(), 10);
    GameSpeed::step(1);
    EXPECT_EQ(GameSpeed::get(), 20);
}

TEST_F(GameSpeedTest, LoadTakesOnlyAPresetFromTheRecord) {
    struct Case {
        int stored, loaded;
    } cases[] = {{200, 200}, {150, 150}, {35, 10}, {0, 10}};
    // Unlike set, loading does not snap: 35 is no preset and falls back to 10 instead of going to
    // a neighbour.
    for (const auto& c : cases) {
        // Forgets the speed in memory, so that the next get has to read the record.
        GameSpeed::reset();
        CRes::saveRMSInt(GameSpeed::RMS_KEY, c.stored);
        EXPECT_EQ(GameSpeed::get(), c.loaded) << c.stored;
    }
    GameSpeed::reset();
    RMS::clearAll();
    EXPECT_EQ(GameSpeed::get(), 10) << "no record";
}

TEST_F(GameSpeedTest, TextsAndMenu) {
    // The text is the speed in tenths divided by ten, with a decimal comma only when there is a
    // fraction. It need not be a preset: 15 gives 1,5.
    EXPECT_EQ(GameSpeed::text(150), "15");
    EXPECT_EQ(GameSpeed::text(15), "1,5");
    EXPECT_EQ(GameSpeed::text(200), "20");
    GameSpeed::set(20);
    EXPECT_EQ(GameSpeed::label(), "Tốc độ trận: x2");

    int after = 0;
    // The first argument selects capital letters, and the action runs after a row has set its
    // speed. The mark for the current speed is part of the caption, so a new menu is needed to see
    // it move.
    auto rows = GameSpeed::menu(false, IAction::of([&] { ++after; }));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0]->caption, "x1 (thường)");
    EXPECT_EQ(rows[1]->caption, "x2 (đang dùng)");
    EXPECT_EQ(rows[10]->caption, "x15");
    EXPECT_EQ(rows[11]->caption, "x20");
    rows[11]->perform();
    EXPECT_EQ(GameSpeed::get(), 200);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(GameSpeed::menu(true, nullptr)[11]->caption, "X20 (ĐANG DÙNG)");
    EXPECT_EQ(GameSpeed::menu(true, nullptr)[0]->caption, "X1 (THƯỜNG)");
}

TEST_F(GameSpeedTest, CatchUpSpeedFollowsTheQueue) {
    struct Case {
        size_t queued;
        int catchUp;
    } cases[] = {{0, 0}, {5, 0}, {6, 40}, {14, 40}, {15, 80}, {29, 80}, {30, 150}};
    // The queue lengths lie on both sides of each threshold: 6 messages ask for x4, 15 for x8 and
    // 30 for x15.
    for (const auto& c : cases) {
        Session_ME::recieveMsg.clear();
        inBattle(c.queued);
        EXPECT_EQ(GameSpeed::catchUpTenths(), c.catchUp) << c.queued;
    }
    // The catch-up speed is a floor, not an addition.
    GameSpeed::set(200);
    // The 30 messages of the last case are still waiting, so the floor is 150: a chosen 200 stays,
    // and a chosen 10 is raised.
    EXPECT_EQ(GameSpeed::effective(), 200);
    GameSpeed::set(10);
    EXPECT_EQ(GameSpeed::effective(), 150);
}

TEST_F(GameSpeedTest, ScalingRules) {
    // Outside the battle screen: unpaced, and the shot flag is cleared.
    GameSpeed::set(200);
    GameSpeed::onFire();
    EXPECT_FALSE(GameSpeed::scaling());
    EXPECT_FALSE(GameSpeed::shotThisTurn);

    // At x1.0 in battle: paced only while messages pile up.
    GameSpeed::set(10);
    inBattle();
    EXPECT_FALSE(GameSpeed::scaling());
    inBattle(6);
    EXPECT_TRUE(GameSpeed::scaling());
    Session_ME::recieveMsg.clear();

    // A raised speed: paced while a shot plays, after firing, without a roster, on others' turns,
    // and during the own aim only with the on-screen keypad.
    GameSpeed::set(50);
    EXPECT_TRUE(GameSpeed::scaling()) << "no roster";
    PM::MAX_PLAYER = 8;
    // Only seat 0, the local player's, is filled. Whose turn it is follows from comparing curP
    // with myIndex.
    PM::init();
    PM::p[0] = std::make_shared<CPlayer>(1, 0, 0, 0, false, CPlayer::RIGHT, 0, nullptr, 100);
    PM::curP = 1;
    GameScr::myIndex = 0;
    EXPECT_TRUE(GameSpeed::scaling()) << "another player's turn";
    PM::curP = 0;
    Keypad::enabled = false;
    EXPECT_FALSE(GameSpeed::scaling()) << "own aim without the keypad";
    Keypad::enabled = true;
    EXPECT_TRUE(GameSpeed::scaling()) << "own aim with the keypad";
    // With the keypad off again, the own aim is unpaced. Each of the next two conditions is then
    // tested alone, so a true result can come only from it.
    Keypad::enabled = false;
    BM::active = true;
    EXPECT_TRUE(GameSpeed::scaling()) << "a shot plays";
    BM::active = false;
    GameSpeed::onFire();
    EXPECT_TRUE(GameSpeed::scaling()) << "fired this turn";
    // The new turn clears the shot flag, so the player aims at normal speed again.
    GameSpeed::onNextTurn();
    EXPECT_FALSE(GameSpeed::scaling());
}

TEST_F(GameSpeedTest, TicksCountGameTimeAndRestartAfterAGap) {
    // One millisecond is worth 0.03 ticks at x1, multiplied by the speed. Whole ticks are returned
    // and the fraction stays in acc for the next frame, except after a restart or when the cap is
    // hit.
    GameSpeed::set(200);
    // The first frame restarts the clock: 33 ms at x20 is 19.8 ticks.
    EXPECT_EQ(GameSpeed::ticks(10000), 19);
    // 100 ms at x20 is 60 ticks: capped at 40, nothing carried.
    EXPECT_EQ(GameSpeed::ticks(10100), 40);
    EXPECT_EQ(GameSpeed::acc, 0);
    // A 300 ms gap restarts as 33 ms.
    EXPECT_EQ(GameSpeed::ticks(10400), 19);
    // A clock that went back restarts too.
    EXPECT_EQ(GameSpeed::ticks(5000), 19);

    // Setting a speed stops the tick clock, so the next call counts as 33 ms whatever time it is
    // given.
    GameSpeed::set(10);
    EXPECT_EQ(GameSpeed::ticks(20000), 0) << "33 ms at x1.0 is 0.99 of a tick";
    EXPECT_EQ(GameSpeed::ticks(20034), 2) << "the carried 0.99 and 1.02";
    // The 2.01 ticks above left 0.01 in acc. The restart drops it: 33 ms at x2 is 1.98, so one
    // tick runs and exactly 0.98 remains.
    GameSpeed::set(20);
    EXPECT_EQ(GameSpeed::ticks(30000), 1);
    EXPECT_NEAR(GameSpeed::acc, 0.98, 1e-9);
}

TEST_F(GameSpeedTest, PowerAndCameraFactors) {
    struct Case {
        int tenths, power, cam;
    } cases[] = {{10, 1, 0}, {20, 2, 1}, {50, 5, 4}, {150, 15, 14}, {200, 20, 19}};
    // The camera factor needs the battle as the current screen. It is one less than the power
    // factor, since it counts only the steps beyond the normal one.
    inBattle();
    for (const auto& c : cases) {
        GameSpeed::set(c.tenths);
        EXPECT_EQ(GameSpeed::powerSteps(), c.power) << c.tenths;
        EXPECT_EQ(GameSpeed::camExtra(), c.cam) << c.tenths;
    }
    // The speed is still 200 from the last case, so the zero comes from the missing screen alone.
    CCanvas::curScr.reset();
    EXPECT_EQ(GameSpeed::camExtra(), 0) << "no extra camera steps outside the battle";
}

}  // namespace
