// The battle-item stock the shop keeps for the room and the battle, the limits the server sets, the
// purchase flow of the shop screen (what reaches the server and what the player sees), and the icon
// grid the shop and the room share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "item/Item.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/PrepareScr.h"
#include "screen/UiTestCanvas.h"
#include "shop/MyItemIcon.h"
#include "shop/ShopItem.h"
#include "support/RecordingSession.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Item kinds 0 to 35 with stock 0 (items 0 and 1 hold 99), xu price 100 × (t + 1) and luong price
// t + 1, as a login installs them.
void installItems() {
    std::vector<std::shared_ptr<Item>> list;
    for (int8_t t = 0; t < Item::numItem; ++t) list.push_back(std::make_shared<Item>(t, 0, 100 * (t + 1), t + 1));
    ShopItem::setItemVector(list);
}

std::string dialogText() {
    if (!CCanvas::currentDialog || CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
    std::string text;
    for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
    return text;
}

class ShopItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        installItems();
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->xu = 10000;
        TerrainMidlet::myInfo->luong = 50;
        shop = CCanvas::shopItemScr;
        shop->show(std::shared_ptr<CScreen>());
    }
    // Selects a kind in the shop's grid.
    void select(int32_t type) { ShopItem::ItemIcon->select = type; }
    // Answers the open quantity question with `text`.
    void answerQuantity(const std::string& text) {
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }

    vk2test::UiTestCanvas ui;
    vk2test::RecordingSession session;
    std::shared_ptr<ShopItem> shop;
};

TEST_F(ShopItemTest, ShortCounts) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {999, "999"}, {1000, "1k"}, {999999, "999k"}, {1000000, "1m"}, {-5000, "-5000"}, {0, "0"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(ShopItem::shortNum(n), text) << n;
}

TEST_F(ShopItemTest, StockFollowsTheServerWithinItsLimits) {
    // One-byte stocks (112, 72): a count of 99 or more keeps a larger stock only while the carry
    // limit is above 99.
    struct Case {
        int32_t stock, carry, n, expected;
    };
    for (const Case& c : std::vector<Case>{{150, 200, 99, 150}, {150, 99, 99, 99}, {150, 200, 120, 150},
                                           {50, 200, 99, 99}, {5, 99, -3, 0}, {5, 99, 7, 7}}) {
        ShopItem::maxCarry = c.carry;
        ShopItem::getI(12)->num = c.stock;
        ShopItem::setLegacyNum(12, c.n);
        EXPECT_EQ(ShopItem::countOf(12), c.expected) << c.stock << " " << c.carry << " " << c.n;
    }
    // Types outside the list are ignored and count 0.
    ShopItem::setLegacyNum(36, 5);
    ShopItem::setLegacyNum(-1, 5);
    EXPECT_EQ(ShopItem::countOf(36), 0);
    EXPECT_EQ(ShopItem::getI(-1), nullptr);

    // Every stock in 32 bits (-70): fewer counts than items update only the first ones; limits are
    // at least 99 and 1.
    ShopItem::onFightItems32(10, 0, {5, 6, -2, 1000});
    EXPECT_EQ(ShopItem::maxCarry, 99);
    EXPECT_EQ(ShopItem::maxBuy, 1);
    EXPECT_EQ(ShopItem::countOf(2), 0);
    EXPECT_EQ(ShopItem::countOf(3), 1000);
    EXPECT_EQ(ShopItem::countOf(4), 0);
    ShopItem::onFightItems32(300, 20, {});
    EXPECT_EQ(ShopItem::maxCarry, 300);
    EXPECT_EQ(ShopItem::maxBuy, 20);

    // Items 0 and 1 are unlimited: their icons show no count.
    const auto counts = ShopItem::getItemNum();
    ASSERT_EQ(counts.size(), 36u);
    EXPECT_EQ(counts[0], -1);
    EXPECT_EQ(counts[1], -1);
    EXPECT_EQ(counts[3], 1000);

    // What one purchase may still give: min(buy limit, carry limit - stock), never below 0.
    EXPECT_EQ(ShopItem::qtyMax(*ShopItem::getI(4)), 20);
    ShopItem::getI(4)->num = 290;
    EXPECT_EQ(ShopItem::qtyMax(*ShopItem::getI(4)), 10);
    ShopItem::getI(4)->num = 400;
    EXPECT_EQ(ShopItem::qtyMax(*ShopItem::getI(4)), 0);
}

TEST_F(ShopItemTest, RoomSlotsFollowTheBagsAndTheStock) {
    struct Case {
        std::array<int32_t, 4> bags;  // stock of items 12 to 15
        std::vector<int32_t> slots, expected;
    };
    const std::vector<Case> cases = {
        // Bags 12 and 13 held: their slots unlock; 14 and 15 missing: locked whatever they held.
        {{1, 2, 0, 0}, {0, 1, 2, 3, -1, -1, 5, -2}, {0, 1, -2, -2, -2, -2, -1, -1}},
        // A slot item that ran out empties its slot; a bag slot keeps its item while the bag lasts.
        {{1, 1, 1, 1}, {0, 5, -2, -2, 6, -1, -2, 7}, {0, -2, -2, -2, -2, -2, -2, -2}},
    };
    ShopItem::getI(6)->num = 0;
    ShopItem::getI(7)->num = 0;
    ShopItem::getI(5)->num = 0;
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) ShopItem::getI(12 + i)->num = c.bags[static_cast<size_t>(i)];
        std::vector<int32_t> slots = c.slots;
        EXPECT_EQ(ShopItem::checkSetItem(slots), c.expected);
    }
    ShopItem::getI(5)->num = 3;
    ShopItem::getI(14)->num = 0;
    ShopItem::getI(15)->num = 0;
    std::vector<int32_t> kept = {0, 5, 2, 2, 5, -2, -2, -2};
    ShopItem::getI(2)->num = 1;
    EXPECT_EQ(ShopItem::checkSetItem(kept), (std::vector<int32_t>{0, 5, 2, 2, 5, -2, -1, -1}));

    // How many slots hold each item: values below 1 are not counted.
    ShopItem::checkItemWhenChose({0, 5, 5, -1, -2, 2, 99, 5});
    EXPECT_EQ(ShopItem::getI(5)->numUsed, 3);
    EXPECT_EQ(ShopItem::getI(2)->numUsed, 1);
    EXPECT_EQ(ShopItem::getI(0)->numUsed, 0);
}

TEST_F(ShopItemTest, BuyingAsksTheQuantityThenTheCurrencyAndSendsThePurchase) {
    select(4);  // sold for 500 xu or 5 luong
    shop->center->perform();
    answerQuantity("3");
    // Both prices: the currency menu opens with the popup.
    EXPECT_TRUE(shop->isChooseAItem);
    ASSERT_TRUE(CCanvas::menu->showMenu);
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 2u);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, Language::muaXu());
    EXPECT_TRUE(session.sent.empty());
    CCanvas::menu->menuItems[0]->perform();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->command, 72);
    EXPECT_EQ(session.sent[0]->getData(), (Bytes{0, 4, 3, 0, 0, 0, 3}));
    // The count shows at once; the basket is emptied and the popup closed.
    EXPECT_EQ(ShopItem::countOf(4), 3);
    EXPECT_EQ(ShopItem::tongTien, 0);
    EXPECT_FALSE(shop->isChooseAItem);
}

TEST_F(ShopItemTest, ASingleCurrencyBuysAtOnceAndShortMoneyIsRefused) {
    // Only a luong price: bought in luong without a menu.
    ShopItem::getI(6)->price = -1;
    select(6);
    shop->center->perform();
    answerQuantity("2");
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->getData(), (Bytes{1, 6, 2, 0, 0, 0, 2}));
    EXPECT_EQ(ShopItem::countOf(6), 2);

    // 15 of item 4 are affordable in xu (500 each) but cost 75 luong, more than the 50 held: paying
    // in luong is refused, nothing is sent and the popup stays open.
    select(4);
    shop->center->perform();
    answerQuantity("15");
    ASSERT_TRUE(CCanvas::menu->showMenu);
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(dialogText(), Language::kocotien());
    EXPECT_TRUE(shop->isChooseAItem);
    EXPECT_EQ(ShopItem::countOf(4), 0);
}

TEST_F(ShopItemTest, FullFreeAndUnaffordableItemsSendNothing) {
    // Stock at the carry limit.
    ShopItem::getI(5)->num = ShopItem::maxCarry;
    select(5);
    shop->center->perform();
    EXPECT_EQ(dialogText(), Language::fullItem());
    // Free items ignore the command.
    CCanvas::endDlg();
    select(0);
    shop->center->perform();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    // Nothing affordable in either currency: the quantity question becomes the money notice.
    TerrainMidlet::myInfo->xu = 0;
    TerrainMidlet::myInfo->luong = 0;
    select(7);
    shop->center->perform();
    EXPECT_EQ(dialogText(), Language::kocotien());
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(ShopItemTest, PopupArrowsAndNumberFieldKeepTheQuantityInRange) {
    ShopItem::maxBuy = 10;
    select(8);
    shop->center->perform();
    answerQuantity("2");
    CCanvas::menu->showMenu = false;
    ASSERT_TRUE(shop->isChooseAItem);
    EXPECT_TRUE(shop->keypadNav(KeypadNav::RIGHT));
    EXPECT_EQ(ShopItem::numItemMua, 3);
    EXPECT_FALSE(shop->keypadNav(KeypadNav::UP));
    for (int i = 0; i < 20; ++i) shop->keypadNav(KeypadNav::LEFT);
    EXPECT_EQ(ShopItem::numItemMua, 1);

    // The number zone of the popup opens the numeric field: digits only, empty is 1, ten digits are
    // the most one purchase may give.
    const int32_t bx = (CScreen::w - 140) / 2, by = (CScreen::h - 80) / 2;
    const std::vector<std::pair<std::string, int32_t>> typed = {{"12a3", 10}, {"", 1}, {"7", 7}, {"1234567890", 10}};
    for (const auto& [text, expected] : typed) {
        ui.tap(bx + 80, by + 30);
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg) << text;
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
        EXPECT_EQ(ShopItem::numItemMua, expected) << text;
    }
    // A tap outside the popup closes it.
    ui.tap(5, 5);
    EXPECT_FALSE(shop->isChooseAItem);
}

TEST_F(ShopItemTest, EmptyListLaysOutADefaultPanel) {
    ShopItem::reset();
    auto empty = std::make_shared<ShopItem>();
    empty->layoutWide();
    EXPECT_EQ(empty->gridH, 80);
    EXPECT_EQ(empty->xPaint, (CScreen::w - 164) / 2);
    // The buy command does nothing without items.
    empty->doBuy();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
}

// ---- The icon grid ------------------------------------------------------------------------------

TEST(MyItemIconTest, KeypadMovesStayInsideTheGridOrWrapAround) {
    vk2test::UiTestCanvas ui;
    MyItemIcon grid({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4, 4, 2);  // rows of 4, 4 and 2 cells
    struct Case {
        int32_t from, dir, to;
    };
    for (const Case& c : std::vector<Case>{{0, MyItemIcon::LEFT, 9},
                                           {9, MyItemIcon::RIGHT, 0},
                                           {0, MyItemIcon::UP, 0},
                                           {1, MyItemIcon::DOWN, 5},
                                           {7, MyItemIcon::DOWN, 7},
                                           {8, MyItemIcon::UP, 4}}) {
        grid.select = c.from;
        EXPECT_TRUE(grid.nav(c.dir));
        EXPECT_EQ(grid.select, c.to) << c.from << " " << c.dir;
    }
    MyItemIcon none({}, 4, 4, 2);
    EXPECT_FALSE(none.nav(MyItemIcon::DOWN));
}

TEST(MyItemIconTest, DragScrollsWithinTheContentAndTapsSelect) {
    vk2test::UiTestCanvas ui;
    std::vector<int32_t> types;
    for (int32_t t = 0; t < 36; ++t) types.push_back(t);
    MyItemIcon grid(types, 4, 4, 2);
    // 9 rows of 41 pixels in a box of 2 rows: the deepest scroll shows the last row.
    EXPECT_EQ(grid.scrollLimit(), 41 * 9 - grid.getShopH());
    grid.x = 10;
    grid.y = 100;
    // Dragging up from deep down stops at the last row; dragging down from the top stops at 0.
    MyItemIcon::cmy = 250;
    ui.press(20, 180);
    ui.drag(20, 101);
    grid.onPointerDragged(20, 101, 0);
    EXPECT_EQ(MyItemIcon::cmtoY, grid.scrollLimit());
    grid.trans = false;
    MyItemIcon::cmy = 0;
    ui.press(20, 101);
    ui.drag(20, 180);
    grid.onPointerDragged(20, 180, 0);
    EXPECT_EQ(MyItemIcon::cmtoY, 0);
    grid.trans = false;

    // A tap on the second cell of the first row selects it; a double tap there in the room runs the
    // room's action.
    int ran = 0;
    grid.setIAction(IAction::of([&ran] { ++ran; }));
    CCanvas::curScr = CCanvas::prepareScr;
    ui.press(10 + 41 + 20, 120);
    grid.onPointerReleased(10 + 41 + 20, 120, 0);
    EXPECT_EQ(grid.select, 1);
    EXPECT_EQ(ran, 0);
    CCanvas::isDoubleClick = true;
    grid.onPointerReleased(10 + 41 + 20, 120, 0);
    EXPECT_EQ(ran, 1);
}

}  // namespace
