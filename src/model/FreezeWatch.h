#pragma once
// The freeze watchdog. A thread beside the render thread ("canh-dung-game") polls twice a second:
// when no frame has begun for 5 s it writes "freeze.txt" with the current screen, dialog and network
// state; the next frame deletes the file, so it survives only when the player has to kill the game,
// and is shown at the next start. It also asks the render thread to release the battle's dispatch
// hold when the hold has stayed on for more than 20 s while frames are still drawn.
//
// Static only. The watchdog shares with the render thread nothing but atomics: the render thread
// publishes a snapshot of what the report needs at the start of every frame, and performs the
// release itself. checkLastRun, showPending, frame and setPaused run on the render thread.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>

class FreezeWatch {
public:
    static constexpr const char* FILE = "freeze.txt";
    static constexpr const char* LAST_FILE = "freeze_last.txt";
    static constexpr int64_t POLL_MS = 500;
    static constexpr int64_t FREEZE_MS = 5000;
    // Frames count as still drawn while the gap is below this; a hold longer than STUCK_MS is released.
    static constexpr int64_t DRAWING_MS = 2000;
    static constexpr int64_t STUCK_MS = 20000;

    // Shared with the watchdog.
    static std::atomic<int64_t> lastFrameAt;
    static std::atomic<bool> paused;
    static std::atomic<bool> marked;
    static std::atomic<bool> releaseStuck;
    // The render thread's snapshot: current screen and dialog types (null when none), the battle
    // screen is current, the match speed.
    static std::atomic<const std::type_info*> screenType;
    static std::atomic<const std::type_info*> dialogType;
    static std::atomic<bool> battleCurrent;
    static std::atomic<int32_t> speedTenths;
    // Render thread only.
    static bool started;
    static std::optional<std::string> pending;
    // Watchdog only: when the stuck hold was first seen (0 = not counting).
    static int64_t stuckSince;

    // Start of every frame: records the time, deletes a freeze report, performs a requested
    // release, publishes the snapshot, and starts the watchdog the first time.
    static void frame();
    static void setPaused(bool paused);
    // At start: moves the previous run's report aside and queues it; end of frame: shows it when
    // no dialog is open.
    static void checkLastRun();
    static void showPending();

    // One poll of the watchdog at clock reading `now` (the thread runs it every POLL_MS).
    static void poll(int64_t now);
    // The report text for a gap of `gapMs` without frames, with the render thread's current stack
    // when it has been captured.
    static std::string report(int64_t gapMs);
    // The first six frames of the render thread's current call stack, one per line, each line
    // beginning with a line break; empty before the first frame or when the thread does not answer.
    static std::string renderThreadStack();

    // Stops the watchdog thread (the application ends) and waits for a poll under way.
    static void stopWatchdog();
    // Stops the watchdog thread and restores the start-up state (tests).
    static void reset();

private:
    static void publish();
    static void startWatchdog();
};
