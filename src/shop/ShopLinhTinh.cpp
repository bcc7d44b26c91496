#include "shop/ShopLinhTinh.h"

#include <utility>

#include "Equipment/Equip.h"
#include "model/Language.h"
#include "CLib/mImage.h"

std::vector<std::shared_ptr<Equip>> ShopLinhTinh::items;

ShopLinhTinh::ShopLinhTinh() : StandInScreen(Language::shoDacBiet()) {}

void ShopLinhTinh::setItems(std::vector<std::shared_ptr<Equip>> list) {
    items = std::move(list);
    myShop = items;
    select = 0;
    num = 1;
}

void ShopLinhTinh::getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length) {
    auto icon = mImage::createImage(png, 0, length, "");
    if (icon && !icon->image) icon.reset();
    for (const auto& good : myShop)
        if (good && good->id == id) good->materialIcon = icon;
}

std::shared_ptr<Equip> ShopLinhTinh::getCurrEq() const {
    if (select < 0 || select >= static_cast<int32_t>(myShop.size())) return nullptr;
    return myShop[static_cast<size_t>(select)];
}

void ShopLinhTinh::reset() {
    items.clear();
}
