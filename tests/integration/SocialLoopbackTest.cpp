// Two local accounts against the in-process local server: "lan" is the game client (session,
// dispatcher, callbacks, the menu, list and inbox screens driven through their rows and commands),
// "binh" a scripted client. Friends are found, added, listed with their online mark and removed;
// messages go both ways, are answered from the inbox under the anti-flood countdown and deleted;
// a leaderboard is paged.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameServer.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/MsgInfo.h"
#include "model/MsgPopup.h"
#include "model/TField.h"
#include "network/Command.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/ListScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"
#include "screen/PrepareScr.h"
#include "support/ScriptedClient.h"

namespace handlertest {
namespace {

using testing_client::ScriptedClient;

class SocialLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        // The canvas's long-lived screens and dialogs; its logic step counts the countdown down.
        canvas = std::make_unique<CCanvas>();
        CCanvas::width = CScreen::w = 240;
        CCanvas::hieght = CScreen::h = 320;
        CCanvas::hw = 120;
        CCanvas::hh = 160;
        ASSERT_NO_FATAL_FAILURE(startLocalServer({{"lan", "pw-lan"}, {"binh", "pw-binh"}}));
        LoginScr::user = "lan";
        LoginScr::pass = "pw-lan";
        ASSERT_NO_FATAL_FAILURE(loginToMenu("lan", "pw-lan"));
        lanId = TerrainMidlet::myInfo->IDDB;
        menu = CCanvas::menuScr;

        binh = std::make_unique<ScriptedClient>(gameServer->server().port());
        binhId = binh->logIn("binh", "pw-binh", "2.3.0-zu12");
    }
    void TearDown() override {
        binh.reset();
        stopLocalServer();
        canvas.reset();
        LoopbackFixture::TearDown();
    }

    // Performs row `row` of the list `list` (a top-level entry id) of the main menu.
    void menuRow(int32_t list, int32_t row) {
        CCanvas::endDlg();
        menu->show();
        menu->activeCroll(1, list);
        menu->select = row;
        menu->getMenuLevel();
    }
    // Types `text` into the shared input dialog and presses OK.
    static void type(const std::string& text) {
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }
    // The next private message binh receives: (sender id, sender name, text).
    std::tuple<int32_t, std::string, std::string> binhReceives() {
        codec::DataInputStream in(binh->waitFor(5).payload);
        const int32_t from = in.readInt();
        const std::string name = in.readUTF();
        return {from, name, in.readUTF()};
    }
    void binhSends(const std::string& text) {
        binh->send(5, [&](codec::DataOutputStream& o) {
            o.writeInt(lanId);
            o.writeUTF(text);
        });
    }

    std::unique_ptr<CCanvas> canvas;
    std::unique_ptr<ScriptedClient> binh;
    std::shared_ptr<MenuScr> menu;
    int32_t lanId = 0;
    int32_t binhId = 0;
};

TEST_F(SocialLoopbackTest, AFriendIsFoundAddedWrittenToAndRemovedThroughTheListScreen) {
    const auto& list = CCanvas::listScr;
    menuRow(MenuScr::MENU_TINTUC, MenuScr::MENU_BANBE);
    ASSERT_TRUE(pumpUntil([&] { return CCanvas::curScr == list && list->type == ListScr::TYPE_FRIENDS; }));
    EXPECT_TRUE(list->list.empty());

    // Menu / Thêm bạn: the search finds "binh", the add succeeds and the list comes again.
    list->left->perform();
    ASSERT_TRUE(CCanvas::menu->showMenu);
    CCanvas::menu->menuItems.at(0)->perform();
    CCanvas::menu->showMenu = false;
    type("binh");
    ASSERT_TRUE(pumpUntil([&] { return list->list.size() == 1; }));
    EXPECT_EQ(list->list[0]->name, "binh");
    EXPECT_EQ(list->list[0]->IDDB, binhId);
    EXPECT_TRUE(list->list[0]->isReady) << "binh is online";
    CCanvas::endDlg();

    // Nhắn tin to the highlighted friend.
    list->center->perform();
    type("Chào Bình, đấu không?");
    EXPECT_EQ(dialogText(), "Đã gửi tin nhắn");
    EXPECT_EQ(binhReceives(), std::make_tuple(lanId, std::string("lan"), std::string("Chào Bình, đấu không?")));
    CCanvas::endDlg();

    // Xóa bạn: the list comes again, empty, with its help lines.
    list->doShowMenu();
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 2u);
    CCanvas::menu->menuItems[1]->perform();
    CCanvas::menu->showMenu = false;
    EXPECT_EQ(dialogText(), "Đang xóa...");
    ASSERT_TRUE(pumpUntil([&] { return list->list.empty(); }));
    EXPECT_EQ(CCanvas::curScr, list);
}

TEST_F(SocialLoopbackTest, AMessageIsAnsweredFromTheInboxUnderTheCountdownAndDeleted) {
    binhSends("Lan ơi, vào phòng 3 nhé");
    ASSERT_TRUE(pumpUntil([] { return CCanvas::msgScr->list.size() == 1; }));
    EXPECT_EQ(CCanvas::msgPopup->nMessage, 1);

    menuRow(MenuScr::MENU_TINTUC, MenuScr::MENU_TINNHAN);
    const auto& inbox = CCanvas::msgScr;
    ASSERT_EQ(CCanvas::curScr, inbox);
    EXPECT_EQ(CCanvas::msgPopup->nMessage, 0);
    inbox->center->perform();  // Xem
    ASSERT_NE(inbox->reading, nullptr);
    EXPECT_EQ(inbox->reading->fromName, "binh");
    EXPECT_EQ(inbox->reading->message, "Lan ơi, vào phòng 3 nhé");

    inbox->center->perform();  // Trả lời
    type("Được, chờ mình!");
    EXPECT_EQ(binhReceives(), std::make_tuple(lanId, std::string("lan"), std::string("Được, chờ mình!")));
    EXPECT_TRUE(inbox->list[0]->isReply);
    CCanvas::endDlg();

    // A second message within 100 logic steps is refused, here and from the friend list.
    binhSends("Nhanh lên!");
    ASSERT_TRUE(pumpUntil([&] { return inbox->list.size() == 2; }));
    const std::string wait = "Bạn vừa gửi tin. Xin chờ giây lát để có thể gửi thêm một tin nữa";
    inbox->cmdBack->perform();  // back to the list, the new message on top
    inbox->selected = 0;
    inbox->doSendMessage();
    EXPECT_EQ(dialogText(), wait);
    CCanvas::endDlg();
    for (int i = 0; i < MsgScreen::FLOOD_STEPS; ++i) canvas->update();
    inbox->doSendMessage();
    type("Đang tới");
    EXPECT_EQ(std::get<2>(binhReceives()), "Đang tới");
    CCanvas::endDlg();

    // Menu / Xoá removes the highlighted message; the other stays.
    inbox->left->perform();
    ASSERT_TRUE(CCanvas::menu->showMenu);
    CCanvas::menu->menuItems.at(0)->perform();
    CCanvas::menu->showMenu = false;
    ASSERT_EQ(inbox->list.size(), 1u);
    EXPECT_EQ(inbox->list[0]->message, "Lan ơi, vào phòng 3 nhé");
    inbox->right->perform();  // Đóng
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
}

TEST_F(SocialLoopbackTest, ALeaderboardIsShownAndPagedBySwipes) {
    const auto& list = CCanvas::listScr;
    CCanvas::endDlg();
    menu->show();
    menu->activeCroll(2, MenuScr::MENU_XEPHANG);
    menu->select = MenuScr::TOP_DAIGIAXU;
    menu->getMenuLevel();
    ASSERT_TRUE(pumpUntil([&] { return CCanvas::curScr == list && list->type == -MenuScr::TOP_DAIGIAXU; }));
    EXPECT_EQ(list->page, 0);
    EXPECT_EQ(list->typeList, "Xu");
    ASSERT_EQ(list->list.size(), 2u);
    EXPECT_EQ(list->list[0]->STT, 1);

    list->doNext();  // a right swipe
    ASSERT_TRUE(pumpUntil([&] { return list->page == 1; }));
    EXPECT_TRUE(list->list.empty());
    list->doBack();
    ASSERT_TRUE(pumpUntil([&] { return list->page == 0 && list->list.size() == 2; }));
    list->doBack();  // page -1: the server answers an empty page
    ASSERT_TRUE(pumpUntil([&] { return list->page == -1; }));
    EXPECT_TRUE(list->list.empty());
}

TEST_F(SocialLoopbackTest, TrainingFromTheMenuStartsTheLocalBattle) {
    releaseGatesWhilePumping = true;
    menuRow(MenuScr::MENU_CHOINGAY, MenuScr::MENU_LUYENTAP);
    EXPECT_TRUE(MenuScr::isTraining);
    // The map answer loads the map, which asks for the start; the start shows the battle screen.
    ASSERT_TRUE(pumpUntil([] { return CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr; }));
    EXPECT_FALSE(MenuScr::isTraining);
    EXPECT_TRUE(GameScr::trainingMode);
    EXPECT_EQ(GameScr::myIndex, 0);
    ASSERT_FALSE(PM::p.empty());
    ASSERT_NE(PM::p[0], nullptr);
    EXPECT_FALSE(PM::p[0]->isCom);
    EXPECT_EQ(PM::p[0]->hp, 70);
    ASSERT_EQ(CCanvas::prepareScr->playerInfos.size(), 2u);
    EXPECT_EQ(CCanvas::prepareScr->playerInfos[1]->name, "Enemy");
}

}  // namespace
}  // namespace handlertest
