#pragma once
// One equipment piece: a catalogue entry of the equipment pack, a shop row or an owned piece, with
// its frame rectangles and its attribute bonuses. It keeps the state the server records and the
// data-pack parser need, and draws nothing yet. Shared (std::shared_ptr) by the catalogue, the outfits and the inventory lists; render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mGraphics;
class mImage;

class Equip {
public:
    // Catalogue data: id, the gun's bullet kind, slot type, character class, icon and level.
    int16_t id = 0;
    int8_t bullet = 0;
    int8_t type = 0;
    int8_t glass = 0;
    int16_t icon = 0;
    int8_t level = 0;
    std::string name;
    // The six frame rectangles in the class's sprite sheet and their drawing offsets.
    std::vector<int16_t> x, y;
    std::vector<int8_t> w, h, dx, dy;

    // Bonuses per attribute: of an owned piece (inv_) and as shops show them (shop_).
    std::array<int64_t, 5> inv_ability{};
    std::array<int64_t, 5> inv_percen{};
    std::array<int16_t, 5> inv_attAddPoint{};
    std::array<int64_t, 5> shop_ability{};
    std::array<int64_t, 5> shop_percen{};

    // A crafting material rather than a wearable piece; the database key of an owned piece (-1: none).
    bool isMaterial = false;
    int32_t dbKey = -1;
    // What the server sends of a shop row or an owned piece: the count, the detail text, a
    // material's icon, the days left, the outfit slot, the VIP flag, the prices in xu and luong,
    // the position in the shop list, the row chosen, and whether a count is asked when buying.
    int32_t num = 0;
    std::string strDetail;
    std::shared_ptr<mImage> materialIcon;
    int8_t date = 0;
    int8_t slot = 0;
    int8_t vip = 0;
    int32_t xu = 0;
    int32_t luong = 0;
    int32_t index = 0;
    bool isSelect = false;
    bool isBuyNum = false;

    // inv_attAddPoint[i] = inv_ability[i] + inv_percen[i] * own attribute i / 100, stored as 16 bits
    // (own attributes read as 0 before login).
    void setInvAtribute();
    // The ten attribute bytes, five (value, percent) pairs, as an owned piece's bonuses.
    void getInvAtribute(const std::array<int8_t, 10>& data);
    // The same bytes as a catalogue piece's shop bonuses.
    void getShopAtribute(const std::array<int8_t, 10>& data);
    // Draws the piece's icon at (x, y): nothing, as no icon sheet is loaded.
    void drawIcon(mGraphics& g, int32_t x, int32_t y, bool selected) const;
};
