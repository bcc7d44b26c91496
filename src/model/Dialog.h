#pragma once
// The base of the modal dialogs. While CCanvas::currentDialog holds one, the canvas paints it over
// the current screen, updates it on every logic step and routes keys and touches to it instead of
// the screen. A dialog has up to three soft-key commands, drawn as captions along the bottom (no
// command bar, no pressed look) and fired by a release in their zones or by the fire and soft keys.
// Dialogs are long-lived objects of the canvas, always made with std::make_shared. Render thread only.

#include <cstdint>
#include <memory>

class Command;
class mGraphics;

class Dialog : public std::enable_shared_from_this<Dialog> {
public:
    Dialog() = default;
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    virtual void update() {}
    // The soft-key captions; subclasses draw their box first.
    virtual void paint(mGraphics& g);
    virtual void keyPress(int32_t keyCode) { (void)keyCode; }
    virtual void onPointerPressed(int32_t x, int32_t y, int32_t pointer) { (void)x, (void)y, (void)pointer; }
    // Fires the commands: centre, then left, then right.
    virtual void onPointerReleased(int32_t x, int32_t y, int32_t pointer);
    virtual void onInputHolder(int32_t x, int32_t y, int32_t pointer) { (void)x, (void)y, (void)pointer; }
    // Makes the dialog current; closes it (CCanvas::endDlg calls close, then clears the dialog).
    virtual void show() = 0;
    virtual void close() = 0;

    std::shared_ptr<Command> center, left, right;

protected:
    std::shared_ptr<Dialog> self() { return shared_from_this(); }
};
