/*
 * Turns wall-clock milliseconds into local calendar fields, and keeps the process-wide clock in
 * one slot under a mutex. Readers get their own shared pointer, so a clock replaced meanwhile
 * lives on until they let go.
 */
#include "gdx/Clock.h"

#include <ctime>
#include <mutex>

#include "gdx/SystemClock.h"

namespace gdx {

namespace {

std::mutex currentMutex;

// Built on first use, so it works during static initialisation too. Callers hold currentMutex.
std::shared_ptr<Clock>& currentSlot() {
    static std::shared_ptr<Clock> slot = std::make_shared<SystemClock>();
    return slot;
}

// Floor division, so that instants before the epoch fall into the right second.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // For -1 ms over 1000, q is 0 with remainder -1, and the result is -1, the second before the
    // epoch.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

LocalTime Clock::toLocalTime(int64_t wallMillis) {
    time_t seconds = static_cast<time_t>(floorDiv(wallMillis, 1000));
    struct tm fields {};
    LocalTime out;
    if (localtime_r(&seconds, &fields) == nullptr) {
        return out;  // out of the C library's range: the epoch's fields
    }
    out.year = fields.tm_year + 1900;
    // The C library counts months from 0 and years from 1900.
    out.month = fields.tm_mon + 1;
    out.day = fields.tm_mday;
    out.hour = fields.tm_hour;
    out.minute = fields.tm_min;
    out.second = fields.tm_sec;
    out.weekday = fields.tm_wday;
    return out;
}

std::shared_ptr<Clock> Clock::current() {
    std::lock_guard lock(currentMutex);
    return currentSlot();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    if (!clock) {
        clock = std::make_shared<SystemClock>();
    }
    std::lock_guard lock(currentMutex);
    currentSlot() = std::move(clock);
}

void Clock::reset() {
    setCurrent(nullptr);
}

}  // namespace gdx
