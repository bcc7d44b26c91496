// The equipment screen's frame: its logic step (the marquees and the grid's scroll), its drawing
// and its touches and keypad arrows.

#include <algorithm>
#include <limits>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/EquipStats64.h"
#include "model/Font.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "player/CPlayer.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/LevelScreen.h"

namespace {

// The grid's touch area, from its left edge at W/2 - 78 and its top at yPaint + 102.
constexpr int32_t GRID_W = 72;
constexpr int32_t GRID_H = 87;
// A line wider than this scrolls back and forth.
constexpr int32_t MARQUEE_W = 85;

// The font of the selected piece's name by its rarity tier.
Font& nameFont(int32_t tier) {
    // Tiers 1, 2 and 6 share yellow, 3 and 4 share red, and anything else, tier 0 included, is
    // green. Tier 5 blinks: red for ticks 0 to 5, yellow for 6 to 11, then red again.
    switch (tier) {
        case 3:
        case 4:
            return Font::normalRFont;
        case 5:
            return (CCanvas::gameTick / 6) % 2 == 1 ? Font::normalYFont : Font::normalRFont;
        case 1:
        case 2:
        case 6:
            return Font::normalYFont;
        default:
            return Font::normalGFont;
    }
}

Font& markerFont(int8_t marker) {
    return marker == PlayerInfo::GREEN ? Font::normalGFont
           : marker == PlayerInfo::RED ? Font::normalRFont
                                       : Font::normalYFont;
}

// |v|, the smallest 64-bit value read as the largest.
int64_t magnitude(int64_t v) {
    // Negating the smallest value would overflow, which is undefined for signed integers, so it is
    // caught before the minus sign is reached.
    if (v == std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::max();
    return v < 0 ? -v : v;
}

// One marquee step for a line of `width` pixels; the offset to draw it at.
int32_t marquee(Position& p, int32_t width) {
    // A line that fits is put back to offset 0, so the next long text starts from its beginning. A
    // wider one passes its width less 80 as the limit: 120 pixels give 40.
    if (width <= MARQUEE_W) {
        p = Position(0, 1);
        return 0;
    }
    return CRes::transTextLimit(p, width - 80).x;
}

}  // namespace

// ---- The logic step ---------------------------------------------------------------------------

void EquipScreen::update() {
    TabScreen::update();
    // itemCamera derives the row count from num, so num must be refreshed before that call.
    num = static_cast<int32_t>(myEquips.size());
    center = cmdSelect;
    left = menu;
    itemCamera();
    const int32_t gun = ownGun();
    // paintItem compares each VIP piece with vipID to highlight the active one. Without a valid
    // class or an own record the previous value stays.
    if (gun >= 0 && TerrainMidlet::myInfo)
        PlayerInfo::vipID = classVipId(*TerrainMidlet::myInfo, gun);
    // The line is rebuilt and measured every frame, so a change in money alters the marquee at
    // once. paintMoney adds cc and ee to the x positions of the two texts.
    cc = marquee(transText1, Font::normalFont.getWidth(moneyLine()));
    ee = marquee(transText2, Font::normalFont.getWidth(name));
}

void EquipScreen::itemCamera() {
    if (cmyI != cmtoYI) {
        // Each step covers a quarter of the remaining distance, counted in sixteenths of a pixel.
        // From 0 to 60 the first step is 240/16 = 15, the next 180/16 = 11 with 4 carried over.
        // The carry lets the last pixel arrive: a distance of 1 adds 4 per frame and moves on the
        // fourth.
        cmvyI = (cmtoYI - cmyI) * 4;
        cmdyI += cmvyI;
        cmyI += cmdyI >> 4;
        cmdyI &= 15;
    }
    // Rounds up, so a partly filled last row counts: 5 pieces in 2 columns make 3 rows.
    nLine = wIndex > 0 ? (num + wIndex - 1) / wIndex : 0;
    // The lower bound has to come second: with one row of 30 the limit is 30 - 60 = -30, which the
    // next line lifts to 0.
    cmyI = std::min(cmyI, nLine * wTab - GRID_VIEW_H);
    if (cmyI < 0) cmyI = 0;
}

void EquipScreen::scrollToSelect() {
    if (wIndex <= 0) return;
    // Moves the target only when the selected row is not fully in view, and then by the least
    // amount. With 2 columns and rows of 30, piece 7 has its top at 90; from target 0 its bottom
    // at 120 lies past 60, so the target becomes 60.
    const int32_t top = (select / wIndex) * wTab;
    int32_t target = cmtoYI;
    if (top < cmtoYI)
        target = top;
    else if (top + wTab > cmtoYI + GRID_VIEW_H)
        target = top + wTab - GRID_VIEW_H;
    const int32_t size = static_cast<int32_t>(myEquips.size());
    // Counts the rows from the list itself, since num is only refreshed in update. The outer max
    // keeps the clamp's upper bound from falling below 0 for a short list.
    const int32_t most = std::max(0, (size + wIndex - 1) / wIndex * wTab - GRID_VIEW_H);
    cmtoYI = cmtoYITem = std::clamp(target, 0, most);
}

// ---- Input ------------------------------------------------------------------------------------

int32_t EquipScreen::touchedIndex(int32_t x, int32_t y) const {
    const int32_t left0 = W / 2 - 78;
    const int32_t top0 = yPaint + 102;
    if (wTab <= 0 || x < left0 || x > left0 + GRID_W || y < top0 || y > top0 + GRID_H) return -1;
    const int32_t column = (x - left0 - wP) / wTab;
    // The last column's right margin belongs to no cell: it must not reach into the next row.
    if (column < 0 || column >= wIndex) return -1;
    // The scroll offset is added before dividing: a touch 40 pixels down with an offset of 30
    // gives 70/30, row 2, and in column 1 index 5. The result may lie past the last piece, so
    // callers must clamp it.
    const int32_t row = (y + cmtoYITem - top0) / wTab;
    return row * wIndex + column;
}

void EquipScreen::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerPressed(x, y, pointer);
    const int32_t index = touchedIndex(x, y);
    if (index < 0) return;
    select = index;
    getDetail();
    // A touch on an empty cell behind the last piece selects the last piece. An empty list has no
    // valid range to clamp to and is left out.
    if (!myEquips.empty()) select = std::clamp(select, 0, static_cast<int32_t>(myEquips.size()) - 1);
}

void EquipScreen::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerDragged(x, y, pointer);
    if (pointer < 0 || static_cast<size_t>(pointer) >= CCanvas::pyFirst.size()) return;
    // The offset is stored once per drag, because the distance below is measured from the first
    // touch point. Reading cmyI anew for each event would add the same distance repeatedly.
    if (!trans) {
        pa = cmyI;
        trans = true;
    }
    speed = CCanvas::isPc() ? 3 : 1;
    const int32_t start = CCanvas::pyFirst[static_cast<size_t>(pointer)];
    // Moving the finger up scrolls down: from offset 30, a move from y 200 to 180 at speed 1
    // targets 50.
    cmtoYI = pa + (start - y) * speed;
    cmtoYITem = pa + start - y;
    if (cmtoYI < 1) cmtoYI = cmtoYITem = 0;
}

void EquipScreen::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    TabScreen::onPointerReleased(x, y, pointer);
    // Ends the drag, so the next one stores its own starting offset.
    trans = false;
    const int32_t index = touchedIndex(x, y);
    if (index >= 0) {
        // Compares the raw index with the selection the press left behind. With 8 pieces, a double
        // tap on empty cell 9 finds 7 selected and so does not perform the command.
        if (index == select && center && CCanvas::isDoubleClick) center->perform();
        select = index;
        getDetail();
        if (!myEquips.empty()) select = std::clamp(select, 0, static_cast<int32_t>(myEquips.size()) - 1);
    }
    // Runs for a release outside the grid too, so the comparison is renewed after every touch.
    seeNextAttribute();
}

bool EquipScreen::keypadNav(int direction) {
    const int32_t size = static_cast<int32_t>(myEquips.size());
    if (size == 0 || wIndex <= 0) return false;
    // Up and down move by a whole row, left and right by one piece.
    const int32_t step = direction == UP ? -wIndex : direction == DOWN ? wIndex : direction == LEFT ? -1 : 1;
    int32_t target = select + step;
    // Up and down stay put at the ends, while left and right wrap around. The second modulo is for
    // negative targets: with 5 pieces, -1 % 5 is -1, then (-1 + 5) % 5 gives 4.
    if (target < 0 || target >= size) {
        if (direction == UP || direction == DOWN)
            target = select;
        else
            target = (target % size + size) % size;
    }
    select = target;
    // These calls work on the selection, so it must be stored first. The key counts as handled
    // even when the selection could not move.
    getDetail();
    scrollToSelect();
    seeNextAttribute();
    return true;
}

// ---- Drawing ----------------------------------------------------------------------------------

std::string EquipScreen::moneyLine() const {
    // update measures this same text for the marquee and paintMoney draws it, so both must use
    // this method. Without an own record both amounts read 0.
    const auto& info = TerrainMidlet::myInfo;
    return CRes::getMoneys(info ? info->xu : 0) + Language::xu() + "-" +
           CRes::getMoneys(info ? info->luong : 0) + Language::luong2();
}

void EquipScreen::paint(mGraphics& g) {
    // The sheets must be there before the parts below draw from them: the empty slot picture comes
    // from GameScr, the attribute icons from LevelScreen.
    GameScr::loadImages();
    LevelScreen::loadImages();
    TabScreen::paint(g);
    paintPlayer(g);
    paintItem(g, W / 2 - 78, yPaint + 102);
    paintMoney(g);
    paintAbility(g);
    paintSuper(g);
}

void EquipScreen::paintPlayer(mGraphics& g) {
    // paintItem sets ind later in the same frame, so this outline follows a new selection one
    // frame behind.
    const size_t at = static_cast<size_t>(std::clamp(ind, 0, SLOTS - 1));
    g.setColor(0xFFDB49);
    g.drawRect(xE[at] - 9, yE[at] - 9, 17, 17, false);
    g.drawRect(xE[at] - 10, yE[at] - 10, 19, 19, false);
    g.setColor(0x17393E);
    g.drawRect(xE[at] - 11, yE[at] - 11, 21, 21, false);
    for (int32_t i = 0; i < SLOTS; ++i) {
        const size_t k = static_cast<size_t>(i);
        g.setColor(0x3F6C9B);
        g.fillRoundRect(xE[k] - 10, yE[k] - 10, 20, 20, 4, 4, false);
        g.setColor(0xFFF584);
        g.fillRect(xE[k] - 9, yE[k] - 9, 18, 18, false);
        if (const auto& icon = currEq[k]) {
            icon->drawIcon(g, xE[k] - 8, yE[k] - 8, false);
            const int32_t level = wornUpgradeLevel(i);
            // The icon is a catalogue piece, so the level is taken from the owned piece worn in
            // the slot. An icon that carries a level of its own gets no badge here.
            if (level > 0 && icon->getUpgradeLevel() == 0)
                Equip::paintUpgradeBadge(g, xE[k] - 8, yE[k] - 8, level, false);
        } else {
            g.drawRegion(GameScr::s_imgITEM, 0, 0, 16, 16, mGraphics::TRANS_NONE, xE[k], yE[k],
                         mGraphics::HCENTER | mGraphics::VCENTER, false);
        }
    }
    const auto& info = TerrainMidlet::myInfo;
    const int32_t gun = ownGun();
    if (!info || gun < 0) return;
    // The VIP outfit is drawn only when the class has it switched on and it exists; otherwise the
    // ordinary one is used.
    equip =
        TerrainMidlet::isVip[static_cast<size_t>(gun)] && info->myVipEquip ? info->myVipEquip : info->myEquip;
    // Two frames alternate in a cycle of five ticks: frame 4 for three ticks, frame 5 for two.
    const int32_t frame = CCanvas::gameTick % 5 >= 3 ? 5 : 4;
    CPlayer::paintSimplePlayer(gun, frame, W / 2 - 52, yPaint + 71, 0, equip, g);
}

void EquipScreen::paintItem(mGraphics& g, int32_t x, int32_t y) {
    g.setColor(0x3F6C9B);
    g.fillRoundRect(x - 5, yPaint + 96, GRID_W, 67, 6, 6, false);
    // The backing box is drawn before the clip and the shift, so it stands still while the cells
    // scroll inside the clipped area.
    g.setClip(x - 1, y - 1, 62, 60);
    g.translate(0, -cmyI);
    const int32_t gun = ownGun();
    const bool vipOn = gun >= 0 && TerrainMidlet::isVip[static_cast<size_t>(gun)];
    for (size_t i = 0; i < myEquips.size(); ++i) {
        const auto& e = myEquips[i];
        if (!e) continue;
        const int32_t k = static_cast<int32_t>(i);
        // With 2 columns, cells of 30 and a margin of 5, piece 5 sits in column 1, row 2, at x +
        // 35 and y + 65.
        const int32_t cx = x + (k % wIndex) * wTab + wP;
        const int32_t cy = y + (k / wIndex) * wTab + wP;
        const bool selected = k == select;
        // The rarity frame goes first: the worn, VIP and expired marks inside it stay visible.
        const int32_t tier = rarity(e.get());
        if (tier > 0 && !selected && !e->isSelect) {
            // Tier 5 changes colour every 3 ticks, and adding k puts neighbouring pieces at
            // different points of the cycle. Other tiers swap their two colours every 8 ticks.
            g.setColor(tier == 5 ? RARE_GOLD[static_cast<size_t>((k + CCanvas::gameTick / 3) % 6)]
                                 : RARE_COLORS[static_cast<size_t>(tier)]
                                              [static_cast<size_t>((CCanvas::gameTick / 8) % 2)]);
            g.fillRect(cx - 1, cy - 1, 18, 18, true);
        }
        // The fills from here on cover one another, so their order is their priority: worn, VIP,
        // active VIP, expired, selected, marked by isSelect. A selected piece that is also worn
        // therefore shows the selection colour.
        if (isWorn(*e)) {
            g.setColor(0x498ACC);
            g.fillRect(cx, cy, 16, 16, true);
        }
        if (e->vip == 1) {
            g.setColor(0x51CE06);
            g.fillRect(cx, cy, 16, 16, true);
            if (vipOn && e->id == PlayerInfo::vipID) {
                g.setColor(0x5AFDFF);
                g.fillRect(cx, cy, 16, 16, true);
            }
        }
        if (e->date == 0) {
            g.setColor(0x898E92);
            g.fillRect(cx, cy, 16, 16, true);
        }
        if (selected) {
            g.setColor(0xFFDB49);
            g.fillRect(cx - 1, cy - 1, 18, 18, true);
            // Finds the slot box that takes this piece's type, for the outline paintPlayer draws.
            for (int32_t p = 0; p < SLOTS; ++p)
                if (typeE[static_cast<size_t>(p)] == e->type) ind = p;
        }
        if (e->isSelect) {
            g.setColor(0xFFFFFF);
            g.fillRect(cx, cy, 16, 16, true);
        }
        e->drawIcon(g, cx, cy, true);
        if (!e->isMaterial) {
            g.setColor(selected ? 0x000000 : 0xF9E82D);
            // Draws 3 - slot small squares, 4 pixels apart: two for slot 1, none for slot 3 or
            // higher.
            for (int32_t j = 0; j < 3 - e->slot; ++j) g.fillRect(cx + 4 * j, cy, 2, 2, true);
        }
    }
    // Undoes the shift and the clip, which would otherwise carry over to the parts drawn next.
    g.translate(0, cmyI);
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
}

void EquipScreen::paintMoney(mGraphics& g) {
    const int32_t x = W / 2 - 9;
    g.setColor(0x17393E);
    g.fillRoundRect(x, yPaint + 130, 95, 16, 6, 6, false);
    g.fillRoundRect(x, yPaint + 148, 95, 16, 6, 6, false);
    // Cuts the moving texts off at the left and right edges of the two boxes.
    g.setClip(x, yPaint + 130, 95, 60);
    Font::normalYFont.drawString(g, moneyLine(), xName + cc, yPaint + 131, Font::LEFT, true);
    const auto selected = getEquipSelect();
    nameFont(rarity(selected.get())).drawString(g, name, W / 2 - 4 + dx + ee, yPaint + 149, Font::LEFT, true);
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
}

void EquipScreen::paintAbility(mGraphics& g) {
    const auto& info = TerrainMidlet::myInfo;
    if (!info) return;
    Font::normalFont.drawString(g, "Level: " + info->getLevelText(), W / 2 + 24, yPaint + 22, Font::CENTER);
    // Heads the third column, where the second of the two changes is drawn.
    Font::normalFont.drawString(g, "%", W / 2 + 75, yPaint + 22, Font::CENTER);
    for (int32_t i = 0; i < SLOTS; ++i) {
        const size_t k = static_cast<size_t>(i);
        const int32_t y = yPaint + 18 * i;
        g.drawRegion(LevelScreen::ability, 0, 16 * i, 16, 16, mGraphics::TRANS_NONE, W / 2 - 1, y + 46,
                     mGraphics::HCENTER | mGraphics::VCENTER, false);
        g.setColor(0x24496D);
        g.fillRect(W / 2 + 9, y + 38, 35, 16, false);
        g.fillRect(W / 2 + 46, y + 38, 18, 16, false);
        g.fillRect(W / 2 + 66, y + 38, 19, 16, false);
        // Values below a million are written in full, 999999 for example; larger ones are
        // shortened to fit the 35 pixel box.
        const std::string value =
            atts[k] < 1000000 ? std::to_string(atts[k]) : LevelScreen::shortNum(atts[k]);
        Font::normalYFont.drawString(g, value, W / 2 + 26, y + 39, Font::CENTER);
        // The change is drawn without its sign, so the font colour chosen from the marker is what
        // tells the direction.
        markerFont(info->UpOrDown1[k])
            .drawString(g, EquipStats64::compact(magnitude(info->attAddPoint1[k])), W / 2 + 56, y + 39,
                        Font::CENTER);
        markerFont(info->UpOrDown2[k])
            .drawString(g, EquipStats64::compact(magnitude(info->attAddPoint2[k])), W / 2 + 75, y + 39,
                        Font::CENTER);
    }
}
