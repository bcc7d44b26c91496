// The dispatcher frame and the connection, account, lobby and room messages.

#include <gtest/gtest.h>

#include <stdexcept>

#include "HandlerFixture.h"
#include "coreLG/CCanvas.h"
#include "item/Item.h"
#include "model/BoardInfo.h"
#include "model/InputDlg.h"
#include "model/RoomInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"

namespace handlertest {
namespace {

using MessageHandlerTest = HandlerFixture;

// A login answer: optional name, id 77, 1000 xu, 5 luong, character `gun`, clan 3, not master;
// character 1 is VIP; no item owned; characters 3 to 9 locked at 2 (thousand) xu and 9 luong.
Payload loginAnswer(bool withName, int gun) {
    // The name is the first field and nothing in the bytes marks its presence, so a reader has to
    // know from elsewhere whether to expect it. The login test sends it for server 2 alone.
    Payload p;
    if (withName) p.U("Tên Máy Chủ");
    p.I(77).I(1000).I(5).B(gun).S(3).B(0);
    // The five VIP ids follow the flag just when it is set, so a character without them takes 11
    // bytes and character 1 takes 21. The first plain id is c * 10, which tells the characters
    // apart: character 9 starts with 90.
    for (int c = 0; c < 10; ++c) {
        p.Z(c == 1);
        if (c == 1) p.S5(90, 91, 92, 93, 94);
        p.S5(static_cast<int16_t>(c * 10), 1, 2, 3, 4);
    }
    // The second price is twice the index, so a reader that slips by a few bytes ends with a wrong
    // value in the last entry.
    for (int t = 0; t < 36; ++t) p.B(0).I(t).I(t * 2);
    for (int c = 3; c < 10; ++c) p.B(0).S(2).S(9);
    return p.U("sự kiện đặc biệt").U("http://a.example/Event?Id=aB").U("http://team.example/Join");
}

// A seat of the board-joined message.
Payload& seat(Payload& p, int32_t id, const std::string& name, int gun, bool ready) {
    // The five ids land in the outfit row of the seat's own character, so a seat with gun 2 is
    // checked through equipID[2]. An empty seat is not written with this helper: it is a lone id
    // of -1.
    return p.I(id).S(0).U(name).I(100).B(12).B(gun).S5(1, 2, 3, 4, 5).Z(ready);
}

TEST_F(MessageHandlerTest, CodesWithoutHandlerOrOutsideTheRangeAreIgnoredUnread) {
    // A well-formed string, length 4 and then "text", so a handler that did try to read would
    // succeed and leave fewer bytes available.
    const std::vector<uint8_t> payload{0, 4, 't', 'e', 'x', 't'};
    // 1, 13 and 2 have no handler; -121, -128 and 127 lie outside the table; -92 and 70 are accepted
    // and do nothing.
    for (int command : {1, 2, 13, -121, -128, 127, -92, 70}) {
        // The message is built here instead of through dispatch so that its reader can be asked
        // afterwards how much was consumed.
        Message m(static_cast<int8_t>(command), payload);
        MessageHandler::gI()->onMessage(m);
        EXPECT_EQ(m.reader()->available(), payload.size()) << command;
    }
    EXPECT_TRUE(session.sent.empty());
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_EQ(TerrainMidlet::myInfo, nullptr);
}

TEST_F(MessageHandlerTest, AFailureEndsOnlyItsMessageAndKeepsWhatItDid) {
    // The login answer stops inside the luong field: the own record and the two requests stay.
    dispatch(3, Payload().I(77).I(1000).S(0));
    // The two ints are complete, but the short leaves two bytes where luong needs four. Fields are
    // stored as they are read and nothing is rolled back, so id and xu survive and both requests
    // are already out.
    ASSERT_NE(TerrainMidlet::myInfo, nullptr);
    EXPECT_EQ(TerrainMidlet::myInfo->IDDB, 77);
    EXPECT_EQ(TerrainMidlet::myInfo->xu, 1000);
    EXPECT_EQ(session.commands(), (std::vector<int>{114, -14}));

    // The next message works on the record that the failed one left behind.
    dispatch(87, Payload().U("Lan"));
    EXPECT_EQ(TerrainMidlet::myInfo->name, "Lan");
}

TEST_F(MessageHandlerTest, LoginAnswerFillsTheOwnRecordAndStartsTheDataExchange) {
    struct Case {
        int8_t server;
        bool loadedBefore;
        int gun;
    };
    // Server 2 sends a name, server 0 sends none, and the last case is a repeated login whose
    // character 12 is out of range.
    for (const Case c : {Case{2, false, 4}, Case{0, false, 4}, Case{1, true, 12}}) {
        SCOPED_TRACE(std::to_string(c.server) + " " + std::to_string(c.gun));
        // The session is handed over again after the reset and its list emptied, so positions 0 to
        // 2 checked below belong to this case's requests.
        GameStatics::resetAll();
        GameService::gI()->setSession(&session);
        session.sent.clear();
        ServerList::server = c.server;
        LoginScr::isLoadData = c.loadedBefore;
        // The fallback for the record's name: the last case carries no name in its answer and
        // expects "lan".
        LoginScr::user = "lan";

        dispatch(3, loginAnswer(c.server == 2, c.gun));

        const auto& me = TerrainMidlet::myInfo;
        ASSERT_NE(me, nullptr);
        EXPECT_EQ(me->IDDB, 77);
        EXPECT_EQ(me->luong, 5);
        EXPECT_EQ(me->clanID, 3);
        // A character index outside 0..9 is not taken.
        EXPECT_EQ(me->gun, c.gun < 10 ? c.gun : 0);
        EXPECT_TRUE(TerrainMidlet::isVip[1]);
        // VIP ids and plain ids are kept in separate tables: 94 is the last VIP id of character 1,
        // 90 the first plain id of character 9 (9 * 10).
        EXPECT_EQ(me->equipVipID[1][4], 94);
        EXPECT_EQ(me->equipID[9][0], 90);
        ASSERT_EQ(ShopItem::sellItem.size(), 36u);
        // Entry 35 was written with prices 35 and 70, so a match here shows that the 36 entries
        // were read in step.
        EXPECT_EQ(ShopItem::sellItem[35]->price2, 70);
        EXPECT_EQ(ShopItem::sellItem[35]->type, 35);
        // The lock records begin at character 3, so the first three characters are unlocked
        // without a byte in the payload.
        EXPECT_EQ(ChangePlayerCSr::isUnlock[2], 1);
        // The xu price travels in thousands, so 2 becomes 2000, while the luong price 9 is kept as
        // it is.
        EXPECT_EQ(ChangePlayerCSr::gunXu[3], 2000);
        EXPECT_EQ(ChangePlayerCSr::gunLuong[9], 9);
        EXPECT_EQ(MenuScr::suKienStr, "SỰ KIỆN ĐẶC BIỆT");
        // Web links are kept as sent: an upper-cased path or query would break them.
        EXPECT_EQ(MenuScr::linkWapStr, "http://a.example/Event?Id=aB");
        EXPECT_EQ(MenuScr::linkTeam, "http://team.example/Join");
        // The standard menu is rebuilt with the event caption on its event row.
        ASSERT_EQ(MenuScr::MENU_SUKIEN, 2);
        // An index of -1 means that the menu has no such row; the event row and the advert row
        // share position 2.
        EXPECT_EQ(MenuScr::MENU_QUANGCAO, -1);
        EXPECT_EQ(MenuScr::menuString, (std::vector<std::string>{"BẮT ĐẦU", "CỬA HÀNG", "SỰ KIỆN ĐẶC BIỆT", "NẠP TIỀN",
                                                                  "BIỆT ĐỘI", "XEM THÔNG TIN", "CẤU HÌNH"}));

        const auto sent = session.commands();
        // More requests may follow, so this asks for a minimum; it also guards the indexing below.
        ASSERT_GE(sent.size(), 3u);
        EXPECT_EQ(sent[0], 114);
        EXPECT_EQ(sent[1], -14);
        // A later login of the run only reports; the first opens the exchange with the values pack.
        EXPECT_EQ(sent[2], 90);
        // The first byte of request 90 is the pack number: 2 opens the exchange on a first login,
        // 5 is sent when the data was already loaded.
        EXPECT_EQ(session.sent[2]->getData()[0], c.loadedBefore ? 5 : 2);
        if (c.loadedBefore) {
            EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
            EXPECT_EQ(me->name, "lan");
        } else if (c.server == 2) {
            EXPECT_EQ(me->name, "Tên Máy Chủ");
        }
    }
}

TEST_F(MessageHandlerTest, AreaListStartsACaptionRowAtEveryChangeOfType) {
    Payload p;
    // The return to type 0 after type 1 matters: captions belong to runs of equal type, not to
    // types, so four areas give three captions and seven rows.
    const int levels[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) p.B(i + 1).B(3).B(2).B(levels[i]);
    dispatch(6, p);

    ASSERT_NE(CCanvas::roomListScr2, nullptr);
    std::vector<std::string> rows;
    // A caption row is recognised by id -1 and carries its type in lv.
    for (const auto& r : CCanvas::roomListScr2->roomList)
        rows.push_back(r->id == -1 ? "header " + std::to_string(r->lv) : "area " + std::to_string(r->id));
    EXPECT_EQ(rows, (std::vector<std::string>{"header 0", "area 1", "area 2", "header 1", "area 3",
                                              "header 0", "area 4"}));
    EXPECT_EQ(CCanvas::roomListScr2->roomList[0]->name, "PHÒNG SƠ CẤP");
    EXPECT_FALSE(CCanvas::roomListScr2->isEmptyRoom);
    EXPECT_EQ(CCanvas::curScr, CCanvas::roomListScr2);
    EXPECT_EQ(session.commands(), (std::vector<int>{-19}));

    // The names that answer the request rename the areas; the captions of 88 replace the built-in ones.
    dispatch(-19, Payload().B(1).B(3).U("Khu Ba").B(0));
    // Row 4 is area 3, because two captions and two areas stand before it. The answer is matched
    // by area id, not by row.
    EXPECT_EQ(CCanvas::roomListScr2->roomList[4]->name, "Khu Ba");
    dispatch(88, Payload().B(2).U("Sơ").U("Novice").U("").U("Middle"));
    // The message holds two strings for each type and the first is the one shown. Type 1 keeps its
    // built-in caption although its second string is "Middle", and type 7, which has neither,
    // falls back to the general word.
    EXPECT_EQ(RoomListScr2::roomTypeName(0), "Sơ");
    EXPECT_EQ(RoomListScr2::roomTypeName(1), "PHÒNG TRUNG CẤP");
    EXPECT_EQ(RoomListScr2::roomTypeName(7), "PHÒNG");
}

TEST_F(MessageHandlerTest, ZonedAreaListNamesBoardsByScreenWidth) {
    MM::mapName = {"Đồi", "Biển"};
    struct Case {
        int32_t width;
        int map;
        std::string name;
    };
    // The map name appears from a width of 201; at 200 it is left out and the trailing space
    // stays. Map 100 has no entry in mapName and shows the random-map text instead.
    const Case cases[] = {
        {200, 1, "P3-5 "},
        {201, 1, "P3-5 (Biển)"},
        {240, 100, "P3-5 (" + Language::random() + ")"},
    };
    for (const auto& c : cases) {
        // The row name is composed while the message is handled, so the width has to be set before
        // the dispatch.
        CCanvas::width = c.width;
        dispatch(-28, Payload().B(0).B(-1).U("Khu A").B(3).B(5).B(c.map).B(1).B(4).I(500));
        const auto& rows = CCanvas::roomListScr2->roomList;
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0]->name, "Khu A");
        // This row is not in the payload: the handler puts it between the zone caption and the
        // zone's first board, which makes three rows out of two records.
        EXPECT_EQ(rows[1]->name, Language::createZone());
        EXPECT_EQ(rows[1]->boardID, -1);
        EXPECT_EQ(rows[1]->lv, 0);
        EXPECT_EQ(rows[2]->name, c.name) << c.width;
        EXPECT_EQ(rows[2]->playerMax, "1/4");
        EXPECT_EQ(rows[2]->lv, 0);
        EXPECT_TRUE(CCanvas::roomListScr2->isEmptyRoom);
    }
}

TEST_F(MessageHandlerTest, BoardListIsShownUnlessTheRoomIsCurrent) {
    Payload boards;
    boards.B(4).B(1).B(2).B(4).Z(true).I(1000).Z(false).U("Bàn một").B(0);
    dispatch(7, boards);
    ASSERT_TRUE(BoardListScr::boardList);
    ASSERT_EQ(BoardListScr::boardList->size(), 1u);
    EXPECT_EQ((*BoardListScr::boardList)[0]->name, "Bàn một");
    EXPECT_TRUE((*BoardListScr::boardList)[0]->isPass);
    EXPECT_EQ(CCanvas::boardListScr->roomID, 4);
    EXPECT_EQ(CCanvas::curScr, CCanvas::boardListScr);

    PrepareScr::instance = std::make_shared<PrepareScr>();
    PrepareScr::instance->show();
    // These are the same bytes that were accepted above, so the room screen being current is the
    // sole difference. The list is dropped before its first byte is read.
    Message stale(static_cast<int8_t>(7), boards.bytes());
    MessageHandler::gI()->onMessage(stale);
    EXPECT_EQ(stale.reader()->available(), boards.bytes().size());
    EXPECT_EQ(CCanvas::curScr, PrepareScr::instance);
}

TEST_F(MessageHandlerTest, BoardJoinedSeatsEveryPlayerEmptySeatsReadNothingMore) {
    Payload p;
    p.I(10).I(500).B(3).B(0);
    // Four bytes make up the whole empty seat. Reading further fields for it would shift the two
    // seats that follow.
    p.I(-1);
    seat(p, 10, "Chủ", 2, false);
    seat(p, 11, "Khách", 15, true);
    dispatch(8, p);

    ASSERT_NE(PrepareScr::instance, nullptr);
    const auto& seats = PrepareScr::instance->playerInfos;
    ASSERT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats[0]->IDDB, -1);
    EXPECT_EQ(seats[0]->name, "");
    EXPECT_EQ(seats[1]->name, "Chủ");
    // The seat was sent as not ready; the owner counts as ready regardless.
    EXPECT_TRUE(seats[1]->isReady);  // the owner
    EXPECT_EQ(seats[1]->equipID[2][4], 5);
    EXPECT_NE(seats[1]->myEquip, nullptr);
    // A character outside the table gets no outfit and is still seated.
    EXPECT_EQ(seats[2]->name, "Khách");
    EXPECT_EQ(seats[2]->myEquip, nullptr);
    EXPECT_EQ(PrepareScr::instance->ownerID, 10);
    EXPECT_EQ(PrepareScr::instance->money, 500);
    EXPECT_EQ(CCanvas::curScr, PrepareScr::instance);
    // An unknown character is an expected case, not a failure, so nothing is recorded for it.
    EXPECT_TRUE(crashes().empty());
}

TEST_F(MessageHandlerTest, OneSeatsFailedOutfitIsRecordedAndTheRestIsRead) {
    // The hook fails for one name and dresses the others, which separates an error in building an
    // outfit from an error in reading the message.
    MessageHandler::buildOutfit = [](PlayerInfo& p, int32_t) {
        if (p.name == "Hỏng") throw std::runtime_error("outfit");
        p.getMyEquip(1);
    };
    Payload p;
    p.I(10).I(0).B(3).B(0);
    seat(p, 10, "Hỏng", 1, true);
    seat(p, 11, "Lành", 1, false);
    dispatch(8, p);

    // The second name is intact, so the first seat's bytes had been consumed in full when its
    // outfit failed.
    ASSERT_EQ(PrepareScr::instance->playerInfos.size(), 2u);
    EXPECT_EQ(PrepareScr::instance->playerInfos[1]->name, "Lành");
    EXPECT_NE(PrepareScr::instance->playerInfos[1]->myEquip, nullptr);
    EXPECT_EQ(crashes(), (std::vector<std::string>{"Vào phòng (đồ của Hỏng): runtime_error - outfit"}));

    dispatch(12, Payload().B(2).I(12).S(0).U("Hỏng").B(1).B(1).S5(1, 2, 3, 4, 5));
    EXPECT_EQ(crashes().back(), "Người vào phòng (Hỏng): runtime_error - outfit");
    // Seat 2 lies one past the two existing seats, so the list grows, and the newcomer is seated
    // even though the outfit failed.
    ASSERT_EQ(PrepareScr::instance->playerInfos.size(), 3u);
    EXPECT_EQ(PrepareScr::instance->playerInfos[2]->IDDB, 12);
}

TEST_F(MessageHandlerTest, RoomFollowsJoinsReadinessSeatsStakeAndLeaving) {
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    TerrainMidlet::myInfo->IDDB = 10;
    Payload joined;
    joined.I(10).I(100).B(0).B(0);
    seat(joined, 10, "Chủ", 0, false);
    dispatch(8, joined);

    dispatch(12, Payload().B(1).I(11).S(7).U("Khách").B(3).B(0).S5(0, 0, 0, 0, 0));
    // This reference is used across the later dispatches, so those messages must change the room
    // in place; replacing the instance would leave it dangling.
    auto& room = *PrepareScr::instance;
    ASSERT_NE(room.getPlayerFromID(11), nullptr);
    EXPECT_FALSE(room.getPlayerFromID(11)->isReady);
    EXPECT_EQ(session.commands().back(), 115);  // the newcomer's clan icon

    dispatch(16, Payload().I(11).Z(true));
    EXPECT_TRUE(room.getPlayerFromID(11)->isReady);
    dispatch(71, Payload().I(11).B(3));
    EXPECT_EQ(room.playerInfos[3]->IDDB, 11);
    // The seat left behind stays in the list as an empty one, so the indexes of the other seats do
    // not move.
    EXPECT_EQ(room.playerInfos[1]->IDDB, -1);
    dispatch(19, Payload().S(0).I(900));
    EXPECT_EQ(room.money, 900);
    // A new stake takes back the readiness that message 16 had set.
    EXPECT_FALSE(room.getPlayerFromID(11)->isReady);

    // The gate is raised by hand so that the check at the end can show the leave message releasing
    // it.
    Session_ME::receiveSynchronized = 1;
    dispatch(14, Payload().I(10).I(11));
    EXPECT_EQ(room.getPlayerFromID(10), nullptr);
    EXPECT_EQ(room.ownerID, 11);
    // Readiness was cleared by the stake change, so it comes from the guest becoming the owner.
    EXPECT_TRUE(room.getPlayerFromID(11)->isReady);
    EXPECT_EQ(Session_ME::receiveSynchronized, 0);
}

TEST_F(MessageHandlerTest, CountsThePayloadCannotHoldAreRefused) {
    struct Case {
        const char* what;
        int command;
        std::vector<uint8_t> payload;
    };
    // The count is a signed byte and is tested before anything is stored: the second case brings
    // two good captions, yet none of them is kept.
    const Case cases[] = {
        {"negative caption count", 88, Payload().B(-1).bytes()},
        {"caption count past the payload", 88, Payload().B(100).U("a").U("b").bytes()},
        {"negative boss count", 89, Payload().B(-3).bytes()},
        {"invitation count past the payload", 78, Payload().Z(true).B(50).bytes()},
    };
    // Nothing is reset between the cases, so something stored by one of them would also fail the
    // checks of those after it.
    for (const auto& c : cases) {
        dispatch(c.command, c.payload);
        EXPECT_FALSE(RoomListScr2::roomLevelText) << c.what;
        EXPECT_TRUE(!PrepareScr::instance || PrepareScr::instance->bossInfos.empty()) << c.what;
        EXPECT_EQ(ListScr::instance, nullptr) << c.what;
    }
}

TEST_F(MessageHandlerTest, BossesTheRosterHasNoSlotForHoldNoGate) {
    // No game configuration yet: the roster has no slot, so no gift box arrives to release a hold.
    for (int kind : {22, 23, 24}) {
        Session_ME::receiveSynchronized = 0;
        dispatch(89, Payload().B(1).I(900).U("Trùm").I(5000).B(kind).S(10).S(20));
        EXPECT_EQ(Session_ME::receiveSynchronized, 0) << kind;
    }
    // The battle roster takes each staged boss record as it arrives and empties the room's list.
    EXPECT_TRUE(PrepareScr::instance->bossInfos.empty());
    // The count adds up over the loop, one boss from each of the three messages, even though the
    // roster had no slot for them.
    EXPECT_EQ(PM::allCount, 3);
}

TEST_F(MessageHandlerTest, AccountNoticesReachTheirDialogs) {
    dispatch(4, Payload().U("Sai mật khẩu"));
    EXPECT_EQ(dialogText(), "Sai mật khẩu");
    dispatch(45, Payload().U("Bảo trì"));
    EXPECT_EQ(dialogText(), "Bảo trì");
    dispatch(121, Payload().Z(false).U("Tên đã có"));
    EXPECT_EQ(dialogText(), "Tên đã có");
    // A change the server asks for: the typed name goes back, an empty one does not.
    dispatch(-103, Payload().B(0).U("Đổi tên"));
    CCanvas::msgdlg->center->perform();
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    CCanvas::inputDlg->tfInput->setText("Tên Mới");
    CCanvas::inputDlg->center->perform();
    CCanvas::inputDlg->tfInput->setText("");
    CCanvas::inputDlg->center->perform();
    // Two confirmations gave one request, and the exact comparison also shows that the notices
    // before it sent nothing.
    ASSERT_EQ(session.commands(), (std::vector<int>{-103}));
    dispatch(-26, Payload().U("dl1").B(7));
    EXPECT_EQ(TerrainMidlet::PROVIDER, 7);
    EXPECT_EQ(TerrainMidlet::AGENT, "dl1");
    // The provider is written to the record store as well as to the static.
    EXPECT_EQ(RMS::loadRMSInt("provider"), 7);
}

// An advert of another game rebuilds the menu with the game's row where the event was; an
// accepted registration returns the current login screen to its sign-in form (121) or signs in
// with the registered account (-101).
TEST_F(MessageHandlerTest, AdvertAndAcceptedRegistrationsReachTheMenuAndTheLoginScreen) {
    // The menu is built first so that the advert has an event row to replace.
    MenuScr::getIdMenu(0);
    dispatch(-100, Payload().U("Game khác").U("Nội dung").U("http://g"));
    ASSERT_EQ(MenuScr::MENU_QUANGCAO, 2);
    EXPECT_EQ(MenuScr::MENU_SUKIEN, -1);
    EXPECT_EQ(MenuScr::menuString[2], "GAME KHÁC");
    EXPECT_EQ(MenuScr::gameLink, "http://g");

    auto login = std::make_shared<LoginScr>();
    // The text fields are made by hand because accepting the registration writes the account name
    // into tUser.
    login->tUser = std::make_shared<TField>();
    login->tPass = std::make_shared<TField>();
    CCanvas::loginScr = login;
    CCanvas::curScr = login;
    login->isRegister = true;
    dispatch(121, Payload().Z(true));
    CCanvas::msgdlg->center->perform();
    EXPECT_FALSE(login->isRegister);

    // These are the credentials of the registration; confirming the dialog makes them the login's
    // user and pass.
    LoginScr::charName = "lan";
    LoginScr::password = "mật-khẩu";
    login->isRegister = true;
    Session_ME::gI()->connected = true;  // the login goes to the test's session, no connection is opened
    dispatch(-101, Payload().Z(true));
    EXPECT_EQ(dialogText(), "Đăng ký thành công! Bấm OK để vào game.");
    CCanvas::msgdlg->center->perform();
    EXPECT_FALSE(login->isRegister);
    EXPECT_EQ(login->tUser->getText(), "lan");
    EXPECT_EQ(LoginScr::user, "lan");
    EXPECT_EQ(LoginScr::pass, "mật-khẩu");
    EXPECT_EQ(session.commands().back(), 1);
    // The session object is shared, so the flag is put back to keep it from reaching later tests.
    Session_ME::gI()->connected = false;
}

}  // namespace
}  // namespace handlertest
