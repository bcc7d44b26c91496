// The battle screen driven through the dispatcher: the set-up from recorded start messages, the
// server's wind, player-state, time-bomb, chat, money and result messages, the paced logic step,
// the battle log and the return to the room.

#include <functional>
#include <string>
#include <vector>

#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/GiftEffect.h"
#include "effect/Snow.h"
#include "item/TimeBomb.h"
#include "map/Background.h"
#include "map/CMap.h"
#include "model/CTime.h"
#include "model/ChatPopup.h"
#include "model/Language.h"
#include "network/HandlerFixture.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

// The int that follows the seats in a start message and announces 64-bit hit points; the set-up
// case below writes it ahead of the longs.
constexpr int32_t MAGIC = MessageHandler::HP64_MAGIC;

// Every test starts with an own player of id 100 and a room of eight records, but with no battle.
// Messages go in through feed(), so the handler and the screen run together. A test has to call
// start() or twoSeats() before it uses battle() or the seats in PM.
class GameScrTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        PM::MAX_PLAYER = 8;
        // The own name differs from the "P0" of the room record with the same id, so a log line
        // that reads "P0" shows that the record's name was taken.
        makeMe(100).name = "Lan";
        CCanvas::prepareScr = std::make_shared<PrepareScr>();
        // Record i has id 100 + i and stands for seat i, so a message that names player 101
        // concerns seat 1.
        for (int i = 0; i < 8; ++i) {
            auto rec = std::make_shared<PlayerInfo>();
            rec->IDDB = 100 + i;
            rec->name = "P" + std::to_string(i);
            CCanvas::prepareScr->playerInfos.push_back(rec);
        }
    }

    struct Seat {
        int16_t x, y, hp;
    };
    // A start message: turn time, the seats (x -1: empty), and what follows them.
    void start(int turnTime, const std::vector<Seat>& seats, const std::function<void(Out&)>& tail = {}) {
        feed(20, [&](Out& o) {
            o.writeByte(1);
            o.writeByte(turnTime);
            o.writeShort(500);
            // Only a level-7 room sends this count, so currLevel has to be set before start() is
            // called. At other levels the list must hold all eight seats, empty ones included, as
            // nothing in the message tells how many there are.
            if (PrepareScr::currLevel == 7) o.writeByte(static_cast<int8_t>(seats.size()));
            for (const Seat& s : seats) {
                o.writeShort(s.x);
                // An empty seat is the single short -1. Writing its y and hit points too would
                // shift everything after it by four bytes.
                if (s.x == -1) continue;
                o.writeShort(s.y);
                o.writeShort(s.hp);
            }
            // Extra data goes after the last seat, where the 64-bit block is expected.
            if (tail) tail(o);
        });
    }
    // The usual battle: the own player in seat 0 with 1000 hit points, one other in seat 1 with
    // 1200, and seats 2 to 7 empty. Calling it again in a test starts a new battle over the old
    // one.
    void twoSeats() {
        start(30, {{100, 200, 1000},
                   {700, 210, 1200},
                   {-1, 0, 0},
                   {-1, 0, 0},
                   {-1, 0, 0},
                   {-1, 0, 0},
                   {-1, 0, 0},
                   {-1, 0, 0}});
    }
    // Valid only while a battle is up: gameScr is null before the first start message and again
    // after the return to the room.
    GameScr& battle() { return *CCanvas::gameScr; }
};

// ---- Set-up -------------------------------------------------------------------------------------------

TEST_F(GameScrTest, SetUpFromRecordedStartMessages) {
    const std::vector<Seat> empty6(6, Seat{-1, 0, 0});
    // Fills a list up to eight with empty seats: two seats get six more, four get four. The list
    // must hold two to eight seats, because empty6 has only six to give.
    auto seats = [&](std::vector<Seat> first) {
        first.insert(first.end(), empty6.begin(), empty6.begin() + static_cast<long>(8 - first.size()));
        return first;
    };
    struct Case {
        const char* name;
        int8_t level;
        int turnTime;
        std::vector<Seat> seats;
        std::function<void(Out&)> tail;
        std::vector<bool> taken;
        // A zero hp1 means that seat 1 is not checked, which the second case needs because its
        // seat 1 is empty.
        int64_t hp0, hp1;
    };
    const std::vector<Case> cases = {
        {"two of eight seats",
         1,
         30,
         seats({{100, 200, 1000}, {700, 210, 1200}}),
         {},
         {true, true, false, false, false, false, false, false},
         1000,
         1200},
        {"seats 0 and 3, short turn",
         1,
         15,
         seats({{50, 100, 800}, {-1, 0, 0}, {-1, 0, 0}, {400, 90, 900}}),
         {},
         {true, false, false, true, false, false, false, false},
         800,
         0},
        {"the 64-bit block replaces the hit points",
         1,
         30,
         seats({{100, 200, 1000}, {700, 210, 1200}}),
         [](Out& o) {
             o.writeInt(MAGIC);
             // Nine longs follow the marker for eight seats. This first one belongs to no seat:
             // seat 0 ends up with the second, 5,000,000,000, a value too large for 32 bits.
             o.writeLong(7'000'000'000LL);
             o.writeLong(5'000'000'000LL);
             o.writeLong(0);  // not above 0: the start value stays
             for (int i = 2; i < 8; ++i) o.writeLong(0);
         },
         {true, true, false, false, false, false, false, false},
         5'000'000'000LL,
         1200},
        {"a level-7 room sends its seat count",
         7,
         20,
         {{10, 20, 300}, {30, 40, 400}, {-1, 0, 0}},
         {},
         {true, true, false, false, false, false, false, false},
         300,
         400},
    };
    // Three matches the number of seats the last case sends; the other cases run at level 1 with
    // eight.
    PM::NUMB_PLAYER = 3;  // the seats of a level-7 room (game configuration)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This comes before start(), which decides by the level whether to write the seat count.
        PrepareScr::currLevel = c.level;
        start(c.turnTime, c.seats, c.tail);
        ASSERT_TRUE(CCanvas::gameScr);
        std::vector<bool> taken;
        // The size is tested first, so a roster shorter than eight counts its missing seats as not
        // taken instead of being read past its end.
        for (size_t i = 0; i < 8; ++i) taken.push_back(i < PM::p.size() && PM::p[i] != nullptr);
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(PM::at(0)->hp, c.hp0);
        if (c.hp1) {
            EXPECT_EQ(PM::at(1)->hp, c.hp1);
        }
        EXPECT_EQ(GameScr::myIndex, 0);
        ASSERT_TRUE(GameScr::time);
        EXPECT_EQ(GameScr::time->timeInterval, c.turnTime);
        EXPECT_EQ(CCanvas::curScr, CCanvas::gameScr);
        EXPECT_EQ(CScreen::lastSCreen, CCanvas::prepareScr);
        EXPECT_FALSE(CScreen::isSetClip);
        EXPECT_TRUE(GameScr::res.empty());
        EXPECT_EQ(battle().nBoLuot, 3);
        EXPECT_TRUE(GameScr::iconOnOf);
        EXPECT_TRUE(GameScr::exs.empty());
        EXPECT_TRUE(GameScr::bm && GameScr::sm && GameScr::cam && GameScr::tfChat);
        EXPECT_EQ(Bullet::webId, 200);
    }
}

TEST_F(GameScrTest, TrainingStartBuildsTheLocalBattle) {
    // The flag has to be on before the message is fed, because a training start is laid out
    // differently, with five shorts ahead of the rest; that is also why start() is not used here.
    GameScr::trainingMode = true;
    CCanvas::menuScr = std::make_shared<MenuScr>();
    feed(20, [](Out& o) {
        for (int i = 0; i < 5; ++i) o.writeShort(0);  // the opponent's outfit
        o.writeByte(0);
        o.writeByte(60);
        o.writeShort(0);
        o.writeShort(300);
        o.writeShort(400);
        o.writeShort(100);
        o.writeShort(600);
        o.writeShort(400);
        o.writeShort(100);
        for (int i = 2; i < 8; ++i) o.writeShort(-1);
    });
    ASSERT_TRUE(CCanvas::gameScr);
    EXPECT_EQ(CCanvas::curScr, CCanvas::gameScr);
    EXPECT_TRUE(GameScr::trainingMode);
    EXPECT_EQ(GameScr::trainingStep, 0);
    EXPECT_EQ(GameScr::myIndex, 0);
    ASSERT_TRUE(PM::at(0) && PM::at(1));
    // The message carries 100 for both seats, yet the own player begins the training with 70.
    EXPECT_EQ(PM::at(0)->hp, 70);
    EXPECT_EQ(PM::curP, 0);
    EXPECT_EQ(GameScr::time->timeInterval, 60);
}

TEST_F(GameScrTest, SetUpKeepsTheNextMapAndDropsTheLastBattlesEffects) {
    // The room's next-map message loaded a terrain tile; the battle that follows draws on it.
    GameScr::mm = std::make_shared<MM>();
    // The pointer is kept so that the later check proves the same map object survived, not an
    // equal new one.
    const auto mm = GameScr::mm;
    MM::addMap(std::make_shared<CMap>(5, 0, 300, nullptr, true));
    Explosion::create(10, 10, Explosion::EXPLODE_NORMAL);
    GameScr::res = "BẠN ĐÃ THẮNG !";
    twoSeats();
    EXPECT_EQ(GameScr::mm, mm);
    ASSERT_EQ(MM::maps.size(), 1u);
    EXPECT_EQ(MM::maps[0]->id, 5);
    EXPECT_TRUE(GameScr::exs.empty());
    EXPECT_TRUE(GameScr::res.empty());

    // The last battle's reward notices still waiting to rise, its wind, and a room chat bubble
    // over a seat: the next battle, and the training, start without them.
    for (bool training : {false, true}) {
        SCOPED_TRACE(training ? "training" : "battle");
        GameScr::vGift.add(std::make_shared<GiftEffect>("+100 xu", nullptr));
        GameScr::vGift.add(std::make_shared<GiftEffect>("+30xp", nullptr));
        // A countdown left part of the way through; unless it is cleared, the next battle's first
        // notice would rise off its beat.
        GameScr::tFly = 7;
        GameScr::changeWind(40, -12);
        auto bubble = std::make_shared<ChatPopup>();
        bubble->show(90, 100, 100, "bot 2: chào");
        CCanvas::arrPopups.addElement(bubble);
        if (training) {
            // The training pass calls initGame on the screen already there, with separate lists of
            // x, y and hit points; x -1 marks an empty seat as it does in the message.
            battle().initGame(0, 60, {300, 600, -1, -1, -1, -1, -1, -1}, {400, 400, 0, 0, 0, 0, 0, 0},
                              {100, 100, 0, 0, 0, 0, 0, 0});
        } else {
            twoSeats();
        }
        EXPECT_TRUE(GameScr::vGift.empty());
        EXPECT_EQ(GameScr::tFly, 0);
        EXPECT_EQ(GameScr::windx, 0);
        EXPECT_EQ(GameScr::windy, 0);
        EXPECT_EQ(GameScr::windPower, 0);
        EXPECT_FALSE(CCanvas::arrPopups.contains(bubble));
    }
}

TEST_F(GameScrTest, WeatherFollowsTheBackgroundAndTheGraphicsLevel) {
    // With weather false no Snow object is expected, so type and waterY are not read.
    struct Case {
        int8_t level, bg;
        int32_t map;
        bool weather;
        int32_t type, waterY;
    };
    // The background picks snow or rain and the map number picks the water height: the same night
    // city gives 35 on map 34, 80 on map 38 and 0 on map 12. The low graphics row follows three
    // rain rows, so it also shows that the shared snow object does not outlive its battle.
    const Case cases[] = {
        {GameScr::GRAPHIC_HIGH, Background::BACKGR_SIMPLESKY, 1, true, Snow::SNOW, 0},
        {GameScr::GRAPHIC_MEDIUM, Background::BACKGR_CITY_NIGHT, 34, true, Snow::RAIN, 35},
        {GameScr::GRAPHIC_MEDIUM, Background::BACKGR_CITY_NIGHT, 38, true, Snow::RAIN, 80},
        {GameScr::GRAPHIC_MEDIUM, Background::BACKGR_CITY_NIGHT, 12, true, Snow::RAIN, 0},
        {GameScr::GRAPHIC_LOW, Background::BACKGR_CITY_NIGHT, 34, false, 0, 0},
        {GameScr::GRAPHIC_HIGH, Background::BACKGR_HALONG, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.bg) + "/" + std::to_string(c.map));
        GameScr::curGRAPHIC_LEVEL = c.level;
        MM::mapID = c.map;
        auto screen = std::make_shared<GameScr>();
        // The background of a map without data keeps the theme set here.
        Background::curBGType = c.bg;
        screen->initGame(0, 30, {100, -1}, {100, 0}, {100, 0});
        ASSERT_EQ(GameScr::snow != nullptr, c.weather);
        // There is no Snow object to look into here; going on would dereference null.
        if (!c.weather) continue;
        EXPECT_EQ(GameScr::snow->typeSnow, c.type);
        EXPECT_EQ(GameScr::snow->waterY, c.waterY);
    }
}

// ---- Server messages -----------------------------------------------------------------------------------

TEST_F(GameScrTest, WindGivesTheDialsAngleAndStrength) {
    twoSeats();
    struct Case {
        int8_t x, y;
        int32_t angle, power;
    };
    // The server's y grows downwards, like the screen's: (0, 10) blows down, at 270 degrees.
    const Case cases[] = {
        {10, 0, 0, 10}, {0, 10, 270, 10}, {-10, 0, 180, 10}, {0, -10, 90, 10}, {6, 8, 307, 10}};
    // Worked through for (6, 8): the strength is the square root of 36 + 64, so 10. The angle from
    // the x axis is about 53 degrees downwards, which the dial counts as 360 - 53 = 307.
    for (const Case& c : cases) {
        feed(25, [&](Out& o) {
            o.writeByte(c.x);
            o.writeByte(c.y);
        });
        EXPECT_EQ(GameScr::windx, c.x);
        EXPECT_EQ(GameScr::windy, c.y);
        // One degree of tolerance allows for rounding in the angle; the strength has to match
        // exactly.
        EXPECT_NEAR(GameScr::windAngle, c.angle, 1) << int(c.x) << "," << int(c.y);
        EXPECT_EQ(GameScr::windPower, c.power);
    }
}

TEST_F(GameScrTest, PlayerStateMessagesChangeTheirSeat) {
    twoSeats();
    // The bytes differ by command: 106 and 107 take a state and then the seat, while 80, 59 and
    // 108 take the seat alone.
    auto seatByte = [this](int command, std::vector<int> bytes) {
        feed(command, [&](Out& o) {
            for (int b : bytes) o.writeByte(b);
        });
    };
    // Smoke in the own eyes blinds the screen; state 1 clears it.
    seatByte(106, {0, 0});
    EXPECT_TRUE(PM::at(0)->cantSee);
    EXPECT_TRUE(GameScr::cantSee);
    seatByte(106, {1, 0});
    EXPECT_FALSE(GameScr::cantSee);
    // Another seat's smoke leaves the own view alone.
    seatByte(106, {0, 1});
    EXPECT_TRUE(PM::at(1)->cantSee);
    EXPECT_FALSE(GameScr::cantSee);
    // State 0 sets and state 1 clears, the same way round as for the smoke.
    seatByte(107, {0, 1});
    EXPECT_TRUE(PM::at(1)->isFreeze);
    seatByte(107, {1, 1});
    EXPECT_FALSE(PM::at(1)->isFreeze);
    // Set by hand so the message has something to end. The free camera on the next line serves the
    // same purpose: it shows that the message brings the view back to that player.
    PM::at(1)->isInvisible = true;
    Camera::mode = Camera::FREE_MODE;
    seatByte(80, {1});
    EXPECT_FALSE(PM::at(1)->isInvisible);
    EXPECT_EQ(Camera::mode, Camera::PLAYER_MODE);
    EXPECT_EQ(GameScr::cam->player, 1);
    PM::at(0)->isVampire = true;
    seatByte(59, {0});
    EXPECT_FALSE(PM::at(0)->isVampire);
    EXPECT_EQ(GameScr::cam->player, 0);
    seatByte(108, {1});
    EXPECT_TRUE(PM::at(1)->isPoison);
    // An empty seat or one outside the roster changes nothing.
    seatByte(108, {5});
    // Seat 42 lies beyond the eight. The state byte 0 would blind a player, so cantSee staying
    // false shows that the message was dropped.
    seatByte(106, {0, 42});
    EXPECT_FALSE(GameScr::cantSee);
}

TEST_F(GameScrTest, TimeBombsArePlantedAndExplodeByTheirId) {
    twoSeats();
    // The first byte chooses the action: 0 plants a bomb and is followed by its id, x and y, while
    // 1 sets one off and is followed by the id alone.
    feed(109, [](Out& o) {
        o.writeByte(0);
        o.writeByte(4);
        o.writeInt(300);
        o.writeInt(150);
    });
    ASSERT_EQ(GameScr::timeBombs.size(), 1u);
    // This copy of the pointer keeps the bomb readable for the later checks, whatever happens to
    // the list.
    const auto bomb = GameScr::timeBombs.items()[0];
    EXPECT_EQ(bomb->id, 4);
    EXPECT_EQ(bomb->x, 300);
    // An id that is not planted changes nothing.
    feed(109, [](Out& o) {
        o.writeByte(1);
        o.writeByte(9);
    });
    EXPECT_FALSE(bomb->isExplore);
    feed(109, [](Out& o) {
        o.writeByte(1);
        o.writeByte(4);
    });
    EXPECT_TRUE(bomb->isExplore);
}

TEST_F(GameScrTest, ResultCaptionsAndTheMoneyLine) {
    struct Case {
        int8_t result;
        std::string caption;
    };
    // 0 is a draw and 1 a win; both 2 and -1 give the losing caption.
    const Case cases[] = {
        {0, Language::RAW()}, {1, Language::WIN()}, {2, Language::LOSE()}, {-1, Language::LOSE()}};
    for (const Case& c : cases) {
        twoSeats();
        PM::at(0)->team = true;
        PM::at(1)->team = false;
        feed(50, [&](Out& o) {
            o.writeByte(c.result);
            o.writeByte(0);
            o.writeInt(250);
        });
        EXPECT_EQ(GameScr::res, c.caption);
        EXPECT_EQ(battle().moneyBonus, 250);
        EXPECT_TRUE(battle().isMoneyFly);
        EXPECT_EQ(battle().moneyY, CScreen::h / 2);
        EXPECT_EQ(CCanvas::prepareScr->readyDelay, 5);
    }
    // The money line rises one pixel a step from mid-screen, then settles 15 above it.
    CScreen::h = 320;
    twoSeats();
    feed(50, [](Out& o) {
        o.writeByte(1);
        o.writeByte(0);
        o.writeInt(10);
    });
    battle().update();
    // Half of 320 is 160, and one step up makes it 159.
    EXPECT_EQ(battle().moneyY, 159);
    // The limit of 200 steps ends the loop even if the line never settles; the check after it then
    // fails instead of the test hanging.
    for (int i = 0; i < 200 && battle().isMoneyFly; ++i) battle().update();
    EXPECT_FALSE(battle().isMoneyFly);
    // 160 - 15 = 145, where the line stops.
    EXPECT_EQ(battle().moneyY, 145);
    // With an empty own seat no caption is shown; the money line still starts.
    twoSeats();
    // The seat is emptied after the start message, so the result finds a running battle without an
    // own player.
    PM::p[0].reset();
    feed(50, [](Out& o) {
        o.writeByte(1);
        o.writeByte(0);
        o.writeInt(10);
    });
    EXPECT_TRUE(GameScr::res.empty());
    EXPECT_TRUE(battle().isMoneyFly);
}

TEST_F(GameScrTest, ChatMoneyAndLettersReachTheBattleLog) {
    twoSeats();
    feed(9, [](Out& o) {
        o.writeInt(101);
        o.writeUTF("chào");
    });
    // The own copy of a chat is not shown again.
    feed(9, [](Out& o) {
        o.writeInt(100);
        o.writeUTF("tôi");
    });
    // The ints are the player's id, the change and the new total. A gain is logged with a plus
    // sign, a change of 0 without one.
    feed(52, [](Out& o) {
        o.writeInt(101);
        o.writeInt(50);
        o.writeInt(900);
    });
    feed(52, [](Out& o) {
        o.writeInt(100);
        o.writeInt(0);
        o.writeInt(1234);
    });
    // A player who is in neither roster gets no money line.
    feed(52, [](Out& o) {
        o.writeInt(555);
        o.writeInt(5);
        o.writeInt(0);
    });
    // Five messages leave three lines: the own chat and the money of player 555 are missing.
    const std::vector<std::string> want = {"P1: chào", "P1:  +50 xu", "P0:  0 xu"};
    EXPECT_EQ(GameScr::fightMsgs, want);
    EXPECT_EQ(GameScr::fightMsgUnread, 3);
    // Only the message for the own id sets the own money, and it takes the total, 1234, not the
    // change.
    EXPECT_EQ(TerrainMidlet::myInfo->xu, 1234);
    EXPECT_EQ(battle().chatLines.size(), 3u);
    // The chat bubble is over the sender.
    EXPECT_EQ(CCanvas::arrPopups.size(), 1);
}

TEST_F(GameScrTest, NamesComeFromTheRosterThenTheRoomElseAQuestionMark) {
    twoSeats();
    // The seat now differs from its room record, still "P1", so the result tells which of the two
    // was asked first.
    PM::at(1)->name = "Hùng";
    EXPECT_EQ(battle().nameOf(101), "Hùng");
    PM::at(0)->name.clear();
    EXPECT_EQ(battle().nameOf(100), "P0");
    EXPECT_EQ(battle().nameOf(999), "?");
    // Seat 0 still has an empty name and its record still says "P0", but at level 7 the room's
    // records are not used, which leaves the question mark.
    PrepareScr::currLevel = 7;
    EXPECT_EQ(battle().nameOf(100), "?");
}

TEST_F(GameScrTest, TheLogKeepsTwentyEntriesAndTheScreenThreeLines) {
    twoSeats();
    // The 21st entry pushes out "m1". The unread count is not capped with the log and goes on to
    // 21.
    for (int i = 1; i <= 21; ++i) battle().addFightMsg("m" + std::to_string(i));
    ASSERT_EQ(GameScr::fightMsgs.size(), 20u);
    EXPECT_EQ(GameScr::fightMsgs.front(), "m2");
    EXPECT_EQ(GameScr::fightMsgUnread, 21);
    EXPECT_EQ(battle().chatLines, (std::vector<std::string>{"m19", "m20", "m21"}));
    // An empty text is not logged and does not raise the unread count.
    battle().addFightMsg("");
    EXPECT_EQ(GameScr::fightMsgUnread, 21);
}

// ---- Logic step
// ---------------------------------------------------------------------------------------------

TEST_F(GameScrTest, TheStepCounterWrapsAndNoticesLeaveTenStepsApart) {
    twoSeats();
    // The counter still reaches 10000 and goes back to 0 on the step after that.
    GameScr::tickCount = 9999;
    battle().update();
    EXPECT_EQ(GameScr::tickCount, 10000);
    battle().update();
    EXPECT_EQ(GameScr::tickCount, 0);

    for (int i = 0; i < 3; ++i)
        GameScr::vGift.add(std::make_shared<GiftEffect>("+" + std::to_string(i), nullptr));
    std::vector<int> launched;
    for (int step = 1; step <= 30; ++step) {
        battle().update();
        int flying = 0;
        // Adds up the notices in flight, so a rise marks the step of a launch. This relies on
        // launched notices staying in the list for the 30 steps.
        for (const auto& g : GameScr::vGift.items()) flying += g->isFly;
        if (flying > static_cast<int>(launched.size())) launched.push_back(step);
    }
    // Even the first notice waits ten steps, and the steps taken while the list was empty do not
    // count towards them.
    EXPECT_EQ(launched, (std::vector<int>{10, 20, 30}));
}

// ---- Leaving and returning
// ------------------------------------------------------------------------------------

TEST_F(GameScrTest, LeavingSendsTheRequestsAndTheRoomReleasesTheBattle) {
    twoSeats();
    // Drops what was sent before, so the list checked below holds only the requests made by
    // leaving, in their order: 15, then 6.
    session.sent.clear();
    battle().exitGiuaChung();
    EXPECT_EQ(sentCommands(), (std::vector<int>{15, 6}));
    EXPECT_TRUE(CScreen::isSetClip);
    // Without an own combatant nothing is sent.
    session.sent.clear();
    PM::p[0].reset();
    // The first exit left this true; it is put back so the check below proves that the second exit
    // sets it as well.
    CScreen::isSetClip = false;
    battle().exitGiuaChung();
    EXPECT_TRUE(sentCommands().empty());
    EXPECT_TRUE(CScreen::isSetClip);

    // The return to the room after a result asks for the gift boxes and drops the battle screen.
    twoSeats();
    feed(50, [](Out& o) {
        o.writeByte(1);
        o.writeByte(0);
        o.writeInt(10);
    });
    session.sent.clear();
    feed(75, [](Out& o) { o.writeByte(27); });
    // From here on battle() must not be called, as there is no screen behind it.
    EXPECT_FALSE(CCanvas::gameScr);
    EXPECT_EQ(CCanvas::curScr, CCanvas::prepareScr);
    // Only the last request is checked, so others may be sent ahead of it.
    EXPECT_EQ(sentCommands().back(), -17);
}

}  // namespace
