// The character, level and equipment screens drawn at zoom 2 on the headless backend from the local
// server's data (sprites, equipment catalogue, class sheets): an owned class with its stats, a
// locked class with its lock and prices, the level screen with pending points, and the equipment
// screen with a worn outfit, rarity frames and green and red comparison digits. Each frame is saved
// in the build tree (character-owned.png, character-strong.png, character-locked.png, level-points.png,
// equipment.png) for a look by eye; the checks read a few pixels back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "DataPackStore.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Pixmap.h"
#include "item/Bullet.h"
#include "model/Font.h"
#include "model/PlayerInfo.h"
#include "player/CPlayer.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/LevelScreen.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/ScreenCamera.h"
#include "screen/ServerArt.h"
#include "screen/UiTestCanvas.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kW = 360;
constexpr int kH = 640;

class CharacterScreensScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path packs = localserver::DataPackStore::defaultDir();
        Font::reset();
        mGraphics::reset();
        screen = std::make_unique<vk2test::HeadlessFixture>(kW * kZoom, kH * kZoom);
        ui = std::make_unique<vk2test::UiTestCanvas>(kW, kH);
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        mGraphics::zoomLevel = kZoom;
        GameScr::reset();

        ASSERT_TRUE(vk2test::loadServerArt(packs, true));

        auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        me->IDDB = 5;
        me->name = "Vorq";
        me->gun = 2;
        me->xu = 1'234'500;
        me->luong = 320;
        me->level2 = 12;
        me->level2Percen = 34;
        me->exp = 340;
        me->nextExp = 1000;
        me->point = 6;
        me->ability = {120, 45, 30, 12, 8};
        for (int c = 0; c < 10; ++c)
            for (int t = 0; t < 5; ++t)
                me->equipID[size_t(c)][size_t(t)] = int16_t(c * 100 + t * 10 + (c + t) % 2);
        me->getMyEquip(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        CCanvas::menuScr->show();
    }

    // Steps the canvas (slides settle, avatars glide), then takes the frame and saves it.
    gdx::Pixmap shoot(const std::string& file, int steps = 30) {
        return camera().shoot(*ui->canvas, file, steps, true);
    }
    bool near(const gdx::Pixmap& shot, int x, int y, uint32_t rgb) const { return camera().near(shot, x, y, rgb); }
    vk2test::ScreenCamera camera() const { return {*screen, kW, kH, kZoom}; }

    std::unique_ptr<vk2test::HeadlessFixture> screen;
    std::unique_ptr<vk2test::UiTestCanvas> ui;
};

TEST_F(CharacterScreensScreenshot, OwnedAndLockedClasses) {
    ChangePlayerCSr::isUnlock = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    ChangePlayerCSr::gunXu = {0, 0, 0, 8000, 9000, 10000, 11000, 12000, 13000, 14000};
    ChangePlayerCSr::gunLuong = {0, 0, 0, 35, 40, -1, 50, 55, 60, 65};
    ChangePlayerCSr::number = {1, 2, 1, 3, 1, 2, 1, 1, 2, 1};
    ChangePlayerCSr::power = {20, 24, 28, 18, 30, 22, 26, 32, 34, 35};
    Bullet::BULLset_WIND_AFFECT = {60, 40, 70, 90, 30, 50, 80, 20, 10, 100};
    auto chars = CCanvas::changePScr = std::make_shared<ChangePlayerCSr>();
    chars->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));

    const gdx::Pixmap owned = shoot("character-owned.png");
    EXPECT_TRUE(chars->isShowInfo);
    // The damage bar: 28 of 35 is 36 of 46 pixels in orange, then the grey track.
    const int x = kW / 2 - 60 + 72, y = kH / 2 - 4 + 38 + 2 + 3;
    EXPECT_TRUE(near(owned, x + 1, y, 0xFF7600));
    EXPECT_TRUE(near(owned, x + 35, y, 0xFF7600));
    EXPECT_TRUE(near(owned, x + 37, y, 0x4A4A4A));
    // A rating past the top of its scale fills the track and stays inside the black frame.
    ChangePlayerCSr::power[2] = 60;
    CCanvas::changePScr = chars = std::make_shared<ChangePlayerCSr>();
    chars->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    const gdx::Pixmap strong = shoot("character-strong.png");
    EXPECT_TRUE(near(strong, x + 45, y, 0xFF7600));
    EXPECT_TRUE(near(strong, x + 47, y, 0x000000));
    EXPECT_FALSE(near(strong, x + 49, y, 0xFF7600));

    // Class 5: locked, not sold for luong; its stats never show.
    chars->nextPlayer();
    chars->nextPlayer();
    chars->nextPlayer();
    const gdx::Pixmap locked = shoot("character-locked.png");
    EXPECT_EQ(ChangePlayerCSr::curMenu, 5);
    EXPECT_FALSE(chars->isShowInfo);
    EXPECT_FALSE(near(locked, x + 1, y, 0xFF7600));
}

TEST_F(CharacterScreensScreenshot, LevelScreenWithPendingPoints) {
    auto level = CCanvas::levelScreen = std::make_shared<LevelScreen>();
    level->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    level->select = 1;
    level->doUp();
    level->doUp();
    level->select = 3;
    level->doUp();
    const gdx::Pixmap shot = shoot("level-points.png");
    EXPECT_EQ(level->available(), 3);
    // The value boxes of the five rows, one every 30 pixels.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(
            near(shot, level->xPaint + 15 + 98 - 15 + 1, level->yPaint + 57 + 30 * i - 33 + 1, 0x17393E))
            << "row " << i;
}

TEST_F(CharacterScreensScreenshot, EquipmentWithWornOutfitRarityAndComparison) {
    auto piece = [](int32_t key, int8_t type, int16_t id, const std::string& name,
                    std::array<int64_t, 5> ability) {
        auto e = PlayerEquip::createEquip(2, type, id);
        e->dbKey = key, e->glass = 2, e->date = 30, e->slot = 1, e->name = name, e->inv_ability = ability;
        return e;
    };
    auto& me = *TerrainMidlet::myInfo;
    // Worn: the gun, the hat and the armour; the grid holds the rarity tiers, an expired piece and
    // a second armour with more strength and less defence than the worn one.
    auto expired = piece(807, 3, 230, "Kính cũ", {0, 0, 0, 1, 0});
    expired->date = 0;
    EquipScreen::inventory = {
        piece(801, 2, 220, "Giáp bạc", {0, 2, 8, 0, 0}),
        piece(802, 2, 221, "Giáp Kim Cương", {0, 9, 3, 0, 0}),
        piece(803, 0, 200, "Súng hoàng kim", {0, 5, 0, 0, 0}),
        piece(804, 1, 211, "Mũ Vàng", {3, 0, 0, 0, 0}),
        piece(805, 4, 240, "Cánh +12", {0, 0, 0, 0, 4}),
        piece(806, 1, 210, "Mũ bạch kim", {2, 0, 0, 0, 0}),
        expired,
    };
    me.dbKey = {803, 804, 801, -1, -1};
    auto equip = CCanvas::equipScreen;
    equip->init();
    equip->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    equip->select = 1;
    equip->seeNextAttribute();
    const gdx::Pixmap shot = shoot("equipment.png");
    // Strength rises by 7, defence falls by 5.
    EXPECT_EQ(me.UpOrDown1[1], PlayerInfo::GREEN);
    EXPECT_EQ(me.UpOrDown1[2], PlayerInfo::RED);
    ASSERT_TRUE(equip->currEq[0] && equip->currEq[1] && equip->currEq[2]);
    EXPECT_EQ(equip->currEq[2]->id, 220);
    // The slot boxes of the glasses and the wings are empty: the item sheet's first cell shows.
    const int sx = equip->xE[3], sy = equip->yE[3];
    EXPECT_TRUE(near(shot, sx - 9, sy - 9, 0xFFF584));
}

}  // namespace
