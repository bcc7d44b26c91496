#pragma once
// The game's log: whole lines on standard output, and error lines on the error stream in a
// developing build only. Every layer logs through it (CRes::out and CRes::err are the game's names
// for the same two calls). Any thread may call it; each call prints one whole line under a lock,
// never interleaved with another thread's line. Secrets are never passed to it.

#include <string_view>

namespace base {

class Log {
public:
    // Always prints `text` and a newline on standard output, then flushes.
    static void out(std::string_view text);
    // Prints `text` and a newline on the error stream, only in a developing build
    // (DeviceFacts::build == DeviceFacts::DEVELOPING).
    static void err(std::string_view text);
};

}  // namespace base
