// The equipment, special and clan shops drawn at zoom 2 on the headless backend with the local
// server's equipment catalogue and icons: the equipment shop with its detail collapsed and
// expanded, the special shop's quantity popup, and the clan shop's list. Each frame is saved in the
// build tree (shop-equipment.png, shop-equipment-expanded.png, shop-special-quantity.png,
// shop-clan.png) for a look by eye; the checks read a few pixels and the texts drawn.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "model/ClanItem.h"
#include "model/Font.h"
#include "model/InputDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/ServerArt.h"
#include "screen/UiTestCanvas.h"
#include "shop/ShopBietDoi.h"
#include "shop/ShopEquipment.h"
#include "shop/ShopLinhTinh.h"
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

class ShopScreenshot : public ::testing::Test {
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
        me->gun = 1;
        me->xu = 123'450;
        me->luong = 320;
        CCanvas::menuScr = std::make_shared<MenuScr>();
        CCanvas::menuScr->show();
    }
    void TearDown() override { Font::drawnText = nullptr; }

    // Steps the canvas (the panels slide in), then takes the frame, saves it and notes its texts.
    gdx::Pixmap shoot(const std::string& file, int steps = 30) {
        for (int i = 0; i < steps; ++i) {
            ui->canvas->update();
            ui->canvas->mainLoop();
        }
        texts.clear();
        Font::drawnText = [this](std::string_view t) { texts.emplace_back(t); };
        vk2test::CanvasShot camera(*screen, kW, kH, kZoom);
        gdx::Pixmap shot = camera.take(*ui->canvas);
        Font::drawnText = nullptr;
        shot.writePng(vk2test::CanvasShot::buildTreeFile(file));
        return shot;
    }
    bool drew(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::unique_ptr<vk2test::HeadlessFixture> screen;
    std::unique_ptr<vk2test::UiTestCanvas> ui;
    std::vector<std::string> texts;
};

// The server's equipment offer: the better piece of each type for classes 0 to 2.
std::vector<std::shared_ptr<Equip>> equipmentOffer() {
    std::vector<std::shared_ptr<Equip>> list;
    for (int8_t c = 0; c < 3; ++c) {
        for (int8_t t = 0; t < 5; ++t) {
            const auto cat = PlayerEquip::getEquip(c, t, static_cast<int16_t>(c * 100 + t * 10 + 1));
            if (!cat) continue;
            auto e = std::make_shared<Equip>(*cat);
            e->glass = c;
            e->name = "Món " + std::to_string(t + 1);
            e->xu = 2000 + 500 * t;
            e->luong = t == 3 ? -1 : 20 + 5 * t;
            e->date = t == 4 ? -1 : 30;
            e->level = 10;
            e->index = static_cast<int32_t>(list.size());
            e->shop_ability = {12, 0, 8, 0, 0};
            e->shop_percen = {0, 3, 0, 0, 5};
            list.push_back(e);
        }
    }
    return list;
}

TEST_F(ShopScreenshot, EquipmentShopCollapsedAndExpanded) {
    auto shop = CCanvas::shopEquipScr = std::make_shared<ShopEquipment>();
    shop->setItems(equipmentOffer());
    shop->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    ASSERT_EQ(shop->myShop.size(), 5u);
    shop->select = 1;
    shop->getDetail();

    const gdx::Pixmap collapsed = shoot("shop-equipment.png");
    EXPECT_TRUE(drew("Món 2 (lvl 10)"));
    EXPECT_TRUE(drew("Giá: 2500 xu-25 lượng (30ngày)"));
    EXPECT_TRUE(drew("Tiền: 123.450 xu - 320 lượng"));
    // The selected cell (the second) in yellow, the box in blue around it.
    const int32_t cell = shop->xPaint + shop->wTab + 4;
    EXPECT_TRUE(near(collapsed, cell, shop->yPaint + 29 + 1, 0xFFDB49));
    EXPECT_TRUE(near(collapsed, shop->xPaint + 1, shop->yPaint + 29 + 60, 0x3A7AB8));
    // Collapsed: three bars 16 pixels high with the box between them.
    EXPECT_TRUE(near(collapsed, shop->xPaint + 2, shop->detailY + 54 + 8, 0x24496D));
    EXPECT_TRUE(near(collapsed, shop->xPaint + 2, shop->detailY + 32, 0x3A7AB8));
    EXPECT_FALSE(near(collapsed, shop->xPaint + 2, shop->detailY + 54 + 20, 0x24496D));

    // A tap on the arrow expands the detail: every line, in a bar 32 pixels high.
    ui->tap(shop->xExpand + 4, shop->yExpand + 4);
    ASSERT_TRUE(shop->expandDetail);
    const gdx::Pixmap expanded = shoot("shop-equipment-expanded.png", 5);
    EXPECT_TRUE(near(expanded, shop->xPaint + 2, shop->detailY + 54 + 20, 0x24496D));
    EXPECT_GE(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find('+') != std::string::npos; }),
              2);
}

TEST_F(ShopScreenshot, SpecialShopQuantityPopup) {
    auto shop = CCanvas::shopLinhtinh = std::make_shared<ShopLinhTinh>();
    std::vector<std::shared_ptr<Equip>> goods;
    const std::vector<std::pair<int8_t, std::string>> names = {
        {1, "Đá xanh"}, {2, "Đá đỏ"}, {3, "Bùa may mắn"}, {4, "Thẻ đổi tên"}, {10, "Công thức Súng"}};
    for (const auto& [id, name] : names) {
        auto e = std::make_shared<Equip>();
        e->id = id;
        e->name = name;
        e->strDetail =
            id == 10 ? "Công thức chế Súng bạc từ Súng đồng, cần 5 Đá xanh và 1 Đá đỏ." : "Nguyên liệu.";
        e->xu = id == 4 ? -1 : 500 * id;
        e->luong = 5 * id;
        e->date = id == 3 ? 7 : 0;
        e->isMaterial = true;
        goods.push_back(e);
    }
    shop->setItems(goods);
    shop->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    // The icons as the server sends them (command 126: kind, id, length, PNG).
    for (const auto& [id, name] : names) {
        const auto answer = localserver::SampleData::icon(1, id, 0);
        const std::vector<uint8_t> png(answer.begin() + 4, answer.end());
        shop->getMaterialIcon(id, png, static_cast<int32_t>(png.size()));
    }
    shop->openNumInput();
    CCanvas::inputDlg->tfInput->setText("12");
    CCanvas::inputDlg->okAction->perform();
    ASSERT_TRUE(shop->isSelectNum);

    const gdx::Pixmap shot = shoot("shop-special-quantity.png");
    EXPECT_TRUE(drew("12 cái"));
    EXPECT_TRUE(drew("Nhập số lượng"));
    EXPECT_TRUE(drew("Giá: 500 xu-5 lượng"));
    // The first good is selected (yellow around it, cut at the grid's top) and marked (light blue
    // under its icon).
    EXPECT_TRUE(near(shot, shop->xPaint + 7 + 9 - 10, shop->yPaint + 29 + 2, 0xFFDB49));
    EXPECT_TRUE(near(shot, shop->xPaint + 7 + 9 + 1, shop->yPaint + 29 + 5 + 2, 0x55A4F2));
}

TEST_F(ShopScreenshot, ClanShopList) {
    std::vector<std::shared_ptr<ClanItem>> list;
    const std::vector<std::tuple<int8_t, std::string, int32_t, int32_t, int8_t, int8_t>> rows = {
        {1, "Cờ đội", 20000, 100, 24, 1},
        {2, "Khiên đội", -1, 250, 48, 3},
        {3, "Nhà kho đội", 80000, -1, 72, 5}};
    for (const auto& [id, name, xu, luong, hours, level] : rows) {
        auto c = std::make_shared<ClanItem>();
        c->id = id, c->name = name, c->xu = xu, c->luong = luong, c->expDate = hours, c->levelRequire = level;
        list.push_back(c);
    }
    auto shop = CCanvas::shopBietDoi = std::make_shared<ShopBietDoi>();
    shop->setItems(list);
    shop->show();
    shop->selected = 1;
    shop->initCommand();

    const gdx::Pixmap shot = shoot("shop-clan.png");
    EXPECT_TRUE(drew("ITEM ĐỘI"));
    EXPECT_TRUE(drew("Level: 1: Cờ đội"));
    EXPECT_TRUE(drew("Giá: 20000 xu - 100  lượng"));
    EXPECT_TRUE(drew("Giá: 250 lượng"));
    EXPECT_TRUE(drew("Giá: 80000 xu"));
    EXPECT_TRUE(drew("Thời gian: 48 giờ"));
    // The second row in yellow across the screen.
    EXPECT_TRUE(near(shot, kW - 3, 30 + ShopBietDoi::ROW_H + 45, 0xFFD200));
    EXPECT_FALSE(near(shot, kW - 3, 30 + 45, 0xFFD200));
}

}  // namespace
