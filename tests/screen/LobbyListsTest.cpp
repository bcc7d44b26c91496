// The lobby's lists: the area list (rows, selection, keypad, taps, entering an area or a search row,
// the search prompts), the board list (taps, joining, the password prompt) and the room's map
// choice (grid, boss maps, taps, keys, the map sent); each checked by what reaches the server.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "map/MM.h"
#include "model/BoardInfo.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/RoomInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/BoardListScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr.h"
#include "screen/RoomListScr2.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::shared_ptr<RoomInfo> caption(int8_t lv) {
    auto r = std::make_shared<RoomInfo>();
    r->id = -1;
    r->lv = lv;
    r->name = RoomListScr2::roomTypeName(lv);
    return r;
}

std::shared_ptr<RoomInfo> area(int8_t id, int8_t lv) {
    return std::make_shared<RoomInfo>(id, 0, 0, lv);
}

std::shared_ptr<BoardInfo> board(int8_t id, bool pass = false) {
    auto b = std::make_shared<BoardInfo>();
    b->boardID = id;
    b->nPlayer = 1;
    b->maxPlayer = 4;
    b->isPass = pass;
    b->money = 1000;
    return b;
}

class LobbyListsTest : public ::testing::Test {
protected:
    void SetUp() override { GameService::gI()->setSession(&session); }
    std::vector<Bytes> payloads(int command) const {
        std::vector<Bytes> out;
        for (const auto& m : session.sent)
            if (m->command == command) out.push_back(m->getData());
        return out;
    }
    // Answers the open input dialog with `text`.
    void type(const std::string& text) {
        ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
        CCanvas::inputDlg->tfInput->setText(text);
        CCanvas::inputDlg->okAction->perform();
    }

    vk2test::UiTestCanvas ui;
    vk2test::RecordingSession session;
};

TEST_F(LobbyListsTest, AreaListSelectionSkipsCaptionsAndWrapsAround) {
    auto list = std::make_shared<RoomListScr2>();
    list->selected = 0;  // a caption: moves to the first area row
    list->setRoomList({caption(0), area(1, 0), area(2, 0), caption(1), area(3, 1)});
    EXPECT_EQ(list->selected, 1);
    EXPECT_EQ(list->rowTop(3), 43 + 40 + 40);
    EXPECT_EQ(list->rowAt(-1), -1);
    EXPECT_EQ(list->rowAt(43), 1);
    struct Case {
        int32_t from, dir, to;
    };
    for (const Case& c : std::vector<Case>{{4, KeypadNav::DOWN, 1}, {1, KeypadNav::UP, 4}, {2, KeypadNav::DOWN, 4}}) {
        list->selected = c.from;
        EXPECT_TRUE(list->keypadNav(c.dir));
        EXPECT_EQ(list->selected, c.to) << c.from;
    }
    EXPECT_FALSE(list->keypadNav(KeypadNav::LEFT));
    // Only captions: the key is taken, the selection stays.
    list->setRoomList({caption(0), caption(1)});
    const int32_t before = list->selected;
    EXPECT_TRUE(list->keypadNav(KeypadNav::DOWN));
    EXPECT_EQ(list->selected, before);
    // A refresh keeps the selection on the same index while it is still an area row.
    list->setRoomList({caption(0), area(1, 0), area(2, 0), caption(1), area(3, 1)});
    list->selected = 2;
    list->setRoomList({caption(0), area(1, 0), area(2, 0)});
    EXPECT_EQ(list->selected, 2);
}

TEST_F(LobbyListsTest, AreaListTapsSelectThenEnter) {
    CCanvas::roomListScr2 = std::make_shared<RoomListScr2>();
    auto list = CCanvas::roomListScr2;
    list->setRoomList({caption(0), area(1, 0), area(2, 3)});
    list->show();
    // Row 2 lies at content y 83..122, drawn 6 lower.
    ui.tap(100, 6 + 90);
    EXPECT_EQ(list->selected, 2);
    EXPECT_TRUE(session.sent.empty());
    // A release far from its press is a drag: nothing is entered.
    ui.press(100, 96);
    ui.drag(100, 130);
    ui.release(100, 130);
    EXPECT_TRUE(session.sent.empty());
    ui.clock->advanceMillis(1000);
    ui.tap(100, 6 + 90);
    ASSERT_EQ(payloads(7).size(), 1u);
    EXPECT_EQ(payloads(7)[0], (Bytes{2}));
    EXPECT_EQ(PrepareScr::currentRoom, 2);
    EXPECT_EQ(PrepareScr::currLevel, 3);
    // A caption row sends nothing.
    list->selected = 0;
    list->doSelectRoom();
    EXPECT_EQ(session.sent.size(), 1u);
}

TEST_F(LobbyListsTest, SearchRowsJoinTheirBoardOrCreateOne) {
    auto list = std::make_shared<RoomListScr2>();
    list->isEmptyRoom = true;
    auto create = std::make_shared<RoomInfo>();
    create->boardID = -1;
    create->lv = 2;
    auto found = std::make_shared<RoomInfo>();
    found->id = 5;
    found->boardID = 7;
    found->lv = 2;
    list->setRoomList({caption(0), create, found});
    list->selected = 2;
    list->doSelectRoom();
    EXPECT_EQ(payloads(8), (std::vector<Bytes>{{5, 7, 0, 0}}));
    EXPECT_EQ(BoardListScr::boardName, Language::area() + " 7");
    list->selected = 1;
    list->doSelectRoom();
    EXPECT_EQ(payloads(6), (std::vector<Bytes>{{1, 2}}));
    EXPECT_EQ(payloads(8).back(), (Bytes{0, 255, 0, 0}));
    // No answer within 10 s: the wait box gives way to the not-ready notice.
    ui.clock->advanceMillis(10001);
    ui.canvas->update();
    ASSERT_TRUE(CCanvas::msgdlg->info);
    EXPECT_EQ(CCanvas::msgdlg->info->front(), Language::notReady());
}

TEST_F(LobbyListsTest, SearchByNumberSendsTheAreaAndBoardKey) {
    RoomListScr2::askAreaNumber();
    type("abc");  // not a number: the prompt stays
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    type("3");
    type("12");
    ASSERT_EQ(payloads(6).size(), 1u);
    // [B 2][U "3012"]
    EXPECT_EQ(payloads(6)[0], (Bytes{2, 0, 4, '3', '0', '1', '2'}));
    // The largest numbers never wrap into another key.
    RoomListScr2::askAreaNumber();
    type("2147483647");
    type("999");
    const std::string key = "2147483647999";
    Bytes expected{2, 0, static_cast<uint8_t>(key.size())};
    expected.insert(expected.end(), key.begin(), key.end());
    EXPECT_EQ(payloads(6).back(), expected);
}

TEST_F(LobbyListsTest, BoardListJoinsAndAsksAMaskedPassword) {
    CCanvas::boardListScr = std::make_shared<BoardListScr>();
    auto boards = CCanvas::boardListScr;
    boards->roomID = 3;
    BoardListScr::setBoardList({board(0), board(1, true)});
    boards->show();
    // Above the list and on the command bar nothing happens.
    ui.tap(100, 30);
    ui.tap(100, CCanvas::hieght - 5);
    EXPECT_TRUE(session.sent.empty());
    // The second row: a first tap selects, a second joins; it has a password.
    const int32_t rowY = BoardListScr::LIST_TOP + 40 + 10 - BoardListScr::cmy;
    ui.tap(100, rowY);
    EXPECT_EQ(BoardListScr::selected, 1);
    ui.clock->advanceMillis(1000);
    ui.tap(100, rowY);
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::inputDlg);
    EXPECT_EQ(CCanvas::inputDlg->tfInput->getIputType(), TField::INPUT_TYPE_PASSWORD);
    EXPECT_TRUE(session.sent.empty());
    type("");
    EXPECT_EQ(payloads(8), (std::vector<Bytes>{{3, 1, 0, 0}}));
    EXPECT_EQ(BoardListScr::boardName, Language::area() + ": 1");
    // Without a password the join goes at once.
    BoardListScr::selected = 0;
    boards->doJoinBoard();
    EXPECT_EQ(payloads(8).back(), (Bytes{3, 0, 0, 0}));
    // Keys wrap around the rows.
    EXPECT_TRUE(boards->keypadNav(KeypadNav::UP));
    EXPECT_EQ(BoardListScr::selected, 1);
}

class MapChoiceTest : public LobbyListsTest {
protected:
    void SetUp() override {
        LobbyListsTest::SetUp();
        MM::NUM_MAP = 30;
        MM::mapName.clear();
        for (int i = 0; i < 30; ++i) MM::mapName.push_back("Map " + std::to_string(i));
        PrepareScr::mapBossID = {27, 28, 29};
        CCanvas::roomListScr = std::make_shared<RoomListScr>();
    }
};

TEST_F(MapChoiceTest, BossRoomsOfferOnlyTheBossMaps) {
    auto maps = CCanvas::roomListScr;
    maps->isBoss = true;
    maps->show();
    EXPECT_EQ(maps->NUMB, 3);
    EXPECT_EQ(RoomListScr::curMapIndex, 1);
    maps->doSelect();
    EXPECT_EQ(payloads(75), (std::vector<Bytes>{{28}}));
    maps->isBoss = false;
    maps->show();
    EXPECT_EQ(maps->NUMB, 27);
    EXPECT_EQ(RoomListScr::curMapIndex, 13);
}

TEST_F(MapChoiceTest, TapsKeysAndAnEmptyList) {
    auto maps = CCanvas::roomListScr;
    maps->show();  // 360 wide: 4 maps a row
    ASSERT_EQ(maps->nBoardPerLine, 4);
    const int32_t rowY = CScreen::ITEM_HEIGHT + 5 + 10 - maps->cmtoY;
    // A single tap on another cell only moves the selection; a double tap on it chooses the map.
    ui.tap(10 + 90 + 20, rowY);
    EXPECT_EQ(RoomListScr::curMapIndex, 1);
    EXPECT_TRUE(session.sent.empty());
    CCanvas::isDoubleClick = true;
    maps->onPointerReleased(10 + 90 + 20, rowY, 0);
    EXPECT_EQ(payloads(75), (std::vector<Bytes>{{1}}));
    CCanvas::isDoubleClick = false;
    // Keys: right on the last map wraps to the first; down on the last row stays.
    RoomListScr::curMapIndex = 26;
    EXPECT_TRUE(maps->keypadNav(KeypadNav::RIGHT));
    EXPECT_EQ(RoomListScr::curMapIndex, 0);
    RoomListScr::curMapIndex = 25;
    EXPECT_TRUE(maps->keypadNav(KeypadNav::DOWN));
    EXPECT_EQ(RoomListScr::curMapIndex, 25);
    // No maps: nothing is offered and choosing sends nothing.
    MM::NUM_MAP = 0;
    PrepareScr::mapBossID.clear();
    maps->show();
    EXPECT_FALSE(maps->keypadNav(KeypadNav::RIGHT));
    maps->doSelect();
    EXPECT_EQ(payloads(75).size(), 1u);
}

}  // namespace
