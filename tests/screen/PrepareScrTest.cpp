// The room screen: its touch zones (map box, item bar, chooser, chat button), the item choice with
// its refusals, the room menu's rows for owner and guest, and a headless picture of a room with
// four players (two bots) and items in slots on a portrait and a landscape screen, saved as
// <build>/room-screenshot.png, <build>/room-wide-screenshot.png and their -chooser pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "CLib/mGraphics.h"
#include "DataPackStore.h"
#include "Equipment/PlayerEquip.h"
#include "GameServer.h"
#include "app/GameMidlet.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Pixmap.h"
#include "item/Item.h"
#include "map/MM.h"
#include "model/Font.h"
#include "model/GameSpeed.h"
#include "model/KeGoc.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/GameService.h"
#include "player/CPlayer.h"
#include "screen/BoardListScr.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr.h"
#include "screen/ServerArt.h"
#include "screen/UiTestCanvas.h"
#include "shop/MyItemIcon.h"
#include "shop/ShopItem.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingSession.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t ME = 10;

fs::path resDir() {
    const char* res = std::getenv("VK2_RES_DIR");
    return res != nullptr && *res != '\0' ? fs::path(res) : fs::current_path() / "res";
}

std::shared_ptr<PlayerInfo> seat(int32_t id, const std::string& name, int8_t gun, int32_t level) {
    auto p = std::make_shared<PlayerInfo>();
    p->IDDB = id;
    p->name = name;
    p->gun = gun;
    p->level2 = level;
    p->getQuanHam();
    return p;
}

class PrepareScrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->IDDB = ME;
        TerrainMidlet::myInfo->name = "Vorq";
        TerrainMidlet::myInfo->xu = 12500;
        TerrainMidlet::myInfo->level2 = 12;
        TerrainMidlet::myInfo->level2Percen = 64;
        TerrainMidlet::myInfo->cup = 37;
        std::vector<std::shared_ptr<Item>> items;
        for (int8_t t = 0; t < Item::numItem; ++t)
            items.push_back(std::make_shared<Item>(t, t == 14 || t == 15 ? 0 : 3, 100, -1));
        ShopItem::setItemVector(items);
        room = std::make_shared<PrepareScr>();
        CCanvas::prepareScr = room;
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    // Owner 11, the local player in seat 1, and two bots.
    void fill(int32_t owner = 11) {
        room->setPlayers(
            owner, 200,
            {seat(11, "Lina", 1, 30), seat(ME, "Vorq", 2, 12), seat(900000, "Bot 1", 0, 1),
             seat(900001, "Bot 2", 4, 1), std::make_shared<PlayerInfo>(), std::make_shared<PlayerInfo>(),
             std::make_shared<PlayerInfo>(), std::make_shared<PlayerInfo>()});
        room->setReady(900000, true);
        room->setReady(900001, true);
        room->show();
    }

    std::vector<std::string> menuCaptions() const {
        std::vector<std::string> out;
        for (const auto& c : CCanvas::menu->menuItems) out.push_back(c->caption);
        return out;
    }

    vk2test::UiTestCanvas ui{360, 640};
    vk2test::RecordingSession session;
    std::shared_ptr<PrepareScr> room;
};

TEST_F(PrepareScrTest, TouchZonesOfMapBoxItemBarAndChatButton) {
    fill();
    // The map box does nothing for a guest, opens the map choice for the owner.
    ui.release(room->xPaintMap, room->yPaintMap);
    EXPECT_EQ(CCanvas::curScr, room);
    room->ownerID = ME;
    ui.release(room->xPaintMap - 38, room->yPaintMap + 23);
    ASSERT_NE(CCanvas::roomListScr, nullptr);
    EXPECT_EQ(CCanvas::curScr, CCanvas::roomListScr);
    room->show();

    // Slots are 20 px cells four to a row; a tap selects, a double tap opens the chooser.
    struct Tap {
        int32_t dx, dy;
        int32_t slot;
    };
    for (const Tap t : {Tap{1, 1, 0}, Tap{45, 3, 2}, Tap{65, 25, 7}, Tap{5, 21, 4}}) {
        ui.release(room->x_item + t.dx, room->y_item + t.dy);
        EXPECT_EQ(room->selectedItem, t.slot) << t.dx << "," << t.dy;
        EXPECT_TRUE(room->isTouchItem);
        EXPECT_FALSE(room->isChooseItem);
    }
    CCanvas::isDoubleClick = true;
    ui.release(room->x_item + 5, room->y_item + 5);
    CCanvas::isDoubleClick = false;
    EXPECT_TRUE(room->isChooseItem);
    EXPECT_EQ(room->left, nullptr);
    room->update();
    EXPECT_EQ(room->right, room->cmdBack);
    room->cmdBack->perform();
    EXPECT_FALSE(room->isChooseItem);
    room->update();
    EXPECT_EQ(room->left, room->cmdMenu);

    // Elsewhere the item flag clears.
    ui.release(200, 300);
    EXPECT_FALSE(room->isTouchItem);
}

TEST_F(PrepareScrTest, ChoosingAnItemForASlotAndItsRefusals) {
    fill();
    ShopItem::getI(8)->num = 0;
    auto& grid = *PrepareScr::prepareScrItemIcon;
    struct Case {
        const char* what;
        int32_t slot;
        int32_t item;
        std::vector<int32_t> before;
        std::string dialog;
        int32_t after;
    };
    const Case cases[] = {
        {"a locked slot", 6, 5, {0, 0, 1, 1, -2, -2, -1, -1}, Language::buyMoreBag(), -1},
        {"an item out of stock", 4, 8, {0, 0, 1, 1, -2, -2, -1, -1}, Language::empty(), -2},
        {"a passive item keeps the chooser", 4, 12, {0, 0, 1, 1, -2, -2, -1, -1}, "", -2},
        {"a third teleport over its limit",
         4,
         1,
         {0, 0, 1, 1, -2, -2, -1, -1},
         Language::chicothe() + std::to_string(Item::maxUsedOf(1)) + Language::itemnay(),
         -2},
        {"a free slot takes the item", 5, 7, {0, 0, 1, 1, -2, -2, -1, -1}, "", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCanvas::endDlg();
        room->itemCur = c.before;
        room->selectedItem = c.slot;
        room->isChooseItem = true;
        grid.select = c.item;
        room->doChooseItemEquip();
        EXPECT_EQ(room->itemCur[static_cast<size_t>(c.slot)], c.after);
        std::string dialog;
        if (CCanvas::currentDialog == CCanvas::msgdlg && CCanvas::msgdlg->info)
            for (const auto& l : *CCanvas::msgdlg->info) dialog += (dialog.empty() ? "" : " ") + l;
        EXPECT_EQ(dialog, c.dialog);
        EXPECT_EQ(room->isChooseItem, c.after != 7);
    }
}

TEST_F(PrepareScrTest, RoomMenuRowsForOwnerAndGuest) {
    // A guest alone: search, team, auto, speed, guide, friends, messages, leave.
    room->setPlayers(11, 0, {seat(11, "Lina", 1, 3), seat(ME, "Vorq", 2, 3)});
    room->playerLeave(11);
    room->doShowMenuPrepare();
    const std::vector<std::string> guest = {Language::findArea(), Language::changeTeam(), "Tự đánh (auto)",
                                            GameSpeed::label(),   KeGoc::label(),         Language::friends(),
                                            Language::message(),  Language::leaveBattle()};
    EXPECT_EQ(menuCaptions(), guest);
    // Ready, the team row goes.
    room->setReady(ME, true);
    room->doShowMenuPrepare();
    EXPECT_EQ(menuCaptions().size(), guest.size() - 1);

    // The owner with others seated sees every row; in a boss area no bots.
    fill(ME);
    room->doShowMenuPrepare();
    EXPECT_EQ(menuCaptions(),
              (std::vector<std::string>{Language::findArea(), Language::selectMap(), Language::findFriend(),
                                        Language::changeTeam(), Language::setting(), "Gọi bot",
                                        Language::makeFriend(), "Kick..", Language::viewScore(),
                                        "Tự đánh (auto)", GameSpeed::label(), KeGoc::label(),
                                        Language::friends(), Language::message(), Language::leaveBattle()}));
    PrepareScr::currLevel = 6;
    room->doShowMenuPrepare();
    const auto rows = menuCaptions();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::string("Gọi bot")), 0);

    // The speed row: the speeds, then the chosen one told in a dialog.
    room->doShowSpeed();
    ASSERT_EQ(CCanvas::menu->menuItems.size(), GameSpeed::PRESETS.size());
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(GameSpeed::get(), 20);
    ASSERT_TRUE(CCanvas::msgdlg->info);
    std::string text;
    for (const auto& l : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + l;
    EXPECT_EQ(text.rfind("Tốc độ trận x2. Đạn bay", 0), 0u) << text;
}

TEST_F(PrepareScrTest, BotCountsStakeLimitsAndLeaving) {
    struct Bots {
        const char* typed;
        std::optional<std::string> line;
    };
    for (const auto& b : {Bots{"0", "bot"}, Bots{"12", "bot 7"}, Bots{"123", "bot 7"}, Bots{"a2b", "bot 2"},
                          Bots{"", std::nullopt}, Bots{"1", "bot"}, Bots{"5", "bot 5"}})
        EXPECT_EQ(PrepareScr::botChat(b.typed), b.line) << b.typed;

    fill(ME);
    struct Stake {
        const char* typed;
        std::vector<int> sent;
        std::string dialog;
    };
    const Stake stakes[] = {
        {"12500", {19}, ""},
        {"12501", {}, Language::onlyHave() + "12500"},
        {"2147483648", {}, PrepareScr::MAX_STAKE_TEXT + std::string("2147483647") + Language::xu()},
        {"99999999999999999999", {}, ""},
        {"-5", {}, ""},
        {"abc", {}, ""},
    };
    TerrainMidlet::myInfo->xu = 12500;
    for (const auto& s : stakes) {
        SCOPED_TRACE(s.typed);
        CCanvas::endDlg();
        session.sent.clear();
        room->applyStake(s.typed);
        EXPECT_EQ(session.commands(), s.sent);
        std::string dialog;
        if (CCanvas::currentDialog == CCanvas::msgdlg && CCanvas::msgdlg->info)
            for (const auto& l : *CCanvas::msgdlg->info) dialog += (dialog.empty() ? "" : " ") + l;
        EXPECT_EQ(dialog, s.dialog);
    }
    // A stake above the balance held in 64 bits is still refused with the 32-bit limit first.
    TerrainMidlet::myInfo->xu = int64_t{1} << 40;
    session.sent.clear();
    room->applyStake("3000000000");
    EXPECT_TRUE(session.sent.empty());

    // A ready guest cannot leave; the owner can, ready or not.
    fill(11);
    room->setReady(ME, true);
    session.sent.clear();
    room->doExit();
    EXPECT_TRUE(session.sent.empty());
    fill(ME);
    session.sent.clear();
    room->doExit();
    EXPECT_EQ(session.commands(), (std::vector<int>{15}));
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
}

// ---- the picture ----

uint32_t drawn(uint32_t rgb) {
    auto c = [](uint32_t v) { return static_cast<uint32_t>(static_cast<float>(v) / 256.0f * 255.0f + 0.5f); };
    return c((rgb >> 16) & 0xFF) << 24 | c((rgb >> 8) & 0xFF) << 16 | c(rgb & 0xFF) << 8 | 0xFF;
}

// A room of four players (two bots) with items in its slots on a kW x kH screen, saved as
// <build>/<name>.png, then with the item chooser open as <build>/<name>-chooser.png.
void roomScreenshots(int kW, int kH, const std::string& name) {
    constexpr int kZoom = 2;
    // The server's packs and the build folder, before the headless world points the resources away.
    const fs::path packs = resDir() / "server";
    const fs::path build = resDir().parent_path();
    Font::reset();
    mGraphics::reset();
    vk2test::HeadlessFixture screen(kW * kZoom, kH * kZoom);
    vk2test::UiTestCanvas ui(kW, kH);
    // Resources are internal, as the launcher sets it (after the reset-all of the bench).
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    mGraphics::zoomLevel = kZoom;
    // The battle screen's shared pictures (ranks, ready marks, ground strip), tried by the screens
    // the canvas built before the device was set, load again.
    GameScr::reset();

    // The map list, the thumbnails, the characters and the outfits.
    ASSERT_TRUE(vk2test::loadServerArt(packs, false));

    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    auto& me = *TerrainMidlet::myInfo;
    me.IDDB = ME;
    me.name = "Vorq";
    me.xu = 12500;
    me.level2 = 12;
    me.level2Percen = 64;
    me.cup = 37;
    std::vector<std::shared_ptr<Item>> items;
    for (int8_t t = 0; t < Item::numItem; ++t)
        items.push_back(std::make_shared<Item>(t, t == 15 ? 0 : 4, 100, -1));
    ShopItem::setItemVector(items);

    auto room = std::make_shared<PrepareScr>();
    CCanvas::prepareScr = room;
    // Each player in the local server's starting outfit of his character.
    auto dressed = [](int32_t id, const std::string& name, int8_t gun, int32_t level) {
        auto p = seat(id, name, gun, level);
        p->equipID[static_cast<size_t>(gun)] = localserver::GameServer::starterEquip(gun);
        p->getMyEquip(0);
        return p;
    };
    room->setPlayers(
        ME, 500,
        {dressed(ME, "Vorq", 2, 12), dressed(11, "Lina", 1, 30), dressed(900000, "Bot 1", 0, 1),
         dressed(900001, "Bot 2", 4, 1), std::make_shared<PlayerInfo>(), std::make_shared<PlayerInfo>(),
         std::make_shared<PlayerInfo>(), std::make_shared<PlayerInfo>()});
    PrepareScr::currentRoom = 3;
    PrepareScr::curMap = 1;
    BoardListScr::boardName = "Sân nhà";
    room->show();
    // The server's ready messages after the join.
    room->setReady(11, true);
    room->setReady(900000, true);
    room->setReady(900001, true);
    room->itemCur = {0, 7, 1, 28, 2, 31, 22, -1};
    room->selectedItem = 3;
    room->update();

    vk2test::CanvasShot camera(screen, kW, kH, kZoom);
    auto shoot = [&](const char* file) {
        gdx::Pixmap shot = camera.take(*ui.canvas);
        shot.writePng(build / file);
        return shot;
    };
    const gdx::Pixmap shot = shoot((name + ".png").c_str());
    // The room's own pictures and the rank sheet it takes from the battle screen.
    EXPECT_NE(PrepareScr::imgQuanHam, nullptr);
    EXPECT_NE(PrepareScr::line, nullptr);
    EXPECT_NE(PrepareScr::iconChat, nullptr);
    EXPECT_NE(PrepareScr::randomMap, nullptr);
    // The stage's fill under the seats, and the white box behind the thumbnail.
    const vk2test::Legend legend{{'s', drawn(0xC5D6EE)}, {'w', drawn(0xFFFFFF)}};
    EXPECT_TRUE(vk2test::matchesPixels(shot, kW / 2 * kZoom, (kH - 40) * kZoom, {"ss"}, legend, 2));

    CCanvas::isDoubleClick = true;
    ui.release(room->x_item + 5, room->y_item + 5);
    CCanvas::isDoubleClick = false;
    ASSERT_TRUE(room->isChooseItem);
    room->update();
    shoot((name + "-chooser.png").c_str());
}

TEST(PrepareScrScreenshot, FourPlayersTwoBotsAndItemsInSlotsOnAPortraitScreen) {
    roomScreenshots(360, 640, "room-screenshot");
}

// Below 300 pixels of height the information box stands left of its texts.
TEST(PrepareScrScreenshot, FourPlayersTwoBotsAndItemsInSlotsOnALandscapeScreen) {
    roomScreenshots(480, 272, "room-wide-screenshot");
}

}  // namespace
