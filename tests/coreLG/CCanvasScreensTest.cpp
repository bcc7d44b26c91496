// The canvas's overlays: drawing order, routing of touches and keys, and the input state.

#include <gtest/gtest.h>

#include <functional>

#include "CLib/mGraphics.h"
#include "gdx/SpriteBatch.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/MsgPopup.h"
#include "model/Popup.h"
#include "screen/UiTestCanvas.h"
#include "support/HeadlessFixture.h"

namespace {

using vk2test::UiTestCanvas;

// Notes its paints and touches in a shared log.
template <class Base>
class Noting : public Base {
public:
    Noting(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void paint(mGraphics&) override { log_.push_back("paint " + name_); }
    void onPointerPressed(int32_t, int32_t, int32_t) override { log_.push_back("press " + name_); }
    void onPointerReleased(int32_t, int32_t, int32_t) override { log_.push_back("release " + name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(CCanvasScreensTest, OnlyTheFirstMessageBadgeIsDrawnAfterAllOtherPopups) {
    vk2test::HeadlessFixture screen(64, 64);
    UiTestCanvas ui;
    std::vector<std::string> log;
    auto badge1 = std::make_shared<Noting<MsgPopup>>(log, "badge1");
    auto info = std::make_shared<Noting<Popup>>(log, "info");
    auto badge2 = std::make_shared<Noting<MsgPopup>>(log, "badge2");
    auto chat = std::make_shared<Noting<Popup>>(log, "chat");
    for (const auto& p : std::vector<std::shared_ptr<Popup>>{badge1, info, badge2, chat}) p->show();
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    screen.frame([&] {
        g.begin();
        ui.canvas->paint(g);
        g.end();
    });
    EXPECT_EQ(log, (std::vector<std::string>{"paint info", "paint chat", "paint badge1"}));

    // Both badges take releases; other popups do not.
    log.clear();
    ui.release(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"release badge1", "release badge2"}));
    // Presses go to every popup, in list order.
    log.clear();
    ui.press(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"press badge1", "press info", "press badge2", "press chat"}));
}

TEST(CCanvasScreensTest, TouchesGoToTheTopmostOverlay) {
    UiTestCanvas ui;
    std::vector<std::string> log;
    auto scr = std::make_shared<Noting<CScreen>>(log, "screen");
    scr->show();
    ui.tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"press screen", "release screen"}));

    // A dialog takes presses and releases; drags reach nobody.
    log.clear();
    CCanvas::startOKDlg("Xin chào");
    ui.press(10, 10);
    ui.drag(20, 20);
    ui.release(20, 20);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(CCanvas::pX[0], 20) << "positions are kept all the same";
    CCanvas::endDlg();

    // An open menu takes everything from the screen.
    CCanvas::menu->startAt({ui.command("a")}, 0);
    ui.tap(300, 100);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(CCanvas::menu->showMenu);
}

// A press that closes a menu or a dialog takes its release with it: the screen below gets neither
// the release nor a click its logic step would read ("Không" of a menu, a command chosen on press).
TEST(CCanvasScreensTest, AReleaseWhosePressClosedAnOverlayReachesNobody) {
    UiTestCanvas ui;
    std::vector<std::string> log;
    auto scr = std::make_shared<Noting<CScreen>>(log, "screen");
    scr->show();
    const int32_t rightZoneX = CScreen::w - 5, barY = CScreen::h - 5;

    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    const Case cases[] = {
        {"menu",
         [&] {
             CCanvas::menu->startAt({ui.command("a"), ui.command("b")}, 0);
         },
         [] { return CCanvas::menu->showMenu; }},
        {"dialog closed by its press",
         [&] {
             CCanvas::startOKDlg("Xin chào");
             CCanvas::keyPressed[13] = false;
             // A dialog whose press ends it, as a dialog's own press handler may.
             class ClosingDlg : public MsgDlg {
             public:
                 void onPointerPressed(int32_t, int32_t, int32_t) override { CCanvas::endDlg(); }
             };
             CCanvas::currentDialog = std::make_shared<ClosingDlg>();
         },
         [] { return CCanvas::currentDialog != nullptr; }},
    };
    for (const Case& c : cases) {
        log.clear();
        ui.tap(rightZoneX, barY);  // the screen's own click, so the press finds the zone clicked
        log.clear();
        c.open();
        ui.press(rightZoneX, barY);
        EXPECT_FALSE(c.isOpen()) << c.what << ": its press closed it";
        CCanvas::isPointerClick[0] = false;
        ui.release(rightZoneX, barY);
        EXPECT_EQ(log, std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(CCanvas::isPointerClick[0]) << c.what;
        EXPECT_FALSE(CCanvas::isPointerDown[0]) << c.what;
    }

    // The next tap on the screen is the screen's again.
    ui.tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"press screen", "release screen"}));
    // A menu that stays open through the press takes the release itself (its two-tap choice).
    log.clear();
    CCanvas::menu->startAt({ui.command("a")}, 0);
    ui.tap(CCanvas::menu->menuX + 5, CCanvas::menu->menuY + 5);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(CCanvas::isPointerClick[0]);
}

// The second click of a desktop double-click belongs to the first: when the first changed what is
// on show (another screen, a dialog closed), the second reaches nobody, not even as a hold or a
// drag; on an unchanged screen it is the screen's, as the double-click it is.
TEST(CCanvasScreensTest, ADoubleClicksSecondClickReachesNothingTheFirstBroughtOnShow) {
    UiTestCanvas ui;
    std::vector<std::string> log;
    auto first = std::make_shared<Noting<CScreen>>(log, "first");
    auto next = std::make_shared<Noting<CScreen>>(log, "next");
    auto click = [&](int32_t clicks) {
        CCanvas::pressClicks = clicks;
        ui.press(10, 10);
        ui.canvas->onPointerHolder(10, 10, 0);
        ui.drag(11, 10);
        ui.release(11, 10);
        ui.clock->advanceMillis(200);
    };
    struct Case {
        const char* what;
        // What the first click presses on, and what it does.
        std::function<void()> shown, firstClickDoes;
        std::vector<std::string> secondClickReaches;
    };
    const Case cases[] = {
        {"another screen", [] {}, [&] { next->show(); }, {}},
        {"a dialog the first click closed",
         [] { CCanvas::startOKDlg("Xin chờ..."); },
         [] { CCanvas::endDlg(); },
         {}},
        {"nothing new", [] {}, [] {}, {"press first", "release first"}},
    };
    for (const Case& c : cases) {
        first->show();
        c.shown();
        CCanvas::pressClicks = 1;
        ui.press(10, 10);
        c.firstClickDoes();
        ui.release(10, 10);
        ui.clock->advanceMillis(200);
        log.clear();
        click(2);
        EXPECT_EQ(log, c.secondClickReaches) << c.what;
        // The next click of its own reaches what is on show.
        log.clear();
        click(1);
        EXPECT_EQ(log.size(), 2u) << c.what;
    }
}

TEST(CCanvasScreensTest, DoubleClicksAndHoldsFollowTheClock) {
    UiTestCanvas ui;
    auto scr = std::make_shared<CScreen>();
    scr->show();
    // A touch is a double tap within 120 ms of the last release; a mouse press is one when the
    // desktop counts it as a second click, however long the desktop's double-click time is.
    struct Case {
        int32_t clicks;  // 0 a touch
        int64_t afterRelease;
        bool doubleClick;
    };
    const Case cases[] = {{0, 119, true}, {0, 120, false}, {2, 151, true}, {2, 400, true},
                          {3, 90, true},  {1, 69, false},  {1, 600, false}};
    for (const Case& c : cases) {
        ui.tap(10, 10);
        ui.clock->advanceMillis(c.afterRelease);
        CCanvas::pressClicks = c.clicks;
        ui.press(10, 10);
        EXPECT_EQ(CCanvas::isDoubleClick, c.doubleClick)
            << c.clicks << " clicks, " << c.afterRelease << " ms";
        EXPECT_EQ(CCanvas::pressClicks, 0) << "a press uses its click count once";
        ui.release(10, 10);
        ui.clock->advanceMillis(1000);
    }

    // Called every frame, a hold reaches the screen at most once every 50 ms.
    class Holds : public CScreen {
    public:
        void onPointerHold(int32_t, int32_t, int32_t) override { ++count; }
        int count = 0;
    };
    auto holds = std::make_shared<Holds>();
    holds->show();
    for (int frame = 0; frame < 12; ++frame) {
        ui.canvas->onPointerHolder(10, 10, 0);
        ui.canvas->onPointerHolder(10, 10, -1);
        ui.clock->advanceMillis(17);
    }
    EXPECT_EQ(holds->count, 4);
}

TEST(CCanvasScreensTest, KeysSetTheirTableEntriesAndReachTheScreen) {
    UiTestCanvas ui;
    class Keys : public CScreen {
    public:
        void keyPressed(int32_t k) override { pressed.push_back(k); }
        void keyReleased(int32_t k) override { released.push_back(k); }
        std::vector<int32_t> pressed, released;
    };
    auto scr = std::make_shared<Keys>();
    scr->show();
    struct Case {
        int32_t code, index;
    } cases[] = {{-1, 2},  {-38, 2},  {-2, 8},  {-39, 8},  {-3, 4},  {-4, 6},  {-5, 5}, {10, 5},
                 {-6, 12}, {-21, 12}, {-7, 13}, {-22, 13}, {42, 10}, {35, 11}, {65, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CCanvas::keyIndex(c.code), c.index) << c.code;
        ui.canvas->keyPress(c.code);
        if (c.index >= 0) {
            EXPECT_TRUE(CCanvas::keyPressed[static_cast<size_t>(c.index)]) << c.code;
            EXPECT_TRUE(CCanvas::keyHold[static_cast<size_t>(c.index)]) << c.code;
        }
        ui.canvas->keyReleased(c.code);
        if (c.index >= 0) {
            EXPECT_FALSE(CCanvas::keyHold[static_cast<size_t>(c.index)]) << c.code;
        }
        CScreen::clearKey();
    }
    EXPECT_EQ(scr->pressed.size(), std::size(cases)) << "every key press reaches the screen";
    EXPECT_EQ(scr->released, std::vector<int32_t>{65}) << "only unmapped releases do";

    // The back key runs the right command.
    scr->right = ui.command("back");
    ui.canvas->backAndroid();
    EXPECT_EQ(ui.ran, std::vector<std::string>{"back"});
}

}  // namespace
