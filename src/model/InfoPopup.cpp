/*
 * Moves the front notice leftward until it has left the screen, then drops it and starts the next
 * at the right edge; one x and one lim serve whichever notice is in front.
 */
#include "model/InfoPopup.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "model/Font.h"
#include "screen/GameScr.h"

void InfoPopup::setInfo(const std::string& text) {
    // Tested before the push: later notices are measured by update when they reach the front.
    if (list.empty()) lim = -Font::normalFont.getWidth(text);
    list.push_back(text);
    if (list.size() == 1) x = CCanvas::width;
}

void InfoPopup::show() {
    for (int32_t i = 0; i < CCanvas::arrPopups.size(); ++i) {
        if (dynamic_cast<InfoPopup*>(CCanvas::arrPopups.elementAt(i).get())) return;
    }
    Popup::show();
}

void InfoPopup::update() {
    x -= STEP;
    // With width 240 and a 100-pixel text, lim is -100 and step 171 brings x to -102, which ends
    // it.
    if (x >= lim) return;
    x = CCanvas::width;
    if (!list.empty()) list.pop_front();
    if (!list.empty()) {
        lim = -Font::normalFont.getWidth(list.front());
    } else {
        hide();
    }
}

void InfoPopup::paint(mGraphics& g) {
    if (list.empty()) return;
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    g.setClip(0, 0, CCanvas::width, 50);
    g.translate(x, 0);
    // Below the battle screen's top bar, else at the very top.
    const bool battle = CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr;
    const int32_t y = battle ? 20 : 2;
    Font::borderFont.drawString(g, list.front(), 10, y, Font::LEFT);
}
