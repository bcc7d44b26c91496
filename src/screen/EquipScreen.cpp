#include "screen/EquipScreen.h"

#include "CLib/mImage.h"
#include "Equipment/Equip.h"

std::vector<std::shared_ptr<Equip>> EquipScreen::inventory;
std::array<std::shared_ptr<mImage>, 7> EquipScreen::imgIconEQ;

void EquipScreen::reset() {
    inventory.clear();
    imgIconEQ = {};
}
