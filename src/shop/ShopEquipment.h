#pragma once
// The equipment shop ("Shop trang bị"): pieces of the player's own character class on sale for xu
// or lượng. It keeps the list the server sends and the selected piece, and shows only its title yet.
// The canvas holds its one instance (CCanvas::shopEquipScr). Render thread.

#include <memory>
#include <vector>

#include "screen/StandInScreen.h"

class Equip;

class ShopEquipment : public StandInScreen {
public:
    ShopEquipment();

    // Installs a new list of pieces on sale; the selection goes back to the first piece.
    void setItems(std::vector<std::shared_ptr<Equip>> list);
    // The selected piece, or none when the list is empty.
    std::shared_ptr<Equip> getCurrEq() const;
    // Refreshes the detail text of the selected piece (counted, so that tests see the calls).
    virtual void getDetail() { ++detailRefreshes; }

    std::vector<std::shared_ptr<Equip>> myShop;
    int32_t select = 0;
    int detailRefreshes = 0;
};
