#pragma once
// The bag screen. It keeps the detail refresh the stat overrides call and draws nothing yet. The
// canvas holds its one instance (CCanvas::inventory). Render thread.

#include <memory>

#include "screen/CScreen.h"

class Inventory : public CScreen {
public:
    // Refreshes the detail text of the selected entry (counted, so that tests see the calls).
    virtual void getDetail() { ++detailRefreshes; }
    int detailRefreshes = 0;
};
