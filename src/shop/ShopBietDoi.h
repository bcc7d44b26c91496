#pragma once
// The clan shop ("ITEM ĐỘI"): clan items that last a number of hours. It keeps the list the server
// sends and the selected row, and shows only its title yet. The canvas makes its one instance when
// the first list arrives (CCanvas::shopBietDoi). Render thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "screen/StandInScreen.h"

class ClanItem;

class ShopBietDoi : public StandInScreen {
public:
    ShopBietDoi();

    // Installs a new list; the selection goes back to the first row.
    void setItems(std::vector<std::shared_ptr<ClanItem>> list);
    // The selected item, or none when the list is empty.
    std::shared_ptr<ClanItem> getCurrItem() const;

    std::vector<std::shared_ptr<ClanItem>> items;
    int32_t selected = 0;
};
