#include "gdx/HeadlessApplication.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

#include "gdx/ApplicationListener.h"
#include "gdx/Audio.h"
#include "gdx/Graphics.h"
#include "gdx/OverlayFont.h"
#include "gdx/SystemClock.h"
#include "gdx/TextInputDialog.h"
#include "gdx/VirtualClock.h"

namespace gdx {

// Text-input dialogs of a headless run: the window's dialog, fed by the script. An answer given before
// the dialog opens waits for the next one; an open dialog takes the script's typing. The listener hears
// the answer on the render thread, at the start of the next frame.
class HeadlessApplication::ScriptedTextInput final : public Input::TextInputHandler {
public:
    explicit ScriptedTextInput(Application& app)
        : dialog_([&app](std::function<void()> task) { app.postRunnable(std::move(task)); }) {}

    // A second dialog while one is open cancels the older one, as the window's does.
    void open(Input::TextInputRequest request) override {
        dialog_.open(std::move(request));
        if (!answers_.empty()) {
            std::optional<std::string> answer = std::move(answers_.front());
            answers_.pop_front();
            dialog_.finish(std::move(answer));
        }
    }

    void answer(std::optional<std::string> text) {
        if (dialog_.isOpen())
            dialog_.finish(std::move(text));
        else
            answers_.push_back(std::move(text));
    }

    TextInputDialog& dialog() { return dialog_; }

private:
    TextInputDialog dialog_;
    std::deque<std::optional<std::string>> answers_;
};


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
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    clock_ = std::make_shared<VirtualClock>(SystemClock().wallMillis());
    Clock::setCurrent(clock_);
    textInput_ = std::make_unique<ScriptedTextInput>(*this);
    getInput().setTextInputHandler(textInput_.get());
    start(std::make_unique<Graphics>(renderer, w, h), std::make_unique<Audio>(Audio::Mode::Silent));
}

HeadlessApplication::~HeadlessApplication() {
    stop();
    if (Clock::current() == clock_) Clock::reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessApplication::answerTextInput(std::string text) {
    textInput_->answer(std::move(text));
}

void HeadlessApplication::cancelTextInput() {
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
        if (framesRun() == 0 || now - due_ > milliseconds(250)) {
            due_ = now;
        } else {
            due_ += duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));
            if (due_ > now) std::this_thread::sleep_until(due_);
        }
    }
    // The first frame starts at the clock's origin; every later one is exactly 1/60 s on.
    if (framesRun() > 0) clock_->advanceFrame();
    return 1.0f / 60.0f;
}

void HeadlessApplication::pumpEvents(int64_t frame) {
    if (!config_.script) return;
    const auto& commands = config_.script->commands();
    while (nextCommand_ < commands.size()) {
        const ScriptCommand& c = commands[nextCommand_];
        if (c.kind == ScriptCommand::Kind::Wait) {
            const WaitEnd end = waitEnds(c, frame);
            if (end == WaitEnd::No) return;
            if (end == WaitEnd::Skipped) {
                // Its part is left out: the commands up to the next wait, which is asked as usual.
                ++nextCommand_;
                while (nextCommand_ < commands.size() && commands[nextCommand_].kind != ScriptCommand::Kind::Wait)
                    ++nextCommand_;
                continue;
            }
            anchor_ = frame;
        } else {
            if (anchor_ + c.frame > frame) return;
            deliver(c, frame);
            lastDelivered_ = frame;
        }
        ++nextCommand_;
    }
}

void HeadlessApplication::deliver(const ScriptCommand& c, int64_t frame) {
    using K = ScriptCommand::Kind;
    using T = Input::Event::Type;
    Input& input = getInput();
    // An open dialog is modal: it takes the keys, typed characters and touches.
    TextInputDialog& dialog = textInput_->dialog();
    if (dialog.isOpen()) {
        switch (c.kind) {
            case K::TouchDown:
                dialog.touchDown(c.x, c.y, getGraphics().getWidth(), getGraphics().getHeight());
                return;
            case K::TouchDrag:
            case K::TouchUp:
            case K::KeyUp:
                return;
            case K::KeyDown:
                dialog.keyDown(c.keycode);
                return;
            case K::Type:
                dialog.typeText(decodeUtf8(c.text));
                return;
            default:
                break;
        }
    }
    switch (c.kind) {
        case K::TouchDown:
            input.postEvent(Input::Event::touch(T::TouchDown, c.x, c.y, c.pointer));
            break;
        case K::TouchDrag:
            input.postEvent(Input::Event::touch(T::TouchDragged, c.x, c.y, c.pointer));
            break;
        case K::TouchUp:
            input.postEvent(Input::Event::touch(T::TouchUp, c.x, c.y, c.pointer));
            break;
        case K::KeyDown:
            input.postEvent(Input::Event::key(T::KeyDown, c.keycode));
            break;
        case K::KeyUp:
            input.postEvent(Input::Event::key(T::KeyUp, c.keycode));
            break;
        case K::Type:
            for (char32_t ch : decodeUtf8(c.text)) input.postEvent(Input::Event::typed(ch));
            break;
        case K::Text:
            textInput_->answer(c.text);
            break;
        case K::Cancel:
            textInput_->answer(std::nullopt);
            break;
        case K::Screenshot:
            shots_.push_back(c.text);
            break;
        case K::Status:
            statusTags_.push_back(c.text.empty() ? std::to_string(frame) : c.text);
            break;
        case K::Exit:
            exit();
            break;
        case K::Wait:
            break;
    }
}

HeadlessApplication::WaitEnd HeadlessApplication::waitEnds(const ScriptCommand& c, int64_t frame) {
    using clock = std::chrono::steady_clock;
    const clock::time_point now = clock::now();
    if (!waitingSince_) waitingSince_ = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - *waitingSince_).count();
    // The commands before the wait take effect in their frame: the answer comes from a later one.
    if (frame > lastDelivered_) {
        ScriptWait state = ScriptWait::Unknown;
        if (c.text == "input")
            state = openTextInput() != nullptr ? ScriptWait::Done : ScriptWait::Pending;
        else
            state = getListener().scriptWait(c.text, c.args);
        if (state == ScriptWait::Unknown) {
            std::fprintf(stderr, "vukovorq2: input script line %d: unknown condition \"%s\"\n", c.line,
                         c.text.c_str());
            failRun(3);
            return WaitEnd::No;
        }
        if (state == ScriptWait::Done || state == ScriptWait::Skip) {
            waitingSince_.reset();
            std::printf("VK2WAIT line=%d %s %s frame=%lld ms=%lld\n", c.line, c.text.c_str(),
                        state == ScriptWait::Done ? "done" : "skipped", static_cast<long long>(frame),
                        static_cast<long long>(waited));
            std::fflush(stdout);
            return state == ScriptWait::Done ? WaitEnd::Done : WaitEnd::Skipped;
        }
    }
    if (waited > c.timeoutMs) {
        std::fprintf(stderr, "vukovorq2: input script line %d: \"wait %s\" still waiting after %lld s\n", c.line,
                     c.text.c_str(), static_cast<long long>(c.timeoutMs / 1000));
        printStatus("timeout", frame);
        failRun(3);
    }
    return WaitEnd::No;
}

void HeadlessApplication::printStatus(const std::string& tag, int64_t frames) {
    std::string game;
    try {
        game = getListener().statusLine();
    } catch (const std::exception& e) {
        game = "error=status";
        std::fprintf(stderr, "vukovorq2: status line: %s\n", e.what());
    }
    std::printf("VK2STATUS stage=%s%s%s frames=%lld\n", tag.c_str(), game.empty() ? "" : " ", game.c_str(),
                static_cast<long long>(frames));
    std::fflush(stdout);
}

void HeadlessApplication::afterRender(int64_t frame) {
    TextInputDialog& dialog = textInput_->dialog();
    if (dialog.isOpen()) dialog.draw(getGraphics().getWidth(), getGraphics().getHeight());
    for (const std::string& file : shots_) writeScreenshot(file);
    shots_.clear();
    // Printed after the frame the command was given in, so they describe what it drew.
    for (const std::string& tag : statusTags_) printStatus(tag, frame + 1);
    statusTags_.clear();
}

void HeadlessApplication::afterLoop() {
    printStatus("exit", framesRun());
}

}  // namespace gdx
