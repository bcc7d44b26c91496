// The room before a battle as the server's messages drive it: one recorded room, message after
// message, and the seats, owner, ready flags, stake, map and item slots after each; then the rules
// of the local player's ready, start and chat requests.

#include <gtest/gtest.h>

#include <limits>

#include "HandlerFixture.h"
#include "item/Item.h"
#include "model/ChatPopup.h"
#include "model/InputDlg.h"
#include "model/Menu.h"
#include "model/TField.h"
#include "network/Command.h"
#include "screen/LuckyGifrScreen.h"

namespace handlertest {
namespace {

constexpr int32_t ME = 10;

// The item stock: every kind with `count`, the four bags with the counts given (items 12 to 15).
void stock(int8_t count, std::array<int8_t, 4> bags) {
    std::vector<std::shared_ptr<Item>> items;
    for (int8_t t = 0; t < Item::numItem; ++t) {
        int8_t n = count;
        if (t >= Item::ITEM_SLOT_1 && t <= Item::ITEM_SLOT_4)
            n = bags[static_cast<size_t>(t - Item::ITEM_SLOT_1)];
        items.push_back(std::make_shared<Item>(t, n, 100, -1));
    }
    ShopItem::setItemVector(items);
}

class RoomStateTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->IDDB = ME;
        TerrainMidlet::myInfo->xu = 1000;
        CCanvas::inputDlg = std::make_shared<InputDlg>();
        stock(5, {1, 1, 0, 0});
    }

    PrepareScr& room() { return *PrepareScr::instance; }

    // Joins a board on `map` whose seats are given as (id, ready), -1 for an empty seat.
    void join(int32_t owner, int32_t stake, std::vector<std::pair<int32_t, bool>> seats, int8_t map = 0) {
        Payload p;
        p.I(owner).I(stake).B(map).B(0);
        for (const auto& [id, ready] : seats) {
            p.I(id);
            if (id == -1) continue;
            p.S(0).U("P" + std::to_string(id)).I(500).B(3).B(0).S5(0, 0, 0, 0, 0).Z(ready);
        }
        dispatch(8, p);
    }

    // The seats as "id" with "*" for the owner and "R" for ready, "-" for an empty one; then the
    // stake, the map and the local player's seat.
    std::string summary() {
        std::string s;
        for (const auto& p : room().playerInfos) {
            if (!s.empty()) s += " ";
            if (p->IDDB == -1) {
                s += "-";
                continue;
            }
            s += std::to_string(p->IDDB) + (p->IDDB == room().ownerID ? "*" : "") + (p->isReady ? "R" : "");
        }
        return s + " | $" + std::to_string(room().money) + " map " + std::to_string(PrepareScr::curMap) +
               " me " + std::to_string(room().indexOfMe);
    }

    std::string slots() const {
        std::string s;
        for (int32_t v : PrepareScr::instance->itemCur) s += (s.empty() ? "" : ",") + std::to_string(v);
        return s;
    }

    // The payload of the last request with that command.
    std::vector<uint8_t> lastSent(int command) const {
        for (auto it = session.sent.rbegin(); it != session.sent.rend(); ++it)
            if ((*it)->command == command) return (*it)->getData();
        return {};
    }
};

TEST_F(RoomStateTest, RecordedRoomMessagesDriveSeatsOwnerReadyStakeAndMap) {
    // The join names the board's map.
    PrepareScr::curMap = 9;
    join(11, 100, {{ME, false}, {-1, false}, {11, false}, {-1, false}}, 2);
    EXPECT_EQ(summary(), "10 - 11*R - | $100 map 2 me 0");

    struct Step {
        const char* what;
        int command;
        Payload payload;
        const char* expected;
    };
    const auto newcomer = [](int seat, int32_t id) {
        return Payload().B(seat).I(id).S(0).U("P" + std::to_string(id)).B(1).B(0).S5(0, 0, 0, 0, 0);
    };
    const Step steps[] = {
        {"someone joins seat 1", 12, newcomer(1, 12), "10 12 11*R - | $100 map 2 me 0"},
        {"he gets ready", 16, Payload().I(12).Z(true), "10 12R 11*R - | $100 map 2 me 0"},
        {"he changes team", 71, Payload().I(12).B(3), "10 - 11*R 12R | $100 map 2 me 0"},
        {"a team change to the seat held keeps the player", 71, Payload().I(11).B(2),
         "10 - 11*R 12R | $100 map 2 me 0"},
        {"the local player changes team", 71, Payload().I(ME).B(1), "- 10 11*R 12R | $100 map 2 me 1"},
        {"a seat outside the board is ignored", 12, newcomer(9, 13), "- 10 11*R 12R | $100 map 2 me 1"},
        {"a negative team seat is ignored", 71, Payload().I(11).B(-1), "- 10 11*R 12R | $100 map 2 me 1"},
        {"an unknown player's team change is ignored", 71, Payload().I(99).B(0),
         "- 10 11*R 12R | $100 map 2 me 1"},
        {"a seat beyond the roster grows it", 12, newcomer(5, 14), "- 10 11*R 12R - 14 | $100 map 2 me 1"},
        {"an unknown player's ready is ignored", 16, Payload().I(99).Z(true),
         "- 10 11*R 12R - 14 | $100 map 2 me 1"},
        {"a new stake clears every ready flag", 19, Payload().S(0).I(500),
         "- 10 11* 12 - 14 | $500 map 2 me 1"},
        {"ready again", 16, Payload().I(14).Z(true), "- 10 11* 12 - 14R | $500 map 2 me 1"},
        {"the owner leaves, 12 owns the room", 14, Payload().I(11).I(12),
         "- 10 - 12*R - 14R | $500 map 2 me 1"},
        {"the next map: only the owner stays ready", 75, Payload().B(4),
         "- 10 - 12*R - 14 | $500 map 4 me 1"},
        {"14 is kicked", 11, Payload().S(0).I(14).U("Bạn đã bị mời ra."),
         "- 10 - 12*R - - | $500 map 4 me 1"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        dispatch(s.command, s.payload);
        EXPECT_EQ(summary(), s.expected);
    }
}

TEST_F(RoomStateTest, ItemSlotsFollowTheBagsAndAreSentWhenTheServerAsks) {
    // Bags 12 and 13 owned, 14 and 15 not: slots 6 and 7 are locked at the join.
    join(11, 0, {{11, false}, {ME, false}});
    EXPECT_EQ(slots(), "0,0,1,1,-2,-2,-1,-1");
    room().itemCur[4] = 7;
    room().itemCur[5] = 8;

    dispatch(94, Payload());
    EXPECT_EQ(lastSent(68), (std::vector<uint8_t>{0, 0, 1, 1, 7, 8, 0xFF, 0xFF}));

    // Item 8 runs out and bag 13 is lost: after the next battle slot 5 is locked and item 8 is gone.
    ShopItem::getI(8)->num = 0;
    ShopItem::getI(13)->num = 0;
    dispatch(75, Payload().B(1));
    EXPECT_EQ(slots(), "0,0,1,1,7,-1,-1,-1");
    // A bag bought back opens its slot empty.
    ShopItem::getI(15)->num = 1;
    room().show();
    EXPECT_EQ(slots(), "0,0,1,1,7,-1,-1,-2");
}

TEST_F(RoomStateTest, ReadyAsksOnceUntilTheServerAnswersAndNeedsTheStake) {
    // Before the roster holds the local player.
    join(11, 300, {{11, false}, {12, false}});
    room().doReady();
    EXPECT_EQ(dialogText(), "Phòng đang tải, bạn đợi một chút rồi bấm lại.");
    EXPECT_TRUE(session.sent.empty() || lastSent(16).empty());

    join(11, 1000, {{11, false}, {ME, false}});
    session.sent.clear();
    // A balance of exactly the stake may get ready; the slots go first, then the request.
    room().doReady();
    EXPECT_EQ(session.commands(), (std::vector<int>{68, 16}));
    EXPECT_EQ(lastSent(16), (std::vector<uint8_t>{1}));
    EXPECT_EQ(dialogText(), Language::areReady());
    // A second press within 30 steps sends nothing.
    room().doReady();
    EXPECT_EQ(session.sent.size(), 2u);
    // The server's answer closes the wait and marks the player.
    dispatch(16, Payload().I(ME).Z(true));
    EXPECT_EQ(dialogText(), "");
    EXPECT_TRUE(room().me()->isReady);
    // Not ready again at once (no delay for this direction), no slots sent.
    session.sent.clear();
    room().readyDelay = 0;
    room().doReady();
    EXPECT_EQ(session.commands(), (std::vector<int>{16}));
    EXPECT_EQ(lastSent(16), (std::vector<uint8_t>{0}));

    // One xu short of the stake.
    dispatch(16, Payload().I(ME).Z(false));
    TerrainMidlet::myInfo->xu = 999;
    session.sent.clear();
    room().doReady();
    EXPECT_EQ(dialogText(), Language::cannotReady());
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(RoomStateTest, StartRules) {
    struct Case {
        const char* what;
        int8_t level;
        std::vector<std::pair<int32_t, bool>> seats;
        int64_t balance;
        std::vector<int> sent;
        std::string dialog;
    };
    const Case cases[] = {
        {"alone in a normal room: the bare start", 0, {{ME, true}}, 1000, {20}, ""},
        {"alone in a boss room: the slots and the wait",
         5,
         {{ME, true}},
         1000,
         {68, 20},
         Language::loading()},
        {"everybody ready", 0, {{ME, true}, {11, true}, {12, true}}, 1000, {68, 20}, Language::loading()},
        {"one not ready", 0, {{ME, true}, {11, true}, {12, false}}, 1000, {}, Language::notReady()},
        {"stake above the balance", 0, {{ME, true}, {11, true}}, 99, {}, Language::notEnoughMoney()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCanvas::endDlg();
        PrepareScr::currLevel = c.level;
        TerrainMidlet::myInfo->xu = c.balance;
        join(ME, 100, c.seats);
        // Showing the room clears the flags the join gave; the server's ready messages set them.
        for (const auto& [id, ready] : c.seats) dispatch(16, Payload().I(id).Z(ready));
        session.sent.clear();
        room().doStartGame();
        EXPECT_EQ(session.commands(), c.sent);
        EXPECT_EQ(dialogText(), c.dialog);
    }
    // A player without bag 14 who put an item into slot 6 sends it locked.
    PrepareScr::currLevel = 0;
    join(ME, 0, {{ME, true}, {11, true}});
    dispatch(16, Payload().I(11).Z(true));
    room().itemCur = {0, 0, 1, 1, 2, 3, 4, 5};
    session.sent.clear();
    room().doStartGame();
    EXPECT_EQ(lastSent(68), (std::vector<uint8_t>{0, 0, 1, 1, 2, 3, 0xFF, 0xFF}));
}

TEST_F(RoomStateTest, SoftKeysFollowOwnerReadyAndTheChooser) {
    join(11, 0, {{11, false}, {ME, false}});
    room().update();
    EXPECT_EQ(room().left, room().cmdMenu);
    EXPECT_EQ(room().right, room().cmdReady);
    EXPECT_EQ(room().cmdReady->caption, Language::ready());
    dispatch(16, Payload().I(ME).Z(true));
    room().update();
    EXPECT_EQ(room().cmdReady->caption, Language::noReady());
    PrepareScr::currLevel = 7;
    dispatch(16, Payload().I(ME).Z(false));
    room().update();
    EXPECT_EQ(room().right, room().cmdStart);
    dispatch(14, Payload().I(11).I(ME));
    room().update();
    EXPECT_EQ(room().right, room().cmdStart);
    EXPECT_EQ(room().cmdStart->caption, Language::begin());
    room().isChooseItem = true;
    room().update();
    EXPECT_EQ(room().right, room().cmdBack);
}

TEST_F(RoomStateTest, ChatLinesGoOnceEvery30StepsAndBlankLinesStay) {
    join(11, 0, {{11, false}, {ME, false}});
    PrepareScr::tfChat->setText("   ");
    room().update();
    EXPECT_TRUE(lastSent(9).empty());
    EXPECT_EQ(PrepareScr::tfChat->getText(), "   ");

    PrepareScr::tfChat->setText("chào cả nhà");
    room().update();
    EXPECT_FALSE(lastSent(9).empty());
    EXPECT_EQ(PrepareScr::tfChat->getText(), "");
    ASSERT_EQ(CCanvas::arrPopups.size(), 1);
    // A second line waits for the delay.
    session.sent.clear();
    PrepareScr::tfChat->setText("lần hai");
    for (int i = 0; i < 29; ++i) room().update();
    EXPECT_TRUE(lastSent(9).empty());
    room().update();
    EXPECT_FALSE(lastSent(9).empty());
}

TEST_F(RoomStateTest, ReadyFlagsOutlastTheGiftBoxesAndTheOwnerStartsTheNextBattle) {
    // After a battle the server names the next map and says that its computer players are ready
    // again; those messages come before the gift boxes open (the order the server sends them) or
    // while the boxes are on screen (held back behind the battle's last animations). The room keeps
    // them either way, and the owner's "Bắt đầu" then sends the start.
    for (const bool readyWhileBoxesShow : {false, true}) {
        SCOPED_TRACE(readyWhileBoxesShow ? "ready messages while the boxes show" : "ready messages first");
        join(ME, 0, {{ME, true}, {11, true}, {12, true}});
        const auto botsReady = [this] {
            dispatch(16, Payload().I(11).Z(true));
            dispatch(16, Payload().I(12).Z(true));
        };
        botsReady();
        // The battle to its result (a draw): only the owner stays ready.
        CCanvas::gameScr = std::make_shared<GameScr>();
        CCanvas::curScr = CCanvas::gameScr;
        dispatch(50, Payload().B(0).B(0).I(0));
        EXPECT_EQ(summary(), "10*R 11 12 | $0 map 0 me 0");
        // The next map shows the room and asks for the gift boxes.
        dispatch(75, Payload().B(3));
        if (!readyWhileBoxesShow) botsReady();
        dispatch(-17, Payload().B(-1).B(15).U("Chọn một hộp quà"));
        ASSERT_EQ(CCanvas::curScr, CCanvas::luckyGifrScreen);
        if (readyWhileBoxesShow) botsReady();
        // As long on the boxes as a player takes: one opened, "Xong", every box revealed after
        // fifteen seconds of steps, then "Thoát" back to the room.
        LuckyGifrScreen& boxes = *CCanvas::luckyGifrScreen;
        boxes.select = 2;
        boxes.center->perform();
        dispatch(-17, Payload().B(0).B(2).B(1).B(0).U("500 xu"));
        boxes.left->perform();
        for (int i = 0; i < 15 * 30; ++i) {
            clock->advanceMillis(33);
            CCanvas::curScr->update();
        }
        Payload all;
        all.B(-2);
        for (int box = 0; box < 12; ++box) all.B(-1);
        dispatch(-17, all);
        ASSERT_TRUE(boxes.right);
        boxes.right->perform();
        ASSERT_EQ(CCanvas::curScr, CCanvas::prepareScr);
        EXPECT_EQ(summary(), "10*R 11R 12R | $0 map 3 me 0");
        room().update();
        ASSERT_EQ(room().right, room().cmdStart);
        session.sent.clear();
        room().right->perform();
        EXPECT_EQ(session.commands(), (std::vector<int>{68, 20}));
        EXPECT_EQ(dialogText(), Language::loading());
        CCanvas::endDlg();
    }
}

TEST_F(RoomStateTest, LuckyGiftIsAskedOncePerBattleResult) {
    join(ME, 0, {{ME, false}, {11, true}});
    GameScr::res = "Thắng";
    dispatch(75, Payload().B(2));
    dispatch(75, Payload().B(3));
    int asked = 0;
    for (const auto& m : session.sent)
        if (m->command == -17) ++asked;
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace handlertest
