/*
 * Draws a small badge near the right edge of the canvas, a letter image beside a count, and turns
 * a release inside its box into showing the message screen. The images are static and shared by
 * all badges; the constructor takes them from GameScr when neither is held, which is also how they
 * come back after reset.
 */
#include "model/MsgPopup.h"

#include <string>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "model/Font.h"
#include "screen/GameScr.h"
#include "screen/MsgScreen.h"

std::array<std::shared_ptr<mImage>, 2> MsgPopup::imgMsg;

MsgPopup::MsgPopup() {
    if (!imgMsg[0] && !imgMsg[1]) imgMsg = GameScr::imgMsg;
}

void MsgPopup::reset() {
    imgMsg = {};
}

int32_t MsgPopup::boxX() {
    return CCanvas::width - 60;
}

void MsgPopup::paint(mGraphics& g) {
    // Undoes any translation left by earlier drawing, so the positions below count from the canvas
    // corner.
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    g.setColor(0xD9E1F1);
    g.fillRoundRect(boxX(), BOX_Y, BOX_W, BOX_H, 6, 6, true);
    g.setColor(0x4772D5);
    g.fillRect(CCanvas::width - 58, 7, 30, 16, true);
    g.drawImage(imgMsg[0], CCanvas::width - 56, 9, mGraphics::TOP | mGraphics::LEFT, true);
    Font::normalFont.drawString(g, std::to_string(nMessage), CCanvas::width - 32, 9, Font::CENTER);
}

void MsgPopup::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    (void)y;
    if (!CCanvas::isPointer(boxX(), BOX_Y, BOX_W, BOX_H, pointer)) return;
    if (const std::shared_ptr<MsgScreen> inbox = CCanvas::msgScr) inbox->show(CCanvas::curScr);
}
