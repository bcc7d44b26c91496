#pragma once
// The base of the non-modal overlays the canvas keeps in CCanvas::arrPopups, paints after the
// dialogs (in list order) and updates every logic step. A popup is live while it is in that list.
// Popups are made with std::make_shared (show() puts a shared handle to itself in the list).
// Render thread only.

#include <cstdint>
#include <memory>

class mGraphics;

class Popup : public std::enable_shared_from_this<Popup> {
public:
    Popup() = default;
    virtual ~Popup() = default;
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    virtual void paint(mGraphics& g) { (void)g; }
    virtual void update() {}
    // Appends the popup to the canvas's list unless it is there already.
    virtual void show();
    // Moves the popup to the end of the list (painted on top).
    virtual void showSingle();
    virtual void keyPress(int32_t keyCode) { (void)keyCode; }
    virtual void onPointerDragged(int32_t x, int32_t y, int32_t pointer) { (void)x, (void)y, (void)pointer; }
    virtual void onPointerPressed(int32_t x, int32_t y, int32_t pointer) { (void)x, (void)y, (void)pointer; }
    virtual void onPointerReleased(int32_t x, int32_t y, int32_t pointer) { (void)x, (void)y, (void)pointer; }
    // Removes the popup from the list when it is there.
    virtual void hide();

    // Whether the popup is in the canvas's list.
    bool isShowing() const;
};
