#include "model/LuckyGift.h"

#include <algorithm>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "effect/Explosion.h"
#include "item/Item.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "player/Boss.h"

namespace {
constexpr int32_t CENTRE = 3;
}

// The closed box of an unopened prize is the bosses' gift-box image, loaded on first use.
LuckyGift::LuckyGift() : index(CRes::random(0, 5)) {
    if (!Boss::imagesLoaded) Boss::loadImages();
}

void LuckyGift::setIcon(const std::vector<uint8_t>& data, int32_t len) {
    icon = mImage::createImage(data, 0, len, "");
}

void LuckyGift::paint(mGraphics& g, int32_t px, int32_t py, int32_t cellW) {
    x = px;
    y = py;
    if (!isShow) {
        g.drawImage(Boss::gift_1, px + dx[size_t(index)], py, CENTRE, false);
        return;
    }
    if (type == 0 || type == 1) {
        paintInfo(g, px, py, cellW);
    } else if (type == TYPE_ITEM) {
        Item::DrawItem(g, itemID, px - 8, py - 8);
        paintInfo(g, px + 8, py + 6, cellW);
    } else if (type == TYPE_IMAGE && icon) {
        g.drawImage(icon, px, py, CENTRE, false);
        paintInfo(g, px + 8, py + 6, cellW);
    }
}

void LuckyGift::paintInfo(mGraphics& g, int32_t cx, int32_t top, int32_t cellW) const {
    Font& font = Font::borderFont;
    // A text inks its measured width plus one column (its outline) from where it starts. It may ink
    // up to `reach` columns either side of its box's centre, which leaves the column halfway to the
    // next box free; lo and hi bound the centre of a text w wide that stays within that.
    const int32_t reach = cellW / 2 - 1;
    auto lo = [&](int32_t w) { return x - reach + (w >> 1); };
    auto hi = [&](int32_t w) { return x + reach - w + (w >> 1); };
    const int32_t whole = font.getWidth(info);
    if (cellW <= 0 || (cx >= lo(whole) && cx <= hi(whole))) {
        font.drawString(g, info, cx, top, CENTRE);
        return;
    }
    // The outline of the font's band overlaps the next line's by a row.
    const int32_t step = font.getHeight() - 2;
    for (const std::string& line : labelLines(info, 2 * reach)) {
        const int32_t w = font.getWidth(line);
        font.drawString(g, line, lo(w) > hi(w) ? x : std::clamp(cx, lo(w), hi(w)), top, CENTRE);
        top += step;
    }
}

std::vector<std::string> LuckyGift::labelLines(const std::string& text, int32_t room) {
    const Font& font = Font::borderFont;
    std::vector<std::string> lines;
    for (const std::string& word : CRes::split(text, " ")) {
        if (word.empty()) continue;
        if (!lines.empty() && font.getWidth(lines.back() + " " + word) <= room)
            lines.back() += " " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

void LuckyGift::update() {
    if (!isWait) return;
    ++tCount;
    if (++index >= int32_t(dx.size())) index = 0;
    const bool ready = type != TYPE_IMAGE || icon != nullptr;
    if (tCount >= OPEN_TICKS && isServerSend && ready) {
        isWait = false;
        isShow = true;
        isServerSend = false;
        Explosion::create(x, y + 6, Explosion::TELEPORT);
    }
}
