/*
 * Lays maps out as a scrolling grid and sends the chosen one to the server. The selection is an
 * index among the shown maps, and mapPosition turns it into a place in the full map list for
 * thumbnails, names and the message sent. init derives the columns, the row count and the scroll
 * limit that painting, dragging and key movement then rely on. Input changes the scroll target
 * cmtoY, and moveCamera brings the drawn scroll cmy towards it step by step.
 */
#include "screen/RoomListScr.h"

#include <algorithm>
#include <exception>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/PrepareScr.h"

int32_t RoomListScr::curMapIndex = 0;

RoomListScr::RoomListScr() {
    nameCScreen = "RoomListScr";
}

int32_t RoomListScr::offset() const {
    // With 30 maps of which 5 are boss maps the offset is 25, so shown index 0 is map 25. Outside
    // a boss room shown indexes and map positions are the same.
    return isBoss ? std::max<int32_t>(0, MM::NUM_MAP - static_cast<int32_t>(PrepareScr::mapBossID.size())) : 0;
}

int32_t RoomListScr::mapPosition(int32_t i) const {
    return offset() + i;
}

void RoomListScr::init() {
    const auto bossMaps = static_cast<int32_t>(PrepareScr::mapBossID.size());
    NUMB = isBoss ? bossMaps : std::max<int32_t>(0, MM::NUM_MAP - bossMaps);
    // At least one column, because the column count is a divisor below and in the painting.
    nBoardPerLine = std::max(1, CScreen::w / CELL_W);
    defX = (CScreen::w - nBoardPerLine * CELL_W) / 2 + 40;
    dis = CScreen::h - (CScreen::cmdH + 5);
    // Rounds up so that a part-filled last row counts: 10 maps in 4 columns make 3 rows.
    numH = NUMB / nBoardPerLine + (NUMB % nBoardPerLine != 0 ? 1 : 0);
    curMapIndex = NUMB / 2;
    center = std::make_shared<Command>(Language::select(), IAction::of([this] { doSelect(); }));
    right = std::make_shared<Command>(Language::close(), IAction::of([] {
                                          if (CCanvas::prepareScr) CCanvas::prepareScr->show();
                                      }));
    left.reset();
    cmyLim = std::max(0, CELL_H * numH + 40 - dis);
    // Comes last because it needs the column count, the selection and the scroll limit set above.
    setCamY();
}

void RoomListScr::show() {
    init();
    CScreen::show();
}

void RoomListScr::setCamY() {
    // A row's cells are centred at CELL_H * row + 60, so taking off half the screen height brings
    // the row near the middle.
    const int32_t t = CELL_H * (curMapIndex / nBoardPerLine) + CScreen::cmdH - CScreen::h / 2 + 60;
    cmtoY = std::clamp(t, 0, std::max(0, cmyLim));
    // At either end of the list the view jumps instead of gliding, which spares a long scroll when
    // LEFT or RIGHT wraps round.
    if (curMapIndex == 0 || curMapIndex == NUMB - 1) cmy = cmtoY;
}

void RoomListScr::mainLoop() {
    moveCamera();
}

void RoomListScr::moveCamera() {
    if (cmy == cmtoY) return;
    // Moves about a quarter of the remaining distance per call. cmdy counts sixteenths of a pixel
    // and carries the rest over: a distance of 10 adds 40, which moves 2 pixels and leaves 8.
    // Without the carried rest the last few pixels would never be covered.
    cmvy = (cmtoY - cmy) * 4;
    cmdy += cmvy;
    cmy += cmdy >> 4;
    cmdy &= 15;
}

void RoomListScr::paint(mGraphics& g) {
    paintDefaultBg(g);
    g.translate(0, -cmy);
    for (int32_t i = 0; i < NUMB; ++i) {
        const int32_t cx = defX + CELL_W * (i % nBoardPerLine);
        const int32_t cy = CELL_H * (i / nBoardPerLine) + 60;
        // The try block is inside the loop, so a cell that throws is logged and the remaining
        // cells are still drawn.
        try {
            if (i == curMapIndex) {
                g.setColor(0x3838C2);
                g.fillRect(cx - 45, cy - 30, 90, 60, false);
            }
            g.setColor(0xFFFFFF);
            g.fillRect(cx - 39, cy - 24, 78, 48, false);
            const auto pos = static_cast<size_t>(mapPosition(i));
            if (pos < PrepareScr::imgMap.size() && PrepareScr::imgMap[pos]) {
                g.drawImage(PrepareScr::imgMap[pos], cx, cy, mGraphics::HCENTER | mGraphics::VCENTER, false);
                if (PrepareScr::khungMap)
                    g.drawImage(PrepareScr::khungMap, cx, cy, mGraphics::HCENTER | mGraphics::VCENTER, false);
            }
        } catch (const std::exception& e) {
            CRes::warn(std::string("map cell: ") + e.what());
        }
    }
    // Undoes the scroll so that the title bar and the soft keys stay fixed on the screen.
    g.translate(0, cmy);
    g.setColor(0x114CBB);
    g.fillRect(0, 0, CCanvas::width, 20, false);
    const auto pos = static_cast<size_t>(mapPosition(curMapIndex));
    const std::string name = NUMB > 0 && pos < MM::mapName.size() ? MM::mapName[pos] : std::string();
    Font::borderFont.drawString(g, std::to_string(curMapIndex + 1) + ". " + name, CScreen::w / 2, 2, Font::CENTER);
    CScreen::paint(g);
}

void RoomListScr::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void RoomListScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    // A release that ends a drag selects nothing.
    if (trans) {
        trans = false;
        return;
    }
    if (NUMB < 1) return;
    const int32_t column = (x - 10) / CELL_W;
    const int32_t row = (cmtoY + y - (CScreen::ITEM_HEIGHT + 5)) / CELL_H;
    const int32_t index = row * nBoardPerLine + column;
    // Tested before the selection moves, so a double click acts on a map that was already
    // selected.
    if (index == curMapIndex && CCanvas::isDoubleClick) {
        if (center) center->perform();
        else if (left) left->perform();
    }
    // A tap beyond the last map selects the last one: with 10 maps, index 11 becomes 9.
    curMapIndex = std::clamp(index, 0, NUMB - 1);
}

void RoomListScr::onPointerDragged(int32_t, int32_t y, int32_t pointer) {
    // The first drag event stores the scroll as an anchor, and later events measure from it. Off
    // the PC a finger travel of 20 pixels scrolls 60.
    if (!trans) {
        pa = cmy;
        trans = true;
        if (!CCanvas::isPc()) speed = 3;
    }
    const int32_t startY = CCanvas::pyFirst[static_cast<size_t>(pointer & 1)];
    cmtoY = std::clamp(pa + speed * (startY - y), 0, std::max(0, cmyLim));
}

bool RoomListScr::keypadNav(int direction) {
    if (NUMB < 1 || nBoardPerLine < 1) return false;
    switch (direction) {
        // LEFT and RIGHT wrap round the list, while UP and DOWN stay put when the target cell
        // doesn't exist. With 10 maps in 4 columns, DOWN from 7 would be 11 and is ignored.
        case LEFT: curMapIndex = curMapIndex - 1 < 0 ? NUMB - 1 : curMapIndex - 1; break;
        case RIGHT: curMapIndex = curMapIndex + 1 >= NUMB ? 0 : curMapIndex + 1; break;
        case UP:
            if (curMapIndex - nBoardPerLine >= 0) curMapIndex -= nBoardPerLine;
            break;
        case DOWN:
            if (curMapIndex + nBoardPerLine < NUMB) curMapIndex += nBoardPerLine;
            break;
        default: return false;
    }
    setCamY();
    return true;
}

void RoomListScr::doSelect() {
    CCanvas::startWaitDlg(Language::starting());
    // An empty map list offers nothing to choose: no index outside it is ever sent.
    if (curMapIndex < 0 || curMapIndex >= NUMB) return;
    const auto position = static_cast<int8_t>(mapPosition(curMapIndex));
    if (position == -1) return;
    // Sends the place in the full map list, not the shown index.
    GameService::gI()->mapSelect(position);
    CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(), 0);
}
