/*
 * Checks the static helpers of the canvas and the work it does in each update() step. The step
 * tests build a real CCanvas, set shared statics by hand (the connected flag of Session_ME, the
 * counters of CCanvas and GameMidlet), call update() a known number of times and read the statics
 * back. What the canvas sends passes through GameService into a recording session. Time moves only
 * when a test advances the virtual clock, so intervals can be checked to the millisecond.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/Dialog.h"
#include "model/IAction.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/Session_ME.h"
#include "screen/ServerListScreen.h"
#include "screen/SplashScr.h"
#include "support/RecordingSession.h"

namespace {

TEST(CCanvasTest, PlatformPredicatesFollowTheDeviceKind) {
    struct Case {
        int8_t device;
        bool pc, android, oldPhone;
        const char* gui;
    } cases[] = {
        {GameMidlet::DEVICE_IOS, false, false, false, "res/gui/"},
        {GameMidlet::DEVICE_PC, true, false, false, "/res/gui/"},
        {GameMidlet::DEVICE_ANDROID, false, true, false, "res/gui/"},
        {GameMidlet::DEVICE_ANDROID_STORE, false, true, false, "res/gui/"},
        {GameMidlet::DEVICE_OLD_PHONE, false, false, true, "res/gui/"},
    };
    for (const auto& c : cases) {
        GameMidlet::DEVICE = c.device;
        EXPECT_EQ(CCanvas::isPc(), c.pc) << int{c.device};
        EXPECT_EQ(CCanvas::isAndroid(), c.android) << int{c.device};
        EXPECT_EQ(CCanvas::isOldPhone(), c.oldPhone) << int{c.device};
        EXPECT_EQ(CCanvas::getClassPathConfig("gui/"), c.gui) << int{c.device};
    }
    // DEVICE still holds the old phone from the last round, so the change from false to true comes
    // from COMPILE alone.
    EXPECT_FALSE(CCanvas::isDebugging());
    GameMidlet::COMPILE = GameMidlet::DEVELOPING;
    EXPECT_TRUE(CCanvas::isDebugging());
}

// The upper bound is exclusive: random(5, 6) can give nothing but 5, and random(-3, 3) gives -3 to
// 2.
TEST(CCanvasTest, RandomStaysInItsRange) {
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(CCanvas::random(5, 6), 5);
        const int v = CCanvas::random(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
    }
    // An empty range yields its lower end.
    EXPECT_EQ(CCanvas::random(4, 4), 4);
    // With the bounds reversed the first argument comes back, 9, and not the smaller of the two.
    EXPECT_EQ(CCanvas::random(9, -9), 9);
}

TEST(CCanvasTest, ResourcePrefixesJoinIntoResourcePaths) {
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_GUI + "login.png"), "res/gui/login.png");
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_MAP + "bg.png"), "res/map/bg.png");
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_ITEM), "res/item/");
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_EFFECT), "res/effect/");
}

using vk2test::RecordingSession;

// The canvas as the application builds it, a clock moved by hand and a session that counts as
// connected without a socket.
class CanvasStepTest : public testing::Test {
protected:
    // The clock goes in before the canvas is built, so a time read during construction already
    // comes from it. GameService gets the bare address of session_, which the fixture keeps
    // owning.
    void SetUp() override {
        clock_ = std::make_shared<gdx::VirtualClock>(100'000'000);
        gdx::Clock::setCurrent(clock_);
        canvas_ = std::make_unique<CCanvas>();
        GameService::gI()->setSession(&session_);
    }
    // Detaches the session while it is still alive; GameService would otherwise keep the address
    // of a member that dies with the fixture.
    void TearDown() override {
        Session_ME::gI()->connected = false;
        GameService::gI()->setSession(nullptr);
        gdx::Clock::reset();
    }
    size_t pings() const {
        size_t n = 0;
        for (const auto& m : session_.sent) n += m->command == 42 ? 1 : 0;
        return n;
    }

    std::shared_ptr<gdx::VirtualClock> clock_;
    std::unique_ptr<CCanvas> canvas_;
    RecordingSession session_;
};

TEST_F(CanvasStepTest, ConstructionShowsTheSplashAndBuildsTheLongLivedScreens) {
    ASSERT_TRUE(CCanvas::splashScr);
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(CCanvas::splashScr));
    EXPECT_TRUE(CCanvas::serverListScreen);
    EXPECT_TRUE(CCanvas::inputDlg);
    EXPECT_TRUE(CCanvas::msgPopup);
    EXPECT_TRUE(CCanvas::iconMn);
    EXPECT_FALSE(CCanvas::currentDialog);
    EXPECT_EQ(CScreen::cmdH, 35);

    // The game reset drops the popups and the dialog, rebuilds the screens and shows the server list.
    const auto oldList = CCanvas::serverListScreen;
    // Holding the old objects keeps them alive through the reset, so a new one cannot take the
    // same address and make the inequality checks below fail by chance.
    const auto oldMessage = CCanvas::msgdlg;
    CCanvas::startOKDlg("x");
    CCanvas::rebuildAfterReset();
    // (The server list, having no saved list, then opens its own wait box for the fetch.)
    EXPECT_NE(CCanvas::msgdlg, oldMessage);
    EXPECT_NE(CCanvas::serverListScreen, oldList);
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(CCanvas::serverListScreen));
}

TEST_F(CanvasStepTest, StepCounterWrapsAndCountsPingsWhileConnected) {
    // The counter runs up to and including 10000, then goes to 0. 10000 is itself a multiple of
    // 50, so this step would have counted a ping had the session been connected.
    CCanvas::gameTick = 9999;
    canvas_->update();
    EXPECT_EQ(CCanvas::gameTick, 10000);
    EXPECT_EQ(GameMidlet::pingCount, 0) << "not connected";
    Session_ME::gI()->connected = true;
    canvas_->update();
    EXPECT_EQ(CCanvas::gameTick, 0);
    EXPECT_EQ(GameMidlet::pingCount, 1) << "0 is a multiple of 50";
    for (int i = 0; i < 50; ++i) canvas_->update();
    EXPECT_EQ(GameMidlet::pingCount, 2);
}

TEST_F(CanvasStepTest, KeepAliveEveryThirtySecondsOnlyWhenLoggedIn) {
    Session_ME::gI()->connected = true;
    canvas_->update();
    EXPECT_EQ(pings(), 0u) << "no player logged in";
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    canvas_->update();
    ASSERT_EQ(pings(), 1u) << "the first step after login";
    // Four bytes, high byte first. The number equals the update() calls made so far in this test:
    // the first ping leaves on the second call, the next on the fourth.
    EXPECT_EQ(session_.sent.back()->getData(), (std::vector<uint8_t>{0, 0, 0, 2}));
    clock_->advanceMillis(30'000);
    canvas_->update();
    EXPECT_EQ(pings(), 1u) << "strictly more than 30 s";
    clock_->advanceMillis(1);
    canvas_->update();
    EXPECT_EQ(pings(), 2u);
    EXPECT_EQ(session_.sent.back()->getData(), (std::vector<uint8_t>{0, 0, 0, 4}));
    TerrainMidlet::myInfo.reset();
}

// receiveSynchronized at 1 keeps the gate closed, 0 opens it. Two ways lead to 0: lockNotify
// staying set for three steps, or a hold that lasts more than 3000 steps in total.
TEST_F(CanvasStepTest, DispatchGateOpensOnTheThirdNotifyStepAndAfter3000HeldSteps) {
    Session_ME::receiveSynchronized = 1;
    CCanvas::lockNotify = true;
    canvas_->update();
    canvas_->update();
    EXPECT_EQ(Session_ME::receiveSynchronized, 1);
    canvas_->update();
    EXPECT_EQ(Session_ME::receiveSynchronized, 0);
    EXPECT_FALSE(CCanvas::lockNotify);
    EXPECT_EQ(CCanvas::tNotify, 0);

    // A writer that clears the lock before the third step cancels the release.
    Session_ME::receiveSynchronized = 1;
    CCanvas::lockNotify = true;
    canvas_->update();
    CCanvas::lockNotify = false;
    CCanvas::tNotify = 0;
    for (int i = 0; i < 5; ++i) canvas_->update();
    EXPECT_EQ(Session_ME::receiveSynchronized, 1);

    // Held steps count across holds: 2000 of one hold (the 2 counted above included), then 1001.
    CCanvas::countNotify = 0;
    // 2000 held steps, ten open ones and 1000 held again make exactly 3000, and the gate is still
    // closed; the next step opens it and zeroes the counter. The open steps neither add to
    // countNotify nor clear it: adding would open the gate ten steps early, clearing would delay
    // it by 2000.
    for (int i = 0; i < 2000; ++i) canvas_->update();
    Session_ME::receiveSynchronized = 0;
    for (int i = 0; i < 10; ++i) canvas_->update();
    Session_ME::receiveSynchronized = 1;
    for (int i = 0; i < 1000; ++i) canvas_->update();
    EXPECT_EQ(Session_ME::receiveSynchronized, 1);
    canvas_->update();
    EXPECT_EQ(Session_ME::receiveSynchronized, 0);
    EXPECT_EQ(CCanvas::countNotify, 0);
}

TEST_F(CanvasStepTest, ReconnectOfferWhileNoPingAnswerHasCome) {
    Session_ME::gI()->connected = true;
    GameMidlet::server = -1;
    GameMidlet::pingCount = 16;
    canvas_->update();
    ASSERT_EQ(CCanvas::currentDialog, std::static_pointer_cast<Dialog>(CCanvas::msgdlg));
    EXPECT_TRUE(CCanvas::isReconnect);
    // Yes closes the offer and starts the count again: no new offer at the next step.
    CCanvas::msgdlg->left->perform();
    EXPECT_FALSE(CCanvas::currentDialog);
    EXPECT_FALSE(CCanvas::isReconnect);
    EXPECT_EQ(GameMidlet::pingCount, 0);
    canvas_->update();
    EXPECT_FALSE(CCanvas::currentDialog);

    // Yes of an offer that another message has replaced leaves that message open.
    GameMidlet::pingCount = 16;
    canvas_->update();
    // Taken before startOKDlg, so that perform() runs the offer's own command and not whatever the
    // new message has in left.
    const auto yes = CCanvas::msgdlg->left;
    CCanvas::startOKDlg("still needed");
    yes->perform();
    EXPECT_TRUE(CCanvas::currentDialog);

    // Once a ping answer has come: no offer, the open dialog stays, the count starts again.
    CCanvas::isReconnect = false;
    GameMidlet::ping = true;
    GameMidlet::pingCount = 16;
    canvas_->update();
    EXPECT_TRUE(CCanvas::currentDialog);
    EXPECT_EQ(GameMidlet::pingCount, 0);
    EXPECT_TRUE(CCanvas::isReconnect);
}

}  // namespace
