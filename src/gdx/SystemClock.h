#pragma once
// The real clocks of the machine: CLOCK_MONOTONIC and CLOCK_REALTIME. Stateless, so any thread may use it;
// it is the process-wide `Clock::current()` unless a backend or a test installs another clock.

#include "gdx/Clock.h"

namespace gdx {

class SystemClock final : public Clock {
public:
    int64_t monotonicNanos() const override;
    int64_t wallMillis() const override;
};

}  // namespace gdx
