/*
 * Lays out, draws and operates a centred list of commands. startAt measures the captions and fixes
 * the box, which paint and the release handler then share, so a change of canvas size shows only
 * after another startAt. Choosing takes two releases: the first moves the highlight, the second on
 * the same row closes the menu and runs the command.
 */
#include "model/PauseMenu.h"

#include <algorithm>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "network/Command.h"
#include "screen/CScreen.h"

int32_t PauseMenu::rowStep() {
    return CCanvas::isTouch ? 30 : 24;
}

void PauseMenu::startAt(std::vector<std::shared_ptr<Command>> items, int32_t selected) {
    menuItems = std::move(items);
    const int32_t n = static_cast<int32_t>(menuItems.size());
    int32_t widest = 0;
    for (const auto& item : menuItems) {
        if (item) widest = std::max(widest, Font::bigFont.getWidth(item->caption));
    }
    // A null item keeps its row but adds no width; the box is at least 100 wide.
    menuW = std::max(widest + 10, 100);
    menuH = rowStep() * n + 4;
    menuX = CCanvas::width / 2 - menuW / 2;
    menuY = (CCanvas::hieght - menuH) / 2;
    menuTemY = CCanvas::hieght - 24;
    isShow = true;
    // An index outside the list, or an empty list, falls back to row 0.
    menuSelectedItem = selected >= 0 && selected < n ? selected : 0;
}

void PauseMenu::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    (void)y;
    (void)pointer;
    CScreen::clearKey();
}

void PauseMenu::onPointerRealeased(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    if (!CCanvas::isPointer(menuX, menuY, menuW, menuH, pointer)) return;
    const int32_t row = (y - menuY) / PICK_STEP;
    // The box is 4 pixels taller than its rows: with three touch rows menuH is 94, and a release
    // 92 down gives row 3, which is rejected here.
    if (row < 0 || row >= static_cast<int32_t>(menuItems.size())) return;
    if (row != menuSelectedItem) {
        menuSelectedItem = row;
        return;
    }
    // Closed before the command runs, so a command that calls startAt again leaves its new menu
    // open.
    isShow = false;
    if (const std::shared_ptr<Command> command = menuItems[static_cast<size_t>(row)]) command->perform();
}

void PauseMenu::paint(mGraphics& g) {
    if (CCanvas::isDebugging()) {
        g.setColor(CRes::LIGHT_BLUE_COMMAND);
        g.fillRect(menuX, menuY, menuW, menuH, false);
    }
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    CScreen::paintBorderRect(g, menuY - 25, 4, menuH + 25, "");
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    const int32_t r = rowStep();
    for (int32_t i = 0; i < static_cast<int32_t>(menuItems.size()); ++i) {
        if (i == menuSelectedItem) {
            g.setColor(CRes::COLOR_FOCUS_MENU);
            g.fillRect(CCanvas::width / 2 - 85, menuY + i * r - 1, 170, 24, true);
        }
        if (const auto& item = menuItems[static_cast<size_t>(i)]) {
            Font::bigFont.drawString(g, item->caption, CCanvas::hw, menuY + i * r, Font::CENTER);
        }
    }
}
