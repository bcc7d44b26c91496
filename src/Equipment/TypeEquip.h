#pragma once
// The catalogue node of one equipment type of a character class, holding its pieces. Data only:
// the equipment screen and the outfits draw the pieces. Owned by its class's EquipGlass; render
// thread.

#include <cstdint>
#include <memory>
#include <vector>

class Equip;

class TypeEquip {
public:
    static constexpr int8_t SUNG = 0, NON = 1, GIAP = 2, KINH = 3, CANH = 4;

    explicit TypeEquip(int8_t typeId) : type(typeId) {}

    // Stores the type's list of pieces.
    void addEquip(std::vector<std::shared_ptr<Equip>> list) { equip = std::move(list); }
    // The first piece with that id, or null.
    std::shared_ptr<Equip> getEquip(int16_t id) const;

    int8_t type;
    std::vector<std::shared_ptr<Equip>> equip;
};
