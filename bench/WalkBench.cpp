// The roster's logic ticks in the catch-up case at the highest match speed: one frame runs 40
// ticks, with 8 combatants walking over a hilly 30-tile terrain (climbing its slopes, stopped by
// its walls) and falling into its pits. Goal: the 40 ticks within 4 ms (Release).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/GameStatics.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/GameSpeed.h"
#include "model/Walk.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

namespace {

constexpr int32_t kTile = 100;
constexpr int32_t kColumns = 10;
constexpr int32_t kRows = 3;

// The ground's top at x: rolling hills with steps and three pits.
int32_t groundAt(int32_t x) {
    if (x % 250 >= 120 && x % 250 < 140) return kRows * kTile - 20;  // a deep pit
    const auto hills = static_cast<int32_t>(40.0 * std::sin(x / 60.0));
    const int32_t steps = (x / 90) % 2 == 0 ? 0 : 7;  // a wall every 90 pixels, too high to climb
    return 170 + hills - steps;
}

void buildTerrain() {
    MM::maps.clear();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            auto tile = std::make_shared<CMap>(r * kColumns + c, c * kTile, r * kTile, nullptr, true);
            std::vector<int32_t> px(size_t(kTile * kTile), 0);
            for (int32_t y = 0; y < kTile; ++y)
                for (int32_t x = 0; x < kTile; ++x)
                    if (r * kTile + y >= groundAt(c * kTile + x)) px[size_t(y * kTile + x)] = int32_t(0xFF6B4A2F);
            tile->setPixels(kTile, kTile, px);
            MM::maps.push_back(tile);
        }
    }
    MM::mapWidth = kColumns * kTile;
    MM::mapHeight = kRows * kTile;
}

void BM_FortyTicksEightCombatants(benchmark::State& state) {
    GameStatics::resetAll();
    buildTerrain();
    CPlayer::angleLock.assign(27, 10);
    GameSpeed::tenths = GameSpeed::MAX;
    PM::MAX_PLAYER = 8;
    PM::init();
    for (int i = 0; i < 8; ++i) {
        const int32_t x = 60 + i * 115;
        PM::p[size_t(i)] = std::make_shared<CPlayer>(i, int8_t(i), x, 0, i != 0, i % 2 ? CPlayer::LEFT : CPlayer::RIGHT,
                                                     int8_t(i % 10), nullptr, 1000);
    }
    GameScr::myIndex = 0;
    PM::curP = 0;
    for (int t = 0; t < 300; ++t) PM::update();  // everyone settles

    int64_t round = 0;
    for (auto _ : state) {
        // The remote walkers head somewhere new; two are dropped from the sky again; the local
        // player gets a fresh allowance and steps owed by the hold-to-walk pacing.
        for (int i = 1; i < 8; ++i) {
            auto& c = *PM::p[size_t(i)];
            c.nextx = (c.x + (round % 2 ? -90 : 90) + MM::mapWidth) % MM::mapWidth;
            c.isMove = true;
            c.tMove = 0;
        }
        for (int i : {3, 6}) {
            auto& c = *PM::p[size_t(i)];
            c.y = 0;
            c.falling = true;
        }
        auto& me = *PM::p[0];
        me.movePoint = 0;
        Walk::walker = PM::p[0];
        Walk::walkDir = round % 2 ? CPlayer::LEFT : CPlayer::RIGHT;
        Walk::due = Walk::MAX_DUE;
        Walk::beginTicks(GameSpeed::MAX_TICKS);
        for (int t = 0; t < GameSpeed::MAX_TICKS; ++t) {
            Walk::tick();
            PM::update();
        }
        benchmark::DoNotOptimize(me.x);
        ++round;
    }
    GameStatics::resetAll();
}
BENCHMARK(BM_FortyTicksEightCombatants)->Unit(benchmark::kMicrosecond);

}  // namespace
