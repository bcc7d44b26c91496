#pragma once
// The base of every screen. It gives a screen three soft-key commands (left, centre, right) drawn as
// captions on a command bar along the bottom and fired by a tap in their touch zones or by the fire
// and soft keys of the phone keypad, the pressed look of those captions, a horizontally eased
// camera, the link to the screen it was opened from, and the panel painters and images that screens,
// dialogs and menus share.
//
// Screens are owned by the canvas's static fields (CCanvas) and always made with std::make_shared:
// show() hands the canvas a shared handle to the screen itself. The canvas calls paint every frame,
// mainLoop once per frame, update on each paced logic step and the key and pointer operations for
// input. Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Command;
class IAction;
class mGraphics;
class mImage;

class CScreen : public std::enable_shared_from_this<CScreen> {
public:
    // Soft-key numbers.
    static constexpr int32_t CMD_LEFT = 0;
    static constexpr int32_t CMD_RIGHT = 1;
    static constexpr int32_t CMD_CENTER = 2;

    // Height of a list row: the normal font's height + 6.
    static int32_t ITEM_HEIGHT;
    // Width of a soft-key touch zone: the width of "ABCDEFGHJKL" in the normal font.
    static int32_t cmdW;
    // Height of the command bar and of the touch zones: 50 here, 35 once the canvas is built.
    static int32_t cmdH;
    // The logical screen size, copied from the canvas when it sets the screens up.
    static int32_t w;
    static int32_t h;
    // While set, paint resets the clip to the whole screen before drawing the commands.
    static bool isSetClip;
    // The screen the current one was opened from: one slot for the whole program, not a stack.
    static std::shared_ptr<CScreen> lastSCreen;
    // Shared images: the parts of the tabbed frame, the corner of the popup frame, the trophy, and
    // the cross and tick ("/x.png" is `yes`, "/v.png" is `no`).
    static std::shared_ptr<mImage> tab_1, tab_2, tab_3, tab_4, tab_5;
    static std::shared_ptr<mImage> conner;
    static bool connerRetried;
    static std::shared_ptr<mImage> cup;
    static std::shared_ptr<mImage> yes, no;
    // Arrow flags cleared with the keys; nothing sets them.
    static bool keyUp, keyDown, keyLeft, keyRight;

    CScreen();
    virtual ~CScreen() = default;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Frame and logic hooks. paint draws the command bar and captions: screens call it last.
    virtual void paint(mGraphics& g);
    virtual void update() {}
    virtual void mainLoop() {}
    virtual bool isShowing();
    // One step of the horizontal camera's easing toward cmtoX.
    virtual void moveCamera();

    // Showing: the screen becomes CCanvas::curScr with the input state cleared. show(previous) also
    // remembers `previous` in lastSCreen; the action of show(action) is not used.
    virtual void show();
    virtual void show(std::shared_ptr<CScreen> previous);
    virtual void show(std::shared_ptr<IAction> action);
    // Clears the input state only; the caller shows the next screen.
    virtual void close();

    // Keys the canvas passes on.
    virtual void keyPressed(int32_t keyCode) { (void)keyCode; }
    virtual void keyReleased(int32_t keyCode) { (void)keyCode; }

    // The command bar; screens without one override it.
    virtual void paintCommand(mGraphics& g);
    virtual void paintTapUp(mGraphics& g) { (void)g; }

    // Touches: press feedback of the captions and firing of the commands.
    virtual void onPointerPressed(int32_t x, int32_t y, int32_t pointer);
    virtual void onPointerReleased(int32_t x, int32_t y, int32_t pointer);
    virtual void onPointerDragged(int32_t x, int32_t y, int32_t pointer);
    virtual void onPointerHold(int32_t x, int32_t y, int32_t pointer);

    virtual void onKeyPress(int32_t keyCode) { (void)keyCode; }
    virtual void onKeyPressHold(char key) { (void)key; }
    virtual void onKeyRelease(int32_t keyCode) { (void)keyCode; }
    virtual int32_t getIndexSCreen() { return indexScreen; }
    virtual void onClose() {}

    // Clears the canvas's key tables, its pointer click flags and the arrow flags.
    static void clearKey();
    // Whether `pointer` lies in the touch zone of soft key `key`: false while the menu shows or a
    // dialog is open.
    static bool getCmdPointerLast(int32_t key, int32_t pointer);
    // The same, only for a pointer that has just clicked; `force` skips the menu and dialog test.
    static bool getCmdPointerPressed(int32_t key, int32_t pointer, bool force);
    // The tabbed frame of tab screens and the pause menu, centred horizontally, `cells` tabs wide.
    static void paintBorderRect(mGraphics& g, int32_t y, int32_t cells, int32_t height,
                                const std::string& title);
    // The framed box of dialogs and menus.
    static void paintDefaultPopup(int32_t x, int32_t y, int32_t width, int32_t height, mGraphics& g);
    // The menu background.
    static void paintDefaultBg(mGraphics& g);
    // `value` raised to `low`, then lowered to `high`.
    static int32_t Clamp(int32_t value, int32_t low, int32_t high);

    // The class's one-time set-up: row and zone sizes from the normal font, then the shared images.
    // Runs with the first screen made or panel painted; also callable directly. A failure is
    // printed and leaves the remaining images unset.
    static void initStatics();
    // Restores the statics to their start-up values (game reset, tests).
    static void reset();

    // Caption anchor points of the left, right and centre command (by CMD_*), set by paint.
    std::array<int32_t, 3> _x{};
    std::array<int32_t, 3> _y{};
    std::shared_ptr<Command> center, left, right;
    std::string nameCScreen;
    // Horizontal camera: step remainder, target, last velocity, current offset, and a scroll limit
    // that screens set and use.
    int32_t cmdx = 0;
    int32_t cmtoX = 0;
    int32_t cmvx = 0;
    int32_t cmx = 0;
    int32_t cmxLim = 0;
    int32_t midCommandW = 32;
    // The caption is pressed (drawn 2 pixels lower and further right).
    bool centerHold = false;
    bool leftHold = false;
    bool rightHold = false;
    bool menuScroll = false;
    int8_t indexScreen = 0;

protected:
    // This screen as a shared handle (screens are always made with std::make_shared).
    std::shared_ptr<CScreen> self() { return shared_from_this(); }

private:
    // x of soft key `key`'s touch zone.
    static int32_t zoneX(int32_t key);
    // Presses the captions whose key entry is set or whose zone the pointer is in.
    void pressCaptions(int32_t pointer);
    // Fires one soft key when its key entry is set or its zone is hit (the release steps).
    void fire(int32_t keyIndex, int32_t key, int32_t pointer, std::shared_ptr<Command> command, bool& hold,
              bool clearHoldFirst);

    static bool staticsReady_;
};
