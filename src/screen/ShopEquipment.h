#pragma once
// The equipment shop. It keeps the detail refresh the catalogue overrides call, and draws nothing
// yet. The canvas holds its one instance
// (CCanvas::shopEquipScr). Render thread.

#include <memory>

#include "screen/CScreen.h"

class ShopEquipment : public CScreen {
public:
    // Refreshes the detail text of the selected piece (counted, so that tests see the calls).
    virtual void getDetail() { ++detailRefreshes; }
    int detailRefreshes = 0;
};
