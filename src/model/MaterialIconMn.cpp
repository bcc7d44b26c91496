#include "model/MaterialIconMn.h"

#include "model/ImageIcon.h"

std::vector<std::shared_ptr<ImageIcon>> MaterialIconMn::icons;

void MaterialIconMn::addIcon(std::shared_ptr<ImageIcon> icon) {
    if (!icon) return;
    // A server that sends an icon again replaces it: the list holds one icon per id, so repeats
    // cannot grow it without bound.
    for (auto& held : icons) {
        if (held && held->id == icon->id) {
            held = std::move(icon);
            return;
        }
    }
    icons.push_back(std::move(icon));
}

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
