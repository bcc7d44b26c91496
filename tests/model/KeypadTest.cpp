/*
 * Drives the on-screen keypad with touches, drags and physical key codes and checks what comes out
 * at the other end: phone keys on the current screen, commands of a dialog, moves in a menu, or
 * calls on the battle and its player. A test picks the target by setting static fields of CCanvas,
 * presses a button, lets the virtual clock run and compares the strings the fakes have recorded.
 * Keypad and CCanvas keep their state in statics, so the fixture sets the clock first, then the
 * keypad layout, then a fresh canvas.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/Dialog.h"
#include "model/IAction.h"
#include "model/Keypad.h"
#include "model/Menu.h"
#include "model/PauseMenu.h"
#include "model/Walk.h"
#include "network/Command.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/KeypadBattle.h"
#include "screen/KeypadNav.h"

namespace {

using Calls = std::vector<std::string>;

// A screen that records the keys the canvas passes on.
class KeyScreen : public CScreen {
public:
    // Arrows and soft keys arrive here as negative phone key codes: the tests below see UP as -1,
    // DOWN as -2, OK as -5, F1 as -6 and F2 as -7.
    void keyPressed(int32_t code) override { calls.push_back("down " + std::to_string(code)); }
    void keyReleased(int32_t code) override { calls.push_back("up " + std::to_string(code)); }
    Calls calls;
};

// A screen that takes OK as its fire key held down (while `holds`), recording its plain OK too.
class FireKeyScreen : public KeyScreen, public KeypadNav {
public:
    bool keypadNav(int) override { return false; }
    bool keypadOk() override {
        calls.push_back("ok");
        return true;
    }
    // Decides between two paths for OK. With true the screen gets phone key -5, held until
    // release; with false it gets keypadOk, and the recorded list is just "ok".
    bool keypadHoldsOk() override { return holds; }
    bool holds = true;
};

// The battle screen as the keypad sees it, recording every call.
class FakeBattle : public GameScr {
public:
    bool keypadFreeCam() override { return freeCam; }
    void keypadCameraBack() override { calls.push_back("back"); }
    void keypadFollowMe() override { calls.push_back("follow"); }
    void keypadToggleCamera() override { calls.push_back("toggle"); }
    // Records both offsets in one string, so a pan to the right by 9 reads "pan 9,0".
    void keypadPanCamera(int dx, int dy) override {
        calls.push_back("pan " + std::to_string(dx) + "," + std::to_string(dy));
    }
    bool keypadReady() override { return ready; }
    void keypadOpenMenu() override { calls.push_back("open menu"); }
    void keypadPauseMove(int d) override { calls.push_back("pause " + std::to_string(d)); }
    void keypadPauseSelect() override { calls.push_back("pause select"); }
    void keypadCloseMenu() override { calls.push_back("close menu"); }
    bool keypadItemsOpen() override { return itemsOpen; }
    void keypadItemMove(int d) override { calls.push_back("item " + std::to_string(d)); }
    void keypadItemUse() override { calls.push_back("use"); }
    void keypadCloseItems() override { calls.push_back("close items"); }

    // These three flags choose the mode the keypad finds. The defaults describe a plain battle
    // that accepts aiming, with neither the free camera nor the item panel in use.
    bool freeCam = false;
    bool ready = true;
    bool itemsOpen = false;
    Calls calls;
};

// Stands in the first player slot and records aim steps, the stages of a shot and the end of a
// walk. The overrides replace the real actions, so no angle turns and no shot leaves during a
// test.
class FakePlayer : public CPlayer {
public:
    FakePlayer() : CPlayer(1, 0, 0, 0, false, CPlayer::RIGHT, 0, nullptr, 100) {}
    void keypadAngle(int32_t step) override { calls.push_back("angle " + std::to_string(step)); }
    void keypadFireDown() override { calls.push_back("fire down"); }
    void keypadFireHold() override { calls.push_back("fire hold"); }
    void keypadFireUp() override { calls.push_back("fire up"); }
    void keypadMoveEnd() override { calls.push_back("move end"); }
    Calls calls;
};

class FakeMenu : public Menu {
public:
    void keypadMove(int32_t d) override { calls.push_back("move " + std::to_string(d)); }
    void keypadSelect() override { calls.push_back("select"); }
    // Lowering showMenu matters besides the record: once closed, the menu no longer counts as open
    // for the presses that follow.
    void keypadClose() override {
        calls.push_back("close");
        showMenu = false;
    }
    Calls calls;
};

// Showing and closing do nothing, so the dialog stays current until a test replaces it. Its left,
// center and right commands are filled in by the test itself.
class FakeDialog : public Dialog {
public:
    void show() override {}
    void close() override {}
};

// Matches whole strings, so "angle 1" does not count "angle -1". Tests use it where other calls
// may stand in the same list.
size_t count(const Calls& calls, const std::string& call) {
    size_t n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
}

// An enabled keypad laid out on a 1170 x 2532 screen with insets, a canvas, and a clock moved by hand.
class KeypadTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to be in place before any press, since the repeat tests measure the time from a
        // press on this clock.
        clock_ = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock_);
        Keypad::enabled = true;
        // Width, height, top inset and bottom inset, in pixels: the game area starts at 141 and
        // the pad ends at 2532 - 102 = 2430.
        Keypad::layoutFor(1170, 2532, 141, 102);
        GameMidlet::gameCanvas = std::make_unique<CCanvas>();
    }
    // Drops the virtual clock, which is installed globally and would otherwise outlive the test.
    void TearDown() override { gdx::Clock::reset(); }

    // Centre of a button in screen pixels.
    static std::pair<int, int> centre(int b) {
        const size_t i = static_cast<size_t>(b);
        // For UP, number 1, this gives x = 292 + 293 / 2 = 438 and y = 1939 + 296 / 2 = 2087, well
        // clear of the borders shared with its neighbours.
        return {Keypad::bx[i] + Keypad::bw[i] / 2, Keypad::by[i] + Keypad::bh[i] / 2};
    }
    static bool down(int b, int pointer = 0) {
        const auto [x, y] = centre(b);
        return Keypad::touchDown(x, y, pointer);
    }
    static bool up(int b, int pointer = 0) {
        const auto [x, y] = centre(b);
        return Keypad::touchUp(x, y, pointer);
    }
    // Runs keypad updates every `step` ms for `ms` ms.
    void run(int64_t ms, int64_t step = 1) {
        // The clock moves before each update, so run(399) followed by run(1) makes its last update
        // exactly 400 ms after the press. A step of 100 over 600 ms makes six updates.
        for (int64_t t = 0; t < ms; t += step) {
            clock_->advanceMillis(step);
            Keypad::update();
        }
    }
    std::shared_ptr<KeyScreen> screen() {
        auto s = std::make_shared<KeyScreen>();
        CCanvas::curScr = s;
        return s;
    }
    // The same object serves as battle screen and as current screen. The player list is rebuilt
    // with eight slots and just the first one filled, so each call starts with empty records.
    std::pair<std::shared_ptr<FakeBattle>, std::shared_ptr<FakePlayer>> battle() {
        auto g = std::make_shared<FakeBattle>();
        CCanvas::gameScr = g;
        CCanvas::curScr = g;
        auto p = std::make_shared<FakePlayer>();
        PM::p.assign(8, nullptr);
        PM::p[0] = p;
        return {g, p};
    }

    std::shared_ptr<gdx::VirtualClock> clock_;
};

// The heights have to add up: the pad begins at 2430 - 491 = 1939, which leaves 1939 - 141 = 1798
// for the game. The viewport's y counts from the bottom of the screen: 2532 - 141 - 1798 = 593.
TEST_F(KeypadTest, LayoutOfAPhoneWithInsets) {
    EXPECT_EQ(Keypad::padH, 491);
    EXPECT_EQ(Keypad::padTop, 1939);
    EXPECT_EQ(Keypad::gameTop, 141);
    EXPECT_EQ(Keypad::gameW, 1170);
    EXPECT_EQ(Keypad::gameH, 1798);
    EXPECT_EQ(Keypad::vpY, 593);
    EXPECT_EQ(Keypad::vpH, 1798);
    // A quarter of 1170 is 292.5, so the starts are rounded down to 0, 292, 585 and 877, and the
    // widths alternate between 292 and 293. The last button then ends at 1170, with no gap between
    // columns.
    EXPECT_EQ(Keypad::bx, (std::array<int32_t, 8>{0, 292, 585, 877, 0, 292, 585, 877}));
    EXPECT_EQ(Keypad::bw, (std::array<int32_t, 8>{292, 293, 292, 293, 292, 293, 292, 293}));
    // The two rows share 2532 - 1939 = 593 pixels as 296 and 297. The lower row therefore runs on
    // through the bottom inset to the edge of the screen.
    EXPECT_EQ(Keypad::by, (std::array<int32_t, 8>{1939, 1939, 1939, 1939, 2235, 2235, 2235, 2235}));
    EXPECT_EQ(Keypad::bh, (std::array<int32_t, 8>{296, 296, 296, 296, 297, 297, 297, 297}));
    // The border between two buttons hits the lower-numbered one; above the pad nothing.
    EXPECT_EQ(Keypad::hit(292, 2000), Keypad::F1);
    EXPECT_EQ(Keypad::hit(500, 2235), Keypad::UP);
    EXPECT_EQ(Keypad::hit(500, 1938), -1);
    // Small screens keep a pad of at least a third of the height (up to 120 pixels).
    Keypad::layoutFor(320, 300, 0, 0);
    EXPECT_EQ(Keypad::padH, 120);
    EXPECT_EQ(Keypad::gameH, 180);
}

// The zoom stays within 1 to 6: width 0 still gives 1, and 9000 gives no more than 2400 does. The
// pairs 600/640 and 799/1170 lie on either side of a step.
TEST_F(KeypadTest, ZoomForFollowsTheWidth) {
    struct Case {
        int width, zoom;
    } cases[] = {
        {0, 1},    {320, 1},  {600, 1},  {640, 2},  {750, 2},  {799, 2},
        {1170, 3}, {1284, 3}, {2048, 5}, {2400, 6}, {3000, 6}, {9000, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(Keypad::zoomFor(c.width, 100), c.zoom) << c.width;
    // A forced zoom wins over the width, which would give 6 here.
    Keypad::forcedZoom = 2;
    EXPECT_EQ(Keypad::zoomFor(3000, 100), 2);
}

// The place where a finger goes down decides who gets the rest of its touch, wherever it slides.
// The return value tells the caller whether the keypad took the event or the canvas should handle
// it.
TEST_F(KeypadTest, PointerOwnership) {
    screen();
    // A touch on the game area is the canvas's, also when it slides onto the pad.
    EXPECT_FALSE(Keypad::touchDown(500, 1000, 0));
    EXPECT_FALSE(Keypad::ownsPointer(0));
    const auto [ux, uy] = centre(Keypad::UP);
    EXPECT_FALSE(Keypad::touchDragged(ux, uy, 0));
    EXPECT_EQ(Keypad::holdCount[Keypad::UP], 0);
    EXPECT_FALSE(Keypad::touchUp(ux, uy, 0));

    // A touch on the pad stays the pad's when it slides into the game area, on no button.
    EXPECT_TRUE(down(Keypad::UP, 1));
    EXPECT_TRUE(Keypad::ownsPointer(1));
    EXPECT_EQ(Keypad::holdCount[Keypad::UP], 1);
    EXPECT_TRUE(Keypad::touchDragged(500, 1000, 1));
    EXPECT_EQ(Keypad::pointerButton[1], Keypad::N);
    // Sliding off ends the hold at once, while ownership lasts until the finger is lifted.
    EXPECT_EQ(Keypad::holdCount[Keypad::UP], 0);
    EXPECT_TRUE(Keypad::touchUp(500, 1000, 1));
    EXPECT_FALSE(Keypad::ownsPointer(1));

    // Pointers the keypad does not track are consumed on the pad and ignored.
    EXPECT_TRUE(down(Keypad::OK, 25));
    // The touch still returns true, so the game under the pad does not react, but pointer 25 adds
    // no hold.
    EXPECT_EQ(Keypad::holdCount[Keypad::OK], 0);
    Keypad::enabled = false;
    EXPECT_FALSE(down(Keypad::OK, 2));
}

TEST_F(KeypadTest, EverySourceHoldsTheButtonUntilTheLastLetsGo) {
    auto s = screen();
    down(Keypad::DOWN, 0);
    down(Keypad::DOWN, 1);
    EXPECT_TRUE(Keypad::physicalKey(20, true));
    EXPECT_TRUE(Keypad::physicalKey(20, true));  // repeated key-down of a held key
    // Pointers 0 and 1 and key code 20 make three holds. The repeated key-down adds none,
    // otherwise a single key-up could not balance it.
    EXPECT_EQ(Keypad::holdCount[Keypad::DOWN], 3);
    EXPECT_EQ(count(s->calls, "down -2"), 1u);
    up(Keypad::DOWN, 0);
    Keypad::physicalKey(20, false);
    // Pointer 1 still holds DOWN, so its slot 8 stays raised after two of the three releases.
    EXPECT_TRUE(CCanvas::keyHold[8]);
    up(Keypad::DOWN, 1);
    EXPECT_FALSE(CCanvas::keyHold[8]) << "the last release lets the key go";
    EXPECT_EQ(Keypad::mode[Keypad::DOWN], Keypad::M_NONE);
    EXPECT_FALSE(Keypad::physicalKey(45, true)) << "a key of no button";
}

// With updates every millisecond the presses fall at 0, 400 and 530 ms. Checking at 399 and 529
// proves that neither repeat comes early.
TEST_F(KeypadTest, HeldArrowOnAScreenRepeatsEvery130MsFrom400) {
    auto s = screen();
    down(Keypad::UP);
    EXPECT_EQ(count(s->calls, "down -1"), 1u);
    run(399);
    EXPECT_EQ(count(s->calls, "down -1"), 1u);
    run(1);
    EXPECT_EQ(count(s->calls, "down -1"), 2u);
    run(129);
    EXPECT_EQ(count(s->calls, "down -1"), 2u);
    run(1);
    EXPECT_EQ(count(s->calls, "down -1"), 3u);
    EXPECT_TRUE(CCanvas::keyHold[2]);
    up(Keypad::UP);
    EXPECT_FALSE(CCanvas::keyHold[2]);
}

TEST_F(KeypadTest, OkHeldOnAScreenThatTakesItAsItsFireKey) {
    auto s = std::make_shared<FireKeyScreen>();
    CCanvas::curScr = s;
    down(Keypad::OK);
    EXPECT_EQ(s->calls, (Calls{"down -5"}));
    run(1000);
    EXPECT_TRUE(CCanvas::keyHold[5]) << "held until OK is let go";
    // The two flags part ways: keyPressed marks a fresh press and drops again, while keyHold lasts
    // as long as the finger.
    EXPECT_FALSE(CCanvas::keyPressed[5]) << "the press flag lowered as after a tap";
    EXPECT_EQ(count(s->calls, "down -5"), 1u) << "no repeat";
    up(Keypad::OK);
    EXPECT_FALSE(CCanvas::keyHold[5]);
    // A screen that does not take it now gets its plain OK.
    s->holds = false;
    s->calls.clear();
    down(Keypad::OK);
    up(Keypad::OK);
    EXPECT_EQ(s->calls, (Calls{"ok"}));
    EXPECT_FALSE(CCanvas::keyHold[5]);
}

TEST_F(KeypadTest, SoftKeyWithoutCommandTapsThePhoneKeyAndLowersItsFlag) {
    auto s = screen();
    down(Keypad::F1);
    EXPECT_EQ(s->calls, (Calls{"down -6"}));  // the canvas takes the release of a mapped key itself
    EXPECT_TRUE(CCanvas::keyPressed[12]);
    // A soft key is a tap, not a hold: the hold flag is down even though the button has not been
    // released yet.
    EXPECT_FALSE(CCanvas::keyHold[12]);
    // The press flag survives the first update and falls at the second, which leaves a full update
    // in which it can be read.
    Keypad::update();
    EXPECT_TRUE(CCanvas::keyPressed[12]);
    Keypad::update();
    EXPECT_FALSE(CCanvas::keyPressed[12]);

    int fired = 0;
    // With a command on the right, F2 runs it in place of sending phone key -7.
    s->right = std::make_shared<Command>("Back", IAction::of([&] { ++fired; }));
    down(Keypad::F2);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(count(s->calls, "down -7"), 0u);
}

TEST_F(KeypadTest, DialogButtonsTakeTheirCommandOrTheFallback) {
    screen();
    std::string fired;
    // Each command appends its letter to one string, so a button that fired twice would show as
    // "LL" and fail.
    auto command = [&](const char* name) {
        return std::make_shared<Command>(name, IAction::of([&fired, name] { fired += name; }));
    };
    auto d = std::make_shared<FakeDialog>();
    CCanvas::currentDialog = d;
    struct Case {
        bool left, center, right;
        int button;
        const char* fires;
    } cases[] = {
        {true, true, true, Keypad::F1, "L"}, {false, true, true, Keypad::F1, "C"},
        {true, true, true, Keypad::F2, "R"}, {true, true, false, Keypad::F2, "C"},
        {true, true, true, Keypad::OK, "C"}, {true, false, true, Keypad::OK, "L"},
        {true, true, true, Keypad::UP, ""},  {true, true, true, Keypad::LUCMAX, ""},
    };
    for (const auto& c : cases) {
        fired.clear();
        d->left = c.left ? command("L") : nullptr;
        d->center = c.center ? command("C") : nullptr;
        d->right = c.right ? command("R") : nullptr;
        down(c.button);
        up(c.button);
        // Compared after both press and release, so the table does not depend on which of the two
        // runs the command.
        EXPECT_EQ(fired, c.fires) << c.button;
    }
}

TEST_F(KeypadTest, MenuButtonsAndRepeat) {
    screen();
    auto menu = std::make_shared<FakeMenu>();
    menu->showMenu = true;
    CCanvas::menu = menu;
    down(Keypad::DOWN);
    run(400);
    run(130);
    up(Keypad::DOWN);
    // One move on the press, one at 400 ms and one at 530 ms.
    EXPECT_EQ(menu->calls, (Calls{"move 1", "move 1", "move 1"}));
    menu->calls.clear();
    for (int b : {Keypad::F1, Keypad::OK, Keypad::UP, Keypad::LEFT}) {
        down(b);
        up(b);
    }
    // F1 and OK both select, UP moves back by one and LEFT leaves no record. The fake stays open
    // after a selection, so later buttons still reach it.
    EXPECT_EQ(menu->calls, (Calls{"select", "select", "move -1"}));
    // LỰC MAX closes the menu first.
    menu->calls.clear();
    down(Keypad::LUCMAX);
    EXPECT_EQ(menu->calls, (Calls{"close"}));
}

TEST_F(KeypadTest, AimingRepeatsFasterTheLongerItIsHeld) {
    auto [g, p] = battle();
    down(Keypad::UP);
    EXPECT_EQ(count(p->calls, "angle 1"), 1u);
    // The press also brings the camera back to the player once; the player's turning is counted
    // separately.
    EXPECT_EQ(g->calls, (Calls{"follow"}));
    run(279);
    EXPECT_EQ(count(p->calls, "angle 1"), 1u);
    run(1);
    EXPECT_EQ(count(p->calls, "angle 1"), 2u);
    // Every 40 ms up to 1.2 s held: 280 + 40 * 23 = 1200.
    run(920);
    EXPECT_EQ(count(p->calls, "angle 1"), 25u);
    // Then every 18 ms: at 1240 (the step chosen at 1200 was still 40), 1258, ... 1366.
    run(180);
    // Eight more than before: 1240, then seven from 1258 to 1366. The next would come at 1384,
    // past the 1380 ms reached here.
    EXPECT_EQ(count(p->calls, "angle 1"), 33u);
    up(Keypad::UP);
    // Not ready: the press turns nothing.
    g->ready = false;
    down(Keypad::DOWN);
    EXPECT_EQ(count(p->calls, "angle -1"), 0u);
}

TEST_F(KeypadTest, WalkingEndsWhenNoArrowIsHeld) {
    auto [g, p] = battle();
    down(Keypad::LEFT, 0);
    // In Walk::keyDir 0 is left, 2 is right and -1 means that no arrow is walking.
    EXPECT_EQ(Walk::keyDir, 0);
    EXPECT_TRUE(Keypad::walkHeld(0));
    // Sliding from LEFT to RIGHT ends the walk (position reported), then walks right.
    const auto [rx, ry] = centre(Keypad::RIGHT);
    Keypad::touchDragged(rx, ry, 0);
    EXPECT_EQ(count(p->calls, "move end"), 1u);
    EXPECT_EQ(Walk::keyDir, 2);
    // Two fingers: letting go of one ends nothing.
    down(Keypad::LEFT, 1);
    up(Keypad::LEFT, 1);
    EXPECT_EQ(count(p->calls, "move end"), 1u);
    Keypad::touchUp(rx, ry, 0);
    EXPECT_EQ(count(p->calls, "move end"), 2u);
    EXPECT_EQ(Walk::keyDir, -1);
}

TEST_F(KeypadTest, FireChargesWhileHeldAndPausingFiresIt) {
    auto [g, p] = battle();
    down(Keypad::OK);
    // The 49, 1 and 50 ms add up to 100, which yields two charge steps after the initial press.
    run(49);
    run(1);
    run(50);
    EXPECT_EQ(p->calls, (Calls{"fire down", "fire hold", "fire hold"}));
    // A dialog opening meanwhile does not change what the release does.
    CCanvas::currentDialog = std::make_shared<FakeDialog>();
    // Lets go of every button as if released, so the charged shot goes off and neither a pointer
    // nor a hold is left over.
    Keypad::releaseAll();
    EXPECT_EQ(p->calls.back(), "fire up");
    EXPECT_FALSE(Keypad::ownsPointer(0));
    EXPECT_EQ(Keypad::holdCount[Keypad::OK], 0);
}

TEST_F(KeypadTest, FreeCameraPansFasterAfter600Ms) {
    auto [g, p] = battle();
    g->freeCam = true;
    down(Keypad::RIGHT);
    EXPECT_EQ(g->calls, (Calls{"pan 9,0"}));
    run(600, 100);
    // One pan on the press and one for each of the six updates, the last at exactly 600 ms still
    // at the slow 9. The update at 700 ms doubles it.
    EXPECT_EQ(count(g->calls, "pan 9,0"), 7u);
    run(100, 100);
    EXPECT_EQ(g->calls.back(), "pan 18,0");
    up(Keypad::RIGHT);
    g->calls.clear();
    down(Keypad::OK);
    // In free camera OK brings the view back and follows the player again.
    EXPECT_EQ(g->calls, (Calls{"back", "follow"}));
}

TEST_F(KeypadTest, BattleButtonsByMode) {
    struct Case {
        bool pause, items;
        int button;
        const char* call;
    } cases[] = {
        {false, false, Keypad::F1, "open menu"},   {false, false, Keypad::F2, "toggle"},
        {true, false, Keypad::F1, "pause select"}, {true, false, Keypad::OK, "pause select"},
        {true, false, Keypad::UP, "pause -1"},     {true, false, Keypad::RIGHT, "pause 1"},
        {true, false, Keypad::F2, "close menu"},   {false, true, Keypad::UP, "item -4"},
        {false, true, Keypad::LEFT, "item -1"},    {false, true, Keypad::DOWN, "item 4"},
        {false, true, Keypad::RIGHT, "item 1"},    {false, true, Keypad::OK, "use"},
        {false, true, Keypad::F1, "use"},          {false, true, Keypad::F2, "close items"},
    };
    for (const auto& c : cases) {
        auto [g, p] = battle();
        // Set for each case, in both directions, so a pause menu shown for one row does not linger
        // into the next.
        CCanvas::pausemenu->isShow = c.pause;
        g->itemsOpen = c.items;
        down(c.button);
        up(c.button);
        ASSERT_FALSE(g->calls.empty()) << c.call;
        EXPECT_EQ(g->calls.back(), c.call);
    }
    // A held arrow in the item panel repeats every 160 ms from 400.
    auto [g, p] = battle();
    CCanvas::pausemenu->isShow = false;
    g->itemsOpen = true;
    down(Keypad::RIGHT);
    run(400 + 160);
    // On the press, at 400 ms and at 560 ms.
    EXPECT_EQ(count(g->calls, "item 1"), 3u);
}

}  // namespace
