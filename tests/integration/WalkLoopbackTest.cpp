// End to end on loopback: the client plays a battle against a bot of the local server on a map
// whose terrain both sides load (the client from the values pack and the tile images the server
// sends). On the bot's turn the server announces the bot's walk (21); the client's combatant walks
// there tick by tick over its own terrain, holding later messages meanwhile, and ends exactly where
// the server put it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "GameServer.h"
#include "LoopbackFixture.h"
#include "codec/DataInputStream.h"
#include "coreLG/CCanvas.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/BoardInfo.h"
#include "model/RoomInfo.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/BoardListScr.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"
#include "support/HeadlessFixture.h"

namespace handlertest {
namespace {

// Notes the walk orders on their way to the dispatcher.
class WalkWatch : public IMessageHandler {
public:
    void onMessage(Message& m) override {
        if (m.command != 21) {
            MessageHandler::gI()->onMessage(m);
            return;
        }
        // The walk order is read here and handed on as a fresh message with the same payload.
        auto& in = *m.reader();
        Walk w;
        w.slot = in.readByte();
        w.x = in.readShort();
        w.y = in.readShort();
        if (w.slot != GameScr::myIndex && !walk) walk = w;
        const auto hi = [](int16_t v) { return static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8); };
        const auto lo = [](int16_t v) { return static_cast<uint8_t>(v & 0xFF); };
        Message copy(21, {static_cast<uint8_t>(w.slot), hi(w.x), lo(w.x), hi(w.y), lo(w.y)});
        MessageHandler::gI()->onMessage(copy);
    }
    void onConnectionFail() override { MessageHandler::gI()->onConnectionFail(); }
    void onDisconnected() override { MessageHandler::gI()->onDisconnected(); }
    void onConnectOK() override { MessageHandler::gI()->onConnectOK(); }
    struct Walk {
        int slot = -1;
        int16_t x = 0, y = 0;
    };
    std::optional<Walk> walk;
};

class WalkLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        pumpLimit = std::chrono::seconds(20);
        screen = std::make_unique<vk2test::HeadlessFixture>(320, 240);
        ASSERT_NO_FATAL_FAILURE(startLocalServer({{"lan", "mật-khẩu-9"}}));
        // The walk orders pass the watch on their way to the dispatcher.
        Session_ME::gI()->setHandler(&watch);
    }
    void TearDown() override {
        stopLocalServer();
        screen.reset();
        LoopbackFixture::TearDown();
    }
    // Pumps the network and runs frames (decoded images arrive) and one battle logic tick per
    // round, as the battle screen's update runs the roster.
    bool pumpTicksUntil(const std::function<bool()>& pred) {
        return pumpUntil([&] {
            screen->frame();
            PM::update();
            return pred();
        });
    }

    WalkWatch watch;
    std::unique_ptr<vk2test::HeadlessFixture> screen;
};

TEST_F(WalkLoopbackTest, ABotWalksAndTheClientsCombatantEndsWhereTheServerPutIt) {
    LoginScr::user = "lan";
    LoginScr::pass = "mật-khẩu-9";
    ASSERT_NO_FATAL_FAILURE(loginToMenu("lan", "mật-khẩu-9"));
    ASSERT_GT(PM::MAX_PLAYER, 0) << "the game configuration sizes the roster";
    GameScr::mm = std::make_shared<MM>();
    ASSERT_NO_FATAL_FAILURE(joinFirstBoard());
    GameService::gI()->mapSelect(1);
    ASSERT_TRUE(pumpTicksUntil([] {
        if (MM::mapID != 1 || MM::maps.empty()) return false;
        for (const auto& t : MM::maps)
            if (!t->hasPixels()) return false;
        return true;
    }));
    GameService::gI()->chatToBoard("bot");
    ASSERT_TRUE(pumpUntil([] { return PrepareScr::instance->playerInfos.size() >= 2; }));

    GameService::gI()->startGame();
    ASSERT_TRUE(pumpTicksUntil([] { return PM::getMyPlayer() != nullptr; }));
    // Everyone settles on the terrain where the server stands them.
    ASSERT_TRUE(pumpTicksUntil([] {
        for (const auto& c : PM::p)
            if (c && c->falling) return false;
        return PM::curP == GameScr::myIndex;
    }));
    std::vector<int32_t> startX;
    for (const auto& c : PM::p) startX.push_back(c ? c->x : -1);
    GameService::gI()->skipTurn();

    // The bot's turn: its walk order arrives and holds the later messages until the walk is shown.
    ASSERT_TRUE(pumpTicksUntil([&] { return watch.walk.has_value(); }));
    const auto& bot = PM::p.at(static_cast<size_t>(watch.walk->slot));
    ASSERT_TRUE(bot);
    EXPECT_NE(watch.walk->x, startX.at(static_cast<size_t>(watch.walk->slot))) << "the bot did walk";
    int ticks = 0;
    ASSERT_TRUE(pumpTicksUntil([&] {
        ++ticks;
        return !bot->isMove;
    }));
    EXPECT_LT(ticks, CPlayer::MOVE_TIMEOUT) << "the walker arrived, it was not put there";
    EXPECT_EQ(bot->x, watch.walk->x);
    EXPECT_EQ(bot->y, watch.walk->y);
    EXPECT_FALSE(bot->falling);
}

}  // namespace
}  // namespace handlertest
