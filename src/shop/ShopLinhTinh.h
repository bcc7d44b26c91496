#pragma once
// The special shop ("Shop đặc biệt"): materials and special goods sold in a chosen quantity. It
// keeps the goods the server sends and their icons as they arrive, and shows only its title yet.
// The canvas holds its one instance (CCanvas::shopLinhtinh). Render thread.

#include <cstdint>
#include <memory>
#include <cstdint>
#include <vector>

#include "screen/StandInScreen.h"

class Equip;

class ShopLinhTinh : public StandInScreen {
public:
    // The goods of the last list, shared by the class.
    static std::vector<std::shared_ptr<Equip>> items;

    ShopLinhTinh();

    // Installs a new list of goods; the selection and the quantity go back to the start.
    void setItems(std::vector<std::shared_ptr<Equip>> list);
    // The icon of goods `id` arrived: every good of that id takes the image of the first `length`
    // bytes of `png` (none when they do not decode).
    void getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length);
    // The selected good, or none when the list is empty.
    std::shared_ptr<Equip> getCurrEq() const;

    static void reset();

    std::vector<std::shared_ptr<Equip>> myShop;
    int32_t select = 0;
    // Quantity being chosen.
    int32_t num = 1;
};
