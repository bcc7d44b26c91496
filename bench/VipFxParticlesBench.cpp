// The VIP world effects of a battle, at 720x1280 (zoom 2):
// - BM_VipWorld900: the world layer with its pool full (900 particles of all thirteen kinds, drawn
//   with the generated base pack), through the null backend (the game's work, nothing rasterised)
//   and the headless software renderer (and that renderer drawing every call itself, without the
//   platform layer's own drawing of scaled and turned sprites: the ratio is that drawing's gain);
// - BM_VipBulletStep: one logic step of a missile rain, the 14 missiles of a set shedding their
//   trails (five particles and a smoke each), the pool emptied after each step.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "CLib/mGraphics.h"
#include "BenchApp.h"
#include "VipWorldLoad.h"
#include "app/GameStatics.h"
#include "gdx/ApplicationListener.h"
#include "gdx/DrawList.h"
#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/NullApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/ScreenUtils.h"
#include "gdx/SpriteBatch.h"
#include "item/Bullet.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "vipfx/VipFx.h"

namespace {

constexpr int W = 720, H = 1280, ZOOM = 2;
constexpr int LW = W / ZOOM, LH = H / ZOOM;

class WorldFrame final : public gdx::ApplicationListener {
public:
    void create() override {
        GameStatics::resetAll();
        mGraphics::zoomLevel = ZOOM;
        vipbench::loadPacks();
        batch = std::make_unique<gdx::SpriteBatch>();
        g = std::make_unique<mGraphics>(*batch);
        camera.setToOrtho(true, W, H);
        camera.update();
        if (sdlDrawing) gdx::Gdx::graphics->drawList().setSoftwareTarget(false, nullptr);
    }

    void render() override {
        vipbench::fillPool(300, 300, LW, LH);
        batch->setProjectionMatrix(camera.combined);
        g->begin();
        g->translate(-g->getTranslateX() - 300, -g->getTranslateY() - 300);
        VipFx::paintWorld(*g);
        g->end();
        drawn = VipFx::np;
    }

    void dispose() override {
        g.reset();
        batch.reset();
        GameStatics::resetAll();
    }

    bool sdlDrawing = false;
    int drawn = 0;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> g;
    gdx::OrthographicCamera camera;
};

template <typename App>
void worldFrames(benchmark::State& state, bool sdlDrawing = false) {
    WorldFrame listener;
    listener.sdlDrawing = sdlDrawing;
    App app(listener, benchapp::config("vipworld", W, H));
    for (int i = 0; i < 3 || !vipbench::loaded(); ++i) {
        if (i > 20) {
            state.SkipWithError("the generated VIP packs did not load");
            app.shutdown();
            return;
        }
        app.step();
    }
    for (auto _ : state) {
        app.step();
        benchapp::finishFrame();
    }
    state.counters["particles"] = listener.drawn;
    app.shutdown();
}

void BM_VipWorld900_Null(benchmark::State& state) {
    worldFrames<gdx::NullApplication>(state);
}
void BM_VipWorld900_Software(benchmark::State& state) {
    worldFrames<gdx::HeadlessApplication>(state);
}
void BM_VipWorld900_SoftwareSdl(benchmark::State& state) {
    worldFrames<gdx::HeadlessApplication>(state, true);
}

void BM_VipBulletStep(benchmark::State& state) {
    GameStatics::resetAll();
    auto pack = std::make_shared<VipFx::Atlas>();
    pack->glowCol = 0xFFC24A;
    pack->spark = {0xFFE9A8, 0xFF8A3C};
    pack->trailC = {0xFFD36B, 0xFFFFFF};
    pack->rib = {0xD03030, 0xFFD36B, 0x8E1C1C, 0xFFFFFF};
    pack->trailK = "shard";
    pack->boom = "thunder";
    pack->smoke = true;
    VipFx::packs[vipbench::kSet] = pack;
    PM::p.assign(
        1, std::make_shared<CPlayer>(0, int8_t(0), 0, 0, false, CPlayer::RIGHT, 0, vipbench::outfit(), 100));
    std::vector<Bullet> rain(14);
    for (size_t i = 0; i < rain.size(); ++i) {
        rain[i].whoShot = 0;
        rain[i].x = int32_t(100 + 20 * i);
        rain[i].y = 0;
    }
    for (auto& b : rain) VipFx::bulletStep(b);  // past the muzzle burst
    int64_t spawned = 0;
    for (auto _ : state) {
        VipFx::clearWorld();
        for (auto& b : rain) {
            b.y += 4;
            b.x += 1;
            VipFx::bulletStep(b);
        }
        spawned += VipFx::np;
    }
    state.counters["particles_per_step"] =
        benchmark::Counter(double(spawned) / double(state.iterations()), benchmark::Counter::kDefaults);
    GameStatics::resetAll();
}

}  // namespace

BENCHMARK(BM_VipWorld900_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VipWorld900_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VipWorld900_SoftwareSdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VipBulletStep)->Unit(benchmark::kMicrosecond);
