#include "base/Log.h"

#include <cstdio>
#include <mutex>

#include "base/DeviceFacts.h"

namespace base {

namespace {

std::mutex& lineMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

void Log::out(std::string_view text) {
    std::lock_guard<std::mutex> lock(lineMutex());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Log::err(std::string_view text) {
    if (!DeviceFacts::isDeveloping()) return;
    std::lock_guard<std::mutex> lock(lineMutex());
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace base
