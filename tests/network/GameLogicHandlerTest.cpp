// The game-logic callbacks: the saved login, removal from a board, room and battle chat, link
// notices, the stake-refused flag, private messages and the last-server record.

#include <gtest/gtest.h>


#include "HandlerFixture.h"
#include "coreLG/CCanvas.h"
#include "model/CRes.h"
#include "model/ChatPopup.h"
#include "model/InputDlg.h"
#include "model/MsgInfo.h"
#include "model/MsgPopup.h"
#include "model/TField.h"
#include "network/Command.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"

namespace handlertest {
namespace {

// Seats the own player, id 10, in seat 0 and another player, id 11, in seat 1. The tests below
// rely on this layout: id minus 10 is the seat.
class GameLogicHandlerTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->IDDB = 10;
        TerrainMidlet::myInfo->name = "Tên Máy Chủ";
        PrepareScr::instance = std::make_shared<PrepareScr>();
        auto me = std::make_shared<PlayerInfo>();
        me->IDDB = 10;
        auto other = std::make_shared<PlayerInfo>();
        other->IDDB = 11;
        PrepareScr::instance->setPlayers(10, 0, {me, other});
    }

    GameLogicHandler& logic() { return *GameLogicHandler::gI(); }
};

TEST_F(GameLogicHandlerTest, LoginSuccessRemembersTheNameInARecordAndThePasswordOnlyInTheStore) {
    struct Case {
        int8_t server;
        int8_t remember;
        std::string savedName;
        bool passwordKept;
        std::string displayName;
    };
    // Server 0 shows the login name, server 2 keeps the name the server gave. The last case runs
    // after two that stored the name and password, so it proves they are removed and not just left
    // unwritten.
    const Case cases[] = {
        {0, 1, "lan", true, "lan"},
        {2, 1, "lan", true, "Tên Máy Chủ"},
        {0, 0, "", false, "lan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.server) + " " + std::to_string(c.remember));
        // The first case overwrites the name with the login name; without this line the second
        // could not find the server's name.
        TerrainMidlet::myInfo->name = "Tên Máy Chủ";
        ServerList::server = c.server;
        LoginScr::user = "lan";
        LoginScr::pass = "mật-khẩu-9";
        LoginScr::remember = c.remember;

        logic().onLoginSuccess();

        EXPECT_EQ(TerrainMidlet::myInfo->name, c.displayName);
        EXPECT_EQ(CRes::loadRMS_String(GameLogicHandler::USER_RECORD), c.savedName);
        const auto stored = gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY);
        EXPECT_EQ(stored.has_value(), c.passwordKept);
        if (stored) {
            EXPECT_EQ(*stored, "mật-khẩu-9");
        }
        // Looks through the records as a whole, because the password belongs in the credential
        // store and must not turn up under another record name either.
        EXPECT_EQ(allRecords().find("mật-khẩu-9"), std::string::npos);
        ASSERT_NE(CCanvas::menuScr, nullptr);
        EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    }
}

TEST_F(GameLogicHandlerTest, KickedFromTheBoard) {
    struct Case {
        int32_t id;
        int8_t level;
        bool boardListKnown;
        const char* screen;
        std::string dialog;
    };
    // Being kicked at level 7 leads to the board list without a message; at level 0 the reason is
    // shown. With no board list known the player lands in the menu. When somebody else is kicked
    // the room stays open.
    const Case cases[] = {
        {10, 7, true, "boards", ""},
        {10, 0, true, "boards", "Chủ phòng mời ra"},
        {10, 0, false, "menu", "Chủ phòng mời ra"},
        {11, 0, true, "room", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.level));
        // Closes the dialog of the case before; the last case expects none and follows one that
        // opened a message.
        CCanvas::endDlg();
        PrepareScr::instance->show();
        PrepareScr::currLevel = c.level;
        BoardListScr::boardList.reset();
        if (c.boardListKnown) BoardListScr::setBoardList({});
        // The kicked player's combatant, when the roster holds one, loses its id.
        PM::MAX_PLAYER = 8;
        PM::init();
        // The roster holds id 11 and not the own id, so kicking 10 leaves this combatant alone
        // while kicking 11 turns its id into -1.
        PM::p[1] = std::make_shared<CPlayer>(11, 1, 0, 0, true, 0, 0, nullptr, 100);

        logic().onKicked(c.id, "Chủ phòng mời ra");

        EXPECT_EQ(PrepareScr::instance->getPlayerFromID(c.id), nullptr);
        const std::string screen = CCanvas::curScr == PrepareScr::instance    ? "room"
                                   : CCanvas::curScr == CCanvas::menuScr      ? "menu"
                                   : CCanvas::curScr == CCanvas::boardListScr ? "boards"
                                                                              : "?";
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(dialogText(), c.dialog);
        EXPECT_EQ(PM::p[1]->IDDB, c.id == 10 ? 11 : -1);
        // Seat the player again for the next case.
        auto p = std::make_shared<PlayerInfo>();
        p->IDDB = c.id;
        PrepareScr::instance->setAt(c.id - 10, p);
    }
}

TEST_F(GameLogicHandlerTest, BoardChatShowsInTheRoomExceptLevel7AndInBattleExceptOwnLines) {
    PrepareScr::instance->show();
    auto sender = std::make_shared<PlayerInfo>();
    sender->IDDB = 11;
    // The test keeps its pointer to the seated player; the name it sets further down is thereby
    // the one the battle log finds.
    PrepareScr::instance->setAt(1, sender);
    CCanvas::arrPopups.removeAllElements();
    PrepareScr::currLevel = 7;
    logic().onChatFromBoard("chào", 11);
    EXPECT_EQ(CCanvas::arrPopups.size(), 0);
    PrepareScr::currLevel = 0;
    logic().onChatFromBoard("chào", 11);
    ASSERT_EQ(CCanvas::arrPopups.size(), 1);
    const auto bubble = std::dynamic_pointer_cast<ChatPopup>(CCanvas::arrPopups.elementAt(0));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->timeOut, 90);
    EXPECT_EQ(bubble->xArrow, PrepareScr::instance->x_pos[1] - 2);

    // In battle: the log takes the sender's name from the room; the own line is not shown again.
    sender->name = "Khách";
    CCanvas::gameScr = std::make_shared<GameScr>();
    CCanvas::curScr = CCanvas::gameScr;
    // Both calls carry the same text, so the sender's name in the single log line tells which one
    // got through.
    logic().onChatFromBoard("bắn đi", 10);
    logic().onChatFromBoard("bắn đi", 11);
    EXPECT_EQ(GameScr::fightMsgs, (std::vector<std::string>{"Khách: bắn đi"}));
}

TEST_F(GameLogicHandlerTest, LinkNoticeActsByKind) {
    struct Case {
        int8_t kind;
        std::string after;
    };
    // The left key leaves the notice open for kind 1, closes it for kind 2 and puts a question in
    // its place for kind 0.
    const Case cases[] = {{1, "Tin"}, {2, ""}, {0, Language::Question()}};
    for (const auto& c : cases) {
        logic().onURL("Tin", "http://x", c.kind);
        ASSERT_EQ(dialogText(), "Tin");
        CCanvas::msgdlg->left->perform();
        EXPECT_EQ(dialogText(), c.after) << int(c.kind);
        // Kind 2 has no dialog left to answer, so the right key is pressed for the other two.
        if (!dialogText().empty()) {
            CCanvas::msgdlg->right->perform();
            EXPECT_EQ(CCanvas::currentDialog, nullptr);
        }
    }
}

TEST_F(GameLogicHandlerTest, StakeRefusedFlagLastsWhileItsDialogIsOpen) {
    logic().onSetMoneyError("Không đủ tiền");
    EXPECT_TRUE(GameLogicHandler::getServerThongBao());
    CCanvas::msgdlg->center->perform();
    EXPECT_FALSE(GameLogicHandler::getServerThongBao());
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
}

TEST_F(GameLogicHandlerTest, PrivateMessagesGoToTheInboxTheBadgeAndTheBattleLog) {
    CCanvas::msgPopup = std::make_shared<MsgPopup>();
    CCanvas::gameScr = std::make_shared<GameScr>();
    CCanvas::curScr = CCanvas::gameScr;
    dispatch(5, Payload().I(3).U("Lan").U("hi"));
    EXPECT_EQ(CCanvas::msgPopup->nMessage, 1);
    ASSERT_NE(CCanvas::msgScr, nullptr);
    // A reference, so the second message is seen without fetching the list again; it holds as long
    // as msgScr keeps the same screen.
    const auto& inbox = CCanvas::msgScr->list;
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0]->fromID, 3);
    EXPECT_EQ(GameScr::fightMsgs, (std::vector<std::string>{"Thư Lan: hi"}));
    EXPECT_EQ(GameScr::fightPmUnread, 1);

    // This message carries no sender id, so the entry gets id 0 and a name with the chatAll text
    // appended.
    dispatch(123, Payload().U("Đội").U("lên"));
    // Newest first.
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(inbox[0]->fromName, "Đội " + Language::chatAll());
    EXPECT_EQ(inbox[0]->fromID, 0);
}

TEST_F(GameLogicHandlerTest, FriendListsShowOverTheRoomOrTheMenuOnly) {
    auto friendA = std::make_shared<PlayerInfo>();
    friendA->name = "Lan";
    friendA->IDDB = 21;
    // The copies separate name from id: friendB shares the name under another id, stranger shares
    // the id under another name.
    auto friendB = std::make_shared<PlayerInfo>(*friendA);
    friendB->IDDB = 22;
    auto stranger = std::make_shared<PlayerInfo>(*friendA);
    stranger->name = "Lâm";

    // Over any other screen the list is installed but not shown.
    auto elsewhere = std::make_shared<ListScr>();
    elsewhere->show();
    logic().onFriendList({friendA});
    EXPECT_EQ(CCanvas::curScr, elsewhere);
    ASSERT_NE(ListScr::instance, nullptr);
    EXPECT_EQ(ListScr::instance->type, 2);
    EXPECT_EQ(ListScr::instance->list.size(), 1u);

    PrepareScr::instance->show();
    logic().onInviteList({friendA, friendB});
    EXPECT_EQ(CCanvas::curScr, ListScr::instance);
    EXPECT_EQ(ListScr::instance->type, 3);
    EXPECT_EQ(CScreen::lastSCreen, PrepareScr::instance);

    // A search asks to befriend every player with the typed name.
    CCanvas::inputDlg = std::make_shared<InputDlg>();
    CCanvas::inputDlg->setInfo("Tìm", nullptr, nullptr, 0);
    CCanvas::inputDlg->tfInput->setText("Lan");
    session.sent.clear();  // what showing the room asked for
    logic().onSearchResult({friendA, stranger, friendB});
    // friendA and friendB match the typed name and get one request each; stranger shares friendA's
    // id, yet gets none.
    EXPECT_EQ(session.commands(), (std::vector<int>{32, 32}));
    logic().onSearchResult({});
    EXPECT_EQ(dialogText(), Language::notFindID());
}

TEST_F(GameLogicHandlerTest, RoomEventsBeforeTheCanvasBuiltTheRoomDoNotFail) {
    // Clears the canvas's pointer while PrepareScr::instance still stands, so the callbacks must
    // cope with a room the canvas does not hold yet.
    CCanvas::prepareScr.reset();
    logic().onSomeOneReady(11, true);
    logic().onChangeTeam(11, 2);
    logic().onKicked(11, "");
    EXPECT_NE(CCanvas::prepareScr, nullptr);
}

TEST_F(GameLogicHandlerTest, LastServerIsWrittenAndReadUnderOneRecordName) {
    EXPECT_FALSE(GameLogicHandler::loadIP());
    GameLogicHandler::saveIP("10.0.0.2:8122");
    EXPECT_EQ(GameLogicHandler::loadIP(), "10.0.0.2:8122");
    // Checks the file on disk, because a save and a load sharing a wrong name would still agree
    // with each other.
    EXPECT_TRUE(fs::exists(root / "local" / "rms" / GameLogicHandler::SERVER_RECORD));
}

}  // namespace
}  // namespace handlertest
