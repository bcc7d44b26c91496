// The roster driven by server messages: the battle start places every seat (empty seats stay
// empty), 24 hands the turn over, 21 walks a remote combatant over the terrain and 53 puts one in
// place, and the end of the local player's shot sends the shot result (23) and then the hole report
// (-92) in the same tick.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CLib/mGraphics.h"
#include "effect/Camera.h"
#include "gdx/SpriteBatch.h"
#include "item/BM.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/CTime.h"
#include "network/HandlerFixture.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

class PMTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // Flat ground from y 200 over a map of 400 x 300.
        auto tile = std::make_shared<CMap>(0, 0, 0, nullptr, true);
        std::vector<int32_t> px(400 * 300, 0);
        for (size_t i = 200 * 400; i < px.size(); ++i) px[i] = static_cast<int32_t>(0xFF806040);
        tile->setPixels(400, 300, px);
        MM::maps.push_back(tile);
        MM::mapWidth = 400;
        MM::mapHeight = 300;
        makeMe(100);
        PrepareScr::instance = std::make_shared<PrepareScr>();
        for (int i = 0; i < 8; ++i) {
            auto rec = std::make_shared<PlayerInfo>();
            rec->IDDB = 100 + i;
            PrepareScr::instance->playerInfos.push_back(rec);
        }
    }
    void configure(int8_t maxPlayer) {
        feed(64, [&](Out& o) {
            o.writeByte(0);                                   // wind influence
            o.writeByte(1), o.writeShort(10);                 // angle locks
            o.writeByte(0), o.writeByte(0);                   // power, number
            o.writeByte(maxPlayer);                           // max player
            o.writeByte(0);                                   // bosses
            o.writeByte(4);                                   // numb player
        });
    }
    // Seats 0 (the local player), 1 and 3 taken; the others empty.
    void start() {
        feed(20, [](Out& o) {
            o.writeByte(1);
            o.writeByte(30);
            o.writeShort(0);
            for (int i = 0; i < 8; ++i) {
                if (i == 0 || i == 1 || i == 3) {
                    o.writeShort(50 + 100 * i);
                    o.writeShort(200);
                    o.writeShort(1000);
                } else {
                    o.writeShort(-1);
                }
            }
        });
    }
    void move(int command, int slot, int x, int y) {
        feed(command, [&](Out& o) {
            o.writeByte(slot);
            o.writeShort(x);
            o.writeShort(y);
        });
    }
};

}  // namespace

TEST_F(PMTest, BattleStartPlacesEverySeatOnlyOnceTheTableIsConfigured) {
    // Before the game configuration the table has no slots: nothing is placed, nothing fails.
    start();
    EXPECT_TRUE(PM::p.empty());
    EXPECT_EQ(PM::getMyPlayer(), nullptr);

    configure(8);
    start();
    ASSERT_EQ(PM::p.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PM::p[size_t(i)] != nullptr, i == 0 || i == 1 || i == 3) << i;
    EXPECT_EQ(GameScr::myIndex, 0);
    EXPECT_FALSE(PM::p[0]->isCom);
    EXPECT_TRUE(PM::p[1]->isCom);
    EXPECT_EQ(PM::p[1]->look, CPlayer::LEFT);
    EXPECT_EQ(PM::p[3]->x, 350);
    EXPECT_EQ(PM::allCount, 8) << "empty seats count too: bosses start at slot 8";

    // A table smaller than the seats: the seats beyond it are logged and left out.
    configure(2);
    start();
    EXPECT_EQ(PM::p.size(), 2u);
    EXPECT_TRUE(PM::p[0] && PM::p[1]);
}

TEST_F(PMTest, TurnsFollowTheServer) {
    configure(8);
    start();
    for (int t = 0; t < 3; ++t) PM::update();
    feed(24, [](Out& o) { o.writeByte(1); });
    EXPECT_EQ(PM::curP, 1);
    EXPECT_TRUE(PM::p[1]->isPaintCountDown);
    EXPECT_FALSE(PM::isYourTurn());
    ASSERT_TRUE(GameScr::time);
    EXPECT_EQ(CTime::seconds, 30);

    // Two turn messages for the own slot give a fresh allowance each time.
    feed(24, [](Out& o) { o.writeByte(0); });
    PM::p[0]->movePoint = 40;
    PM::p[0]->itemUsed = 3;
    feed(24, [](Out& o) { o.writeByte(0); });
    EXPECT_EQ(PM::p[0]->movePoint, 0);
    EXPECT_EQ(PM::p[0]->itemUsed, -1);
    EXPECT_TRUE(PM::isYourTurn());

    // An empty slot, or one outside the table, changes nothing.
    feed(24, [](Out& o) { o.writeByte(2); });
    feed(24, [](Out& o) { o.writeByte(9); });
    EXPECT_EQ(PM::curP, 0);

    // While a result is shown the turn message is ignored.
    GameScr::res = "Thắng";
    feed(24, [](Out& o) { o.writeByte(1); });
    EXPECT_EQ(PM::curP, 0);
}

TEST_F(PMTest, ARemoteCombatantWalksWhereTheServerSaysAndReleasesTheGate) {
    configure(8);
    start();
    for (int t = 0; t < 30; ++t) PM::update();
    auto& other = *PM::p[1];
    ASSERT_EQ(other.y, 200);
    Session_ME::receiveSynchronized = 0;
    move(21, 1, 190, 200);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 1) << "later messages wait for the walk";
    int ticks = 0;
    while (Session_ME::receiveSynchronized.load() != 0 && ticks < 100) {
        PM::update();
        ++ticks;
    }
    EXPECT_EQ(other.x, 190);
    EXPECT_EQ(other.y, 200);
    EXPECT_LE(ticks, 15) << "three steps a tick";

    // 53 puts a combatant in place at once.
    move(53, 3, 300, 150);
    EXPECT_EQ(PM::p[3]->x, 300);
    EXPECT_EQ(PM::p[3]->y, 150);
    EXPECT_EQ(PM::p[3]->bulletType, -1);
}

TEST_F(PMTest, TheEndOfTheOwnShotSendsTheResultThenTheHoles) {
    configure(8);
    start();
    for (int t = 0; t < 30; ++t) PM::update();
    feed(24, [](Out& o) { o.writeByte(0); });
    for (int t = 0; t < 5; ++t) PM::update();  // the new turn's settle sends its landing (53)
    session.sent.clear();
    MM::vHoleInfo = {HoleInfo{0, 60, 210, 1}};

    // A victim still falling holds the reports back for at most 15 ticks.
    PM::p[1]->falling = true;
    PM::p[1]->g = 0;  // one pixel a tick: still falling when the wait runs out
    PM::p[1]->y = 0;
    BM::allSendENDSHOOT = true;
    int ticks = 0;
    while (BM::allSendENDSHOOT && ticks < 40) {
        PM::update();
        ++ticks;
    }
    EXPECT_EQ(ticks, 16);
    EXPECT_EQ(sentCommands(), (std::vector<int>{23, -92}));

    // Nobody falling: both go in the first tick.
    session.sent.clear();
    for (int t = 0; t < 400 && PM::p[1]->falling; ++t) PM::update();
    ASSERT_FALSE(PM::p[1]->falling);
    session.sent.clear();
    BM::allSendENDSHOOT = true;
    PM::update();
    EXPECT_EQ(sentCommands(), (std::vector<int>{23, -92}));
}

TEST_F(PMTest, OnlyTheHorizontalDistanceFromTheViewHidesACombatant) {
    // A combatant that counts how often the roster draws it.
    struct Counted : CPlayer {
        using CPlayer::CPlayer;
        int painted = 0;
        void paint(mGraphics&) override { ++painted; }
    };
    Camera::x = 1000;
    Camera::y = 500;
    CScreen::w = 480;
    CScreen::h = 320;
    struct Case {
        const char* name;
        int32_t x, y;
        bool drawn;
    };
    const Case cases[] = {
        {"in_view", 1200, 700, true},
        {"far_above_the_view", 1200, -2000, true},  // a gift box dropping in
        {"far_below_the_view", 1200, 5000, true},   // a gift box rising, a ground beam
        {"just_inside_left", 926, 700, true},
        {"75_left_of_the_view", 925, 700, false},
        {"just_inside_right", 1554, 700, true},
        {"75_right_of_the_view", 1555, 700, false},
    };
    PM::p.assign(8, nullptr);
    std::vector<std::shared_ptr<Counted>> seats;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto c = std::make_shared<Counted>(int32_t(i), int8_t(i), cases[i].x, cases[i].y, true, CPlayer::LEFT,
                                           0, nullptr, 100);
        seats.push_back(c);
        PM::p[i] = c;
    }
    gdx::SpriteBatch batch(1);
    mGraphics g(batch);
    PM::paint(g);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seats[i]->painted, cases[i].drawn ? 1 : 0) << cases[i].name;
}
