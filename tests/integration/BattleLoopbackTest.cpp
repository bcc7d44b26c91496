// End to end on loopback: the game client, a second player on a scripted connection and a bot play
// a battle on the local server to its result. The test checks the dispatched state (turns,
// positions, hit points, shots, result, rewards); it never releases the dispatch gate itself: the
// combatants' walks release what they hold, and the animations not drawn yet hold nothing. Every
// message reaches the dispatcher, and both players are back in the room, where the second player
// can get ready again.

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "item/BM.h"
#include "model/BoardInfo.h"
#include "model/Language.h"
#include "model/RoomInfo.h"
#include "network/ShotPath.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "support/ScriptedClient.h"

namespace handlertest {
namespace {

using testing_client::ScriptedClient;

class BattleLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        pumpLimit = 2 * vk2test::kThreadWait;  // the whole battle is one wait
        tickCombatantsWhilePumping = true;
        tickShotsWhilePumping = true;
        serverConfig.botDelayMs = 0;
        // What the clients send at the end of a shot's playback.
        startLocalServer({{"lan", "mật-khẩu-9"}, {"vorq", "pw-vorq"}}, [this](int, const codec::Frame& f) {
            std::lock_guard lock(reportsMutex);
            if (f.command == 79 || f.command == 23 || f.command == -92) reports.push_back(f.command);
        });
        counter = std::make_unique<CountingHandler>();
        Session_ME::gI()->setHandler(counter.get());
    }
    void TearDown() override {
        stopLocalServer();
        LoopbackFixture::TearDown();
    }

    std::unique_ptr<CountingHandler> counter;
    std::mutex reportsMutex;
    std::vector<int8_t> reports;
};

TEST_F(BattleLoopbackTest, TwoClientsAndABotPlayToTheResultThenReturnToTheRoom) {
    LoginScr::user = "lan";
    LoginScr::pass = "mật-khẩu-9";
    loginToMenu("lan", "mật-khẩu-9");
    const int32_t me = TerrainMidlet::myInfo->IDDB;

    ASSERT_NO_FATAL_FAILURE(joinFirstBoard());
    const int8_t area = joinedArea, board = joinedBoard;
    auto& room = *PrepareScr::instance;

    ScriptedClient other(gameServer->server().port());
    const int32_t otherId = other.logIn("vorq", "pw-vorq", GameMidlet::version);
    other.joinBoard(area, board);
    ASSERT_TRUE(pumpUntil([&] { return room.getPlayerFromID(otherId) != nullptr; }));
    GameService::gI()->chatToBoard("bot");
    other.send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    ASSERT_TRUE(pumpUntil([&] { return room.getPlayerFromID(otherId)->isReady && room.playerInfos.size() >= 3; }));

    GameService::gI()->startGame();
    ASSERT_TRUE(pumpUntil([] { return PM::getMyPlayer() != nullptr; }));
    EXPECT_EQ(GameScr::myIndex, 0);
    ASSERT_TRUE(PM::p[0] && PM::p[1] && PM::p[2]);
    EXPECT_FALSE(PM::p[3]);
    std::vector<int64_t> startHp;
    for (size_t s = 0; s < 3; ++s) startHp.push_back(PM::p[s]->hp);

    // Each new turn is played once: the client fires on its first turn and then skips, the second
    // player skips, the bot is played by the server.
    int turnsPlayed = 0;
    int shotsSeen = 0;
    bool fired = false;
    bool replayed = false;
    std::vector<int8_t> turns;
    ASSERT_TRUE(pumpUntil([&] {
        // A shot replayed from the server's paths reaches the shot manager.
        if (GameScr::bm && !GameScr::bm->xPaint.empty()) replayed = true;
        if (counter->count(50) > 0) return true;
        // The second player plays each shot to its end at once; the next turn waits for it.
        for (; shotsSeen < counter->count(22); ++shotsSeen)
            other.send(79, [](codec::DataOutputStream& o) { o.writeByte(0); });
        if (counter->count(24) > turnsPlayed) {
            turnsPlayed = counter->count(24);
            turns.push_back(PM::curP);
            if (PM::curP == GameScr::myIndex && !fired) {
                const auto& self = *PM::p[static_cast<size_t>(GameScr::myIndex)];
                GameService::gI()->waitForFIRE(0, self.x, self.y, 50, 20, 0, 1);
                fired = true;
            } else if (PM::curP == GameScr::myIndex) {
                GameService::gI()->skipTurn();
            } else if (PM::curP == 1) {
                other.send(49);
            }
        }
        return false;
    }));

    EXPECT_GE(turns.size(), 3u);
    for (size_t i = 0; i + 1 < turns.size(); ++i) EXPECT_NE(turns[i], turns[i + 1]);
    EXPECT_GT(counter->count(22), 0);
    // The client played every shot to its end: it reported each one (as the second player did),
    // and after its own shot it sent the shot result and its hole report.
    {
        std::lock_guard lock(reportsMutex);
        EXPECT_EQ(std::count(reports.begin(), reports.end(), int8_t(79)), 2 * counter->count(22));
        EXPECT_EQ(std::count(reports.begin(), reports.end(), int8_t(23)), 1);
        EXPECT_EQ(std::count(reports.begin(), reports.end(), int8_t(-92)), 1);
    }
    EXPECT_TRUE(replayed);
    int hurt = 0;
    for (size_t s = 0; s < 3; ++s) hurt += PM::p[s]->hp < startHp[s];
    EXPECT_GT(hurt, 0);
    EXPECT_TRUE(counter->result == Language::LOSE() || counter->result == Language::WIN()) << counter->result;

    // The rewards and the next map follow; back in the room the second player gets ready again.
    ASSERT_TRUE(pumpUntil([&] { return counter->count(52) > 0 && counter->count(75) > 0; }));
    EXPECT_GT(counter->count(119), 0);  // the gift notices after the result
    // Nothing is left waiting behind a held gate.
    EXPECT_TRUE(pumpUntil([] { return Session_ME::recieveMsg.size() == 0 && Session_ME::receiveSynchronized == 0; }));
    other.send(16, [](codec::DataOutputStream& o) { o.writeBoolean(false); });
    other.send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    ASSERT_TRUE(pumpUntil([&] { return room.getPlayerFromID(otherId) && room.getPlayerFromID(otherId)->isReady; }));
    EXPECT_EQ(room.ownerID, me);
}

}  // namespace
}  // namespace handlertest
