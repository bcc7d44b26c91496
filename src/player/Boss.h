#pragma once
// A boss of a battle: a monster combatant of the boss levels, a gift box or a ghost, built by the
// roster like a player's combatant (without an outfit). Also holds the closed gift-box image the
// lucky-gift prizes draw, and the camera's extra offset during a balloon's bomb run. Render thread.

#include <cstdint>
#include <memory>

#include "player/CPlayer.h"

class mImage;

class Boss : public CPlayer {
public:
    Boss(int32_t IDDB, int8_t index, int32_t x, int32_t y, bool isCom, int32_t look, int8_t gun, int32_t maxhp);

    // The closed gift box (absent until the battle images are loaded).
    static std::shared_ptr<mImage> gift_1;
    // Extra downward offset of the camera during the balloon's bomb run.
    static int32_t camY;

    static void reset();
};
