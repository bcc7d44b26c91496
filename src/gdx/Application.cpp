/*
 * Runs the game listener's life cycle and its frame loop. start() takes the renderer and audio and
 * publishes all services through Gdx, then run() repeats step() until an exit request or the frame
 * limit. Each step delivers events, runs posted tasks, renders, takes screenshots and presents.
 * Listener calls go through guarded(), so an exception in one does not end the loop, and the state
 * flags keep create and dispose to one call each.
 */
#include "gdx/Application.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <exception>
#include <utility>

#include "gdx/ApplicationListener.h"
#include "gdx/Audio.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "gdx/Input.h"
#include "gdx/Net.h"
#include "gdx/ScissorStack.h"
#include "gdx/ScreenUtils.h"

namespace gdx {

namespace {

// Failures that escape the game's own handlers end up here: logged, and the loop goes on.
template <typename F>
void guarded(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gdx: failure in %s: %s\n", where, e.what());
    } catch (...) {
        std::fprintf(stderr, "gdx: unknown failure in %s\n", where);
    }
}

// Puts the frame number before the extension: shot.png at frame 59 becomes shot-000059.png.
std::filesystem::path numbered(const std::filesystem::path& file, int64_t frame) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "-%06lld", static_cast<long long>(frame));
    std::filesystem::path out = file;
    out.replace_filename(file.stem().string() + digits + file.extension().string());
    return out;
}

}  // namespace

Application::Application(ApplicationListener& listener, ApplicationConfig config)
    : config_(std::move(config)),
      listener_(listener),
      input_(std::make_unique<Input>()),
      files_(std::make_unique<Files>(config_.resDir, config_.dataDir, config_.dataDir / "external")),
      net_(std::make_unique<Net>()) {}

Application::~Application() {
    stop();
}

void Application::start(std::unique_ptr<Graphics> graphics, std::unique_ptr<Audio> audio) {
    graphics_ = std::move(graphics);
    audio_ = std::move(audio);
    Gdx::app = this;
    Gdx::graphics = graphics_.get();
    Gdx::input = input_.get();
    Gdx::files = files_.get();
    Gdx::net = net_.get();
    Gdx::audio = audio_.get();
    ScissorStack::reset();
}

void Application::stop() {
    // The listener is disposed while Gdx still points at live services, which it may need for its
    // cleanup. A second call, such as the destructor's after an explicit stop(), finds nothing
    // left to do.
    shutdown();
    // The globals are cleared only if they still belong to this application, so another one
    // started since is left alone.
    if (Gdx::app == this) {
        ScissorStack::reset();
        Gdx::reset();
    }
    // Network threads first (their listeners may post to us), then the renderer.
    net_.reset();
    audio_.reset();
    graphics_.reset();
}

// May be called from other threads; empty functions are dropped because calling one would throw.
void Application::postRunnable(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(taskMutex_);
    tasks_.push_back(std::move(task));
}

void Application::runPostedTasks() {
    {
        std::lock_guard lock(taskMutex_);
        // The swap keeps the lock short, and since the tasks run after it is released, they can
        // call postRunnable() themselves without deadlock.
        running_.swap(tasks_);
    }
    // Tasks posted by these tasks land in tasks_ and wait for the next frame.
    for (auto& task : running_) guarded("a posted task", task);
    running_.clear();
}

bool Application::step() {
    if (!graphics_ || exitRequested_) return false;
    if (!created_) {
        // Set before the call, so a create() that throws is not repeated on the next frame and
        // shutdown() still disposes of what it built.
        created_ = true;
        guarded("create", [&] { listener_.create(); });
        guarded("resize", [&] { listener_.resize(graphics_->getWidth(), graphics_->getHeight()); });
    }
    const int64_t frame = framesRun_;
    graphics_->beginFrame(nextDelta(), frame);
    pumpEvents(frame);
    runPostedTasks();
    input_->processEvents();
    // Pausing skips only the rendering; events, tasks and the frame count go on, so maxFrames
    // still ends a paused run.
    if (!paused_) guarded("render", [&] { listener_.render(); });
    afterRender(frame);
    ++framesRun_;
    const bool last = exitRequested_ || (config_.maxFrames > 0 && framesRun_ >= config_.maxFrames);
    // Read back before present() hands the frame over. The last frame is still presented before
    // the loop ends.
    takeScreenshots(frame, last);
    present();
    return !last;
}

int Application::run() {
    while (step()) {
    }
    guarded("the end of the run", [&] { afterLoop(); });
    shutdown();
    // An explicit failure status wins over the 1 that stands for a failed screenshot.
    if (failStatus_ != 0) return failStatus_;
    return screenshotFailed_ ? 1 : 0;
}

void Application::shutdown() {
    // Does nothing if create() was never reached. Both run() and stop() come here, and disposed_
    // makes the second call harmless.
    if (!created_ || disposed_) return;
    disposed_ = true;
    guarded("pause", [&] { listener_.pause(); });
    guarded("dispose", [&] { listener_.dispose(); });
}

void Application::pauseApp() {
    if (paused_ || !created_ || disposed_) return;
    paused_ = true;
    guarded("pause", [&] { listener_.pause(); });
}

void Application::resumeApp() {
    if (!paused_ || disposed_) return;
    paused_ = false;
    guarded("resume", [&] { listener_.resume(); });
}

void Application::takeScreenshots(int64_t frame, bool last) {
    if (config_.screenshot.empty()) return;
    // The count starts at one: with an interval of 60, the first numbered picture is frame 59.
    if (config_.screenshotEvery > 0 && (frame + 1) % config_.screenshotEvery == 0)
        writeScreenshot(numbered(config_.screenshot, frame));
    if (last) writeScreenshot(config_.screenshot);
}

void Application::keepLargeBlocksInHeap() {
    // Left to its defaults, the C library maps and unmaps such blocks from the system each time:
    // a page fault for every page, every frame.
#ifdef __GLIBC__
    static const bool tuned = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)tuned;
#endif
}

bool Application::writeScreenshot(const std::filesystem::path& file) {
    try {
        const Pixmap shot = ScreenUtils::getFrameBufferPixmap();
        if (shot.empty()) throw PixmapError("nothing to read back");
        shot.writePng(file);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gdx: cannot write screenshot %s: %s\n", file.string().c_str(), e.what());
        // The loop goes on after a failed write; run() reports it at the end.
        screenshotFailed_ = true;
        return false;
    }
}

}  // namespace gdx
