#pragma once
// One equipment piece: a catalogue entry of the equipment pack, a shop row or an owned piece, with
// its frame rectangles on its class's equipment sheet, its attribute bonuses, its detail texts, and
// the drawing of its avatar layer, its icon and its upgrade badge. Shared (std::shared_ptr) by the
// catalogue, the outfits and the inventory lists; render thread only.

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
    // The flame colours of the upgrade badge of +16 and above.
    static constexpr std::array<int32_t, 5> FIRE = {0x8A1500, 0xD42A00, 0xFF6A00, 0xFFB21A, 0xFFEF7A};
    // Icons from this number on are VIP icons; below it, icons of the equipment strips.
    static constexpr int32_t VIP_ICON = 2000;

    // A crafting material rather than a wearable piece; the database key of an owned piece (-1: none).
    bool isMaterial = false;
    int32_t dbKey = -1;
    // What the server sends of a shop row or an owned piece: the count, the detail text, a
    // material's icon, the days left, the outfit slot, the VIP flag, the prices in xu and luong,
    // the position in the shop list, the row chosen, and whether a count is asked when buying.
    int32_t num = 1;
    int32_t numSelected = 1;
    int32_t level2 = 0;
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
    // The equipment screen's mark on a VIP piece as it switches the class's VIP outfit.
    bool isVip = false;
    // The lines of the last shop detail text.
    std::vector<std::string> shopDetailNunStrs;
    int32_t shopDetailNunmLines = 0;

    // inv_attAddPoint[i] = inv_ability[i] + inv_percen[i] * own attribute i / 100, stored as 16 bits
    // (own attributes read as 0 before login).
    void setInvAtribute();
    // The ten attribute bytes, five (value, percent) pairs, as an owned piece's bonuses.
    void getInvAtribute(const std::array<int8_t, 10>& data);
    // The same bytes as a catalogue piece's shop bonuses.
    void getShopAtribute(const std::array<int8_t, 10>& data);
    // All five bonuses of each kind set to 0; a copy of another piece's bonuses.
    void removeAbility();
    void addAbilityFromEquip(const Equip& src);
    // This piece becomes a copy of src's catalogue data (name, prices and the rest stay).
    void changeToEquip(const Equip& src);
    // The detail text of an owned piece, and of a shop offer (which also keeps its lines).
    std::string getStrInvDetail() const;
    std::string getStrShopDetail();

    // One frame (0 to 5) of the piece on an avatar whose feet are at (x, y), facing 0 or 2.
    void drawImage(mGraphics& g, int32_t look, int32_t frame, int32_t x, int32_t y) const;
    // The 16 x 16 icon with its top-left corner at (x, y), its upgrade badge and selection frame.
    void drawIcon(mGraphics& g, int32_t x, int32_t y, bool clip);
    // The upgrade level the name ends in (" +7"), 1 to 99, else 0.
    int32_t getUpgradeLevel();
    // A material's icon (a strip of square frames animates) centred at (x, y).
    static void drawMaterialIcon(mGraphics& g, const std::shared_ptr<mImage>& img, int32_t x, int32_t y, bool clip);
    // "+level" right-aligned over an icon's top-right corner, in flames from +16.
    static void paintUpgradeBadge(mGraphics& g, int32_t x, int32_t y, int32_t level, bool clip);
    // The body box of a character class on the avatar (0 x 0 outside the ten classes).
    static int32_t bodyWidth(int32_t glass);
    static int32_t bodyHeight(int32_t glass);

private:
    // getUpgradeLevel's cache: the name it was computed for, and the level.
    std::string lvName;
    bool lvCached = false;
    int32_t lvValue = 0;
};
