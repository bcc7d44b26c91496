/*
 * Runs a game without a window. The constructor builds a surface, a software renderer over it, a
 * virtual clock and scripted text input, then hands graphics and silent audio to start(). In a
 * frame, nextDelta() moves the clock, pumpEvents() feeds the script, and afterRender() draws an
 * open dialog over the picture before the script's turn.
 */
#include "gdx/HeadlessApplication.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "gdx/ApplicationListener.h"
#include "gdx/Audio.h"
#include "gdx/Graphics.h"
#include "gdx/ScriptRunner.h"
#include "gdx/ScriptedTextInput.h"
#include "gdx/SystemClock.h"
#include "gdx/TextInputDialog.h"
#include "gdx/VirtualClock.h"

namespace gdx {

HeadlessApplication::HeadlessApplication(ApplicationListener& listener, ApplicationConfig config)
    : Application(listener, std::move(config)) {
    keepLargeBlocksInHeap();
    const int w = config_.width, h = config_.height;
    if (w <= 0 || h <= 0) throw std::runtime_error("headless back buffer needs a positive size");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_)
        throw std::runtime_error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer) {
        // The destructor does not run when a constructor throws, so the surface must be freed
        // here.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    clock_ = std::make_shared<VirtualClock>(SystemClock().wallMillis());
    Clock::setCurrent(clock_);
    textInput_ = std::make_unique<ScriptedTextInput>(
        [this](std::function<void()> task) { postRunnable(std::move(task)); });
    getInput().setTextInputHandler(textInput_.get());
    // The runner is given a reference to the text input, which must therefore exist first and
    // outlive it.
    if (config_.script) script_ = std::make_unique<ScriptRunner>(*this, *config_.script, *textInput_);
    start(std::make_unique<Graphics>(renderer, w, h, surface_), std::make_unique<Audio>(Audio::Mode::Silent));
}

HeadlessApplication::~HeadlessApplication() {
    stop();
    if (Clock::current() == clock_) Clock::reset();
    // Freed after stop(), because the software renderer draws into this memory.
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessApplication::answerTextInput(std::string text) {
    textInput_->answer(std::move(text));
}

void HeadlessApplication::cancelTextInput() {
    // No value means dismissed, which keeps an empty string usable as a confirmed answer.
    textInput_->answer(std::nullopt);
}

const Input::TextInputRequest* HeadlessApplication::openTextInput() const {
    return textInput_->dialog().request();
}

float HeadlessApplication::nextDelta() {
    if (config_.realtime) {
        // Frames are due 1/60 s apart; a run that fell far behind starts counting again from now
        // rather than racing to catch up.
        using namespace std::chrono;
        const auto now = steady_clock::now();
        // Being 100 ms late keeps the schedule: due_ moves on by 16.7 ms, is already past, and no
        // sleep follows. At 300 ms late the schedule restarts at now.
        if (framesRun() == 0 || now - due_ > milliseconds(250)) {
            due_ = now;
        } else {
            due_ += duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));
            if (due_ > now) std::this_thread::sleep_until(due_);
        }
    }
    // The first frame starts at the clock's origin; every later one is exactly 1/60 s on.
    if (framesRun() > 0) clock_->advanceFrame();
    // The step is the same when realtime, so pacing never changes what the game computes.
    return 1.0f / 60.0f;
}

void HeadlessApplication::pumpEvents(int64_t frame) {
    if (script_) script_->pump(frame);
}

void HeadlessApplication::afterRender(int64_t frame) {
    TextInputDialog& dialog = textInput_->dialog();
    if (dialog.isOpen()) dialog.draw(getGraphics().getWidth(), getGraphics().getHeight());
    if (script_) script_->afterRender(frame);
}

void HeadlessApplication::afterLoop() {
    if (script_) script_->finish(framesRun());
}

}  // namespace gdx
