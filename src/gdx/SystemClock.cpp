/*
 * Reads a POSIX clock as one 64-bit nanosecond count, which the wall clock then divides into whole
 * milliseconds, dropping the remainder.
 */
#include "gdx/SystemClock.h"

#include <ctime>

namespace gdx {

namespace {

int64_t readNanos(clockid_t id) {
    struct timespec ts {};
    clock_gettime(id, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

int64_t SystemClock::monotonicNanos() const {
    return readNanos(CLOCK_MONOTONIC);
}

int64_t SystemClock::wallMillis() const {
    return readNanos(CLOCK_REALTIME) / 1'000'000;
}

}  // namespace gdx
