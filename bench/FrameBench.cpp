// Whole frames at 720x1280, each through the headless software renderer (the pixels) and through the
// null backend (the game's own cost, nothing rasterised):
// - the splash (held on its open logo) and the server list, run by the game itself as the client
//   runs them;
// - a full screen of drawing at the game's zoom of 2: a full-screen scaled image, 200 sprites
//   (some mirrored), 120 fills, and 600 glyphs of text; and, in the same run, SDL's own cost for the
//   same pixels: the same copies and fills made straight on the software renderer (BM_FullScreen_Sdl);
// - and, in a window (under a display), the server list left alone: the processor time it costs.
// Reading one pixel back at the end of each frame makes the renderer finish its queued work inside
// the timing.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchApp.h"
#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "app/ServerList.h"
#include "coreLG/CCanvas.h"
#include "gdx/ApplicationListener.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/NullApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/ScreenUtils.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/WindowApplication.h"
#include "model/Keypad.h"
#include "screen/ServerListScreen.h"
#include "screen/SplashScr.h"

namespace {

constexpr int W = 720, H = 1280;

// ---- The game's own screens ----

enum class Screen { Splash, ServerList };

// The game as the launcher runs it; the splash is held on its open logo.
class HeldGame final : public gdx::ApplicationListener {
public:
    explicit HeldGame(Screen screen) : screen_(screen) {}
    void create() override { game_.create(); }
    void resize(int w, int h) override { game_.resize(w, h); }
    void render() override {
        if (screen_ == Screen::Splash && CCanvas::splashScr) CCanvas::splashScr->i = 20;
        game_.render();
    }
    void pause() override { game_.pause(); }
    void dispose() override { game_.dispose(); }

private:
    Screen screen_;
    MainGame game_;
};

template <typename App>
void gameFrames(benchmark::State& state, Screen screen) {
    // No list server answers: the list keeps its built-in entry, as when offline.
    ServerList::configure("http://127.0.0.1:9/server.txt", "127.0.0.1");
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    Keypad::enabled = true;
    // The previous run's shutdown paused the game (a process-wide flag).
    MainGame::isPause = false;
    HeldGame listener(screen);
    App app(listener, benchapp::config(screen == Screen::Splash ? "splash" : "list", W, H));
    // Past start-up (and, for the list, past the splash) before timing.
    const int warmup = screen == Screen::Splash ? 30 : 150;
    for (int i = 0; i < warmup; ++i) app.step();
    if (screen == Screen::ServerList && CCanvas::curScr != ServerListScreen::instance())
        state.SkipWithError("the server list did not show");
    for (auto _ : state) {
        app.step();
        benchapp::finishFrame();
    }
    app.shutdown();
}

// The server list left alone in a window, as the launcher runs it (vsync and the frame limiter on):
// what resting costs. Each iteration is two seconds of the real clock; cpu_per_s is the process's
// processor time per second (1.0 = a whole core), fps the frames run (logic steps go on at each).
void BM_IdleServerList_Window(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    ServerList::configure("http://127.0.0.1:9/server.txt", "127.0.0.1");
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    Keypad::enabled = true;
    MainGame::isPause = false;
    HeldGame listener(Screen::ServerList);
    gdx::ApplicationConfig config = benchapp::config("idle", W, H);
    config.renderer = state.range(0) == 1 ? "opengl" : state.range(0) == 2 ? "software" : "";
    std::unique_ptr<gdx::WindowApplication> app;
    try {
        app = std::make_unique<gdx::WindowApplication>(listener, config);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int i = 0; i < 150; ++i) app->step();
    if (CCanvas::curScr != ServerListScreen::instance()) state.SkipWithError("the server list did not show");
    using Clock = std::chrono::steady_clock;
    const auto cpu = [] {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) * 1e-6;
    };
    double seconds = 0, used = 0, frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpu0 = cpu();
        while (Clock::now() - start < std::chrono::seconds(2)) {
            app->step();
            ++frames;
        }
        used += cpu() - cpu0;
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["cpu_per_s"] = used / seconds;
    state.counters["fps"] = frames / seconds;
    app->shutdown();
}

void BM_Splash_Software(benchmark::State& state) {
    gameFrames<gdx::HeadlessApplication>(state, Screen::Splash);
}
void BM_Splash_Null(benchmark::State& state) {
    gameFrames<gdx::NullApplication>(state, Screen::Splash);
}
void BM_ServerList_Software(benchmark::State& state) {
    gameFrames<gdx::HeadlessApplication>(state, Screen::ServerList);
}
void BM_ServerList_Null(benchmark::State& state) {
    gameFrames<gdx::NullApplication>(state, Screen::ServerList);
}

// ---- A full screen of drawing ----

// Pictures of the full-screen frame, drawn at zoom 2: a 360x640 backdrop, a sprite sheet of 8 32x32
// sprites, a 1x1 fill colour and a strip of 96 6x10 glyphs.
struct Pictures {
    gdx::Pixmap backdrop{360, 640}, sheet{256, 32}, dot{1, 1}, glyphs{576, 10};

    Pictures() {
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 360; ++x)
                backdrop.drawPixel(x, y, 0x4080C0FFu + (static_cast<uint32_t>((x / 8 + y / 8) % 4) << 16));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 256; ++x) {
                const int cx = x % 32 - 16, cy = y - 16;
                const bool inside = cx * cx + cy * cy < 200;
                sheet.drawPixel(x, y, inside ? 0xE0A040FFu ^ static_cast<uint32_t>(x * y) << 8 : 0);
            }
        dot.drawPixel(0, 0, 0xFFFFFFFFu);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 576; ++x)
                glyphs.drawPixel(x, y,
                                 (x * 7 + y * 3) % 5 < 2 ? 0x202040FFu
                                 : (x + y) % 11 == 0     ? 0x20204080u
                                                         : 0);
    }
};

// Where each piece of the frame goes: the same list for the batch and for SDL's own copies.
struct Placement {
    int sprite, x, y;
    bool mirror;
};

std::vector<Placement> spritePlaces() {
    std::vector<Placement> out;
    for (int i = 0; i < 200; ++i) out.push_back({i % 8, (i * 37) % 330, (i * 53) % 610, i % 3 == 0});
    return out;
}

class ScreenFrame final : public gdx::ApplicationListener {
public:
    void create() override {
        backdrop = std::make_unique<gdx::Texture>(pictures.backdrop);
        sheet = std::make_unique<gdx::Texture>(pictures.sheet);
        dot = std::make_unique<gdx::Texture>(pictures.dot);
        glyphs = std::make_unique<gdx::Texture>(pictures.glyphs);
        batch = std::make_unique<gdx::SpriteBatch>();
        camera.setToOrtho(true, W, H);
        camera.update();
    }
    void render() override {
        // Logical pixels at zoom 2; the y-down camera flips each source to keep it upright.
        constexpr float z = 2;
        batch->setProjectionMatrix(camera.combined);
        batch->begin();
        batch->draw(*backdrop, 0, 0, 0, 0, 360, 640, z, z, 0, 0, 0, 360, 640, false, true);
        for (const Placement& p : places)
            batch->draw(*sheet, p.x * z, p.y * z, 0, 0, 32, 32, z, z, 0, p.sprite * 32, 0, 32, 32, p.mirror,
                        true);
        for (int i = 0; i < 120; ++i) {
            batch->setColor(0.2f + 0.006f * static_cast<float>(i), 0.5f, 0.8f, i % 2 ? 1.0f : 0.6f);
            batch->draw(*dot, static_cast<float>((i * 29) % 300) * z, static_cast<float>((i * 41) % 600) * z,
                        0, 0, 1, 1, 60 * z, 12 * z, 0, 0, 0, 1, 1, false, false);
        }
        batch->setColor(1, 1, 1, 1);
        for (int i = 0; i < 600; ++i)
            batch->draw(*glyphs, static_cast<float>(10 + (i % 50) * 6) * z,
                        static_cast<float>(20 + (i / 50) * 14) * z, 0, 0, 6, 10, z, z, 0, (i * 7 % 96) * 6, 0,
                        6, 10, false, true);
        batch->end();
    }
    void dispose() override {
        batch.reset();
        backdrop.reset(), sheet.reset(), dot.reset(), glyphs.reset();
    }

    Pictures pictures;
    std::vector<Placement> places = spritePlaces();
    std::unique_ptr<gdx::Texture> backdrop, sheet, dot, glyphs;
    std::unique_ptr<gdx::SpriteBatch> batch;
    gdx::OrthographicCamera camera;
};

template <typename App>
void screenFrames(benchmark::State& state) {
    ScreenFrame listener;
    App app(listener, benchapp::config("screen", W, H));
    app.step();
    for (auto _ : state) {
        app.step();
        benchapp::finishFrame();
    }
    app.shutdown();
}

void BM_FullScreen_Software(benchmark::State& state) {
    screenFrames<gdx::HeadlessApplication>(state);
}
void BM_FullScreen_Null(benchmark::State& state) {
    screenFrames<gdx::NullApplication>(state);
}

// The same pixels drawn straight with SDL: scaled copies (mirrored ones through the flipping copy),
// tinted fills, alpha blending, on the same kind of software target.
void BM_FullScreen_Sdl(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    Pictures pictures;
    const auto upload = [r](const gdx::Pixmap& p) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.getWidth(),
                                           p.getHeight());
        SDL_UpdateTexture(t, nullptr, p.getPixels(), p.getWidth() * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* backdrop = upload(pictures.backdrop);
    SDL_Texture* sheet = upload(pictures.sheet);
    SDL_Texture* glyphs = upload(pictures.glyphs);
    const std::vector<Placement> places = spritePlaces();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    uint32_t pixel = 0;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const SDL_Rect all{0, 0, 360, 640}, screen{0, 0, W, H};
        SDL_RenderCopy(r, backdrop, &all, &screen);
        for (const Placement& p : places) {
            const SDL_Rect src{p.sprite * 32, 0, 32, 32}, dst{p.x * 2, p.y * 2, 64, 64};
            if (p.mirror)
                SDL_RenderCopyEx(r, sheet, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
            else
                SDL_RenderCopy(r, sheet, &src, &dst);
        }
        for (int i = 0; i < 120; ++i) {
            SDL_SetRenderDrawColor(r, static_cast<uint8_t>(255 * (0.2f + 0.006f * static_cast<float>(i))),
                                   127, 204, i % 2 ? 255 : 153);
            const SDL_Rect dst{(i * 29) % 300 * 2, (i * 41) % 600 * 2, 120, 24};
            SDL_RenderFillRect(r, &dst);
        }
        for (int i = 0; i < 600; ++i) {
            const SDL_Rect src{(i * 7 % 96) * 6, 0, 6, 10},
                dst{(10 + (i % 50) * 6) * 2, (20 + (i / 50) * 14) * 2, 12, 20};
            SDL_RenderCopy(r, glyphs, &src, &dst);
        }
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

}  // namespace

BENCHMARK(BM_Splash_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Splash_Null)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerList_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServerList_Null)->Unit(benchmark::kMillisecond);
// The window's renderer: its own choice (0), "opengl" (1), "software" (2).
BENCHMARK(BM_IdleServerList_Window)
    ->ArgName("renderer")
    ->DenseRange(0, 2)
    ->Iterations(2)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_FullScreen_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreen_Null)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScreen_Sdl)->Unit(benchmark::kMillisecond);
