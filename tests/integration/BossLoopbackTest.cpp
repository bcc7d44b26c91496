// End to end on loopback: the game client joins a board of the local server's boss area, starts its
// battle alone against the UFO, and plays it to the result. The client's own dispatch, roster and
// shot manager run as the battle screen runs them (the combatants and the shots take their logic
// steps, the canvas's notice step releases the gate three steps after a flight lands); the test
// never opens the gate itself. The player skips his turns; the UFO flies over him each turn and
// beams him down.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Battle.h"
#include "GameServer.h"
#include "LoopbackFixture.h"
#include "codec/InputStream.h"
#include "coreLG/CCanvas.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/Language.h"
#include "model/RoomInfo.h"
#include "network/ShotPath.h"
#include "player/Boss.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "support/HeadlessFixture.h"

namespace handlertest {
namespace {

// Counts the server messages on their way to the dispatcher and keeps the shots' shooters and kinds.
class Recorder : public CountingHandler {
public:
    std::vector<std::pair<int8_t, int8_t>> shots;

protected:
    void beforeDispatch(Message& m) override {
        if (m.command != 22) return;
        // Read ahead and put back, as the shot prediction peeks at a shot.
        auto& in = *m.reader();
        auto& bytes = dynamic_cast<codec::ByteArrayInputStream&>(in.stream());
        bytes.mark();
        const ShotPath shot = ShotPath::decode(in);
        bytes.reset();
        shots.emplace_back(shot.shooter, shot.kind);
    }
};

class BossLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        // Frames let the terrain's tile images decode as they arrive.
        screen = std::make_unique<vk2test::HeadlessFixture>(320, 240);
        pumpLimit = 2 * vk2test::kThreadWait;  // the whole battle is one wait
        tickCombatantsWhilePumping = true;
        tickShotsWhilePumping = true;
        serverConfig.botDelayMs = 0;
        startLocalServer({{"lan", "mật-khẩu-9"}}, [this](int, const codec::Frame& f) {
            std::lock_guard lock(reportsMutex);
            if (f.command == 79) ++playbackReports;
        });
        recorder = std::make_unique<Recorder>();
        Session_ME::gI()->setHandler(recorder.get());
    }
    void TearDown() override {
        stopLocalServer();
        screen.reset();
        LoopbackFixture::TearDown();
    }

    // The canvas's notice step, once per pump: a landed flight (or any animation that sets the
    // notice lock) opens the gate three steps later.
    static void noticeStep() {
        if (CCanvas::lockNotify && ++CCanvas::tNotify >= 3) {
            CCanvas::tNotify = 0;
            CCanvas::lockNotify = false;
            Session_ME::receiveSynchronized = 0;
        }
    }

    std::unique_ptr<vk2test::HeadlessFixture> screen;
    std::unique_ptr<Recorder> recorder;
    std::mutex reportsMutex;
    int playbackReports = 0;
};

TEST_F(BossLoopbackTest, TheUfoBeamsThePlayerDownAndTheBattleEndsLost) {
    loginToMenu("lan", "mật-khẩu-9");
    // The configuration named the six boss maps, the last of the map list.
    EXPECT_EQ(PrepareScr::mapBossID.size(), 6u);
    EXPECT_EQ(PM::MAX_PLAYER, 16);

    // The map manager the canvas makes at start-up.
    GameScr::mm = std::make_shared<MM>();

    // The boss area (level 5); its third board plays the UFO's map.
    GameService::gI()->requestRoomList();
    ASSERT_TRUE(pumpUntil([] { return CCanvas::roomListScr2 && !CCanvas::roomListScr2->roomList.empty(); }));
    int8_t area = -1;
    for (const auto& r : CCanvas::roomListScr2->roomList)
        if (r->id != -1 && r->lv == 5) area = r->id;
    ASSERT_NE(area, -1);
    GameService::gI()->requestBoardList(area);
    ASSERT_TRUE(pumpUntil([] { return BoardListScr::boardList && BoardListScr::boardList->size() > 2; }));
    GameService::gI()->joinBoard(area, 2, "");
    ASSERT_TRUE(pumpUntil([] { return PrepareScr::instance && CCanvas::curScr == PrepareScr::instance; }));
    EXPECT_EQ(PrepareScr::curMap, 7);
    // The join built the map; its tiles arrive (126) and decode before the battle starts.
    ASSERT_TRUE(waitForMapTiles(7, [&] { screen->frame(); }));

    const auto started = std::chrono::steady_clock::now();
    GameService::gI()->startGame();
    ASSERT_TRUE(pumpUntil([] { return PM::getMyPlayer() != nullptr && PM::at(8) != nullptr; }));
    const auto ufo = std::dynamic_pointer_cast<Boss>(PM::at(8));
    ASSERT_TRUE(ufo);
    EXPECT_EQ(ufo->gun, 16);
    EXPECT_EQ(ufo->hp, 1200);
    const auto me = PM::getMyPlayer();
    const int64_t startHp = me->hp;

    // The player skips each of his turns; everything else is the server's.
    int turnsSeen = 0;
    ASSERT_TRUE(pumpUntil([&] {
        noticeStep();
        if (recorder->count(50) > 0) return true;
        if (recorder->count(24) > turnsSeen) {
            turnsSeen = recorder->count(24);
            if (PM::isYourTurn()) GameService::gI()->skipTurn();
        }
        return false;
    }));
    const auto took = std::chrono::steady_clock::now() - started;

    // Each UFO turn was a flight over the player and a beam; the player fell to them.
    // The boss list at the start, then a gift box every fourth boss turn (its own list).
    EXPECT_EQ(recorder->count(89), 1 + recorder->count(93) / localserver::Battle::kGiftEvery);
    if (recorder->count(89) > 1) {
        const auto box = std::dynamic_pointer_cast<Boss>(PM::at(9));
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->gun == 23 || box->gun == 24);
    }
    EXPECT_GE(recorder->count(93), 2);
    ASSERT_EQ(recorder->shots.size(), size_t(recorder->count(93)));
    for (const auto& [shooter, kind] : recorder->shots) {
        EXPECT_EQ(shooter, 8);
        EXPECT_EQ(kind, 42);
    }
    EXPECT_EQ(me->hp, 0);
    EXPECT_LT(me->hp, startHp);
    EXPECT_EQ(ufo->hp, 1200);
    // The flights were flown: the UFO hovers where the last one ended, over the player.
    EXPECT_FALSE(ufo->flyActive);
    EXPECT_EQ(ufo->x, me->x);
    EXPECT_EQ(recorder->result, Language::LOSE());
    {
        std::lock_guard lock(reportsMutex);
        EXPECT_EQ(playbackReports, recorder->count(22));
    }
    // Back to the room with the next boss map.
    ASSERT_TRUE(pumpUntil([&] { return recorder->count(75) > 0; }));
    EXPECT_EQ(PrepareScr::curMap, 8);
    std::cout << "boss battle to its result in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
}

}  // namespace
}  // namespace handlertest
