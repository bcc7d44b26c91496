/*
 * Shows a titled notice box in place of a page and gives the right key a way back. The constructor
 * ties that key to goBack, which picks the screen to return to, while paint draws the background,
 * then the box and its texts, and last the base screen's own layer.
 */
#include "screen/StandInScreen.h"

#include <utility>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "network/Command.h"
#include "screen/MenuScr.h"

const std::string& StandInScreen::notice() {
    static const std::string text = "Chức năng này sắp ra mắt.";
    return text;
}

StandInScreen::StandInScreen(std::string title_) : title(std::move(title_)) {
    nameCScreen = title;
    right = std::make_shared<Command>(Language::back(), IAction::of([this] { goBack(); }));
}

void StandInScreen::goBack() {
    std::shared_ptr<CScreen> back = lastSCreen;
    // A slot that holds this very screen counts as empty, otherwise the back key would show the
    // same page again.
    if (!back || back.get() == this) back = CCanvas::menuScr;
    if (back) back->show();
}

void StandInScreen::paint(mGraphics& g) {
    paintDefaultBg(g);
    // Below a width of 260 the box leaves 20 pixels on each side: w = 240 gives 200.
    const int32_t boxW = w - 40 < 220 ? w - 40 : 220;
    const int32_t boxH = 3 * ITEM_HEIGHT + 20;
    const int32_t x = (w - boxW) / 2;
    const int32_t y = (h - cmdH - boxH) / 2;
    paintDefaultPopup(x, y, boxW, boxH, g);
    Font::borderFont.drawString(g, title, w / 2, y + 12, Font::CENTER);
    Font::normalFont.drawString(g, notice(), w / 2, y + 12 + 2 * ITEM_HEIGHT, Font::CENTER);
    CScreen::paint(g);
}
