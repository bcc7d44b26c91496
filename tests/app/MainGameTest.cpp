#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "app/MotherCanvas.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Input.h"
#include "gdx/VirtualClock.h"
#include "model/CrashLog.h"
#include "model/Dialog.h"
#include "model/FreezeWatch.h"
#include "model/GameSpeed.h"
#include "model/Keypad.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/LuckyGame.h"
#include "support/FreshStatics.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingSession.h"

namespace {

// A screen that counts the canvas's calls and fails where a test asks it to.
template <typename Base>
class Probe : public Base {
public:
    void update() override {
        ++updates;
        if (failUpdateAt == updates) throw std::runtime_error("update");
    }
    void mainLoop() override {
        if (failMainLoop) throw std::runtime_error("mainLoop");
    }
    void paint(mGraphics&) override {
        if (failPaint) throw std::runtime_error("paint");
    }
    void onPointerPressed(int32_t x, int32_t y, int32_t p) override { log("press", x, y, p); }
    void onPointerReleased(int32_t x, int32_t y, int32_t p) override { log("release", x, y, p); }
    void onPointerHold(int32_t x, int32_t y, int32_t p) override { log("hold", x, y, p); }

    void log(const char* what, int32_t x, int32_t y, int32_t p) {
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " p" +
                        std::to_string(p));
    }

    int updates = 0;
    int failUpdateAt = 0;
    bool failMainLoop = false;
    bool failPaint = false;
    std::vector<std::string> calls;
};

class PaintFailingDialog : public Dialog {
public:
    void paint(mGraphics&) override { throw std::runtime_error("dialog paint"); }
    void show() override {}
    void close() override {}
};

// The application on the headless backend, as the launcher starts it: iOS device kind, keypad on,
// a 360 x 640 screen (zoom 1, game area 360 x 489 above the pad). The watchdog thread is not started.
class MainGameTest : public testing::Test {
protected:
    void SetUp() override {
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        Keypad::enabled = true;
        FreezeWatch::started = true;
    }
    void TearDown() override { GameMidlet::gameCanvas.reset(); }

    void start() {
        fixture_.frame([this] { game_.create(); });
    }
    void frame() {
        fixture_.frame([this] { game_.render(); });
    }
    gdx::VirtualClock& clock() { return fixture_.app().getClock(); }
    void post(const gdx::Input::Event& e) { fixture_.app().getInput().postEvent(e); }
    template <typename S>
    std::shared_ptr<S> show() {
        auto s = std::make_shared<S>();
        CCanvas::curScr = s;
        return s;
    }

    vk2test::FreshStatics fresh_;
    vk2test::HeadlessFixture fixture_{360, 640};
    MainGame game_;
};

using Screen = Probe<CScreen>;
using Battle = Probe<GameScr>;

TEST_F(MainGameTest, CreateBuildsTheCanvasOnTheGameArea) {
    start();
    ASSERT_TRUE(GameMidlet::gameCanvas);
    EXPECT_EQ(MainGame::me, &game_);
    EXPECT_EQ(MainGame::getWidth(), 360);
    EXPECT_EQ(MainGame::getHeight(), 489);
    EXPECT_EQ(MotherCanvas::w, 360);
    EXPECT_EQ(MotherCanvas::h, 489);
    EXPECT_EQ(CCanvas::width, 360);
    EXPECT_EQ(CCanvas::hieght, 489);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    EXPECT_STREQ(name, "Main");
}

TEST_F(MainGameTest, StartUsesTheLastServerTheLoginSaved) {
    GameLogicHandler::saveIP("10.0.0.7:8133");
    start();
    EXPECT_EQ(GameMidlet::IP, "10.0.0.7");
    EXPECT_EQ(GameMidlet::PORT, 8133);
}

TEST_F(MainGameTest, UnpacedStepsComeAtLeast20MsApart) {
    start();
    auto s = show<Screen>();
    for (int i = 0; i < 60; ++i) frame();
    // Frames of 16.7 ms: a step in every second frame.
    EXPECT_EQ(s->updates, 30);
}

TEST_F(MainGameTest, AFailingStepSkipsTheRestAndKeepsTimeUpdate) {
    start();
    // Unpaced: context "Cập nhật 9/0".
    auto s = show<Screen>();
    frame();
    s->failUpdateAt = s->updates + 1;
    const int64_t mark = game_.timeUpdate;
    frame();
    frame();
    EXPECT_EQ(CrashLog::lastKey.rfind("Cập nhật 9/0: runtime_error - update", 0), 0u) << CrashLog::lastKey;
    EXPECT_EQ(game_.timeUpdate, mark);

    // Paced battle at x5: a failure in the second of several ticks ends the frame's ticks.
    auto b = show<Battle>();
    CCanvas::gameScr = b;
    GameSpeed::set(50);
    b->failUpdateAt = 2;
    clock().advanceMillis(100);
    const int64_t before = game_.timeUpdate;
    frame();
    EXPECT_EQ(b->updates, 2);
    EXPECT_EQ(CrashLog::lastKey.rfind("Cập nhật 9/14: runtime_error - update", 0), 0u) << CrashLog::lastKey;
    EXPECT_EQ(game_.timeUpdate, before);
    // The frame still drew and showed the notice.
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
}

TEST_F(MainGameTest, GuardContextsOfPerFrameWorkAndDrawing) {
    start();
    auto s = show<Screen>();
    s->failMainLoop = true;
    frame();
    EXPECT_EQ(CrashLog::lastKey.rfind("Cập nhật 5/14: runtime_error - mainLoop", 0), 0u) << CrashLog::lastKey;
    s->failMainLoop = false;
    s->failPaint = true;
    frame();
    EXPECT_EQ(CrashLog::lastKey.rfind("Vẽ 10: runtime_error - paint", 0), 0u) << CrashLog::lastKey;
    // A screen's drawing failure leaves the dialog open.
    EXPECT_TRUE(CCanvas::currentDialog);
    // One raised while the dialog paints drops the dialog.
    s->failPaint = false;
    CCanvas::currentDialog = std::make_shared<PaintFailingDialog>();
    frame();
    EXPECT_EQ(CrashLog::lastKey.rfind("Vẽ 10: runtime_error - dialog paint", 0), 0u) << CrashLog::lastKey;
    // (The notice of the failure then opens in its place.)
    EXPECT_EQ(dynamic_cast<PaintFailingDialog*>(CCanvas::currentDialog.get()), nullptr);
}

TEST_F(MainGameTest, ClockSetBackResumesSteppingAtOnce) {
    start();
    auto s = show<Screen>();
    for (int i = 0; i < 4; ++i) frame();
    const int updates = s->updates;
    clock().setWallMillis(clock().wallMillis() - 60'000);
    frame();
    frame();
    EXPECT_EQ(s->updates, updates + 1);
}

TEST_F(MainGameTest, PausedFramesRunNothing) {
    start();
    auto s = show<Screen>();
    game_.pause();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(s->updates, 0);
    game_.resume();
    frame();
    frame();
    EXPECT_EQ(s->updates, 1);
}

TEST_F(MainGameTest, TouchesReachTheCanvasPerPointer) {
    start();
    auto s = show<Screen>();
    using E = gdx::Input::Event;
    post(E::touch(E::Type::TouchDown, 10, 20, 0));
    post(E::touch(E::Type::TouchDown, 30, 40, 1));
    frame();
    // Screen points go through the game viewport's unprojection, truncated.
    int32_t x1 = 0, y1 = 0;
    MainGame::toLogical(30, 40, x1, y1);
    const std::string second = std::to_string(x1) + "," + std::to_string(y1) + " p1";
    ASSERT_GE(s->calls.size(), 3u);
    EXPECT_EQ(s->calls[0], "press 10,20 p0");
    EXPECT_EQ(s->calls[1], "press " + second);
    // Each held pointer reaches the hold with its own number.
    EXPECT_EQ(s->calls[2], "hold 10,20 p0");
    // Releasing pointer 1 leaves pointer 0 held.
    post(E::touch(E::Type::TouchUp, 30, 40, 1));
    s->calls.clear();
    for (int i = 0; i < 6; ++i) frame();
    ASSERT_FALSE(s->calls.empty());
    EXPECT_EQ(s->calls[0], "release " + second);
    for (size_t i = 1; i < s->calls.size(); ++i) EXPECT_EQ(s->calls[i], "hold 10,20 p0");
    EXPECT_TRUE(MainGame::inputHold);

    // A third finger sets the hold flag but calls nothing; a finger on the pad never reaches it.
    post(E::touch(E::Type::TouchUp, 10, 20, 0));
    post(E::touch(E::Type::TouchDown, 50, 50, 2));
    post(E::touch(E::Type::TouchDown, 50, 600, 3));
    s->calls.clear();
    frame();
    EXPECT_EQ(s->calls, (std::vector<std::string>{"release 10,20 p0"}));
    EXPECT_TRUE(MainGame::inputHold);
    EXPECT_TRUE(Keypad::ownsPointer(3));
}

// A screen whose one text field opens the platform's text dialog on the press, as the login
// fields and the game's input dialog do.
class FieldScreen : public CScreen {
public:
    void onPointerPressed(int32_t, int32_t, int32_t) override { field->doChangeToTextBox(); }
    std::shared_ptr<TField> field = std::make_shared<TField>();
};

TEST_F(MainGameTest, ATextDialogOpenedByAPressLeavesNoPointerHeld) {
    start();
    vk2test::RecordingSession session;
    GameService::gI()->setSession(&session);
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    TerrainMidlet::myInfo->xu = 10000;
    show<FieldScreen>();
    // The press opens the dialog; its release goes to the dialog (the window and the input script
    // drop it), so the game never hears it.
    using E = gdx::Input::Event;
    post(E::touch(E::Type::TouchDown, 100, 50, 0));
    frame();
    ASSERT_TRUE(fixture_.app().openTextInput());
    frame();
    EXPECT_FALSE(MainGame::pointerHeld[0]);
    EXPECT_FALSE(MainGame::inputHold);
    EXPECT_FALSE(CCanvas::isPointerDown[0]);
    EXPECT_FALSE(fixture_.app().getInput().isTouched());
    fixture_.app().answerTextInput("lan");
    frame();
    // The wheel next, reached by keys: no hold of that pointer charges it, and a click on "Trở ra"
    // pays nothing.
    CCanvas::luckyGame->show(CCanvas::curScr);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(CCanvas::luckyGame->power, 0);
    post(E::touch(E::Type::TouchDown, 350, 480, 0));
    post(E::touch(E::Type::TouchUp, 350, 480, 0));
    frame();
    EXPECT_TRUE(session.takeRequests().empty());
    GameService::gI()->setSession(nullptr);
}

TEST_F(MainGameTest, PreviousRunReportsAreShownAtStart) {
    const auto local = fixture_.dataDir();
    std::ofstream(local / "crash.txt") << "Vẽ 10: runtime_error\n---\n";
    std::ofstream(local / "freeze.txt") << "Game đứng 7 giây";
    start();
    frame();
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
    EXPECT_FALSE(CrashLog::pending);
    EXPECT_TRUE(FreezeWatch::pending) << "waits until the crash notice is closed";
    CCanvas::currentDialog.reset();
    frame();
    EXPECT_FALSE(FreezeWatch::pending);
    EXPECT_TRUE(std::filesystem::exists(local / "crash_last.txt"));
    EXPECT_TRUE(std::filesystem::exists(local / "freeze_last.txt"));
}

}  // namespace
