/*
 * Lays out a list of commands, scrolls it and performs the chosen one. startAt sizes the box and
 * sets the scroll limit; after that, keys, drags and the keypad mostly move only the target cmtoY,
 * and update eases cmy toward it frame by frame. Painting uses cmy, while a tap is matched to a
 * row through cmtoY. Every choice goes through choose, which closes the menu before the command
 * runs. The scroll values are static, so startAt resets position and target on each opening.
 */
#include "model/Menu.h"

#include <algorithm>
#include <cstdlib>

#include "CLib/mGraphics.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/Language.h"
#include "network/Command.h"
#include "screen/CScreen.h"

int32_t Menu::cmy = 0;
int32_t Menu::cmtoY = 0;
int32_t Menu::cmdy = 0;
int32_t Menu::cmvy = 0;
int32_t Menu::cmyLim = 0;

namespace {
constexpr int32_t HIGHLIGHT = CRes::COLOR_FOCUS_MENU;
constexpr size_t KEY_UP = 2, KEY_DOWN = 8, KEY_FIRE = 5, KEY_LEFT_SOFT = 12, KEY_RIGHT_SOFT = 13;
}  // namespace

void Menu::reset() {
    cmy = cmtoY = cmdy = cmvy = cmyLim = 0;
}

int32_t Menu::rowH() const {
    return CScreen::ITEM_HEIGHT + dis;
}

int32_t Menu::scrollFor(int32_t i) const {
    // With rows 20 high, row 5 asks for 60, leaving two rows above it; rows 0 to 2 give 0, and the
    // end of the list caps the rest at cmyLim.
    return std::clamp(rowH() * (i - 2), 0, std::max(0, cmyLim));
}

void Menu::startAt(std::vector<std::shared_ptr<Command>> items, int32_t position) {
    menuItems = std::move(items);
    dis = CCanvas::isTouch ? 10 : 0;
    const int32_t n = count();
    const int32_t row = rowH();

    int32_t widest = 0;
    for (const auto& item : menuItems) {
        if (item) widest = std::max(widest, Font::normalFont.getWidth(item->caption));
    }
    menuW = std::max(widest + 10, 115);
    menuH = row * n + 4;
    if (position == 0) {
        menuX = 2;
    } else if (position == 1) {
        menuX = CCanvas::width - menuW - 2;
    } else {
        menuX = CCanvas::width / 2 - menuW / 2;
    }
    menuY = CCanvas::hieght - 27 - menuH - dis;
    // Differs from the final menuY until update copies that over, which is what holds the rows
    // back in paintMenu.
    menuTemY = CCanvas::hieght - row;

    // Touch screens show as many rows as fit above the command bar, others 7. Ten rows of height
    // 20 without touch give a box 144 high and a scroll limit of 60.
    const int32_t maxRows = CCanvas::isTouch ? (CCanvas::hieght - 10 - CScreen::cmdH) / row : 7;
    if (n > maxRows) {
        menuY = CCanvas::hieght - 31 - row * maxRows - dis;
        menuH = row * maxRows + 4;
    }
    if (!CCanvas::isTouch && CCanvas::hieght <= 199) menuY += 10;

    showMenu = true;
    menuSelectedItem = 0;
    cmyLim = std::max(0, row * (n - maxRows));
    cmtoY = cmy = 0;
}

void Menu::moveCamera() {
    if (cmy == cmtoY) return;
    // Works in sixteenths of a pixel, covering about a quarter of the distance per step. A
    // distance of 10 adds 40: cmy moves 2 and 8 stays in cmdy. Without that remainder, a distance
    // of 1 to 3 downwards would add less than 16 each time and never close.
    cmvy = java::mul(java::sub(cmtoY, cmy), 4);
    cmdy = java::add(cmdy, cmvy);
    cmy = java::add(cmy, cmdy >> 4);
    cmdy &= 15;
}

void Menu::update() {
    moveCamera();
    menuTemY = menuY;
    // Past an end, the list springs back once it has nearly come to rest.
    if (std::abs(cmtoY - cmy) <= 14 && cmy < 0) cmtoY = 0;
    if (std::abs(cmtoY - cmy) <= 9 && cmy > cmyLim) cmtoY = cmyLim;
}

void Menu::choose(int32_t i) {
    // Closed before performing, so a command that opens this menu again finds its new list still
    // showing.
    showMenu = false;
    if (i < 0 || i >= count()) return;
    // The local pointer keeps the command alive even if performing it replaces menuItems.
    if (const std::shared_ptr<Command> command = menuItems[static_cast<size_t>(i)]) command->perform();
}

void Menu::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    (void)y;
    auto& keys = CCanvas::keyPressed;
    const int32_t n = count();
    if (keys[KEY_UP]) {
        // Wraps at the ends: with 5 rows, up from row 0 lands on row 4.
        if (n > 0) menuSelectedItem = menuSelectedItem <= 0 ? n - 1 : menuSelectedItem - 1;
        cmtoY = scrollFor(menuSelectedItem);
    } else if (keys[KEY_DOWN]) {
        if (n > 0) menuSelectedItem = menuSelectedItem >= n - 1 ? 0 : menuSelectedItem + 1;
        cmtoY = scrollFor(menuSelectedItem);
    } else if (keys[KEY_FIRE] || keys[KEY_LEFT_SOFT] ||
               CScreen::getCmdPointerPressed(CScreen::CMD_CENTER, pointer, true) ||
               CScreen::getCmdPointerPressed(CScreen::CMD_LEFT, pointer, true)) {
        choose(menuSelectedItem);
    } else if (keys[KEY_RIGHT_SOFT] || CScreen::getCmdPointerPressed(CScreen::CMD_RIGHT, pointer, true)) {
        showMenu = false;
    }
    trans = false;
    // Clears the keys so that a press handled here is not acted on twice.
    CScreen::clearKey();
}

void Menu::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    trans = false;
    // A release outside the box dismisses the menu without performing anything.
    if (!CCanvas::isPointer(menuX, menuY, menuW, menuH, pointer)) {
        showMenu = false;
        return;
    }
    // The scroll is added back to find the row: 95 pixels below the top, scrolled by 60, with rows
    // 30 high, is 155 / 30, row 5.
    const int32_t row = java::div(java::add(java::sub(y, menuTemY), cmtoY), rowH());
    // A tap below the last row (the list can be shorter than its box) does nothing.
    if (row < 0 || row >= count()) return;
    if (row == menuSelectedItem) {
        choose(row);
    } else {
        menuSelectedItem = row;
    }
}

void Menu::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    (void)x;
    if (pointer < 0 || pointer >= static_cast<int32_t>(CCanvas::pyFirst.size())) return;
    if (!trans) {
        // The scroll at the start of the drag is kept, and each move is measured from the first
        // touch, so steps do not add up twice: from 40, a finger going from 200 to 170 gives 70.
        pa = cmy;
        trans = true;
    }
    cmtoY = pa + (CCanvas::pyFirst[static_cast<size_t>(pointer)] - y);
    cmtoY = std::max(0, std::min(cmtoY, cmyLim));
    // With the first or last row selected, the list follows the finger at once instead of easing.
    if (menuSelectedItem == 0 || menuSelectedItem == count() - 1) cmy = cmtoY;
}

void Menu::keypadMove(int32_t delta) {
    const int32_t n = count();
    if (n == 0) return;
    // The sum is 64-bit so a large delta cannot overflow. The remainder keeps the sign: of 5 rows,
    // row 1 moved by -3 gives -2, then 3.
    int64_t next = (static_cast<int64_t>(menuSelectedItem) + delta) % n;
    if (next < 0) next += n;
    menuSelectedItem = static_cast<int32_t>(next);
    cmtoY = scrollFor(menuSelectedItem);
    trans = false;
}

void Menu::keypadSelect() {
    choose(menuSelectedItem);
    CScreen::clearKey();
}

void Menu::keypadClose() {
    showMenu = false;
    CScreen::clearKey();
}

void Menu::paintMenu(mGraphics& g) {
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    CScreen::paintDefaultPopup(menuX - 2, menuY - 6, menuW, menuH + 12, g);
    g.translate(menuX + 5, menuTemY + 2);
    g.setClip(-5, 0, menuW, menuH);
    // Shifted after the clip is set, so the rows scroll while the visible window stays put.
    g.translate(0, -cmy);

    const bool touch = CCanvas::isTouch;
    const int32_t off = touch ? 5 : 0;
    const int32_t row = rowH();
    // Rows show once the list has settled at its place (the first update after opening).
    const bool settled = menuY == menuTemY;
    for (int32_t i = 0; i < count(); ++i) {
        if (!settled) break;
        if (i == menuSelectedItem) {
            g.setColor(HIGHLIGHT);
            if (touch) {
                // Touch rows are 10 taller than the item height and this bar 8 taller, leaving one
                // pixel free above and below.
                g.fillRect(0, i * row + off - 4, menuW - 14, CScreen::ITEM_HEIGHT + 8, true);
            } else {
                g.fillRect(0, i * row + off, menuW - 14, CScreen::ITEM_HEIGHT, true);
            }
        }
        if (const auto& item = menuItems[static_cast<size_t>(i)]) {
            Font::normalFont.drawString(g, item->caption, 5, i * row + off + 3, Font::LEFT);
        }
    }

    g.translate(-g.getTranslateX(), -g.getTranslateY());
    // Lifts the list's clip, which would otherwise cut off the captions at the bottom of the
    // screen.
    g.setClip(-1000, -1000, 2000, 2000);
    const int32_t y = CCanvas::hieght - Font::normalFont.getHeight() - (touch ? 12 : 3);
    Font::normalFont.drawString(g, Language::select(), 5, y, Font::LEFT);
    Font::normalFont.drawString(g, Language::no(), CCanvas::width - 5, y, Font::RIGHT);
}
