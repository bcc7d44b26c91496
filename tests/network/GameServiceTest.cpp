/*
 * Runs GameService requests against a recording session and compares the messages they produce
 * with bytes built by hand in the small helpers at the top. The service is reached through its
 * singleton, and several tests also set or read statics of the screens, the match speed, the
 * message handler and the clock, so the fixture resets the game's statics around each test. Two
 * tables cover the plain cases, one for requests that send exactly one message and one for calls
 * that must send none. The remaining tests look at side effects: the shot flag, the recorded ping
 * time, the clan icon cache and the splitting of long hole lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "model/Clan.h"
#include "model/GameSpeed.h"
#include "model/IconManager.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/ISession.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "model/PlayerInfo.h"
#include "screen/GameScr.h"
#include "screen/ListScr.h"
#include "support/RecordingSession.h"

namespace {

using Bytes = std::vector<uint8_t>;

using CapturingSession = vk2test::RecordingSession;

// Big-endian payload builders for the expected bytes.
Bytes S(int v) {
    // The casts keep the low 8 bits of each shifted value, so negative numbers come out in two's
    // complement: 300 gives 01 2C and -1 gives FF FF.
    return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
// Takes 64 bits but writes only the low 32, so -2 becomes FF FF FF FE. Clamping is not done here:
// a case expecting a clamped value has to pass the clamped number itself.
Bytes I(int64_t v) {
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}
Bytes L(int64_t v) {
    Bytes out;
    // Shifts of 56, 48 and so on down to 0 give exactly eight bytes, highest first. The counter
    // must be signed, since the loop ends when it reaches -8.
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
    return out;
}
Bytes U(const std::string& s) {
    // Sized in one go: g++'s -Warray-bounds misreads an insert into the two-byte length prefix.
    Bytes out = S(static_cast<int>(s.size()));
    // The prefix counts bytes, not characters, and the text is copied in behind it: "vk2" becomes
    // 00 03 76 6B 32, and an empty string is just 00 00.
    out.resize(2 + s.size());
    std::copy(s.begin(), s.end(), out.begin() + 2);
    return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Takes ints so that cases can write values such as 0xFD or 255 without a narrowing error in the
// braces. Each is cut to its low byte, so -8 & 0xFF is stored as F8.
Bytes B(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// GoogleTest builds a new fixture object for each test, so the recorded messages start empty every
// time, while the service and the game statics outlive it.
class GameServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        // The service is handed the address of a fixture member, so this has to follow the reset
        // and be repeated for each new fixture object.
        gs()->setSession(&session);
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the session still exists
        // while the statics are reset.
        GameStatics::resetAll();
    }
    static GameService* gs() { return GameService::gI(); }
    CapturingSession session;
};

TEST_F(GameServiceTest, EveryRequestIsWrittenByteExactly) {
    struct Case {
        const char* name;
        // Deferred so that the request runs inside the checking loop, after the recorded messages
        // were cleared, and not while the table is being built.
        std::function<void()> call;
        int command;
        Bytes payload;
    };
    // All rows run in one fixture with no reset between them, so a row must not depend on a clean
    // state. Quantities in the item shop go out twice, as a capped byte and as a full int: buying
    // 200 gives 127, then 200. The imbue counts 300 and -1 likewise become the bytes 255 and 0,
    // then the ints 300 and 0.
    const std::vector<Case> cases = {
        {"login", [] { gs()->login("an", "pw", "2.0-zu12"); }, 1, cat({U("an"), U("pw"), U("2.0-zu12")})},
        {"register", [] { gs()->requestRegister("n", "c", "p"); }, 121, cat({U("n"), U("c"), U("p")})},
        {"change pass", [] { gs()->requestChangePass("o", "n"); }, 81, cat({U("o"), U("n")})},
        {"service", [] { gs()->requestService(4, ""); }, 85, cat({B({4}), U("")})},
        {"probe text", [] { gs()->getString(GameService::PROBE_TEXT); }, 127, U("vk2")},
        {"provider", [] { gs()->setProvider(-3); }, 58, B({0xFD})},
        {"platform", [] { gs()->platform_request(); }, 114, cat({U("iphone"), B({11})})},
        {"data pack version", [] { gs()->sendVersion(2, 7); }, 90, B({2, 7})},
        {"ping sends only its counter", [] { gs()->ping(123456, 99); }, 42, I(123456)},
        {"disconnect", [] { gs()->disconnect(); }, -4, {}},
        {"sign out", [] { gs()->signOut(); }, -4, {}},
        {"character info", [] { gs()->charactorInfo(); }, 99, {}},
        {"change request", [] { gs()->onSendChangeRequest("x"); }, -103, U("x")},
        {"room list", [] { gs()->requestRoomList(); }, 6, B({0})},
        {"empty room by level", [] { gs()->requestEmptyRoom(1, 5, "ignored"); }, 6, B({1, 5})},
        {"empty room by number", [] { gs()->requestEmptyRoom(2, -1, "12"); }, 6, cat({B({2}), U("12")})},
        {"empty room type 0", [] { gs()->requestEmptyRoom(0, 9, "x"); }, 6, B({0})},
        {"board list", [] { gs()->requestBoardList(3); }, 7, B({3})},
        {"join board", [] { gs()->joinBoard(1, 2, "pw"); }, 8, cat({B({1, 2}), U("pw")})},
        {"join any", [] { gs()->joinAnyBoard(4); }, 28, B({4})},
        {"leave", [] { gs()->leaveBoard(); }, 15, {}},
        {"board name", [] { gs()->setBoardName("b"); }, 54, U("b")},
        {"board password", [] { gs()->setPassword("p"); }, 18, U("p")},
        {"stake", [] { gs()->setMoney(-2); }, 19, I(-2)},
        {"max players", [] { gs()->setMaxPlayer(8); }, 56, B({8})},
        {"ready", [] { gs()->ready(true); }, 16, B({1})},
        {"kick", [] { gs()->kick(77); }, 11, I(77)},
        {"start", [] { gs()->startGame(); }, 20, {}},
        {"team", [] { gs()->changeTeam(); }, 71, {}},
        {"map", [] { gs()->mapSelect(9); }, 75, B({9})},
        {"area names", [] { gs()->changeRoomName(); }, -19, {}},
        {"invite list", [] { gs()->inviteFriend(true, -1); }, 78, cat({B({1}), I(-1)})},
        {"board chat", [] { gs()->chatToBoard("hi"); }, 9, U("hi")},
        {"item slots, no count",
         [] {
             // Each slot is one byte, so 300 is expected as its low byte, 44.
             gs()->changeItem({1, 2, 300});
         },
         68, B({1, 2, 300 & 0xFF})},
        {"gun", [] { gs()->changeGun(3); }, 69, B({3})},
        {"move", [] { gs()->move(-1, 300); }, 21, cat({S(-1), S(300)})},
        {"position fix", [] { gs()->requiredUpdateXY(5, 6); }, 53, cat({S(5), S(6)})},
        {"fire, single bullet: 9 bytes", [] { gs()->waitForFIRE(0, 10, 20, 45, 30, 99, 1); }, 22,
         cat({B({0}), S(10), S(20), S(45), B({30, 1})})},
        {"fire, bullet 17 adds force2", [] { gs()->waitForFIRE(17, 10, 20, 45, 30, 31, 1); }, 22,
         cat({B({17}), S(10), S(20), S(45), B({30, 31, 1})})},
        {"fire, bullet 19 adds force2", [] { gs()->waitForFIRE(19, 1, 2, 3, 4, 5, 6); }, 22,
         cat({B({19}), S(1), S(2), S(3), B({4, 5, 6})})},
        {"fire, bullet 18 does not", [] { gs()->waitForFIRE(18, 1, 2, 3, 4, 5, 6); }, 22,
         cat({B({18}), S(1), S(2), S(3), B({4, 6})})},
        {"training fire", [] { gs()->waitForFIRETraining(17, 1, 2, 3, 4, 5, 6); }, 84,
         cat({B({17}), S(1), S(2), S(3), B({4, 5, 6})})},
        {"shot done", [] { gs()->shootResult(); }, 23, {}},
        {"skip", [] { gs()->skipTurn(); }, 49, {}},
        {"use item", [] { gs()->useItem(5); }, 26, B({5})},
        {"holes",
         [] {
             // A count byte comes first, then seven bytes per hole: three shorts and one byte. Two
             // holes therefore make 15 bytes, and the last -8 is sent as F8.
             gs()->holeInfo({HoleInfo{1, -2, 3, 4}, HoleInfo{5, 6, 7, -8}});
         },
         -92, cat({B({2}), S(1), S(-2), S(3), B({4}), S(5), S(6), S(7), B({-8 & 0xFF})})},
        {"cross check",
         [] {
             // The two arrays are interleaved pair by pair after the count, giving 1, 3, 2, 4 and
             // not 1, 2, 3, 4.
             gs()->check_cross(2, {1, 2}, {3, 4});
         },
         79, cat({B({2}), I(1), I(3), I(2), I(4)})},
        {"training", [] { gs()->training(0); }, 83, B({0})},
        {"training map", [] { gs()->trainingMap(); }, -6, {}},
        {"auto config",
         [] {
             // The values follow the first byte directly, with no count between them.
             gs()->autoCfg(5, {15, 1});
         },
         -68, B({5, 15, 1})},
        {"chat to", [] { gs()->chatTo(9, "yo"); }, 5, cat({I(9), U("yo")})},
        {"friends", [] { gs()->requestFriendList(); }, 29, {}},
        {"search", [] { gs()->searchFriend("ab"); }, 36, U("ab")},
        {"add friend", [] { gs()->addFriend(1); }, 32, I(1)},
        {"delete friend", [] { gs()->deleteFriend(2); }, 33, I(2)},
        {"info of", [] { gs()->requestInfoOf(3); }, 34, I(3)},
        {"strongest", [] { gs()->requestStrongest(2); }, 30, B({2})},
        {"ranking", [] { gs()->bangxephang(-1, -1); }, -14, B({0xFF, 0xFF})},
        {"buy gun", [] { gs()->buyGun(2, 1); }, 74, B({2, 1})},
        {"ability points, clamped",
         [] {
             // The five values are sent three times, as shorts, ints and longs, 70 bytes in all.
             // Each width has its own upper limit: 40000 is cut to 32767 as a short but stays
             // whole in the wider forms. The negative -3 becomes 0 in all three.
             gs()->addPoint({40000, -3, 7, 0, 1});
         },
         98,
         cat({S(32767), S(0), S(7), S(0), S(1), I(40000), I(0), I(7), I(0), I(1), L(40000), L(0), L(7), L(0),
              L(1)})},
        {"ability points above int", [] { gs()->addPoint({5'000'000'000, 0, 0, 0, 0}); }, 98,
         cat({S(32767), S(0), S(0), S(0), S(0), I(2147483647), I(0), I(0), I(0), I(0), L(5'000'000'000), L(0),
              L(0), L(0), L(0)})},
        {"outfit", [] { gs()->changeEquip({10, -1}); }, 102, cat({I(10), I(-1)})},
        {"equipment shop", [] { gs()->getShopEquip(); }, 103, {}},
        {"buy equipment, quantity 0 sent as 1", [] { gs()->buyEquip(300, 1, 0); }, 104,
         cat({B({0}), S(300), B({1}), I(1)})},
        {"sell equipment", [] { gs()->buy_sell_Equip(1, {7, 8}, 0, 0); }, 104, cat({B({1, 2}), I(7), I(8)})},
        {"inventory action 2", [] { gs()->buy_sell_Equip(2, {7}, 0, 0); }, 104, B({2})},
        {"buy item, quantity byte capped", [] { gs()->requestBuyItem(1, 2, 200); }, 72,
         cat({B({1, 2, 127}), I(200)})},
        {"buy item, small quantity", [] { gs()->requestBuyItem(1, 2, 5); }, 72, cat({B({1, 2, 5}), I(5)})},
        {"misc shop list", [] { gs()->getShopLinhtinh(0, 1, 2, 3); }, -3, B({0})},
        {"misc shop buy", [] { gs()->getShopLinhtinh(1, 4, 5, 300); }, -3, cat({B({1, 4, 5, 127}), I(300)})},
        {"clan shop list", [] { gs()->getShopBietDoi(0, 1, 2); }, -12, B({0})},
        {"clan shop buy", [] { gs()->getShopBietDoi(1, 3, 4); }, -12, B({1, 3, 4})},
        {"formula", [] { gs()->getFomula(5, 1, 9); }, -18, B({5, 1})},
        {"formula action 2", [] { gs()->getFomula(5, 2, 9); }, -18, B({5, 2, 9})},
        {"imbue kind 0, counts clamped", [] { gs()->imbue(0, 2, {11, 12}, {300, -1}); }, 17,
         cat({B({0, 2}), I(11), B({255}), I(12), B({0}), I(300), I(0)})},
        {"imbue kind 1", [] { gs()->imbue(1, 2, {}, {}); }, 17, B({1})},
        {"imbue other kind", [] { gs()->imbue(3, 2, {}, {}); }, 17, {}},
        {"more days", [] { gs()->get_more_day(1, 55); }, -25, cat({B({1}), I(55)})},
        {"vip equipment", [] { gs()->vip_equip(2, 66); }, -2, cat({B({2}), I(66)})},
        {"material icon", [] { gs()->getMaterialIcon(1, 7, -1); }, 126, B({1, 7})},
        {"material icon type 3", [] { gs()->getMaterialIcon(3, 7, 2); }, 126, B({3, 7, 2})},
        {"material icon type 4", [] { gs()->getMaterialIcon(4, 7, 2); }, 126, B({4, 7, 2})},
        {"big image", [] { gs()->getBigImage(8); }, 120, B({8})},
        {"vip pack", [] { gs()->getVipPack(513); }, -67, S(513)},
        {"top clans", [] { gs()->topClan(1); }, 116, B({1})},
        {"clan info", [] { gs()->clanInfo(300); }, 117, S(300)},
        {"clan members", [] { gs()->clanMember(2, 300); }, 118, cat({B({2}), S(300)})},
        {"clan icon", [] { gs()->getClanIcon(12); }, 115, S(12)},
        {"clan money", [] { gs()->inputMoney(1, 1000); }, -21, cat({B({1}), I(1000)})},
        {"missions", [] { gs()->mission(0, -1); }, -23, B({0})},
        {"mission", [] { gs()->mission(1, 4); }, -23, B({1, 4})},
        {"lucky gift", [] { gs()->luckGift(-2); }, -17, B({0xFE})},
        {"wheel", [] { gs()->sendRulet(1); }, 110, B({1})},
        {"top-up options", [] { gs()->requestChargeMoneyInfo2(0, "x"); }, 122, B({0})},
        {"top-up option", [] { gs()->requestChargeMoneyInfo2(1, "napWeb"); }, 122,
         cat({B({1}), U("napWeb")})},
        {"card", [] { gs()->doLoadCard("a", "b", "c"); }, 77, cat({U("a"), U("b"), U("c")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the count below would include messages from earlier rows.
        session.sent.clear();
        c.call();
        // Guards the two reads of the first message. A failure ends the whole test, so later rows
        // are not run.
        ASSERT_EQ(session.sent.size(), 1u);
        EXPECT_EQ(session.sent[0]->command, static_cast<int8_t>(c.command));
        // Compares whole vectors, so a missing or extra trailing byte fails as well as a wrong
        // one.
        EXPECT_EQ(session.sent[0]->getData(), c.payload);
    }
}

TEST_F(GameServiceTest, RequestsThatSendNothing) {
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // These five calls are silent because of this static flag; the same requests do send in the
    // table of the test above, where it is off.
    GameScr::trainingMode = true;
    const std::vector<Case> training = {
        {"move", [] { gs()->move(1, 2); }},     {"position fix", [] { gs()->requiredUpdateXY(1, 2); }},
        {"use item", [] { gs()->useItem(1); }}, {"shot done", [] { gs()->shootResult(); }},
        {"skip", [] { gs()->skipTurn(); }},
    };
    for (const Case& c : training) {
        SCOPED_TRACE(c.name);
        c.call();
    }
    // Must be off before the next table, so that those calls are silent because of their arguments
    // and not because of the mode.
    GameScr::trainingMode = false;
    // The text of 70000 bytes exceeds the 65535 that a two-byte length can hold. The calls are not
    // wrapped in a catch, so bad input has to be dropped without an exception leaving the request.
    const std::vector<Case> others = {
        {"clan icon 0", [] { gs()->getClanIcon(0); }},
        {"clan icon -1", [] { gs()->getClanIcon(-1); }},
        {"text too long", [] { gs()->chatToBoard(std::string(70000, 'a')); }},
        {"array shorter than its count", [] { gs()->check_cross(3, {1}, {2}); }},
        {"imbue counts shorter than n",
         [] {
             gs()->imbue(0, 2, {1, 2}, {1});
         }},
        {"too few ability points",
         [] {
             gs()->addPoint({1, 2});
         }},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.name);
        c.call();
    }
    // Nothing clears the recorded messages in this test, so one check covers both tables.
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(GameServiceTest, TrainingShotAndSpeedNotice) {
    // Only the real battle's shot counts for the match speed.
    gs()->waitForFIRETraining(0, 1, 2, 3, 4, 5, 6);
    // The training shot has to come first: after a real shot the flag would already be set and
    // this check would prove nothing.
    EXPECT_FALSE(GameSpeed::shotThisTurn.load());
    gs()->waitForFIRE(0, 1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(GameSpeed::shotThisTurn.load());
    ASSERT_EQ(session.sent.size(), 2u);
    EXPECT_EQ(session.sent[0]->command, 84);
    EXPECT_EQ(session.sent[1]->command, 22);
}

TEST_F(GameServiceTest, PingRecordsItsTime) {
    auto clock = std::make_shared<gdx::VirtualClock>(123'456'789);
    // Installed before the ping, so the recorded time can be compared exactly with the clock's
    // starting value.
    gdx::Clock::setCurrent(clock);
    gs()->ping(1, -1);
    EXPECT_EQ(MessageHandler::timePing, 123'456'789);
}

TEST_F(GameServiceTest, CachedClanIconIsAnsweredAtOnce) {
    const auto icon = Image::createImage(std::vector<int32_t>{static_cast<int32_t>(0xFF336699)}, 1, 1);
    CCanvas::iconMn = std::make_shared<IconManager>();
    auto clan = std::make_shared<Clan>();
    clan->id = 5;
    clan->icon = std::make_shared<mImage>(icon);
    // Only clan 5 is put in the cache; clan 6 stays unknown, so its icon has to be requested.
    CCanvas::iconMn->addIcon(clan);
    // The list on show has a player of each clan: only the cached icon reaches its player.
    auto list = std::make_shared<ListScr>();
    for (int16_t id : {5, 6}) {
        auto p = std::make_shared<PlayerInfo>();
        p->clanID = id;
        list->list.push_back(p);
    }
    // The same list is set both as the list screen and as the current screen, which makes it the
    // one on show when the icon arrives.
    CCanvas::listScr = list;
    CCanvas::curScr = list;
    gs()->getClanIcon(5);
    gs()->getClanIcon(6);
    ASSERT_TRUE(list->list[0]->clanIcon);
    // Compares pointers, so the player must hold the very image that was cached, not an equal
    // copy.
    EXPECT_EQ(list->list[0]->clanIcon->image, icon);
    EXPECT_FALSE(list->list[1]->clanIcon);
    // Two icons were asked for but one message was sent, and its payload names clan 6: the cached
    // clan 5 caused no request.
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0]->getData(), S(6));
}

TEST_F(GameServiceTest, LongHoleListsGoOutInReportsOf127) {
    std::vector<HoleInfo> holes(300, HoleInfo{1, 2, 3, 4});
    gs()->holeInfo(holes);
    ASSERT_EQ(session.sent.size(), 3u);
    // 127 is the largest count a signed byte can hold, and 300 = 127 + 127 + 46.
    const int expected[] = {127, 127, 46};
    for (size_t i = 0; i < 3; ++i) {
        const Bytes data = session.sent[i]->getData();
        EXPECT_EQ(data[0], expected[i]);
        // One count byte plus seven per hole: 890 bytes for a full report and 323 for the last.
        EXPECT_EQ(data.size(), 1u + 7u * static_cast<size_t>(expected[i]));
    }
}

}  // namespace
