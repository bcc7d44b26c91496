#pragma once
// The time source of the client: a monotonic clock for timers and the wall clock that the game uses as
// the time base of every timer it keeps, plus the local calendar fields of a wall-clock reading.
//
// `Clock::current()` is the process-wide clock. It is the system clock unless a backend or a test
// installs another one: the headless backend installs a `VirtualClock` that it advances by one frame
// (1/60 s) per frame, and tests install a `VirtualClock` they move by hand. `Clock::reset()` restores the
// system clock. Any thread may read the current clock (the freeze watchdog does); clocks are installed
// by the render thread, normally before other threads start.

#include <cstdint>
#include <memory>

namespace gdx {

// Calendar fields of one wall-clock instant in the local time zone.
struct LocalTime {
    int year = 1970;
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;     // 0 to 23
    int minute = 0;   // 0 to 59
    int second = 0;   // 0 to 60 (a leap second)
    int weekday = 4;  // 0 Sunday to 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic time in nanoseconds from an arbitrary origin; never goes back.
    virtual int64_t monotonicNanos() const = 0;
    // Wall-clock time in milliseconds since the Unix epoch.
    virtual int64_t wallMillis() const = 0;

    int64_t monotonicMillis() const { return monotonicNanos() / 1'000'000; }
    // The local calendar fields of this clock's current wall-clock time.
    LocalTime localTime() const { return toLocalTime(wallMillis()); }
    static LocalTime toLocalTime(int64_t wallMillis);

    // The process-wide clock, and its replacement (nullptr restores the system clock).
    static std::shared_ptr<Clock> current();
    static void setCurrent(std::shared_ptr<Clock> clock);
    static void reset();
};

}  // namespace gdx
