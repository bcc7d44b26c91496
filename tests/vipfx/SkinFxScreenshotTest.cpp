// The generated skin packs drawn through the real outfit path from the local server's data: every
// class in the crystal skin (set 20) and the gold skin (set 21) facing both ways, then each layer
// row of the crystal skin alone around an avatar in both facings (three moments of its animation
// over each other), then its world effects (a bullet
// trail, muzzle flashes, an explosion and footprints at successive ages). The frame is saved as
// <build>/skin-avatars.png for a look by eye; the checks read back that every skinned avatar and
// every layer adds pixels to the plain avatar, and that the gold skin draws no layers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "DataPackStore.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "item/Bullet.h"
#include "gdx/VirtualClock.h"
#include "player/CPlayer.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "vipfx/OutfitPacks.h"
#include "vipfx/SkinFx.h"
#include "vipfx/VipFx.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 3;
constexpr int kCellW = 56, kCellH = 64;
constexpr int kColumns = 10;
constexpr int kCrystal = 20, kGold = 21;
// Rows: crystal left, right; gold left, right; the crystal's layer rows alone (two rows a facing);
// the world effects.
constexpr int kRows = 9;
constexpr int kWidth = kCellW * kColumns, kHeight = kCellH * kRows;
constexpr int32_t kSky = 0x2A3550;

bool sky(uint32_t rgb) {
    for (int s : {16, 8, 0})
        if (std::abs(int((rgb >> s) & 255) - int((uint32_t(kSky) >> s) & 255)) > 2) return false;
    return true;
}

std::shared_ptr<PlayerEquip> outfit(int cls, int wings) {
    PlayerEquip::Triples ids{};
    for (int t = 0; t < 5; ++t) ids[size_t(t)] = {int16_t(cls), int16_t(t), int16_t(cls * 100 + t * 10 + 1)};
    ids[4][2] = int16_t(wings);
    return std::make_shared<PlayerEquip>(ids);
}

// One cell: what it draws, with its set's effects and without.
struct Cell {
    int column, row;
    std::function<void(mGraphics&, int x, int y, bool withSet)> draw;
};

}  // namespace

TEST(SkinFxScreenshotTest, SkinnedClassesEveryLayerAloneAndTheWorldEffects) {
    GameStatics::resetAll();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    mGraphics::zoomLevel = kZoom;
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    const fs::path dataDir = localserver::DataPackStore::defaultDir();
    vk2test::loadOutfitPacks(dataDir, kColumns);
    if (HasFatalFailure()) return;
    for (int set : {kCrystal, kGold}) {
        VipFx::loadAtlas(vk2test::readFile(dataDir / "vip" / ("set" + std::to_string(set) + ".skr")),
                         [set](std::shared_ptr<VipFx::Atlas> a) { VipFx::put(set, std::move(a)); });
    }
    for (int i = 0; i < 3; ++i) screen.frame();
    ASSERT_TRUE(VipFx::packs[kCrystal] && VipFx::packs[kCrystal]->skin);
    ASSERT_TRUE(VipFx::packs[kGold] && VipFx::packs[kGold]->skin);
    const auto crystal = VipFx::packs[kCrystal]->skin;
    EXPECT_EQ(crystal->k(), 12);
    EXPECT_EQ(VipFx::packs[kGold]->skin->k(), 2) << "the gold skin's images stop at the gap";
    EXPECT_TRUE(VipFx::packs[kGold]->skin->lop.empty()) << "its layer table has another version";

    std::vector<Cell> cells;
    // The two skins on every class.
    for (int row = 0; row < 4; ++row) {
        const int set = row < 2 ? kCrystal : kGold;
        const int look = row % 2 == 0 ? 0 : 2;
        for (int c = 0; c < kColumns; ++c) {
            auto skinned = outfit(c, 1000 + set), plain = outfit(c, c * 100 + 41);
            cells.push_back({c, row, [skinned, plain, look](mGraphics& g, int x, int y, bool withSet) {
                                 (withSet ? skinned : plain)->paint(g, look, look == 2 ? 1 : 5, x, y);
                             }});
        }
    }
    // Each layer row of the crystal skin alone around a class-0 avatar, facing left then right.
    const auto plain = outfit(0, 41);
    const int32_t phase = 40;
    for (int facing = 0; facing < 2; ++facing) {
        for (size_t r = 0; r < crystal->lop.size(); ++r) {
            if (crystal->lop[r][0] > 6) continue;
            auto one = std::make_shared<SkinFx::Pack>(*crystal);
            one->lop = {crystal->lop[r]};
            // Swarms shown with the most particles a row may have.
            if (one->lop[0][0] == 3) one->lop[0][6] = 24;
            const int look = facing == 0 ? 0 : 2;
            const int n = int(cells.size()) - 40 - facing * 17;
            cells.push_back(
                {n % 9, 4 + facing * 2 + n / 9, [one, plain, look](mGraphics& g, int x, int y, bool withSet) {
                     // Three moments of the animation over each other, so that a layer in
                     // its pause still shows.
                     const int32_t t = SkinFx::tick();
                     for (int32_t dt : {0, 23, 51})
                         if (withSet) SkinFx::layers(g, one.get(), 0, x, y, t + dt, look, false, phase, 0);
                     plain->paint(g, look, 5, x, y);
                     for (int32_t dt : {0, 23, 51})
                         if (withSet) SkinFx::layers(g, one.get(), 0, x, y, t + dt, look, true, phase, 0);
                 }});
        }
    }
    ASSERT_EQ(cells.size(), 40u + 2 * 17) << "seven avatar layers and ten swarms";
    // The world row: a trail, muzzle flashes, an explosion and footprints at successive ages.
    cells.push_back({0, 8, [crystal](mGraphics& g, int x, int y, bool withSet) {
                         if (!withSet) return;
                         Bullet b;
                         for (int i = 0; i < 16; ++i) {
                             b.vipHx[size_t(i)] = float(x - 24 + 3 * i);
                             b.vipHy[size_t(i)] = float(y - 30 + (i - 8) * (i - 8) / 4);
                         }
                         b.vipN = 16;
                         b.x = x + 24;
                         b.y = y - 30 + 16;
                         SkinFx::trail(g, crystal.get(), b);
                     }});
    struct World {
        int column, kind, count, ticks;
    };
    for (const World& w : {World{1, 8, 4, 1}, World{3, 9, 6, 2}, World{7, 10, 2, 10}}) {
        cells.push_back({w.column, 8, [crystal, w](mGraphics& g, int x, int y, bool withSet) {
                             if (!withSet) return;
                             SkinFx::clearWorld();
                             for (int f = 0; f < w.count; ++f) {
                                 const int step = w.kind == 9 ? 30 : 14;
                                 SkinFx::addWorld(crystal, w.kind, x - 20 + step * f, y - 20);
                                 SkinFx::wt[size_t(f)] -= f * w.ticks;
                             }
                             SkinFx::paintWorld(g);
                         }});
    }

    const auto scene = [&cells](bool withSets) {
        return [&cells, withSets](mGraphics& g) {
            for (int row = 0; row < kRows; ++row) {
                g.setColor(0x4A6A3A);
                g.fillRect(0, kCellH * (row + 1) - 12, kWidth, 2, false);
            }
            for (const Cell& c : cells)
                c.draw(g, kCellW / 2 + c.column * kCellW, kCellH * (c.row + 1) - 12, withSets);
        };
    };
    // The animation at a fixed moment, the same in every run.
    screen.app().getClock().setWallMillis(int64_t(1'000'000) * SkinFx::TICK_MS);
    vk2test::CanvasShot shots(screen, kWidth, kHeight, kZoom);
    const gdx::Pixmap plainShot = shots.capture(scene(false), kSky);
    const gdx::Pixmap shot = shots.capture(scene(true), kSky);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("skin-avatars.png"));

    const auto drawn = [](const gdx::Pixmap& p, const Cell& c) {
        int n = 0;
        for (int y = c.row * kCellH; y < (c.row + 1) * kCellH; ++y)
            for (int x = c.column * kCellW; x < (c.column + 1) * kCellW; ++x)
                n += sky(p.getPixel(x * kZoom + 1, y * kZoom + 1) >> 8) ? 0 : 1;
        return n;
    };
    const auto changed = [&shot, &plainShot](const Cell& c) {
        int n = 0;
        for (int y = c.row * kCellH; y < (c.row + 1) * kCellH; ++y)
            for (int x = c.column * kCellW; x < (c.column + 1) * kCellW; ++x)
                n += shot.getPixel(x * kZoom + 1, y * kZoom + 1) !=
                     plainShot.getPixel(x * kZoom + 1, y * kZoom + 1);
        return n;
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
        // Skins recolour the parts and add their layers; the world effects draw on empty ground.
        if (c.row < 8)
            EXPECT_GT(changed(c), 8);
        else
            EXPECT_GT(drawn(shot, c), drawn(plainShot, c) + 8);
    }
    GameStatics::resetAll();
}
