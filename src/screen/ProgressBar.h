#pragma once
// The progress and experience bar of the clan, mission and achievement pages: an outer frame
// 0x17393E, a track 0x24496D one pixel inside it, and a fill 0xFFDB49 from the track's left end.
// Stateless; render thread.

#include <cstdint>

class mGraphics;

class ProgressBar {
public:
    static constexpr int32_t FRAME = 0x17393E;
    static constexpr int32_t TRACK = 0x24496D;
    static constexpr int32_t FILL = 0xFFDB49;
    // Height of the frame; the track and the fill are 2 less.
    static constexpr int32_t HEIGHT = 17;

    // The bar with its frame's top-left at (x, y), a track `track` pixels wide and `fill` of it
    // filled (clamped to the track).
    static void paint(mGraphics& g, int32_t x, int32_t y, int32_t track, int32_t fill);
    // The filled width of a track `track` wide for `have` of `need`: in 64 bits, as a whole percent
    // clamped to 0..100; full when nothing is needed.
    static int32_t fillWidth(int64_t have, int64_t need, int32_t track);
    // The filled width for a percent (clamped to 0..100).
    static int32_t percentWidth(int32_t percent, int32_t track);
};
