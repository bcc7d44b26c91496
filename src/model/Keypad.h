#pragma once
// The on-screen keypad: while enabled, the screen is split into the game area and a phone-style pad
// of eight buttons below it, and the keypad chooses the logical zoom level. This holds the switch
// and the zoom rule; the pad's layout, drawing and input join it later. Static only; the launcher
// sets `enabled` before the game starts; render thread.

#include <cstdint>

class Keypad {
public:
    // The pad is shown and owns the lower part of the screen (set by the launcher).
    static bool enabled;
    // A zoom level to use instead of the computed one when 1 or more (nothing changes it).
    static int32_t forcedZoom;

    // The logical zoom level for a game area `width` physical pixels wide (the height is not used):
    // forcedZoom when set, else width / 400 rounded (halves up) and kept within 1..6, then lowered
    // while the logical width would be below 320.
    static int32_t zoomFor(int32_t width, int32_t height);

    static void reset();
};
