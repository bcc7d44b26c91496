#pragma once
// The application object's static state: build constants, the device kind and the build mode.
// This holds the fields the device layer reads so far; the application object itself (the canvas,
// the start-up routine and the connection defaults) joins it later. The launcher sets DEVICE before
// anything else runs; afterwards the fields are only read, from any thread.

#include <cstdint>

class GameMidlet {
public:
    // Device kinds.
    static constexpr int8_t DEVICE_OLD_PHONE = 0;
    static constexpr int8_t DEVICE_ANDROID = 1;
    static constexpr int8_t DEVICE_IOS = 2;
    static constexpr int8_t DEVICE_WINDOWS_PHONE = 3;
    static constexpr int8_t DEVICE_PC = 4;
    static constexpr int8_t DEVICE_ANDROID_STORE = 5;
    static constexpr int8_t DEVICE_IOS_STORE = 6;
    static constexpr int8_t DEVICE_DEVELOPER = 7;

    // Build modes.
    static constexpr int8_t DEVELOPING = 0;
    static constexpr int8_t BUILD = 1;
    static constexpr int8_t OTHER = 2;

    // The device kind: 4 (PC) at start, 2 (iOS) once the launcher has run.
    static int8_t DEVICE;
    // The build mode: 1 in a release build, 0 in a developing build (enables CRes::err).
    static int8_t COMPILE;

    // Restores the start-up values (tests).
    static void reset();
};
