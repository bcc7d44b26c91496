/*
 * Computes a piece's bonuses, builds its detail texts and draws it as an avatar layer or an icon.
 * The attribute bytes fill the value and percent arrays, from which the added points are derived
 * using the logged-in player's own attributes. Drawing takes its frame rectangles from the piece
 * and its pixels from sheets shared by class or icon strip, and draws nothing when a sheet is
 * absent. The icon's badge depends on a level parsed from the name and cached until the name
 * changes.
 */
#include "Equipment/Equip.h"

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/PlayerEquip.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/EquipStats64.h"
#include "model/Font.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "screen/EquipScreen.h"
#include "vipfx/VipFx.h"

namespace {

int64_t ownAttribute(int i) {
    const auto& me = TerrainMidlet::myInfo;
    return me ? me->attribute[size_t(i)] : 0;
}

const std::string& attributeName(int i) {
    switch (i) {
        case 0: return Language::sinhluc();
        case 1: return Language::sucmanh();
        case 2: return Language::phongthu();
        case 3: return Language::mayman();
        default: return Language::dongdoi();
    }
}

}  // namespace

void Equip::setInvAtribute() {
    for (int i = 0; i < 5; ++i) {
        // With value 10, percent 5 and an own attribute of 1250, the share is 6250 / 100 = 62 and
        // the total 72. It uses the player's attributes at this moment, so it must be called again
        // after they change.
        const int64_t pct =
            java::div<int64_t>(java::mul<int64_t>(inv_percen[size_t(i)], ownAttribute(i)), 100);
        inv_attAddPoint[size_t(i)] = java::i2s(java::add<int64_t>(inv_ability[size_t(i)], pct));
    }
}

void Equip::getInvAtribute(const std::array<int8_t, 10>& data) {
    for (int a = 0; a < 5; ++a) {
        // Pairs are interleaved: attribute 3 takes its value from byte 6 and its percent from byte
        // 7. The bytes are signed, so each lies within -128 to 127.
        const int32_t value = data[size_t(2 * a)];
        const int32_t percent = data[size_t(2 * a + 1)];
        inv_ability[size_t(a)] = value;
        inv_percen[size_t(a)] = percent;
        // Same formula as setInvAtribute, but the own attribute is first narrowed to 32 bits.
        const int32_t own = java::l2i(ownAttribute(a));
        inv_attAddPoint[size_t(a)] =
            java::i2s(java::add<int32_t>(value, java::div<int32_t>(java::mul<int32_t>(percent, own), 100)));
    }
}

void Equip::getShopAtribute(const std::array<int8_t, 10>& data) {
    for (int a = 0; a < 5; ++a) {
        shop_ability[size_t(a)] = data[size_t(2 * a)];
        shop_percen[size_t(a)] = data[size_t(2 * a + 1)];
    }
}

void Equip::removeAbility() {
    inv_attAddPoint.fill(0);
    inv_percen.fill(0);
    inv_ability.fill(0);
}

void Equip::addAbilityFromEquip(const Equip& src) {
    inv_ability = src.inv_ability;
    inv_attAddPoint = src.inv_attAddPoint;
    inv_percen = src.inv_percen;
}

void Equip::changeToEquip(const Equip& src) {
    icon = src.icon;
    glass = src.glass;
    type = src.type;
    id = src.id;
    date = src.date;
    x = src.x;
    y = src.y;
    w = src.w;
    h = src.h;
    dx = src.dx;
    dy = src.dy;
    bullet = src.bullet;
    // The owned bonuses and, below, the database key are copied too, so this piece then refers to
    // the same owned record as src. Shop bonuses are not copied.
    addAbilityFromEquip(src);
    dbKey = src.dbKey;
    level = src.level;
}

std::string Equip::getStrInvDetail() const {
    std::string s;
    for (int i = 0; i < 5; ++i) {
        if (inv_ability[size_t(i)] == 0) continue;
        if (i != 0) s += " ";
        s += attributeName(i) + " +" + EquipStats64::fmt(inv_ability[size_t(i)]) + ".";
    }
    for (int i = 0; i < 5; ++i) {
        if (inv_percen[size_t(i)] == 0) continue;
        s += " " + attributeName(i) + " +" + EquipStats64::fmt(inv_percen[size_t(i)]) + "%.";
    }
    // Zero days left selects the expired text instead of a count.
    if (date != 0)
        s += " " + Language::expr() + ": " + std::to_string(date) + ".";
    else
        s += " Hết hạn sử dụng .";
    s += " " + Language::eSlot() + " " + std::to_string(slot) + ".";
    return s;
}

std::string Equip::getStrShopDetail() {
    // The stored lines are cleared first; otherwise each call would append to those of the
    // previous one.
    shopDetailNunmLines = 0;
    shopDetailNunStrs.clear();
    std::string s;
    // Adds one line to the returned text and to the stored list, keeping the count equal to the
    // list's size. The text must be extended before the move takes the line.
    const auto add = [&](std::string line) {
        s += line;
        shopDetailNunStrs.push_back(std::move(line));
        ++shopDetailNunmLines;
    };
    for (int i = 0; i < 5; ++i) {
        if (shop_ability[size_t(i)] == 0) continue;
        add((i != 0 ? " " : "") + attributeName(i) + " +" + EquipStats64::fmt(shop_ability[size_t(i)]) + " ");
    }
    for (int i = 0; i < 5; ++i) {
        if (shop_percen[size_t(i)] == 0) continue;
        add(" " + attributeName(i) + " +" + EquipStats64::fmt(shop_percen[size_t(i)]) + "% ");
    }
    return s;
}

int32_t Equip::bodyWidth(int32_t g) {
    switch (g) {
        case 0: case 1: case 2: case 4: case 5: case 8: case 9: return 24;
        case 3: return 30;
        case 6: return 29;
        case 7: return 32;
        default: return 0;
    }
}

int32_t Equip::bodyHeight(int32_t g) {
    switch (g) {
        case 0: case 1: case 2: case 4: case 5: case 6: case 8: case 9: return 24;
        case 3: case 7: return 32;
        default: return 0;
    }
}

void Equip::drawImage(mGraphics& g, int32_t look, int32_t frame, int32_t px, int32_t py) const {
    if (frame < 0 || frame > 5 || (look != 0 && look != 2)) return;
    const auto f = static_cast<size_t>(frame);
    // The six lists are separate vectors, so each is checked; a piece with a shorter list draws
    // nothing instead of reading past its end.
    if (f >= x.size() || f >= y.size() || f >= w.size() || f >= h.size() || f >= dx.size() || f >= dy.size()) return;
    const auto& sheets = PlayerEquip::imgData;
    if (!sheets || glass < 0 || static_cast<size_t>(glass) >= sheets->size()) return;
    const auto& sheet = (*sheets)[static_cast<size_t>(glass)];
    if (!sheet || !sheet->image) return;
    const int32_t bw = bodyWidth(glass), bh = bodyHeight(glass);
    // Distance from the edge of the body box, measured from the left for look 0 and from the right
    // for look 2. With dx -10 and a 24-wide body it is 8, so the left edge lies at px - 4 or the
    // mirrored right edge at px + 4.
    const int32_t off = dx[f] + 18;
    const int32_t top = py - bh + dy[f] + 40;
    if (look == 0) {
        g.drawRegion(sheet, x[f], y[f], w[f], h[f], mGraphics::TRANS_NONE, px - bw / 2 + off, top,
                     mGraphics::LEFT | mGraphics::TOP, false);
    } else {
        g.drawRegion(sheet, x[f], y[f], w[f], h[f], mGraphics::TRANS_MIRROR, px + bw / 2 - off, top,
                     mGraphics::RIGHT | mGraphics::TOP, false);
    }
}

void Equip::drawIcon(mGraphics& g, int32_t px, int32_t py, bool clip) {
    // Materials are excluded first, so their icon number is not taken for a VIP one. Only the last
    // branch below calls paintUpgradeBadge.
    if (!isMaterial && icon >= VIP_ICON) {
        VipFx::drawIcon(g, icon, px, py);
    } else if (isMaterial) {
        if (materialIcon) drawMaterialIcon(g, materialIcon, px + 8, py + 8, clip);
        if (num >= 2) Font::smallFontYellow.drawString(g, std::to_string(num), px + 11, py + 11, Font::LEFT, clip);
        // numSelected starts at 1, so a count of one is shown only while the row is selected;
        // otherwise every untouched material would carry a red 1.
        if (numSelected > 1 || (numSelected == 1 && isSelect))
            Font::smallFontRed.drawString(g, std::to_string(numSelected), px + 11, py, Font::LEFT, clip);
    } else {
        // An icon number from the server chooses a strip only when that strip exists; a negative
        // one would point above the strip, and draws nothing.
        const int32_t strip = icon / 64;
        // A strip stacks 64 icons, each 16 pixels high: icon 130 is in strip 2, row 2, at y 32.
        const int32_t sy = (icon % 64) * 16;
        const auto& strips = EquipScreen::imgIconEQ;
        if (icon >= 0 && static_cast<size_t>(strip) < strips.size() && strips[static_cast<size_t>(strip)] &&
            strips[static_cast<size_t>(strip)]->image)
            g.drawRegion(strips[static_cast<size_t>(strip)], 0, sy, 16, 16, mGraphics::TRANS_NONE, px, py,
                         mGraphics::LEFT | mGraphics::TOP, clip);
        if (const int32_t lv = getUpgradeLevel(); lv >= 1) paintUpgradeBadge(g, px, py, lv, clip);
    }
    if (isSelect) {
        g.setColor(0x000000);
        g.drawRect(px, py, 16, 16, clip);
    }
}

int32_t Equip::getUpgradeLevel() {
    if (name.empty()) return 0;
    // Icons are redrawn often, so the name is parsed again only when it differs from the cached
    // one.
    if (lvCached && name == lvName) return lvValue;
    lvName = name;
    lvCached = true;
    // Storing 0 before parsing means every early return below leaves a valid cached answer for
    // this name.
    lvValue = 0;
    const size_t p = name.rfind('+');
    // The plus sign needs a space before it and a character after it: "Sword +7" gives 7, while
    // "Sword+7" and "+7" give 0. The p < 1 test also protects the read of name[p - 1].
    if (p == std::string::npos || p < 1 || name[p - 1] != ' ' || p + 1 >= name.size()) return 0;
    int32_t v = 0;
    for (size_t i = p + 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') return 0;
        // More digits than a level can have: no level (and no overflow).
        if (v > 99) return 0;
        v = v * 10 + (c - '0');
    }
    // This rejects "+0" and "+100", which pass the digit loop.
    if (v >= 1 && v <= 99) lvValue = v;
    return lvValue;
}

void Equip::drawMaterialIcon(mGraphics& g, const std::shared_ptr<mImage>& img, int32_t px, int32_t py, bool clip) {
    const int32_t iw = mImage::widthOf(img), ih = mImage::heightOf(img);
    // A width that is a whole multiple, at least twice, of the height marks an animation. A 96 x
    // 16 image has 6 frames of 3 ticks each, repeating every 18 ticks; other shapes are drawn
    // whole.
    if (ih >= 1 && iw >= 2 * ih && iw % ih == 0) {
        const int32_t frames = iw / ih;
        const int32_t frame = (CCanvas::gameTick / 3) % frames;
        g.drawRegion(img, ih * frame, 0, ih, ih, mGraphics::TRANS_NONE, px, py,
                     mGraphics::HCENTER | mGraphics::VCENTER, clip);
    } else {
        g.drawImage(img, px, py, mGraphics::HCENTER | mGraphics::VCENTER, clip);
    }
}

void Equip::paintUpgradeBadge(mGraphics& g, int32_t px, int32_t py, int32_t level, bool clip) {
    const std::string text = "+" + std::to_string(level);
    // Levels 10 to 15 are red; lower ones are yellow, as are those from 16, which stand on flames.
    Font& font = level >= 10 && level <= 15 ? Font::smallFontRed : Font::smallFontYellow;
    const int32_t tw = font.getWidth(text);
    // The text ends one pixel beyond the right edge of the 16-pixel icon, whatever its width.
    const int32_t tx = px + 17 - tw, ty = py - 1;
    if (level >= 16) {
        const int32_t t = CCanvas::gameTick;
        g.setColor(FIRE[0], 0.85f);
        g.fillRect(tx - 1, ty + 1, tw + 2, 8, clip);
        for (int32_t k = 0; 2 * k < tw + 2; ++k) {
            // Column heights run from 4 to 9 pixels. At tick 0, column 0 is 0 + 1 + 4 = 5 high and
            // column 1 is 3 + 0 + 4 = 7. The foot stays at ty + 9, so only the tips flicker.
            const int32_t hk = ((3 * k + t / 2) % 5) + (k % 2 == 0 ? 1 : 0) + 4;
            const int32_t yk = ty + 9 - hk;
            const int32_t cx = tx - 1 + 2 * k;
            // Neighbouring columns alternate between two colours and swap every 3 ticks.
            g.setColor(FIRE[size_t(1 + (k + t / 3) % 2)]);
            g.fillRect(cx, yk, 2, hk, clip);
            g.setColor(FIRE[2]);
            // The inner flame takes the lower half, rounded up so that it reaches the foot: at
            // height 7 it starts 3 down and is 4 tall.
            g.fillRect(cx, yk + hk / 2, 1, hk - hk / 2, clip);
            if (hk >= 8) {
                g.setColor(FIRE[3]);
                g.fillRect(cx, yk, 1, 1, clip);
            }
        }
        for (int32_t i = 0; i < 3; ++i) {
            // Each spark climbs one pixel every 2 ticks and restarts after 8 steps, turning darker
            // above 3 and half transparent above 5. The modulo by tw + 1 below keeps it over the
            // text.
            const int32_t r = (t / 2 + 4 * i) % 8;
            g.setColor(r <= 3 ? FIRE[4] : FIRE[3], r > 5 ? 0.5f : 1.0f);
            g.fillRect(tx + ((((t / 8) % 3) + 5 * i) % (tw + 1)), ty - r, 1, 1, clip);
        }
    }
    // Drawn last so that the flames stay behind the digits.
    font.drawString(g, text, tx, ty, Font::LEFT, clip);
}
