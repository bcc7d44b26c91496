#include "gdx/VirtualClock.h"

namespace gdx {

namespace {
constexpr int64_t kNanosPerSecond = 1'000'000'000;
constexpr int64_t kFramesPerSecond = 60;
}  // namespace

VirtualClock::VirtualClock(int64_t wallMillis) : wallNanos_(wallMillis * 1'000'000) {}

int64_t VirtualClock::monotonicNanos() const {
    return monoNanos_.load();
}

int64_t VirtualClock::wallMillis() const {
    int64_t nanos = wallNanos_.load();
    // Floor, so a wall clock set before the epoch still reads whole milliseconds downwards.
    return nanos >= 0 ? nanos / 1'000'000 : -((-nanos + 999'999) / 1'000'000);
}

void VirtualClock::advanceNanos(int64_t nanos) {
    if (nanos <= 0) {
        return;
    }
    monoNanos_ += nanos;
    wallNanos_ += nanos;
}

void VirtualClock::advanceFrame() {
    // Frame n ends at n/60 s exactly; the steps alternate between 16666666 and 16666667 ns.
    int64_t n = frames_.fetch_add(1);
    int64_t step = (n + 1) * kNanosPerSecond / kFramesPerSecond - n * kNanosPerSecond / kFramesPerSecond;
    advanceNanos(step);
}

void VirtualClock::setWallMillis(int64_t wallMillis) {
    wallNanos_ = wallMillis * 1'000'000;
}

}  // namespace gdx
