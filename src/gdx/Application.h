#pragma once
// The running application: owns the frame loop, the task queue of the render thread, and the
// services of its backend: Graphics, Input, Files, Net and Audio (installed as Gdx::app, Gdx::graphics,
// Gdx::input, Gdx::files, Gdx::net and Gdx::audio while it lives). Two backends derive from it:
// WindowApplication (an SDL2 window) and HeadlessApplication (an offscreen software target on a virtual
// clock).
//
// One frame, always in this order:
//   1. the tasks posted before the frame began, in posting order (a task posted while they run, or
//      later in the frame, waits for the next frame);
//   2. the queued input events, delivered to the input processor;
//   3. ApplicationListener::render() (skipped while paused);
//   4. the platform's own overlays (the text-input dialog), screenshots, then the frame is shown.
// postRunnable and exit may be called from any thread; everything else belongs to the render thread,
// the thread that constructed the application.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdx/ApplicationConfig.h"

namespace gdx {

class ApplicationListener;
class Audio;
class Files;
class Net;
class Graphics;
class Input;

enum class ApplicationType { Desktop, Headless };

class Application {
public:
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual ApplicationType getType() const = 0;

    // Queues a task for the render thread; it runs at the start of the next frame. Thread-safe.
    void postRunnable(std::function<void()> task);
    // Asks the loop to end after the current frame. Thread-safe.
    void exit() { exitRequested_ = true; }
    bool isExitRequested() const { return exitRequested_; }

    // The system clipboard (the window's; an in-memory one headless).
    virtual std::string getClipboardContents() = 0;
    virtual void setClipboardContents(const std::string& text) = 0;

    // Runs frames until exit() or the frame limit, then pauses and disposes the listener. Returns the
    // process exit status: 0, 1 when a screenshot could not be written, or the status the backend
    // failed the run with.
    int run();
    // Runs exactly one frame, creating the listener first on the first call. Returns false once the
    // loop should end (exit requested or frame limit reached). Tests drive the headless backend with it.
    bool step();
    // Pauses and disposes the listener if it was created; run() does this itself.
    void shutdown();

    // Life-cycle events from the platform (the window minimised and restored).
    void pauseApp();
    void resumeApp();
    bool isPaused() const { return paused_; }

    ApplicationListener& getListener() { return listener_; }
    Graphics& getGraphics() { return *graphics_; }
    Input& getInput() { return *input_; }
    Files& getFiles() { return *files_; }
    Net& getNet() { return *net_; }
    Audio& getAudio() { return *audio_; }
    const ApplicationConfig& getConfig() const { return config_; }
    // Frames run so far; the frame being run has number framesRun() - 1.
    int64_t framesRun() const { return framesRun_; }

protected:
    // The input script runs the application as a player would, and ends it when the script says.
    friend class ScriptRunner;

    Application(ApplicationListener& listener, ApplicationConfig config);

    // Called by the backend's constructor once its renderer exists; installs the Gdx globals.
    void start(std::unique_ptr<Graphics> graphics, std::unique_ptr<Audio> audio);
    // Called first by the backend's destructor: disposes the listener, frees the renderer and clears
    // the Gdx globals, while the backend's window or surface still exists.
    void stop();

    // Backend hooks, called by step() on the render thread.
    // Before the frame: collect platform events into the input queue (for the frame about to run).
    virtual void pumpEvents(int64_t frame) = 0;
    // Seconds since the previous frame, and the moment to advance a virtual clock.
    virtual float nextDelta() = 0;
    // After render, before screenshots: the platform's overlays and per-frame output.
    virtual void afterRender(int64_t frame) { (void)frame; }
    // Show the frame.
    virtual void present() = 0;
    // Called by run() once the last frame has run, before the listener is paused and disposed.
    virtual void afterLoop() {}

    // Ends the run after the current frame with this exit status (not 0).
    void failRun(int status) {
        failStatus_ = status;
        exit();
    }

    // Large temporary blocks (a frame's pixel buffers, the software renderer's scaling surfaces) are
    // kept in the heap instead of being mapped from the system and returned on every frame. Backends
    // call it before they draw.
    static void keepLargeBlocksInHeap();

    // Writes the back buffer to a PNG file; false (and a log line) on failure.
    bool writeScreenshot(const std::filesystem::path& file);
    ApplicationConfig config_;

private:
    void runPostedTasks();
    void takeScreenshots(int64_t frame, bool last);

    ApplicationListener& listener_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Net> net_;
    std::unique_ptr<Audio> audio_;

    std::mutex taskMutex_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> running_;

    bool created_ = false;
    bool disposed_ = false;
    bool paused_ = false;
    bool screenshotFailed_ = false;
    int failStatus_ = 0;
    int64_t framesRun_ = 0;
    std::atomic<bool> exitRequested_{false};
};

}  // namespace gdx
