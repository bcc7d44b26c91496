// The skin layers of eight avatars at 720x1280 (zoom 2): the generated crystal skin (set 20) with
// its ten particle swarms raised to 24 particles each, its feet glow, ring, crystals, gems and
// crown, drawn behind and in front of each avatar as the avatar hooks draw them (SkinFx::layers,
// both passes), on the animation tick of the clock. Two backends: the null backend (the game's own
// work, nothing rasterised) and the headless software renderer (the frame cleared and drawn).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "CLib/mGraphics.h"
#include "app/GameStatics.h"
#include "gdx/ApplicationListener.h"
#include "gdx/Gl.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/NullApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/ScreenUtils.h"
#include "gdx/SpriteBatch.h"
#include "vipfx/SkinFx.h"

namespace {

constexpr int W = 720, H = 1280, ZOOM = 2;
constexpr int kAvatars = 8;

std::vector<uint8_t> skinFile() {
#ifdef VK2_DEFAULT_RES_DIR
    const std::filesystem::path dir = std::filesystem::path(VK2_DEFAULT_RES_DIR) / "server" / "vip";
#else
    const std::filesystem::path dir = std::filesystem::path("res") / "server" / "vip";
#endif
    std::ifstream in(dir / "set20.skr", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SkinFrame final : public gdx::ApplicationListener {
public:
    void create() override {
        GameStatics::resetAll();
        mGraphics::zoomLevel = ZOOM;
        SkinFx::load(skinFile(), [this](std::shared_ptr<SkinFx::Pack> p) {
            for (SkinFx::Row& r : p->lop)
                if (r[0] == 3) r[6] = 24;
            pack = std::move(p);
        });
        batch = std::make_unique<gdx::SpriteBatch>();
        g = std::make_unique<mGraphics>(*batch);
        camera.setToOrtho(true, W, H);
        camera.update();
    }

    void render() override {
        gdx::gl::glClearColor(0.1f, 0.15f, 0.25f, 1);
        gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
        if (!pack) return;
        batch->setProjectionMatrix(camera.combined);
        g->begin();
        const int32_t tick = SkinFx::tick();
        for (int i = 0; i < kAvatars; ++i) {
            const int32_t x = 40 + 40 * i, y = 500, look = i % 2 == 0 ? 0 : 2, phase = 37 * i;
            SkinFx::layers(*g, pack.get(), i, x, y, tick, look, false, phase, 0);
            SkinFx::layers(*g, pack.get(), i, x, y, tick, look, true, phase, 0);
        }
        g->end();
    }

    void dispose() override {
        g.reset();
        batch.reset();
        pack.reset();
        GameStatics::resetAll();
    }

    std::shared_ptr<SkinFx::Pack> pack;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> g;
    gdx::OrthographicCamera camera;
};

template <typename App>
void skinFrames(benchmark::State& state) {
    SkinFrame listener;
    gdx::ApplicationConfig config = benchapp::config("skin-layers", W, H);
    config.limitFrameRate = false;
    std::unique_ptr<App> app;
    try {
        app = std::make_unique<App>(listener, config);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The pack's textures are made by a task of the first frame.
    for (int i = 0; i < 2; ++i) app->step();
    if (!listener.pack) {
        state.SkipWithError("the generated skin pack was not found");
        app->shutdown();
        return;
    }
    for (auto _ : state) {
        app->step();
        benchmark::DoNotOptimize(gdx::ScreenUtils::getFrameBufferPixmap(0, 0, 1, 1));
    }
    state.counters["avatars"] = kAvatars;
    app->shutdown();
}

void BM_SkinLayers_Null(benchmark::State& state) {
    skinFrames<gdx::NullApplication>(state);
}
void BM_SkinLayers_Software(benchmark::State& state) {
    skinFrames<gdx::HeadlessApplication>(state);
}

}  // namespace

BENCHMARK(BM_SkinLayers_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SkinLayers_Software)->Unit(benchmark::kMillisecond);
