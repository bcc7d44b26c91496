#pragma once
// The whirlwind a tornado projectile calls in where it explodes: a column of animated puffs over
// the whole height of the view at the impact's x, standing for the next three shots. The server's
// paths already carry its effect on projectiles, so it is only shown. The shot manager owns the
// live tornadoes (BM::vTornado), updates and draws them and ages them at every shot end; a tornado
// leaves the list by itself on the first tick after it has aged below 0. Render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class FrameImage;
class mGraphics;
class mImage;

class Tornado {
public:
    static constexpr int32_t FRAME_W = 40;
    static constexpr int32_t FRAME_H = 32;
    static constexpr int32_t FRAMES = 3;

    Tornado(int32_t x, int32_t y, int32_t nturn);

    void update();
    void paint(mGraphics& g);

    int32_t x = 0;
    int32_t y = 0;
    int32_t nturn = 0;
    int32_t dis = 20;
    int32_t n = 0;
    std::vector<int32_t> currFrame;
    std::shared_ptr<FrameImage> frmImg;

    // The smoke pack's tornado picture, taken when the class is first used.
    static std::shared_ptr<mImage> imgTornado;
    static void reset();
};
