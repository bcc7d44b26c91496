#pragma once
// An end-of-battle gift notice: a text, and optionally the icon of an equipment piece in a small
// box under it, that rises from the bottom of the screen for 80 ticks and disappears. Notices wait
// in GameScr::vGift and are launched one every 10 ticks. Render thread only.

#include <cstdint>
#include <memory>
#include <string>

class Equip;
class mGraphics;

class GiftEffect {
public:
    GiftEffect(std::string text, std::shared_ptr<Equip> equip);
    virtual ~GiftEffect() = default;

    // Draws a launched notice at its screen position (the battle screen paints in map
    // translation, so the camera position is added).
    virtual void paint(mGraphics& g);
    // A launched notice rises 2 pixels per tick and leaves GameScr::vGift after 80 ticks.
    virtual void update();

    // The battle screen's step for the queue: counts GameScr::tFly while notices wait, launches the
    // first waiting one every 10 ticks, then updates every notice in order.
    static void updateAll();
    static void paintAll(mGraphics& g);

    // Ticks a notice rises, and ticks between two launches.
    static constexpr int32_t FLY_TICKS = 80;
    static constexpr int32_t LAUNCH_TICKS = 10;

    std::string text;
    std::shared_ptr<Equip> equip;
    int32_t xFly;
    int32_t yFly;
    int32_t tFly = 0;
    bool isFly = false;
    bool removed = false;
};
