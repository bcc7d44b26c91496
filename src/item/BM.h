#pragma once
// The battle's shot manager. Only the flag the pacing reads is here so far; the terrain and
// projectile subsystem completes the class (the flag then becomes a field of the battle's manager,
// GameScr.bm). Render thread.

class BM {
public:
    // A shot is being played back.
    static bool active;

    static void reset();
};
