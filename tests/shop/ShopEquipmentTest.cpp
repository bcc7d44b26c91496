// The equipment shop: which pieces it offers (the player's class only, in list order; nothing to buy
// in an empty list), its price texts and soft keys per price combination, and the purchase from the
// quantity question (at most 100) through the confirmation to the request, whose bytes are written
// here by hand; the detail panel expanding under a tap and the grid taking taps and drags.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/SpriteBatch.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/KeypadNav.h"
#include "screen/UiTestCanvas.h"
#include "shop/ShopEquipment.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingSession.h"

namespace {

std::shared_ptr<Equip> piece(int8_t glass, const std::string& name, int32_t xu, int32_t luong, int8_t date,
                             int32_t index) {
    auto e = std::make_shared<Equip>();
    e->glass = glass;
    e->name = name;
    e->xu = xu;
    e->luong = luong;
    e->date = date;
    e->level = 10;
    e->index = index;
    e->shop_ability = {30, 0, 0, 0, 0};
    e->shop_percen = {0, 5, 0, 0, 0};
    return e;
}

class ShopEquipmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        me->gun = 2;
        me->xu = 1'000'000;
        me->luong = 1'000'000;
        shop = CCanvas::shopEquipScr = std::make_shared<ShopEquipment>();
    }
    // Installs `list` and shows the shop as the dispatcher does.
    void open(std::vector<std::shared_ptr<Equip>> list) {
        shop->setItems(std::move(list));
        shop->show(std::shared_ptr<CScreen>());
    }
    // One frame of the shop on the headless backend (the paint places the expand arrow).
    void paintOnce() {
        vk2test::HeadlessFixture backend(360, 640);
        gdx::SpriteBatch batch;
        mGraphics g(batch);
        backend.frame([&] {
            g.begin();
            shop->paint(g);
            g.end();
        });
    }
    std::string leftCaption() const { return shop->left ? shop->left->caption : "(none)"; }
    void answer(const std::string& text) {
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }

    vk2test::UiTestCanvas ui;
    vk2test::RecordingSession session;
    std::shared_ptr<ShopEquipment> shop;
};

TEST_F(ShopEquipmentTest, OffersThePiecesOfThePlayersClassInListOrder) {
    open({piece(0, "a", 100, 1, 30, 0), piece(2, "b", 100, 1, 30, 1), piece(5, "c", 100, 1, 30, 2),
          piece(2, "d", 100, 1, 30, 3)});
    ASSERT_EQ(shop->myShop.size(), 2u);
    EXPECT_EQ(shop->myShop[0]->name, "b");
    EXPECT_EQ(shop->myShop[1]->name, "d");
    EXPECT_EQ(shop->items.size(), 4u);
    EXPECT_EQ(shop->equipName, "b (lvl 10)");
    EXPECT_EQ(shop->select, 0);
}

TEST_F(ShopEquipmentTest, EmptyOrForeignListsShowTheEmptyGridWithNothingToBuy) {
    const std::vector<std::vector<std::shared_ptr<Equip>>> lists = {
        {}, {piece(0, "a", 100, 1, 30, 0), piece(7, "b", 100, 1, 30, 1)}};
    for (const auto& list : lists) {
        open(list);
        EXPECT_TRUE(shop->myShop.empty());
        EXPECT_EQ(shop->getCurrEq(), nullptr);
        EXPECT_EQ(shop->left, nullptr) << "no buy key";
        EXPECT_EQ(shop->price, "");
        EXPECT_FALSE(shop->keypadNav(KeypadNav::DOWN));
        EXPECT_FALSE(shop->keypadOk());
        shop->askNumThenBuy(1);
        EXPECT_EQ(CCanvas::currentDialog, nullptr);
        // A tap on the first cell selects nothing.
        ui.tap(shop->xPaint + 20, shop->yPaint + 40);
        EXPECT_EQ(shop->getCurrEq(), nullptr);
        ASSERT_TRUE(shop->right);
        EXPECT_EQ(shop->right->caption, Language::back());
    }
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(ShopEquipmentTest, PriceTextsAndSoftKeysFollowThePrices) {
    struct Case {
        int32_t xu, luong;
        int8_t date;
        std::string price, key;
    };
    const std::vector<Case> cases = {
        {1000, 20, 30, "Giá: 1000 xu-20 lượng (30ngày)", "Menu"},
        {1000, 20, 0, "Giá: 1000 xu-20 lượng (0ngày)", "Menu"},
        {-1, 20, -1, "Giá: 20 lượng (vĩnh viễn)", Language::muaLuong()},
        {1000, -1, 7, "Giá: 1000 xu (7ngày)", Language::muaXu()},
        {-1, -1, -5, "Giá:  (vĩnh viễn)", Language::muaXu()},
    };
    for (const Case& c : cases) {
        open({piece(2, "p", c.xu, c.luong, c.date, 0)});
        EXPECT_EQ(shop->price, c.price);
        EXPECT_EQ(ShopEquipment::priceLine(*shop->eSelect), c.price);
        EXPECT_EQ(leftCaption(), c.key) << c.price;
    }
    // "Menu" offers both currencies.
    open({piece(2, "p", 1000, 20, 30, 0)});
    shop->left->perform();
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 2u);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, Language::muaXu());
    EXPECT_EQ(CCanvas::menu->menuItems[1]->caption, Language::muaLuong());
}

TEST_F(ShopEquipmentTest, BuyingAsksAtMostAHundredThenConfirmsAndSendsTheListIndex) {
    open({piece(0, "x", 1, 1, 30, 3), piece(2, "Mũ bạc 3", 2'000'000'000, 25, 30, 7)});
    // The quantity question never offers more than 100, whatever the balance.
    shop->askNumThenBuy(1);
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    ASSERT_TRUE(CCanvas::inputDlg->info);
    EXPECT_EQ(CCanvas::inputDlg->info->front(), "Mua nhiều Mũ bạc 3 (tối đa 100)");
    answer("250");
    // The cost is counted in 64 bits: 100 × 2 000 000 000 xu would wrap in 32.
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), "Bạn có chắc muốn mua với giá 2.500 lượng (100 Mũ bạc 3)");
    EXPECT_TRUE(session.sent.empty()) << "nothing before the yes";
    TerrainMidlet::myInfo->xu = 300'000'000'000LL;
    CCanvas::msgdlg->left->perform();
    // 104: [B 0 buy][S index 7][B 1 lượng][I 100].
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"104:0,0,7,1,0,0,0,100,"}));
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), Language::pleaseWait());

    shop->askNumThenBuy(0);
    answer("100");
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(),
              "Bạn có chắc muốn mua với giá 200.000.000.000 xu (100 Mũ bạc 3)");
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"104:0,0,7,0,0,0,0,100,"}));

    // One piece: no count in the question.
    shop->askNumThenBuy(1);
    answer("1");
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), "Bạn có chắc muốn mua với giá 25 lượng");
}

TEST_F(ShopEquipmentTest, NotEnoughMoneySaysSoAndSendsNothing) {
    TerrainMidlet::myInfo->luong = 24;
    open({piece(2, "p", 100, 25, 30, 0)});
    shop->askNumThenBuy(1);
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), Language::kocotien());
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(ShopEquipmentTest, TapsSelectExpandAndBuyAndTheKeypadWalksTheGrid) {
    std::vector<std::shared_ptr<Equip>> list;
    for (int i = 0; i < 20; ++i) list.push_back(piece(2, "p" + std::to_string(i), 100, -1, 30, i));
    open(list);
    ASSERT_EQ(shop->nLine, 8);
    // The third cell of the second row.
    const int32_t cx = shop->xPaint + 8 + 2 * shop->wTab + 10, cy = shop->yPaint + 20 + shop->wTab + 10;
    ui.tap(cx, cy);
    EXPECT_EQ(shop->select, 10);
    EXPECT_EQ(shop->equipName, "p10 (lvl 10)");
    // A second tap soon after buys in the key's currency: the quantity question opens.
    ui.clock->advanceMillis(50);
    ui.tap(cx, cy);
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    CCanvas::endDlg();

    // The detail panel expands under a tap on its arrow; the grid gives it 20 pixels.
    paintOnce();
    const int32_t gridH = shop->gridH;
    ui.clock->advanceMillis(1000);
    ui.tap(shop->xExpand + 2, shop->yExpand + 2);
    EXPECT_TRUE(shop->expandDetail);
    EXPECT_EQ(shop->gridH, gridH - 20);
    ui.clock->advanceMillis(1000);
    ui.tap(shop->xExpand + 2, shop->yExpand + 2);
    EXPECT_FALSE(shop->expandDetail);
    EXPECT_EQ(shop->gridH, gridH);

    // Up and down stop at the ends, left and right wrap.
    struct Step {
        int direction, expected;
    };
    shop->select = 0;
    for (const Step& s : std::vector<Step>{{KeypadNav::UP, 0},
                                           {KeypadNav::LEFT, 19},
                                           {KeypadNav::RIGHT, 0},
                                           {KeypadNav::DOWN, 8},
                                           {KeypadNav::DOWN, 16},
                                           {KeypadNav::DOWN, 16},
                                           {KeypadNav::UP, 8}}) {
        EXPECT_TRUE(shop->keypadNav(s.direction));
        EXPECT_EQ(shop->select, s.expected);
    }
    EXPECT_EQ(shop->equipName, "p8 (lvl 10)");
}

TEST_F(ShopEquipmentTest, DetailDragStaysWithinItsLimit) {
    // One detail line: the expanded detail scrolls by at most one row.
    auto one = piece(2, "p", 100, 1, 30, 0);
    one->shop_percen = {};
    open({one});
    EXPECT_EQ(shop->cmyIDLim, shop->wTab);
    const int32_t x = shop->xPaint + 10, y = shop->detailY + 75;
    ui.press(x, y);
    ui.drag(x, y - 70);
    EXPECT_EQ(shop->cmtoYID, 70);
    ui.release(x, y - 70);
    for (int i = 0; i < 50; ++i) shop->mainLoop();
    EXPECT_EQ(shop->cmyID, shop->cmyIDLim) << "the eased offset stays within the detail's lines";
}

}  // namespace
