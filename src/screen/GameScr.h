#pragma once
// The battle screen. Only the shared images the popups copy, the training flag, the count of
// private messages received during the battle, the item limits and the wind are kept here; it
// draws nothing yet. Render thread.

#include <array>
#include <cstdint>
#include <memory>

#include "screen/CScreen.h"

class mImage;

class GameScr : public CScreen {
public:
    // The pointer image of speech bubbles, and the message images of the unread-message badge.
    static std::shared_ptr<mImage> imgChat;
    static std::array<std::shared_ptr<mImage>, 2> imgMsg;
    // True while a local training battle runs: the request API then sends no battle moves.
    static bool trainingMode;
    // Private messages received during the battle.
    static int32_t fightPmUnread;
    // Remaining uses per item slot in limited-item areas.
    static std::array<int8_t, 8> num;
    // The current wind, as the wind message sets it through changeWind.
    static int32_t windx;
    static int32_t windy;
    static void changeWind(int32_t x, int32_t y);

    static void reset();
};
