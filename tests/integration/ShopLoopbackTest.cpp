// End to end on loopback, the game client against the local server: buying battle items changes
// the stock and the money on both sides, within the server's limits, and the server's refusals
// (not enough money, a full stock, a wrong board password, automatic fight without VIP, VIP days
// without gold) reach the player as the server's texts; the free-board search and the automatic
// fight settings go round trip.

#include <gtest/gtest.h>

#include <memory>

#include "GameServer.h"
#include "ItemShop.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "item/Item.h"
#include "model/BoardInfo.h"
#include "model/InputDlg.h"
#include "model/PlayerInfo.h"
#include "model/RoomInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "screen/AutoVipMenu.h"
#include "screen/BoardListScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"
#include "screen/UiTestCanvas.h"
#include "shop/ShopItem.h"

namespace handlertest {
namespace {

using localserver::ItemShop;
using testing_client::ScriptedClient;

class ShopLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        // The canvas with its dialogs (the password and quantity prompts, the server's texts).
        ui = std::make_unique<vk2test::UiTestCanvas>();
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        startLocalServer({{"lan", "mật-khẩu-9"}, {"vorq", "pw-vorq"}});
        loginToMenu("lan", "mật-khẩu-9");
        ASSERT_EQ(ShopItem::sellItem.size(), 36u);
        me = TerrainMidlet::myInfo->IDDB;
    }
    void TearDown() override {
        stopLocalServer();
        ui.reset();
        LoopbackFixture::TearDown();
    }
    int64_t serverXu() const { return gameServer->accounts().find(me)->xu; }
    int64_t serverLuong() const { return gameServer->accounts().find(me)->luong; }

    std::unique_ptr<vk2test::UiTestCanvas> ui;
    int32_t me = 0;
};

TEST_F(ShopLoopbackTest, BuyingChangesStockAndMoneyOnBothSidesWithinTheLimits) {
    auto shop = std::make_shared<ShopItem>();
    const int64_t xu = TerrainMidlet::myInfo->xu;
    const int64_t luong = TerrainMidlet::myInfo->luong;
    ASSERT_EQ(ShopItem::getI(4)->price, ItemShop::xuPrice(4));

    // Three of item 4 for coins, two bags for gold.
    shop->buyAChooseItem(0, 4, 3);
    EXPECT_EQ(ShopItem::countOf(4), 3);  // counted in at once
    ASSERT_TRUE(pumpUntil([&] { return TerrainMidlet::myInfo->xu == xu - 3 * ItemShop::xuPrice(4); }));
    EXPECT_EQ(serverXu(), xu - 3 * ItemShop::xuPrice(4));
    EXPECT_EQ(dialogText(), Language::thanks());
    // The stock message brought the server's limits.
    ASSERT_TRUE(pumpUntil([] { return ShopItem::maxBuy == ItemShop::kMaxBuy; }));
    const int32_t bags = ShopItem::countOf(12);
    shop->buyAChooseItem(1, 12, 2);
    ASSERT_TRUE(pumpUntil([&] { return TerrainMidlet::myInfo->luong == luong - 2 * ItemShop::luongPrice(12); }));
    EXPECT_EQ(serverLuong(), luong - 2 * ItemShop::luongPrice(12));
    EXPECT_EQ(ShopItem::countOf(12), bags + 2);
    EXPECT_EQ(gameServer->accounts().find(me)->xu, TerrainMidlet::myInfo->xu);

    // The client believes it has plenty of money from here on: the server decides.
    TerrainMidlet::myInfo->xu = 1'000'000'000;
    // More than one purchase may give: the server refuses and its stock puts the count back.
    shop->buyAChooseItem(0, 4, ItemShop::kMaxBuy + 1);
    ASSERT_TRUE(pumpUntil([] { return dialogText() == std::string() + ItemShop::kFull; }));
    ASSERT_TRUE(pumpUntil([] { return ShopItem::countOf(4) == 3; }));

    // Not enough money on the server.
    shop->buyAChooseItem(0, 35, 40);
    ASSERT_TRUE(pumpUntil([] { return dialogText() == std::string() + ItemShop::kNoMoney; }));
    ASSERT_TRUE(pumpUntil([] { return ShopItem::countOf(35) == 0; }));
    EXPECT_EQ(serverXu(), xu - 3 * ItemShop::xuPrice(4));

    // A new login shows the bought stock: after the player's card and the ten outfits, nine bytes
    // per item kind (stock, xu price, luong price).
    ScriptedClient again(gameServer->server().port());
    again.sendLogin("lan", "mật-khẩu-9", GameMidlet::version);
    codec::DataInputStream login(again.waitFor(3).payload);
    login.skipBytes(4 + 4 + 4 + 1 + 2 + 1 + 10 * (1 + 5 * 2) + 4 * 9);
    EXPECT_EQ(login.readByte(), 3);
    EXPECT_EQ(login.readInt(), ItemShop::xuPrice(4));
}

TEST_F(ShopLoopbackTest, AWrongBoardPasswordIsRefusedWithTheServersText) {
    const auto other = lockBoardAs("vorq", "pw-vorq", 1, 0, "kin9");

    GameService::gI()->requestBoardList(1);
    ASSERT_TRUE(pumpUntil([] {
        return BoardListScr::boardList && !BoardListScr::boardList->empty() && (*BoardListScr::boardList)[0]->isPass;
    }));
    ASSERT_TRUE(CCanvas::boardListScr);
    BoardListScr::selected = 0;
    CCanvas::boardListScr->doJoinBoard();
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    EXPECT_EQ(CCanvas::inputDlg->tfInput->getIputType(), TField::INPUT_TYPE_PASSWORD);
    CCanvas::inputDlg->tfInput->setText("sai");
    CCanvas::inputDlg->okAction->perform();
    ASSERT_TRUE(pumpUntil([] { return dialogText() == "Sai mật khẩu phòng."; }));
    EXPECT_NE(CCanvas::curScr, PrepareScr::instance);

    CCanvas::boardListScr->doJoinBoard();
    CCanvas::inputDlg->tfInput->setText("kin9");
    CCanvas::inputDlg->okAction->perform();
    ASSERT_TRUE(pumpUntil([] { return PrepareScr::instance && CCanvas::curScr == PrepareScr::instance; }));
}

TEST_F(ShopLoopbackTest, FreeBoardSearchByNumberListsThatBoard) {
    GameService::gI()->requestEmptyRoom(2, 0, "3004");
    ASSERT_TRUE(pumpUntil([] { return CCanvas::roomListScr2 && CCanvas::roomListScr2->isEmptyRoom; }));
    const auto& rows = CCanvas::roomListScr2->roomList;
    ASSERT_EQ(rows.size(), 3u);  // the area's caption, its "create" row, board 4
    EXPECT_EQ(rows[0]->id, -1);
    EXPECT_EQ(rows[1]->boardID, -1);
    EXPECT_EQ(rows[2]->id, 3);
    EXPECT_EQ(rows[2]->boardID, 4);
    EXPECT_EQ(rows[2]->playerMax, "0/4");
    // Entering it joins that board.
    CCanvas::roomListScr2->selected = 2;
    CCanvas::roomListScr2->doSelectRoom();
    ASSERT_TRUE(pumpUntil([] { return PrepareScr::instance && CCanvas::curScr == PrepareScr::instance; }));
    EXPECT_EQ(PrepareScr::currentRoom, 3);
}

TEST_F(ShopLoopbackTest, AutoFightSettingsGoRoundTripAndRefusalsShowTheServersText) {
    AutoVipMenu::open();
    ASSERT_TRUE(pumpUntil([] { return !AutoVipMenu::waiting; }));
    ASSERT_EQ(AutoVipMenu::names.size(), 36u);
    EXPECT_EQ(AutoVipMenu::names[0], "Phục hồi HP");
    EXPECT_FALSE(AutoVipMenu::vip);
    EXPECT_TRUE(AutoVipMenu::vipOnly);
    EXPECT_EQ(AutoVipMenu::hp, 40);

    // The healing row steps 40 to 50 and saves; the server keeps it.
    AutoVipMenu::mainRows()[1]->perform();
    ASSERT_TRUE(pumpUntil([] { return !AutoVipMenu::waiting; }));
    EXPECT_EQ(AutoVipMenu::hp, 50);

    // An item put into slot 3 comes back from the server.
    AutoVipMenu::itemRows(2)[3]->perform();  // "Trống", kinds 0, 1, then 2
    ASSERT_TRUE(pumpUntil([] { return !AutoVipMenu::waiting; }));
    EXPECT_EQ(AutoVipMenu::loadout[2], 2);

    // Switching on without VIP: refused with the server's text.
    AutoVipMenu::mainRows()[0]->perform();
    ASSERT_TRUE(pumpUntil([] { return dialogText() == std::string() + ItemShop::kNeedVip; }));
    EXPECT_FALSE(AutoVipMenu::on);

    // Buying 7 days costs more gold than a new account holds.
    AutoVipMenu::buyDays(7, AutoVipMenu::price7);
    ASSERT_NE(CCanvas::msgdlg->left, nullptr);
    CCanvas::msgdlg->left->perform();
    ASSERT_TRUE(pumpUntil([] { return dialogText() == std::string() + ItemShop::kNoGold; }));
    EXPECT_FALSE(AutoVipMenu::vip);
}

}  // namespace
}  // namespace handlertest
