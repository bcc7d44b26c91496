#include "model/MaterialIconMn.h"

#include "model/ImageIcon.h"

std::vector<std::shared_ptr<ImageIcon>> MaterialIconMn::icons;

void MaterialIconMn::addIcon(std::shared_ptr<ImageIcon> icon) { icons.push_back(std::move(icon)); }

bool MaterialIconMn::isExistIcon(int32_t id) {
    for (const auto& i : icons)
        if (i && i->id == id) return true;
    return false;
}

std::shared_ptr<mImage> MaterialIconMn::getImageFromID(int32_t id) {
    for (const auto& i : icons)
        if (i && i->id == id) return i->img;
    return nullptr;
}

void MaterialIconMn::reset() { icons.clear(); }
