#pragma once
// The gift boxes after a battle: twelve closed boxes, one opened by the player, then all revealed.
// It keeps the boxes' prizes, the offer's text and countdown and the result mode, and shows only
// its title yet. The canvas holds its one instance (CCanvas::luckyGifrScreen). Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "screen/StandInScreen.h"

class LuckyGift;

class LuckyGifrScreen : public StandInScreen {
public:
    static constexpr int32_t BOXES = 12;

    LuckyGifrScreen();

    // The offer starts: its text and the seconds left; result mode off; the screen shows.
    void start(int32_t seconds, std::string text);
    // Every box is revealed: result mode on; the screen shows.
    void showAll();
    // Puts a prize into the box its id names; false (and nothing stored) for an id outside 0..11.
    bool setGiftByItemID(std::shared_ptr<LuckyGift> gift);
    // The prize of box `box`, or none.
    std::shared_ptr<LuckyGift> getGiftByItemID(int32_t box) const;

    std::array<std::shared_ptr<LuckyGift>, BOXES> gifts;
    std::string info;
    int32_t seconds = 0;
    bool isResult = false;
};
