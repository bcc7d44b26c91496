/*
 * Detects a stalled render loop by the age of a time stamp: frame renews it on the render thread,
 * and poll measures it from a thread of its own. A long gap makes poll write a report with the
 * published snapshot and a call stack, obtained by signalling the render thread and waiting for
 * its handler to fill a static buffer. For a stuck hold poll only raises releaseStuck, and the
 * next frame acts on it. checkLastRun reads the file that poll writes, so it belongs before the
 * first frame, which starts the watchdog.
 */
#include "model/FreezeWatch.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "model/CrashLog.h"
#include "model/Dialog.h"
#include "model/GameSpeed.h"
#include "network/Session_ME.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"

std::atomic<int64_t> FreezeWatch::lastFrameAt{0};
std::atomic<bool> FreezeWatch::paused{false};
std::atomic<bool> FreezeWatch::marked{false};
std::atomic<bool> FreezeWatch::releaseStuck{false};
std::atomic<const std::type_info*> FreezeWatch::screenType{nullptr};
std::atomic<const std::type_info*> FreezeWatch::dialogType{nullptr};
std::atomic<bool> FreezeWatch::battleCurrent{false};
std::atomic<int32_t> FreezeWatch::speedTenths{10};
bool FreezeWatch::started = false;
std::optional<std::string> FreezeWatch::pending;
int64_t FreezeWatch::stuckSince = 0;

namespace {

constexpr const char* LAST_RUN_NOTICE = "Lần trước game bị đứng phải tắt (chụp màn hình gửi admin):\n";
// Counted in characters, not bytes: a Vietnamese letter can take two or three bytes in UTF-8.
constexpr size_t SHOW_LAST_RUN = 700;

// The watchdog thread's stop request; the thread holds it too, so it outlives a reset.
struct Stop {
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    // The thread is detached and cannot be joined, so stopWatchdog waits for this flag instead.
    bool finished = false;
};
std::shared_ptr<Stop> stop;

// The render thread's stack is read by a signal sent to it: its handler takes the return
// addresses into a fixed buffer (no allocation) and raises a flag the watchdog waits for.
constexpr int STACK_FRAMES = 6;
// Room for the handler's own frames and the signal trampoline in front of the interrupted ones.
constexpr int BUFFER_FRAMES = STACK_FRAMES + 8;
std::atomic<bool> haveRenderThread{false};
pthread_t renderThread{};
void* stackBuffer[BUFFER_FRAMES];
void* interruptedAt = nullptr;
// -1 means no answer yet. The handler stores the count last, with release order, so a reader that
// sees it also sees the filled buffer.
std::atomic<int> stackCount{-1};

// A function rather than a constant, because SIGRTMIN is a run-time value in glibc.
int stackSignal() {
    return SIGRTMIN + 3;
}

void takeStack(int, siginfo_t*, void* context) {
#if defined(__x86_64__)
    // The instruction the render thread was about to run; firstInterruptedFrame looks for it to
    // skip the handler's own frames.
    interruptedAt = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    interruptedAt = nullptr;
#endif
    stackCount.store(backtrace(stackBuffer, BUFFER_FRAMES), std::memory_order_release);
}

// Where the interrupted code's frames begin in the buffer: at the interrupted instruction when it
// is found, else after the handler and the trampoline.
int firstInterruptedFrame(int n) {
    for (int i = 0; i < n; ++i) {
        if (stackBuffer[i] == interruptedAt) return i;
    }
    // With n = 1 this gives 1, so the caller is left with zero frames and not a negative count.
    return std::min(n, 2);
}

void captureRenderThread() {
    // Must run on the render thread itself, since this is the thread that later receives the
    // signal.
    renderThread = pthread_self();
    struct sigaction action {};
    action.sa_sigaction = takeStack;
    sigemptyset(&action.sa_mask);
    // SA_SIGINFO passes the context that takeStack reads; SA_RESTART lets restartable system calls
    // of the render thread resume after the signal.
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    sigaction(stackSignal(), &action, nullptr);
    // backtrace loads its unwinder on first use: not inside the handler.
    void* warm[2];
    backtrace(warm, 2);
    // Set last: before the handler is installed, the signal's default action would end the
    // process.
    haveRenderThread = true;
}

std::string typeName(const std::type_info* type) {
    if (type == nullptr) return "-";
    int status = 0;
    char* out = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string name = status == 0 && out ? out : type->name();
    // The demangled name is allocated with malloc and belongs to the caller; freeing null after a
    // failure is harmless.
    std::free(out);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Cuts before the lead byte of character n + 1, so no character is split: with n = 2, "aáb" gives
// "aá", which is three bytes.
std::string firstChars(const std::string& s, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) return s.substr(0, i);
    }
    return s;
}

}  // namespace

void FreezeWatch::publish() {
    const std::shared_ptr<CScreen> screen = CCanvas::curScr;
    const std::shared_ptr<Dialog> dialog = CCanvas::currentDialog;
    if (screen) {
        // typeid on a reference gives the dynamic type. Type information lives as long as the
        // program, so the watchdog can use the pointer after the screen is gone.
        const CScreen& s = *screen;
        screenType = &typeid(s);
    } else {
        screenType = nullptr;
    }
    if (dialog) {
        const Dialog& d = *dialog;
        dialogType = &typeid(d);
    } else {
        dialogType = nullptr;
    }
    battleCurrent = screen != nullptr && screen.get() == CCanvas::gameScr.get();
    speedTenths = GameSpeed::tenths;
}

void FreezeWatch::frame() {
    lastFrameAt = mSystem::currentTimeMillis();
    // Clearing the mark also lets poll report a later freeze. If a frame begins between poll's
    // write and its mark, the following frame deletes the file.
    if (marked.exchange(false)) {
        try {
            if (gdx::Gdx::files != nullptr) gdx::Gdx::files->local(FILE).remove();
        } catch (...) {
        }
    }
    if (releaseStuck.exchange(false)) {
        Session_ME::receiveSynchronized = 0;
        CCanvas::lockNotify = false;
        CCanvas::tNotify = 0;
    }
    publish();
    // The stamp, the snapshot and the signal handler are all in place before the first poll can
    // run.
    if (!started) {
        started = true;
        captureRenderThread();
        startWatchdog();
    }
}

void FreezeWatch::setPaused(bool isPaused) {
    paused = isPaused;
    // Restarts the gap on resuming; otherwise a ten-minute pause would count as a ten-minute
    // freeze.
    lastFrameAt = mSystem::currentTimeMillis();
}

void FreezeWatch::startWatchdog() {
    stop = std::make_shared<Stop>();
    std::thread([s = stop] {
        // Linux allows 15 characters for a thread name and refuses longer ones.
        pthread_setname_np(pthread_self(), "canh-dung-game");
        // The lowest priority this thread may take.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
        std::unique_lock lock(s->mutex);
        while (!s->wake.wait_for(lock, std::chrono::milliseconds(POLL_MS), [&] { return s->requested; })) {
            // Unlocked while polling, so a stop request can be recorded meanwhile; the wait tests
            // it before sleeping again.
            lock.unlock();
            poll(mSystem::currentTimeMillis());
            lock.lock();
        }
        s->finished = true;
        s->wake.notify_all();
    }).detach();
}

std::string FreezeWatch::report(int64_t gapMs) {
    std::string state;
    try {
        state = "Màn " + typeName(screenType.load());
        if (const std::type_info* dialog = dialogType.load()) state += ", hộp " + typeName(dialog);
        state += ", tin chờ " + std::to_string(Session_ME::recieveMsg.size());
        if (Session_ME::receiveSynchronized == 1) state += " (đang giữ)";
        state += ", tốc độ x" + GameSpeed::text(speedTenths);
        if (!Session_ME::gI()->isConnected()) state += ", mất kết nối";
        state += ".";
    } catch (...) {
        // A failure drops the whole description, but the gap and the stack are still reported.
        state.clear();
    }
    return "Game đứng " + std::to_string(gapMs / 1000) + " giây (không vẽ được). " + state +
           renderThreadStack();
}

std::string FreezeWatch::renderThreadStack() {
    try {
        if (!haveRenderThread) return "";
        // Cleared before the signal, or the count of an earlier capture would pass for the answer.
        stackCount = -1;
        if (pthread_kill(renderThread, stackSignal()) != 0) return "";
        for (int waited = 0; stackCount.load(std::memory_order_acquire) < 0; waited += 5) {
            if (waited >= 500) return "";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const int n = stackCount.load(std::memory_order_acquire);
        std::string text;
        const int first = firstInterruptedFrame(n);
        // With 14 entries and the first interrupted one at 2, six are shown; with 5 entries,
        // three. Names are looked up here and not in the handler, which must not allocate.
        const int count = std::min(STACK_FRAMES, n - first);
        for (const CrashLog::Frame& frame : CrashLog::framesAt(stackBuffer + first, count))
            text += "\n" + CrashLog::frameText(frame);
        return text;
    } catch (...) {
        return "";
    }
}

void FreezeWatch::poll(int64_t now) {
    if (paused) {
        stuckSince = 0;
        return;
    }
    const int64_t gap = now - lastFrameAt;
    // One report per freeze: the mark blocks further writes until a frame clears it.
    if (gap >= FREEZE_MS && !marked) {
        try {
            if (gdx::Gdx::files != nullptr) {
                gdx::Gdx::files->local(FILE).writeString(report(gap));
                marked = true;
            }
        } catch (...) {
            // Not marked: the next poll tries again.
        }
    }
    bool held = false;
    try {
        // A hold counts only while messages wait behind it on the battle screen. One poll without
        // it restarts the count.
        held = battleCurrent && Session_ME::receiveSynchronized == 1 && Session_ME::recieveMsg.size() >= 1;
    } catch (...) {
    }
    // The release needs a running frame, so a stalled loop does not count towards it.
    if (!held || gap >= DRAWING_MS) {
        stuckSince = 0;
        return;
    }
    if (stuckSince == 0) {
        stuckSince = now;
    } else if (now - stuckSince > STUCK_MS) {
        // Starts a new count, so a hold that persists is released again after another full period.
        stuckSince = 0;
        releaseStuck = true;
    }
}

void FreezeWatch::checkLastRun() {
    try {
        if (gdx::Gdx::files == nullptr) return;
        const gdx::FileHandle file = gdx::Gdx::files->local(FILE);
        if (!file.exists()) return;
        const std::string t = codec::trim(file.readString());
        // Moved even when empty, so the same report is not announced at every start. The moved
        // file keeps the full text, while the notice is shortened.
        file.moveTo(gdx::Gdx::files->local(LAST_FILE));
        if (t.empty()) return;
        pending = LAST_RUN_NOTICE + firstChars(t, SHOW_LAST_RUN);
    } catch (...) {
    }
}

void FreezeWatch::showPending() {
    try {
        if (!pending || GameMidlet::gameCanvas == nullptr || CCanvas::currentDialog) return;
        const std::string notice = std::move(*pending);
        // Moving the text out leaves the optional engaged, so it is emptied explicitly, and before
        // the dialog call: a failure there is not repeated every frame.
        pending.reset();
        CCanvas::startOKDlg(notice);
    } catch (...) {
    }
}

void FreezeWatch::stopWatchdog() {
    if (!stop) return;
    {
        // Waits for a poll under way to end, so nothing the poll reads goes away beneath it.
        std::unique_lock lock(stop->mutex);
        stop->requested = true;
        stop->wake.notify_all();
        // Waiting releases the mutex so the thread can finish. After two seconds the caller goes
        // on; the thread holds its own reference to the Stop.
        stop->wake.wait_for(lock, std::chrono::seconds(2), [] { return stop->finished; });
    }
    stop.reset();
}

void FreezeWatch::reset() {
    // First, because the thread writes stuckSince, which is not atomic, and could set the flags
    // again.
    stopWatchdog();
    haveRenderThread = false;
    lastFrameAt = 0;
    paused = false;
    marked = false;
    releaseStuck = false;
    screenType = nullptr;
    dialogType = nullptr;
    battleCurrent = false;
    speedTenths = 10;
    started = false;
    pending.reset();
    stuckSince = 0;
}
