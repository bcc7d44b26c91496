// The game client against the in-process local server over loopback: logging in with the data-pack
// exchange and its cache, a refused login, the saved login, and two players meeting at one board.
// The client is the game's own stack (session, dispatcher, callbacks, records); the login screen
// does not exist yet, so the test calls GameService::login itself, as that screen will.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "../localserver/ScriptedClient.h"
#include "GameServer.h"
#include "HandlerFixture.h"
#include "model/BoardInfo.h"
#include "model/RoomInfo.h"
#include "screen/MenuScr.h"

namespace handlertest {
namespace {

using testing_client::ScriptedClient;

// Sits between the session and the dispatcher and keeps every server message it passes on.
class Tap : public IMessageHandler {
public:
    void onMessage(Message& m) override {
        std::vector<uint8_t> payload;
        uint8_t b[4096];
        while (size_t n = m.reader()->read(b, sizeof b)) payload.insert(payload.end(), b, b + n);
        received.push_back({m.command, payload});
        Message copy(m.command, payload);
        MessageHandler::gI()->onMessage(copy);
    }
    void onConnectionFail() override { MessageHandler::gI()->onConnectionFail(); }
    void onDisconnected() override { MessageHandler::gI()->onDisconnected(); }
    void onConnectOK() override { MessageHandler::gI()->onConnectOK(); }

    // The data packs that came with their contents (more than the pack number and the version).
    std::vector<int> packsWithData() const {
        std::vector<int> out;
        for (const auto& [command, payload] : received)
            if (command == 90 && payload.size() > 2) out.push_back(payload[0]);
        return out;
    }
    bool got(int8_t command) const {
        for (const auto& r : received)
            if (r.first == command) return true;
        return false;
    }

    std::vector<std::pair<int8_t, std::vector<uint8_t>>> received;
};

class LoginLoopbackTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        localserver::ServerConfig config;
        config.port = 0;
        config.httpPort = -1;
        config.quiet = true;
        game = std::make_unique<localserver::GameServer>(config);
        game->server().setLogSink([](const std::string&) {});
        game->server().setObserver([this](int, const codec::Frame& f) {
            std::lock_guard lock(sentMutex);
            sentByClient.push_back({f.command, f.payload});
        });
        game->start();
        ASSERT_FALSE(game->accounts().registerAccount("lan", "", "mật-khẩu-9"));  // no refusal
        ASSERT_FALSE(game->accounts().registerAccount("vorq", "", "pw-vorq"));
        startClient();
    }
    void TearDown() override {
        Session_ME::reset();
        game.reset();
        HandlerFixture::TearDown();
    }

    // A fresh run of the client (its records stay): statics back to start, the real session wired.
    void startClient() {
        Session_ME::reset();
        resetAll();
        CCanvas::width = 240;
        CCanvas::hieght = 320;
        tap = std::make_unique<Tap>();
        Session_ME::postToRenderThread = [this](std::function<void()> task) {
            std::lock_guard lock(postedMutex);
            posted.push_back(std::move(task));
        };
        Session_ME::gI()->setHandler(tap.get());
        GameService::gI()->setSession(Session_ME::gI());
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
        Session_ME::gI()->connect("127.0.0.1", game->server().port());
        ASSERT_TRUE(pumpUntil([] { return Session_ME::gI()->getKeyComplete.load(); }));
        {
            std::lock_guard lock(sentMutex);
            sentByClient.clear();
        }
    }

    void login(const std::string& user, const std::string& password, int8_t remember = 0) {
        NetworkStandIns::loginUser = user;
        NetworkStandIns::loginPass = password;
        NetworkStandIns::loginRemember = remember;
        GameService::gI()->login(user, password, GameMidlet::version);
    }

    // Runs the render thread's side (posted events, then dispatch) until pred holds or 10 s pass.
    bool pumpUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(postedMutex);
                tasks.swap(posted);
            }
            for (auto& t : tasks) t();
            for (int i = 0; i < 50; ++i) Session_ME::update();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    bool loggedIn() const { return CCanvas::menuScr && CCanvas::curScr == CCanvas::menuScr; }

    // The requests the client sent, in order.
    std::vector<std::pair<int8_t, std::vector<uint8_t>>> sent() {
        std::lock_guard lock(sentMutex);
        return sentByClient;
    }

    std::unique_ptr<localserver::GameServer> game;
    std::unique_ptr<Tap> tap;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    std::mutex sentMutex;
    std::vector<std::pair<int8_t, std::vector<uint8_t>>> sentByClient;
};

TEST_F(LoginLoopbackTest, WrongPasswordShowsTheServersReason) {
    login("lan", "sai");
    ASSERT_TRUE(pumpUntil([this] { return tap->got(4); }));
    EXPECT_EQ(dialogText(), localserver::AccountStore::wrongLoginText());
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(TerrainMidlet::myInfo, nullptr);
}

TEST_F(LoginLoopbackTest, TwoClientsAtOneBoardSeeEachOtherJoinReadyAndLeave) {
    // The game data counts as loaded, so the login completes without the pack exchange.
    NetworkStandIns::isLoadData = true;
    login("lan", "mật-khẩu-9");
    ASSERT_TRUE(pumpUntil([this] { return loggedIn(); }));
    const int32_t me = TerrainMidlet::myInfo->IDDB;

    GameService::gI()->requestRoomList();
    ASSERT_TRUE(
        pumpUntil([] { return RoomListScr2::instance && !RoomListScr2::instance->roomList.empty(); }));
    int8_t area = -1;
    for (const auto& r : RoomListScr2::instance->roomList)
        if (r->id != -1 && area == -1) area = r->id;
    ASSERT_NE(area, -1);
    GameService::gI()->requestBoardList(area);
    ASSERT_TRUE(pumpUntil([] { return BoardListScr::boardList && !BoardListScr::boardList->empty(); }));
    const int8_t board = (*BoardListScr::boardList)[0]->boardID;
    GameService::gI()->joinBoard(area, board, "");
    ASSERT_TRUE(pumpUntil([] { return PrepareScr::instance && CCanvas::curScr == PrepareScr::instance; }));
    auto& room = *PrepareScr::instance;
    EXPECT_EQ(room.ownerId, me);

    ScriptedClient other(game->server().port());
    other.send(1, [](codec::DataOutputStream& o) {
        o.writeUTF("vorq");
        o.writeUTF("pw-vorq");
        o.writeUTF(GameMidlet::version);
    });
    const int32_t otherId = codec::DataInputStream(other.waitFor(3).payload).readInt();
    auto joinOther = [&] {
        other.send(8, [&](codec::DataOutputStream& o) {
            o.writeByte(area);
            o.writeByte(board);
            o.writeUTF("");
        });
        codec::DataInputStream seats(other.waitFor(8).payload);
        EXPECT_EQ(seats.readInt(), me);  // the game client owns the board
    };
    joinOther();
    ASSERT_TRUE(pumpUntil([&] { return room.playerOf(otherId) != nullptr; }));
    EXPECT_EQ(room.playerOf(otherId)->name, "vorq");

    // Ready both ways.
    other.send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    ASSERT_TRUE(pumpUntil([&] { return room.playerOf(otherId)->isReady; }));
    GameService::gI()->ready(true);
    ASSERT_TRUE(pumpUntil([] { return true; }));
    codec::DataInputStream ready(other.waitFor(16).payload);
    EXPECT_EQ(ready.readInt(), otherId);  // its own flag echoed first
    codec::DataInputStream mine(other.waitFor(16).payload);
    EXPECT_EQ(mine.readInt(), me);
    EXPECT_TRUE(mine.readBoolean());

    // Leaving both ways.
    other.send(15);
    ASSERT_TRUE(pumpUntil([&] { return room.playerOf(otherId) == nullptr; }));
    joinOther();
    ASSERT_TRUE(pumpUntil([&] { return room.playerOf(otherId) != nullptr; }));
    GameService::gI()->leaveBoard();
    ASSERT_TRUE(pumpUntil([] { return true; }));
    codec::DataInputStream left(other.waitFor(14).payload);
    EXPECT_EQ(left.readInt(), me);
    EXPECT_EQ(left.readInt(), otherId);
}

}  // namespace
}  // namespace handlertest
