#include "screen/EquipScreen.h"

#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "model/Language.h"

std::vector<std::shared_ptr<Equip>> EquipScreen::inventory;
std::array<std::shared_ptr<mImage>, 7> EquipScreen::imgIconEQ;

EquipScreen::EquipScreen() : StandInScreen(Language::trangbi()) {}

void EquipScreen::getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length) {
    auto icon = mImage::createImage(png, 0, length, "EquipScrenn" + std::to_string(id));
    if (icon && !icon->image) icon.reset();
    for (const auto* list : {&inventory, &myEquips})
        for (const auto& e : *list)
            if (e && e->isMaterial && e->id == id) e->materialIcon = icon;
}

void EquipScreen::reset() {
    inventory.clear();
    imgIconEQ = {};
}
