#pragma once
// A player's five-slot outfit, and the equipment catalogue it is built from (shared). It keeps the
// state the server records and the data-pack parser need, and draws nothing yet. Render thread
// only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Equip;
class EquipGlass;
class mImage;

class PlayerEquip {
public:
    // One (character class, equipment type, equipment id) triple per slot.
    using Triples = std::array<std::array<int16_t, 3>, 5>;

    // Slot s gets a copy of the catalogue entry of triple s (empty when the catalogue lacks it).
    explicit PlayerEquip(const Triples& ids);

    std::array<std::shared_ptr<Equip>, 5> equips;
    int32_t aura = 0;

    // The catalogue: one entry per character class; null before any equipment pack was read.
    static std::shared_ptr<std::vector<std::shared_ptr<EquipGlass>>> playerData;
    // The bullet picture of each class slot, from the equipment pack.
    static std::array<std::shared_ptr<mImage>, 10> bullets;
    // The big equipment image of each id (absent until the cache or the first big image fills it).
    static std::optional<std::vector<std::shared_ptr<mImage>>> imgData;

    // Installs a parsed catalogue.
    static void addGlassEquip(std::vector<std::shared_ptr<EquipGlass>> list);
    // The catalogue entry itself (its glass set to the class), or null.
    static std::shared_ptr<Equip> getEquip(int8_t glass, int8_t type, int16_t id);
    // A new piece copied from the catalogue entry, or null.
    static std::shared_ptr<Equip> createEquip(int8_t glass, int8_t type, int16_t id);

    static void reset();
};
