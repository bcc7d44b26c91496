#pragma once
// The equipment shop. Stand-in: only the detail refresh the catalogue overrides call; the inventory
// and shops subsystem completes the class later. Its one instance is held in `instance` until the
// canvas holds it. Render thread.

#include <memory>

#include "screen/CScreen.h"

class ShopEquipment : public CScreen {
public:
    static std::shared_ptr<ShopEquipment> instance;

    // Refreshes the detail text of the selected piece (counted here until the shop is built).
    virtual void getDetail() { ++detailRefreshes; }
    int detailRefreshes = 0;

    static void reset() { instance.reset(); }
};
