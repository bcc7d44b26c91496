// The shot simulator's costs: one plain cannon shot on a 30-tile 1500 x 800 map (the battle view
// built and the shot flown, as the prediction does when the player fires; goal 20 µs), the aiming
// guide's work of one frame for a one-path and a three-path gun, its plot alone and plot and
// drawing through the null backend (the game's own cost, nothing rasterised; goal 50 µs), and a
// computer
// player's aim search over angle and power on the first sample map (goal 20 ms).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Battle.h"
#include "BenchApp.h"
#include "DataPackStore.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "gdx/ApplicationListener.h"
#include "gdx/NullApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "CLib/mGraphics.h"
#include "player/CPlayer.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "model/KeGoc.h"
#include "model/LucMax.h"
#include "model/QuickShotSim.h"
#include "model/TerrainWorld.h"
#include "screen/GameScr.h"

namespace {

constexpr int32_t kLand = int32_t(0xFF8B5A2Bu);
constexpr int32_t kAir = int32_t(HoleMasks::AIR);

// 6 x 5 tiles of 250 x 160 over 1500 x 800: the bottom row land in its lower half, the rest sky.
std::vector<std::shared_ptr<TerrainTile>> thirtyTiles() {
    std::vector<int32_t> sky(250 * 160, kAir), ground(250 * 160, kAir);
    std::fill(ground.begin() + 250 * 80, ground.end(), kLand);
    std::vector<std::shared_ptr<TerrainTile>> tiles;
    for (int32_t i = 0; i < 30; ++i) {
        auto tile = std::make_shared<TerrainTile>(i, (i % 6) * 250, (i / 6) * 160, true);
        tile->setPixels(250, 160, i / 6 == 4 ? ground : sky);
        tiles.push_back(std::move(tile));
    }
    return tiles;
}

HoleMasks masks() {
    HoleMasks m;
    for (int32_t k = 0; k < HoleMasks::COUNT; ++k) {
        std::vector<int32_t> px(36 * 30, int32_t(HoleMasks::CUT));
        m.set(k, 36, 30, std::move(px));
    }
    return m;
}

void BM_PlainShot(benchmark::State& state) {
    const auto tiles = thirtyTiles();
    const HoleMasks m = masks();
    // Two combatants on the top of the lowest layer, 600 pixels apart.
    const std::vector<TerrainWorld::Box> boxes = {{300, 720, 24, 24, true}, {900, 720, 24, 24, true}};
    QuickShotSim::Shot shot;
    shot.bullId = 0;
    shot.x = 300;
    shot.y = 720;
    shot.angle = 55;
    shot.force = 20;
    shot.windX = 12;
    size_t points = 0;
    for (auto _ : state) {
        const TerrainWorld world(1500, 800, TerrainWorld::tilesOf(tiles), &m, boxes);
        const auto r = QuickShotSim::simulate(world, shot);
        points = r ? r->xs[0].size() : 0;
        benchmark::DoNotOptimize(r);
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_PlainShot)->Unit(benchmark::kMicrosecond);

void BM_GuideFrame(benchmark::State& state) {
    const int32_t gun = int32_t(state.range(0));
    KeGoc::resetAll();
    KeGoc::loaded = true;
    LucMax::value = 30;
    MM::mapWidth = 1500;
    Camera::y = 0;
    CCanvas::hieght = 800;
    GameScr::windx = -14;
    GameScr::windy = 3;
    size_t steps = 0;
    for (auto _ : state) {
        const KeGoc::Plot p = KeGoc::plot(400, 600, 50, gun, false, -1);
        steps = p.steps.size();
        benchmark::DoNotOptimize(p);
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_GuideFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// The guide of the local player drawn once a frame, over the null backend.
class GuideFrame final : public gdx::ApplicationListener {
public:
    explicit GuideFrame(int8_t gun) : gun_(gun) {}
    void create() override {
        KeGoc::resetAll();
        KeGoc::loaded = true;
        LucMax::value = 30;
        MM::mapWidth = 1500;
        // A phone's view (360 x 640 at zoom 2) with the player low in it.
        mGraphics::zoomLevel = 2;
        Camera::x = 250;
        Camera::y = 100;
        CCanvas::width = 360;
        CCanvas::hieght = 640;
        GameScr::windx = -14;
        player = std::make_unique<CPlayer>(0, int8_t(0), 400, 600, false, CPlayer::RIGHT, gun_, nullptr, 1000);
        player->angle = 50;
        batch = std::make_unique<gdx::SpriteBatch>();
        g = std::make_unique<mGraphics>(*batch);
        camera.setToOrtho(true, 720, 1280);
        camera.update();
    }
    void render() override {
        batch->setProjectionMatrix(camera.combined);
        g->begin();
        g->translate(-Camera::x, -Camera::y);
        KeGoc::paint(*g, *player);
        g->end();
    }
    void dispose() override {
        g.reset();
        batch.reset();
        player.reset();
    }

private:
    int8_t gun_;
    std::unique_ptr<CPlayer> player;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> g;
    gdx::OrthographicCamera camera;
};

void BM_GuidePaint_Null(benchmark::State& state) {
    GuideFrame listener(int8_t(state.range(0)));
    gdx::NullApplication app(listener, benchapp::config("guide", 720, 1280));
    app.step();
    for (auto _ : state) app.step();
    app.shutdown();
}
BENCHMARK(BM_GuidePaint_Null)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_BotAim(benchmark::State& state) {
    const localserver::DataPackStore store{localserver::DataPackStore::defaultDir()};
    localserver::BattleSetup s;
    s.paced = false;
    s.map = store.mapIds().front();
    for (int seat = 0; seat < 2; ++seat) {
        localserver::PlayerCard p;
        p.clientId = 11 + seat;
        p.id = 1001 + seat;
        s.seats[size_t(seat)] = p;
    }
    s.field = store.battlefield(s.map);
    s.terrain = *store.terrain(s.map);
    s.masks = &store.holeMasks();
    localserver::Battle battle(s, [](int32_t, int64_t, int32_t, int32_t, bool) { return localserver::Progress{}; });
    battle.start();
    for (auto _ : state) {
        int16_t walkX = 0;
        const auto aim = battle.botAim(0, walkX, false);
        benchmark::DoNotOptimize(aim);
    }
}
BENCHMARK(BM_BotAim)->Unit(benchmark::kMillisecond);

}  // namespace
