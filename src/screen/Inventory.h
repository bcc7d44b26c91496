#pragma once
// The bag screen. Stand-in: only the detail refresh the stat overrides call; the inventory and shops
// subsystem completes the class later. Its one instance is held in `instance` until the canvas
// holds it. Render thread.

#include <memory>

#include "screen/CScreen.h"

class Inventory : public CScreen {
public:
    static std::shared_ptr<Inventory> instance;

    // Refreshes the detail text of the selected entry (counted here until the screen is built).
    virtual void getDetail() { ++detailRefreshes; }
    int detailRefreshes = 0;

    static void reset() { instance.reset(); }
};
