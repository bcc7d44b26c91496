#include "model/CrashLog.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "base/Log.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "model/SourceLines.h"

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

// "ns::Class::method(int) const" as class "Class" and function "method". A function outside any
// class (or in an unnamed namespace) takes its source file's name as the class, so the frame
// still says where it is.
void nameFrame(std::string qualified, const std::string& file, CrashLog::Frame& frame) {
    int depth = 0;
    size_t cut = qualified.size();
    for (size_t i = 0; i < qualified.size(); ++i) {
        if (qualified[i] == '<') ++depth;
        if (qualified[i] == '>') --depth;
        if (qualified[i] == '(' && depth == 0 && i > 0 && qualified.compare(i, 11, "(anonymous ") != 0) {
            cut = i;
            break;
        }
    }
    qualified.resize(cut);
    const size_t colon = qualified.rfind("::");
    frame.function = colon == std::string::npos ? qualified : qualified.substr(colon + 2);
    frame.cls = colon == std::string::npos ? "" : withoutNamespace(qualified.substr(0, colon));
    if ((frame.cls.empty() || frame.cls == "(anonymous namespace)") && !file.empty()) {
        const std::string base = file.substr(file.rfind('/') + 1);
        frame.cls = base.substr(0, base.rfind('.'));
    }
}

// The frame of a place found in the debug information: its line when the module has a line table.
std::optional<CrashLog::Frame> frameOf(const std::optional<SourceLines::Place>& place) {
    if (!place || place->function.empty() || place->line <= 0) return std::nullopt;
    CrashLog::Frame frame;
    nameFrame(place->function, place->file, frame);
    frame.place = std::to_string(place->line);
    frame.own = ownFrame(place->module, place->function);
    return frame;
}

// `returnAddress`: a caller's frame, whose address follows the call.
CrashLog::Frame frameAt(void* address, bool returnAddress = true, bool wait = true) {
    if (auto frame = frameOf(SourceLines::at(address, returnAddress, wait))) return *frame;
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
        // No name and no line table: the module and the offset within it.
        const auto offset =
            static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase));
        std::snprintf(place, sizeof place, "+0x%lx", offset);
        frame.cls = withoutNamespace(module.substr(module.rfind('/') + 1));
        frame.function = "?";
        frame.place = place;
        frame.own = ownFrame(module, "");
        return frame;
    }
    const std::string qualified = demangle(info.dli_sname);
    frame.own = ownFrame(module, qualified);
    nameFrame(qualified, "", frame);
    const auto offset =
        static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_saddr));
    std::snprintf(place, sizeof place, "+0x%lx", offset);
    frame.place = place;
    return frame;
}

// The call stacks of the latest throws, recorded at the throw (see __cxa_throw below), so that a
// report names where a failure was thrown rather than where it was caught. Keyed by the thrown
// object, which a catch by reference and an exception_ptr both refer to.
struct ThrowTrace {
    const void* object = nullptr;
    int count = 0;
    void* frames[32] = {};
};
constexpr int THROW_TRACES = 16;
ThrowTrace throwTraces[THROW_TRACES];
unsigned nextThrowTrace = 0;
std::mutex throwMutex;

void noteThrow(const void* object) {
    void* frames[33];
    const int n = backtrace(frames, 33);
    std::lock_guard lock(throwMutex);
    ThrowTrace& t = throwTraces[nextThrowTrace++ % THROW_TRACES];
    t.object = object;
    // Frame 0 is the hook itself.
    t.count = std::max(0, n - 1);
    std::copy(frames + 1, frames + 1 + t.count, t.frames);
}

// The frames recorded when `object` was thrown (the newest throw of it), innermost first.
std::optional<std::vector<CrashLog::Frame>> throwStack(const void* object, int max) {
    ThrowTrace t;
    {
        std::lock_guard lock(throwMutex);
        const ThrowTrace* found = nullptr;
        for (unsigned i = 0; i < THROW_TRACES && found == nullptr; ++i) {
            const ThrowTrace& c = throwTraces[(nextThrowTrace + THROW_TRACES - 1 - i) % THROW_TRACES];
            if (c.object == object && c.count > 0) found = &c;
        }
        if (found == nullptr) return std::nullopt;
        t = *found;
    }
    std::vector<CrashLog::Frame> frames;
    for (int i = 0; i < t.count && static_cast<int>(frames.size()) < max; ++i) frames.push_back(frameAt(t.frames[i]));
    return frames;
}

// The address of the most derived object of the failure held by `failure` (what was thrown).
const void* thrownObject(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return dynamic_cast<const void*>(&e);
    } catch (...) {
        return nullptr;
    }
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

// The loaded modules, listed at start for the signal handlers (which may not ask the loader):
// the address range of each and its file.
struct Module {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    uintptr_t bias = 0;
    char path[512] = {};
};
constexpr int MAX_MODULES = 96;
Module modules[MAX_MODULES];
int moduleCount = 0;

int listModule(dl_phdr_info* info, size_t, void*) {
    if (moduleCount == MAX_MODULES) return 1;
    Module& m = modules[moduleCount];
    m.begin = UINTPTR_MAX;
    m.end = 0;
    m.bias = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        m.begin = std::min<uintptr_t>(m.begin, info->dlpi_addr + ph.p_vaddr);
        m.end = std::max<uintptr_t>(m.end, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
    }
    const char* name = info->dlpi_name;
    if (name == nullptr || name[0] == '\0') {
        // The program itself.
        const ssize_t n = readlink("/proc/self/exe", m.path, sizeof m.path - 1);
        m.path[n > 0 ? n : 0] = '\0';
    } else if (std::strlen(name) < sizeof m.path) {
        std::memcpy(m.path, name, std::strlen(name) + 1);
    }
    if (m.begin < m.end && m.path[0] != '\0') ++moduleCount;
    return 0;
}

void writeHex(int fd, uintptr_t value) {
    char text[2 + 2 * sizeof value + 1];
    char* p = text + sizeof text - 1;
    *p = '\0';
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    *--p = 'x';
    *--p = '0';
    writeRaw(fd, p);
}

// One raw frame of a signal report: "@" for the faulting instruction, "<" for a return address,
// then the module and the offset within it. The next start turns it into a source place.
void writeRawFrame(int fd, uintptr_t address, bool exact) {
    writeRaw(fd, exact ? "\n@ " : "\n< ");
    for (int i = 0; i < moduleCount; ++i) {
        if (address >= modules[i].begin && address < modules[i].end) {
            writeRaw(fd, modules[i].path);
            writeRaw(fd, " +");
            writeHex(fd, address - modules[i].bias);
            return;
        }
    }
    writeRaw(fd, "? +");
    writeHex(fd, address);
}

// A signal report's raw frames ("@ path +0x1f" lines) as the summary's frames: the first always,
// then the game's own, four at most; other lines stay as they are.
std::string resolveRawFrames(const std::string& text) {
    std::string out;
    size_t written = 0;
    bool inFrames = false;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const bool raw = line.size() > 2 && (line[0] == '@' || line[0] == '<') && line[1] == ' ';
        const size_t plus = line.rfind(" +0x");
        if (!raw || plus == std::string::npos) {
            inFrames = false;
            written = 0;
            out += (out.empty() ? "" : "\n") + line;
            continue;
        }
        if (!inFrames) written = 0;
        inFrames = true;
        if (written == 4) continue;
        const std::string path = line.substr(2, plus - 2);
        const uint64_t offset = std::strtoull(line.c_str() + plus + 4, nullptr, 16);
        std::optional<CrashLog::Frame> frame = frameOf(SourceLines::inFile(path, offset, line[0] == '<'));
        if (!frame) {
            CrashLog::Frame f;
            f.cls = withoutNamespace(path.substr(path.rfind('/') + 1));
            f.function = "?";
            char place[32];
            std::snprintf(place, sizeof place, "+0x%llx", static_cast<unsigned long long>(offset));
            f.place = place;
            f.own = false;
            frame = f;
        }
        if (written > 0 && !frame->own) continue;
        out += (out.empty() ? "" : "\n") + CrashLog::frameText(*frame);
        ++written;
    }
    return out;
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
    // Read by the freeze watchdog: never wait for a source look-up the frozen thread may be in.
    for (int i = 0; i < count; ++i) frames.push_back(frameAt(addresses[i], true, false));
    return frames;
}

std::string CrashLog::frameText(const Frame& frame) {
    return (frame.cls.empty() ? "" : frame.cls + ".") + frame.function + ":" + frame.place;
}

CrashLog::Failure CrashLog::describe(std::exception_ptr failure, int skip) {
    Failure out;
    if (failure) describeException(failure, out);
    const void* object = failure ? thrownObject(failure) : nullptr;
    auto thrown = object != nullptr ? throwStack(object, 24) : std::nullopt;
    out.frames = thrown ? std::move(*thrown) : currentStack(skip + 1, 24);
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
    auto thrown = throwStack(dynamic_cast<const void*>(&failure), 24);
    out.frames = thrown ? std::move(*thrown) : currentStack(1, 24);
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
        std::string t = codec::trim(file.readString());
        file.moveTo(gdx::Gdx::files->local(LAST_FILE));
        if (t.empty()) return;
        // A fatal signal's report holds raw frames: name them now, from the modules' files.
        if (t.find("\n@ ") != std::string::npos || t.find("\n< ") != std::string::npos) t = resolveRawFrames(t);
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
    // The log lines of the frame that failed go out before the process ends.
    base::Log::flush();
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
        moduleCount = 0;
        dl_iterate_phdr(listModule, nullptr);
        // backtrace loads its unwinder on first use: do that here, not inside a signal handler.
        void* warm[2];
        backtrace(warm, 2);
    } catch (...) {
    }
}

void CrashLog::writeSignalReport(int signal, const void* context) {
    // Only async-signal-safe calls: open, write, close, backtrace (once warmed up).
    base::Log::flushForCrash();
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
    // The faulting instruction from the interrupted context; the unwinder passes through the
    // signal frame to it and its callers.
    void* faulting = nullptr;
#if defined(__x86_64__)
    if (context != nullptr)
        faulting = reinterpret_cast<void*>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#endif
    void* addresses[24];
    const int n = backtrace(addresses, 24);
    int first = std::min(n, 2);
    for (int i = 0; i < n && faulting != nullptr; ++i) {
        if (addresses[i] == faulting) {
            first = i;
            break;
        }
    }
    if (faulting != nullptr && (first >= n || addresses[first] != faulting))
        writeRawFrame(fd, reinterpret_cast<uintptr_t>(faulting), true);
    for (int i = first; i < n && i < first + 12; ++i)
        writeRawFrame(fd, reinterpret_cast<uintptr_t>(addresses[i]), addresses[i] == faulting);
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

// Every throw passes here on its way to the runtime's own __cxa_throw, which it then calls: the
// call stack is noted for the report (a few microseconds; failures are rare).
extern "C" void __cxxabiv1::__cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const Throw next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    noteThrow(object);
    if (next == nullptr) std::abort();
    next(object, type, destroy);
    __builtin_unreachable();
}
