#pragma once
// The equipment screen ("Trang bị"): the five worn slots of the player's character and the owned
// pieces to wear. It keeps the inventory lists, the icon sheets and the calls of the server's
// answers, and shows only its title yet. The canvas holds its one instance (CCanvas::equipScreen).
// Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "screen/StandInScreen.h"

class Equip;
class mImage;

class EquipScreen : public StandInScreen {
public:
    // Every owned piece and material.
    static std::vector<std::shared_ptr<Equip>> inventory;
    // The equipment icon sheets "/equip/01.png" to "/equip/07.png".
    static std::array<std::shared_ptr<mImage>, 7> imgIconEQ;

    EquipScreen();

    // The owned pieces shown for the current character.
    std::vector<std::shared_ptr<Equip>> myEquips;

    // Refresh the detail text of the selected piece, and the five attribute values shown (counted,
    // so that tests see the calls).
    virtual void getDetail() { ++detailRefreshes; }
    virtual void getBaseAttribute() { ++attributeRefreshes; }
    // The outfit's save answer: not saved (the worn pieces go back), saved, or new worn ids (the
    // screen opens again from them).
    void resetEquip() { ++resets; }
    void onSaved() { ++saves; }
    void init() { ++inits; }
    // The icon of material `id` arrived: every material of that id in the inventory and in the
    // shown list takes the image of the first `length` bytes of `png`.
    void getMaterialIcon(int32_t id, const std::vector<uint8_t>& png, int32_t length);

    int detailRefreshes = 0;
    int attributeRefreshes = 0;
    int resets = 0;
    int saves = 0;
    int inits = 0;

    static void reset();
};
