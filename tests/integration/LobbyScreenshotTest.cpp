// The lobby screens as a player meets them, driven by the local server over loopback and drawn by
// the canvas on the headless backend: the area list, a board list with a locked board, the map
// choice of a room, the item shop (with its buy popup) and the automatic-fight settings. Each frame
// is saved in the build tree (lobby-*.png) for a look by eye; a few things are checked on the way.

#include <gtest/gtest.h>

#include <memory>

#include "CLib/mGraphics.h"
#include "GameServer.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Pixmap.h"
#include "map/MM.h"
#include "model/BoardInfo.h"
#include "model/Font.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "model/RoomInfo.h"
#include "screen/AutoVipMenu.h"
#include "screen/BoardListScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr.h"
#include "screen/RoomListScr2.h"
#include "screen/UiTestCanvas.h"
#include "shop/MyItemIcon.h"
#include "shop/ShopItem.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace handlertest {
namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 360;
constexpr int kHeight = 640;

class LobbyScreenshotTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        Font::reset();
        mGraphics::reset();
        screen = std::make_unique<vk2test::HeadlessFixture>(kWidth * kZoom, kHeight * kZoom);
        ui = std::make_unique<vk2test::UiTestCanvas>(kWidth, kHeight);
        mGraphics::zoomLevel = kZoom;
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // resources are internal, as the launcher sets it
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
        startLocalServer({{"lan", "mật-khẩu-9"}, {"vorq", "pw-vorq"}});
        loginToMenu("lan", "mật-khẩu-9");
    }
    void TearDown() override {
        stopLocalServer();
        ui.reset();
        screen.reset();
        LoopbackFixture::TearDown();
    }

    // Runs some logic steps (the board list slides in, scrolls settle), then paints a few frames
    // (the images decode meanwhile) and saves the last one.
    gdx::Pixmap shoot(const std::string& name) {
        for (int i = 0; i < 12; ++i) {
            ui->canvas->update();
            ui->canvas->mainLoop();
        }
        gdx::Pixmap shot = vk2test::CanvasShot(*screen, kWidth, kHeight, kZoom).take(*ui->canvas, 6);
        shot.writePng(vk2test::CanvasShot::buildTreeFile(name));
        return shot;
    }

    std::unique_ptr<vk2test::HeadlessFixture> screen;
    std::unique_ptr<vk2test::UiTestCanvas> ui;
};

TEST_F(LobbyScreenshotTest, AreaBoardMapShopAndAutoFightScreens) {
    // Another player holds board 1-0 with a password, so the board list shows a lock.
    const auto other = lockBoardAs("vorq", "pw-vorq", 1, 0, "kin9");

    GameService::gI()->requestRoomList();
    ASSERT_TRUE(pumpUntil([] { return CCanvas::roomListScr2 && CCanvas::curScr == CCanvas::roomListScr2; }));
    // The areas' names (-19) follow the list.
    ASSERT_TRUE(pumpUntil([] {
        const auto& rows = CCanvas::roomListScr2->roomList;
        return rows.size() > 1 && !rows[1]->name.empty();
    }));
    CCanvas::roomListScr2->selected = 2;
    shoot("lobby-area-list.png");

    CCanvas::roomListScr2->doSelectRoom();  // area 2... then back to area 1 for the lock
    ASSERT_TRUE(pumpUntil([] { return CCanvas::boardListScr && CCanvas::curScr == CCanvas::boardListScr; }));
    GameService::gI()->requestBoardList(1);
    ASSERT_TRUE(pumpUntil([] {
        return CCanvas::boardListScr->roomID == 1 && BoardListScr::boardList && (*BoardListScr::boardList)[0]->isPass;
    }));
    BoardListScr::selected = 1;
    shoot("lobby-board-list.png");

    // Into a room, then the map choice.
    GameService::gI()->joinBoard(1, 2, "");
    ASSERT_TRUE(pumpUntil([] { return PrepareScr::instance && CCanvas::curScr == PrepareScr::instance; }));
    if (!CCanvas::roomListScr) PrepareScr::init();
    ASSERT_TRUE(CCanvas::roomListScr);
    CCanvas::roomListScr->show();
    EXPECT_EQ(CCanvas::roomListScr->NUMB, MM::NUM_MAP - static_cast<int32_t>(PrepareScr::mapBossID.size()));
    shoot("lobby-map-choice.png");

    // The item shop after a purchase, then its buy popup.
    CCanvas::shopItemScr->buyAChooseItem(0, 7, 5);
    ASSERT_TRUE(pumpUntil([] { return ShopItem::maxBuy != ShopItem::DEFAULT_MAX_BUY; }));
    CCanvas::endDlg();
    CCanvas::shopItemScr->show(CCanvas::menuScr);
    ShopItem::ItemIcon->select = 7;
    shoot("lobby-item-shop.png");
    CCanvas::shopItemScr->isChooseAItem = true;
    ShopItem::numItemMua = 3;
    shoot("lobby-item-shop-buy.png");
    CCanvas::shopItemScr->isChooseAItem = false;

    // The automatic-fight settings over the room.
    PrepareScr::instance->show();
    AutoVipMenu::open();
    ASSERT_TRUE(pumpUntil([] { return !AutoVipMenu::waiting; }));
    ASSERT_TRUE(CCanvas::menu->showMenu);
    EXPECT_EQ(CCanvas::menu->menuItems.size(), 11u);
    shoot("lobby-auto-fight.png");
    AutoVipMenu::showSlots();
    shoot("lobby-auto-fight-slots.png");
}

}  // namespace
}  // namespace handlertest
