// Decoding of a VIP effect pack with a 512 x 512 atlas, in its two halves: the parse on the calling
// thread (header, description through the JSON reader, image bytes cut out) and the texture task on
// the render thread (PNG decode, power-of-two check, texture, elements, parameters). The atlas is
// noisy pixel art, so that its PNG is as large as a real one.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "gdx/Pixmap.h"
#include "model/VipPackFormat.h"
#include "vipfx/VipFx.h"

namespace {

const std::vector<uint8_t>& pack512() {
    static const std::vector<uint8_t> bytes = [] {
        gdx::Pixmap atlas(512, 512);
        std::mt19937 random(7);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                if (random() % 3 != 0) atlas.drawPixel(x, y, (random() & 0xFFFFFF00u) | 0xFFu);
        // 64 elements of four 64 x 64 frames each, and every parameter of a set.
        std::string el = "{";
        for (int e = 0; e < 64; ++e) {
            el += (e ? ",\"e" : "\"e") + std::to_string(e) + "\":{\"fps\":8,\"f\":[";
            for (int k = 0; k < 4; ++k) {
                const int i = (e * 4 + k) % 64;
                el += (k ? "," : "") + std::string("[") + std::to_string(i % 8 * 64) + "," +
                      std::to_string(i / 8 * 64) + ",64,64,32,60]";
            }
            el += "]}";
        }
        el += "}";
        const std::string json =
            "{\"A\":3,\"el\":" + el +
            ",\"p\":{\"aura\":\"66CCFF\",\"pill\":\"8FDFFF\",\"orb\":[\"FFFFFF\",\"AEE8FF\"],"
            "\"rise\":{\"c\":[\"BFF1FF\"]},\"wing\":{\"amp\":10},\"battle\":{\"glow\":\"66CCFF\","
            "\"rib\":[\"1\",\"2\",\"3\",\"4\"],\"tc\":[\"BFF1FF\"],\"spark\":[\"FFFFFF\"]}}}";
        return vk2vip::writePack(json, atlas.encodePng());
    }();
    return bytes;
}

void BM_VipPackParse(benchmark::State& state) {
    const auto& bytes = pack512();
    for (auto _ : state) benchmark::DoNotOptimize(VipFx::parse(bytes));
    state.counters["pack_kB"] = double(bytes.size()) / 1024;
}
BENCHMARK(BM_VipPackParse)->Unit(benchmark::kMillisecond);

void BM_VipPackTextures(benchmark::State& state) {
    const auto parsed = VipFx::parse(pack512());
    for (auto _ : state) benchmark::DoNotOptimize(VipFx::build(*parsed));
}
BENCHMARK(BM_VipPackTextures)->Unit(benchmark::kMillisecond);

}  // namespace
