#pragma once
// The headless backend: draws with SDL's software renderer into an offscreen surface (no display,
// window manager or audio device needed), advances a virtual clock by exactly 1/60 s per frame,
// delivers the scripted input of the configuration, waits on the game's conditions for it, and keeps
// an in-memory clipboard. Tests, screenshots and scripted end-to-end runs use it. Created and run on
// one thread, which becomes the render thread.
//
// Text-input dialogs behave as the window's: one drawn over the game takes the script's typed
// characters, keys and touches while it is open (Enter or its OK button confirms, Escape or Cancel
// dismisses); the script's text and cancel commands answer the open dialog or, given first, the next.
// The run prints status lines to the standard output ("VK2STATUS stage=<tag> <the game's fields>
// frames=<n>"): one for each status command of the script and one, tagged "exit", at the end; a wait
// that runs out fails the run with exit status 3.

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdx/Application.h"
#include "gdx/Input.h"

struct SDL_Surface;

namespace gdx {

class VirtualClock;

class HeadlessApplication final : public Application {
public:
    // Installs the virtual clock as Clock::current() until destroyed. Throws std::runtime_error when
    // the software renderer cannot be made.
    HeadlessApplication(ApplicationListener& listener, ApplicationConfig config);
    ~HeadlessApplication() override;

    ApplicationType getType() const override { return ApplicationType::Headless; }
    std::string getClipboardContents() override { return clipboard_; }
    void setClipboardContents(const std::string& text) override { clipboard_ = text; }

    VirtualClock& getClock() { return *clock_; }

    // Answers the open text-input dialog, or the next one to open (as the script's text and cancel
    // commands do). Render thread.
    void answerTextInput(std::string text);
    void cancelTextInput();
    // The dialog waiting for an answer, if any.
    const Input::TextInputRequest* openTextInput() const;

protected:
    void pumpEvents(int64_t frame) override;
    float nextDelta() override;
    void afterRender(int64_t frame) override;
    void present() override {}
    void afterLoop() override;

private:
    class ScriptedTextInput;

    enum class WaitEnd { No, Done, Skipped };

    void deliver(const ScriptCommand& c, int64_t frame);
    // Whether the wait `c` ends in this frame, and how; fails the run once its time is out.
    WaitEnd waitEnds(const ScriptCommand& c, int64_t frame);
    // Prints a status line; `frames`: the frames run, the one being run included.
    void printStatus(const std::string& tag, int64_t frames);

    SDL_Surface* surface_ = nullptr;
    std::shared_ptr<VirtualClock> clock_;
    std::unique_ptr<ScriptedTextInput> textInput_;
    std::string clipboard_;
    size_t nextCommand_ = 0;
    // The frame the script's current part counts from, and the frame of the last command delivered.
    int64_t anchor_ = 0;
    int64_t lastDelivered_ = -1;
    // When the wait in progress began (wall clock).
    std::optional<std::chrono::steady_clock::time_point> waitingSince_;
    // The wall-clock time the next frame is due (realtime pacing).
    std::chrono::steady_clock::time_point due_;
    std::vector<std::string> shots_;
    std::vector<std::string> statusTags_;
};

}  // namespace gdx
