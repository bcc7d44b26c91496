#pragma once
// Debug hooks of the frame loop. They have no effect: setup keeps the physical screen size and a
// ten-slot image array, paint draws nothing, and the stored values are never read. Owned by
// MainGame; render thread.

#include <array>
#include <cstdint>
#include <memory>

class mGraphics;
class mImage;

class Debug {
public:
    void setup();
    void paint(mGraphics& g);

    int32_t screenW = 0;
    int32_t screenH = 0;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    bool draw = false;
    std::array<std::shared_ptr<mImage>, 10> images;
};
