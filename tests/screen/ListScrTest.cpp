// The player list screen: the commands and row heights of each list type, paging by swipe (51 px
// pages, 50 does not; friend and invitation lists never page), the invitation list's scroll range,
// double-click on the highlighted row, the friend menu with its add and delete requests, messages
// and the anti-flood countdown, invitations, and the first line of a row.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "model/Clan.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/ClanScreen.h"
#include "screen/ListScr.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

// Makes the row index readable from the bytes of a request: row i has IDDB 100 + i, so row 1 goes
// out as 101, while STT counts from 1.
std::vector<std::shared_ptr<PlayerInfo>> players(int n) {
    std::vector<std::shared_ptr<PlayerInfo>> list;
    for (int i = 0; i < n; ++i) {
        auto p = std::make_shared<PlayerInfo>();
        p->IDDB = 100 + i;
        p->name = "nguoi" + std::to_string(i);
        p->STT = i + 1;
        list.push_back(p);
    }
    return list;
}

class ListScrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording session is a member of the fixture and ends with each test, but the
        // GameService singleton lives on, so TearDown must take the pointer back.
        GameService::gI()->setSession(&session);
        MenuScr::getIdMenu(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        // The tests work on the canvas's own list screen, because the gestures reach it through
        // the canvas. `ui` is built with the fixture, before SetUp runs.
        list = CCanvas::listScr;
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    // The requests sent since the last call, as "command:bytes".
    std::vector<std::string> sent() { return session.takeRequests(); }
    // Gives "" unless the message dialog is the current one, so a text left over from a closed
    // dialog can't satisfy a check. The lines are joined with single spaces, which makes the
    // comparison independent of where the text was wrapped.
    std::string dialogText() const {
        if (CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string t;
        for (const auto& l : *CCanvas::msgdlg->info) t += (t.empty() ? "" : " ") + l;
        return t;
    }
    // A horizontal swipe over the rows.
    void swipe(int32_t dx) {
        ui.press(150, 200);
        ui.drag(150 + dx / 2, 200);
        ui.release(150 + dx, 200);
        // Keeps the next gesture well apart in time from this one.
        ui.clock->advanceMillis(500);
    }
    // The y of the middle of row `row` as the release's row formula reads it.
    int32_t rowY(int32_t row) const { return 2 * CScreen::ITEM_HEIGHT + row * list->disY + list->disY / 2; }

    // Declared before `ui` and `list`, so it is destroyed after both.
    vk2test::RecordingSession session;
    vk2test::UiTestCanvas ui;
    std::shared_ptr<ListScr> list;
};

TEST_F(ListScrTest, EachListTypeGetsItsCommandsAndRowHeight) {
    struct Case {
        int32_t type;
        std::string left;
        int32_t disY;
    };
    // One screen object serves all the cases in turn, so every setList has to replace the commands
    // and the row height left by the case before.
    for (const Case& c : std::vector<Case>{{0, "Cập nhật", 40}, {-3, "Cập nhật", 40}, {2, "Menu", 40}, {5, "Cập nhật", 70}}) {
        list->setList(c.type, players(3));
        EXPECT_EQ(list->center->caption, "Nhắn tin") << c.type;
        EXPECT_EQ(list->left->caption, c.left) << c.type;
        EXPECT_EQ(list->right->caption, "Đóng") << c.type;
        EXPECT_EQ(list->disY, c.disY) << c.type;
    }
    // The friend list's left command opens the friend menu; the others ask again.
    list->setList(2, players(1));
    list->left->perform();
    EXPECT_TRUE(CCanvas::menu->showMenu);
    EXPECT_TRUE(sent().empty());

    // The invitation list keeps the clan list's 70 px rows; its range counts 57 px per row.
    list->setList(5, players(2));
    list->setInviteList(3, players(30));
    EXPECT_EQ(list->disY, 70);
    EXPECT_EQ(list->center->caption, "Mời chơi");
    // 30 rows count as 30 * 57 = 1710 px, less the visible height. Counting by disY would give
    // 2100.
    EXPECT_EQ(list->cmyLim, 30 * 57 - (CCanvas::hieght - 3 * CScreen::ITEM_HEIGHT - 7));
}

TEST_F(ListScrTest, ASwipeOf51PixelsPagesAndFriendAndInvitationListsNeverPage) {
    list->setList(-2, players(3));  // leaderboard kind 2
    list->page = 0;
    list->show(CCanvas::menuScr);
    // Throws away whatever was sent while the list was being set up, so the checks below see the
    // swipes alone.
    sent();
    swipe(50);
    EXPECT_TRUE(sent().empty());
    swipe(51);
    EXPECT_EQ(sent(), (std::vector<std::string>{"-14:2,1,"}));
    swipe(-51);
    // Both swipes count from page 0: asking for a page doesn't change `page`, or this one would
    // ask for 1 - 1 = 0. The 2 in front is the list type -2 without its sign.
    EXPECT_EQ(sent(), (std::vector<std::string>{"-14:2,-1,"}));
    list->page = -1;
    // 60 px is beyond the paging distance, so it is the page number alone that stops this request.
    swipe(-60);
    EXPECT_TRUE(sent().empty()) << "nothing before a negative page";

    // Clan members page with the clan of the clan screen, behind a wait box.
    CCanvas::clanScreen = std::make_shared<ClanScreen>(ClanScreen::CLAN_INFO);
    CCanvas::clanScreen->clan = std::make_shared<Clan>();
    CCanvas::clanScreen->clan->id = 9;
    list->setList(5, players(2));
    list->page = 3;
    list->show(CCanvas::menuScr);
    sent();
    swipe(80);
    // Page 3 + 1 = 4, then the clan id 9 in two bytes, high byte first.
    EXPECT_EQ(sent(), (std::vector<std::string>{"118:4,0,9,"}));
    EXPECT_EQ(dialogText(), "Lấy danh sách...");
    // The wait box must go before the next swipes, which are meant for the list and not for an
    // open dialog.
    CCanvas::endDlg();

    for (int32_t type : {2, 3}) {
        if (type == 2) list->setList(type, players(2));
        else list->setInviteList(type, players(2));
        swipe(80);
        swipe(-80);
        EXPECT_TRUE(sent().empty()) << type;
    }
}

TEST_F(ListScrTest, RefreshAsksForTheSamePageAgain) {
    list->setList(-1, players(1));
    list->page = 4;
    list->doRefresh();
    EXPECT_FALSE(list->isNext);
    list->setInviteList(3, players(1));
    list->doRefresh();
    // The leaderboard repeats page 4 unchanged. The invitation list has no page: it sends a
    // leading 1 and the id -1 as four bytes, where inviting a player sends 0 and that player's id.
    EXPECT_EQ(sent(), (std::vector<std::string>{"-14:1,4,", "78:1,-1,-1,-1,-1,"}));
}

TEST_F(ListScrTest, ADoubleClickOnTheHighlightedRowOfTheClanListOpensTheMessageDialog) {
    list->setList(5, players(3));
    list->show(CCanvas::menuScr);
    ui.tap(100, rowY(1));
    EXPECT_EQ(list->selected, 1);
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    // Short enough for the second tap to count as a double-click; the first one has only moved the
    // highlight.
    ui.clock->advanceMillis(50);
    ui.tap(100, rowY(1));
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    EXPECT_EQ(CCanvas::inputDlg->info->front(), "Gửi đến nguoi1:");
}

TEST_F(ListScrTest, TheFriendMenuAddsAfterAtLeastFourCharactersAndDeletesTheHighlightedFriend) {
    list->setList(2, players(2));
    list->show(CCanvas::menuScr);
    list->doShowMenu();
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 2u);
    EXPECT_EQ(CCanvas::menu->menuItems[1]->caption, "Xóa bạn");
    CCanvas::menu->showMenu = false;
    // Two friends give rows 0 and 1, so index 5 points at nobody and the delete entry is left out.
    list->selected = 5;  // no row
    list->doShowMenu();
    EXPECT_EQ(CCanvas::menu->menuItems.size(), 1u);
    CCanvas::menu->showMenu = false;

    // Runs the dialog's OK action directly, so each call goes through the same length check as a
    // typed name.
    auto add = [&](const std::string& name) {
        list->doAddFriend();
        CCanvas::inputDlg->tfInput->setText(name);
        CCanvas::inputDlg->okAction->perform();
    };
    add("abc");
    EXPECT_EQ(dialogText(), "Bạn phải nhập ít nhất 4 ký tự");
    // Takes 7 bytes in UTF-8 but has exactly the 4 characters required.
    add("bạnđ");  // four letters, more bytes
    EXPECT_EQ(dialogText(), "Đang tìm người bạn này...");
    // Counts both attempts: the refused "abc" sent nothing. Reading the requests also empties the
    // record before the deletion.
    EXPECT_EQ(sent().size(), 1u);

    list->selected = 1;
    list->doDeleteFriend();
    EXPECT_EQ(sent(), (std::vector<std::string>{"33:0,0,0,101,"}));
    EXPECT_EQ(dialogText(), "Đang xóa...");
}

TEST_F(ListScrTest, MessagesHonourTheCountdownWithoutStartingItAndInvitationsGoToTheHighlightedPlayer) {
    list->setList(2, players(2));
    list->selected = 1;
    CCanvas::waitSendMessage = 5;
    list->doSendMessage();
    EXPECT_EQ(dialogText(), "Bạn vừa gửi tin. Xin chờ giây lát để có thể gửi thêm một tin nữa");
    CCanvas::waitSendMessage = 0;
    list->doSendMessage();
    CCanvas::inputDlg->tfInput->setText("chào");
    CCanvas::inputDlg->okAction->perform();
    const auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    // Compares only the start, command 5 and the id 101 in four bytes; the message text that
    // follows is not checked.
    EXPECT_EQ(s[0].rfind("5:0,0,0,101,", 0), 0u);
    EXPECT_EQ(dialogText(), "Đã gửi tin nhắn");
    EXPECT_EQ(CCanvas::waitSendMessage, 0);

    list->setInviteList(3, players(2));
    list->selected = 1;
    list->doInvite();
    EXPECT_EQ(sent(), (std::vector<std::string>{"78:0,0,0,0,101,"}));
    EXPECT_EQ(dialogText(), "Đã mời chơi");
    // `selected` is still 1 while the list is now empty, so both actions have to check the row
    // before using it.
    list->setInviteList(3, {});
    list->doInvite();
    list->doSendMessage();
    EXPECT_TRUE(sent().empty());
}

TEST_F(ListScrTest, TheFirstLineShowsTheLevelOnlyAboveZeroWithTheSignOfItsPercent) {
    PlayerInfo p;
    p.STT = 3;
    // Taken from the same lookup, so the test doesn't depend on the wording of the rank. A fresh
    // PlayerInfo shows no level part.
    const std::string rank = PlayerInfo::levelCaptionName(p.nQuanHam2);
    EXPECT_EQ(ListScr::headLine(p), "3." + rank);
    p.level2 = 12;
    p.level2Percen = 40;
    EXPECT_EQ(ListScr::headLine(p), "3." + rank + " (12+40%)");
    // A negative percent brings its own minus; only the positive one needs a sign added, hence
    // "12-5%" and not "12+-5%".
    p.level2Percen = -5;
    EXPECT_EQ(ListScr::headLine(p), "3." + rank + " (12-5%)");
}

TEST_F(ListScrTest, CloseReturnsToTheBackScreen) {
    list->setList(2, players(1));
    // The screen passed here is the one that closing goes back to.
    list->show(CCanvas::menuScr);
    list->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
}

}  // namespace
