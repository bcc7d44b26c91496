#pragma once
// The centred list the battle screen shows while paused (one instance, CCanvas::pausemenu), in the
// tabbed frame with big captions. A release on a row highlights it; a release on the highlighted row
// closes the menu and performs it. Render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class Command;
class mGraphics;

class PauseMenu {
public:
    PauseMenu() = default;
    virtual ~PauseMenu() = default;

    // Opens the menu with `items`, row `selected` highlighted.
    virtual void startAt(std::vector<std::shared_ptr<Command>> items, int32_t selected = 0);
    virtual void onPointerPressed(int32_t x, int32_t y, int32_t pointer);
    virtual void onPointerDrag(int32_t x, int32_t y, int32_t pointer) { (void)x, (void)y, (void)pointer; }
    virtual void onPointerRealeased(int32_t x, int32_t y, int32_t pointer);
    virtual void paint(mGraphics& g);
    virtual void update() {}

    // Rows are picked 30 pixels apart on every device.
    static constexpr int32_t PICK_STEP = 30;
    // Row step of the drawing: 30 on touch devices, else 24.
    static int32_t rowStep();

    std::vector<std::shared_ptr<Command>> menuItems;
    int32_t menuH = 0;
    int32_t menuSelectedItem = 0;
    int32_t menuTemY = 0;
    int32_t menuW = 0;
    int32_t menuX = 0;
    int32_t menuY = 0;
    bool isShow = false;
};
