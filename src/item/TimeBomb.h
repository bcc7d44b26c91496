#pragma once
// A time bomb the server places on the map. It rests where it was put until a hole is cut anywhere
// on the map; then it checks the 14 pixels of its base and, with none of them on land, falls with
// growing speed until its base meets land, landing on the surface. On the server's word it
// explodes on its next tick with a strong shake and seven large blasts, and leaves the battle
// screen's list (GameScr::timeBombs), which updates it every logic tick and draws it after the
// terrain. Render thread only.

#include <cstdint>

class mGraphics;

class TimeBomb {
public:
    // The bomb picture: two frames of FRAME_W × FRAME_H, one above the other.
    static constexpr int32_t FRAME_W = 28;
    static constexpr int32_t FRAME_H = 15;
    // The base pixels tested for land, centred on x.
    static constexpr int32_t BASE = 14;

    // A teleport flash marks where it appears.
    TimeBomb(int32_t id, int32_t x, int32_t y);

    void update();
    void paint(mGraphics& g);

    int32_t id = 0;
    // Bottom centre of the bomb in map pixels.
    int32_t x = 0;
    int32_t y = 0;
    int32_t dy = 0;
    bool falling = false;
    bool isFall = false;
    bool isExplore = false;

private:
    bool baseOnLand() const;
};
