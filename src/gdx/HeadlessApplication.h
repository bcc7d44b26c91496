#pragma once
// The headless backend: draws with SDL's software renderer into an offscreen surface (no display,
// window manager or audio device needed), advances a virtual clock by exactly 1/60 s per frame,
// runs the input script of the configuration (gdx/ScriptRunner.h), and keeps an in-memory clipboard.
// Tests, screenshots and scripted end-to-end runs use it. Created and run on one thread, which
// becomes the render thread.
//
// Text-input dialogs are the window's, drawn over the game: one takes the script's typed characters,
// keys and touches while it is open (Enter or its OK button confirms, Escape or Cancel dismisses);
// the script's text and cancel commands answer the open dialog or, given first, the next.

#include <chrono>
#include <memory>
#include <string>

#include "gdx/Application.h"
#include "gdx/Input.h"

struct SDL_Surface;

namespace gdx {

class ScriptRunner;
class ScriptedTextInput;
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
    SDL_Surface* surface_ = nullptr;
    std::shared_ptr<VirtualClock> clock_;
    std::unique_ptr<ScriptedTextInput> textInput_;
    std::unique_ptr<ScriptRunner> script_;
    std::string clipboard_;
    // The wall-clock time the next frame is due (realtime pacing).
    std::chrono::steady_clock::time_point due_;
};

}  // namespace gdx
