#include "Equipment/PlayerEquip.h"

#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/TypeEquip.h"

std::shared_ptr<std::vector<std::shared_ptr<EquipGlass>>> PlayerEquip::playerData;
std::array<std::shared_ptr<mImage>, 10> PlayerEquip::bullets;
std::optional<std::vector<std::shared_ptr<mImage>>> PlayerEquip::imgData;

PlayerEquip::PlayerEquip(const Triples& ids) {
    for (size_t s = 0; s < equips.size(); ++s) {
        equips[s] = createEquip(int8_t(ids[s][0]), int8_t(ids[s][1]), ids[s][2]);
    }
}

void PlayerEquip::addGlassEquip(std::vector<std::shared_ptr<EquipGlass>> list) {
    playerData = std::make_shared<std::vector<std::shared_ptr<EquipGlass>>>(std::move(list));
}

std::shared_ptr<Equip> PlayerEquip::getEquip(int8_t glass, int8_t type, int16_t id) {
    if (!playerData) return nullptr;
    for (const auto& g : *playerData) {
        if (!g || g->glassID != glass) continue;
        const auto t = g->getType(type);
        auto e = t ? t->getEquip(id) : nullptr;
        if (e) e->glass = glass;
        return e;
    }
    return nullptr;
}

std::shared_ptr<Equip> PlayerEquip::createEquip(int8_t glass, int8_t type, int16_t id) {
    const auto entry = getEquip(glass, type, id);
    if (!entry) return nullptr;
    auto e = std::make_shared<Equip>();
    e->glass = entry->glass;
    e->type = entry->type;
    e->id = entry->id;
    e->name = entry->name;
    e->x = entry->x;
    e->y = entry->y;
    e->w = entry->w;
    e->h = entry->h;
    e->dx = entry->dx;
    e->dy = entry->dy;
    e->level = entry->level;
    e->icon = entry->icon;
    e->bullet = entry->bullet;
    return e;
}

void PlayerEquip::reset() {
    playerData.reset();
    bullets = {};
    imgData.reset();
}
