#include "gdx/HeadlessApplication.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <stdexcept>

#include "gdx/Audio.h"
#include "gdx/Graphics.h"
#include "gdx/OverlayFont.h"
#include "gdx/SystemClock.h"
#include "gdx/VirtualClock.h"

namespace gdx {

// Answers text-input dialogs from the script: an answer that comes first waits for the next dialog,
// a dialog that comes first waits for the next answer. The listener hears it on the render thread, at
// the start of the next frame.
class HeadlessApplication::ScriptedTextInput final : public Input::TextInputHandler {
public:
    explicit ScriptedTextInput(Application& app) : app_(app) {}

    void open(Input::TextInputRequest request) override {
        if (!answers_.empty()) {
            std::optional<std::string> answer = std::move(answers_.front());
            answers_.pop_front();
            deliver(std::move(request), std::move(answer));
            return;
        }
        // A second dialog while one waits: the older one is cancelled, as a window would.
        if (pending_) deliver(std::move(*pending_), std::nullopt);
        pending_ = std::move(request);
    }

    void answer(std::optional<std::string> text) {
        if (pending_) {
            Input::TextInputRequest request = std::move(*pending_);
            pending_.reset();
            deliver(std::move(request), std::move(text));
            return;
        }
        answers_.push_back(std::move(text));
    }

    const Input::TextInputRequest* pending() const { return pending_ ? &*pending_ : nullptr; }

private:
    void deliver(Input::TextInputRequest request, std::optional<std::string> text) {
        std::shared_ptr<Input::TextInputListener> listener = std::move(request.listener);
        if (!listener) return;
        app_.postRunnable([listener, text = std::move(text)] {
            if (text)
                listener->input(*text);
            else
                listener->canceled();
        });
    }

    Application& app_;
    std::optional<Input::TextInputRequest> pending_;
    std::deque<std::optional<std::string>> answers_;
};

namespace {

// SDL's software copies that scale a texture across the edge of the target, or mirror or turn it,
// make a temporary surface the size of the draw and free it again. Left to its defaults, the C
// library maps and unmaps such blocks from the system each time (page faults on every draw); kept
// in the heap, they are reused. The drawing classes avoid those copies where they can: this is the
// floor for the rest.
void keepLargeBlocksInHeap() {
#ifdef __GLIBC__
    static const bool tuned = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    (void)tuned;
#endif
}

}  // namespace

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
    return textInput_->pending();
}

float HeadlessApplication::nextDelta() {
    // The first frame starts at the clock's origin; every later one is exactly 1/60 s on.
    if (framesRun() > 0) clock_->advanceFrame();
    return 1.0f / 60.0f;
}

void HeadlessApplication::pumpEvents(int64_t frame) {
    using K = ScriptCommand::Kind;
    using T = Input::Event::Type;
    if (!config_.script) return;
    const auto& commands = config_.script->commands();
    Input& input = getInput();
    for (; nextCommand_ < commands.size() && commands[nextCommand_].frame <= frame; ++nextCommand_) {
        const ScriptCommand& c = commands[nextCommand_];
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
            case K::Exit:
                exit();
                break;
        }
    }
}

void HeadlessApplication::afterRender(int64_t) {
    for (const std::string& file : shots_) writeScreenshot(file);
    shots_.clear();
}

}  // namespace gdx
