/*
 * Spreads free points over the abilities and holds the changes as pending until a confirmation
 * sends them. deltaA keeps what is pending, currAbility what the rows show, and currPoint a
 * snapshot of the record's 16-bit count, which itself moves with the arrows. The free points are
 * not stored but worked out as the server count less the pending sum. show runs syncFromServer
 * first to set this state; after that a tap picks a row and reaches doUp, doDown or openInput, and
 * in the end doFire spends the result or restartPoint undoes it.
 */
#include "screen/LevelScreen.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/SmokeManager.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "model/QtyInput.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/GameScr.h"

std::shared_ptr<mImage> LevelScreen::ability;
std::shared_ptr<mImage> LevelScreen::arrow;

namespace {

// The trailing underscore keeps these names apart from the INT64_MAX and INT64_MIN macros of
// <cstdint>.
constexpr int64_t INT64_MAX_ = std::numeric_limits<int64_t>::max();
constexpr int64_t INT64_MIN_ = std::numeric_limits<int64_t>::min();

// The own record; the screen needs one to show anything.
PlayerInfo* me() {
    // The pointer is borrowed and is null while there is no record, so callers test it before use.
    return TerrainMidlet::myInfo.get();
}

// The touch layout: the 30×30 boxes of the down arrow, the value and the up arrow of a row, by x
// from the content's left edge.
constexpr int32_t DOWN_X = 70;
constexpr int32_t VALUE_X = 100;
constexpr int32_t UP_X = 130;
// Each box begins where the one before ends (70 + 30 = 100, 100 + 30 = 130), so the three leave no
// gap.
constexpr int32_t BOX = 30;

}  // namespace

const std::array<std::string, LevelScreen::ABILITIES>& LevelScreen::strAbility() {
    // Built on the first call and kept. The order is the index used by the ability arrays, the
    // icon rows and the points sent.
    static const std::array<std::string, ABILITIES> names = {
        Language::heath(), Language::dam(), Language::defend(), Language::lucky(), Language::team()};
    return names;
}

LevelScreen::LevelScreen() {
    nameCScreen = "LevelScreen";
    xPaint = w / 2 - 65;
    yPaint = (h - cmdH) / 2 - 90;
    hTabScreen = CCanvas::isTouch ? 185 : 170;
    n = CCanvas::isTouch ? 4 : 3;
    getW();
    loadImages();
    cmdLamlai = std::make_shared<Command>(Language::lamlai(), IAction::of([this] {
                                              restartPoint();
                                              if (CCanvas::menu) CCanvas::menu->showMenu = false;
                                          }));
    cmdMenu = std::make_shared<Command>("Menu", IAction::of([this] {
                                            if (!CCanvas::menu) return;
                                            auto input = std::make_shared<Command>(
                                                "Nhập số điểm", IAction::of([this] { openInput(); }));
                                            CCanvas::menu->startAt({input, cmdLamlai}, 0);
                                        }));
    cmdSelect = std::make_shared<Command>(Language::xacnhan(), IAction::of([this] { doFire(); }));
    right = std::make_shared<Command>(Language::close(), IAction::of([this] {
                                          restartPoint();
                                          doClose();
                                      }));
    // Must come after cmdSelect and cmdMenu are made, because center and left are copied from them
    // and would otherwise be null.
    setCommands();
}

// ---- Points -----------------------------------------------------------------------------------

int64_t LevelScreen::baseAbility(int32_t i) {
    const PlayerInfo* info = me();
    // Without a record, or with an index outside 0 to 4, the value reads as 0 instead of touching
    // the arrays.
    if (!info || i < 0 || i >= ABILITIES) return 0;
    const size_t k = static_cast<size_t>(i);
    return info->abilityBig ? (*info->abilityBig)[k] : info->ability[k];
}

int64_t LevelScreen::satAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of a tells which
    // end was passed: INT64_MAX plus 1 stays INT64_MAX.
    if (__builtin_add_overflow(a, b, &sum)) return a >= 0 ? INT64_MAX_ : INT64_MIN_;
    return sum;
}

int64_t LevelScreen::serverPoint() const {
    const PlayerInfo* info = me();
    // A negative pointBig means there is no 64-bit count. The fallback is the snapshot, not
    // info->point, because doUp already lowers info->point and pending() would take the same
    // points off twice: with 10 points and 3 pending, 10 - 3 gives 7, but 7 - 3 would give 4.
    return info && info->pointBig >= 0 ? info->pointBig : currPoint;
}

int64_t LevelScreen::pending() const {
    int64_t sum = 0;
    for (int64_t d : deltaA) sum = satAdd(sum, d);
    return sum;
}

int64_t LevelScreen::available() const {
    // A saturated pending sum cannot be subtracted without overflow; nothing is left then.
    const int64_t p = pending();
    const int64_t s = serverPoint();
    // This is s - p < INT64_MIN rearranged so that the test itself cannot overflow. With p at
    // INT64_MAX the bound is -1, so s = -2 returns 0 here while s = 5 goes on to the max below.
    if (p > 0 && s < INT64_MIN_ + p) return 0;
    return std::max<int64_t>(0, s - p);
}

void LevelScreen::syncFromServer() {
    const PlayerInfo* info = me();
    // The snapshot has to be taken before serverPoint() is called, since that may fall back to it.
    currPoint = info ? info->point : 0;
    const bool left = serverPoint() > 0;
    for (int32_t i = 0; i < ABILITIES; ++i) {
        const size_t k = static_cast<size_t>(i);
        deltaA[k] = 0;
        currAbility[k] = baseAbility(i);
        canDown[k] = false;
        canUp[k] = left;
    }
}

void LevelScreen::restartPoint() {
    // The reverse of syncFromServer: the snapshot is written back into the record, which undoes
    // what the arrows and the typed amount took from it.
    if (PlayerInfo* info = me()) info->point = currPoint;
    for (int32_t i = 0; i < ABILITIES; ++i) {
        const size_t k = static_cast<size_t>(i);
        currAbility[k] = baseAbility(i);
        deltaA[k] = 0;
        canDown[k] = false;
        canUp[k] = serverPoint() > 0;
    }
}

void LevelScreen::doUp() {
    if (available() < 1) return;
    const size_t s = static_cast<size_t>(std::clamp(select, 0, ABILITIES - 1));
    deltaA[s] = satAdd(deltaA[s], 1);
    // The 16-bit count may already be 0 while the 64-bit count still has points, so it is lowered
    // only from 1 upwards and never goes negative here.
    if (PlayerInfo* info = me(); info && info->point >= 1) --info->point;
    currAbility[s] = satAdd(currAbility[s], 1);
    canDown[s] = true;
    // The rows draw on one pool, so when the last point goes every up arrow closes, not just the
    // selected one.
    if (available() <= 0) canUp.fill(false);
}

void LevelScreen::doDown() {
    const size_t s = static_cast<size_t>(std::clamp(select, 0, ABILITIES - 1));
    // Only pending points can be taken back, so a row never falls below its base value.
    if (deltaA[s] < 1) return;
    --deltaA[s];
    if (PlayerInfo* info = me()) info->point = java::i2s(int32_t{info->point} + 1);
    currAbility[s] = satAdd(currAbility[s], -1);
    canUp[s] = true;
    if (deltaA[s] <= 0) canDown[s] = false;
    // The point returned may go to any row, so all the up arrows open again.
    if (available() >= 1) canUp.fill(true);
}

// Characters other than digits are skipped, so "1.250" gives 1250 and a minus sign has no effect.
int64_t LevelScreen::typedAmount(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    const size_t first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "" : digits.substr(first);
    if (digits.empty()) return 0;
    // INT64_MAX has 19 digits, so 18 always fit and stoll cannot throw. Leading zeros are gone by
    // now and do not count towards the length.
    if (digits.size() > 18) return INT64_MAX_;
    return std::stoll(digits);
}

void LevelScreen::openInput() {
    const int32_t s = std::clamp(select, 0, ABILITIES - 1);
    const size_t k = static_cast<size_t>(s);
    // The typed amount replaces what the row already has pending, so that part is available again.
    // With 10 points, 3 on this row and 2 on another, 5 are free and up to 8 may be typed.
    const int64_t most = satAdd(available(), deltaA[k]);
    if (most <= 0) {
        CCanvas::startOKDlg("Bạn không còn điểm để cộng.");
        return;
    }
    const auto& dlg = CCanvas::inputDlg;
    if (!dlg) return;
    // The row and its limit are captured by value, so the answer goes to the row that was asked
    // about even if the selection has moved since.
    auto ok = IAction::of([this, s, most] {
        const auto& input = CCanvas::inputDlg;
        const int64_t value = std::clamp<int64_t>(
            typedAmount(input && input->tfInput ? input->tfInput->getText() : ""), 0, most);
        const size_t at = static_cast<size_t>(s);
        deltaA[at] = value;
        // Worked out from the base value, not from the shown one, which may already contain an
        // earlier pending amount.
        currAbility[at] = satAdd(baseAbility(s), value);
        canDown[at] = value > 0;
        canUp.fill(available() > 0);
        if (PlayerInfo* info = me()) {
            // Recomputed from the snapshot over all rows and held within 0 to 32767 so that the
            // cast to 16 bits keeps the value.
            const int64_t left = std::clamp<int64_t>(int64_t{currPoint} - pending(), 0, 32767);
            info->point = static_cast<int16_t>(left);
        }
        CCanvas::endDlg();
    });
    dlg->setInfo("Cộng bao nhiêu điểm vào " + strAbility()[k] + "? (còn " + fmt(most) + ")", ok,
                 IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_TYPE_NUMERIC);
    if (dlg->tfInput) dlg->tfInput->setText(deltaA[k] > 0 ? std::to_string(deltaA[k]) : "");
    dlg->show();
}

void LevelScreen::doFire() {
    auto yes = IAction::of([this] {
        // Copied when the player confirms. All five amounts are sent in ability order, zeros
        // included.
        const std::vector<int64_t> points(deltaA.begin(), deltaA.end());
        GameService::gI()->addPoint(points);
        PlayerInfo* info = me();
        // The points sent are spent: the server's 64-bit count drops by them too, until its next
        // character information brings the new values.
        if (info && info->pointBig >= 0) info->pointBig = std::max<int64_t>(0, info->pointBig - pending());
        // The lowered count becomes the new snapshot, so a later restartPoint cannot hand back
        // spent points: 10 with 3 spent leaves 7.
        currPoint = info ? info->point : 0;
        canDown.fill(false);
        if (info && info->point >= 1) canUp.fill(true);
        // Cleared only after pointBig has been lowered, because pending() sums this array.
        deltaA.fill(0);
        CCanvas::endDlg();
    });
    // Refusing does not return to the edit: it drops the pending points as well.
    auto no = IAction::of([this] {
        restartPoint();
        CCanvas::endDlg();
    });
    CCanvas::startYesNoDlg("Bạn có chắc không ?", yes, no);
}

void LevelScreen::doClose() {
    isClose = true;
}

// ---- Showing, stepping and input --------------------------------------------------------------

void LevelScreen::show(std::shared_ptr<CScreen> back) {
    TabScreen::show(std::move(back));
    CCanvas::arrPopups.removeAllElements();
    syncFromServer();
    if (const PlayerInfo* info = me()) {
        // A negative percent brings its own minus sign, so only the plus is added: level 12 with
        // 35 gives "Lvl 12+35%".
        title = "Lvl " + std::to_string(info->level2) + (info->level2Percen >= 0 ? "+" : "") +
                std::to_string(info->level2Percen) + "%";
    }
}

void LevelScreen::setCommands() {
    // Called again on each update, so confirm and menu disappear while there is no record or its
    // count is negative, and come back afterwards.
    const PlayerInfo* info = me();
    if (info && info->point >= 0) {
        center = cmdSelect;
        left = cmdMenu;
    } else {
        center.reset();
        left.reset();
    }
}

void LevelScreen::update() {
    TabScreen::update();
    if (GameScr::sm) GameScr::sm->update();
    setCommands();
}

int32_t LevelScreen::rowsTop() const {
    // Row i is painted from yPaint + 24 + 30 i (the 57 of its layout less the 33 it is shifted up),
    // 16 high: its touch band runs from 7 above that to 7 below.
    return yPaint + 17;
}

void LevelScreen::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerReleased(x, y, pointer);
    // A tap meant for an open menu or dialog must not also change the points underneath.
    if ((CCanvas::menu && CCanvas::menu->showMenu) || CCanvas::currentDialog) return;
    const int32_t top = rowsTop();
    if (x < xPaint - 20 || x > xPaint + 180 || y < top || y >= top + ABILITIES * ROW_PITCH) return;
    // The row is selected first because the three actions below work on select. A tap 63 pixels
    // below the top falls in row 63 / 30 = 2.
    select = std::clamp((y - top) / ROW_PITCH, 0, ABILITIES - 1);
    const int32_t boxY = top + ROW_PITCH * select;
    if (CCanvas::isPointer(xPaint + DOWN_X, boxY, BOX, BOX, pointer)) doDown();
    if (CCanvas::isPointer(xPaint + UP_X, boxY, BOX, BOX, pointer)) doUp();
    if (CCanvas::isPointer(xPaint + VALUE_X, boxY, BOX, BOX, pointer)) openInput();
}

// ---- Drawing ----------------------------------------------------------------------------------

void LevelScreen::paint(mGraphics& g) {
    TabScreen::paint(g);
    g.translate(-15, -33);
    // On touch these offsets bring the drawing into the touch boxes. After the shift of -15 the
    // value box starts at xPaint + 98, the down arrow ends at 86 and the up arrow starts at 140.
    const int32_t t = CCanvas::isTouch ? 15 : 0;
    const int32_t u = CCanvas::isTouch ? 10 : 0;
    const auto& names = strAbility();
    for (int32_t i = 0; i < ABILITIES; ++i) {
        const size_t k = static_cast<size_t>(i);
        const int32_t y = yPaint + 57 + ROW_PITCH * i;
        g.drawRegion(ability, 0, i * 16, 16, 16, mGraphics::TRANS_NONE, xPaint, y, 0, false);
        // The selected row is marked only without touch, where the selection decides which row the
        // arrows change.
        Font& label = !CCanvas::isTouch && i == select ? Font::normalYFont : Font::normalFont;
        label.drawString(g, names[k], xPaint + 25, y + 1, Font::LEFT);
        g.setColor(0x17393E);
        g.fillRect(xPaint + t + 98, y, 30, 16, false);
        Font& value = canDown[k] ? Font::normalGFont : Font::normalYFont;
        value.drawString(g, shortNum(currAbility[k]), xPaint + t + 113, y, Font::CENTER);
        if (canDown[k])
            g.drawImage(arrow, xPaint + t + 96 - u, y + 5, mGraphics::TOP | mGraphics::RIGHT, false);
        if (canUp[k])
            g.drawRegion(arrow, 0, 0, 4, 7, mGraphics::TRANS_MIRROR, xPaint + t + u + 130, y + 5, 0, false);
    }
    // Takes back the vertical shift only; the -15 across still applies to the text below.
    g.translate(0, -g.getTranslateY());
    Font::borderFont.drawString(g, "Point: " + fmt(available()), xPaint + 61 - t, yPaint + t + 149,
                                Font::CENTER);
    paintSuper(g);
}

// ---- Shared helpers ---------------------------------------------------------------------------

std::string LevelScreen::fmt(int64_t v) {
    return QtyInput::fmt(v);
}

void LevelScreen::paintLevelPercen(mGraphics& g, int32_t x, int32_t y) {
    const auto& info = TerrainMidlet::myInfo;
    g.setColor(0x17393E);
    g.fillRect(x, y, 102, 17, false);
    g.setColor(0x24496D);
    g.fillRect(x + 1, y + 1, 100, 15, false);
    if (!info) return;
    // Clamped so that the fill, one pixel for each percent, stays inside the 100 pixel interior.
    const int32_t percent = std::clamp(info->level2Percen, 0, 100);
    g.setColor(0xFFDB49);
    g.fillRect(x + 1, y + 1, percent * 100 / 100, 15, false);
    Font::borderFont.drawString(g, std::to_string(info->exp) + "/" + std::to_string(info->nextExp), x + 51, y,
                                Font::CENTER);
}

std::string LevelScreen::shortNum(int64_t v) {
    if (v < 100000) return std::to_string(v);
    if (v < 1000000) return std::to_string(v / 1000) + "k";
    static constexpr std::array<const char*, 5> units = {"m", "b", "t", "q", "Q"};
    size_t unit = 0;
    int64_t divisor = 1000000;
    // Stops at the last unit, where the divisor is 10^18 and still fits in 64 bits.
    while (v / divisor >= 1000 && unit + 1 < units.size()) {
        ++unit;
        divisor *= 1000;
    }
    // Counts tenths of the unit and cuts off instead of rounding: 1234567 gives 12 and so "1,2m",
    // 1999999 gives "1,9m", and 12345678 gives 123, which is shown as "12m".
    const int64_t q = v / (divisor / 10);
    if (q < 100) return std::to_string(q / 10) + "," + std::to_string(q % 10) + units[unit];
    return std::to_string(v / divisor) + units[unit];
}

void LevelScreen::loadImages() {
    if (!ability) ability = mImage::createImage("/item/ability.png");
    if (!arrow) arrow = mImage::createImage("/map/arrow1.png");
}

void LevelScreen::reset() {
    // The next loadImages call reads both images again, since it loads whatever is empty.
    ability.reset();
    arrow.reset();
}
