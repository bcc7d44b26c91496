// The bag and the formula screen drawn at zoom 2 on the headless backend from the local server's
// data (equipment catalogue and icon sheets, material icons as its 126 answers carry them): the bag
// with a selected piece, a marked piece, a stack of gems marked by count and the money line; the
// formula screen of a finished formula with its materials. Each frame is saved in the build tree
// (bag.png, formula.png) for a look by eye; the checks read a few pixels back.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "DataPackStore.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "SampleData.h"
#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Pixmap.h"
#include "model/Fomula.h"
#include "model/Font.h"
#include "model/PlayerInfo.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "screen/EquipScreen.h"
#include "screen/FomulaScreen.h"
#include "screen/GameScr.h"
#include "screen/Inventory.h"
#include "screen/MenuScr.h"
#include "screen/ServerArt.h"
#include "screen/UiTestCanvas.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/PixelColour.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kW = 360;
constexpr int kH = 640;

bool near(const gdx::Pixmap& shot, int x, int y, uint32_t rgb) {
    return vk2test::nearColour(shot.getPixel(x * kZoom, y * kZoom) >> 8, rgb);
}

void feed(int command, const std::vector<uint8_t>& payload) {
    Message m(static_cast<int8_t>(command), payload);
    MessageHandler::gI()->onMessage(m);
}

std::shared_ptr<Equip> material(int8_t id, int32_t num, const std::string& name) {
    auto e = std::make_shared<Equip>();
    e->isMaterial = true, e->id = id, e->num = num, e->name = name, e->strDetail = "Nguyên liệu";
    return e;
}

class InventoryScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        Font::reset();
        mGraphics::reset();
        screen = std::make_unique<vk2test::HeadlessFixture>(kW * kZoom, kH * kZoom);
        ui = std::make_unique<vk2test::UiTestCanvas>(kW, kH);
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        mGraphics::zoomLevel = kZoom;
        GameScr::reset();
        ASSERT_TRUE(vk2test::loadServerArt(localserver::DataPackStore::defaultDir(), false));
        auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        me->gun = 0;
        me->level2 = 12;
        me->xu = 1'234'500;
        me->luong = 320;
        CCanvas::menuScr = std::make_shared<MenuScr>();
        CCanvas::menuScr->show();
    }

    gdx::Pixmap shoot(const std::string& file, int steps = 30) {
        for (int i = 0; i < steps; ++i) {
            ui->canvas->update();
            ui->canvas->mainLoop();
        }
        vk2test::CanvasShot camera(*screen, kW, kH, kZoom);
        gdx::Pixmap shot = camera.take(*ui->canvas);
        shot.writePng(vk2test::CanvasShot::buildTreeFile(file));
        return shot;
    }

    std::unique_ptr<vk2test::HeadlessFixture> screen;
    std::unique_ptr<vk2test::UiTestCanvas> ui;
};

TEST_F(InventoryScreenshot, BagWithMarkedEntriesAndCounts) {
    auto piece = [](int32_t key, int8_t type, int16_t id, const std::string& name) {
        auto e = PlayerEquip::createEquip(0, type, id);
        e->dbKey = key, e->glass = 0, e->date = -1, e->slot = 1, e->name = name;
        return e;
    };
    auto gems = material(1, 12, "Đá xanh");
    auto red = material(2, 1, "Đá đỏ");
    auto formula = material(10, 1, "Công thức Súng");
    EquipScreen::inventory = {piece(901, 0, 1, "Súng bạc 1"),
                              piece(902, 1, 10, "Mũ đồng 1"),
                              piece(903, 2, 21, "Áo bạc 1"),
                              piece(904, 3, 30, "Kính đồng 1"),
                              piece(905, 4, 41, "Cánh bạc 1"),
                              gems,
                              red,
                              formula};
    for (int8_t id : {1, 2, 10}) feed(126, localserver::SampleData::icon(0, id, 0));
    auto bag = CCanvas::inventory;
    bag->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    // A piece marked, five of the twelve gems marked, the third piece selected.
    EquipScreen::inventory[1]->isSelect = true;
    gems->isSelect = true, gems->numSelected = 5;
    bag->keypadNav(KeypadNav::RIGHT);
    bag->keypadNav(KeypadNav::RIGHT);
    const gdx::Pixmap shot = shoot("bag.png");
    ASSERT_TRUE(gems->materialIcon);
    EXPECT_EQ(bag->equipName, "Áo bạc 1");

    auto cell = [&](int i) {
        return std::pair{bag->gridX + bag->wXp + (i % bag->nLine) * bag->wTab,
                         bag->gridY + (i / bag->nLine) * bag->wTab + bag->wYp};
    };
    // The panel, the selected cell's gold, the marked piece's blue under its icon's corner.
    EXPECT_TRUE(near(shot, bag->gridX + 2, bag->gridY + bag->viewH - 20, 0x3A7AB8));
    const auto [sx, sy] = cell(2);
    EXPECT_TRUE(near(shot, sx - 10, sy + 20, 0xFFDB49));
    const auto [mx, my] = cell(1);
    EXPECT_TRUE(near(shot, mx + 1, my + 15, 0x55A4F2));
}

TEST_F(InventoryScreenshot, FormulaOfACraftableGun) {
    auto bag = CCanvas::inventory;
    EquipScreen::inventory = {material(10, 1, "Công thức Súng")};
    bag->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    // The -18 list as the server sends it: group 10, one formula making gun 1 of class 0 from gun 0,
    // with 5 Đá xanh (5 held) and 1 Đá đỏ (2 held), finished, two ability lines.
    std::vector<uint8_t> p{1, 10, 1, 1};
    auto text = [&p](const std::string& t) {
        p.push_back(static_cast<uint8_t>(t.size() >> 8));
        p.push_back(static_cast<uint8_t>(t.size()));
        p.insert(p.end(), t.begin(), t.end());
    };
    text("Súng bạc 1");
    p.insert(p.end(), {3, 0, 0, 2, 1});
    text("Đá xanh");
    p.insert(p.end(), {5, 5, 2});
    text("Đá đỏ");
    p.insert(p.end(), {1, 2, 0});
    text("Súng đồng 1");
    p.insert(p.end(), {0, 1, 1, 2});
    text("+5 Sinh lực");
    text("+1 các chỉ số khác");
    feed(-18, p);
    for (int8_t id : {1, 2}) feed(126, localserver::SampleData::icon(4, id, 0));
    auto formulas = CCanvas::fomulaScreen;
    ASSERT_EQ(CCanvas::curScr, formulas);
    const gdx::Pixmap shot = shoot("formula.png");
    ASSERT_EQ(formulas->fomulas.size(), 1u);
    EXPECT_TRUE(formulas->fomulas[0]->imgMaterial[0]);
    ASSERT_TRUE(formulas->center);
    // The menu background fills the corner; the page's title is drawn over it.
    EXPECT_FALSE(near(shot, kW / 2, 12, 0xC5D6EE));
}

}  // namespace
