/*
 * Finds a piece by a linear scan that passes over null entries.
 */
#include "Equipment/TypeEquip.h"

#include "Equipment/Equip.h"

std::shared_ptr<Equip> TypeEquip::getEquip(int16_t id) const {
    for (const auto& e : equip) {
        if (e && e->id == id) return e;
    }
    return nullptr;
}
