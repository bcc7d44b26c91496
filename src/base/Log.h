#pragma once
// The game's log: whole diagnostic lines on standard output, or in a log file with the terminal
// echo optional (a desktop session keeps its terminal for warnings and errors); warnings (a
// failure caught, an input refused) in the log file and on the error stream in every build; and
// the developer's trace lines on the error stream in a developing build only. Every layer logs
// through it (CRes::out, CRes::warn and CRes::err are the game's names for the same three calls).
// Any thread may call it; each call prints one whole line under a lock, never interleaved with
// another thread's line. Secrets are never passed to it.
//
// The running game turns buffering on: lines then collect in memory and go out together at flush()
// (once a frame), when the buffer grows past a limit, when buffering is turned off, at exit, and from
// the crash handlers (flushForCrash), so a message log costs no system call per line.

#include <filesystem>
#include <string_view>

namespace base {

class Log {
public:
    // Writes `text` and a newline to the diagnostics: the log file when one is set, and standard
    // output unless its echo is off; then flushes.
    static void out(std::string_view text);

    // Sends the diagnostic lines to `file` as well (created with its folder, emptied at opening);
    // an empty path closes it. False when the file cannot be opened (the lines then go on as
    // before). `echo` decides whether they still reach standard output.
    static bool setFile(const std::filesystem::path& file);
    static void setEcho(bool echo);
    // A warning: `text` and a newline in the log file (when one is set) and on the error stream, in
    // every build, whatever the echo, so that a failure is never silent.
    static void warn(std::string_view text);
    // A trace line: `text` and a newline on the error stream, only in a developing build
    // (DeviceFacts::build == DeviceFacts::DEVELOPING).
    static void err(std::string_view text);

    // Buffering of both streams (off by default: each line goes out at once). Turning it off
    // flushes.
    static void setBuffered(bool buffered);
    static bool isBuffered();
    // Writes out the buffered lines. Any thread.
    static void flush();
    // From a fatal-signal handler: writes what is buffered with plain system calls, and only when
    // no other thread is in the middle of a line.
    static void flushForCrash();
};

}  // namespace base
