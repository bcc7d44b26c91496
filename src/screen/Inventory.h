#pragma once
// The bag screen. Stand-in: only the detail refresh the stat overrides call; the inventory and shops
// subsystem completes the class later. The canvas holds its one instance (CCanvas::inventory).
// Render thread.

#include <memory>

#include "screen/CScreen.h"

class Inventory : public CScreen {
public:
    // Refreshes the detail text of the selected entry (counted here until the screen is built).
    virtual void getDetail() { ++detailRefreshes; }
    int detailRefreshes = 0;
};
