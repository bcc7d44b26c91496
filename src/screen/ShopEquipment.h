#pragma once
// The equipment shop. Stand-in: only the detail refresh the catalogue overrides call; the inventory
// and shops subsystem completes the class later. The canvas holds its one instance
// (CCanvas::shopEquipScr). Render thread.

#include <memory>

#include "screen/CScreen.h"

class ShopEquipment : public CScreen {
public:
    // Refreshes the detail text of the selected piece (counted here until the shop is built).
    virtual void getDetail() { ++detailRefreshes; }
    int detailRefreshes = 0;
};
