#pragma once
// A clock that moves only when told to: the headless backend advances it by one frame (1/60 s) per
// frame so that runs are reproducible, and tests move it by hand. The monotonic and the wall readings
// advance together; the wall clock can also be set on its own (tests of calendar or day-change logic).
// Owned by whoever installs it as `Clock::current()`. Readings and changes are atomic, so the freeze
// watchdog may read it while the render thread advances it.

#include <atomic>

#include "gdx/Clock.h"

namespace gdx {

class VirtualClock final : public Clock {
public:
    // Starts at monotonic 0 and at the given wall-clock time.
    explicit VirtualClock(int64_t wallMillis = 0);

    int64_t monotonicNanos() const override;
    int64_t wallMillis() const override;

    // Moves both readings forward (a negative step is ignored: time never goes back).
    void advanceNanos(int64_t nanos);
    void advanceMillis(int64_t millis) { advanceNanos(millis * 1'000'000); }
    // One frame of the headless backend: exactly 1/60 s, spread so that 60 frames are one second.
    void advanceFrame();
    // Sets the wall clock alone; the monotonic reading is untouched.
    void setWallMillis(int64_t wallMillis);

private:
    std::atomic<int64_t> monoNanos_{0};
    std::atomic<int64_t> wallNanos_;
    std::atomic<int64_t> frames_{0};
};

}  // namespace gdx
