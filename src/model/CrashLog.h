#pragma once
// The crash report: turns a caught failure and a short context text into a summary that fits in
// one dialog, appends it to "crash.txt" in local storage, and queues it to be shown in an OK
// dialog at the end of the frame; the same summary again within 20 s is reported once. At start
// it moves the previous run's file to "crash_last.txt" and queues its content. It also writes the
// report of a failure nothing caught: from the terminate handler, and, with async-signal-safe calls
// only, from the handlers of fatal signals.
//
// Static only. `record` is called on the render thread, the receiver thread and in the handlers of
// any thread: the summary de-duplication, the pending notice and the file are guarded by one
// reentrant lock. showPending runs on the render thread.

#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CrashLog {
public:
    static constexpr const char* FILE = "crash.txt";
    static constexpr const char* LAST_FILE = "crash_last.txt";
    // The same summary within this time is not reported again.
    static constexpr int64_t REPEAT_MS = 20000;

    // One call-stack frame as the summary shows it: class (without namespace; a function outside
    // any class takes its source file's name), function, and the place within it: the source line
    // from the module's debug information, else the offset from the function's start, or from the
    // module when the function has no exported name. `own` is false for the runtime library and
    // the platform layer.
    struct Frame {
        std::string cls;
        std::string function;
        std::string place;
        bool own = false;
    };
    // What the summary says of a failure.
    struct Failure {
        std::string kind;
        std::string message;
        std::vector<Frame> frames;
        std::optional<std::string> causeKind;
        std::string causeMessage;
    };

    // The last summary recorded and when; the notice waiting for a dialog.
    static std::string lastKey;
    static int64_t lastAt;
    static std::optional<std::string> pending;

    // Reports a caught failure (any thread): printed, de-duplicated, appended to the file and
    // queued for display. Never fails.
    static void record(const std::exception& failure, const std::string& context);
    static void record(std::exception_ptr failure, const std::string& context);
    // The summary of a failure. Its call stack is the one recorded where the failure was thrown
    // (every throw notes its stack); the caller's own, taken here, when none was recorded.
    static std::string summary(const std::exception& failure, const std::string& context);
    static std::string summary(std::exception_ptr failure, const std::string& context);
    static std::string summary(const Failure& failure, const std::string& context);
    // Appends one summary to the file, keeping at most 1500 characters of the earlier content.
    static void write(const std::string& summary);
    // At start: moves the previous run's file aside and queues its content.
    static void checkLastRun();
    // End of frame: shows the queued notice when the canvas exists.
    static void showPending();

    // The failure's description with its throw's call stack, else the current one (skipping `skip`
    // innermost frames).
    static Failure describe(std::exception_ptr failure, int skip);
    // Frames of the current call stack, innermost first.
    static std::vector<Frame> currentStack(int skip, int max);
    // The frames of return addresses taken elsewhere (another thread's stack); a source look-up
    // that another thread holds is not waited for (the frame then shows its offset).
    static std::vector<Frame> framesAt(void* const* addresses, int count);
    static std::string frameText(const Frame& frame);

    // Uncaught failures: the summary with "Luồng " and the thread's name, written straight to the
    // file (terminate handler).
    static void writeUncaught(std::exception_ptr failure);
    // Fatal signals: prepareSignalReport (at start, normal context) fixes the crash file's path and
    // lists the loaded modules; writeSignalReport appends a short report with async-signal-safe
    // calls only: the faulting instruction (from the handler's `context`, a ucontext_t, when
    // given) and its callers as module offsets, which checkLastRun names at the next start.
    static void prepareSignalReport();
    static void writeSignalReport(int signal, const void* context = nullptr);

    static void reset();

private:
    // De-duplicates, writes and queues one summary.
    static void recordSummary(const std::string& summary);

    static std::recursive_mutex mutex_;
};
