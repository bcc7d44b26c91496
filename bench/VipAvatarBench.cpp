// Eight VIP avatars at 720x1280 (zoom 2), each with an aura (levels 1 to 7 in turn), set 1's
// circle, bars and flapping wings, 6 orbs and 14 rising embers: the layers behind and in front of
// the body as a battle frame draws them (VipFx::paintBack and paintFront around each avatar). Two
// backends: the null backend (the game's own work, nothing rasterised) and the headless software
// renderer (the frame cleared and drawn). Compare with the battle budget: game work within 1 ms a
// frame on the null backend, a software frame within 5 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameStatics.h"
#include "gdx/ApplicationListener.h"
#include "gdx/Gl.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/NullApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/ScreenUtils.h"
#include "gdx/SpriteBatch.h"
#include "vipfx/VipFx.h"

namespace {

constexpr int W = 720, H = 1280, ZOOM = 2;
constexpr int kAvatars = 8;
constexpr int kSet = 1;

std::vector<uint8_t> packFile(const std::string& name) {
#ifdef VK2_DEFAULT_RES_DIR
    const std::filesystem::path dir = std::filesystem::path(VK2_DEFAULT_RES_DIR) / "server" / "vip";
#else
    const std::filesystem::path dir = std::filesystem::path("res") / "server" / "vip";
#endif
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AvatarFrame final : public gdx::ApplicationListener {
public:
    void create() override {
        GameStatics::resetAll();
        mGraphics::zoomLevel = ZOOM;
        VipFx::loadAtlas(packFile("base.vpk"),
                         [](std::shared_ptr<VipFx::Atlas> a) { VipFx::base = std::move(a); });
        VipFx::loadAtlas(packFile("set1.vpk"), [](std::shared_ptr<VipFx::Atlas> a) {
            // The counts the figure is asked for: 6 orbs and 14 rising particles.
            a->orbN = 6;
            a->riseN = 14;
            VipFx::put(kSet, std::move(a));
        });
        for (int i = 0; i < kAvatars; ++i) {
            auto o = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
            for (auto& e : o->equips) {
                e = std::make_shared<Equip>();
                e->glass = int8_t(i);
            }
            o->equips[4]->id = int16_t(VipFx::MARKER + kSet);
            o->aura = 1 + i % 7;
            outfits.push_back(std::move(o));
        }
        batch = std::make_unique<gdx::SpriteBatch>();
        g = std::make_unique<mGraphics>(*batch);
        camera.setToOrtho(true, W, H);
        camera.update();
    }

    void render() override {
        gdx::gl::glClearColor(0.1f, 0.15f, 0.25f, 1);
        gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
        batch->setProjectionMatrix(camera.combined);
        g->begin();
        for (int i = 0; i < kAvatars; ++i) {
            const PlayerEquip& o = *outfits[size_t(i)];
            const int32_t x = 40 + 40 * i, y = 500, look = i % 2 == 0 ? 0 : 2;
            VipFx::paintBack(*g, o, look, 5, x, y);
            VipFx::paintFront(*g, o, look, 5, x, y);
        }
        g->end();
    }

    void dispose() override {
        g.reset();
        batch.reset();
        outfits.clear();
        GameStatics::resetAll();
    }

    std::vector<std::shared_ptr<PlayerEquip>> outfits;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::unique_ptr<mGraphics> g;
    gdx::OrthographicCamera camera;
};

template <typename App>
void avatarFrames(benchmark::State& state) {
    AvatarFrame listener;
    gdx::ApplicationConfig config = benchapp::config("vip-avatars", W, H);
    config.limitFrameRate = false;
    std::unique_ptr<App> app;
    try {
        app = std::make_unique<App>(listener, config);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The packs' textures are made by tasks of the first frames.
    for (int i = 0; i < 4; ++i) app->step();
    if (!VipFx::base || !VipFx::packs[kSet]) {
        state.SkipWithError("the generated VIP packs were not found");
        app->shutdown();
        return;
    }
    for (auto _ : state) {
        app->step();
        benchapp::finishFrame();
    }
    state.counters["avatars"] = kAvatars;
    app->shutdown();
}

void BM_VipAvatars_Null(benchmark::State& state) {
    avatarFrames<gdx::NullApplication>(state);
}
void BM_VipAvatars_Software(benchmark::State& state) {
    avatarFrames<gdx::HeadlessApplication>(state);
}

}  // namespace

BENCHMARK(BM_VipAvatars_Null)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VipAvatars_Software)->Unit(benchmark::kMillisecond);
