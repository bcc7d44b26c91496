#pragma once
// What the code below the game needs to know about the device it runs on: its kind, whether the
// on-screen keypad is shown, the build mode and the logical size of the drawing area. The launcher
// and the canvas set them (the game's own names for them, GameMidlet::DEVICE, GameMidlet::COMPILE,
// Keypad::enabled and CCanvas::width/hieght, are these same values), so the device layer reads them
// here without looking up into the game. Render thread, except that the logger reads the build
// mode from any thread (it is set once, before any other thread starts).

#include <cstdint>

namespace base {

class DeviceFacts {
public:
    // Device kinds.
    static constexpr int8_t OLD_PHONE = 0;
    static constexpr int8_t ANDROID = 1;
    static constexpr int8_t IOS = 2;
    static constexpr int8_t WINDOWS_PHONE = 3;
    static constexpr int8_t PC = 4;
    static constexpr int8_t ANDROID_STORE = 5;
    static constexpr int8_t IOS_STORE = 6;
    static constexpr int8_t DEVELOPER = 7;

    // Build modes.
    static constexpr int8_t DEVELOPING = 0;
    static constexpr int8_t BUILD = 1;
    static constexpr int8_t OTHER = 2;

    // The device kind: PC at start, iOS once the launcher has run.
    static int8_t kind;
    // The build mode: BUILD in a release build, DEVELOPING in a developing one.
    static int8_t build;
    // Whether the on-screen keypad is shown (set by the launcher).
    static bool keypad;
    // The logical size of the drawing area in game pixels (0 before the canvas sets it).
    static int32_t width;
    static int32_t height;

    static bool isPc() { return kind == PC; }
    static bool isDeveloping() { return build == DEVELOPING; }

    // Restores the start-up values.
    static void reset();
};

}  // namespace base
