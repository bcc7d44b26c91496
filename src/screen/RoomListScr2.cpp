/*
 * Shows a scrolling list in which caption rows, marked by id -1, stand between rows that can be
 * entered. setRoomList installs the rows and derives the scroll limit from their heights;
 * painting, tapping and key movement then use the same row heights. Taps and keys move the
 * selection past captions, and doSelectRoom reads isEmptyRoom to decide whether a row leads to a
 * board list or straight to a board. As in a usual eased scroll, input sets cmtoY and moveCamera
 * moves cmy after it.
 */
#include "screen/RoomListScr2.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "effect/Cloud.h"
#include "CLib/Image.h"
#include "CLib/mSystem.h"
#include "codec/Utf.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/RoomInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/BoardListScr.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"

std::optional<std::vector<std::string>> RoomListScr2::roomLevelText;
std::shared_ptr<Command> RoomListScr2::findRoom;
std::shared_ptr<mImage> RoomListScr2::imgIcon;
std::shared_ptr<mImage> RoomListScr2::imgTrs;

namespace {

// The search waits this long for the join answer before giving up.
constexpr int64_t SEARCH_JOIN_WAIT_MS = 10000;

// A decimal 32-bit number, or nothing.
std::optional<int32_t> parseInt32(const std::string& text) {
    // The whole text must be a number: "12" gives 12, while "12a" stops at the letter and gives
    // nothing.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll reports overflow through errno but doesn't clear it on success, so an older error
    // would otherwise spoil a valid number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string typedText() {
    const auto& dlg = CCanvas::inputDlg;
    // A missing dialog or field reads as empty text, which both prompts treat as nothing entered.
    return dlg && dlg->tfInput ? dlg->tfInput->getText() : std::string();
}

// The lists share the menu background: the sky, the clouds and the ground strip along the bottom.
void paintLobbyBackground(mGraphics& g) {
    CScreen::paintDefaultBg(g);
    Cloud::paintCloud(g);
    if (PrepareScr::imgBack)
        for (int32_t x = 0; x <= CCanvas::width; x += 32)
            g.drawImage(PrepareScr::imgBack, x, CCanvas::hieght - 62, 0, false);
}

}  // namespace

std::string RoomListScr2::roomTypeName(int32_t type) {
    // The sign is tested before the cast, since a negative type would become a huge index. A
    // missing, short or empty server caption falls through to the built-in names.
    if (roomLevelText && type >= 0 && static_cast<size_t>(type) < roomLevelText->size() &&
        !(*roomLevelText)[static_cast<size_t>(type)].empty())
        return (*roomLevelText)[static_cast<size_t>(type)];
    static const std::array<const char*, 7> builtIn = {
        "PHÒNG SƠ CẤP", "PHÒNG TRUNG CẤP", "PHÒNG VIP",     "PHÒNG KHÔNG ITEM",
        "PHÒNG TỰ DO",  "PHÒNG ĐẤU TRÙM",  "PHÒNG ĐẤU ĐỘI",
    };
    if (type >= 0 && static_cast<size_t>(type) < builtIn.size()) return builtIn[static_cast<size_t>(type)];
    return "PHÒNG";
}

RoomListScr2::RoomListScr2() {
    nameCScreen = "RoomListScr2";
    // Shared by the class: made by the first screen object, and made again by the next one
    // constructed after reset.
    if (!findRoom) findRoom = std::make_shared<Command>(Language::findArea(), IAction::of([] { askAreaNumber(); }));
    // Captures this, so the command must not be performed after the screen is gone.
    center = std::make_shared<Command>(Language::enter(), IAction::of([this] { doSelectRoom(); }));
    left = std::make_shared<Command>("Menu", IAction::of([] {
                                         // Built anew each time the menu opens. The first argument
                                         // of requestEmptyRoom tells the uses apart in this code:
                                         // 0 here for the refresh, 1 for a new board, 2 for a
                                         // search by number.
                                         auto refresh = std::make_shared<Command>(Language::update(), IAction::of([] {
                                                                                      GameService::gI()->requestEmptyRoom(0, 0, "");
                                                                                      CCanvas::startWaitDlg(Language::pleaseWait());
                                                                                  }));
                                         CCanvas::menu->startAt({refresh, findRoom}, 0);
                                     }));
    right = std::make_shared<Command>(Language::close(), IAction::of([] {
                                          CCanvas::curScr.reset();
                                          if (CCanvas::menuScr) CCanvas::menuScr->show();
                                      }));
}

void RoomListScr2::reset() {
    roomLevelText.reset();
    findRoom.reset();
    imgIcon.reset();
    imgTrs.reset();
}

bool RoomListScr2::isCaption(int32_t i) const {
    // An index outside the list isn't a caption, so rowHeight gives it the height of an ordinary
    // row.
    return i >= 0 && static_cast<size_t>(i) < roomList.size() && roomList[static_cast<size_t>(i)]->id == -1;
}

int32_t RoomListScr2::viewH() {
    return CCanvas::hieght - 70;
}

int32_t RoomListScr2::rowHeight(int32_t i) const {
    return isCaption(i) ? CAPTION_H : ROW_H;
}

int32_t RoomListScr2::rowTop(int32_t n) const {
    // Adds up the heights of the rows before n, so passing the row count gives the height of the
    // whole list. For a caption and two rooms, rowTop(2) is 83 and rowTop(3) is 123.
    int32_t top = 0;
    for (int32_t i = 0; i < n && static_cast<size_t>(i) < roomList.size(); ++i) top += rowHeight(i);
    return top;
}

int32_t RoomListScr2::rowAt(int32_t y) const {
    if (y < 0) return -1;
    int32_t top = 0;
    for (int32_t i = 0; static_cast<size_t>(i) < roomList.size(); ++i) {
        const int32_t h = rowHeight(i);
        // The rows above have been passed already, so only the lower edge needs testing. With a
        // caption first, y 42 is row 0 and y 43 is row 1.
        if (y < top + h) return i;
        top += h;
    }
    return -1;
}

int32_t RoomListScr2::firstRoomRow() const {
    for (int32_t i = 0; static_cast<size_t>(i) < roomList.size(); ++i)
        if (!isCaption(i)) return i;
    // Also reached for an empty list or one of captions alone, so the result isn't sure to be a
    // room; callers must still check it.
    return 0;
}

int32_t RoomListScr2::scrollFor(int32_t i) const {
    // On a screen 320 high the view is 250. A row whose top is at 443 gets 443 - 125 + 20 = 338,
    // cut to the scroll limit near the end of the list.
    return std::clamp(rowTop(i) - viewH() / 2 + rowHeight(i) / 2, 0, std::max(0, cmyLim));
}

void RoomListScr2::setRoomList(std::vector<std::shared_ptr<RoomInfo>> list) {
    roomList = std::move(list);
    cmy = cmtoY = 0;
    const auto count = static_cast<int32_t>(roomList.size());
    // The selection is kept by index, not by area id, so after a refresh it may stand on a
    // different area. It moves only when the index is now out of range or on a caption.
    if (selected < 0 || selected >= count || isCaption(selected)) selected = firstRoomRow();
    // Must be set before scrollFor, which clamps to it. A list shorter than the view gets 0 and
    // doesn't scroll.
    cmyLim = std::max(0, rowTop(count) - viewH());
    cmy = cmtoY = scrollFor(selected);
}

void RoomListScr2::changeName(int32_t areaId, const std::string& name) {
    // Captions carry id -1, so without this test the first caption would be renamed.
    if (areaId == -1) return;
    for (const auto& room : roomList) {
        if (room->id == areaId) {
            room->name = name;
            return;
        }
    }
}

void RoomListScr2::show() {
    // The images are loaded first because the next two lines copy the pointers that GameScr holds.
    GameScr::loadImages();
    imgIcon = GameScr::imgIcon;
    imgTrs = GameScr::imgTrs;
    CScreen::show();
}

void RoomListScr2::doSelectRoom() {
    // Covers an empty list, where the selection stays at 0 with no row behind it.
    if (selected < 0 || static_cast<size_t>(selected) >= roomList.size()) return;
    const RoomInfo& row = *roomList[static_cast<size_t>(selected)];
    if (!isEmptyRoom) {
        // Captions have a negative id and can't be entered.
        if (row.id < 0) return;
        // The area and its level are stored before the request goes out, ready for the screens
        // that follow.
        PrepareScr::currentRoom = row.id;
        PrepareScr::currLevel = row.lv;
        GameService::gI()->requestBoardList(row.id);
        CCanvas::startWaitDlg(Language::pleaseWait());
        return;
    }
    if (row.boardID == -1) GameService::gI()->requestEmptyRoom(1, row.lv, "");
    BoardListScr::boardName = Language::area() + " " + std::to_string(row.boardID);
    PrepareScr::currentRoom = row.id;
    PrepareScr::currLevel = row.lv;
    GameService::gI()->joinBoard(row.id, row.boardID, "");
    // The wait is given as a point in time, now plus 10 seconds, with an action that tells the
    // player the board isn't ready.
    CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(), mSystem::currentTimeMillis() + SEARCH_JOIN_WAIT_MS,
                                       IAction::of([] { CCanvas::startOKDlg(Language::notReady()); }));
}

void RoomListScr2::askAreaNumber() {
    const auto& dlg = CCanvas::inputDlg;
    if (!dlg) return;
    // One cancel action serves both prompts, so the inner one holds its own copy.
    auto back = IAction::of([] { CCanvas::endDlg(); });
    dlg->setInfo(Language::nhapSoPhong(), IAction::of([back] {
                     const std::string text = typedText();
                     if (text.empty()) return;
                     const auto area = parseInt32(text);
                     // Returning without closing leaves the prompt open for another try after text
                     // that isn't a 32-bit number.
                     if (!area) return;
                     const int32_t a = *area;
                     // The same dialog is set up again for the second question. The area is
                     // captured by value because the field it was typed in is about to be reused.
                     CCanvas::inputDlg->setInfo(Language::nhapKhuVuc(), IAction::of([a] {
                                                    const std::string t = typedText();
                                                    if (t.empty()) return;
                                                    const auto board = parseInt32(t);
                                                    if (!board) return;
                                                    // Computed wide: an area and board of any size
                                                    // never wrap into another number.
                                                    const int64_t key = static_cast<int64_t>(a) * 1000 + *board;
                                                    // Area 12 and board 7 go out as "12007": the last
                                                    // three digits are the board as long as it lies
                                                    // between 0 and 999.
                                                    GameService::gI()->requestEmptyRoom(2, 0, std::to_string(key));
                                                    CCanvas::endDlg();
                                                    CCanvas::startOKDlg(Language::pleaseWait());
                                                }),
                                                back, TField::INPUT_TYPE_NUMERIC);
                     CCanvas::inputDlg->show();
                 }),
                 back, TField::INPUT_TYPE_NUMERIC);
    dlg->show();
}

void RoomListScr2::update() {
    CScreen::update();
    Cloud::updateCloud();
}

void RoomListScr2::mainLoop() {
    moveCamera();
}

void RoomListScr2::moveCamera() {
    if (cmy != cmtoY) {
        // A quarter of the distance per call, counted in sixteenths of a pixel with the rest kept
        // in cmdy. From 100 pixels away the first step is 25; from 1 pixel away it takes four
        // calls to move.
        cmvy = (cmtoY - cmy) * 4;
        cmdy += cmvy;
        cmy += cmdy >> 4;
        cmdy &= 15;
    }
    // If the view lies past an end of the list and has nearly reached its target, the target is
    // moved to that end, so the list settles inside its limits.
    if (std::abs(cmtoY - cmy) <= 14 && cmy < 0) cmtoY = 0;
    if (std::abs(cmtoY - cmy) <= 9 && cmy > cmyLim) cmtoY = cmyLim;
}

void RoomListScr2::paint(mGraphics& g) {
    paintLobbyBackground(g);
    if (!imgTrs) imgTrs = GameScr::imgTrs;
    // Content is drawn 6 pixels lower than its own coordinates, less the scroll. onPointerReleased
    // reverses this very shift, so the two must change together.
    g.translate(0, 6 - cmy);
    int32_t top = 0;
    for (int32_t i = 0; static_cast<size_t>(i) < roomList.size(); ++i) {
        const RoomInfo& row = *roomList[static_cast<size_t>(i)];
        if (isCaption(i)) {
            // At least 1, since these are the steps of the tiling loops, which would never end
            // with a step of 0.
            const int32_t tw = std::max(1, mImage::widthOf(imgTrs));
            const int32_t th = std::max(1, mImage::heightOf(imgTrs));
            if (imgTrs && imgTrs->image) {
                // The clip cuts the tiles to a band 34 high, because the last row of tiles may
                // reach below it.
                g.setClip(0, top - 6, CCanvas::width, 34);
                for (int32_t ty = top - 6; ty < top + 28; ty += th)
                    for (int32_t tx = 0; tx < CCanvas::width; tx += tw) g.drawImage(imgTrs, tx, ty, 0, false);
                // Opens the clip again far above and below the list; otherwise the rows after the
                // caption would be cut off.
                g.setClip(0, -10000, CCanvas::width, 20000 + CCanvas::hieght);
            } else {
                g.setColor(0x24496D);
                g.fillRect(0, top - 6, CCanvas::width, 34, false);
            }
            Font::bigFont.drawString(g, codec::upperCase(row.name), 10, top + 3, Font::LEFT);
        } else {
            if (i == selected) {
                g.setColor(0xFFDB49);
                g.fillRect(1, top - 7, CCanvas::width - 2, CScreen::ITEM_HEIGHT + 20, false);
            }
            if (imgIcon) {
                // The last frame is type 0's, the one before type 1's, and so on; a type beyond the
                // strip takes frame 0.
                const int32_t frames = mImage::heightOf(imgIcon) / 14;
                // With a strip of 7 frames, type 0 takes frame 6 and type 6 takes frame 0; type 7
                // gives -1, which is clamped to 0. A strip lower than one frame also ends at 0.
                const int32_t frame = frames > 0 ? std::clamp(frames - 1 - row.lv, 0, frames - 1) : 0;
                g.drawRegion(imgIcon, 0, frame * 14, 12, 14, 0, 10, top + 6, 0, false);
            }
            const std::string label = row.name.empty() ? Language::room() + " " + std::to_string(row.id) : row.name;
            Font::borderFont.drawString(g, label, 30, top + 5, Font::LEFT);
            if (row.boardID != -1 && !row.playerMax.empty())
                Font::borderFont.drawString(g, row.playerMax, CCanvas::width - 5, top + 5, Font::RIGHT);
            // Ends 30 pixels left of the player count's right edge, as a row may show both.
            if (row.money != 0)
                Font::borderFont.drawString(g, std::to_string(row.money) + Language::xu(), CCanvas::width - 35, top + 5,
                                            Font::RIGHT);
        }
        // Keeps a running sum equal to rowTop(i + 1) without adding up the earlier rows again for
        // every row.
        top += rowHeight(i);
    }
    g.translate(0, -(6 - cmy));
    CScreen::paint(g);
}

void RoomListScr2::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void RoomListScr2::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerDragged(x, y, pointer);
    // The scroll at the start of the drag is the anchor. From 100, a finger 30 pixels above its
    // press point gives a target of 130.
    if (!trans) {
        pa = cmy;
        trans = true;
    }
    cmtoY = std::clamp(pa + CCanvas::pyFirst[static_cast<size_t>(pointer & 1)] - y, 0, std::max(0, cmyLim));
}

void RoomListScr2::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    // Cleared on release so that the next drag takes a fresh anchor.
    trans = false;
    const auto p = static_cast<size_t>(pointer & 1);
    const bool tap = std::abs(x - CCanvas::pxFirst[p]) <= TAP_SLOP && std::abs(y - CCanvas::pyFirst[p]) <= TAP_SLOP;
    // Only a tap above the soft key bar goes on to the list, so pressing a soft key doesn't also
    // pick the row behind it.
    if (!tap || !CCanvas::isPointer(0, 0, CScreen::w, CCanvas::hieght - CScreen::cmdH, pointer)) return;
    // Turns the screen position into list coordinates, using the scroll target rather than the
    // scroll drawn at the moment.
    const int32_t row = rowAt(cmtoY - 6 + y);
    if (row < 0 || isCaption(row)) return;
    // The first tap selects a row and a second tap on it enters it; the two needn't be a double
    // click.
    if (row == selected) {
        if (center) center->perform();
        else if (left) left->perform();
    } else {
        selected = row;
    }
}

bool RoomListScr2::keypadNav(int direction) {
    if (roomList.empty() || (direction != UP && direction != DOWN)) return false;
    const auto count = static_cast<int32_t>(roomList.size());
    const int32_t step = direction == UP ? -1 : 1;
    int32_t i = selected;
    // At most one full round, so a list made up of captions ends the loop with the selection
    // unchanged.
    for (int32_t n = 0; n < count; ++n) {
        // Adding count before the second remainder handles the step above the top: in 5 rows, UP
        // from 0 gives -1, then 4.
        i = ((i + step) % count + count) % count;
        if (!isCaption(i)) {
            selected = i;
            cmtoY = scrollFor(i);
            break;
        }
    }
    return true;
}
