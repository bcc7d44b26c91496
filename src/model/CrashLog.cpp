#include "model/CrashLog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"

std::string CrashLog::lastKey;
int64_t CrashLog::lastAt = 0;
std::optional<std::string> CrashLog::pending;
std::recursive_mutex CrashLog::mutex_;

namespace {

constexpr size_t KEEP_HISTORY = 1500;
constexpr size_t SHOW_LAST_RUN = 900;
constexpr size_t MESSAGE_MAX = 120;
constexpr size_t CAUSE_MAX = 80;
constexpr size_t MAX_FRAMES = 4;
constexpr const char* ENTRY_END = "\n---\n";
constexpr const char* NOTICE = "Game gặp lỗi (chụp màn hình gửi admin):\n";
constexpr const char* LAST_RUN_NOTICE = "Lần trước game bị văng (chụp màn hình gửi admin):\n";

// Text lengths count characters (code points), not bytes, so a cut never splits one.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t charCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += isContinuation(c) ? 0 : 1;
    return n;
}

std::string firstChars(const std::string& s, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!isContinuation(s[i]) && seen++ == n) return s.substr(0, i);
    }
    return s;
}

std::string lastChars(const std::string& s, size_t n) {
    const size_t total = charCount(s);
    if (total <= n) return s;
    size_t skip = total - n, i = 0;
    for (; i < s.size(); ++i) {
        if (!isContinuation(s[i]) && skip-- == 0) break;
    }
    return s.substr(i);
}

std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::string demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// The last component of a qualified name ("gdx::FileError" gives "FileError").
std::string withoutNamespace(std::string name) {
    // Template arguments may hold "::" of their own: look only before the first '<'.
    const size_t end = std::min(name.find('<'), name.size());
    const size_t colon = name.rfind("::", end);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string typeName(const std::type_info& type) {
    return withoutNamespace(demangle(type.name()));
}

std::string currentThreadName() {
    char name[64] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) return "?";
    return name;
}

// The kind and message of the failure held by `failure`, and its nested cause if any.
void describeException(std::exception_ptr failure, CrashLog::Failure& out) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        out.kind = typeName(typeid(e));
        out.message = e.what();
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
            nested && nested->nested_ptr()) {
            try {
                nested->rethrow_nested();
            } catch (const std::exception& cause) {
                out.causeKind = typeName(typeid(cause));
                out.causeMessage = cause.what();
            } catch (...) {
                out.causeKind = "unknown";
            }
        }
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        out.kind = type ? typeName(*type) : "unknown";
    }
}

// Frames of the runtime library, the C library and the platform layer are not the game's own.
bool ownFrame(const std::string& module, const std::string& qualified) {
    const bool runtime =
        module.find("libstdc++") != std::string::npos || module.find("libc.so") != std::string::npos ||
        module.find("libgcc") != std::string::npos || module.find("libasan") != std::string::npos ||
        module.find("libubsan") != std::string::npos;
    const bool library = qualified.rfind("std::", 0) == 0 || qualified.rfind("__gnu_cxx::", 0) == 0 ||
                         qualified.rfind("gdx::", 0) == 0 || qualified.rfind("testing::", 0) == 0 ||
                         qualified.rfind("__", 0) == 0;
    return !runtime && !library;
}

CrashLog::Frame frameAt(void* address) {
    CrashLog::Frame frame;
    Dl_info info{};
    char place[32];
    if (dladdr(address, &info) == 0) {
        std::snprintf(place, sizeof place, "%p", address);
        frame.cls = "?";
        frame.function = "?";
        frame.place = place;
        return frame;
    }
    const std::string module = info.dli_fname ? info.dli_fname : "?";
    if (info.dli_sname == nullptr) {
        // No exported name: the module and the offset within it (addr2line finds the line).
        const auto offset =
            static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase));
        std::snprintf(place, sizeof place, "+0x%lx", offset);
        frame.cls = withoutNamespace(module.substr(module.rfind('/') + 1));
        frame.function = "?";
        frame.place = place;
        frame.own = ownFrame(module, "");
        return frame;
    }
    std::string qualified = demangle(info.dli_sname);
    frame.own = ownFrame(module, qualified);
    // "ns::Class::method(int) const" -> class "Class", function "method".
    int depth = 0;
    size_t cut = qualified.size();
    for (size_t i = 0; i < qualified.size(); ++i) {
        if (qualified[i] == '<') ++depth;
        if (qualified[i] == '>') --depth;
        if (qualified[i] == '(' && depth == 0 && i > 0) {
            cut = i;
            break;
        }
    }
    qualified.resize(cut);
    const size_t colon = qualified.rfind("::");
    frame.function = colon == std::string::npos ? qualified : qualified.substr(colon + 2);
    frame.cls = colon == std::string::npos ? "" : withoutNamespace(qualified.substr(0, colon));
    const auto offset =
        static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_saddr));
    std::snprintf(place, sizeof place, "+0x%lx", offset);
    frame.place = place;
    return frame;
}

// The crash file's path for the signal handlers, fixed at start so that they need no allocation.
char signalPath[4096] = {};

void writeRaw(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace

std::vector<CrashLog::Frame> CrashLog::currentStack(int skip, int max) {
    void* addresses[64];
    const int n = backtrace(addresses, 64);
    std::vector<Frame> frames;
    // One more for this function itself.
    for (int i = skip + 1; i < n && static_cast<int>(frames.size()) < max; ++i) {
        Frame frame = frameAt(addresses[i]);
        // The report's own frames say nothing about the failure.
        if (frame.cls != "CrashLog") frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<CrashLog::Frame> CrashLog::framesAt(void* const* addresses, int count) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) frames.push_back(frameAt(addresses[i]));
    return frames;
}

std::string CrashLog::frameText(const Frame& frame) {
    return (frame.cls.empty() ? "" : frame.cls + ".") + frame.function + ":" + frame.place;
}

CrashLog::Failure CrashLog::describe(std::exception_ptr failure, int skip) {
    Failure out;
    if (failure) describeException(failure, out);
    out.frames = currentStack(skip + 1, 24);
    return out;
}

std::string CrashLog::summary(const Failure& failure, const std::string& context) {
    std::string s = context + ": " + failure.kind;
    if (!failure.message.empty()) s += " - " + firstChars(failure.message, MESSAGE_MAX);
    size_t written = 0;
    for (const Frame& frame : failure.frames) {
        if (written == MAX_FRAMES) break;
        // The innermost frame always shows; later ones only from the game's own code.
        if (written > 0 && !frame.own) continue;
        s += "\n" + frameText(frame);
        ++written;
    }
    if (failure.causeKind) {
        s += "\nDo: " + *failure.causeKind;
        if (!failure.causeMessage.empty()) s += " - " + firstChars(failure.causeMessage, CAUSE_MAX);
    }
    return s;
}

std::string CrashLog::summary(std::exception_ptr failure, const std::string& context) {
    return summary(describe(failure, 1), context);
}

std::string CrashLog::summary(const std::exception& failure, const std::string& context) {
    Failure out;
    out.kind = typeName(typeid(failure));
    out.message = failure.what();
    out.frames = currentStack(1, 24);
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&failure);
        nested && nested->nested_ptr()) {
        Failure cause;
        describeException(nested->nested_ptr(), cause);
        out.causeKind = cause.kind;
        out.causeMessage = cause.message;
    }
    return summary(out, context);
}

void CrashLog::record(const std::exception& failure, const std::string& context) {
    try {
        recordSummary(summary(failure, context));
    } catch (...) {
        // A report that cannot be made is lost; the game goes on.
    }
}

void CrashLog::record(std::exception_ptr failure, const std::string& context) {
    try {
        recordSummary(summary(describe(failure, 1), context));
    } catch (...) {
    }
}

void CrashLog::recordSummary(const std::string& s) {
    std::fprintf(stderr, "%s\n", s.c_str());
    std::lock_guard lock(mutex_);
    const int64_t now = mSystem::currentTimeMillis();
    if (s == lastKey && now - lastAt < REPEAT_MS) return;
    lastKey = s;
    lastAt = now;
    write(s);
    pending = NOTICE + s;
}

void CrashLog::write(const std::string& s) {
    try {
        std::lock_guard lock(mutex_);
        if (gdx::Gdx::files == nullptr) return;
        const gdx::FileHandle file = gdx::Gdx::files->local(FILE);
        std::string old = file.exists() ? file.readString() : std::string();
        if (charCount(old) > KEEP_HISTORY) old = lastChars(old, KEEP_HISTORY);
        file.writeString(old + s + ENTRY_END);
    } catch (...) {
    }
}

void CrashLog::checkLastRun() {
    try {
        std::lock_guard lock(mutex_);
        if (gdx::Gdx::files == nullptr) return;
        const gdx::FileHandle file = gdx::Gdx::files->local(FILE);
        if (!file.exists()) return;
        std::string t = trim(file.readString());
        file.moveTo(gdx::Gdx::files->local(LAST_FILE));
        if (t.empty()) return;
        if (charCount(t) > SHOW_LAST_RUN) t = lastChars(t, SHOW_LAST_RUN);
        for (size_t at; (at = t.find("\n---")) != std::string::npos;) t.erase(at, 4);
        pending = LAST_RUN_NOTICE + t;
    } catch (...) {
    }
}

void CrashLog::showPending() {
    try {
        std::optional<std::string> notice;
        {
            std::lock_guard lock(mutex_);
            if (!pending || GameMidlet::gameCanvas == nullptr) return;
            notice.swap(pending);
        }
        CCanvas::startOKDlg(*notice);
    } catch (...) {
    }
}

void CrashLog::writeUncaught(std::exception_ptr failure) {
    try {
        write(summary(describe(failure, 1), "Luồng " + currentThreadName()));
    } catch (...) {
    }
}

void CrashLog::prepareSignalReport() {
    try {
        if (gdx::Gdx::files == nullptr) return;
        const std::string path = gdx::Gdx::files->local(FILE).file().string();
        if (path.size() >= sizeof signalPath) return;
        std::memcpy(signalPath, path.c_str(), path.size() + 1);
        // backtrace loads its unwinder on first use: do that here, not inside a signal handler.
        void* warm[2];
        backtrace(warm, 2);
    } catch (...) {
    }
}

void CrashLog::writeSignalReport(int signal) {
    // Only async-signal-safe calls: open, write, close, backtrace_symbols_fd (once warmed up).
    if (signalPath[0] == '\0') return;
    const int fd = ::open(signalPath, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    char thread[32] = "?";
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    const char* name = signal == SIGSEGV  ? "SIGSEGV"
                       : signal == SIGBUS ? "SIGBUS"
                       : signal == SIGFPE ? "SIGFPE"
                       : signal == SIGILL ? "SIGILL"
                                          : "signal";
    writeRaw(fd, "Luồng ");
    writeRaw(fd, thread);
    writeRaw(fd, ": ");
    writeRaw(fd, name);
    writeRaw(fd, "\n");
    void* addresses[8];
    const int n = backtrace(addresses, 8);
    if (n > 2) backtrace_symbols_fd(addresses + 2, n - 2, fd);
    writeRaw(fd, ENTRY_END);
    ::close(fd);
}

void CrashLog::reset() {
    std::lock_guard lock(mutex_);
    lastKey.clear();
    lastAt = 0;
    pending.reset();
    signalPath[0] = '\0';
}
