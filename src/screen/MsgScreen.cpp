/*
 * Holds the received messages in one list and shows either that list or one opened message,
 * depending on whether `reading` is set. Keys and touches move the highlight and the scroll
 * targets, and update() eases the drawn offsets towards those targets; a finger on the reader
 * moves its text directly. The scroll range is derived from the list's length, so updateLimit()
 * has to follow each insertion or deletion. Replies go through compose(), which hands the typed
 * text to a callback that does the sending.
 */
#include "screen/MsgScreen.h"

#include <algorithm>
#include <cstdlib>

#include "CLib/mGraphics.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgInfo.h"
#include "model/MsgPopup.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/GameScr.h"
#include "model/Font.h"

namespace {

constexpr int32_t PANEL_FILL = 0xCAFBFF;
constexpr int32_t PANEL_LINE = 0x4F9375;
constexpr int32_t BAND = 0x157ABA;
constexpr int32_t HIGHLIGHT = 0xFFD200;
// A release that moved more than this far vertically was a drag.
constexpr int32_t TAP_SLOP = 10;

int32_t rows(const std::vector<std::shared_ptr<MsgInfo>>& list) {
    return static_cast<int32_t>(list.size());
}

}  // namespace

MsgScreen::MsgScreen() {
    nameCScreen = " MsgScreen screen!";
    // The read marks are the battle screen's message images, shared with the new-message indicator.
    GameScr::loadImages();
    // Filled only while both images are missing, so a pair set earlier stays in place.
    if (!MsgPopup::imgMsg[0] && !MsgPopup::imgMsg[1]) MsgPopup::imgMsg = GameScr::imgMsg;
    cmdSee = Command::of("Xem", [this] { doDetail(); });
    cmdClose = Command::of("Đóng", [this] { doClose(); });
    cmdMenu = Command::of("Menu", [this] { doShowMenu(); });
    cmdReply = Command::of("Trả lời", [this] { doSendMessage(); });
    // Same caption as cmdClose but a different step: this one returns from the reader to the list,
    // cmdClose leaves the inbox.
    cmdBack = Command::of("Đóng", [this] { closeReader(); });
    setListCommands();
}

// Must equal the translations made by paint() (20) and paintRichList() (ITEM_HEIGHT + 25), because
// the touch code finds rows with this sum.
int32_t MsgScreen::listTop() {
    return CScreen::ITEM_HEIGHT + 45;
}

int32_t MsgScreen::listViewH() {
    return CCanvas::hieght - 86 - CScreen::ITEM_HEIGHT;
}

int32_t MsgScreen::readViewH() {
    return CCanvas::hieght - 98;
}

int32_t MsgScreen::readLineH() {
    return Font::borderFont.getHeight() + 3;
}

// Text height plus 6 pixels of margin, less the view, and 0 when the text fits. With 20 lines of
// 18 pixels and a view of 222 it is 360 + 6 - 222 = 144.
int32_t MsgScreen::readMax() const {
    return std::max(0, static_cast<int32_t>(readLines.size()) * readLineH() + 6 - readViewH());
}

// Splits the text only when the width differs from the cached one, since the list asks on each
// paint. A change of the text alone would not refresh the preview. The reference points into `m`.
const std::string& MsgScreen::previewOf(MsgInfo& m) {
    const int32_t w = CCanvas::width - 80;
    if (m.previewWidth == w) return m.preview;
    m.preview.clear();
    if (!m.message.empty()) {
        const auto lines = Font::borderFont.splitFontBStrInLine(m.message, w);
        if (lines && !lines->empty()) {
            m.preview = lines->front();
            if (lines->size() > 1) m.preview += "...";
        }
    }
    m.previewWidth = w;
    return m.preview;
}

void MsgScreen::show(std::shared_ptr<CScreen> back) {
    lastScr = std::move(back);
    CCanvas::arrPopups.removeAllElements();
    if (CCanvas::msgPopup) CCanvas::msgPopup->nMessage = 0;
    closeReader();
    selected = 0;
    // Both offsets are set, so the list opens at the top instead of gliding there.
    cmtoY = cmy = 0;
    updateLimit();
    CScreen::show();
}

void MsgScreen::addMsg(std::shared_ptr<MsgInfo> m) {
    if (!m) return;
    list.insert(list.begin(), std::move(m));
    // The insertion pushes older rows down by one: a highlight on row 0 of a single message
    // becomes 1. The first message of an empty list keeps 0, and while hidden no shift is needed
    // because show() selects row 0.
    if (isShowing() && rows(list) >= 2) ++selected;
    updateLimit();
}

std::shared_ptr<MsgInfo> MsgScreen::highlighted() const {
    if (selected < 0 || selected >= rows(list)) return nullptr;
    return list[static_cast<size_t>(selected)];
}

void MsgScreen::setListCommands() {
    center = cmdSee;
    left = cmdMenu;
    right = cmdClose;
}

void MsgScreen::closeReader() {
    reading.reset();
    readLines.clear();
    setListCommands();
}

// cmyLim goes negative when the rows do not fill the view, for example 3 * 40 - 200 = -80, so its
// users clamp it to 0. Only the target is pulled back here; moveCamera() brings cmy after it.
void MsgScreen::updateLimit() {
    cmyLim = rows(list) * ROW_H - listViewH();
    const int32_t top = std::max(0, cmyLim);
    if (cmtoY > top) cmtoY = top;
}

void MsgScreen::doClose() {
    closeReader();
    if (lastScr) {
        lastScr->show();
    }
}

void MsgScreen::doDetail() {
    const auto m = highlighted();
    if (!m) return;
    m->isRead = true;
    // Shared ownership keeps the open message valid even if it leaves the list.
    reading = m;
    readLines.clear();
    if (!m->message.empty()) {
        if (auto lines = Font::borderFont.splitFontBStrInLine(m->message, CCanvas::width - 50)) readLines = *lines;
    }
    readY = readToY = 0;
    center = cmdReply;
    left = cmdReply;
    right = cmdBack;
}

void MsgScreen::doShowMenu() {
    if (!CCanvas::menu) return;
    std::vector<std::shared_ptr<Command>> items = {
        Command::of("Xoá", [this] { doDelete(); }),
        Command::of("Xóa hết", [this] { doDeleteAll(); }),
        Command::of("Soạn tin mới",
                    [] { CCanvas::startOKDlg("Để soạn tin mới, xin vào mục Bạn Bè rồi chọn nhắn tin"); }),
        Command::of("Thêm bạn", [this] { doAddFriend(); }),
    };
    CCanvas::menu->startAt(std::move(items), 0);
}

// The index stays put, so the next older message becomes highlighted. Deleting the last of three
// rows moves it from 2 to 1, and emptying the list leaves 0.
void MsgScreen::doDelete() {
    if (!highlighted()) return;
    list.erase(list.begin() + selected);
    if (selected >= rows(list)) selected = std::max(0, rows(list) - 1);
    updateLimit();
}

void MsgScreen::doDeleteAll() {
    list.clear();
    selected = 0;
    cmtoY = 0;
    updateLimit();
}

void MsgScreen::doAddFriend() {
    const auto m = highlighted();
    // A team message has no sender id to add.
    if (!m || m->fromID <= 0) return;
    if (TerrainMidlet::myInfo && m->fromID == TerrainMidlet::myInfo->IDDB) return;
    GameService::gI()->addFriend(m->fromID);
    CCanvas::startWaitDlg("Đang thêm...");
}

void MsgScreen::doSendMessage() {
    const auto target = reading ? reading : highlighted();
    if (!target || target->fromID <= 0) return;
    // Held weakly while the dialog is open: if the message no longer exists when OK is pressed,
    // nothing is sent and no pause starts.
    std::weak_ptr<MsgInfo> weak = target;
    compose(target->fromName, [weak](const std::string& text) {
        const auto to = weak.lock();
        if (!to) return false;
        GameService::gI()->chatTo(to->fromID, text);
        to->isReply = true;
        CCanvas::waitSendMessage = FLOOD_STEPS;
        return true;
    });
}

void MsgScreen::compose(const std::string& name, std::function<bool(const std::string&)> send) {
    if (CCanvas::waitSendMessage >= 1) {
        CCanvas::startOKDlg(Language::justSent());
        return;
    }
    auto dlg = CCanvas::inputDlg;
    if (!dlg) return;
    dlg->setInfo(
        Language::sendTo() + name + ":",
        IAction::of([send = std::move(send)] {
            // The dialog is looked up when OK is pressed, not captured. An empty text or a refused
            // send ends without the confirmation.
            const auto& field = CCanvas::inputDlg ? CCanvas::inputDlg->tfInput : nullptr;
            const std::string text = field ? field->getText() : "";
            if (text.empty() || !send(text)) return;
            CCanvas::startOKDlg(Language::hasSent());
        }),
        IAction::of([] { CCanvas::endDlg(); }), 0);
    dlg->show();
}

void MsgScreen::update() {
    moveCamera();
}

void MsgScreen::moveCamera() {
    // Covers about a quarter of the distance per step, counted in sixteenths of a pixel: 40 pixels
    // give 160, so cmy moves 10. The remainder kept in cmdy lets a distance of 1, worth 4 per
    // step, still arrive.
    if (cmy != cmtoY) {
        cmvy = java::mul(java::sub(cmtoY, cmy), 4);
        cmdy = java::add(cmdy, cmvy);
        cmy = java::add(cmy, cmdy >> 4);
        cmdy &= 15;
    }
    if (readY != readToY) {
        const int32_t d = readToY - readY;
        // A third of the distance per step. Below 3 the division would give 0 and the text would
        // stop short, so the last pixels go one at a time.
        const int32_t step = std::abs(d) > 2 ? d / 3 : (d > 0 ? 1 : -1);
        readY += step;
    }
}

void MsgScreen::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
    pressY = y;
}

void MsgScreen::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerDragged(x, y, pointer);
    // The pointer number indexes pyFirst, so one outside the array is dropped first.
    if (pointer < 0 || pointer >= static_cast<int32_t>(CCanvas::POINTER_COUNT)) return;
    const int32_t first = CCanvas::pyFirst[static_cast<size_t>(pointer)];
    if (reading) {
        if (!trans) {
            readPa = readY;
            trans = true;
        }
        readY = readToY = Clamp(readPa + first - y, 0, readMax());
        return;
    }
    if (!trans) {
        pa = cmy;
        trans = true;
    }
    // The bound of 0 is applied last, so a negative cmyLim gives 0. From offset 40, a drag from y
    // 200 up to 150 asks for 90, and a limit of 60 cuts it to 60.
    cmtoY = std::max(0, std::min(pa + first - y, cmyLim));
}

void MsgScreen::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    // Evaluated before trans and pressY are cleared for the next touch.
    const bool dragged = trans && pressY >= 0 && std::abs(y - pressY) > TAP_SLOP;
    trans = false;
    pressY = -1;
    if (dragged || reading || y < listTop()) return;
    if (!CCanvas::isPointer(10, listTop(), CCanvas::width - 20, listViewH(), pointer)) return;
    // With listTop() at 65 and the list scrolled by 30, a tap at 150 gives (150 + 30 - 65) / 40 =
    // row 2. A tap highlights a row; a tap on the highlighted one opens it.
    const int32_t row = (y + cmy - listTop()) / ROW_H;
    if (row < 0 || row >= rows(list)) return;
    if (row == selected) {
        doDetail();
    } else {
        selected = row;
    }
}

bool MsgScreen::keypadNav(int direction) {
    if (reading) {
        const int32_t step = 3 * readLineH();
        if (direction == UP) readToY = Clamp(readToY - step, 0, readMax());
        if (direction == DOWN) readToY = Clamp(readToY + step, 0, readMax());
        return true;
    }
    const int32_t n = rows(list);
    if (n == 0 || direction == LEFT || direction == RIGHT) return true;
    if (direction == UP) selected = selected <= 0 ? n - 1 : selected - 1;
    if (direction == DOWN) selected = selected >= n - 1 ? 0 : selected + 1;
    // Scrolls just far enough to show the whole row: with a view of 200 and the target at 0, row 6
    // ends at 280, so the target becomes 80.
    if (ROW_H * selected < cmtoY) cmtoY = ROW_H * selected;
    if (ROW_H * selected + ROW_H > cmtoY + listViewH()) cmtoY = ROW_H * selected + ROW_H - listViewH();
    cmtoY = Clamp(cmtoY, 0, std::max(0, cmyLim));
    return true;
}

bool MsgScreen::keypadOk() {
    return false;
}

void MsgScreen::paint(mGraphics& g) {
    // The check against this screen prevents endless recursion. The translation is zeroed
    // afterwards in case the lower screen left one behind.
    if (lastScr && lastScr.get() != this) lastScr->paint(g);
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    const int32_t w = CCanvas::width;
    const int32_t h = CCanvas::hieght;
    g.setClip(10, 20, w - 19, h - 59);
    g.setColor(PANEL_FILL);
    g.fillRect(10, 20, w - 20, h - 60, false);
    g.setColor(PANEL_LINE);
    g.drawRect(10, 20, w - 20, h - 60, false);
    g.translate(10, 20);
    if (reading) {
        paintReader(g);
    } else {
        Font::bigFont.drawString(g, "TIN NHẮN", 10, 3, Font::LEFT);
        g.setColor(BAND);
        g.fillRect(1, 25, w - 21, CScreen::ITEM_HEIGHT, false);
        Font::normalYFont.drawString(g, "Tin nhắn", 10, 28, Font::LEFT);
        Font::normalYFont.drawString(g, "Trả lời", w - 45, 28, Font::CENTER);
        if (list.empty()) {
            const int32_t cx = CCanvas::hw - 10;
            Font::borderFont.drawString(g, "(không có tin đến)", cx, 50, Font::CENTER);
            Font::borderFont.drawString(g, "Để gửi tin đi, xin", cx, 75, Font::CENTER);
            Font::borderFont.drawString(g, "vào mục Bạn bè", cx, 90, Font::CENTER);
        }
        paintRichList(g);
    }
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    g.setClip(0, 0, w, h);
    CScreen::paint(g);
}

void MsgScreen::paintReader(mGraphics& g) {
    const int32_t w = CCanvas::width;
    Font::bigFont.drawString(g, "TIN NHẮN", 10, 3, Font::LEFT);
    Font::borderFont.drawString(g, reading->fromName, Font::bigFont.getWidth("TIN NHẮN") + 20, 6, Font::LEFT);
    g.setColor(BAND);
    g.fillRect(1, 26, w - 21, 2, false);
    g.translate(0, 30);
    const int32_t view = readViewH();
    g.setClip(0, 0, w - 20, view);
    const int32_t lh = readLineH();
    const int32_t n = static_cast<int32_t>(readLines.size());
    const int32_t first = std::max(0, readY / lh - 1);
    const int32_t last = std::min(n, (view + readY) / lh + 2);
    for (int32_t i = first; i < last; ++i) {
        const auto& line = readLines[static_cast<size_t>(i)];
        if (!line.empty()) Font::borderFont.drawString(g, line, 10, i * lh + 3 - readY, Font::LEFT);
    }
    const int32_t max = readMax();
    if (max >= 1) {
        // The thumb's share of the view equals the view's share of the text, but at least 16
        // pixels. View 222 and max 144 give 222 * 222 / 366 = 134; at the end its top is 88, so it
        // touches the bottom.
        const int32_t thumb = std::max(16, static_cast<int32_t>(int64_t(view) * view / (max + view)));
        const int32_t top = static_cast<int32_t>(int64_t(view - thumb) * readY / max);
        g.setColor(PANEL_LINE);
        g.fillRect(w - 27, top, 4, thumb, false);
    }
}

void MsgScreen::paintRichList(mGraphics& g) {
    const int32_t w = CCanvas::width;
    const int32_t view = listViewH();
    g.translate(0, CScreen::ITEM_HEIGHT + 25);
    g.setClip(0, 0, w - 20, view);
    g.translate(0, -cmy);
    const int32_t n = rows(list);
    const int32_t first = std::max(0, cmy / ROW_H);
    const int32_t last = std::min(n, (view + cmy) / ROW_H + 2);
    for (int32_t i = first; i < last; ++i) {
        // Not const, because previewOf() stores its cache in the message.
        MsgInfo& m = *list[static_cast<size_t>(i)];
        const int32_t y = ROW_H * i;
        if (i == selected) {
            g.setColor(HIGHLIGHT);
            g.fillRect(2, y, w - 23, 38, false);
        }
        g.drawImage(MsgPopup::imgMsg[m.isRead ? 1 : 0], 10, y + 4, mGraphics::TOP | mGraphics::LEFT, false);
        Font::borderFont.drawString(g, m.fromName, 30, y + 3, Font::LEFT);
        Font::borderFont.drawString(g, previewOf(m), 10, y + CScreen::ITEM_HEIGHT, Font::LEFT);
        g.drawImage(GameScr::imgReady[m.isReply ? 0 : 1], w - 40, y + 20,
                    mGraphics::VCENTER | mGraphics::HCENTER, false);
    }
}
