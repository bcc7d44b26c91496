// The clan pages: the ranking's commands and requests (details, refresh, next page), its rows chosen
// by tap (a quick second tap opens the details, a tap below the last row picks the last), the
// information page's menu (contributions only on the own clan's page; the member list asked with
// the page's own page number and returning to the page), the contribution amounts that are sent,
// the item countdown running out and staying at 0; a double-click whose first click opened the
// ranking does nothing more; "Trở ra" back to where the page was opened from.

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
#include "network/Message.h"
#include "network/MessageHandler.h"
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

    // A server's answer as the server lays it out: big-endian numbers, a text as its 2-byte length
    // and its UTF-8 bytes.
    struct Bytes {
        std::vector<uint8_t> v;
        Bytes& b(int32_t x) {
            v.push_back(static_cast<uint8_t>(x));
            return *this;
        }
        Bytes& s(int32_t x) { return b(x >> 8).b(x); }
        Bytes& i(int32_t x) { return s(x >> 16).s(x); }
        Bytes& u(const std::string& t) {
            s(static_cast<int32_t>(t.size()));
            v.insert(v.end(), t.begin(), t.end());
            return *this;
        }
    };
    static void answer(int8_t command, const Bytes& payload) {
        Message m(command, payload.v);
        MessageHandler::gI()->onMessage(m);
    }
    // 116, a ranking page of one clan; 117, the page of clan 7 (the own clan) without items.
    static void rankingArrives() {
        Bytes page;
        page.b(0).s(7).u("Rồng Lửa").b(21).b(30).u("Vorq");
        page.i(520000).i(1200).i(3400).b(7).b(40).u("Cùng nhau");
        answer(116, page);
    }
    static void ownClanArrives() {
        Bytes clan;
        clan.s(7).u("Rồng Lửa").b(21).b(30).u("Vorq").i(520000).i(1200).i(3400).i(7400).i(8000);
        clan.b(7).b(40).u("Cùng nhau").u("01/01/2026").b(0);
        answer(117, clan);
    }
    // The soft keys' zones on the command bar.
    static int32_t barY() { return CScreen::h - 5; }
    static int32_t rightX() { return CScreen::w - 5; }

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
    // The member list goes with this page's own page (0), not the ranking page last seen (4), and
    // comes back to this page.
    top->page = 4;
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(sent(), (std::vector<std::string>{"118:0,0,7,"}));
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

// A desktop double-click on the menu's "Chọn": its first click chooses "Top đội" on the press, the
// ranking comes while the second click is on its way, and the second click (the ranking's "Menu"
// is under it) reaches nobody: the ranking shows, its own menu does not open.
TEST_F(ClanScreenTest, ADoubleClickOnChooseOpensTheRankingAndNothingMore) {
    ownClanArrives();
    ASSERT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(info));
    sent();
    ui.tap(5, barY());  // the page's "Menu"
    ASSERT_TRUE(CCanvas::menu->showMenu);
    ASSERT_EQ(CCanvas::menu->menuItems[0]->caption, Language::topClan());
    CCanvas::pressClicks = 1;
    ui.tap(5, barY());  // "Chọn", where "Menu" was
    EXPECT_EQ(sent(), (std::vector<std::string>{"116:0,"}));
    rankingArrives();
    ASSERT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(top));
    sent();
    CCanvas::pressClicks = 2;
    ui.tap(5, barY());
    EXPECT_FALSE(CCanvas::menu->showMenu) << "the ranking's menu opened by the double-click's second click";
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(top));
    EXPECT_TRUE(sent().empty());
    // A click of its own afterwards is the ranking's again.
    ui.clock->advanceMillis(1000);
    CCanvas::pressClicks = 1;
    ui.tap(5, barY());
    EXPECT_TRUE(CCanvas::menu->showMenu);
}

// "Trở ra" of a clan's page leads back to the ranking when the page was opened from it, and to the
// main menu when the main menu's clan row opened it, whatever clan was opened from the ranking
// earlier in the run.
TEST_F(ClanScreenTest, BackFromAClansPageGoesWhereThePageWasOpenedFrom) {
    rankingArrives();
    sent();  // the icon requests
    top->doDetail();
    EXPECT_EQ(sent(), (std::vector<std::string>{"117:0,7,"}));
    ownClanArrives();
    sent();
    ASSERT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(info));
    ui.tap(rightX(), barY());
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(top)) << "opened from the ranking";
    ui.tap(rightX(), barY());
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);

    CCanvas::menuScr->doClan();
    EXPECT_EQ(sent(), (std::vector<std::string>{"117:0,7,"}));
    ownClanArrives();
    sent();
    ASSERT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(info));
    ui.tap(rightX(), barY());
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr) << "opened from the main menu's clan row";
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
