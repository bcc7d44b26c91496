#pragma once
// A battle item kind with its stock and prices: the consumables a player takes into a battle in up
// to eight item slots (healing, teleport, double shot, special projectiles, terrain tools, and the
// bags that unlock slots). The item numbers, names and per-battle limits are the tables below; the
// item shop keeps one record per item number 0 to 35, built from the login answer. Also draws item
// icons and the item bar. Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mGraphics;
class mImage;

class Item {
public:
    static constexpr int8_t ITEM_NULL = -2, ITEM_AFTER_USED = -1, ITEM_HEALTH = 0, ITEM_TELEPORT = 1,
                            ITEM_DOUBLE = 2, ITEM_RUN_SPEED = 3, ITEM_INVISIBLE = 4, ITEM_STOP_WIND = 5,
                            ITEM_RANG_CUA_BULL = 6, ITEM_GENERADE = 7, ITEM_BOMB_BAY = 8, ITEM_WEB = 9,
                            ITEM_HEALTH_FOR_TEAM = 10, ITEM_DAN_TRAI_PHA = 11, ITEM_SLOT_1 = 12,
                            ITEM_SLOT_2 = 13, ITEM_SLOT_3 = 14, ITEM_SLOT_4 = 15, ITEM_LAZER = 16,
                            ITEM_TORNADO = 17, ITEM_MOUSE = 18, ITEM_4MISSILE = 19, ITEM_UNDERGROUND = 20,
                            ITEM_METEOR = 21, ITEM_MRAIN = 22, ITEM_HOLE = 23, ITEM_SUICIDE = 24,
                            ITEM_SMOKE = 25, ITEM_BIG_HOLE = 26, ITEM_UFO = 27, ITEM_FREEZE = 28,
                            ITEM_POSION = 29, ITEM_WEB3 = 30, ITEM_TIME_BOMB = 31, ITEM_HEALTH_500 = 32,
                            ITEM_HEALTH_1000 = 33, ITEM_INVISIBLE_2 = 34, ITEM_VAMPIRE = 35,
                            ITEM_RESETPOINT = 36, ITEM_X2EXP = 37, ITEM_ANGRY = 100;

    // Items sold and listed at login (0 to 35); icon size; the item bar's gap and cells per row.
    static constexpr int32_t numItem = 36;
    static constexpr int32_t IMG_SIZE = 16;
    static constexpr int32_t IMG_SIZE_2 = 37;
    static constexpr int32_t blank = 2;
    static constexpr int32_t iWitdh = 4;

    // Names of items 0 to 37; how many slots of a battle may hold each item (-1: the bags, never
    // placed in slots); how many items one purchase gives.
    static const std::array<std::string, 38> ITEM_NAME;
    static const std::array<int8_t, 39> NUM_MAX_USED;
    static const std::array<int8_t, 41> NUM_BUY_PACKAGE;

    // The icon strip: the icon of item t in the 16 x 16 cell at y = (t + 2) * 16 (the empty slot in
    // cell 0, the used slot in cell 1).
    static std::shared_ptr<mImage> s_imgITEM;

    Item(int8_t type, int8_t num, int32_t price, int32_t price2);

    int8_t type;
    std::string decription;
    int32_t num;
    int32_t numToBuy = 0;
    // Price in xu (negative: not sold for xu) and in luong.
    int32_t price;
    int32_t price2;
    int8_t nCurBuyPackage = 1;
    int8_t nCurMaxUsed = 1;
    // Slots of the room that hold this item now.
    int8_t numUsed = 0;
    // Items 0 and 1: unlimited and free. Items 12 to 15: the bags that unlock item slots.
    bool isFreeItem = false;
    bool isPassive_Item = false;
    bool isCannotBuy = false;

    // The name of an item number, "" outside the table.
    static std::string nameOf(int32_t type);
    // The per-battle limit of an item number, 0 outside the table.
    static int32_t maxUsedOf(int32_t type);

    // This item's icon with its top-left corner at (x, y).
    void drawThisItem(mGraphics& g, int32_t x, int32_t y) const;
    // The icon of an item number (-2 empty slot, -1 used slot) in the 16 x 16 cell at (x, y).
    static void DrawItem(mGraphics& g, int32_t type, int32_t x, int32_t y);
    // An item bar: the items four to a row, the selected one blinking red and yellow behind its
    // icon, each count in small yellow digits (none for 100); `wide` spaces the cells 40 apart.
    static void DrawSetItem(mGraphics& g, const std::vector<int32_t>& items, int32_t selected, int32_t x, int32_t y,
                            bool wide, const std::vector<int8_t>& counts);

    static void reset();
};
