#include "shop/ShopEquipment.h"

#include <utility>

#include "Equipment/Equip.h"
#include "model/Language.h"

ShopEquipment::ShopEquipment() : StandInScreen(Language::shoptrangbi()) {}

void ShopEquipment::setItems(std::vector<std::shared_ptr<Equip>> list) {
    myShop = std::move(list);
    select = 0;
    getDetail();
}

std::shared_ptr<Equip> ShopEquipment::getCurrEq() const {
    if (select < 0 || select >= static_cast<int32_t>(myShop.size())) return nullptr;
    return myShop[static_cast<size_t>(select)];
}
