// The clan pages: the ranking's commands and requests (details, refresh, next page), its rows chosen
// by tap (a quick second tap opens the details, a tap below the last row picks the last), the
// information page's menu (contributions only on the own clan's page; the member list asked with
// the ranking's page and returning to the page), the contribution amounts that are sent, the item
// countdown running out and staying at 0, and "Trở ra" back to the ranking once it led here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/Clan.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "screen/ClanScreen.h"
#include "screen/ListScr.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

std::shared_ptr<Clan> clanOf(int16_t id, const std::string& name) {
    auto c = std::make_shared<Clan>();
    c->id = id;
    c->name = name;
    c->master = "chu" + std::to_string(id);
    return c;
}

class ClanScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->clanID = 7;
        MenuScr::getIdMenu(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        CCanvas::menuScr->show();
        top = CCanvas::topClanScreen;
        info = CCanvas::clanScreen;
        ASSERT_TRUE(top && info);
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    std::vector<std::string> sent() { return session.takeRequests(); }
    static std::string dialogText() { return vk2test::UiTestCanvas::dialogText(); }
    std::vector<std::string> menuCaptions() const {
        std::vector<std::string> out;
        for (const auto& c : CCanvas::menu->menuItems) out.push_back(c->caption);
        return out;
    }
    void showRanking(int page, int n) {
        std::vector<std::shared_ptr<Clan>> list;
        for (int i = 0; i < n; ++i)
            list.push_back(clanOf(static_cast<int16_t>(20 + i), "Đội " + std::to_string(i)));
        top->show(CCanvas::curScr);
        top->getClanList(page, list);
        sent();  // the icon requests
    }
    void showInfo(std::shared_ptr<Clan> c) {
        info->clan = std::move(c);
        info->show(CCanvas::curScr);
        sent();
    }
    // The middle of ranking row `row`.
    int32_t rowY(int row) const { return CScreen::ITEM_HEIGHT + row * ClanScreen::ROW_H + 25; }

    vk2test::RecordingSession session;
    vk2test::UiTestCanvas ui;
    std::shared_ptr<ClanScreen> top, info;
};

TEST_F(ClanScreenTest, RankingCommandsAskForDetailsAndPages) {
    top->show(CCanvas::curScr);
    top->getClanList(2, {clanOf(20, "A"), clanOf(21, "B")});
    EXPECT_EQ(sent(), (std::vector<std::string>{"115:0,20,", "115:0,21,"}));
    EXPECT_EQ(top->center->caption, "Chi tiết");
    top->left->perform();
    EXPECT_EQ(menuCaptions(), (std::vector<std::string>{"Cập nhật", "Xem thêm"}));
    CCanvas::menu->menuItems[0]->perform();
    EXPECT_EQ(sent(), (std::vector<std::string>{"116:2,"}));
    EXPECT_EQ(dialogText(), Language::gettingList());
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(sent(), (std::vector<std::string>{"116:3,"}));
    top->selected = 1;
    top->center->perform();
    EXPECT_EQ(sent(), (std::vector<std::string>{"117:0,21,"}));
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    EXPECT_TRUE(ClanScreen::backToTop);
    top->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
}

TEST_F(ClanScreenTest, TapsChooseRowsAndAQuickSecondTapOpensTheDetails) {
    showRanking(0, 3);
    ui.tap(100, rowY(1));
    ui.clock->advanceMillis(1000);
    EXPECT_EQ(top->selected, 1);
    EXPECT_TRUE(sent().empty());
    ui.tap(100, rowY(2) + 400);
    ui.clock->advanceMillis(1000);
    EXPECT_EQ(top->selected, 2) << "below the last row";
    ui.tap(100, rowY(2));
    ui.tap(100, rowY(2));
    EXPECT_EQ(sent(), (std::vector<std::string>{"117:0,22,"}));
}

TEST_F(ClanScreenTest, OnlyTheOwnClansPageOffersContributions) {
    ClanScreen::backToTop = false;
    showInfo(clanOf(9, "Khác"));
    info->left->perform();
    EXPECT_EQ(menuCaptions(), (std::vector<std::string>{Language::topClan(), Language::thanhvien()}));
    showInfo(clanOf(7, "Của mình"));
    EXPECT_EQ(info->center, nullptr);
    info->left->perform();
    EXPECT_EQ(menuCaptions(), (std::vector<std::string>{Language::topClan(), Language::thanhvien(),
                                                        Language::goptienXu(), Language::goptienLuong()}));
    CCanvas::menu->menuItems[0]->perform();
    EXPECT_EQ(sent(), (std::vector<std::string>{"116:0,"}));
    // The member list goes with the ranking's page and comes back to this page.
    top->page = 4;
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(sent(), (std::vector<std::string>{"118:4,0,7,"}));
    GameLogicHandler::gI()->onClanMemberList(0, {});
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(CCanvas::listScr));
    EXPECT_EQ(CScreen::lastSCreen, std::static_pointer_cast<CScreen>(info));
    // Back from the page: the main menu, or the ranking once a clan was opened from it.
    info->show(CCanvas::curScr);
    info->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    ClanScreen::backToTop = true;
    info->show(CCanvas::curScr);
    info->right->perform();
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(top));
}

TEST_F(ClanScreenTest, OnlyAWholePositiveAmountIsContributed) {
    showInfo(clanOf(7, "Của mình"));
    struct Case {
        const char* typed;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"", {}},
        {"-5", {}},
        {"0", {}},
        {"12a", {}},
        {"2147483648", {}},
        {"100", {"-21:1,0,0,0,100,"}},
        {"2147483647", {"-21:1,127,-1,-1,-1,"}},
    };
    for (const Case& c : cases) {
        info->doContribute(1);
        EXPECT_EQ(CCanvas::currentDialog, std::static_pointer_cast<Dialog>(CCanvas::inputDlg));
        EXPECT_EQ(CCanvas::inputDlg->info->front(), Language::nhapsoLuong());
        CCanvas::inputDlg->tfInput->setText(c.typed);
        CCanvas::inputDlg->okAction->perform();
        EXPECT_EQ(sent(), c.sent) << c.typed;
        EXPECT_EQ(CCanvas::currentDialog == nullptr, !c.sent.empty()) << "the dialog stays for " << c.typed;
        CCanvas::endDlg();
    }
}

TEST_F(ClanScreenTest, AnItemsCountdownRunsOutAndStaysAtZero) {
    auto c = clanOf(7, "Của mình");
    c->item = {"Bùa x2", "Khiên"};
    c->time = {3, 7200};
    showInfo(c);
    EXPECT_EQ(info->strEndTime, (std::vector<std::string>{"0:00:03", "2:00:00"}));
    ui.clock->advanceMillis(2000);
    info->updateCountdown();
    EXPECT_EQ(info->strEndTime[0], "0:00:01");
    ui.clock->advanceMillis(2500);
    info->updateCountdown();
    EXPECT_EQ(info->strEndTime[0], "0:00:00");
    EXPECT_EQ(info->dieTime[0], 0);
    ui.clock->advanceMillis(60000);
    info->updateCountdown();
    EXPECT_EQ(info->strEndTime[0], "0:00:00");
    EXPECT_EQ(info->strEndTime[1], "1:58:56");
    // Shown again, the countdowns restart from the seconds received.
    info->show(CCanvas::curScr);
    EXPECT_EQ(info->strEndTime[0], "0:00:03");
}

}  // namespace
