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

// The buffered lines of both streams, in the order each stream received them.
struct Buffers {
    std::mutex mutex;
    std::atomic<bool> buffered{false};
    std::string out, err;
    // The log file of the diagnostic lines, and whether they reach standard output too.
    FILE* file = nullptr;
    bool echo = true;

    void writeOut(std::string_view text) {
        if (file) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fflush(file);
        }
        if (echo) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
        }
    }

    void writeLocked() {
        if (!out.empty()) {
            writeOut(out);
            out.clear();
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

void writeLine(std::string& buffer, FILE* stream, std::string_view text, bool flushNow) {
    Buffers& b = buffers();
    std::lock_guard<std::mutex> lock(b.mutex);
    if (b.buffered) {
        buffer.append(text);
        buffer.push_back('\n');
        if (b.out.size() + b.err.size() > kFlushAt) b.writeLocked();
        return;
    }
    if (stream == stdout) {
        std::string line(text);
        line.push_back('\n');
        b.writeOut(line);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
    if (flushNow) std::fflush(stream);
}

}  // namespace

void Log::out(std::string_view text) {
    writeLine(buffers().out, stdout, text, true);
}

void Log::err(std::string_view text) {
    if (!DeviceFacts::isDeveloping()) return;
    writeLine(buffers().err, stderr, text, false);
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
    if (b.file) std::fclose(b.file);
    b.file = opened;
    return true;
}

void Log::setEcho(bool echo) {
    Buffers& b = buffers();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.writeLocked();
    b.echo = echo;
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
    if (b.file) writeAll(fileno(b.file), b.out);
    if (b.echo) writeAll(STDOUT_FILENO, b.out);
    writeAll(STDERR_FILENO, b.err);
    b.out.clear();
    b.err.clear();
    b.mutex.unlock();
}

}  // namespace base
