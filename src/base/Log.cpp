#include "base/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "base/DeviceFacts.h"

namespace base {

namespace {

// Past this many bytes the buffer goes out without waiting for the frame's flush.
constexpr size_t kFlushAt = 64 * 1024;

// The buffered lines, by where they go: the log file, standard output (the echo) and the error
// stream, each in the order it received them.
struct Buffers {
    std::mutex mutex;
    std::atomic<bool> buffered{false};
    std::string file, echo, err;
    // The log file of the diagnostic lines, and whether they reach standard output too.
    FILE* logFile = nullptr;
    bool echoOn = true;

    size_t size() const { return file.size() + echo.size() + err.size(); }

    void writeLocked() {
        if (!file.empty() && logFile) {
            std::fwrite(file.data(), 1, file.size(), logFile);
            std::fflush(logFile);
        }
        file.clear();
        if (!echo.empty()) {
            std::fwrite(echo.data(), 1, echo.size(), stdout);
            echo.clear();
        }
        std::fflush(stdout);
        if (!err.empty()) {
            std::fwrite(err.data(), 1, err.size(), stderr);
            err.clear();
        }
    }
};

// Never destroyed: other objects may still log while the process's statics are torn down.
Buffers& buffers() {
    static Buffers* b = new Buffers;
    return *b;
}

// One line to the log file (when one is set and `toFile`), to standard output (when the echo is on
// and `toEcho`) and to the error stream (when `toErr`): appended to the buffers while buffering,
// written at once otherwise.
void writeLine(std::string_view text, bool toFile, bool toEcho, bool toErr) {
    Buffers& b = buffers();
    std::string line(text);
    line.push_back('\n');
    std::lock_guard<std::mutex> lock(b.mutex);
    toFile = toFile && b.logFile != nullptr;
    toEcho = toEcho && b.echoOn;
    if (b.buffered) {
        if (toFile) b.file += line;
        if (toEcho) b.echo += line;
        if (toErr) b.err += line;
        if (b.size() > kFlushAt) b.writeLocked();
        return;
    }
    if (toFile) {
        std::fwrite(line.data(), 1, line.size(), b.logFile);
        std::fflush(b.logFile);
    }
    if (toEcho) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
    if (toErr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace

void Log::out(std::string_view text) {
    writeLine(text, true, true, false);
}

void Log::warn(std::string_view text) {
    writeLine(text, true, false, true);
}

void Log::err(std::string_view text) {
    if (!DeviceFacts::isDeveloping()) return;
    writeLine(text, false, false, true);
}

bool Log::setFile(const std::filesystem::path& file) {
    Buffers& b = buffers();
    FILE* opened = nullptr;
    if (!file.empty()) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        opened = std::fopen(file.c_str(), "w");
        if (!opened) return false;
    }
    std::lock_guard<std::mutex> lock(b.mutex);
    b.writeLocked();
    if (b.logFile) std::fclose(b.logFile);
    b.logFile = opened;
    return true;
}

void Log::setEcho(bool echo) {
    Buffers& b = buffers();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.writeLocked();
    b.echoOn = echo;
}

void Log::setBuffered(bool buffered) {
    Buffers& b = buffers();
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        b.buffered = buffered;
        if (!buffered) b.writeLocked();
    }
    // What is still buffered goes out when the process ends normally.
    if (buffered) {
        static const bool atExit = std::atexit(flush) == 0;
        (void)atExit;
    }
}

bool Log::isBuffered() {
    return buffers().buffered;
}

void Log::flush() {
    Buffers& b = buffers();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.writeLocked();
}

void Log::flushForCrash() {
    Buffers& b = buffers();
    if (!b.mutex.try_lock()) return;
    auto writeAll = [](int fd, const std::string& text) {
        const char* p = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t k = ::write(fd, p, left);
            if (k <= 0) break;
            p += k;
            left -= static_cast<size_t>(k);
        }
    };
    if (b.logFile) writeAll(fileno(b.logFile), b.file);
    writeAll(STDOUT_FILENO, b.echo);
    writeAll(STDERR_FILENO, b.err);
    b.file.clear();
    b.echo.clear();
    b.err.clear();
    b.mutex.unlock();
}

}  // namespace base
