// How many tinted, rotated 32x32 sprites the batch draws per second on a 720x1280 headless target
// (the software renderer: the slowest path the game can take), and the same for upright sprites,
// which go through the exact copy path.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "gdx/ApplicationListener.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/ScreenUtils.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"

namespace {

void drawSprites(benchmark::State& state, bool rotated) {
    gdx::ApplicationListener listener;
    gdx::ApplicationConfig config;
    config.width = 720;
    config.height = 1280;
    config.dataDir = std::filesystem::temp_directory_path() / "vk2-bench";
    gdx::HeadlessApplication app(listener, config);
    app.step();

    gdx::Pixmap pixels(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels.drawPixel(
                x, y, (x + y) % 7 == 0 ? 0x00000000u : 0xE0A040FFu ^ static_cast<uint32_t>(x * y) << 8);
    gdx::Texture texture(pixels);
    gdx::SpriteBatch batch;
    gdx::OrthographicCamera camera;
    camera.setToOrtho(true, 720, 1280);
    const int count = static_cast<int>(state.range(0));

    for (auto _ : state) {
        batch.setProjectionMatrix(camera.combined);
        batch.begin();
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>((i * 37) % 688), y = static_cast<float>((i * 53) % 1248);
            batch.setColor(1.0f, 0.5f + 0.5f * static_cast<float>(i % 2), 0.8f, 0.9f);
            batch.draw(texture, x, y, 16, 16, 32, 32, 1, 1, rotated ? static_cast<float>(i % 360) + 0.5f : 0,
                       0, 0, 32, 32, false, true);
        }
        batch.end();
        // Reading one pixel back makes the renderer finish the queued work inside the timing.
        benchmark::DoNotOptimize(gdx::ScreenUtils::getFrameBufferPixmap(0, 0, 1, 1));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TintedRotatedSprites(benchmark::State& state) {
    drawSprites(state, true);
}
void BM_TintedUprightSprites(benchmark::State& state) {
    drawSprites(state, false);
}

}  // namespace

BENCHMARK(BM_TintedRotatedSprites)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TintedUprightSprites)->Arg(1000)->Unit(benchmark::kMillisecond);
