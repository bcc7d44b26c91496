#pragma once
// The catalogue node of one equipment type of a character class, holding its pieces. It keeps
// the state the catalogue needs and draws nothing yet. Render thread.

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
