/*
 * Lays out a two-row pad of eight buttons at the bottom of the window, feeds it from touches and
 * hardware keys, and turns each press into a game action. Both inputs end in press and release,
 * which count the holders of a button so that only the first press and the last release act. press
 * records the mode found at that moment (battle, pause, items, menu, dialog, screen), and update
 * and release go by that record even if the mode has changed since. update must run once a frame
 * to repeat held buttons and to clear key flags; paint draws the pad. All state is static and
 * shared by these paths.
 */
#include "model/Keypad.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "gdx/Color.h"
#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/ShapeRenderer.h"
#include "gdx/SpriteBatch.h"
#include "model/CRes.h"
#include "model/Dialog.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/LucMax.h"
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

// Splits 0xRRGGBB into three floats from 0 to 1: 0xDCEEFB gives 220/255, 238/255 and 251/255,
// about 0.86, 0.93 and 0.98.
constexpr std::array<float, 3> rgb(int32_t c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
            static_cast<float>(c & 0xFF) / 255.0f};
}

// Repeat timings, in milliseconds.
constexpr int64_t FIRST_REPEAT = 400;
constexpr int64_t REPEAT = 130;
constexpr int64_t ITEMS_REPEAT = 160;
// The first angle step comes at the press; the next waits this long, so a short tap moves the
// angle once.
constexpr int64_t AIM_FIRST = 280;
constexpr int64_t AIM_STEP = 40;
constexpr int64_t AIM_FAST_STEP = 18;
// Hold time after which the angle repeats every AIM_FAST_STEP instead of every AIM_STEP.
constexpr int64_t AIM_FAST_AFTER = 1200;
constexpr int64_t WALK_STEP = 50;
constexpr int64_t FIRE_STEP = 50;

size_t at(int32_t i) {
    return static_cast<size_t>(i);
}

// Call this only from inside a catch block: the bare throw rethrows the exception being handled in
// order to read its text, and with none in flight it would end the program.
void logFailure(const char* what, int32_t b) {
    try {
        throw;
    } catch (const std::exception& e) {
        CRes::warn(std::string(what) + std::to_string(b) + ": " + e.what());
    } catch (...) {
        CRes::warn(std::string(what) + std::to_string(b) + ": unknown failure");
    }
}

}  // namespace

const std::array<float, 3> Keypad::C_BG = rgb(0xFFFFFF);
const std::array<float, 3> Keypad::C_DOWN = rgb(0xDCEEFB);
const std::array<float, 3> Keypad::C_LINE = rgb(0xA0CEED);
const std::array<float, 3> Keypad::C_ARROW = rgb(0x454C5C);
const std::array<float, 3> Keypad::C_ARROW_DOWN = rgb(0x1E6FB4);
const std::array<float, 3> Keypad::C_TOP = rgb(0x63CCFF);

int32_t Keypad::forcedZoom = 0;
// The size and insets of the last layout; -1 matches no real window, so the first layoutFor always
// computes.
int32_t Keypad::sw = -1, Keypad::sh = -1, Keypad::sTop = -1, Keypad::sBottom = -1;
int32_t Keypad::insetBottom = 0, Keypad::padH = 0, Keypad::padTop = 0, Keypad::gameTop = 0, Keypad::gameW = 0,
        Keypad::gameH = 0, Keypad::gap = 0;
int32_t Keypad::vpX = 0, Keypad::vpY = 0, Keypad::vpW = 0, Keypad::vpH = 0;
std::array<int32_t, Keypad::N> Keypad::bx{}, Keypad::by{}, Keypad::bw{}, Keypad::bh{};
// How many sources (pointers and the hardware key) hold each button now; 0 means up.
std::array<int32_t, Keypad::N> Keypad::holdCount{};
// The mode in which each button was pressed, M_NONE once it is let go.
std::array<int32_t, Keypad::N> Keypad::mode{};
std::array<int64_t, Keypad::N> Keypad::pressedAt{};
// The earliest time at which a held button may act again.
std::array<int64_t, Keypad::N> Keypad::nextAt{};
std::array<bool, Keypad::N> Keypad::physical{};
// Flag passes of update left before the button's keyPressed flag is cleared; 0 means nothing to
// clear.
std::array<int32_t, Keypad::N> Keypad::clearFlagAfter{};
std::array<bool, Keypad::N> Keypad::keyDownOnCanvas{};
bool Keypad::flagsPending = false;
// The button each pointer is on: -1 when the pad does not own the pointer, N when it owns it but
// the finger is on no button.
std::array<int32_t, Keypad::MAX_POINTERS> Keypad::pointerButton = [] {
    std::array<int32_t, MAX_POINTERS> a{};
    a.fill(-1);
    return a;
}();
std::unique_ptr<gdx::SpriteBatch> Keypad::batch;
std::unique_ptr<gdx::ShapeRenderer> Keypad::sr;
std::unique_ptr<gdx::OrthographicCamera> Keypad::cam;
std::unique_ptr<mGraphics> Keypad::kg;

// ---- Layout ----

void Keypad::layout() {
    if (gdx::Gdx::graphics == nullptr) return;
    const gdx::Graphics& g = *gdx::Gdx::graphics;
    layoutFor(g.getWidth(), g.getHeight(), g.getSafeInsetTop(), g.getSafeInsetBottom());
}

// Recomputes only when the size or an inset changed, so paint and touchDown can ask for it every
// time. Negative insets count as 0.
void Keypad::layoutFor(int32_t W, int32_t H, int32_t insetTop, int32_t insetBot) {
    const int32_t top = std::max(0, insetTop), bottom = std::max(0, insetBot);
    if (W == sw && H == sh && top == sTop && bottom == sBottom) return;
    sw = W;
    sh = H;
    sTop = top;
    sBottom = bottom;
    // For a 1080x2400 window with insets 80 and 40, avail is 2280. The pad height is the smaller
    // of 454 (42% of the width) and 912 (40% of avail), and never less than min(760, 120), so 454.
    // padTop is then 1906 and gameH 1826.
    const int32_t avail = std::max(1, H - top - bottom);
    // Single-precision products, halves rounded up, as the pad was tuned with.
    padH = std::max(
        std::min(java::round(static_cast<float>(W) * 0.42f), java::round(static_cast<float>(avail) * 0.4f)),
        std::min(avail / 3, 120));
    padTop = H - bottom - padH;
    insetBottom = bottom;
    gameTop = top;
    gameW = W;
    gameH = std::max(1, padTop - top);
    vpX = 0;
    // OpenGL measures a viewport from the bottom edge, hence the flip. In the same example it is
    // 2320 - 1826 = 494, which is the pad plus the bottom inset.
    vpY = (H - top) - gameH;
    vpW = gameW;
    vpH = gameH;
    gap = 0;
    // Two rows of four tiling the pad and the bottom inset below it; rounding goes into the sizes.
    const int32_t T = padH + insetBottom;
    for (int32_t i = 0; i < N; ++i) {
        const int32_t col = i % 4, row = i / 4;
        bx[at(i)] = W * col / 4;
        // The width is the difference of two rounded edges, so neighbours meet with no hole. A
        // width of 1082 gives edges 0, 270, 541, 811 and 1082, and widths 270, 271, 270 and 271.
        bw[at(i)] = W * (col + 1) / 4 - bx[at(i)];
        by[at(i)] = padTop + T * row / 2;
        bh[at(i)] = T * (row + 1) / 2 - T * row / 2;
    }
}

// Picks a whole zoom from 1 to 6 that leaves at least 320 units across where it can. 1080 / 400
// rounds to 3 and leaves 360, so 3 stays; 600 / 400 rounds to 2 but leaves only 300, so it drops
// to 1. A forcedZoom of 1 or more skips all of this.
int32_t Keypad::zoomFor(int32_t width, int32_t /*height*/) {
    if (forcedZoom >= 1) return forcedZoom;
    int32_t z = java::round(static_cast<float>(width) / 400.0f);
    z = std::clamp(z, 1, 6);
    while (z > 1 && width / z < 320) --z;
    return z;
}

int32_t Keypad::hit(int32_t x, int32_t y) {
    if (y < padTop - gap) return -1;
    // Each box is grown by this margin, one pixel when gap is 0. Where grown boxes overlap, the
    // lower button number wins.
    const int32_t e = gap / 2 + 1;
    for (int32_t i = 0; i < N; ++i) {
        if (bx[at(i)] - e <= x && x < bx[at(i)] + bw[at(i)] + e && by[at(i)] - e <= y &&
            y < by[at(i)] + bh[at(i)] + e)
            return i;
    }
    return -1;
}

// ---- Touches and keys ----

bool Keypad::ownsPointer(int32_t p) {
    // A pointer resting on no button (N) still counts as owned, so the game does not get a finger
    // that began on the pad.
    return p >= 0 && p < MAX_POINTERS && enabled && pointerButton[at(p)] != -1;
}

// Returns true when the pad takes the touch. The layout is refreshed first, because a touch may
// arrive after a resize and before the next paint.
bool Keypad::touchDown(int32_t x, int32_t y, int32_t p) {
    if (!enabled) return false;
    layout();
    if (y < padTop) return false;
    // A finger beyond the table is swallowed without pressing anything, since there is no slot to
    // remember it for its release.
    if (p < 0 || p >= MAX_POINTERS) return true;
    const int32_t b = hit(x, y);
    pointerButton[at(p)] = b >= 0 ? b : N;
    if (b >= 0) press(b, false);
    return true;
}

// Lets a finger slide from button to button. A pointer that went down above the pad has -1 here
// and is never picked up, even if it moves onto the pad.
bool Keypad::touchDragged(int32_t x, int32_t y, int32_t p) {
    if (p < 0 || p >= MAX_POINTERS || !enabled || pointerButton[at(p)] == -1) return false;
    const int32_t h = hit(x, y);
    const int32_t nb = h >= 0 ? h : N;
    const int32_t cur = pointerButton[at(p)];
    if (nb != cur) {
        // The old button is let go before the new one is pressed, so sliding from LEFT to RIGHT
        // ends one walk and then starts the other. N is above 7 and has nothing to release.
        if (cur <= 7) release(cur);
        pointerButton[at(p)] = nb;
        if (nb <= 7) press(nb, false);
    }
    return true;
}

// The lift position is ignored: the button released is the one recorded for the pointer, which
// keeps presses and releases paired.
bool Keypad::touchUp(int32_t, int32_t, int32_t p) {
    if (p < 0 || p >= MAX_POINTERS || !enabled || pointerButton[at(p)] == -1) return false;
    const int32_t b = pointerButton[at(p)];
    pointerButton[at(p)] = -1;
    if (b >= 0 && b <= 7) release(b);
    return true;
}

// Several key codes share one button, and physical is kept per button, not per code. Returns true
// when the key belongs to the pad, even if it changed nothing.
bool Keypad::physicalKey(int32_t code, bool down) {
    if (!enabled) return false;
    int32_t b = -1;
    switch (code) {
        case 19:
        case 51:
            b = UP;
            break;
        case 20:
        case 47:
            b = DOWN;
            break;
        case 21:
        case 29:
            b = LEFT;
            break;
        case 22:
        case 32:
            b = RIGHT;
            break;
        case 23:
        case 62:
        case 66:
        case 96:
        case 160:
            b = OK;
            break;
        case 41:
        case 100:
            b = LUCMAX;
            break;
        case 82:
        case 102:
        case 109:
        case 131:
            b = F1;
            break;
        case 97:
        case 103:
        case 132:
            b = F2;
            break;
        default:
            return false;
    }
    if (down) {
        // Repeated down events of a held key stop here; otherwise each would raise holdCount while
        // a single up lowers it once.
        if (!physical[at(b)]) {
            physical[at(b)] = true;
            press(b, true);
        }
    } else if (physical[at(b)]) {
        physical[at(b)] = false;
        release(b);
    }
    return true;
}

// Lets go of everything through release, so that a held fire button, a walk or a key held on the
// canvas gets its proper end. Zeroing the counts alone would leave those running.
void Keypad::releaseAll() {
    for (int32_t p = 0; p < MAX_POINTERS; ++p) {
        const int32_t b = pointerButton[at(p)];
        pointerButton[at(p)] = -1;
        if (b >= 0 && b <= 7) release(b);
    }
    for (int32_t b = 0; b < N; ++b) {
        if (physical[at(b)]) {
            physical[at(b)] = false;
            release(b);
        }
    }
    holdCount.fill(0);
}

// Direction 0 is left, any other value is right. The mode test keeps an arrow pressed in a menu
// from walking the player once the menu closes.
bool Keypad::walkHeld(int32_t direction) {
    const int32_t b = direction == 0 ? LEFT : RIGHT;
    return enabled && holdCount[at(b)] >= 1 && mode[at(b)] == M_PLAY;
}

// ---- Button tables ----

bool Keypad::isArrow(int32_t b) {
    return b == UP || b == LEFT || b == DOWN || b == RIGHT;
}

// The table is indexed by button number, so its order must follow the button constants, as in
// flagIndex. 0 stands for no key.
int32_t Keypad::phoneKeyCode(int32_t b) {
    static constexpr std::array<int32_t, N> codes = {-6, -1, 0, -7, -3, -2, -4, -5};
    return b >= 0 && b < N ? codes[at(b)] : 0;
}

// Gives the index in CCanvas::keyPressed that goes with a button, or -1 when it has none; check
// for -1 before indexing.
int32_t Keypad::flagIndex(int32_t b) {
    static constexpr std::array<int32_t, N> flags = {12, 2, -1, 13, 4, 8, 6, 5};
    return b >= 0 && b < N ? flags[at(b)] : -1;
}

namespace {

// The keypadNav direction of an arrow button.
int navDirection(int32_t b) {
    switch (b) {
        case Keypad::UP:
            return KeypadNav::UP;
        case Keypad::DOWN:
            return KeypadNav::DOWN;
        case Keypad::LEFT:
            return KeypadNav::LEFT;
        // Callers test isArrow first, so only RIGHT gets here.
        default:
            return KeypadNav::RIGHT;
    }
}

}  // namespace

// ---- Modes ----

KeypadBattle* Keypad::battle() {
    // Returns the battle only while the game screen is the current one, otherwise null. The
    // pointer does not own the screen, so fetch it again for each use rather than storing it.
    CScreen* screen = CCanvas::curScr.get();
    if (screen == nullptr || screen != CCanvas::gameScr.get()) return nullptr;
    return dynamic_cast<KeypadBattle*>(screen);
}

std::shared_ptr<CPlayer> Keypad::me() {
    try {
        // A failed lookup becomes null, so callers have a single case to test.
        return PM::getMyPlayer();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The order is the priority of what lies on top: an open menu wins over a dialog, a dialog over
// the pause menu, and that over the item panel. With a menu open during battle the arrows
// therefore move the menu, not the player.
int32_t Keypad::currentMode() {
    if (CCanvas::menu && CCanvas::menu->showMenu) return M_MENU;
    if (CCanvas::currentDialog) return M_DIALOG;
    if (KeypadBattle* g = battle()) {
        if (CCanvas::pausemenu && CCanvas::pausemenu->isShow) return M_PAUSE;
        if (g->keypadItemsOpen()) return M_ITEMS;
        return M_PLAY;
    }
    return CCanvas::curScr ? M_SCREEN : M_NONE;
}

void Keypad::press(int32_t b, bool) {
    // The count goes up before anything that can fail, so the matching release stays balanced even
    // if the action throws.
    if (++holdCount[at(b)] > 1) return;  // another source already holds it
    try {
        const int64_t t = mSystem::currentTimeMillis();
        pressedAt[at(b)] = t;
        const int32_t m = currentMode();
        // Stored before the action runs, because the action itself may change the mode, as F1 does
        // when it opens the battle menu.
        mode[at(b)] = m;
        // Handled ahead of the modes, so it works in each of them except a dialog; an open menu is
        // closed first.
        if (b == LUCMAX) {
            if (m == M_DIALOG) return;
            if (m == M_MENU) CCanvas::menu->keypadClose();
            LucMax::ask();
            return;
        }
        switch (m) {
            case M_PLAY:
                playPress(b, t);
                break;
            case M_PAUSE:
                pausePress(b);
                break;
            case M_ITEMS:
                itemsPress(b);
                break;
            case M_MENU:
                menuPress(b);
                break;
            case M_DIALOG:
                dialogPress(b);
                break;
            case M_SCREEN:
                screenPress(b);
                break;
            default:
                break;
        }
        // Play mode sets its own times in playPress, and dialog buttons do not repeat.
        if (m == M_PAUSE || m == M_ITEMS || m == M_MENU || m == M_SCREEN) nextAt[at(b)] = t + FIRST_REPEAT;
    } catch (...) {
        logFailure("Keypad press ", b);
    }
}

void Keypad::release(int32_t b) {
    // A release with no press behind it is dropped, so the count cannot go below 0.
    if (holdCount[at(b)] < 1) {
        holdCount[at(b)] = 0;
        return;
    }
    if (--holdCount[at(b)] >= 1) return;  // another source still holds it
    try {
        // The release acts in the mode of the press.
        if (mode[at(b)] == M_PLAY) {
            playRelease(b);
        } else if (mode[at(b)] == M_SCREEN && keyDownOnCanvas[at(b)]) {
            // Only a key held by holdKeyOnCanvas still owes a release; a tap has already sent its
            // own.
            keyDownOnCanvas[at(b)] = false;
            if (GameMidlet::gameCanvas) GameMidlet::gameCanvas->keyReleased(phoneKeyCode(b));
        }
    } catch (...) {
        logFailure("Keypad release ", b);
    }
    mode[at(b)] = M_NONE;
}

// Keeps a steady rhythm by counting from the planned time, not from the late frame. With previous
// 1000 and step 40, a call at 1030 gives 1040. After a stall, at 1300, 1040 is more than 200
// behind, so it restarts at 1340 instead of making up the missed steps in a burst.
int64_t Keypad::next(int64_t previous, int64_t now, int64_t step) {
    return previous + step >= now - 200 ? previous + step : now + step;
}

void Keypad::playPress(int32_t b, int64_t t) {
    KeypadBattle* g = battle();
    if (g == nullptr) return;
    const std::shared_ptr<CPlayer> p = me();
    // While the camera is free the arrows pan it, and F1, F2 or OK bring it back to the player;
    // the normal actions below are not reached.
    if (g->keypadFreeCam()) {
        if (isArrow(b)) {
            camPan(*g, b, 0);
            nextAt[at(b)] = t;
        } else if (b == F1 || b == F2 || b == OK) {
            g->keypadCameraBack();
            g->keypadFollowMe();
        }
        return;
    }
    switch (b) {
        case F1:
            g->keypadOpenMenu();
            break;
        case F2:
            g->keypadToggleCamera();
            break;
        case UP:
        case DOWN:
            if (p && g->keypadReady()) {
                g->keypadFollowMe();
                p->keypadAngle(b == UP ? 1 : -1);
            }
            // Set even when the battle is not ready: playHold checks again, so a button held early
            // starts to act once the battle is ready.
            nextAt[at(b)] = t + AIM_FIRST;
            break;
        case LEFT:
        case RIGHT:
            if (p && g->keypadReady()) {
                g->keypadFollowMe();
                // Walk takes 0 for left and 2 for right. playHold does nothing for these two
                // buttons; walkHeld reports that they are still down.
                Walk::keyDown(p.get(), b == LEFT ? 0 : 2);
            }
            nextAt[at(b)] = t + WALK_STEP;
            break;
        case OK:
            if (p && g->keypadReady()) {
                g->keypadFollowMe();
                p->keypadFireDown();
            }
            nextAt[at(OK)] = t + FIRE_STEP;
            break;
        default:
            break;
    }
}

void Keypad::playHold(int32_t b, int64_t t) {
    KeypadBattle* g = battle();
    if (g == nullptr) return;
    if (isArrow(b) && g->keypadFreeCam()) {
        // Panning ignores nextAt and moves on every update, with the hold time choosing the speed.
        camPan(*g, b, t - pressedAt[at(b)]);
        return;
    }
    const std::shared_ptr<CPlayer> p = me();
    if (!p || t < nextAt[at(b)]) return;
    if (b == UP || b == DOWN) {
        if (g->keypadReady()) p->keypadAngle(b == UP ? 1 : -1);
        // Up to 1200 ms after the press the angle steps every 40 ms, then every 18 ms. There is at
        // most one step per call, so the frame rate also limits the speed.
        nextAt[at(b)] =
            next(nextAt[at(b)], t, t - pressedAt[at(b)] <= AIM_FAST_AFTER ? AIM_STEP : AIM_FAST_STEP);
    } else if (b == OK) {
        if (g->keypadReady()) p->keypadFireHold();
        nextAt[at(OK)] = next(nextAt[at(OK)], t, FIRE_STEP);
    }
}

void Keypad::playRelease(int32_t b) {
    const std::shared_ptr<CPlayer> p = me();
    if (!p) return;
    if (b == OK) {
        // Sent without asking keypadReady, so a fire press that began while the battle was ready
        // still gets its end.
        p->keypadFireUp();
    } else if ((b == LEFT || b == RIGHT) && holdCount[at(LEFT)] < 1 && holdCount[at(RIGHT)] < 1) {
        // release has already lowered the count, so this runs only when both arrows are up. If
        // LEFT is held and RIGHT is tapped, letting go of RIGHT does not stop the walk.
        Walk::keyUp();
        p->keypadMoveEnd();
    }
}

void Keypad::camPan(KeypadBattle& g, int32_t b, int64_t held) {
    // Pans 9 units a call for the first 600 ms, then 18.
    const int s = held <= 600 ? 9 : 18;
    switch (b) {
        case RIGHT:
            g.keypadPanCamera(s, 0);
            break;
        case LEFT:
            g.keypadPanCamera(-s, 0);
            break;
        case DOWN:
            g.keypadPanCamera(0, s);
            break;
        case UP:
            g.keypadPanCamera(0, -s);
            break;
        default:
            break;
    }
}

void Keypad::pausePress(int32_t b) {
    KeypadBattle* g = battle();
    if (g == nullptr) return;
    switch (b) {
        case F1:
        case OK:
            g->keypadPauseSelect();
            break;
        case UP:
        case LEFT:
            // UP and LEFT both step back and DOWN and RIGHT both step forward, so either pair of
            // arrows works.
            g->keypadPauseMove(-1);
            break;
        case DOWN:
        case RIGHT:
            g->keypadPauseMove(1);
            break;
        case F2:
            g->keypadCloseMenu();
            break;
        default:
            break;
    }
}

void Keypad::itemsPress(int32_t b) {
    KeypadBattle* g = battle();
    if (g == nullptr) return;
    // The soft keys as the panel labels them: F1 "Dùng" uses the selected item as OK does, F2
    // "Đóng" closes.
    switch (b) {
        case F1:
        case OK:
            g->keypadItemUse();
            break;
        case F2:
            g->keypadCloseItems();
            break;
        case UP:
            // UP and DOWN jump four entries, LEFT and RIGHT one.
            g->keypadItemMove(-4);
            break;
        case LEFT:
            g->keypadItemMove(-1);
            break;
        case DOWN:
            g->keypadItemMove(4);
            break;
        case RIGHT:
            g->keypadItemMove(1);
            break;
        default:
            break;
    }
}

void Keypad::menuPress(int32_t b) {
    // The local copy keeps the menu alive while its action runs, even if that action replaces
    // CCanvas::menu.
    const std::shared_ptr<Menu> m = CCanvas::menu;
    if (!m || !m->showMenu) return;
    switch (b) {
        case F1:
        case OK:
            m->keypadSelect();
            break;
        case UP:
            m->keypadMove(-1);
            break;
        case DOWN:
            m->keypadMove(1);
            break;
        case F2:
            m->keypadClose();
            break;
        default:
            break;
    }
}

namespace {

// The command and its action are held for the whole run: an action that opens another dialog
// refills the commands of the dialog that carries it, which would otherwise free it mid-run.
void fire(std::shared_ptr<Command> command) {
    if (command && command->action) {
        // Cleared before the action, so keys that the action sets itself are not wiped.
        CScreen::clearKey();
        command->perform();
    }
}

}  // namespace

// Each button falls back to another command when its own is missing, so a dialog with only a
// centre command answers to F1, F2 and OK alike. OK never reaches the right command.
void Keypad::dialogPress(int32_t b) {
    const std::shared_ptr<Dialog> d = CCanvas::currentDialog;
    if (!d) return;
    if (b == F1) {
        fire(d->left ? d->left : d->center);
    } else if (b == F2) {
        fire(d->right ? d->right : d->center);
    } else if (b == OK) {
        fire(d->center ? d->center : d->left);
    }
}

// The screen's own navigation is asked first. What it declines goes to the screen's commands for
// F1, F2 and OK, and finally to the canvas as a phone key.
void Keypad::screenPress(int32_t b) {
    const std::shared_ptr<CScreen> s = CCanvas::curScr;
    if (!s) return;
    if (auto* nav = dynamic_cast<KeypadNav*>(s.get())) {
        if (isArrow(b) && nav->keypadNav(navDirection(b))) return;
        if (b == OK && nav->keypadHoldsOk()) {
            // A screen that wants OK held gets the key down now and the key up when the button is
            // let go.
            holdKeyOnCanvas(b);
            return;
        }
        if (b == OK && nav->keypadOk()) return;
    }
    if (b == F1 || b == F2 || b == OK) {
        const std::shared_ptr<Command> command = b == F1 ? s->left : b == F2 ? s->right : s->center;
        if (command && command->action) {
            CScreen::clearKey();
            command->perform();
        } else if (GameMidlet::gameCanvas) {
            // A tap of the phone key: pressed and released at once.
            GameMidlet::gameCanvas->keyPress(phoneKeyCode(b));
            markFlag(b);
            GameMidlet::gameCanvas->keyReleased(phoneKeyCode(b));
        }
        return;
    }
    if (isArrow(b)) holdKeyOnCanvas(b);
}

void Keypad::holdKeyOnCanvas(int32_t b) {
    if (!GameMidlet::gameCanvas) return;
    // The matching release follows when the button is let go.
    GameMidlet::gameCanvas->keyPress(phoneKeyCode(b));
    markFlag(b);
    // A held arrow comes back here on each repeat and sends keyPress again, but this flag makes
    // the final release go out once.
    keyDownOnCanvas[at(b)] = true;
}

void Keypad::markFlag(int32_t b) {
    // Two passes, so the flag outlives the next update. A press made inside update's own hold loop
    // drops to 1 in that same call and is cleared in the following one.
    clearFlagAfter[at(b)] = 2;
    flagsPending = true;
}

// ---- Per frame ----

void Keypad::update() {
    if (!enabled) return;
    const int64_t t = mSystem::currentTimeMillis();
    for (int32_t i = 0; i < N; ++i) {
        if (holdCount[at(i)] < 1) continue;
        // Caught per button, so a failure in one does not stop the others from repeating or the
        // flags from being cleared.
        try {
            switch (mode[at(i)]) {
                case M_PLAY:
                    playHold(i, t);
                    break;
                case M_PAUSE:
                    if (isArrow(i) && t >= nextAt[at(i)]) {
                        pausePress(i);
                        // Counted from now, so a slow frame gives one move and no catching up.
                        nextAt[at(i)] = t + REPEAT;
                    }
                    break;
                case M_ITEMS:
                    if (isArrow(i) && t >= nextAt[at(i)]) {
                        itemsPress(i);
                        nextAt[at(i)] = t + ITEMS_REPEAT;
                    }
                    break;
                case M_MENU:
                    if ((i == UP || i == DOWN) && t >= nextAt[at(i)]) {
                        if (CCanvas::menu && CCanvas::menu->showMenu) menuPress(i);
                        nextAt[at(i)] = t + REPEAT;
                    }
                    break;
                case M_SCREEN:
                    if (isArrow(i) && t >= nextAt[at(i)]) {
                        screenPress(i);
                        nextAt[at(i)] = t + REPEAT;
                    }
                    break;
                default:
                    break;
            }
        } catch (...) {
            logFailure("Keypad hold ", i);
        }
    }
    if (flagsPending) {
        // Lowered first and raised again only if some button still has a pass to go, so idle
        // frames skip the loop.
        flagsPending = false;
        for (int32_t i = 0; i < N; ++i) {
            if (clearFlagAfter[at(i)] < 1) continue;
            if (--clearFlagAfter[at(i)] > 0) {
                flagsPending = true;
            } else if (flagIndex(i) >= 0) {
                CCanvas::keyPressed[at(flagIndex(i))] = false;
            }
        }
    }
}

// ---- Drawing ----

void Keypad::chevron(int32_t b, float cx, float cy, float a, float d, float w) {
    // The arrow is two strokes meeting at a tip; a is half its spread, d its depth and w the
    // stroke width. y grows downwards, so UP and LEFT point to smaller values. UP at (100, 100)
    // with a 20 and d 24 has its tip at (100, 88) and its ends at (80, 112) and (120, 112).
    const float h = d / 2;
    const float sigma = (b == UP || b == LEFT) ? -1.0f : 1.0f;
    float tipX, tipY, x1, y1, x2, y2;
    if (b == UP || b == DOWN) {
        tipX = cx, tipY = cy + sigma * h;
        x1 = cx - a, y1 = cy - sigma * h;
        x2 = cx + a, y2 = cy - sigma * h;
    } else {
        tipX = cx + sigma * h, tipY = cy;
        x1 = cx - sigma * h, y1 = cy - a;
        x2 = cx - sigma * h, y2 = cy + a;
    }
    sr->rectLine(x1, y1, tipX, tipY, w);
    sr->rectLine(tipX, tipY, x2, y2, w);
    // The circles round off the two ends and fill the notch at the tip.
    const int segments = std::max(6, static_cast<int>(w));
    sr->circle(x1, y1, w / 2, segments);
    sr->circle(tipX, tipY, w / 2, segments);
    sr->circle(x2, y2, w / 2, segments);
}

void Keypad::label(int32_t b, const char* text, int32_t z) {
    // Pixels are divided by z because paint sets the zoom level to z while the labels are drawn. y
    // is taken from padTop, where the pad's own viewport starts.
    const int32_t x = (bx[at(b)] + bw[at(b)] / 2) / z;
    const int32_t y = (by[at(b)] - padTop + bh[at(b)] / 2) / z - Font::bigFont.getHeight() / 2;
    Font::bigFont.drawString(*kg, text, x, y, 2);
}

void Keypad::labelLucMax(int32_t z) {
    const int32_t x = (bx[at(LUCMAX)] + bw[at(LUCMAX)] / 2) / z;
    const int32_t c = (by[at(LUCMAX)] - padTop + bh[at(LUCMAX)] / 2) / z;
    const int32_t fh = Font::bigFont.getHeight();
    // When the text needs more than nine tenths of the button it is split in two, one line ending
    // at the middle and the other starting there.
    if (Font::bigFont.getWidth("LỰC MAX") > (bw[at(LUCMAX)] * 9 / 10) / z) {
        Font::bigFont.drawString(*kg, "LỰC", x, c - fh, 2);
        Font::bigFont.drawString(*kg, "MAX", x, c, 2);
    } else {
        Font::bigFont.drawString(*kg, "LỰC MAX", x, c - fh / 2, 2);
    }
}

void Keypad::paint() {
    if (!enabled) return;
    layout();
    // Created at the first paint, since these objects need a live graphics context. kg draws
    // through batch, so batch has to exist first.
    if (!batch) {
        batch = std::make_unique<gdx::SpriteBatch>();
        sr = std::make_unique<gdx::ShapeRenderer>();
        cam = std::make_unique<gdx::OrthographicCamera>();
        kg = std::make_unique<mGraphics>(*batch);
    }
    const int32_t T = padH + insetBottom;
    // The pad gets its own viewport at the bottom of the window, inset included. With the y-down
    // camera, 0 is the pad's top edge, so padTop is subtracted from every button's y.
    gdx::gl::glViewport(0, 0, sw, T);
    cam->setToOrtho(true, static_cast<float>(sw), static_cast<float>(T));
    cam->update();
    gdx::gl::glEnable(gdx::gl::GL_BLEND);
    gdx::gl::glBlendFunc(gdx::gl::GL_SRC_ALPHA, gdx::gl::GL_ONE_MINUS_SRC_ALPHA);
    sr->setProjectionMatrix(cam->combined);
    sr->begin();
    auto color = [](const std::array<float, 3>& c) { sr->setColor(c[0], c[1], c[2], 1); };
    color(C_BG);
    sr->rect(0, 0, static_cast<float>(sw), static_cast<float>(T));
    // Held buttons are filled after the background and before the lines, so the lines stay visible
    // over them.
    color(C_DOWN);
    for (int32_t i = 0; i < N; ++i) {
        if (holdCount[at(i)] >= 1)
            sr->rect(static_cast<float>(bx[at(i)]), static_cast<float>(by[at(i)] - padTop),
                     static_cast<float>(bw[at(i)]), static_cast<float>(bh[at(i)]));
    }
    // Line thickness follows the button size but never falls below one pixel: a 270x247 button
    // gives 2.12, so 2.
    const int32_t th = std::max(1, java::round(static_cast<float>(std::min(bw[0], bh[0])) * 0.0086f));
    const float fth = static_cast<float>(th);
    color(C_LINE);
    sr->rect(0, 0, static_cast<float>(sw), fth);
    for (int32_t i = 1; i <= 3; ++i)
        sr->rect(static_cast<float>(bx[at(i)]) - fth / 2, 0, fth, static_cast<float>(T));
    sr->rect(0, static_cast<float>(by[4] - padTop) - fth / 2, static_cast<float>(sw), fth);
    for (int32_t i : {UP, LEFT, DOWN, RIGHT}) {
        const float s = static_cast<float>(std::min(bw[at(i)], bh[at(i)]));
        const float cx = static_cast<float>(bx[at(i)]) + static_cast<float>(bw[at(i)]) / 2;
        const float cy = static_cast<float>(by[at(i)] - padTop) + static_cast<float>(bh[at(i)]) / 2;
        color(holdCount[at(i)] >= 1 ? C_ARROW_DOWN : C_ARROW);
        chevron(i, cx, cy, s * 0.0855f, s * 0.096f, std::max(1.5f, s * 0.016f));
    }
    // The shapes must be ended before the batch begins, as the two renderers cannot be active
    // together.
    sr->end();

    // A whole text zoom taken from the button height: 247 * 0.13 / 12.7 is about 2.5, so 3.
    const int32_t z = std::max(1, java::round(static_cast<float>(bh[0]) * 0.13f / 12.7f));
    // The zoom level is shared with the rest of the drawing, so it is put back after the labels. A
    // label that throws a standard exception is caught before that, so the zoom is still restored
    // and the batch still ended.
    const int32_t kept = mGraphics::zoomLevel;
    batch->setProjectionMatrix(cam->combined);
    batch->begin();
    mGraphics::zoomLevel = z;
    try {
        label(F1, "F1", z);
        label(F2, "F2", z);
        label(OK, "OK", z);
        labelLucMax(z);
    } catch (const std::exception& e) {
        CRes::warn(std::string("Keypad labels: ") + e.what());
    }
    mGraphics::zoomLevel = kept;
    batch->end();
}

void Keypad::reset() {
    enabled = false;
    forcedZoom = 0;
    // Back to -1 so that the next layoutFor computes again, even for the same window size.
    sw = sh = sTop = sBottom = -1;
    insetBottom = padH = padTop = gameTop = gameW = gameH = gap = 0;
    vpX = vpY = vpW = vpH = 0;
    bx.fill(0), by.fill(0), bw.fill(0), bh.fill(0);
    // Holds are simply forgotten here, with no release actions; call releaseAll first where those
    // matter.
    holdCount.fill(0);
    mode.fill(M_NONE);
    pressedAt.fill(0);
    nextAt.fill(0);
    physical.fill(false);
    clearFlagAfter.fill(0);
    keyDownOnCanvas.fill(false);
    flagsPending = false;
    pointerButton.fill(-1);
    // Dropped before batch, because it was built on a reference to it.
    kg.reset();
    batch.reset();
    sr.reset();
    cam.reset();
}
