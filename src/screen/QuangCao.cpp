/*
 * Shows a text kept in static fields. Painting draws the lines that getCommand has wrapped, so
 * getCommand must run again after the text or the screen width changes.
 */
#include "screen/QuangCao.h"

#include "coreLG/CCanvas.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "network/Command.h"
#include "screen/MenuScr.h"

std::string QuangCao::content;
std::string QuangCao::link;
std::optional<std::vector<std::string>> QuangCao::contents;

QuangCao::QuangCao() {
    nameCScreen = " QuangCao screen!";
}

void QuangCao::getCommand() {
    // The 30 pixels taken off leave a margin of 15 on either side of the centred lines.
    contents = Font::borderFont.splitFontBStrInLine(content, CCanvas::width - 30);
    left.reset();
    right = std::make_shared<Command>("Thoát", IAction::of([] {
                                          if (CCanvas::menuScr) CCanvas::menuScr->show();
                                      }));
    center = std::make_shared<Command>("Tải game", IAction::of([] {}));
}

void QuangCao::paint(mGraphics& g) {
    paintDefaultBg(g);
    if (contents) {
        int32_t y = 30;
        for (const auto& line : *contents) {
            Font::borderFont.drawString(g, line, CCanvas::width / 2, y, Font::CENTER);
            y += 20;
        }
    }
    CScreen::paint(g);
}

void QuangCao::reset() {
    // These fields are static and outlive the screen object.
    content.clear();
    link.clear();
    contents.reset();
}
