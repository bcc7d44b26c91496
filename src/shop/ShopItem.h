#pragma once
// The battle item shop. It keeps the item offers the login answer installs (kind, count owned,
// prices), and draws nothing yet. Render thread.

#include <cstdint>
#include <utility>
#include <vector>

class ShopItem {
public:
    // One battle item kind as the login answer describes it.
    struct Offer {
        int32_t id = 0;
        int8_t num = 0;
        int32_t price = 0;
        int32_t price2 = 0;
    };

    static std::vector<Offer> items;
    static void setItemVector(std::vector<Offer> list) { items = std::move(list); }

    static void reset() { items.clear(); }
};
