// Every character class in the sample VIP sets, facing both ways, and an aura strip of levels 1 to
// 7, drawn through the real outfit path from the local server's data: the frame is saved as
// <build>/vip-avatars.png for a look by eye. The checks read back that every set avatar shows more
// than the same avatar without its set, and every aura its level's colours.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "model/Font.h"
#include "player/CPlayer.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "vipfx/OutfitPacks.h"
#include "vipfx/VipFx.h"

namespace fs = std::filesystem;

namespace {

// The canvas has three device pixels to a logical unit. The odd value gives each unit a middle
// pixel, which count samples at offset 1.
constexpr int kZoom = 3;
constexpr int kCellW = 56, kCellH = 64;
constexpr int kClasses = 10;
// Rows: set 1 facing left and right, set 2 facing left and right, the aura strip.
constexpr int kRows = 5;
constexpr int kWidth = kCellW * kClasses, kHeight = kCellH * kRows;
constexpr int32_t kSky = 0x2A3550;

// Compares the red, green and blue bytes one by one and lets each differ by at most 2. Both values
// are 0xRRGGBB, so a caller must shift the alpha byte out first.
bool near(uint32_t got, int32_t want) {
    for (int s : {16, 8, 0})
        if (std::abs(int((got >> s) & 255) - int((uint32_t(want) >> s) & 255)) > 2) return false;
    return true;
}

// One avatar to draw: look is 0 or 2 for the two facings, x is the middle of its cell and y the
// line it stands on, 12 units above the cell's bottom.
struct Avatar {
    std::shared_ptr<PlayerEquip> outfit;
    int32_t look, x, y, row;
};

}  // namespace

TEST(VipAvatarScreenshotTest, EveryClassInBothSetsBothWaysAndTheAuraLevels) {
    GameStatics::resetAll();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    mGraphics::zoomLevel = kZoom;
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    const fs::path dataDir = localserver::DataPackStore::defaultDir();
    vk2test::loadOutfitPacks(dataDir, kClasses);
    // A fatal assertion inside a helper ends only that helper, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;
    for (int set : {1, 2}) {
        VipFx::loadAtlas(vk2test::readFile(dataDir / "vip" / ("set" + std::to_string(set) + ".vpk")),
                         [set](std::shared_ptr<VipFx::Atlas> a) { VipFx::put(set, std::move(a)); });
    }
    // The loaded atlases are handed over through callbacks; these frames let them arrive before
    // the assertions look.
    for (int i = 0; i < 5; ++i) screen.frame();
    ASSERT_TRUE(VipFx::base);
    ASSERT_TRUE(VipFx::packs[1]);
    ASSERT_TRUE(VipFx::packs[2]);

    std::vector<Avatar> all;
    for (int row = 0; row < kRows; ++row) {
        for (int k = 0; k < kClasses; ++k) {
            const bool strip = row == 4;
            // The strip fills seven of the ten cells, with aura levels 1 to 7.
            if (strip && k >= 7) break;
            PlayerEquip::Triples ids{};
            for (int t = 0; t < 5; ++t)
                ids[size_t(t)] = {int16_t(k), int16_t(t), int16_t(k * 100 + t * 10 + 1)};
            // The set hangs on the third value of slot 4: rows 0 and 1 get 1001, rows 2 and 3 get
            // 1002. The strip keeps the ordinary value, such as 341 for class 3.
            if (!strip) ids[4][2] = int16_t(1000 + 1 + row / 2);
            auto outfit = std::make_shared<PlayerEquip>(ids);
            for (const auto& piece : outfit->equips) ASSERT_TRUE(piece) << "class " << k;
            outfit->aura = strip ? k + 1 : 0;
            // Class 2 in row 1 faces 2 and stands at x = 28 + 112 = 140, y = 128 - 12 = 116.
            all.push_back({outfit, strip || row % 2 == 0 ? 0 : 2, kCellW / 2 + k * kCellW,
                           kCellH * (row + 1) - 12, row});
        }
    }
    const auto scene = [&all](bool withSets) {
        return [&all, withSets](mGraphics& g) {
            for (int row = 0; row < kRows; ++row) {
                g.setColor(0x4A6A3A);
                g.fillRect(0, kCellH * (row + 1) - 12, kWidth, 2, false);
            }
            for (const Avatar& a : all) {
                const auto keep = a.outfit->equips[4];
                if (!withSets && a.row < 4)
                    a.outfit->equips[4] = PlayerEquip::createEquip(keep->glass, 4, keep->glass * 100 + 41);
                // The standing frame 5 of the room; a walking frame for the other facing.
                a.outfit->paint(g, a.look, a.look == 2 ? 1 : 5, a.x, a.y);
                a.outfit->equips[4] = keep;
            }
        };
    };
    vk2test::CanvasShot shots(screen, kWidth, kHeight, kZoom);
    for (int i = 0; i < 3; ++i) shots.frame(scene(true), kSky);
    // Both captures hold the same ground and outfits and differ in slot 4 of the first four rows.
    const gdx::Pixmap plain = shots.capture(scene(false), kSky);
    const gdx::Pixmap shot = shots.capture(scene(true), kSky);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("vip-avatars.png"));

    // Takes one sample per logical unit, 56 x 64 to a cell, and shifts the alpha byte away before
    // the test.
    const auto count = [](const gdx::Pixmap& p, int x0, int y0, const std::function<bool(uint32_t)>& pred) {
        int n = 0;
        for (int y = y0; y < y0 + kCellH; ++y)
            for (int x = x0; x < x0 + kCellW; ++x)
                n += pred(p.getPixel(x * kZoom + 1, y * kZoom + 1) >> 8) ? 1 : 0;
        return n;
    };
    for (const Avatar& a : all) {
        const int x0 = a.x - kCellW / 2, y0 = kCellH * a.row;
        SCOPED_TRACE("row " + std::to_string(a.row) + " x " + std::to_string(a.x));
        if (a.row < 4) {
            // The ground strip counts as drawn too, but equally in both pictures, so it cancels
            // out of the comparison.
            const auto drawn = [](uint32_t rgb) { return !near(rgb, kSky); };
            EXPECT_GT(count(shot, x0, y0, drawn), count(plain, x0, y0, drawn) + 60)
                << "the set adds its layers";
        } else {
            // Levels start at 1 and the palette table at 0.
            const auto& pal = VipFx::AURA[size_t(a.outfit->aura - 1)];
            EXPECT_GT(
                count(shot, x0, y0, [&pal](uint32_t rgb) { return near(rgb, pal[0]) || near(rgb, pal[1]); }),
                20);
        }
    }
    GameStatics::resetAll();
}
