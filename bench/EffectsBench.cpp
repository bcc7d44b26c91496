// One battle frame's effects at 720x1280 (zoom 2) at graphics level 0, through the headless
// software renderer and through the null backend (the game's own cost, nothing rasterised): the
// night-forest theme with its lightning and its band of rain, the cloud row, the battle's rain
// layer (with the splashes it leaves), 300 smoke particles, the water row and three explosions
// playing. Each frame runs one logic
// tick of the effects first, topping the smoke up to 300 and restarting finished explosions, so
// every frame draws the same amount.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchApp.h"
#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "effect/Snow.h"
#include "gdx/ApplicationListener.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/NullApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/ScreenUtils.h"
#include "gdx/SpriteBatch.h"
#include "map/Background.h"
#include "map/MM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"

namespace {

constexpr int W = 720, H = 1280, ZOOM = 2;
constexpr int LW = W / ZOOM, LH = H / ZOOM;

class EffectsFrame final : public gdx::ApplicationListener {
public:
    void create() override {
        CCanvas::width = CScreen::w = LW;
        CCanvas::hieght = CScreen::h = LH;
        mGraphics::zoomLevel = ZOOM;
        MM::mapWidth = 1400;
        MM::mapHeight = 900;
        MM::isHaveWaterOrGlass = true;
        MM::curWaterType = 0;
        Camera::x = Camera::startx = 300;
        Camera::y = Camera::starty = 300;
        GameScr::curGRAPHIC_LEVEL = 0;
        GameScr::windx = 12;
        GameScr::sm = std::make_shared<SmokeManager>();
        background = std::make_unique<Background>(Background::BACKGR_NIGHT_FORREST);
        Background::waterY = MM::mapHeight + 37 - 24 - 64;
        GameScr::snow = std::make_shared<Snow>();
        GameScr::snow->startSnow(Snow::RAIN);
        batch = std::make_unique<gdx::SpriteBatch>();
        g = std::make_unique<mGraphics>(*batch);
        camera.setToOrtho(true, W, H);
        camera.update();
    }

    // One logic tick of the effects, keeping the load constant.
    void tick() {
        ++CCanvas::gameTick;
        if (CCanvas::gameTick > 10000) CCanvas::gameTick = 0;
        GameScr::sm->update();
        GameScr::snow->update();
        Explosion::updateAll();
        background->update();
        static constexpr int8_t kSmoke[] = {Smoke::REDSMOKE, Smoke::LONG_SMOKE, Smoke::FIRE_SMOKE};
        for (int i = 0; GameScr::sm->smokes.size() < 300; ++i)
            GameScr::sm->addSmoke(Camera::x + (i * 37) % LW, Camera::y + (i * 53) % LH, kSmoke[i % 3]);
        static constexpr int8_t kBlast[] = {Explosion::EXPLODE_NORMAL, Explosion::ELECTRIC, Explosion::NUKE};
        for (int n = 0; n < 3; ++n)
            if (!blasts[n] || blasts[n]->removed)
                blasts[n] = Explosion::create(Camera::x + 80 + 100 * n, Camera::y + 300, kBlast[n]);
    }

    void render() override {
        tick();
        // A bolt every 20 frames, so the benchmark sees flashes.
        if (CCanvas::gameTick % 20 == 0) background->boltActive = true;
        batch->setProjectionMatrix(camera.combined);
        g->begin();
        background->paint(*g);
        background->drawCloud(*g);
        g->translate(-g->getTranslateX() - Camera::x, -g->getTranslateY() - Camera::y);
        GameScr::snow->paintSmallSnow(*g);
        GameScr::sm->paint(*g);
        Background::drawWater(MM::curWaterType, *g);
        Explosion::paintAll(*g);
        GameScr::snow->paintBigSnow(*g);
        g->end();
    }

    void dispose() override {
        g.reset();
        batch.reset();
        background.reset();
        for (auto& b : blasts) b.reset();
        GameScr::reset();
        Background::reset();
        Explosion::reset();
        Smoke::reset();
        Snow::reset();
    }

    std::unique_ptr<Background> background;
    // The three explosions kept playing (the rain adds its splashes to the same list).
    std::shared_ptr<Explosion> blasts[3];
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> g;
    gdx::OrthographicCamera camera;
};

template <typename App>
void effectFrames(benchmark::State& state) {
    EffectsFrame listener;
    App app(listener, benchapp::config("effects", W, H));
    // Textures of the decoded pictures arrive over the first frames.
    for (int i = 0; i < 5; ++i) app.step();
    for (auto _ : state) {
        app.step();
        benchapp::finishFrame();
    }
    state.counters["particles"] = double(GameScr::sm->smokes.size());
    state.counters["effects"] = double(GameScr::exs.size());
    app.shutdown();
}

void BM_BattleEffects_Software(benchmark::State& state) {
    effectFrames<gdx::HeadlessApplication>(state);
}
void BM_BattleEffects_Null(benchmark::State& state) {
    effectFrames<gdx::NullApplication>(state);
}

}  // namespace

BENCHMARK(BM_BattleEffects_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleEffects_Null)->Unit(benchmark::kMicrosecond);
