#pragma once
// The equipment catalogue of one character class: its maximum damage and its equipment types,
// read from the equipment pack. Data only: the equipment screen and the outfits draw the pieces.
// Owned by the catalogue (PlayerEquip); render thread.

#include <cstdint>
#include <memory>
#include <vector>

class TypeEquip;

class EquipGlass {
public:
    explicit EquipGlass(int8_t glassId) : glassID(glassId) {}

    // Stores the class's list of types.
    void addType(std::vector<std::shared_ptr<TypeEquip>> list) { types = std::move(list); }
    // The first type with that id, or null.
    std::shared_ptr<TypeEquip> getType(int8_t type) const;

    int8_t glassID;
    int16_t maxDamage = 0;
    std::vector<std::shared_ptr<TypeEquip>> types;
};
