#include "screen/LuckyGame.h"

#include <utility>

#include "item/Item.h"
#include "model/Language.h"

LuckyGame::Gift::Gift(int8_t type_, int8_t id_, int32_t n_) : type(type_), id(id_), n(n_) {
    const std::string amount = std::to_string(n);
    switch (type) {
        case 0: {
            // An id outside the item table names no item rather than reading past it.
            const bool known = id >= 0 && static_cast<size_t>(id) < Item::ITEM_NAME.size();
            info = Language::xinchucmung() + amount + " item " +
                   (known ? Item::ITEM_NAME[static_cast<size_t>(id)] : std::string()) + ".";
            break;
        }
        case 1:
            info = Language::xinchucmung() + amount + Language::xu() + ".";
            break;
        case 2:
            info = Language::xinchucmung() + amount + "XP.";
            break;
        default:
            info = Language::lansau();
            break;
    }
}

LuckyGame::LuckyGame() : StandInScreen(Language::quay()) {}

void LuckyGame::getGifts(std::vector<Gift> prizes, int32_t point_) {
    gifts = std::move(prizes);
    point = point_;
}
