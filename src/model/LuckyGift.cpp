#include "model/LuckyGift.h"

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

void LuckyGift::paint(mGraphics& g, int32_t px, int32_t py) {
    x = px;
    y = py;
    if (!isShow) {
        g.drawImage(Boss::gift_1, px + dx[size_t(index)], py, CENTRE, false);
        return;
    }
    if (type == 0 || type == 1) {
        Font::borderFont.drawString(g, info, px, py, CENTRE);
    } else if (type == TYPE_ITEM) {
        Item::DrawItem(g, itemID, px - 8, py - 8);
        Font::borderFont.drawString(g, info, px + 8, py + 6, CENTRE);
    } else if (type == TYPE_IMAGE && icon) {
        g.drawImage(icon, px, py, CENTRE, false);
        Font::borderFont.drawString(g, info, px + 8, py + 6, CENTRE);
    }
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
