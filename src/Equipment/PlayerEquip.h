#pragma once
// A player's five-slot outfit, and the equipment catalogue it is built from (shared). The outfit
// draws the layered avatar: its class body from the character sprite sheets and the worn pieces
// from the class's equipment sheet, in a fixed order (gun and wings behind the body; hat, armour and
// glasses in front). Render thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Equip;
class EquipGlass;
class mGraphics;
class mImage;

class PlayerEquip {
public:
    // One (character class, equipment type, equipment id) triple per slot.
    using Triples = std::array<std::array<int16_t, 3>, 5>;

    // Slot s gets a copy of the catalogue entry of triple s (empty when the catalogue lacks it).
    explicit PlayerEquip(const Triples& ids);

    std::array<std::shared_ptr<Equip>, 5> equips;
    int32_t aura = 0;

    // One slot each (armour 2, hat 1, glasses 3, wings 4, gun 0): a VIP part when the VIP set
    // replaces it, else the worn piece's frame.
    void paintGiap(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const;
    void paintNon(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const;
    void paintKinh(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const;
    void paintCanh(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const;
    void paintSung(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const;
    // The class of the first worn piece in slot order; -1 when nothing is worn.
    int32_t glassOf() const;
    // The class body: frame `frame` of the ten stacked in the class's sheet, feet at (x, y).
    void paintFace(int32_t x, int32_t y, int32_t look, int32_t frame, mGraphics& g) const;
    // The whole avatar, feet at (x, y): VIP back layers, gun, wings, body, hat, armour, glasses, VIP
    // front layers.
    void paint(mGraphics& g, int32_t look, int32_t frame, int32_t x, int32_t y) const;

    // The catalogue: one entry per character class; null before any equipment pack was read.
    static std::shared_ptr<std::vector<std::shared_ptr<EquipGlass>>> playerData;
    // The bullet picture of each class slot, from the equipment pack.
    static std::array<std::shared_ptr<mImage>, 10> bullets;
    // The equipment sheet of each character class, by class (the big images; absent until the cache
    // or the first big image fills it).
    static std::optional<std::vector<std::shared_ptr<mImage>>> imgData;

    // Installs a parsed catalogue.
    static void addGlassEquip(std::vector<std::shared_ptr<EquipGlass>> list);
    // The catalogue of one class, or null.
    static std::shared_ptr<EquipGlass> getEquipGlass(int8_t glass);
    // The catalogue entry itself (its glass set to the class), or null.
    static std::shared_ptr<Equip> getEquip(int8_t glass, int8_t type, int16_t id);
    // A new piece copied from the catalogue entry, or null.
    static std::shared_ptr<Equip> createEquip(int8_t glass, int8_t type, int16_t id);

    static void reset();
};
