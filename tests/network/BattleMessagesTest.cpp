// The battle family through the dispatcher: the battle start with and without its 64-bit block and
// in a level-7 room, turns, wind, moves and the dispatch gate, the shot handed on or replayed, hit
// points 51 with and without the 64-bit block, results and rewards, status effects, and the counts
// and slots that end a message.

#include <string>
#include <vector>

#include "HandlerFixture.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "map/MM.h"
#include "model/GameSpeed.h"
#include "model/CTime.h"
#include "model/Language.h"
#include "network/ShotPath.h"
#include "screen/ChangePlayerCSr.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;
using DS = DispatchStandIns;

constexpr int32_t MAGIC = MessageHandler::HP64_MAGIC;

class BattleMessagesTest : public DispatchTest {
protected:
    // A room of eight seats whose records the roster reads (unless a test seated its own; then the
    // local player is in seat 0), and the roster's size from the game configuration.
    static void room() {
        PM::MAX_PLAYER = 8;
        if (!PrepareScr::instance) PrepareScr::instance = std::make_shared<PrepareScr>();
        if (!TerrainMidlet::myInfo) {
            TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
            TerrainMidlet::myInfo->IDDB = 100;
        }
        for (size_t i = PrepareScr::instance->players.size(); i < 8; ++i) {
            auto rec = std::make_shared<PlayerInfo>();
            rec->IDDB = 100 + static_cast<int32_t>(i);
            PrepareScr::instance->players.push_back(rec);
        }
    }
    // A plain battle start over 8 seats: seats 0 and 1 taken, the rest empty; `tail` follows.
    void start(const std::function<void(Out&)>& tail = {}) {
        room();
        feed(20, [&](Out& o) {
            o.writeByte(1);     // a
            o.writeByte(30);    // turn time
            o.writeShort(500);  // bonus
            seat(o, 100, 200, 1000);
            seat(o, 700, 210, 1200);
            for (int i = 2; i < 8; ++i) o.writeShort(-1);
            if (tail) tail(o);
        });
    }
    static void seat(Out& o, int x, int y, int hp) {
        o.writeShort(x);
        o.writeShort(y);
        o.writeShort(hp);
    }
    static void hp64Block(Out& o, int32_t tag, int64_t bonus, int64_t seat0) {
        o.writeInt(tag);
        o.writeLong(bonus);
        o.writeLong(seat0);
        for (int i = 1; i < 8; ++i) o.writeLong(0);
    }
};

TEST_F(BattleMessagesTest, BattleStartSeatsTheRosterAndArmsTheFirstTurn) {
    PrepareScr::instance = std::make_shared<PrepareScr>();
    PrepareScr::instance->itemCur = {0, 0, 0, 0, 5, -1, 2, -1};
    ShopItem::items = {{12, 3, 0, 0}, {13, 3, 0, 0}, {14, 0, 0, 0}};
    start();
    ASSERT_TRUE(PM::p[0] && PM::p[1]);
    EXPECT_FALSE(PM::p[2]);
    EXPECT_EQ(PM::p[1]->x, 700);
    EXPECT_EQ(PM::p[1]->y, 210);
    EXPECT_EQ(PM::p[1]->hp, 1200);
    EXPECT_EQ(DS::startBonus, 500);
    ASSERT_TRUE(GameScr::time);
    EXPECT_EQ(GameScr::time->timeInterval, 30);
    EXPECT_TRUE(MessageHandler::nextTurnFlag);
    EXPECT_FALSE(CScreen::isSetClip);
    // Slot items 4 and 6 were chosen: one unit each, never below 0; slot 5 was not.
    EXPECT_EQ(ShopItem::items[0].num, 2);
    EXPECT_EQ(ShopItem::items[1].num, 3);
    EXPECT_EQ(ShopItem::items[2].num, 0);

    // The first turn closes the dialog once.
    openDialog();
    feed(24, [](Out& o) { o.writeByte(1); });
    EXPECT_EQ(PM::curP, 1);
    EXPECT_EQ(dialog(), "");
    EXPECT_FALSE(MessageHandler::nextTurnFlag);
    openDialog();
    feed(24, [](Out& o) { o.writeByte(0); });
    EXPECT_EQ(dialog(), "wait …");
}

TEST_F(BattleMessagesTest, BattleStartSixtyFourBitBlock) {
    struct Case {
        const char* name;
        int32_t tag;
        int64_t bonus;
        int32_t wantBonus;
        int64_t wantHp0;
    };
    for (const Case& c :
         {Case{"tag", MAGIC, 9000, 9000, 5'000'000'000}, Case{"negative bonus", MAGIC, -5, 0, 5'000'000'000},
          Case{"huge bonus", MAGIC, 3'000'000'000, 2147483647, 5'000'000'000},
          Case{"other tag", 0x12345678, 9000, 500, 1000}}) {
        SCOPED_TRACE(c.name);
        DS::reset();
        start([&](Out& o) { hp64Block(o, c.tag, c.bonus, 5'000'000'000); });
        EXPECT_EQ(DS::startBonus, c.wantBonus);
        ASSERT_TRUE(PM::p[0]);
        EXPECT_EQ(PM::p[0]->maxhp, c.wantHp0);
        EXPECT_EQ(PM::p[1]->maxhp, 1200);  // 0 keeps the start value
    }
    // Fewer than 76 bytes after the seats: no tag is read at all.
    DS::reset();
    start([](Out& o) { o.writeInt(MAGIC); });
    EXPECT_EQ(PM::p[0]->maxhp, 1000);
    EXPECT_EQ(DS::startBonus, 500);
}

TEST_F(BattleMessagesTest, LevelSevenRoomSendsItsSeatCount) {
    PrepareScr::currLevel = 7;
    room();
    PM::NUMB_PLAYER = 2;
    feed(20, [](Out& o) {
        o.writeByte(0);
        o.writeByte(20);
        o.writeShort(0);
        o.writeByte(2);
        seat(o, 10, 20, 300);
        o.writeShort(-1);
    });
    ASSERT_TRUE(PM::p[0]);
    EXPECT_EQ(PM::p[0]->hp, 300);
    EXPECT_FALSE(PM::p[1]);

    // A negative seat count ends the message before anything is set up.
    DS::reset();
    MessageHandler::nextTurnFlag = false;
    feed(20, [](Out& o) {
        o.writeByte(0);
        o.writeByte(20);
        o.writeShort(0);
        o.writeByte(-1);
    });
    EXPECT_FALSE(DS::gameScrExists);
    EXPECT_FALSE(MessageHandler::nextTurnFlag);
}

TEST_F(BattleMessagesTest, MovesAndTheDispatchGate) {
    start();
    struct Case {
        int slot, x, y;
        bool walks, holds;
    };
    for (const Case& c : {Case{1, 700, 210, false, false},  // already there
                          Case{0, 150, 200, true, false},   // the own walk never holds
                          Case{1, 650, 212, true, true}}) {
        Session_ME::receiveSynchronized = 0;
        auto& walker = *PM::p[static_cast<size_t>(c.slot)];
        walker.isMove = false;
        feed(21, [&](Out& o) {
            o.writeByte(c.slot);
            o.writeShort(c.x);
            o.writeShort(c.y);
        });
        EXPECT_EQ(walker.isMove, c.walks) << c.slot << " " << c.x;
        if (c.walks) {
            EXPECT_EQ(walker.nextx, c.x);
        }
        EXPECT_EQ(Session_ME::receiveSynchronized.load(), c.holds ? 1 : 0) << c.slot << " " << c.x;
        EXPECT_EQ(walker.xToNow, c.x);
    }
    // A fast runner does not hold either.
    Session_ME::receiveSynchronized = 0;
    PM::p[1]->isRunSpeed = true;
    feed(21, [](Out& o) {
        o.writeByte(1);
        o.writeShort(600);
        o.writeShort(200);
    });
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);

    // Position fix and teleport.
    feed(53, [](Out& o) {
        o.writeByte(1);
        o.writeShort(11);
        o.writeShort(12);
    });
    EXPECT_EQ(PM::p[1]->x, 11);
    EXPECT_EQ(PM::p[1]->bulletType, -1);
    feed(93, [](Out& o) {
        o.writeByte(0);
        o.writeShort(40);
        o.writeShort(50);
    });
    EXPECT_TRUE(PM::p[0]->flyActive);
    EXPECT_EQ(PM::p[0]->xTo, 40);
    EXPECT_EQ(PM::p[0]->yTo, 50);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 1);
}

TEST_F(BattleMessagesTest, WindItemsAndConfiguration) {
    start();
    feed(25, [](Out& o) {
        o.writeByte(-3);
        o.writeByte(7);
    });
    EXPECT_EQ(GameScr::windx, -3);
    EXPECT_EQ(GameScr::windy, 7);
    feed(26, [](Out& o) {
        o.writeByte(1);
        o.writeByte(4);
    });
    EXPECT_TRUE(hasEvent("CPlayer.UseItem 1 4"));
    feed(-10, [](Out& o) {
        for (int i = 0; i < 8; ++i) o.writeByte(i + 1);
    });
    EXPECT_EQ(GameScr::num[7], 8);
    feed(64, [](Out& o) {
        o.writeByte(2), o.writeByte(5), o.writeByte(6);  // wind influence
        o.writeByte(1), o.writeShort(-12);               // angle locks
        o.writeByte(1), o.writeByte(9);                  // power
        o.writeByte(1), o.writeByte(2);                  // number
        o.writeByte(6);                                  // max player
        o.writeByte(1), o.writeByte(3), o.writeByte(4);  // boss maps and bosses
        o.writeByte(4);                                  // numb player
    });
    EXPECT_EQ(Bullet::BULLset_WIND_AFFECT, (std::vector<int8_t>{5, 6}));
    EXPECT_EQ(CPlayer::angleLock, (std::vector<int16_t>{-12}));
    EXPECT_EQ(CPlayer::angleLockMain, (std::vector<int16_t>{-12}));
    EXPECT_EQ(ChangePlayerCSr::power, (std::vector<int8_t>{9}));
    EXPECT_EQ(ChangePlayerCSr::number, (std::vector<int8_t>{2}));
    EXPECT_EQ(PrepareScr::mapBossID, (std::vector<int8_t>{3}));
    EXPECT_EQ(PrepareScr::bossID, (std::vector<int8_t>{4}));
    EXPECT_EQ(PM::MAX_PLAYER, 6);
    EXPECT_EQ(PM::NUMB_PLAYER, 4);
    // A table cut short installs nothing.
    feed(64, [](Out& o) { o.writeByte(3), o.writeByte(1); });
    EXPECT_EQ(Bullet::BULLset_WIND_AFFECT, (std::vector<int8_t>{5, 6}));
}

TEST_F(BattleMessagesTest, HitPointsWithAndWithoutTheSixtyFourBitPair) {
    struct Case {
        const char* name;
        std::function<void(Out&)> tail;
        int64_t hp, maxhp;
    };
    const std::vector<Case> cases = {
        {"16-bit only", {}, 900, 1200},
        {"tag", [](Out& o) { o.writeInt(MAGIC), o.writeLong(7'000'000'000), o.writeLong(8'000'000'000); },
         7'000'000'000, 8'000'000'000},
        {"tag, max 0", [](Out& o) { o.writeInt(MAGIC), o.writeLong(5), o.writeLong(0); }, 5, 1200},
        {"other int", [](Out& o) { o.writeInt(1), o.writeLong(5), o.writeLong(6); }, 900, 1200},
        {"too short for the block", [](Out& o) { o.writeInt(MAGIC); }, 900, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DS::reset();
        start();
        feed(51, [&](Out& o) {
            o.writeByte(1);
            o.writeShort(900);
            o.writeByte(30);
            if (c.tail) c.tail(o);
        });
        EXPECT_EQ(PM::p[1]->hp, c.hp);
        EXPECT_EQ(PM::p[1]->maxhp, c.maxhp);
    }
    // A slot without a combatant changes nothing.
    feed(51, [](Out& o) {
        o.writeByte(5);
        o.writeShort(1);
        o.writeByte(0);
    });
    EXPECT_FALSE(PM::p[5]);
}

TEST_F(BattleMessagesTest, ShotIsHandedToThePredictionOrReplayed) {
    start();
    GameScr::myIndex = 1;
    ShotPath shot;
    shot.shooter = 1;
    shot.kind = 14;
    shot.x = 650;
    shot.y = 205;
    shot.bmAngle = 33;
    shot.bmForce = 20;
    shot.pathX = {{650, 660}};
    shot.pathY = {{205, 190}};
    const auto wire = bytesOf([&](Out& o) { shot.encode(o); });

    struct Case {
        int32_t outcome;
        bool replayed;
        int32_t gate;
    };
    // The flight is the stand-in's in every case (replayed or predicted): nothing holds the gate.
    for (const Case& c : {Case{0, true, 0}, Case{1, false, 0}, Case{2, false, 0}}) {
        for (int command : {22, 84}) {
            SCOPED_TRACE(std::to_string(c.outcome) + " " + std::to_string(command));
            Session_ME::receiveSynchronized = 0;
            DS::lastShot.reset();
            int seen = 0;
            DS::onServerFire = [&](const ShotPath& s) {
                seen = s.nOrbit();
                return c.outcome;
            };
            feedBytes(command, wire);
            EXPECT_EQ(seen, 1);
            EXPECT_EQ(DS::lastShot != nullptr, c.replayed);
            EXPECT_EQ(Session_ME::receiveSynchronized.load(), c.gate);
            EXPECT_EQ(BM::angle, 33);
            EXPECT_EQ(BM::force, 20);
            EXPECT_EQ(BM::nOrbit, 1);
            EXPECT_TRUE(GameSpeed::shotThisTurn);
        }
    }
    // A shooter outside the roster hands nothing on.
    shot.shooter = 9;
    DS::lastShot.reset();
    feedBytes(22, bytesOf([&](Out& o) { shot.encode(o); }));
    EXPECT_EQ(DS::lastShot, nullptr);
    // A beam shot leaves its per-tick step for the projectile.
    DS::onServerFire = nullptr;
    shot.shooter = 1;
    shot.kind = ShotPath::KIND_BEAM;
    shot.bmAngle.reset();
    shot.bmForce.reset();
    shot.dXLaser = 20;
    shot.dYLaser = -16;
    feedBytes(22, bytesOf([&](Out& o) { shot.encode(o); }));
    EXPECT_EQ(Bullet::dXLaser, 20);
    EXPECT_EQ(Bullet::dYLaser, -16);
}

TEST_F(BattleMessagesTest, ResultRewardsAndGifts) {
    auto& me = makeMe(77);
    PrepareScr::instance = std::make_shared<PrepareScr>();
    auto p = std::make_shared<PlayerInfo>();
    p->name = "An";
    PrepareScr::instance->players = {p};
    start();
    Session_ME::receiveSynchronized = 1;
    feed(50, [](Out& o) {
        o.writeByte(1);
        o.writeByte(2);
        o.writeInt(3000);
    });
    ASSERT_TRUE(DS::result);
    EXPECT_EQ(DS::result->money, 3000);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);

    feed(52, [](Out& o) { o.writeInt(77), o.writeInt(50), o.writeInt(-2); });
    EXPECT_EQ(me.xu, -2);
    feed(-24, [](Out& o) { o.writeByte(3), o.writeInt(41); });
    EXPECT_EQ(me.cup, 41);

    struct Gift {
        std::function<void(Out&)> body;
        std::string text;
    };
    const std::vector<Gift> gifts = {
        {[](Out& o) { o.writeByte(0), o.writeShort(60000); }, "An: +60000" + Language::xu()},
        {[](Out& o) { o.writeByte(3), o.writeByte(12); }, "An : +12xp"},
        {[](Out& o) { o.writeByte(4), o.writeUTF("quà"); }, "+ quà"},
    };
    for (const Gift& g : gifts) {
        DS::events.clear();
        feed(119, [&](Out& o) {
            o.writeByte(0);
            o.writeByte(0);
            g.body(o);
        });
        EXPECT_TRUE(hasEvent("GiftEffect " + g.text)) << g.text;
    }
    // Kind 5 reads nothing after the kind and shows nothing.
    DS::events.clear();
    feed(119, [](Out& o) { o.writeByte(0), o.writeByte(0), o.writeByte(5); });
    EXPECT_TRUE(DS::events.empty());
}

TEST_F(BattleMessagesTest, StatusEffectsTakeTheirSlots) {
    start();
    struct Case {
        int command;
        std::vector<int> payload;
        std::string event;
    };
    for (const Case& c :
         {Case{106, {1, 0}, "GameScr.checkEyeSmoke 0 1"}, Case{107, {0, 1}, "GameScr.checkFreeze 1 0"},
          Case{59, {1}, "GameScr.checkVampire 1"}, Case{113, {0, 4}, "CPlayer.updateAngry 0 4"},
          Case{95, {0, 1}, "CPlayer.capture 0 1"}, Case{109, {1, 6}, "GameScr.explodeTimeBomb 6"}}) {
        feed(c.command, [&](Out& o) {
            for (int b : c.payload) o.writeByte(b);
        });
        EXPECT_TRUE(hasEvent(c.event)) << c.event;
    }
    // A slot outside the roster ends the message.
    DS::events.clear();
    feed(106, [](Out& o) { o.writeByte(1), o.writeByte(8); });
    feed(59, [](Out& o) { o.writeByte(-1); });
    EXPECT_TRUE(DS::events.empty());
    // Indestructible tiles: a negative count is refused.
    feed(92, [](Out& o) { o.writeShort(2), o.writeShort(5), o.writeShort(6); });
    EXPECT_EQ(MM::undestroyTile, (std::vector<int16_t>{5, 6}));
    feed(92, [](Out& o) { o.writeShort(-1); });
    EXPECT_EQ(MM::undestroyTile, (std::vector<int16_t>{5, 6}));
}

TEST_F(BattleMessagesTest, AutoFightCutAfterItsTextStillReachesTheMenu) {
    feed(-68, [](Out& o) {
        o.writeByte(1), o.writeInt(3), o.writeByte(0);
        for (int i = 0; i < 5; ++i) o.writeByte(i);
        o.writeInt(70), o.writeInt(300), o.writeByte(2), o.writeUTF("hi");
    });
    EXPECT_TRUE(hasEvent("AutoVipMenu.onItems 1 0 0 -1 -1 -1 -1 -1 -1"));
    EXPECT_TRUE(hasEvent("AutoVipMenu.onData 1 3 0 0 1 2 3 4 70 300 2 hi"));
}

TEST_F(BattleMessagesTest, TrainingLeftReleasesTheGate) {
    start();
    Session_ME::receiveSynchronized = 1;
    feed(83, [](Out&) {});
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
    EXPECT_FALSE(DS::gameScrExists);
    EXPECT_TRUE(CScreen::isSetClip);
}

}  // namespace
