#include "shop/ShopItem.h"

std::vector<ShopItem::Offer> ShopItem::items;
