#include "gdx/WindowApplication.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "gdx/ApplicationListener.h"
#include "gdx/Audio.h"
#include "gdx/Files.h"
#include "gdx/Graphics.h"
#include "gdx/Input.h"
#include "gdx/Keys.h"
#include "gdx/OverlayFont.h"
#include "gdx/RendererChoice.h"
#include "gdx/RendererKey.h"
#include "gdx/RendererProbe.h"
#include "gdx/ScriptRunner.h"
#include "gdx/ScriptedTextInput.h"
#include "gdx/SdlKeys.h"
#include "gdx/TextInputDialog.h"

namespace gdx {

namespace {

// Mouse buttons as the input layer numbers them: left 0, right 1, middle 2.
int buttonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return 0;
    }
}

// SDL's name of a renderer; empty when it cannot say.
std::string nameOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
    return info.name;
}

// When the renderer draws through a GL driver that rasterises on the processor: what the driver
// calls itself (its renderer and version strings); otherwise empty.
std::string softwareGlDriver(SDL_Renderer* renderer) {
    if (nameOf(renderer).rfind("opengl", 0) != 0) return {};
    // The renderer's GL context is current: its driver names itself.
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01, kGlVersion = 0x1F02;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (text == nullptr) return {};
    const std::string driver(reinterpret_cast<const char*>(text));
    std::string name = driver;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool software = false;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        software = software || name.find(rasteriser) != std::string::npos;
    if (!software) return {};
    const unsigned char* version = getString(kGlVersion);
    return version ? driver + " / " + reinterpret_cast<const char*>(version) : driver;
}

// The index of SDL's render driver called `name`; -1 when there is none.
int renderDriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr && name == info.name) return i;
    }
    return -1;
}

// The renderer named in the configuration; nullptr when it cannot be made. Throws
// std::runtime_error for a name SDL does not know.
SDL_Renderer* namedRenderer(SDL_Window* window, const std::string& wanted, Uint32 vsync) {
    const int index = renderDriverIndex(wanted);
    if (index >= 0) return SDL_CreateRenderer(window, index, vsync);
    std::string known;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name != nullptr)
            known += std::string(known.empty() ? "" : ", ") + info.name;
    }
    throw std::runtime_error("no renderer \"" + wanted + "\" (there are: " + known + ")");
}

// The fastest probe frame of a renderer in milliseconds; infinity when it cannot draw the probe.
double probeMs(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return HUGE_VAL;
    const double ms = RendererProbe::fastestFrameMs(renderer, w, h);
    return ms < 0 ? HUGE_VAL : ms;
}

// When the window's connection to the X server breaks (the server went away, or the connection was
// killed), the X library calls its I/O error handler, whose default ends the process with exit():
// the static destructors then free what the game's own threads (the session's sender and receiver,
// the freeze watchdog) are still using. The handler installed here ends the game first, on the
// render thread (disposing the listener ends those threads), then the process at once: there is no
// window left to draw in, and every record is already written whole.
struct XDisplayHandle;
using XIOErrorHandler = int (*)(XDisplayHandle*);
using SetXIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);

WindowApplication* displayOwner = nullptr;
std::thread::id displayThread;
XIOErrorHandler previousIOErrorHandler = nullptr;

int onDisplayLost(XDisplayHandle*) {
    std::fputs("gdx: the connection to the display was lost; the game ends\n", stderr);
    if (displayOwner != nullptr && std::this_thread::get_id() == displayThread) displayOwner->shutdown();
    std::fflush(nullptr);
    std::_Exit(1);
}

// The X library's handler setter when the window is on X11 (SDL links the library), else null.
SetXIOErrorHandler xIOErrorSetter() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string(driver) != "x11") return nullptr;
    return reinterpret_cast<SetXIOErrorHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
}

}  // namespace

WindowApplication::WindowApplication(ApplicationListener& listener, ApplicationConfig config)
    : Application(listener, std::move(config)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // SDL's software renderer presents through the window's framebuffer. Left to decide how, SDL
    // first opens a GL context to ask the driver's vendor (it presents through GL for two vendors'
    // drivers only, through the window's shared-memory image on all others), which loads the whole
    // GL driver: with a software rasteriser some 90 MB, resident for the rest of the run. The
    // window's image it is, without asking (an environment variable of the same name still decides).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int w = config_.width, h = config_.height;
    SDL_Rect usable;
    if (config_.fitToDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Keep the portrait shape; leave room for the window's frame.
        const double scale = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.92 / h});
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
    }
    // Hidden until its renderer is chosen: timing the candidates draws nothing the player sees.
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + error);
    }
    keepLargeBlocksInHeap();
    const Uint32 vsync = config_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    try {
        renderer = config_.renderer.empty() ? chooseRenderer(vsync)
                                            : namedRenderer(window_, config_.renderer, vsync);
    } catch (const std::runtime_error&) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    if (!renderer) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make a renderer: " + error);
    }
    SDL_ShowWindow(window_);
    int bw = w, bh = h;
    SDL_GetRendererOutputSize(renderer, &bw, &bh);

    textInput_ = std::make_unique<ScriptedTextInput>(
        [this](std::function<void()> task) { postRunnable(std::move(task)); });
    getInput().setTextInputHandler(textInput_.get());
    if (config_.script) script_ = std::make_unique<ScriptRunner>(*this, *config_.script, *textInput_);
    SDL_StartTextInput();
    lastTicks_ = SDL_GetTicks64();
    start(std::make_unique<Graphics>(renderer, bw, bh), std::make_unique<Audio>(Audio::Mode::Device));
    // A menu that does not move is not drawn again (WindowApplication::present).
    getGraphics().setDeferred(true);
    if (const SetXIOErrorHandler set = xIOErrorSetter()) {
        displayOwner = this;
        displayThread = std::this_thread::get_id();
        previousIOErrorHandler = set(onDisplayLost);
    }
}

WindowApplication::~WindowApplication() {
    stop();
    if (displayOwner == this) {
        if (const SetXIOErrorHandler set = xIOErrorSetter()) set(previousIOErrorHandler);
        displayOwner = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Renderer* WindowApplication::chooseRenderer(Uint32 vsync) {
    // A choice timed before with the same facts is taken as it stands: SDL's software renderer never
    // opens the GL driver, whose libraries and rasteriser would otherwise stay resident all run.
    const FileHandle file = getFiles().local(kRendererChoiceFile);
    const auto keyed = std::chrono::steady_clock::now();
    const std::string key = RendererKey::ofWindow(window_).digest();
    char keyTime[64];
    std::snprintf(
        keyTime, sizeof keyTime, "key %s read in %.1f ms", key.c_str(),
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - keyed).count());
    const std::optional<RendererChoice> kept = RendererChoice::load(file, key);
    if (kept && kept->renderer == RendererChoice::kSoftware) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)) {
            diagnose("gdx: renderer " + kept->describe() + ", as timed before (" + keyTime +
                     "; GL driver not loaded)");
            return renderer;
        }
    }
    const int keptIndex = kept ? renderDriverIndex(kept->accelerated) : -1;
    SDL_Renderer* renderer = keptIndex >= 0 ? SDL_CreateRenderer(window_, keptIndex, vsync) : nullptr;
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer) {
        diagnose(std::string("gdx: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    const std::string driver = softwareGlDriver(renderer);
    if (driver.empty()) return renderer;
    const std::string accelerated = nameOf(renderer);
    if (kept && kept->renderer == accelerated && kept->timedOn(driver)) {
        diagnose("gdx: renderer " + kept->describe() + ", as timed before (" + keyTime + ")");
        return renderer;
    }

    // The GL driver draws on the processor, where SDL's software renderer may well be faster: the
    // faster of the two on this machine, timed once for these facts.
    diagnose("gdx: no renderer timed for this display and GL driver (" + std::string(keyTime) + "); timing " +
             accelerated + " and software");
    const auto started = std::chrono::steady_clock::now();
    const double acceleratedMs = probeMs(renderer);
    SDL_DestroyRenderer(renderer);
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    const double softwareMs = probeMs(renderer);
    const RendererChoice choice = RendererChoice::decide(key, driver, accelerated, acceleratedMs, softwareMs);
    if (choice.renderer != RendererChoice::kSoftware || !renderer) {
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    const double spent =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Kept only when both candidates drew: a failure is timed again at the next start.
    const bool saved = std::isfinite(acceleratedMs) && std::isfinite(softwareMs) && choice.save(file);
    char timing[64];
    std::snprintf(timing, sizeof timing, ", timed in %.0f ms", spent);
    diagnose("gdx: renderer " + choice.describe() + timing + (saved ? "" : " (not kept)"));
    return renderer;
}

void WindowApplication::diagnose(const std::string& line) const {
    if (config_.diagnostics)
        config_.diagnostics(line);
    else
        SDL_Log("%s", line.c_str());
}

std::string WindowApplication::getClipboardContents() {
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out = text;
    SDL_free(text);
    return out;
}

void WindowApplication::setClipboardContents(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

float WindowApplication::nextDelta() {
    const uint64_t now = SDL_GetTicks64();
    const float delta = static_cast<float>(now - lastTicks_) / 1000.0f;
    lastTicks_ = now;
    // A stall (a dragged window, a debugger) must not become one enormous step.
    return std::clamp(delta, 0.0f, 0.25f);
}

void WindowApplication::pumpEvents(int64_t frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(&e);
    if (script_) script_->pump(frame);
}

void WindowApplication::handleEvent(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    using T = Input::Event::Type;
    Input& input = getInput();
    Graphics& graphics = getGraphics();

    // Window pixels to back-buffer pixels (they differ on high-density displays).
    auto toBuffer = [&](int x, int y, int& bx, int& by) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        bx = ww > 0 ? x * graphics.getWidth() / ww : x;
        by = wh > 0 ? y * graphics.getHeight() / wh : y;
    };

    switch (e.type) {
        case SDL_QUIT:
            exit();
            return;
        case SDL_WINDOWEVENT:
            // What the window showed may be gone: the next frame is drawn whatever it holds.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                graphics.invalidateScreen();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int bw = 0, bh = 0;
                SDL_GetRendererOutputSize(graphics.getRenderer(), &bw, &bh);
                if (bw > 0 && bh > 0 && (bw != graphics.getWidth() || bh != graphics.getHeight())) {
                    graphics.resize(bw, bh);
                    try {
                        getListener().resize(bw, bh);
                    } catch (const std::exception& ex) {
                        SDL_Log("gdx: failure in resize: %s", ex.what());
                    }
                }
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                pauseApp();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                resumeApp();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while we were away would stay down for ever.
                input.resetState();
            }
            return;
        default:
            break;
    }

    TextInputDialog& dialog = textInput_->dialog();
    if (dialog.isOpen()) {
        // The dialog is modal: it takes the keyboard and the mouse while it is shown.
        if (e.type == SDL_KEYDOWN) {
            const int key = SdlKeys::toGdx(e.key.keysym.sym);
            if (key == Keys::V && (e.key.keysym.mod & KMOD_CTRL))
                dialog.paste(getClipboardContents());
            else
                dialog.keyDown(key);
        } else if (e.type == SDL_TEXTINPUT) {
            dialog.typeText(decodeUtf8(e.text.text));
        } else if (e.type == SDL_MOUSEBUTTONDOWN) {
            mouseButtons_.press(e.button.button, true);
            if (e.button.button == SDL_BUTTON_LEFT) {
                int bx = 0, by = 0;
                toBuffer(e.button.x, e.button.y, bx, by);
                dialog.touchDown(bx, by, graphics.getWidth(), graphics.getHeight());
            }
        } else if (e.type == SDL_MOUSEBUTTONUP) {
            mouseButtons_.release(e.button.button, true);
        }
        return;
    }

    switch (e.type) {
        case SDL_KEYDOWN: {
            const int key = SdlKeys::toGdx(e.key.keysym.sym);
            if (!e.key.repeat && key != Keys::UNKNOWN) input.postEvent(Input::Event::key(T::KeyDown, key));
            // Keys that type a control character do so on every press and repeat.
            if (const char32_t c = SdlKeys::typedCharacter(key)) input.postEvent(Input::Event::typed(c));
            break;
        }
        case SDL_KEYUP: {
            const int key = SdlKeys::toGdx(e.key.keysym.sym);
            if (key != Keys::UNKNOWN) input.postEvent(Input::Event::key(T::KeyUp, key));
            break;
        }
        case SDL_TEXTINPUT:
            for (char32_t c : decodeUtf8(e.text.text)) input.postEvent(Input::Event::typed(c));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bx = 0, by = 0;
            toBuffer(e.button.x, e.button.y, bx, by);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const bool toGame = down ? mouseButtons_.press(e.button.button, false)
                                     : mouseButtons_.release(e.button.button, false);
            if (!toGame) break;
            Input::Event ev =
                Input::Event::touch(down ? T::TouchDown : T::TouchUp, bx, by, 0, buttonOf(e.button.button));
            if (down) ev.clicks = e.button.clicks;
            input.postEvent(ev);
            break;
        }
        case SDL_MOUSEMOTION: {
            int bx = 0, by = 0;
            toBuffer(e.motion.x, e.motion.y, bx, by);
            if (mouseButtons_.gameHolds())
                input.postEvent(Input::Event::touch(T::TouchDragged, bx, by, 0));
            else
                input.postEvent(Input::Event::moved(bx, by));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Positive amounts scroll down (towards the player), the other way round from SDL.
            const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? 1.0f : -1.0f;
            input.postEvent(Input::Event::scroll(sign * e.wheel.preciseX, sign * e.wheel.preciseY));
            break;
        }
        default:
            break;
    }
}

void WindowApplication::afterRender(int64_t frame) {
    TextInputDialog& dialog = textInput_->dialog();
    if (dialog.isOpen()) dialog.draw(getGraphics().getWidth(), getGraphics().getHeight());
    if (script_) script_->afterRender(frame);
}

void WindowApplication::afterLoop() {
    if (script_) script_->finish(framesRun());
}

void WindowApplication::present() {
    // A frame that repeats the one on screen call for call is neither drawn nor shown: an idle menu
    // keeps its logic steps and costs little else.
    if (getGraphics().finishFrame()) SDL_RenderPresent(getGraphics().getRenderer());
    // Without vsync, do not spin faster than about 60 frames a second.
    if (!config_.limitFrameRate) return;
    const uint64_t spent = SDL_GetTicks64() - lastTicks_;
    if (spent < 15) SDL_Delay(static_cast<Uint32>(15 - spent));
}

}  // namespace gdx
