#pragma once
// The pop-up list of commands that screens open over themselves (one instance, CCanvas::menu). It
// sits above the command bar, scrolls with an eased camera that springs back at its ends, and
// chooses a row on a second tap of the highlighted row, on the fire or left soft key, or from the
// on-screen keypad. While it is open the canvas routes every touch to it, updates it every frame and
// paints it over the screen and the dialog. Render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class Command;
class mGraphics;

class Menu {
public:
    Menu() = default;
    virtual ~Menu() = default;

    // Opens the menu with `items`; `position` 0 puts it at the left, 1 at the right, else centred.
    virtual void startAt(std::vector<std::shared_ptr<Command>> items, int32_t position);
    // One easing step of the scroll toward cmtoY.
    virtual void moveCamera();
    virtual void onPointerPressed(int32_t x, int32_t y, int32_t pointer);
    // Two-tap choice: the first tap on a row highlights it, a second one performs it.
    virtual void onPointerReleased(int32_t x, int32_t y, int32_t pointer);
    virtual void onPointerDragged(int32_t x, int32_t y, int32_t pointer);
    virtual void updateMenuKey() {}
    virtual void paintMenu(mGraphics& g);
    // Every frame while open: the easing and the spring-back at the ends.
    virtual void update();
    virtual void mainLoop() { update(); }
    // The on-screen keypad: move the selection by `delta` rows (wrapping), choose it, close.
    virtual void keypadMove(int32_t delta);
    virtual void keypadSelect();
    virtual void keypadClose();

    // Height of a row: a list row plus the touch spacing.
    int32_t rowH() const;
    // The scroll that keeps row `i` about two rows below the top.
    int32_t scrollFor(int32_t i) const;
    int32_t count() const { return static_cast<int32_t>(menuItems.size()); }

    std::vector<std::shared_ptr<Command>> menuItems;
    int32_t dis = 0;
    int32_t menuH = 0;
    int32_t menuW = 0;
    int32_t menuSelectedItem = 0;
    int32_t menuTemY = 0;
    int32_t menuX = 0;
    int32_t menuY = 0;
    int32_t pa = 0;
    bool showMenu = false;
    bool trans = false;

    // The scroll of the one menu: current, target, step remainder, last velocity, largest.
    static int32_t cmy;
    static int32_t cmtoY;
    static int32_t cmdy;
    static int32_t cmvy;
    static int32_t cmyLim;

    static void reset();

private:
    // Closes the menu and performs row `i` when it is a row of the list.
    void choose(int32_t i);
};
