/*
 * Looks up item data by number in fixed tables and draws item icons. The constructor copies a
 * number's name, package size and per-battle limit into the record. DrawSetItem lays out the cells
 * of a bar and hands each to DrawItem, which cuts one icon out of the shared strip s_imgITEM;
 * while that strip is unset, as after reset(), icons are skipped without an error.
 */
#include "item/Item.h"

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "model/CRes.h"
#include "model/Font.h"

const std::array<std::string, 38> Item::ITEM_NAME = {
    "Phục hồi HP",     "Teleport",        "Bắn x2",          "Di chuyển x2",    "Tàng hình",
    "Ngưng gió",       "Bom phá đất",     "Lựu đạn",         "Bom hủy diệt",    "Tơ nhện",
    "HP đồng đội",     "Đạn trái phá",    "Túi đựng item 1", "Túi đựng item 2", "Túi đựng item 3",
    "Túi đựng item 3", "Đạn Lazer",       "Đạn vòi rồng",    "Chuột gắn bom",   "Tên lửa",
    "Đạn xuyên đất",   "Sao băng",        "Mưa đạn",         "Khoang đất",      "Tự sát",
    "Bom mù",          "Khoang đất 2",    "UFO",             "Đóng băng",       "Khói độc",
    "Tơ nhện 2",       "Bom hẹn giờ",     "HP 50%",          "HD 100%",         "Vô hình",
    "Ma cà rồng",      "Rock man",        "Cyber girl"};

// One entry longer than ITEM_NAME: number 38 has a limit of 1 but an empty name, so each lookup
// tests its own table's size.
const std::array<int8_t, 39> Item::NUM_MAX_USED = {2,  2,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1, 1,
                                                   1,  1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  1,  1,  1,  1, 1, 1};

const std::array<int8_t, 41> Item::NUM_BUY_PACKAGE = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

std::shared_ptr<mImage> Item::s_imgITEM;

std::string Item::nameOf(int32_t type) {
    return type >= 0 && static_cast<size_t>(type) < ITEM_NAME.size() ? ITEM_NAME[static_cast<size_t>(type)] : "";
}

int32_t Item::maxUsedOf(int32_t type) {
    return type >= 0 && static_cast<size_t>(type) < NUM_MAX_USED.size() ? NUM_MAX_USED[static_cast<size_t>(type)]
                                                                         : 0;
}

// In the body, type and num are the parameters, which hide the fields; only this->num reaches the
// field.
Item::Item(int8_t type, int8_t num, int32_t price, int32_t price2)
    : type(type), decription(nameOf(type)), num(num), price(price), price2(price2) {
    if (type >= 0 && static_cast<size_t>(type) < NUM_BUY_PACKAGE.size())
        nCurBuyPackage = NUM_BUY_PACKAGE[static_cast<size_t>(type)];
    nCurMaxUsed = static_cast<int8_t>(maxUsedOf(type));
    if (type == ITEM_HEALTH || type == ITEM_TELEPORT) {
        isFreeItem = true;
        this->num = 99;
    }
    isPassive_Item = type >= ITEM_SLOT_1 && type <= ITEM_SLOT_4;
}

void Item::drawThisItem(mGraphics& g, int32_t x, int32_t y) const {
    DrawItem(g, type, x, y);
}

// The source row is (type + 2) * 16: item 3 reads from y 80. Adding half the icon size offsets the
// centred anchor, which keeps (x, y) the top-left corner. An exception while drawing is logged and
// leaves a white square.
void Item::DrawItem(mGraphics& g, int32_t type, int32_t x, int32_t y) {
    try {
        if (!s_imgITEM) return;
        g.drawRegion(s_imgITEM, 0, (type + 2) * IMG_SIZE, IMG_SIZE, IMG_SIZE, 0, x + IMG_SIZE / 2, y + IMG_SIZE / 2,
                     mGraphics::HCENTER | mGraphics::VCENTER, true);
    } catch (const std::exception& e) {
        CRes::warn(std::string("Item.DrawItem: ") + e.what());
        g.setColor(0xFFFFFF);
        g.fillRect(x, y, IMG_SIZE, IMG_SIZE, true);
    }
}

void Item::DrawSetItem(mGraphics& g, const std::vector<int32_t>& items, int32_t selected, int32_t x, int32_t y,
                       bool wide, const std::vector<int8_t>& counts) {
    // 18 pixels, or 40 when wide; item 5 then sits in column 1, row 1, at offset (40, 40).
    const int32_t pitch = blank + IMG_SIZE + (wide ? 22 : 0);
    const auto cellX = [&](size_t i) { return x + pitch * static_cast<int32_t>(i % iWitdh); };
    const auto cellY = [&](size_t i) { return y + pitch * static_cast<int32_t>(i / iWitdh); };
    for (size_t i = 0; i < items.size(); ++i) {
        if (selected >= 0 && static_cast<size_t>(selected) == i) {
            g.setColor(CCanvas::gameTick % 5 < 3 ? 0xFF0000 : 0xFFFF00);
            g.fillRect(cellX(i) - blank / 2, cellY(i) - blank / 2, blank + IMG_SIZE, blank + IMG_SIZE, false);
        }
        DrawItem(g, items[i], cellX(i), cellY(i));
    }
    // Counts need a second pass, or the next cell's square and icon could cover digits that reach
    // past their own cell. Items beyond the end of counts get no number.
    for (size_t i = 0; i < items.size() && i < counts.size(); ++i) {
        if (counts[i] == 100) continue;
        Font::smallFontYellow.drawString(g, std::to_string(counts[i]), cellX(i) + 12, cellY(i) + 12, Font::LEFT);
    }
}

void Item::reset() {
    s_imgITEM.reset();
}
