// The inbox: messages arriving while it shows or not (the highlight stays on the same message, the
// indicator counts), reading, replying with the anti-flood countdown, deleting with the highlight
// kept in range, keypad wrap and reader scrolling, taps against drags, previews.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/MsgInfo.h"
#include "model/MsgPopup.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

// Tests drive the inbox through its own methods or through synthetic touches on ui, then read back
// its fields, the canvas dialogs and the requests that session caught. Messages built here enter
// by GameLogicHandler::onChatFrom, which also counts for the indicator, or directly by addMsg.
// Both paths put the newest at list[0], so adding one shifts the older rows down. The dialogs and
// the send countdown are statics of CCanvas, so the steps inside a test depend on their order.
std::shared_ptr<MsgInfo> msg(int32_t from, const std::string& name, const std::string& text) {
    auto m = std::make_shared<MsgInfo>();
    m->fromID = from;
    m->fromName = name;
    m->message = text;
    return m;
}

class MsgScreenTest : public ::testing::Test {
protected:
    // The fixture's members, ui among them, are built before this runs, so the canvas screens are
    // expected to exist already. A failed assert here also keeps the test body from running with a
    // null inbox.
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        // The player's own id: a message whose fromID is 10 counts as sent by oneself.
        TerrainMidlet::myInfo->IDDB = 10;
        inbox = CCanvas::msgScr;
        ASSERT_NE(inbox, nullptr);
        back = std::make_shared<MenuScr>();
        CCanvas::menuScr = back;
    }
    // GameService outlives the fixture and holds a pointer to session, so it has to let go before
    // the member is destroyed.
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    // Joins the wrapped lines with single spaces, so {"a", "b"} reads "a b" and expectations don't
    // depend on where the text wraps. Gives "" when another dialog, or none, is up.
    std::string dialogText() const {
        if (!CCanvas::currentDialog || CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string t;
        for (const auto& l : *CCanvas::msgdlg->info) t += (t.empty() ? "" : " ") + l;
        return t;
    }
    // Needs an answerable message and a countdown at 0, or the input dialog doesn't open. The
    // assert then leaves only this helper, and the calling test goes on.
    void reply(const std::string& text) {
        inbox->doSendMessage();
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }

    vk2test::RecordingSession session;
    vk2test::UiTestCanvas ui;
    std::shared_ptr<MsgScreen> inbox;
    std::shared_ptr<MenuScr> back;
};

TEST_F(MsgScreenTest, ArrivalsKeepTheHighlightOnTheSameMessageOnlyWhileTheInboxShows) {
    // Elsewhere: the indicator counts, the highlight index stays.
    GameLogicHandler::gI()->onChatFrom(msg(1, "an", "một"));
    GameLogicHandler::gI()->onChatFrom(msg(2, "binh", "hai"));
    EXPECT_EQ(CCanvas::msgPopup->nMessage, 2);
    EXPECT_EQ(inbox->selected, 0);
    ASSERT_EQ(inbox->list.size(), 2u);
    // The list is now binh, an: index 0 stayed, so the highlight passed from an to binh.
    EXPECT_EQ(inbox->list[0]->fromName, "binh");

    inbox->show(back);
    EXPECT_EQ(CCanvas::msgPopup->nMessage, 0);
    EXPECT_EQ(CCanvas::curScr, inbox);
    // Moves from binh at 0 to an at 1; chi then arrives at 0 and pushes an to 2, and the highlight
    // goes with it.
    inbox->keypadNav(KeypadNav::DOWN);
    ASSERT_EQ(inbox->selected, 1);
    GameLogicHandler::gI()->onChatFrom(msg(3, "chi", "ba"));
    EXPECT_EQ(inbox->selected, 2);
    EXPECT_EQ(inbox->list[2]->fromName, "an");
    EXPECT_EQ(CCanvas::msgPopup->nMessage, 0) << "no indicator while the inbox shows";

    // The first message into an empty inbox on show stays on row 0.
    inbox->doDeleteAll();
    GameLogicHandler::gI()->onChatFrom(msg(4, "dung", "bốn"));
    EXPECT_EQ(inbox->selected, 0);
}

TEST_F(MsgScreenTest, AReplyStartsTheCountdownThatRefusesTheNextMessageHereAndInTheLists) {
    inbox->addMsg(msg(7, "an", "chào"));
    inbox->show(back);
    inbox->doDetail();
    ASSERT_EQ(inbox->reading, inbox->list[0]);
    EXPECT_TRUE(inbox->list[0]->isRead);
    EXPECT_EQ(inbox->center->caption, "Trả lời");

    reply("");  // empty: nothing
    EXPECT_TRUE(session.sent.empty());
    reply("xin chào");
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->command, 5);
    EXPECT_TRUE(inbox->list[0]->isReply);
    EXPECT_EQ(dialogText(), "Đã gửi tin nhắn");
    EXPECT_EQ(CCanvas::waitSendMessage, MsgScreen::FLOOD_STEPS);

    const std::string refused = "Bạn vừa gửi tin. Xin chờ giây lát để có thể gửi thêm một tin nữa";
    // Closes the "sent" notice, so the text read next can only come from the refusal.
    CCanvas::endDlg();
    inbox->doSendMessage();
    EXPECT_EQ(dialogText(), refused);
    CCanvas::endDlg();
    // The canvas counts the countdown down, one per logic step.
    for (int i = 0; i < MsgScreen::FLOOD_STEPS - 1; ++i) ui.canvas->update();
    EXPECT_EQ(CCanvas::waitSendMessage, 1);
    inbox->doSendMessage();
    EXPECT_EQ(dialogText(), refused);
    CCanvas::endDlg();
    // The last step takes the countdown from 1 to 0, and only then does the input dialog open
    // again.
    ui.canvas->update();
    inbox->doSendMessage();
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
}

TEST_F(MsgScreenTest, TeamMessagesAndOwnMessagesCannotBeAnsweredOrBefriended) {
    // Sender id 0 marks a team message: neither action opens a dialog or sends anything.
    inbox->addMsg(msg(0, "Đội chat với toàn đội", "tập hợp"));
    inbox->show(back);
    inbox->doSendMessage();
    inbox->doAddFriend();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    inbox->addMsg(msg(10, "me", "tự gửi"));
    // Puts the highlight on the message just added at the front, the one the next call acts on.
    inbox->selected = 0;
    inbox->doAddFriend();
    EXPECT_TRUE(session.sent.empty());
    inbox->addMsg(msg(11, "an", "kết bạn nhé"));
    inbox->selected = 0;
    inbox->doAddFriend();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->command, 32);
    // The id travels as four bytes, high byte first.
    EXPECT_EQ(session.sent[0]->getData(), (std::vector<uint8_t>{0, 0, 0, 11}));
}

TEST_F(MsgScreenTest, DeletingKeepsTheHighlightInRangeAndTheMenuOffersItsFourRows) {
    for (int i = 1; i <= 3; ++i) inbox->addMsg(msg(i, "p" + std::to_string(i), "m"));
    inbox->show(back);
    inbox->doShowMenu();
    ASSERT_TRUE(CCanvas::menu->showMenu);
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 4u);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, "Xoá");
    EXPECT_EQ(CCanvas::menu->menuItems[3]->caption, "Thêm bạn");
    CCanvas::menu->showMenu = false;

    // Deleting the last of three rows leaves indexes 0 and 1, so the highlight drops from 2 to 1.
    // Two more deletions empty the list and leave it at 0, which then names no row.
    inbox->selected = 2;
    inbox->doDelete();
    EXPECT_EQ(inbox->list.size(), 2u);
    EXPECT_EQ(inbox->selected, 1);
    inbox->doDelete();
    inbox->doDelete();
    EXPECT_TRUE(inbox->list.empty());
    EXPECT_EQ(inbox->selected, 0);
    inbox->doDelete();  // nothing highlighted: nothing happens
    inbox->doDetail();
    EXPECT_EQ(inbox->reading, nullptr);
}

TEST_F(MsgScreenTest, KeypadWrapsInTheListAndScrollsTheReaderThreeLinesAtATime) {
    inbox->addMsg(msg(1, "a", "x"));
    inbox->addMsg(msg(2, "b", "y"));
    inbox->show(back);
    inbox->keypadNav(KeypadNav::UP);
    EXPECT_EQ(inbox->selected, 1);
    inbox->keypadNav(KeypadNav::DOWN);
    EXPECT_EQ(inbox->selected, 0);
    EXPECT_FALSE(inbox->keypadOk());

    std::string longText;
    // Long enough that readMax exceeds one keypad step; otherwise the limit would hide the
    // three-line move.
    for (int i = 0; i < 600; ++i) longText += "chữ dài ";
    inbox->addMsg(msg(3, "c", longText));
    inbox->selected = 0;
    inbox->doDetail();
    const int32_t max = inbox->readMax();
    ASSERT_GT(max, 3 * MsgScreen::readLineH());
    inbox->keypadNav(KeypadNav::DOWN);
    EXPECT_EQ(inbox->readToY, 3 * MsgScreen::readLineH());
    // With the press above, 201 presses would ask for 603 lines; the target stops at readMax
    // instead.
    for (int i = 0; i < 200; ++i) inbox->keypadNav(KeypadNav::DOWN);
    EXPECT_EQ(inbox->readToY, max);
    // readY follows readToY gradually, a bit per update, so it needs many steps to arrive.
    for (int i = 0; i < 400; ++i) inbox->update();
    EXPECT_EQ(inbox->readY, max);
    // One press up moves back at once: the presses beyond the end were not stored up.
    inbox->keypadNav(KeypadNav::UP);
    EXPECT_EQ(inbox->readToY, max - 3 * MsgScreen::readLineH());
    inbox->cmdBack->perform();
    EXPECT_EQ(inbox->reading, nullptr);
    EXPECT_EQ(inbox->center->caption, "Xem");
}

TEST_F(MsgScreenTest, ATapHighlightsThenOpensButATouchThatMovesMoreThanTenPixelsScrolls) {
    // Ids start at 1 because 0 would make a team message.
    for (int i = 0; i < 30; ++i) inbox->addMsg(msg(i + 1, "p" + std::to_string(i), "m"));
    inbox->show(back);
    const int32_t rowY = MsgScreen::listTop() + MsgScreen::ROW_H + 20;  // the middle of row 1
    ui.tap(100, rowY);
    EXPECT_EQ(inbox->selected, 1);
    EXPECT_EQ(inbox->reading, nullptr);

    // Row 1 is already highlighted, so a plain tap would open it; 11 px of travel turns the touch
    // into a scroll.
    ui.press(100, rowY);
    ui.drag(100, rowY - 11);
    ui.release(100, rowY - 11);
    EXPECT_EQ(inbox->reading, nullptr) << "a drag never opens";
    EXPECT_GT(inbox->cmtoY, 0);

    // Undoes the scroll, so rowY lies over row 1 again.
    inbox->cmy = inbox->cmtoY = 0;
    ui.press(100, rowY);
    ui.drag(100, rowY - 10);
    ui.release(100, rowY - 10);
    EXPECT_EQ(inbox->reading, inbox->list[1]) << "10 px is still a tap";
}

TEST_F(MsgScreenTest, APreviewIsTheFirstWrappedLineAndIsRemadeOnlyForANewWidth) {
    MsgInfo empty;
    EXPECT_EQ(MsgScreen::previewOf(empty), "");
    MsgInfo m;
    std::string text;
    for (int i = 0; i < 40; ++i) text += "từ ";
    m.message = text;
    const std::string first = MsgScreen::previewOf(m);
    // The text fills more than one line, so its preview is cut and marked with dots.
    EXPECT_EQ(first.substr(first.size() - 3), "...");
    // A preview already made is reused at the same width, even though the message has changed.
    m.message = "khác";
    EXPECT_EQ(MsgScreen::previewOf(m), first);
    // The new width discards the kept preview; the short text fits on one line and gets no dots.
    CCanvas::width += 40;
    EXPECT_EQ(MsgScreen::previewOf(m), "khác");
}

}  // namespace
