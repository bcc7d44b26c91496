// Forty logic ticks of a missile rain, the shot manager's heaviest ordinary shot: the flag lands on
// the second tick and calls thirteen missiles, which fly their paths for about thirty ticks and
// blast thirteen holes into a 30-tile 1500 x 800 map with eight combatants standing on it; the
// camera follows the rain and the particles and explosions it starts are stepped too. The terrain
// is laid anew (untimed) before each run of forty ticks. Null backend: the game's own cost.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchApp.h"
#include "GeneratedMasks.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/SmokeManager.h"
#include "gdx/ApplicationListener.h"
#include "gdx/NullApplication.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "map/CMap.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

namespace {

constexpr int32_t kLand = int32_t(0xFF8B5A2Bu);
constexpr int32_t kAir = int32_t(HoleMasks::AIR);
constexpr int32_t kGround = 80;  // land from this row of each tile down

// 6 x 5 tiles of 250 x 160, each land in its lower half.
void layTerrain() {
    MM::maps.clear();
    MM::vHoleInfo.clear();
    std::vector<int32_t> px(250 * 160, kAir);
    std::fill(px.begin() + 250 * kGround, px.end(), kLand);
    for (int32_t i = 0; i < 30; ++i) {
        auto tile = std::make_shared<CMap>(i, (i % 6) * 250, (i / 6) * 160, nullptr, true);
        tile->index = i;
        tile->setPixels(250, 160, px);
        MM::maps.push_back(std::move(tile));
    }
}

// The rain: a five-point flag, then thirteen missiles falling from 500 px above the ground onto
// the ground line of the third tile row, spread over the map.
void rainPaths(BM::Paths& xs, BM::Paths& ys) {
    const int16_t groundY = 2 * 160 + kGround + 4;
    xs = {{700, 720, 740, 760, 780}};
    ys = {{300, 330, 360, 380, int16_t(groundY)}};
    for (int i = 0; i < 13; ++i) {
        BM::Path x, y;
        const int16_t tx = int16_t(120 + i * 100);
        for (int t = 0; t < 30; ++t) {
            x.push_back(int16_t(tx - 60 + t * 2));
            y.push_back(int16_t(groundY - 500 + t * 500 / 29));
        }
        xs.push_back(x);
        ys.push_back(y);
    }
}

class ShotWorld final : public gdx::ApplicationListener {
public:
    void create() override {
        CCanvas::width = 360;
        CCanvas::hieght = 640;
        MM::mapWidth = 1500;
        MM::mapHeight = 800;
        CMap::holeIntMask = generatedMasks();
        layTerrain();
        PM::MAX_PLAYER = 8;
        PM::init();
        for (int s = 0; s < 8; ++s)
            PM::p[size_t(s)] = std::make_shared<CPlayer>(s, int8_t(s), 150 + s * 170, 2 * 160 + kGround,
                                                         s != 0, CPlayer::RIGHT, 0, nullptr, 1000);
        GameScr::myIndex = 0;
        PM::curP = 0;
        GameScr::sm = std::make_shared<SmokeManager>();
        GameScr::cam = std::make_shared<Camera>();
        rainPaths(xs, ys);
    }
    void render() override {}
    void dispose() override {
        GameScr::bm.reset();
        GameScr::reset();
        BM::reset();
        Bullet::reset();
        Explosion::reset();
        MM::reset();
        PM::reset();
    }
    // A new shot manager and a fresh terrain.
    void restart() {
        layTerrain();
        GameScr::exs.clear();
        GameScr::sm = std::make_shared<SmokeManager>();
        GameScr::bm = std::make_shared<BM>();
        BM::nOrbit = int32_t(xs.size());
        GameScr::bm->setBullType(0, 0, Bullet::BULL_MISSILE_RAIN_FLAG, xs, ys, 1, 0, {}, {}, 0);
    }
    void tick() {
        if (++CCanvas::gameTick > 10000) CCanvas::gameTick = 0;
        GameScr::bm->update();
        GameScr::cam->update();
        GameScr::sm->update();
        Explosion::updateAll();
    }
    BM::Paths xs, ys;
};

void BM_MissileRain40Ticks(benchmark::State& state) {
    ShotWorld world;
    gdx::NullApplication app(world, benchapp::config("shots", 360, 640));
    app.step();
    size_t holes = 0, projectiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.restart();
        state.ResumeTiming();
        size_t most = 0;
        for (int t = 0; t < 40; ++t) {
            world.tick();
            most = std::max(most, GameScr::bm->bullets.size());
        }
        state.PauseTiming();
        holes = MM::vHoleInfo.size();
        projectiles = most;
        state.ResumeTiming();
    }
    state.counters["holes"] = double(holes);
    state.counters["projectiles_in_flight"] = double(projectiles);
}
BENCHMARK(BM_MissileRain40Ticks)->Unit(benchmark::kMillisecond);

}  // namespace
