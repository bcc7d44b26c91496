/*
 * Keeps a bounded list of shared clan records and searches it from the front.
 */
#include "model/IconManager.h"

#include "CLib/mImage.h"
#include "model/CRes.h"
#include "model/Clan.h"

void IconManager::addIcon(std::shared_ptr<Clan> clan) {
    if (icon.size() >= kCapacity) {
        icon.erase(icon.begin() + (kCapacity - 1));
        icon.insert(icon.begin(), std::move(clan));
        return;
    }
    icon.push_back(std::move(clan));
    CRes::out("================> IconManager add icon");
}

bool IconManager::isExist(int32_t id) const {
    for (const auto& c : icon)
        if (c && c->id == id) return true;
    return false;
}

std::shared_ptr<Image> IconManager::getImage(int32_t id) const {
    // The first record with the id decides: if it has no icon the result is null, even when a
    // later duplicate has one.
    for (const auto& c : icon)
        if (c && c->id == id) return c->icon ? c->icon->image : nullptr;
    return nullptr;
}
