/*
 * Keeps the boards of one area in static state and draws them as a scrolling list whose rows slide
 * in and can be joined. A new list enters through setBoardList, which also derives the scroll
 * limit; show() uses that limit, so the list should be set before it. Drags and keypad moves
 * change only the target cmtoY, and update() brings cmy, which painting and hit tests read,
 * towards it. The centre key and a tap on the selected row both lead to doJoinBoard, which calls
 * join at once or from the password dialog.
 */
#include "screen/BoardListScr.h"

#include <algorithm>
#include <cstdlib>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "effect/Cloud.h"
#include "model/BoardInfo.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"

std::optional<std::vector<std::shared_ptr<BoardInfo>>> BoardListScr::boardList;
std::string BoardListScr::boardName;
int32_t BoardListScr::selected = 0;
int32_t BoardListScr::cmdy = 0;
int32_t BoardListScr::cmtoY = 0;
int32_t BoardListScr::cmvy = 0;
int32_t BoardListScr::cmy = 0;
int32_t BoardListScr::cmyLim = 0;
bool BoardListScr::isOpenBox = false;
bool BoardListScr::isAllowPaintBoard = true;
std::shared_ptr<mImage> BoardListScr::imgMode;
std::shared_ptr<mImage> BoardListScr::lock;

void BoardListScr::setBoardList(std::vector<std::shared_ptr<BoardInfo>> list) {
    boardList = std::move(list);
    // The furthest scroll position: 10 rows with ITEM_HEIGHT 19 on a screen 320 high give 400 + 5
    // + 76 - 320 = 161. A short list makes it negative, so code using it has to hold the scroll at
    // 0 or above.
    cmyLim = ROW_H * rowCount() + 5 + 4 * CScreen::ITEM_HEIGHT - CCanvas::hieght;
}

void BoardListScr::setBoardName(int32_t number, const std::string& name) {
    boardName = Language::area() + ": " + (name.empty() ? std::to_string(number) : name);
}

// An absent list and an empty one both count as 0, so a caller that has found a row below this
// count can dereference boardList.
int32_t BoardListScr::rowCount() {
    return boardList ? static_cast<int32_t>(boardList->size()) : 0;
}

BoardListScr::BoardListScr() {
    nameCScreen = "BoardListScr";
    center = std::make_shared<Command>(Language::join(), IAction::of([this] {
                                           if (rowCount() > 0) doJoinBoard();
                                       }));
    left = std::make_shared<Command>(Language::update(), IAction::of([this] {
                                         CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(), 0);
                                         GameService::gI()->requestBoardList(roomID);
                                     }));
    right = std::make_shared<Command>(Language::close(), IAction::of([] {
                                          isOpenBox = false;
                                          if (CCanvas::roomListScr2) CCanvas::roomListScr2->show();
                                          else if (CCanvas::menuScr) CCanvas::menuScr->show();
                                      }));
}

// Clears the static state; roomID, xList, pa and trans belong to the instance and keep their
// values.
void BoardListScr::reset() {
    boardList.reset();
    boardName.clear();
    selected = 0;
    cmdy = cmtoY = cmvy = cmy = cmyLim = 0;
    isOpenBox = false;
    isAllowPaintBoard = true;
    imgMode.reset();
    lock.reset();
}

void BoardListScr::show() {
    GameScr::loadImages();
    imgMode = GameScr::imgMode;
    lock = GameScr::lock;
    CScreen::show();
    xList = CScreen::w;
    isOpenBox = true;
    selected = 0;
    // The outer max comes last so that a negative cmyLim still gives 0. Setting cmy to the target
    // as well makes the list open without a scroll movement.
    cmtoY = std::max(0, std::min(2 * CScreen::ITEM_HEIGHT - CCanvas::hh, cmyLim));
    cmy = cmtoY;
}

void BoardListScr::moveCamera() {
    if (cmy == cmtoY) return;
    // Each step covers a quarter of the gap, counted in sixteenths: a gap of 100 adds 400, and 400
    // >> 4 moves 25. The remainder stays in cmdy, so a gap of 1 adds 4 per step and closes on the
    // fourth instead of stalling.
    cmvy = (cmtoY - cmy) * 4;
    cmdy += cmvy;
    cmy += cmdy >> 4;
    cmdy &= 15;
}

void BoardListScr::update() {
    Cloud::updateCloud();
    moveCamera();
    // Halves the offset but takes at least 1, so it ends at exactly 0: 15, 8, 4, 2, 1, 0.
    if (isOpenBox && xList >= 1) xList -= std::max(xList / 2, 1);
}

void BoardListScr::paint(mGraphics& g) {
    CScreen::paintDefaultBg(g);
    Cloud::paintCloud(g);
    if (PrepareScr::imgBack)
        for (int32_t x = 0; x <= CCanvas::width; x += 32)
            g.drawImage(PrepareScr::imgBack, x, CCanvas::hieght - 62, 0, false);
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    Font::bigFont.drawString(g, Language::ROOM() + " " + std::to_string(roomID), 10, 3, Font::LEFT);
    g.setColor(0x24496D);
    g.fillRect(0, 25, CCanvas::width, CScreen::ITEM_HEIGHT, false);
    Font::normalYFont.drawString(g, Language::battleArea(), 10, 28, Font::LEFT);
    if (isAllowPaintBoard && boardList) {
        const int32_t dx = 3 * xList;
        g.setClip(0, LIST_TOP, CCanvas::width, CCanvas::hieght - LIST_TOP);
        for (int32_t i = 0; i < rowCount(); ++i) {
            const int32_t r = LIST_TOP + ROW_H * i - cmy;
            // Skips rows wholly outside the list. With cmy 100, row 1 spans -16 to 24 and is
            // skipped, while row 2 spans 24 to 64 and is drawn, the clip cutting off what lies
            // above LIST_TOP.
            if (r + ROW_H < LIST_TOP || r > CCanvas::hieght) continue;
            const BoardInfo& b = *(*boardList)[static_cast<size_t>(i)];
            if (i == selected) {
                g.setColor(0xFFDB49);
                g.fillRect(dx, r, CCanvas::width, ROW_H, false);
            }
            // The icons are stacked in one image, 17 pixels apart, so mode 2 starts at y 34.
            if (imgMode) g.drawRegion(imgMode, 0, 17 * b.mode, 18, 17, 0, dx + 8, r + 11, 0, false);
            const std::string label = b.name.empty() ? Language::area() + " " + std::to_string(b.boardID) : b.name;
            Font::borderFont.drawString(g, label, dx + 30, r + 12, Font::LEFT);
            Font::borderFont.drawString(g, std::to_string(b.nPlayer) + "/" + std::to_string(b.maxPlayer),
                                        dx + CCanvas::width - 3, r + 12, Font::RIGHT);
            const std::string stake = std::to_string(b.money) + Language::xu();
            Font::borderFont.drawString(g, stake, dx + CCanvas::width - 30, r + 12, Font::RIGHT);
            // The stake is right-aligned and varies in length, so the lock's place follows from
            // its measured width plus a gap of 5.
            if (b.isPass && lock)
                g.drawImage(lock, dx + CCanvas::width - 30 - Font::borderFont.getWidth(stake) - 5, r + 11,
                            mGraphics::TOP | mGraphics::RIGHT, false);
        }
        g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    }
    CScreen::paint(g);
}

void BoardListScr::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerDragged(x, y, pointer);
    // The first drag event fixes the scroll position the whole gesture is measured from; the
    // release clears trans for the next one. With pa 50 and pyFirst 200, a finger at y 170 sets
    // the target to 80.
    if (!trans) {
        pa = cmy;
        trans = true;
    }
    cmtoY = std::max(0, std::min(pa + CCanvas::pyFirst[static_cast<size_t>(pointer & 1)] - y, cmyLim));
}

void BoardListScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    trans = false;
    const auto p = static_cast<size_t>(pointer & 1);
    const bool tap = std::abs(x - CCanvas::pxFirst[p]) <= TAP_SLOP && std::abs(y - CCanvas::pyFirst[p]) <= TAP_SLOP;
    // Without the LIST_TOP test, a tap just above the list would select a row, because a small
    // negative offset divided by ROW_H truncates to 0.
    if (!tap || rowCount() == 0 || y < LIST_TOP || y >= CCanvas::hieght - CScreen::cmdH) return;
    const int32_t row = (cmy + y - LIST_TOP) / ROW_H;
    if (row < 0 || row >= rowCount()) return;
    // show() selects row 0, so a single tap on the first row of a newly shown list already joins
    // it.
    if (row == selected) doJoinBoard();
    else selected = row;
}

bool BoardListScr::keypadNav(int direction) {
    const int32_t count = rowCount();
    if (count == 0 || (direction != UP && direction != DOWN)) return false;
    selected = direction == UP ? (selected - 1 < 0 ? count - 1 : selected - 1) : (selected + 1 >= count ? 0 : selected + 1);
    // The upper bound is raised to 0 because std::clamp needs a range that is not reversed, and
    // cmyLim is negative for a short list.
    cmtoY = std::clamp(ROW_H * selected + 80 - CCanvas::hh, 0, std::max(0, cmyLim));
    return true;
}

void BoardListScr::join(int8_t board, const std::string& password) {
    PrepareScr::currentRoom = roomID;
    GameService::gI()->joinBoard(roomID, board, password);
    CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(), 0);
}

void BoardListScr::doJoinBoard() {
    if (selected < 0 || selected >= rowCount()) return;
    const BoardInfo& b = *(*boardList)[static_cast<size_t>(selected)];
    setBoardName(b.boardID, b.name);
    // The number is copied because the password callback runs later, when boardList may have been
    // replaced and b would no longer be valid.
    const int8_t board = b.boardID;
    if (!b.isPass) {
        join(board, "");
        return;
    }
    const auto& dlg = CCanvas::inputDlg;
    if (!dlg) return;
    // The password is typed in a masked field.
    dlg->setInfo("Khu " + std::to_string(board) + " có mật khẩu. Nhập mật khẩu:", IAction::of([this, board] {
                     const auto& input = CCanvas::inputDlg;
                     const std::string text = input && input->tfInput ? input->tfInput->getText() : std::string();
                     CCanvas::endDlg();
                     join(board, text);
                 }),
                 IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_TYPE_PASSWORD);
    dlg->show();
}
