// Loads arbitrary bytes as a VIP set's effect pack (a "VPK" pack or a skin pack; the corpus starts
// from the generated ones) and draws with it as the game does, for thirty frames on the headless
// backend: the layers, costume pieces and aura of an avatar of each facing, the class and the
// animation frame changing every frame, and in the world a projectile's muzzle burst, trail and
// explosion and a walker's footprints. A pack must be refused or drawn: never a crash, a hang,
// undefined behaviour or an allocation out of proportion to the screen, whatever it declares.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "gdx/ApplicationListener.h"
#include "gdx/Gl.h"
#include "gdx/HeadlessApplication.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "item/Bullet.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "vipfx/VipFx.h"

namespace {

constexpr int kSide = 160;
constexpr int kFrames = 30;
constexpr int32_t kSet = 1;

// Runs whatever the input hands it as the frame's drawing.
class Listener final : public gdx::ApplicationListener {
public:
    void render() override {
        if (draw) draw();
    }
    std::function<void()> draw;
};

// A base pack of the sprites the effects draw by name, each a white 8 x 8 frame.
std::shared_ptr<VipFx::Atlas> basePack() {
    gdx::Pixmap white(8, 8);
    white.setColor(0xFFFFFFFFu);
    white.fill();
    const std::vector<uint8_t> png = white.encodePng();
    std::string el;
    for (const char* name : {"dot", "line", "bar", "ring", "smoke", "puff", "shard", "star", "ember"})
        el += std::string(el.empty() ? "" : ",") + "\"" + name + "\":{\"f\":[[0,0,8,8,4,4]]}";
    const std::string json = "{\"el\":{" + el + "}}";
    std::vector<uint8_t> bytes = {'V', 'P', 'K', 0, 0, 0, uint8_t(json.size() >> 8), uint8_t(json.size())};
    bytes.insert(bytes.end(), json.begin(), json.end());
    for (int s = 24; s >= 0; s -= 8) bytes.push_back(uint8_t(png.size() >> s));
    bytes.insert(bytes.end(), png.begin(), png.end());
    return VipFx::build(*VipFx::parse(bytes));
}

std::shared_ptr<PlayerEquip> outfit(int8_t glass, int32_t aura) {
    auto o = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
    for (auto& e : o->equips) {
        e = std::make_shared<Equip>();
        e->glass = glass;
    }
    o->equips[4]->id = int16_t(VipFx::MARKER + kSet);
    o->aura = aura;
    return o;
}

struct Screen {
    Listener listener;
    std::unique_ptr<gdx::HeadlessApplication> app;
    gdx::OrthographicCamera camera;
    std::unique_ptr<gdx::SpriteBatch> batch;
    std::shared_ptr<VipFx::Atlas> base;

    Screen() {
        gdx::ApplicationConfig config;
        config.width = kSide;
        config.height = kSide;
        // Nothing is read or written there: the pack is handed over directly.
        config.dataDir = std::filesystem::temp_directory_path() / "vk2-vip-draw-fuzz";
        app = std::make_unique<gdx::HeadlessApplication>(listener, std::move(config));
        camera.setToOrtho(true, float(kSide), float(kSide));
        batch = std::make_unique<gdx::SpriteBatch>();
        base = basePack();
    }

    // One frame that draws `paint` between the drawing object's begin and end.
    void frame(const std::function<void(mGraphics&)>& paint) {
        listener.draw = [&] {
            gdx::gl::glClearColor(0, 0, 0, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            batch->setProjectionMatrix(camera.combined);
            mGraphics g(*batch);
            g.begin();
            paint(g);
            g.end();
        };
        app->step();
        listener.draw = nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Screen screen;
    VipFx::reset();
    VipFx::rng.setSeed(1);
    VipFx::base = screen.base;
    VipFx::has[kSet] = true;
    mGraphics::zoomLevel = 1;
    // The texture work and the completion run in the next frame, as in the game.
    VipFx::loadAtlas(std::vector<uint8_t>(data, data + size),
                     [](std::shared_ptr<VipFx::Atlas> atlas) { VipFx::put(kSet, std::move(atlas)); });
    screen.frame([](mGraphics&) {});
    if (!VipFx::packs[kSet]) return 0;

    PM::p.assign(
        1, std::make_shared<CPlayer>(0, int8_t(0), 20, 120, false, CPlayer::RIGHT, 0, outfit(0, 0), 100));
    Bullet shot;
    shot.whoShot = 0;
    for (int f = 0; f < kFrames; ++f) {
        const auto avatar = outfit(int8_t(f % 10), 1 + f % 7);
        const int32_t frame = f % 7;  // 6 has no pose row nor costume frame
        CPlayer& walker = *PM::p[0];
        walker.x = 20 + 4 * f;
        shot.x = 10 + 5 * f;
        shot.y = 40 + (f * f) / 20;
        if (f < 20) VipFx::bulletStep(shot);
        if (f == 20) VipFx::bulletBoom(shot);
        screen.frame([&](mGraphics& g) {
            for (const int32_t look : {0, 2}) {
                const int32_t x = look == 0 ? 50 : 110, y = 100;
                VipFx::paintBack(g, *avatar, look, frame, x, y);
                for (int32_t slot = 0; slot < 5; ++slot) VipFx::part(g, *avatar, slot, look, frame, x, y);
                VipFx::paintFront(g, *avatar, look, frame, x, y);
            }
            VipFx::step(walker, walker.x, walker.y, true);
            if (f < 20) {
                VipFx::bulletUnder(g, shot);
                VipFx::bulletOver(g, shot);
            }
            VipFx::paintWorld(g);
        });
    }
    PM::p.clear();
    return 0;
}
