/*
 * Finds a type by scanning the list in order, skipping null entries.
 */
#include "Equipment/EquipGlass.h"

#include "Equipment/TypeEquip.h"

std::shared_ptr<TypeEquip> EquipGlass::getType(int8_t type) const {
    for (const auto& t : types) {
        if (t && t->type == type) return t;
    }
    return nullptr;
}
