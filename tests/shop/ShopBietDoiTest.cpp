// The clan shop: its centre key per price combination (none in an empty list), a purchase sent once
// however often its question is answered, the list closing the wait box it answers, and taps on the
// rows (a second tap within 100 ms buys nothing; below the last row selects the last one).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "model/ClanItem.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "shop/ShopBietDoi.h"
#include "support/RecordingSession.h"

namespace {

std::shared_ptr<ClanItem> item(int8_t id, int32_t xu, int32_t luong) {
    auto c = std::make_shared<ClanItem>();
    c->id = id;
    c->name = "Cờ đội";
    c->xu = xu;
    c->luong = luong;
    c->expDate = 24;
    c->levelRequire = 1;
    return c;
}

class ShopBietDoiTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        shop = CCanvas::shopBietDoi = std::make_shared<ShopBietDoi>();
    }
    void open(std::vector<std::shared_ptr<ClanItem>> list) {
        shop->setItems(std::move(list));
        shop->show();
    }
    std::string centre() const { return shop->center ? shop->center->caption : "(none)"; }
    // The centre of row `row` on the screen (rows are 50 high below a 19-pixel offset).
    int32_t rowY(int32_t row) const { return CScreen::ITEM_HEIGHT + row * ShopBietDoi::ROW_H + 20; }

    vk2test::UiTestCanvas ui;
    vk2test::RecordingSession session;
    std::shared_ptr<ShopBietDoi> shop;
};

TEST_F(ShopBietDoiTest, CentreKeyFollowsThePricesOfTheSelectedItem) {
    open({});
    EXPECT_EQ(centre(), "(none)") << "an empty list has nothing to buy";
    EXPECT_EQ(shop->getCurrItem(), nullptr);

    struct Case {
        int32_t xu, luong;
        std::string key;
    };
    for (const Case& c : std::vector<Case>{{20000, 100, "Menu"},
                                           {-1, 100, Language::muaLuong()},
                                           {20000, -1, Language::muaXu()},
                                           {-1, -1, Language::muaXu()}}) {
        // Neither price leaves the key as it was: the previous case's.
        open({item(1, c.xu, c.luong)});
        EXPECT_EQ(centre(), c.key) << c.xu << " " << c.luong;
    }
    open({item(1, 20000, 100)});
    shop->center->perform();
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 2u);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, Language::muaXu());
    EXPECT_EQ(CCanvas::menu->menuItems[1]->caption, Language::muaLuong());
    ASSERT_TRUE(shop->right);
    shop->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
}

TEST_F(ShopBietDoiTest, ASecondYesSendsNoSecondPurchaseAndTheListClosesTheWaitBox) {
    // The menu's wait box is closed by the list.
    CCanvas::startOKDlg(Language::pleaseWait());
    open({item(2, -1, 250)});
    EXPECT_EQ(CCanvas::currentDialog, nullptr);

    shop->center->perform();
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), Language::areYouSure());
    // Yes twice, as fast as a player taps: the first gives way to the wait box.
    CCanvas::currentDialog->left->perform();
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), Language::pleaseWait());
    if (CCanvas::currentDialog && CCanvas::currentDialog->left) CCanvas::currentDialog->left->perform();
    if (CCanvas::currentDialog && CCanvas::currentDialog->center) CCanvas::currentDialog->center->perform();
    // -12: [B 1 buy][B 1 lượng][B item 2].
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-12:1,1,2,"}));
}

TEST_F(ShopBietDoiTest, TapsSelectRowsAndASecondTapBuysOnlyAfterAHundredMilliseconds) {
    open({item(1, 100, -1), item(2, 200, -1), item(3, 300, -1)});
    ui.tap(100, rowY(1));
    EXPECT_EQ(shop->selected, 1);
    // Within 100 ms of the last tap: a double tap, yet nothing is asked.
    ui.clock->advanceMillis(60);
    ui.tap(100, rowY(1));
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    // After 100 ms and within the double-tap time: the question.
    ui.clock->advanceMillis(110);
    ui.tap(100, rowY(1));
    EXPECT_EQ(vk2test::UiTestCanvas::dialogText(), Language::areYouSure());
    CCanvas::endDlg();

    // Below the last row: the last row.
    ui.clock->advanceMillis(1000);
    ui.tap(100, rowY(9));
    EXPECT_EQ(shop->selected, 2);
    EXPECT_TRUE(session.sent.empty());
}

}  // namespace
