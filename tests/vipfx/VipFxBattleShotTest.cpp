// Screenshots of the battle effects of the generated sample sets, drawn as a battle draws them: the
// projectile hooks once per logic step (30 a second), the world layer and the bullet's own layers
// once per rendered frame (60 a second) on the headless backend's virtual clock.
// - "vip-battle.png": two shots of the knight's set (set 2) over a strip of ground; the first has
//   just burst into its thunder explosion, the second flies with its ribbon and shard trail.
// - "vip-booms.png": the explosion of each sample set, 0.13 s after the burst, with its style.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameStatics.h"
#include "base/DeviceFacts.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "item/Bullet.h"
#include "model/Font.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "vipfx/VipFx.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int kZoom = 2;
constexpr int32_t kSky = 0x1C2436;

Bytes generated(const std::string& name) {
    const char* res = std::getenv("VK2_RES_DIR");
    std::ifstream in(fs::path(res ? res : "res") / "server" / "vip" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VipBattleShotTest : public testing::Test {
protected:
    VipBattleShotTest() {
        GameStatics::resetAll();
        base::DeviceFacts::kind = base::DeviceFacts::IOS;  // fonts from the resources
        mGraphics::zoomLevel = kZoom;
        VipFx::rng.setSeed(3);
        gdx::Clock::setCurrent(clock);
    }
    ~VipBattleShotTest() override { GameStatics::resetAll(); }

    // Loads the base pack and the sample sets 1 to 7 into the cache.
    void loadSets() {
        VipFx::loadAtlas(generated("base.vpk"), [](auto a) { VipFx::base = a; });
        for (int s = 1; s <= 7; ++s)
            VipFx::loadAtlas(generated("set" + std::to_string(s) + ".vpk"),
                             [s](auto a) { VipFx::packs[size_t(s)] = a; });
        screen.frame();
        ASSERT_TRUE(VipFx::base);
        for (int s = 1; s <= 7; ++s) ASSERT_TRUE(VipFx::packs[size_t(s)]) << s;
    }
    // Seat s holds a combatant wearing set s.
    static void seatSets() {
        PM::p.assign(8, nullptr);
        for (int s = 1; s <= 7; ++s) {
            auto outfit = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
            for (auto& e : outfit->equips) e = std::make_shared<Equip>();
            outfit->equips[4]->id = int16_t(VipFx::MARKER + s);
            PM::p[size_t(s)] =
                std::make_shared<CPlayer>(0, int8_t(s), 0, 0, false, CPlayer::RIGHT, 0, outfit, 100);
        }
    }
    static void paintBullet(mGraphics& g, Bullet& b) {
        VipFx::bulletUnder(g, b);
        g.setColor(0x202020);
        g.fillRect(b.x - 2, b.y - 2, 4, 4, false);
        VipFx::bulletOver(g, b);
    }
    static int lit(const gdx::Pixmap& shot, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                n += (shot.getPixel(x * kZoom, y * kZoom) >> 8) != uint32_t(kSky);
        return n;
    }

    // One rendered frame, 1/60 s after the last.
    void frame(vk2test::CanvasShot& shots, const vk2test::CanvasShot::Scene& scene) {
        clock->advanceNanos(1'000'000'000 / 60);
        shots.frame(scene, kSky);
    }
    gdx::Pixmap capture(vk2test::CanvasShot& shots, const vk2test::CanvasShot::Scene& scene) {
        clock->advanceNanos(1'000'000'000 / 60);
        return shots.capture(scene, kSky);
    }

    static constexpr int W = 320, H = 200;
    vk2test::HeadlessFixture screen{W * kZoom, H * kZoom};
    std::shared_ptr<gdx::VirtualClock> clock = std::make_shared<gdx::VirtualClock>();
};

TEST_F(VipBattleShotTest, ARibbonATrailAndAThunderBoom) {
    loadSets();
    seatSets();
    ASSERT_EQ(VipFx::packs[2]->boom, "thunder");
    // Two shots along one arc from (30, 150) to (290, 150), 40 logic steps long; the second leaves
    // 14 steps after the first. The first bursts on landing; the picture is taken 5 frames later.
    const auto at = [](int k, Bullet& b) {
        const float u = float(k) / 40;
        b.x = int32_t(std::lround(30 + 260 * u));
        b.y = int32_t(std::lround(150 - 480 * u * (1 - u)));
    };
    Bullet first, second;
    first.whoShot = second.whoShot = 2;
    const auto scene = [&](mGraphics& g) {
        g.setColor(0x4A3A28);
        g.fillRect(0, 152, W, H - 152, false);
        g.setColor(0x5E8A3A);
        g.fillRect(0, 150, W, 3, false);
        VipFx::paintWorld(g);
        if (!first.removed) paintBullet(g, first);
        paintBullet(g, second);
    };
    vk2test::CanvasShot shots(screen, W, H, kZoom);
    for (int k = 0; k <= 40; ++k) {
        at(k, first);
        VipFx::bulletStep(first);
        if (k >= 14) {
            at(k - 14, second);
            VipFx::bulletStep(second);
        }
        if (k == 40) {
            VipFx::bulletBoom(first);
            first.removed = true;
        }
        frame(shots, scene);
        frame(shots, scene);
    }
    for (int i = 0; i < 4; ++i) frame(shots, scene);
    const gdx::Pixmap shot = capture(shots, scene);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("vip-battle.png"));

    EXPECT_GT(lit(shot, 270, 120, 40, 30), 200) << "the explosion where the first shot landed";
    EXPECT_GT(lit(shot, second.x - 40, second.y - 20, 36, 40), 80) << "the ribbon behind the second";
    EXPECT_EQ(lit(shot, 0, 0, 40, 40), 0) << "the sky away from the shots";
    int bolts = 0;
    for (int i = 0; i < VipFx::np; ++i) bolts += VipFx::kind[size_t(i)] == VipFx::K_BOLT;
    EXPECT_EQ(bolts, 7);
}

TEST_F(VipBattleShotTest, EveryExplosionStyleOfTheSampleSets) {
    loadSets();
    seatSets();
    constexpr int kCell = 80;
    std::vector<Bullet> shots(8);
    const auto scene = [&](mGraphics& g) {
        VipFx::paintWorld(g);
        for (int s = 1; s <= 7; ++s) {
            const int x = ((s - 1) % 4) * kCell, y = ((s - 1) / 4) * 100;
            Font::smallFont.drawString(g, std::to_string(s) + " " + VipFx::packs[size_t(s)]->boom, x + 3,
                                       y + 3, Font::LEFT, false);
        }
    };
    vk2test::CanvasShot canvas(screen, W, H, kZoom);
    for (int s = 1; s <= 7; ++s) {
        Bullet& b = shots[size_t(s)];
        b.whoShot = int8_t(s);
        b.x = ((s - 1) % 4) * kCell + kCell / 2;
        b.y = ((s - 1) / 4) * 100 + 55;
        VipFx::bulletBoom(b);
    }
    for (int i = 0; i < 7; ++i) frame(canvas, scene);
    const gdx::Pixmap shot = capture(canvas, scene);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("vip-booms.png"));
    for (int s = 1; s <= 7; ++s) {
        SCOPED_TRACE(s);
        EXPECT_GT(lit(shot, shots[size_t(s)].x - 20, shots[size_t(s)].y - 20, 40, 40), 300);
    }
}

}  // namespace
