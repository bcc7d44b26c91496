// The terrain's pixel work: the land test on a 30-tile 1500 x 800 map (random points, half of them
// on land; through the column index and by scanning every tile), each hole kind's cut into a
// 512 x 512 tile against a plain copy of the bytes its mask covers, and the texture refresh after a
// cut: the 55 x 50 rectangle of the big hole against the whole 512 x 512 tile.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "CLib/Image.h"
#include "GeneratedMasks.h"
#include "gdx/Pixmap.h"
#include "gdx/Texture.h"
#include "map/HoleMasks.h"
#include "map/Terrain.h"

namespace {

constexpr int32_t kLand = int32_t(0xFF8B5A2Bu);
constexpr int32_t kAir = int32_t(HoleMasks::AIR);

// 6 x 5 tiles of 250 x 160 over 1500 x 800, each land in its lower half.
Terrain thirtyTiles() {
    Terrain t;
    t.width = 1500;
    t.height = 800;
    std::vector<int32_t> px(250 * 160, kAir);
    std::fill(px.begin() + 250 * 80, px.end(), kLand);
    for (int32_t i = 0; i < 30; ++i) {
        auto tile = std::make_shared<TerrainTile>(i, (i % 6) * 250, (i / 6) * 160, true);
        tile->index = i;
        tile->setPixels(250, 160, px);
        t.tiles.push_back(std::move(tile));
    }
    return t;
}

// The land test through the terrain's column index (arg 0) and, for comparison in the same run, the
// plain scan of every tile (arg 1).
void BM_LandTest(benchmark::State& state) {
    const Terrain t = thirtyTiles();
    const bool scan = state.range(0) != 0;
    std::mt19937 rng(7);
    std::vector<std::pair<int32_t, int32_t>> points(4096);
    for (auto& p : points) p = {int32_t(rng() % 1500), int32_t(rng() % 800)};
    size_t i = 0;
    int64_t land = 0;
    for (auto _ : state) {
        const auto& [x, y] = points[i++ & 4095];
        const bool l = scan ? Terrain::isLand(t.tiles, x, y) : t.isLand(x, y);
        land += l;
        benchmark::DoNotOptimize(l);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["land_share"] = double(land) / double(state.iterations());
}
BENCHMARK(BM_LandTest)->ArgName("scan")->Arg(0)->Arg(1);

// One bullet type per hole kind.
constexpr int32_t kBulletOfKind[HoleMasks::COUNT] = {2, 1, 11, 0, 10, 9, 6, 7, 25, 3};

void BM_Cut(benchmark::State& state) {
    const int32_t kind = int32_t(state.range(0));
    const HoleMasks m = generatedMasks();
    TerrainTile tile(0, 0, 0, true);
    tile.setPixels(512, 512, std::vector<int32_t>(512 * 512, kLand));
    for (auto _ : state) {
        const bool written = tile.makeHole(256, 256, kBulletOfKind[kind], m);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    state.SetLabel(HoleMasks::fileName(kind));
}
BENCHMARK(BM_Cut)->DenseRange(0, HoleMasks::COUNT - 1);

// The baseline: copying the mask's rectangle of pixels row by row into the tile.
void BM_CopyMaskBytes(benchmark::State& state) {
    const int32_t kind = int32_t(state.range(0));
    const HoleMasks m = generatedMasks();
    const HoleMask& mask = m[kind];
    std::vector<int32_t> tile(512 * 512, kLand);
    for (auto _ : state) {
        for (int32_t r = 0; r < mask.height; ++r)
            std::memcpy(&tile[size_t(256 - mask.height / 2 + r) * 512 + size_t(256 - mask.width / 2)],
                        &mask.pixels[size_t(r * mask.width)], size_t(mask.width) * 4);
        benchmark::DoNotOptimize(tile.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(HoleMasks::fileName(kind));
}
BENCHMARK(BM_CopyMaskBytes)->DenseRange(0, HoleMasks::COUNT - 1);

// Refreshing a tile's texture after the big hole: its 55 x 50 rectangle, or the whole tile.
void BM_TextureRefresh(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    std::vector<int32_t> argb(512 * 512, kLand);
    gdx::Texture texture(gdx::Pixmap(512, 512));
    for (auto _ : state) {
        if (whole)
            Image::updateTexture(texture, argb, 512, 512);
        else
            Image::updateTexture(texture, argb, 512, 512, 228, 231, 55, 50);
        benchmark::ClobberMemory();
    }
    state.SetLabel(whole ? "whole 512x512" : "hole 55x50");
}
BENCHMARK(BM_TextureRefresh)->Arg(0)->Arg(1);

}  // namespace
