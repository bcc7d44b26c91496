#pragma once
// The equipment screen. It keeps the inventory lists and the refresh calls the stat overrides and
// the data-pack parser use, and draws nothing yet. The canvas holds its one instance (CCanvas::equipScreen). Render thread.

#include <array>
#include <memory>
#include <vector>

#include "screen/CScreen.h"

class Equip;
class mImage;

class EquipScreen : public CScreen {
public:
    // Every owned piece and material.
    static std::vector<std::shared_ptr<Equip>> inventory;
    // The equipment icon sheets "/equip/01.png" to "/equip/07.png".
    static std::array<std::shared_ptr<mImage>, 7> imgIconEQ;

    // The owned pieces shown for the current character.
    std::vector<std::shared_ptr<Equip>> myEquips;

    // Refresh the detail text of the selected piece, and the five attribute values shown (counted,
    // so that tests see the calls).
    virtual void getDetail() { ++detailRefreshes; }
    virtual void getBaseAttribute() { ++attributeRefreshes; }
    int detailRefreshes = 0;
    int attributeRefreshes = 0;

    static void reset();
};
