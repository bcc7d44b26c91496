#pragma once
// The lucky wheel: the player pays a stake and the server draws one of ten prizes. It keeps the
// prizes of the last draw and the winning sector, and shows only its title yet. The canvas holds
// its one instance (CCanvas::luckyGame). Render thread.

#include <cstdint>
#include <string>
#include <vector>

#include "screen/StandInScreen.h"

class LuckyGame : public StandInScreen {
public:
    // One prize of the wheel: 0 a battle item (id is its kind), 1 xu, 2 experience, 3 nothing.
    struct Gift {
        Gift(int8_t type, int8_t id, int32_t n);
        int8_t type;
        int8_t id;
        int32_t n;
        // The text shown as the result.
        std::string info;
    };

    LuckyGame();

    // A draw arrived: its ten prizes in wire order and the index of the winning one.
    void getGifts(std::vector<Gift> prizes, int32_t point);

    std::vector<Gift> gifts;
    int32_t point = -1;
};
