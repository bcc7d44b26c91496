// One busy battle frame of the battle screen at 720x1280 (zoom 2), graphics level 0: eight
// combatants on a three-tile terrain, a rain of 14 missiles in flight, 300 smoke particles, three
// explosions playing, the night-forest theme with its lightning and the battle's rain, and the
// whole head-up display of the own turn (bars, angle and wind dials, touch buttons, icons, three
// chat lines). Each frame is one paced logic step of the screen (GameScr::update) and its drawing
// (GameScr::paint), with the load topped up so that every frame draws the same amount.
//
// Three backends: the null backend (the game's own work, nothing rasterised), the headless software
// renderer, and an SDL window (only under a display, e.g. `xvfb-run`; skipped otherwise) through the
// renderer the window chooses, or one named: "opengl" (on a machine without a GPU, Mesa's software
// rasteriser) or "software". Each window run also replays the renderer calls of one of its frames,
// captured as it drew them, straight to SDL in the same window: the platform's limit for those
// pixels, reported beside the game's frame (limit_ms, ratio). Counters per frame: the render
// thread's processor time (thread_ms), the whole process's (process_ms, which includes a GL
// driver's own threads) and the page faults (faults), each for the game and for the replay; and the
// area the frame's calls cover without and with blending (opaque_mpx, blended_mpx, in millions of
// pixels), printed by layer: each texture the frame draws from (named by its size), the fills and
// the untextured triangles.
//
// The VIP variant (null and software) puts a VIP set on every combatant: the missiles draw their
// ribbons and shed their trails, and the world layer's 900 particles are kept alive. Its software
// run draws with the number of threads its argument gives (0: the default).
//
// The headless software runs keep each frame's calls until the frame ends and then draw them, as
// the window does.
//
// With VK2_BENCH_FRAME_DIR set, each run that draws leaves its last frame there as a PNG.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "BenchApp.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "VipWorldLoad.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "effect/Snow.h"
#include "gdx/ApplicationListener.h"
#include "gdx/DrawList.h"
#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/NullApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/ScreenUtils.h"
#include "gdx/SpriteBatch.h"
#include "gdx/WindowApplication.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "map/Background.h"
#include "map/CMap.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "model/PlayerInfo.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "vipfx/VipFx.h"

namespace {

constexpr int W = 720, H = 1280, ZOOM = 2;
constexpr int LW = W / ZOOM, LH = H / ZOOM;
constexpr int TILE_W = 512, TILE_H = 300;
constexpr int GROUND = 700;  // map y of the terrain's top row band

// A sand tile with a wavy top edge, air above it (the game's clear pixel: 0x00FFFFFF; any other
// value is drawn opaque).
std::shared_ptr<mImage> sandTile(int seed) {
    std::vector<int32_t> px(size_t(TILE_W) * TILE_H, int32_t(HoleMasks::AIR));
    for (int x = 0; x < TILE_W; ++x) {
        const int top =
            30 + ((x * 7 + seed * 31) % 40 < 20 ? (x * 7 + seed * 31) % 20 : 20 - (x * 7 + seed * 31) % 20);
        for (int y = top; y < TILE_H; ++y)
            px[size_t(y) * TILE_W + x] = int32_t(y - top < 6 ? 0xFFE8C070u : 0xFFC8964Au);
    }
    return mImage::createImage(px, TILE_W, TILE_H);
}

class BattleFrame final : public gdx::ApplicationListener {
public:
    void create() override {
        GameStatics::resetAll();
        CCanvas::width = CScreen::w = LW;
        CCanvas::hieght = CScreen::h = LH;
        CCanvas::hw = LW / 2;
        CCanvas::hh = LH / 2;
        mGraphics::zoomLevel = ZOOM;
        GameScr::curGRAPHIC_LEVEL = GameScr::GRAPHIC_HIGH;
        MM::mapWidth = 3 * TILE_W;
        MM::mapHeight = GROUND + TILE_H;
        GameScr::mm = std::make_shared<MM>();
        for (int i = 0; i < 3; ++i)
            MM::addMap(std::make_shared<CMap>(i + 1, i * TILE_W, GROUND, sandTile(i), true));

        // Eight seats, the own one first.
        PM::MAX_PLAYER = 8;
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->IDDB = 100;
        CCanvas::prepareScr = std::make_shared<PrepareScr>();
        std::vector<int16_t> xs, ys, hps;
        for (int i = 0; i < 8; ++i) {
            auto rec = std::make_shared<PlayerInfo>();
            rec->IDDB = 100 + i;
            rec->name = "P" + std::to_string(i);
            rec->gun = static_cast<int8_t>(i);
            CCanvas::prepareScr->playerInfos.push_back(rec);
            xs.push_back(static_cast<int16_t>(320 + 70 * i));
            ys.push_back(GROUND + 20);
            hps.push_back(1000);
        }
        screen = std::make_shared<GameScr>();
        CCanvas::gameScr = screen;
        screen->initGame(0, 30, xs, ys, hps);
        screen->show();
        if (vip) wearVipSet();
        if (sdlDrawing) gdx::Gdx::graphics->drawList().setSoftwareTarget(false, nullptr);
        MM::background = std::make_shared<Background>(Background::BACKGR_NIGHT_FORREST);
        GameScr::snow = std::make_shared<Snow>();
        GameScr::snow->startSnow(Snow::RAIN);
        PM::setNextPlayer(0);
        Camera::mode = Camera::FREE_MODE;  // the view stays put; the HUD of the player mode is drawn below
        Camera::x = 300;
        Camera::y = GROUND - LH + 200;
        GameScr::changeWind(7, -4);
        for (const char* line : {"P1: bắn đi!", "P2: +50 xu", "Thư Lan: chào"}) screen->addFightMsg(line);
        batch = std::make_unique<gdx::SpriteBatch>();
        g = std::make_unique<mGraphics>(*batch);
        camera.setToOrtho(true, W, H);
        camera.update();
    }

    // Keeps 300 particles, three explosions and 14 missiles in flight.
    void topUp() {
        static constexpr int8_t kSmoke[] = {Smoke::REDSMOKE, Smoke::LONG_SMOKE, Smoke::FIRE_SMOKE};
        for (int i = 0; GameScr::sm->smokes.size() < 300; ++i)
            GameScr::sm->addSmoke(Camera::x + (i * 37) % LW, Camera::y + (i * 53) % LH, kSmoke[i % 3]);
        static constexpr int8_t kBlast[] = {Explosion::EXPLODE_NORMAL, Explosion::ELECTRIC, Explosion::NUKE};
        for (int n = 0; n < 3; ++n)
            if (!blasts[n] || blasts[n]->removed)
                blasts[n] = Explosion::create(Camera::x + 80 + 100 * n, Camera::y + 300, kBlast[n]);
        for (int i = 0; GameScr::bm->bullets.size() < 14; ++i) {
            std::vector<int16_t> px, py;
            const int x0 = Camera::x + 20 + ((next * 23) % (LW - 40));
            for (int t = 0; t < 120; ++t) {
                px.push_back(static_cast<int16_t>(x0 + t));
                py.push_back(static_cast<int16_t>(Camera::y - 40 + 4 * t));
            }
            ++next;
            GameScr::bm->bullets.add(std::make_shared<Bullet>(29, px, py, 0));
        }
    }

    // The VIP variant: every combatant wears the knight's set, so the missiles (shot from seat 0)
    // draw its ribbon and shed its trail, and the world layer's pool is kept full.
    void wearVipSet() {
        vipbench::loadPacks();
        for (const auto& c : PM::p) {
            if (!c) continue;
            if (!c->equip) c->equip = vipbench::outfit();
            const auto& worn = c->equip->equips[4];
            auto wings = worn ? std::make_shared<Equip>(*worn) : std::make_shared<Equip>();
            wings->id = int16_t(VipFx::MARKER + vipbench::kSet);
            c->equip->equips[4] = wings;
        }
    }

    void render() override {
        topUp();
        if (vip) vipbench::fillPool(float(Camera::x), float(Camera::y), LW, LH);
        BM::active = true;
        screen->update();
        // The frame of the own turn's HUD: the camera follows nobody, the bars draw as in player mode.
        Camera::mode = Camera::PLAYER_MODE;
        batch->setProjectionMatrix(camera.combined);
        g->begin();
        screen->paint(*g);
        g->end();
        Camera::mode = Camera::FREE_MODE;
        seated = 0;
        for (const auto& c : PM::p) seated += c != nullptr;
        missiles = static_cast<int>(GameScr::bm->bullets.size());
        vipParticles = VipFx::np;
        particles = static_cast<int>(GameScr::sm->smokes.size());
    }

    void dispose() override {
        g.reset();
        batch.reset();
        for (auto& b : blasts) b.reset();
        screen.reset();
        GameStatics::resetAll();
    }

    bool vip = false;
    // Every call drawn by SDL itself, none by the platform layer's own software drawing.
    bool sdlDrawing = false;
    std::shared_ptr<GameScr> screen;
    std::shared_ptr<Explosion> blasts[3];
    int next = 0;
    // What the last frame drew.
    int seated = 0, missiles = 0, particles = 0, vipParticles = 0;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> g;
    gdx::OrthographicCamera camera;
};

// What the process has used so far: wall time, the calling thread's and the process's processor
// time (seconds) and its minor page faults.
struct Usage {
    double wall = 0, thread = 0, process = 0, faults = 0;

    static Usage now() {
        Usage u;
        u.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        u.thread = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        const auto seconds = [](const timeval& v) {
            return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6;
        };
        u.process = seconds(r.ru_utime) + seconds(r.ru_stime);
        u.faults = static_cast<double>(r.ru_minflt);
        return u;
    }
    Usage operator-(const Usage& o) const {
        return {wall - o.wall, thread - o.thread, process - o.process, faults - o.faults};
    }
};

// Per-frame counters of `used` over `frames` frames, named with `prefix`.
void perFrame(benchmark::State& state, const std::string& prefix, const Usage& used, double frames) {
    state.counters[prefix + "thread_ms"] = used.thread * 1e3 / frames;
    state.counters[prefix + "process_ms"] = used.process * 1e3 / frames;
    state.counters[prefix + "faults"] = used.faults / frames;
}

// The area a frame's calls cover, by layer: a texture (an atlas, a terrain tile, a background),
// the plain fills, the untextured triangles. Blended pixels cost the renderer a read of every pixel
// under them; the others are written only.
struct LayerArea {
    std::string name;
    double opaque = 0, blended = 0;
};

std::string layerName(const gdx::DrawCall& c) {
    if (c.kind == gdx::DrawCall::Kind::Fill) return "fills";
    if (c.texture == nullptr) return "triangles";
    int w = 0, h = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
    char name[48];
    std::snprintf(name, sizeof name, "texture %dx%d @%p", w, h, static_cast<void*>(c.texture));
    return name;
}

// The area of a Geometry call: the sum of its triangles' areas.
double geometryArea(const gdx::DrawList& list, const gdx::DrawCall& c) {
    const gdx::DrawVertex* v = list.verticesOf(c);
    const int* index = list.indicesOf(c);
    const uint32_t corners = index != nullptr ? c.indices : c.vertices;
    double area = 0;
    for (uint32_t k = 0; k + 2 < corners; k += 3) {
        const gdx::DrawVertex& a = v[index != nullptr ? index[k] : int(k)];
        const gdx::DrawVertex& b = v[index != nullptr ? index[k + 1] : int(k + 1)];
        const gdx::DrawVertex& d = v[index != nullptr ? index[k + 2] : int(k + 2)];
        area += std::abs(double(b.x - a.x) * (d.y - a.y) - double(d.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Layers in the order of their blended area, largest first.
std::vector<LayerArea> areaByLayer(const gdx::DrawList& capture) {
    std::vector<LayerArea> layers;
    for (const gdx::DrawCall& c : capture.calls()) {
        double area = 0;
        if (c.kind == gdx::DrawCall::Kind::Fill) area = double(c.rect[2]) * c.rect[3];
        if (c.kind == gdx::DrawCall::Kind::Copy) area = double(c.dst[2]) * c.dst[3];
        if (c.kind == gdx::DrawCall::Kind::CopyEx) area = double(c.dstF[2]) * c.dstF[3];
        if (c.kind == gdx::DrawCall::Kind::Geometry) area = geometryArea(capture, c);
        if (area <= 0) continue;
        const std::string name = layerName(c);
        auto it =
            std::find_if(layers.begin(), layers.end(), [&](const LayerArea& l) { return l.name == name; });
        if (it == layers.end()) it = layers.insert(layers.end(), LayerArea{name});
        (c.blend == SDL_BLENDMODE_NONE ? it->opaque : it->blended) += area;
    }
    std::sort(layers.begin(), layers.end(),
              [](const LayerArea& a, const LayerArea& b) { return a.blended > b.blended; });
    return layers;
}

// The totals as counters, the layers printed (a frame of 720x1280 is 0.92 million pixels).
void reportLayers(benchmark::State& state, const gdx::DrawList& capture, const std::string& what) {
    double opaque = 0, blended = 0;
    std::string table;
    for (const LayerArea& l : areaByLayer(capture)) {
        opaque += l.opaque;
        blended += l.blended;
        char line[128];
        std::snprintf(line, sizeof line, "  %-32s blended %8.0f px  unblended %8.0f px\n", l.name.c_str(),
                      l.blended, l.opaque);
        table += line;
    }
    state.counters["opaque_mpx"] = opaque * 1e-6;
    state.counters["blended_mpx"] = blended * 1e-6;
    // Printed once for each renderer, not for each of the benchmark's trial runs.
    static std::set<std::string> printed;
    if (printed.insert(what).second)
        std::fprintf(stderr, "%s: the frame's pixels by layer\n%s", what.c_str(), table.c_str());
}

// Replays `capture` as frames of their own straight to SDL, each presented and finished with the
// same one-pixel read-back as the game's frames; what `frames` of them used.
Usage replayFrames(SDL_Renderer* renderer, const gdx::DrawList& capture, int frames) {
    const Usage before = Usage::now();
    for (int i = 0; i < frames; ++i) {
        capture.replay(renderer);
        SDL_RenderPresent(renderer);
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    return Usage::now() - before;
}

// Runs `listener`'s frames on an App of the benchmark's size, with vsync as asked and without the
// window's frame limiter (so the figure is the frame's own time); a backend that cannot start skips
// the benchmark. Returns false then. The label names the SDL renderer that drew, when there is one.
// With `limit`, the platform's limit for the same frame is measured too (see the top of the file).
// `threads`: the threads that draw a headless frame's software-drawn calls (0: the default).
template <typename App>
bool runFrames(benchmark::State& state, gdx::ApplicationListener& listener, const char* name,
               bool vsync = false, const std::string& renderer = {}, bool limit = false, int threads = 0) {
    gdx::ApplicationConfig config = benchapp::config(name, W, H);
    config.vsync = vsync;
    config.limitFrameRate = false;
    config.renderer = renderer;
    std::unique_ptr<App> app;
    try {
        app = std::make_unique<App>(listener, config);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
    // Headless, the frame's calls are kept until it ends and then drawn, as in the window.
    constexpr bool kHeadless = std::is_same_v<App, gdx::HeadlessApplication>;
    if constexpr (kHeadless) {
        app->getGraphics().setDeferred(true);
        if (threads > 0) app->getGraphics().drawList().setDrawingThreads(threads);
    }
    const auto step = [&app] {
        app->step();
        if constexpr (kHeadless) app->getGraphics().finishFrame();
    };
    // Textures of the decoded pictures arrive over the first frames.
    for (int i = 0; i < 8; ++i) step();
    SDL_RendererInfo info{};
    std::string label;
    if (SDL_Renderer* renderer = app->getGraphics().getRenderer();
        renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr) {
        label = std::string(info.name) + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
        state.SetLabel(label);
    }
    // One frame's calls, captured as the renderer received them.
    gdx::DrawList capture;
    if (limit) {
        app->getGraphics().drawList().captureInto(&capture);
        app->step();
        app->getGraphics().drawList().captureInto(nullptr);
    }
    constexpr int kReplays = 60;
    Usage replayed;
    if (limit) replayed = replayFrames(app->getGraphics().getRenderer(), capture, kReplays);
    const Usage before = Usage::now();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        benchapp::finishFrame();
        ++frames;
    }
    const Usage game = Usage::now() - before;
    perFrame(state, "", game, static_cast<double>(frames));
    if (limit) {
        // Before and after the game's frames, so that a change of load weighs on both alike.
        const Usage after = replayFrames(app->getGraphics().getRenderer(), capture, kReplays);
        replayed = Usage{replayed.wall + after.wall, replayed.thread + after.thread,
                         replayed.process + after.process, replayed.faults + after.faults};
        const double n = 2.0 * kReplays;
        perFrame(state, "limit_", replayed, n);
        state.counters["limit_ms"] = replayed.wall * 1e3 / n;
        state.counters["ratio"] = (game.wall / static_cast<double>(frames)) / (replayed.wall / n);
        state.counters["thread_ratio"] =
            (game.thread / static_cast<double>(frames)) / std::max(1e-9, replayed.thread / n);
        state.counters["calls"] = static_cast<double>(capture.size());
        reportLayers(state, capture, std::string(name) + " frame, " + label);
    }
    // VK2_BENCH_FRAME_DIR: the last frame as "<benchmark>.png" there, to look at what was measured.
    if (const char* dir = std::getenv("VK2_BENCH_FRAME_DIR"); dir != nullptr && *dir != '\0')
        if (SDL_Renderer* sdl = app->getGraphics().getRenderer()) {
            gdx::Pixmap frame(W, H);
            SDL_RenderSetClipRect(sdl, nullptr);
            if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, frame.getPixels(), W * 4) == 0) {
                const std::string file = std::string(name) +
                                         (std::is_same_v<App, gdx::WindowApplication> ? "-window" : "") +
                                         (renderer.empty() ? "" : "-" + renderer);
                frame.writePng(std::filesystem::path(dir) / (file + ".png"));
            }
        }
    app->shutdown();
    return true;
}

template <typename App>
void battleFrames(benchmark::State& state, bool vsync = false, const std::string& renderer = {},
                  bool vip = false, bool sdlDrawing = false, int threads = 0) {
    BattleFrame listener;
    listener.vip = vip;
    listener.sdlDrawing = sdlDrawing;
    const std::string name = std::string("battle") + (vip ? "-vip" : "") + (sdlDrawing ? "-sdl" : "");
    if (!runFrames<App>(state, listener, name.c_str(), vsync, renderer,
                        std::is_same_v<App, gdx::WindowApplication>, threads))
        return;
    state.counters["combatants"] = listener.seated;
    state.counters["missiles"] = listener.missiles;
    state.counters["particles"] = listener.particles;
    if (vip) state.counters["vip_particles"] = listener.vipParticles;
}

// Whether a display is there for a window; skips the benchmark otherwise.
bool hasDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return true;
    state.SkipWithError("no display (run under xvfb-run)");
    return false;
}

// The same window presenting an empty frame: what SDL and the display cost without any drawing.
class EmptyFrame final : public gdx::ApplicationListener {
public:
    void render() override {}
};

void BM_EmptyFrame_Window(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    EmptyFrame listener;
    runFrames<gdx::WindowApplication>(state, listener, "empty", state.range(0) != 0);
}

void BM_BattleScreenFrame_Null(benchmark::State& state) {
    battleFrames<gdx::NullApplication>(state);
}
void BM_BattleScreenFrame_Software(benchmark::State& state) {
    battleFrames<gdx::HeadlessApplication>(state);
}
// The same frame with the VIP effects of a set on every combatant and missile.
void BM_BattleScreenFrameVip_Null(benchmark::State& state) {
    battleFrames<gdx::NullApplication>(state, false, {}, true);
}
void BM_BattleScreenFrameVip_Software(benchmark::State& state) {
    battleFrames<gdx::HeadlessApplication>(state, false, {}, true, false, static_cast<int>(state.range(0)));
    state.counters["drawing_threads"] =
        state.range(0) > 0 ? double(state.range(0)) : double(gdx::DrawList::defaultDrawingThreads());
}
// The same with every call drawn by SDL's software renderer itself, as before the platform layer
// drew the scaled and turned sprites on its own: the ratio of the two is that drawing's gain.
void BM_BattleScreenFrameVip_SoftwareSdl(benchmark::State& state) {
    battleFrames<gdx::HeadlessApplication>(state, false, {}, true, true);
}
// The renderers of the window runs: the window's own choice, then each by name.
const char* const kRenderers[] = {"", "opengl", "software"};

void BM_BattleScreenFrame_Window(benchmark::State& state) {
    if (!hasDisplay(state)) return;
    battleFrames<gdx::WindowApplication>(state, state.range(0) != 0, kRenderers[state.range(1)]);
}

}  // namespace

BENCHMARK(BM_BattleScreenFrame_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleScreenFrame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleScreenFrameVip_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleScreenFrameVip_Software)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleScreenFrameVip_SoftwareSdl)->Unit(benchmark::kMillisecond);
// The window runs with vsync off (0: the frame's own cost) and on (1: whether the display caps it),
// through the renderer the window chooses (0), "opengl" (1) and "software" (2).
BENCHMARK(BM_BattleScreenFrame_Window)
    ->ArgNames({"vsync", "renderer"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyFrame_Window)->ArgName("vsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
