// The battle family through the dispatcher: the battle start with and without its 64-bit block and
// in a level-7 room, turns, wind, moves and the dispatch gate, the shot handed on or replayed, hit
// points 51 with and without the 64-bit block, results and rewards, status effects, and the counts
// and slots that end a message.

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "HandlerFixture.h"
#include "effect/Explosion.h"
#include "effect/GiftEffect.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "item/Tornado.h"
#include "item/TimeBomb.h"
#include "item/Item.h"
#include "map/MM.h"
#include "model/AimAssist.h"
#include "model/GameSpeed.h"
#include "model/CTime.h"
#include "model/Language.h"
#include "model/QuickShot.h"
#include "network/ShotPath.h"
#include "screen/AutoVipMenu.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/RoomListScr2.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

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
        for (size_t i = PrepareScr::instance->playerInfos.size(); i < 8; ++i) {
            auto rec = std::make_shared<PlayerInfo>();
            rec->IDDB = 100 + static_cast<int32_t>(i);
            PrepareScr::instance->playerInfos.push_back(rec);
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
    std::vector<std::shared_ptr<Item>> stock;
    for (int8_t t = 0; t < 16; ++t) stock.push_back(std::make_shared<Item>(t, 0, 10, -1));
    stock[12]->num = 3, stock[13]->num = 3, stock[14]->num = 0;
    ShopItem::setItemVector(stock);
    // A tornado of the last battle is gone.
    BM::vTornado.add(std::make_shared<Tornado>(50, 60, 2));
    BM::isActiveTornado = true;
    start();
    EXPECT_EQ(BM::vTornado.size(), 0u);
    EXPECT_FALSE(BM::isActiveTornado);
    ASSERT_TRUE(PM::p[0] && PM::p[1]);
    EXPECT_FALSE(PM::p[2]);
    EXPECT_EQ(PM::p[1]->x, 700);
    EXPECT_EQ(PM::p[1]->y, 210);
    EXPECT_EQ(PM::p[1]->hp, 1200);
    EXPECT_EQ(CCanvas::curScr, CCanvas::gameScr);
    EXPECT_EQ(CScreen::lastSCreen, PrepareScr::instance);
    ASSERT_TRUE(GameScr::time);
    EXPECT_EQ(GameScr::time->timeInterval, 30);
    EXPECT_TRUE(MessageHandler::nextTurnFlag);
    EXPECT_FALSE(CScreen::isSetClip);
    // Slot items 4 and 6 were chosen: one unit each, never below 0; slot 5 was not.
    EXPECT_EQ(ShopItem::countOf(12), 2);
    EXPECT_EQ(ShopItem::countOf(13), 3);
    EXPECT_EQ(ShopItem::countOf(14), 0);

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
        start([&](Out& o) { hp64Block(o, c.tag, c.bonus, 5'000'000'000); });
        ASSERT_TRUE(PM::p[0]);
        EXPECT_EQ(PM::p[0]->maxhp, c.wantHp0);
        EXPECT_EQ(PM::p[1]->maxhp, 1200);  // 0 keeps the start value
    }
    // Fewer than 76 bytes after the seats: no tag is read at all.
    start([](Out& o) { o.writeInt(MAGIC); });
    EXPECT_EQ(PM::p[0]->maxhp, 1000);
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
    CCanvas::gameScr.reset();
    MessageHandler::nextTurnFlag = false;
    feed(20, [](Out& o) {
        o.writeByte(0);
        o.writeByte(20);
        o.writeShort(0);
        o.writeByte(-1);
    });
    EXPECT_FALSE(CCanvas::gameScr);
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
    EXPECT_EQ(PM::p[1]->itemUsed, 4) << "the seat's combatant applies the item";
    feed(-10, [](Out& o) {
        for (int i = 0; i < 8; ++i) o.writeByte(i + 1);
    });
    EXPECT_EQ(GameScr::num[7], 8);
    const auto oldCharacters = CCanvas::changePScr = std::make_shared<ChangePlayerCSr>();
    const auto oldAreas = CCanvas::roomListScr2 = std::make_shared<RoomListScr2>();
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
    // The character and area screens are made anew.
    EXPECT_TRUE(CCanvas::changePScr && CCanvas::changePScr != oldCharacters);
    EXPECT_TRUE(CCanvas::roomListScr2 && CCanvas::roomListScr2 != oldAreas);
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

TEST_F(BattleMessagesTest, ExtremeValuesFromTheServerStayWithinTheirArithmetic) {
    // Hit points at both ends of the 64-bit range: the change text wraps, nothing is undefined.
    start();
    for (int64_t hp : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                       std::numeric_limits<int64_t>::min()}) {
        feed(51, [&](Out& o) {
            o.writeByte(1), o.writeShort(1), o.writeByte(30);
            o.writeInt(MAGIC), o.writeLong(hp), o.writeLong(std::numeric_limits<int64_t>::max());
        });
        EXPECT_EQ(PM::p[1]->hp, hp > 0 ? hp : 0) << "no hit points left: dead at 0";
    }
    EXPECT_FALSE(PM::p[1]->hpText.empty());

    // A time bomb off any map (beyond the 16-bit map points) is not planted; one at the edge of
    // the range is, and falls, flashes and explodes without leaving the integer range.
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    for (auto [x, y] : {std::pair{hi, hi}, std::pair{lo, lo}, std::pair{40, hi}, std::pair{lo, 50}}) {
        feed(109, [&](Out& o) { o.writeByte(0), o.writeByte(7), o.writeInt(x), o.writeInt(y); });
    }
    feed(109, [](Out& o) { o.writeByte(1), o.writeByte(7); });
    for (int t = 0; t < 3; ++t) GameScr::timeBombs.forEach([](TimeBomb& b) { b.update(); });
    EXPECT_TRUE(GameScr::timeBombs.empty());
    feed(109, [](Out& o) { o.writeByte(0), o.writeByte(8), o.writeInt(-32768), o.writeInt(32767); });
    ASSERT_EQ(GameScr::timeBombs.size(), 1u);
    GameScr::timeBombs.items()[0]->isFall = true;
    for (int t = 0; t < 5; ++t) GameScr::timeBombs.forEach([](TimeBomb& b) { b.update(); });
    feed(109, [](Out& o) { o.writeByte(1), o.writeByte(8); });
    for (int t = 0; t < 5; ++t) {
        GameScr::timeBombs.forEach([](TimeBomb& b) { b.update(); });
        Explosion::updateAll();
    }
    EXPECT_TRUE(GameScr::timeBombs.empty());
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

    // No prediction waits (reconciliation: QuickShotTest): the shooter replays the shot through the
    // shot manager, and its flight holds the gate until the shot manager ends it.
    ASSERT_TRUE(GameScr::bm);
    auto& bm = *GameScr::bm;
    for (int command : {22, 84}) {
        SCOPED_TRACE(command);
        Session_ME::receiveSynchronized = 0;
        bm.xPaint.clear();
        PM::p[1]->bulletType = -1;
        feedBytes(command, wire);
        EXPECT_EQ(bm.xPaint, shot.pathX);
        EXPECT_EQ(bm.yPaint, shot.pathY);
        EXPECT_EQ(bm.whoShot, 1);
        EXPECT_EQ(PM::p[1]->bulletType, 14);
        EXPECT_EQ(Session_ME::receiveSynchronized.load(), 1);
        EXPECT_EQ(BM::angle, 33);
        EXPECT_EQ(BM::force, 20);
        EXPECT_EQ(BM::nOrbit, 1);
        EXPECT_TRUE(GameSpeed::shotThisTurn);
        EXPECT_TRUE(QuickShot::srvKnown[1]);
        EXPECT_EQ(QuickShot::srvX[1], 650);
    }
    // A shooter outside the roster hands nothing on.
    shot.shooter = 9;
    bm.xPaint.clear();
    feedBytes(22, bytesOf([&](Out& o) { shot.encode(o); }));
    EXPECT_TRUE(bm.xPaint.empty());
    // A beam shot leaves its per-tick step for the projectile.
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
    PrepareScr::instance->playerInfos = {p};
    start();
    Session_ME::receiveSynchronized = 1;
    feed(50, [](Out& o) {
        o.writeByte(1);
        o.writeByte(2);
        o.writeInt(3000);
    });
    ASSERT_TRUE(CCanvas::gameScr);
    EXPECT_EQ(GameScr::res, Language::WIN());
    EXPECT_EQ(CCanvas::gameScr->moneyBonus, 3000);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);

    feed(52, [](Out& o) { o.writeInt(77), o.writeInt(50), o.writeInt(-2); });
    EXPECT_EQ(me.xu, -2);
    feed(-24, [](Out& o) { o.writeByte(3), o.writeInt(41); });
    EXPECT_EQ(me.cup, 41);

    // Each gift line queues one notice on the battle screen; an equipment piece brings its icon.
    makeCatalogue(2, 1, {40});
    struct Gift {
        std::function<void(Out&)> body;
        std::string text;
        int16_t equipId;  // -1: none
    };
    const std::vector<Gift> gifts = {
        {[](Out& o) { o.writeByte(0), o.writeShort(60000); }, "An: +60000" + Language::xu(), -1},
        {[](Out& o) { o.writeByte(1), o.writeByte(3), o.writeByte(2); }, "An : +2x " + Item::nameOf(3), -1},
        {[](Out& o) { o.writeByte(2), o.writeByte(2), o.writeByte(1), o.writeShort(40), o.writeUTF("Mũ"); },
         "An : +Mũ", 40},
        {[](Out& o) { o.writeByte(2), o.writeByte(2), o.writeByte(1), o.writeShort(41), o.writeUTF("Áo"); },
         "An : +Áo", -1},
        {[](Out& o) { o.writeByte(3), o.writeByte(12); }, "An : +12xp", -1},
        {[](Out& o) { o.writeByte(4), o.writeUTF("quà"); }, "+ quà", -1},
    };
    for (const Gift& g : gifts) {
        SCOPED_TRACE(g.text);
        GameScr::vGift.clear();
        feed(119, [&](Out& o) {
            o.writeByte(0);
            o.writeByte(0);
            g.body(o);
        });
        ASSERT_EQ(GameScr::vGift.size(), 1u);
        const auto notice = GameScr::vGift.items()[0];
        EXPECT_EQ(notice->text, g.text);
        EXPECT_EQ(notice->equip ? notice->equip->id : -1, g.equipId);
    }
    // Kind 5 reads nothing after the kind and shows nothing.
    GameScr::vGift.clear();
    feed(119, [](Out& o) { o.writeByte(0), o.writeByte(0), o.writeByte(5); });
    EXPECT_EQ(GameScr::vGift.size(), 0u);
}

TEST_F(BattleMessagesTest, StatusEffectsTakeTheirSlots) {
    start();
    auto bytes = [this](int command, std::vector<int> payload) {
        feed(command, [&](Out& o) {
            for (int b : payload) o.writeByte(b);
        });
    };
    // State first, seat second for 106 and 107; the seat alone for 59.
    PM::p[0]->cantSee = true;
    bytes(106, {1, 0});
    EXPECT_FALSE(PM::p[0]->cantSee);
    bytes(107, {0, 1});
    EXPECT_TRUE(PM::p[1]->isFreeze);
    PM::p[1]->isVampire = true;
    bytes(59, {1});
    EXPECT_FALSE(PM::p[1]->isVampire);
    // The capturer first, the captured second.
    bytes(95, {0, 1});
    EXPECT_TRUE(PM::p[0]->isCapture);
    EXPECT_EQ(PM::p[0]->whoCapture, 1);
    // A bomb is planted at (x, y) and explodes by its id.
    feed(109, [](Out& o) { o.writeByte(0), o.writeByte(6), o.writeInt(40), o.writeInt(50); });
    bytes(109, {1, 6});
    ASSERT_EQ(GameScr::timeBombs.size(), 1u);
    EXPECT_TRUE(GameScr::timeBombs.items()[0]->isExplore);
    feed(113, [](Out& o) { o.writeByte(0), o.writeByte(4); });
    EXPECT_EQ(PM::p[0]->currAngry, 4);
    // A slot outside the roster ends the message.
    PM::p[0]->cantSee = true;
    feed(106, [](Out& o) { o.writeByte(1), o.writeByte(8); });
    feed(59, [](Out& o) { o.writeByte(-1); });
    EXPECT_TRUE(PM::p[0]->cantSee);
    // Indestructible tiles: a negative count is refused.
    feed(92, [](Out& o) { o.writeShort(2), o.writeShort(5), o.writeShort(6); });
    EXPECT_EQ(MM::undestroyTile, (std::vector<int16_t>{5, 6}));
    feed(92, [](Out& o) { o.writeShort(-1); });
    EXPECT_EQ(MM::undestroyTile, (std::vector<int16_t>{5, 6}));
}

TEST_F(BattleMessagesTest, PoisonShowsItsCloudWhileTheGateWaits) {
    start();
    Session_ME::receiveSynchronized = 0;
    feed(96, [](Out& o) { o.writeByte(0), o.writeByte(1); });  // seat 0 poisons seat 1
    auto& target = *PM::p[1];
    EXPECT_TRUE(target.isPoison);
    EXPECT_TRUE(target.poisonEff);
    EXPECT_EQ(PM::p[0]->sLook, CPlayer::SDOWN);
    EXPECT_FALSE(PM::p[0]->isPoison);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 1);
    // The cloud shows for 20 ticks, then tells the canvas to open the gate.
    for (int tick = 0; tick < 19; ++tick) target.update();
    EXPECT_TRUE(target.poisonEff);
    EXPECT_FALSE(CCanvas::lockNotify);
    target.update();
    EXPECT_FALSE(target.poisonEff);
    EXPECT_TRUE(target.isPoison);
    EXPECT_TRUE(CCanvas::lockNotify);

    // A seat outside the roster ends the message before anything changes.
    PM::p[0]->sLook = CPlayer::SLEFT;
    feed(96, [](Out& o) { o.writeByte(0), o.writeByte(9); });
    EXPECT_EQ(PM::p[0]->sLook, CPlayer::SLEFT);
    // Away from the battle screen the gate is not held.
    Session_ME::receiveSynchronized = 0;
    CCanvas::curScr = CCanvas::prepareScr;
    feed(96, [](Out& o) { o.writeByte(1), o.writeByte(0); });
    EXPECT_TRUE(PM::p[0]->poisonEff);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
}

TEST_F(BattleMessagesTest, AimPreviewAnswerIsTakenOnlyForThePendingRequest) {
    const AimAssist::Aim asked{17, 300, 200, 45, -3, 2};
    const int64_t now = clock->wallMillis();
    // One answer: request 5, the status, the text, and for status 1 one path of two points with one
    // hit point.
    auto answer = [](int req, int status, const std::string& text) {
        return [=](Out& o) {
            o.writeByte(req), o.writeByte(status), o.writeUTF(text);
            if (status != 1) return;
            o.writeByte(1);
            o.writeShort(2), o.writeShort(10), o.writeShort(20), o.writeShort(11), o.writeShort(22);
            o.writeByte(1), o.writeShort(11), o.writeShort(22);
        };
    };
    struct Case {
        const char* name;
        int32_t pending;
        std::function<void(Out&)> body;
        int32_t pendingAfter;
        size_t paths;
        bool unsupported;
        int64_t refusedUntil;
        std::string note;
    };
    const std::vector<Case> cases = {
        {"paths", 5, answer(5, 1, ""), -1, 1, false, 0, ""},
        {"another request's answer", 4, answer(5, 1, ""), 4, 0, true, 0, ""},
        {"nothing pending", -1, answer(5, 1, ""), -1, 0, true, 0, ""},
        {"refused with a note", 5, answer(5, 0, "bận"), -1, 0, true, now + 60000, "bận"},
        {"refused without a note", 5, answer(5, 0, ""), -1, 0, true, now + 60000, ""},
        {"no preview", 5, answer(5, 2, "x"), -1, 0, true, 0, ""},
        {"cut short", 5, [](Out& o) { o.writeByte(5), o.writeByte(1), o.writeUTF(""), o.writeByte(2); }, -1, 0,
         true, 0, ""},
        {"negative count", 5, [](Out& o) { o.writeByte(5), o.writeByte(1), o.writeUTF(""), o.writeByte(-1); }, -1,
         0, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimAssist::resetAll();
        // Until an answer is taken, the preview is marked unsupported with no paths.
        AimAssist::unsupported = true;
        AimAssist::pendingReq = c.pending;
        AimAssist::pendingAim = asked;
        feed(-69, c.body);
        EXPECT_EQ(AimAssist::pendingReq, c.pendingAfter);
        EXPECT_EQ(AimAssist::paths.size(), c.paths);
        EXPECT_EQ(AimAssist::unsupported, c.unsupported);
        EXPECT_EQ(AimAssist::refusedUntil, c.refusedUntil);
        EXPECT_EQ(AimAssist::note, c.note);
        EXPECT_EQ(AimAssist::noteUntil, c.note.empty() ? 0 : now + 5000);
    }
    // The taken paths are x, y pairs with the aim they answer.
    AimAssist::resetAll();
    AimAssist::pendingReq = 5;
    AimAssist::pendingAim = asked;
    feed(-69, answer(5, 1, ""));
    EXPECT_EQ(AimAssist::paths, (std::vector<std::vector<int16_t>>{{10, 20, 11, 22}}));
    EXPECT_EQ(AimAssist::hits, (std::vector<std::vector<int16_t>>{{11, 22}}));
    EXPECT_EQ(AimAssist::aim, asked);
    // A later "no preview" keeps the aim and drops the paths.
    AimAssist::pendingReq = 6;
    feed(-69, answer(6, 3, ""));
    EXPECT_TRUE(AimAssist::paths.empty());
    EXPECT_TRUE(AimAssist::hits.empty());
    EXPECT_EQ(AimAssist::aim, asked);
}

TEST_F(BattleMessagesTest, AutoFightCutAfterItsTextStillReachesTheMenu) {
    feed(-68, [](Out& o) {
        o.writeByte(1), o.writeInt(3), o.writeByte(0);
        for (int i = 0; i < 5; ++i) o.writeByte(i);
        o.writeInt(70), o.writeInt(300), o.writeByte(2), o.writeUTF("hi");
    });
    // The item part keeps its start values; the fields read are stored and the text is shown.
    EXPECT_EQ(AutoVipMenu::buy, 1);
    EXPECT_EQ(AutoVipMenu::loadout, AutoVipMenu::defaultLoadout());
    EXPECT_TRUE(AutoVipMenu::names.empty());
    EXPECT_TRUE(AutoVipMenu::vip);
    EXPECT_EQ(AutoVipMenu::daysLeft, 3);
    EXPECT_EQ(AutoVipMenu::target, 4);
    EXPECT_EQ(AutoVipMenu::price30, 300);
    EXPECT_TRUE(AutoVipMenu::vipSomeRooms);
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
}

TEST_F(BattleMessagesTest, TrainingLeftReleasesTheGate) {
    start();
    Session_ME::receiveSynchronized = 1;
    feed(83, [](Out&) {});
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
    EXPECT_FALSE(CCanvas::gameScr);
    EXPECT_TRUE(CScreen::isSetClip);
}

}  // namespace
