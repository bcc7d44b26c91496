#include "shop/ShopBietDoi.h"

#include <utility>

#include "model/ClanItem.h"
#include "model/Language.h"

ShopBietDoi::ShopBietDoi() : StandInScreen(Language::ITEM_DOI()) {}

void ShopBietDoi::setItems(std::vector<std::shared_ptr<ClanItem>> list) {
    items = std::move(list);
    selected = 0;
}

std::shared_ptr<ClanItem> ShopBietDoi::getCurrItem() const {
    if (selected < 0 || selected >= static_cast<int32_t>(items.size())) return nullptr;
    return items[static_cast<size_t>(selected)];
}
