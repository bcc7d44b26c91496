#include "model/Dialog.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "model/Font.h"
#include "network/Command.h"
#include "screen/CScreen.h"

namespace {

// Fires one soft key when its key entry is set or the release has just clicked in its zone.
void fire(size_t keyIndex, int32_t key, int32_t pointer, const std::shared_ptr<Command>& command) {
    if (!CCanvas::keyPressed[keyIndex] && !CScreen::getCmdPointerPressed(key, pointer, true)) return;
    CCanvas::keyPressed[keyIndex] = false;
    // A local hold: the action may refill the dialog's commands.
    if (const std::shared_ptr<Command> held = command) held->perform();
}

}  // namespace

void Dialog::paint(mGraphics& g) {
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    const int32_t y = CCanvas::hieght - Font::normalFont.getHeight() - (CCanvas::isTouch ? 10 : 3);
    if (left) Font::normalFont.drawString(g, left->caption, 5, y, Font::LEFT);
    if (center) Font::normalFont.drawString(g, center->caption, CCanvas::hw, y, Font::CENTER);
    if (right) Font::normalFont.drawString(g, right->caption, CCanvas::width - 5, y, Font::RIGHT);
}

void Dialog::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    (void)y;
    const std::shared_ptr<Dialog> keep = weak_from_this().lock();
    fire(5, CScreen::CMD_CENTER, pointer, center);
    fire(12, CScreen::CMD_LEFT, pointer, left);
    fire(13, CScreen::CMD_RIGHT, pointer, right);
}
