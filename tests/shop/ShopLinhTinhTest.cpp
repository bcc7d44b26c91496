// The special shop: its price texts (rental days), the "Menu" it offers (the formula's "Chi tiết"
// only for formula goods), the typed quantity and the popup's arrows, and the purchase from the
// quantity question (no cap of 100) through the confirmation to the request, whose bytes are written
// here by hand; an empty list has nothing to buy.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Equipment/Equip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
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
#include "shop/ShopItem.h"
#include "shop/ShopLinhTinh.h"
#include "support/RecordingSession.h"

namespace {

std::shared_ptr<Equip> good(int8_t id, const std::string& name, const std::string& detail, int32_t xu,
                            int32_t luong, int8_t date) {
    auto e = std::make_shared<Equip>();
    e->id = id;
    e->name = name;
    e->strDetail = detail;
    e->xu = xu;
    e->luong = luong;
    e->date = date;
    e->isMaterial = true;
    return e;
}

std::vector<std::string> captions(const std::vector<std::shared_ptr<Command>>& commands) {
    std::vector<std::string> out;
    for (const auto& c : commands) out.push_back(c ? c->caption : "-");
    return out;
}

class ShopLinhTinhTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        me->xu = 10'000;
        me->luong = 100;
        shop = CCanvas::shopLinhtinh = std::make_shared<ShopLinhTinh>();
        open({good(1, "Đá xanh", "Nguyên liệu ghép.", 500, 5, 0),
              good(10, "Công thức Súng", "Công thức chế Súng bạc.", 4000, -1, 7)});
    }
    void open(std::vector<std::shared_ptr<Equip>> list) {
        shop->setItems(std::move(list));
        shop->show(std::shared_ptr<CScreen>());
    }
    void answer(const std::string& text) {
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }
    // The popup's centre and the positions of its arrows in this frame.
    int32_t cx() const { return CCanvas::width / 2; }
    int32_t cy() const { return CCanvas::hieght / 2; }
    int32_t twitch() const { return CCanvas::gameTick % 3; }

    vk2test::UiTestCanvas ui;
    vk2test::RecordingSession session;
    std::shared_ptr<ShopLinhTinh> shop;
};

TEST_F(ShopLinhTinhTest, PriceTextsShowRentalDaysWithoutALeadingBlank) {
    struct Case {
        int32_t xu, luong;
        int8_t date;
        std::string price;
    };
    for (const Case& c : std::vector<Case>{{500, 5, 0, "Giá: 500 xu-5 lượng"},
                                           {3000, 25, 7, "Giá: 3000 xu-25 lượng(7ngày)"},
                                           {-1, 50, 0, "Giá: 50 lượng"},
                                           {4000, -1, -3, "Giá: 4000 xu"}}) {
        open({good(3, "g", "d", c.xu, c.luong, c.date)});
        EXPECT_EQ(shop->price, c.price);
    }
}

TEST_F(ShopLinhTinhTest, MenuOffersTheFormulaOnlyForFormulaGoods) {
    ASSERT_TRUE(shop->left);
    EXPECT_EQ(shop->left->caption, "Menu");
    shop->left->perform();
    EXPECT_EQ(captions(CCanvas::menu->menuItems),
              (std::vector<std::string>{Language::nhapsoluong(), Language::muaXu(), Language::muaLuong()}));

    // The formula good sells for xu only: its key buys at once; its menu would start with "Chi tiết".
    ASSERT_TRUE(shop->keypadNav(KeypadNav::RIGHT));
    EXPECT_EQ(shop->left->caption, Language::muaXu());
    shop->eSelect->luong = 30;
    shop->getCommand();
    shop->left->perform();
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 4u);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, Language::detail());
    CCanvas::menu->menuItems[0]->perform();
    // -18: [B good 10][B 1].
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-18:10,1,"}));
}

TEST_F(ShopLinhTinhTest, TypedQuantitiesKeepDigitsWithinTheLimits) {
    const std::vector<std::pair<std::string, int32_t>> cases = {{"12abc", 12},
                                                                {"", 1},
                                                                {"0", 1},
                                                                {"5", 5},
                                                                {"9999999", 9999999},
                                                                {"10000000", 9999999},
                                                                {"123456789012", 9999999}};
    for (const auto& [text, value] : cases) EXPECT_EQ(ShopLinhTinh::readTyped(text), value) << text;

    shop->openNumInput();
    answer("40x");
    EXPECT_TRUE(shop->isSelectNum);
    EXPECT_EQ(shop->num, 40);
    EXPECT_EQ(shop->eSelect->numSelected, 40);
    EXPECT_TRUE(shop->eSelect->isSelect);
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    // "Trở ra" closes the popup first, then the panel.
    shop->right->perform();
    EXPECT_FALSE(shop->isSelectNum);
    EXPECT_EQ(shop->eSelect->numSelected, 0);
    EXPECT_FALSE(shop->isClose);
    shop->right->perform();
    EXPECT_TRUE(shop->isClose);
}

TEST_F(ShopLinhTinhTest, PopupArrowsStopAtZeroAndAHundredAndZeroStillBuysOne) {
    // Enough goods that the popup lies over some of them.
    std::vector<std::shared_ptr<Equip>> many{good(1, "Đá xanh", "Nguyên liệu ghép.", 500, 5, 0)};
    for (int8_t id = 20; id < 100; ++id) many.push_back(good(id, "g", "d", 100, 1, 0));
    open(many);
    shop->openNumInput();
    answer("2");
    // Taps on the popup are the popup's: the good beneath is not chosen (which would reset the count).
    ui.tap(cx() - 40 + twitch() + 3, cy() + 8);
    EXPECT_EQ(shop->num, 1);
    ui.clock->advanceMillis(500);
    ui.tap(cx() - 40 + twitch() + 3, cy() + 8);
    EXPECT_EQ(shop->num, 0);
    EXPECT_FALSE(shop->eSelect->isSelect);
    EXPECT_EQ(shop->eSelect->numSelected, 0);
    ui.clock->advanceMillis(500);
    ui.tap(cx() - 40 + twitch() + 3, cy() + 8);
    EXPECT_EQ(shop->num, 0);

    // A count of 0 still buys one.
    shop->confirmBuy(0);
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), "Bạn có chắc muốn mua với giá 500  xu");
    CCanvas::msgdlg->left->perform();
    // -3: [B 1 buy][B 0 xu][B good 1][B 1][I 1].
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-3:1,0,1,1,0,0,0,1,"}));
    CCanvas::endDlg();

    for (int i = 0; i < 105; ++i) {
        ui.clock->advanceMillis(500);
        ui.tap(cx() + 30 - twitch() + 5, cy() + 10);
    }
    EXPECT_EQ(shop->num, ShopLinhTinh::MAX_ARROW);
    EXPECT_TRUE(shop->eSelect->isSelect);
    EXPECT_EQ(shop->eSelect->numSelected, 100);
    // The popup's number opens the typed input.
    ui.clock->advanceMillis(500);
    ui.tap(cx(), cy());
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    // The keypad leaves the grid alone while the popup is open.
    CCanvas::endDlg();
    EXPECT_FALSE(shop->keypadNav(KeypadNav::RIGHT));
    EXPECT_FALSE(shop->keypadOk());
}

TEST_F(ShopLinhTinhTest, BuyingTwelveConfirmsTheCostAndSendsTheQuantity) {
    // Limited by the balance and the server's most per purchase only: 10 000 xu buy 20 at 500.
    shop->askNumThenBuy(0);
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    EXPECT_EQ(CCanvas::inputDlg->info->front(), "Mua nhiều Đá xanh (tối đa 20)");
    answer("12");
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), "Bạn có chắc muốn mua với giá 6.000  xu (12 Đá xanh)");
    EXPECT_EQ(shop->eSelect->numSelected, 12);
    EXPECT_TRUE(session.sent.empty()) << "nothing before the yes";
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), Language::pleaseWait());
    EXPECT_EQ(shop->eSelect->numSelected, 0);
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-3:1,0,1,12,0,0,0,12,"}));

    // The next question proposes the same count for the same good; above 127 the byte is capped.
    TerrainMidlet::myInfo->luong = 1'000'000;
    ShopItem::maxBuy = 5000;
    shop->askNumThenBuy(1);
    EXPECT_EQ(CCanvas::inputDlg->tfInput->getText(), "12");
    EXPECT_EQ(CCanvas::inputDlg->info->front(), "Mua nhiều Đá xanh (tối đa 5.000)");
    answer("300");
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), "Bạn có chắc muốn mua với giá 1.500  lượng (300 Đá xanh)");
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-3:1,1,1,127,0,0,1,44,"}));
}

TEST_F(ShopLinhTinhTest, AnEmptyListHasNothingToBuy) {
    open({});
    EXPECT_EQ(shop->left, nullptr);
    EXPECT_EQ(shop->getCurrEq(), nullptr);
    EXPECT_FALSE(shop->keypadNav(KeypadNav::DOWN));
    EXPECT_FALSE(shop->keypadOk());
    shop->askNumThenBuy(0);
    shop->confirmBuy(0);
    shop->openNumInput();
    ui.tap(shop->xPaint + 20, shop->yPaint + 40);
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_TRUE(session.sent.empty());
}

}  // namespace
