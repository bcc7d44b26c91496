#include "screen/Inventory.h"

#include <utility>

#include "model/Language.h"

Inventory::Inventory() : StandInScreen(Language::ruongdo()) {}

void Inventory::requestServer(std::string text) {
    saleQuestion = std::move(text);
}

void Inventory::combineYesNo(std::string text) {
    combineQuestion = std::move(text);
}

void Inventory::removeEquip(int32_t key, int32_t count) {
    removed.emplace_back(key, count);
}
