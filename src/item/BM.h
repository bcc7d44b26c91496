#pragma once
// The battle's shot manager. Only the flag the pacing reads and what the shot message sets (the angle
// and force of beam and balloon shots, the number of projectile paths) are kept here; it draws
// nothing yet. Render thread.

#include <cstdint>

class BM {
public:
    // A shot is being played back.
    static bool active;
    // The angle and force sent with beam and balloon shots.
    static int32_t angle;
    static int32_t force;
    // The number of projectile paths of the shot being played.
    static int32_t nOrbit;
    // The last projectile of the local player's shot has finished: the roster then reports the shot
    // result and the holes. The explosions of the shot, counted.
    static bool allSendENDSHOOT;
    static int32_t nBum;

    static void reset();
};
