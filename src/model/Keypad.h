#pragma once
// The on-screen keypad: while enabled, the screen is split into the game area and a phone-style pad
// of eight buttons below it (F1, up, "LỰC MAX", F2 / left, down, right, OK). It turns touches on the
// pad and the keys of a hardware keyboard or game controller into button presses, and each press
// into what suits the screen: aiming, walking, charging and firing in a battle; panning the free
// camera; the pause menu, the item panel, the canvas's menu and its dialogs; and on other screens
// the key codes of a phone keypad. It also chooses the logical zoom level.
//
// Static only. The launcher enables it; the frame loop asks it for the game area and viewport,
// gives it every touch and key first, calls update once a frame and paint after the game has drawn.
// Render thread only, no locks.

#include <array>
#include <cstdint>
#include <memory>

#include "base/DeviceFacts.h"

class mGraphics;
class KeypadBattle;
class CPlayer;
namespace gdx {
class SpriteBatch;
class ShapeRenderer;
class OrthographicCamera;
}  // namespace gdx

class Keypad {
public:
    // Buttons: the upper row, then the lower row, left to right.
    static constexpr int32_t F1 = 0, UP = 1, LUCMAX = 2, F2 = 3;
    static constexpr int32_t LEFT = 4, DOWN = 5, RIGHT = 6, OK = 7;
    // The number of buttons; also the marker of a pointer owned by the pad but on no button.
    static constexpr int32_t N = 8;
    static constexpr int32_t MAX_POINTERS = 20;
    // Input modes: what a press does.
    static constexpr int32_t M_NONE = 0, M_PLAY = 1, M_PAUSE = 2, M_ITEMS = 3, M_MENU = 4, M_DIALOG = 5,
                             M_SCREEN = 6;

    // Colours (RGB, 0 to 1): pad background, held button, separators, chevrons, held chevron, and
    // the colour the frame loop clears the screen with (seen in the top inset).
    static const std::array<float, 3> C_BG, C_DOWN, C_LINE, C_ARROW, C_ARROW_DOWN, C_TOP;

    // The switch (set by the launcher; the device facts' keypad flag, which the record store reads
    // there), and a zoom level that overrides the computed one when 1 or more (nothing changes it).
    static inline bool& enabled = base::DeviceFacts::keypad;
    static int32_t forcedZoom;

    // Layout in physical screen pixels (origin top-left, y down); the viewport in GL window
    // coordinates. sw, sh, sTop and sBottom are the cache key (-1 before the first layout).
    static int32_t sw, sh, sTop, sBottom;
    static int32_t insetBottom, padH, padTop, gameTop, gameW, gameH, gap;
    static int32_t vpX, vpY, vpW, vpH;
    static std::array<int32_t, N> bx, by, bw, bh;

    // Per button: sources holding it, the mode of the press that began the hold, when it began, when
    // the next repeat is due, held by a hardware key, and keypad updates before a canvas key flag set
    // by a tap is lowered.
    static std::array<int32_t, N> holdCount;
    static std::array<int32_t, N> mode;
    static std::array<int64_t, N> pressedAt;
    static std::array<int64_t, N> nextAt;
    static std::array<bool, N> physical;
    static std::array<int32_t, N> clearFlagAfter;
    // On a screen, the button's phone key was pressed on the canvas and is held there until the
    // button is let go (the arrows, and OK on a screen that takes it as its fire key held down).
    static std::array<bool, N> keyDownOnCanvas;
    static bool flagsPending;
    // Per pointer: -1 not the pad's; 0..7 on that button; N owned on no button.
    static std::array<int32_t, MAX_POINTERS> pointerButton;

    // Recomputes the layout from the screen size and safe-area insets when they changed.
    static void layout();
    static void layoutFor(int32_t width, int32_t height, int32_t insetTop, int32_t insetBottom);
    // The logical zoom level for a game area `width` pixels wide (the height is not used).
    static int32_t zoomFor(int32_t width, int32_t height);
    static bool ownsPointer(int32_t pointer);
    // Touches in screen pixels and hardware keys (libGDX key codes); true when consumed.
    static bool touchDown(int32_t x, int32_t y, int32_t pointer);
    static bool touchDragged(int32_t x, int32_t y, int32_t pointer);
    static bool touchUp(int32_t x, int32_t y, int32_t pointer);
    static bool physicalKey(int32_t keyCode, bool down);
    // Lets go of every pointer and key (the application pauses).
    static void releaseAll();
    // The walk arrow (0 left, else right) is held by a press that began in play.
    static bool walkHeld(int32_t direction);
    // Once a frame: repeats of held buttons, lowering of tapped key flags.
    static void update();
    // Once a frame, after the game: the pad.
    static void paint();

    // The button under a screen point, or -1.
    static int32_t hit(int32_t x, int32_t y);
    static int32_t currentMode();
    static bool isArrow(int32_t b);
    static int32_t phoneKeyCode(int32_t b);
    static int32_t flagIndex(int32_t b);
    // The next repeat time: keeps the rhythm, but never catches up more than 200 ms.
    static int64_t next(int64_t previous, int64_t now, int64_t step);

    static void reset();

private:
    static KeypadBattle* battle();
    static std::shared_ptr<CPlayer> me();
    static void press(int32_t b, bool isPhysical);
    static void release(int32_t b);
    static void playPress(int32_t b, int64_t t);
    static void playHold(int32_t b, int64_t t);
    static void playRelease(int32_t b);
    static void camPan(KeypadBattle& g, int32_t b, int64_t held);
    static void pausePress(int32_t b);
    static void itemsPress(int32_t b);
    static void menuPress(int32_t b);
    static void dialogPress(int32_t b);
    static void screenPress(int32_t b);
    // Presses the button's phone key on the canvas and keeps it down until the button is let go.
    static void holdKeyOnCanvas(int32_t b);
    static void markFlag(int32_t b);
    static void chevron(int32_t b, float cx, float cy, float a, float d, float w);
    static void label(int32_t b, const char* text, int32_t z);
    static void labelLucMax(int32_t z);

    // Drawing objects, made by the first paint.
    static std::unique_ptr<gdx::SpriteBatch> batch;
    static std::unique_ptr<gdx::ShapeRenderer> sr;
    static std::unique_ptr<gdx::OrthographicCamera> cam;
    static std::unique_ptr<mGraphics> kg;
};
