#pragma once
// The application listener. So far it holds the size queries of the game area that the canvas's
// zoom choice reads; the frame loop, the input path and the life-cycle calls join it with the
// application object. Render thread.

#include <cstdint>

class MainGame {
public:
    // The game area's physical size in pixels: the back buffer's (the on-screen keypad, once laid
    // out, takes the lower part of it). 0 before a backend is installed.
    static int32_t getWidth();
    static int32_t getHeight();
};
