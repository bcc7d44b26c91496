#pragma once
// A handler fixture whose client talks to a real local server on loopback: the session's posted
// events are queued here, and pumpUntil plays the render thread's side (posted events, then
// dispatch) until a condition holds.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameServer.h"
#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "item/BM.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/BoardInfo.h"
#include "model/RoomInfo.h"
#include "network/HandlerFixture.h"
#include "network/Session_ME.h"
#include "player/PM.h"
#include "screen/BoardListScr.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"
#include "support/ThreadWait.h"

namespace handlertest {

// Passes every server message on to the game's dispatcher, counting them by command, and keeps the
// result caption as the result message (50) left it (the return to the room clears it).
class CountingHandler : public IMessageHandler {
public:
    void onMessage(Message& m) override {
        ++seen[static_cast<uint8_t>(m.command)];
        beforeDispatch(m);
        MessageHandler::gI()->onMessage(m);
        if (m.command == 50) result = GameScr::res;
    }
    void onConnectionFail() override { MessageHandler::gI()->onConnectionFail(); }
    void onDisconnected() override { MessageHandler::gI()->onDisconnected(); }
    void onConnectOK() override { MessageHandler::gI()->onConnectOK(); }
    int count(int8_t command) const { return seen[static_cast<uint8_t>(command)]; }
    std::string result;

protected:
    // Sees each message before the dispatcher; whatever it reads it must put back.
    virtual void beforeDispatch(Message&) {}

private:
    int seen[256] = {};
};

class LoopbackFixture : public HandlerFixture {
protected:
    // Routes the session's render-thread events into this fixture's queue.
    void routePostsHere() {
        Session_ME::postToRenderThread = [this](std::function<void()> task) {
            std::lock_guard lock(postedMutex);
            posted.push_back(std::move(task));
        };
    }

    // Runs posted events, then up to 50 dispatches, until pred holds or pumpLimit passes. With
    // releaseGatesWhilePumping every gate a shot or a walk holds is released at once, as the
    // animations that release it would; with tickCombatantsWhilePumping the battle's combatants
    // take a logic step after each dispatch, as the battle screen's update has them do, so their
    // own walks and flights release the gate.
    bool pumpUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + pumpLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(postedMutex);
                tasks.swap(posted);
            }
            for (auto& t : tasks) t();
            for (int i = 0; i < 50; ++i) {
                Session_ME::update();
                if (releaseGatesWhilePumping) Session_ME::receiveSynchronized = 0;
                if (tickShotsWhilePumping && GameScr::bm) GameScr::bm->update();
                if (tickCombatantsWhilePumping && PM::getMyPlayer() != nullptr) PM::update();
            }
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    // Starts a local game server on a free port with these accounts (name, password) and connects
    // the client's session to it; the server lives in `gameServer` and takes its other settings
    // from `serverConfig`. `observe`, when given, sees every frame a client sends (set before the
    // server starts).
    void startLocalServer(const std::vector<std::pair<std::string, std::string>>& accounts,
                          localserver::LocalServer::Observer observe = {}) {
        gameServer = testing_client::startQuietServer(serverConfig, std::move(observe));
        for (const auto& [name, password] : accounts)
            ASSERT_FALSE(gameServer->accounts().registerAccount(name, "", password)) << name;
        connectClient();
    }
    // Connects the client's session to `gameServer`, its messages going to `handler`, and waits
    // for the key exchange.
    void connectClient(IMessageHandler* handler = MessageHandler::gI()) {
        routePostsHere();
        Session_ME::gI()->setHandler(handler);
        GameService::gI()->setSession(Session_ME::gI());
        Session_ME::gI()->connect("127.0.0.1", gameServer->server().port());
        ASSERT_TRUE(pumpUntil([] { return Session_ME::gI()->getKeyComplete.load(); }));
    }
    // Logs the client in and waits for the main menu.
    void loginToMenu(const std::string& name, const std::string& password) {
        GameService::gI()->login(name, password, GameMidlet::version);
        ASSERT_TRUE(pumpUntil([] { return CCanvas::menuScr && CCanvas::curScr == CCanvas::menuScr; }));
    }
    // From the main menu: the first area's first board is joined (kept in joinedArea and
    // joinedBoard); waits for the room.
    void joinFirstBoard() {
        GameService::gI()->requestRoomList();
        ASSERT_TRUE(pumpUntil([] { return CCanvas::roomListScr2 && !CCanvas::roomListScr2->roomList.empty(); }));
        joinedArea = -1;
        for (const auto& r : CCanvas::roomListScr2->roomList)
            if (r->id != -1 && joinedArea == -1) joinedArea = r->id;
        ASSERT_NE(joinedArea, -1);
        GameService::gI()->requestBoardList(joinedArea);
        ASSERT_TRUE(pumpUntil([] { return BoardListScr::boardList && !BoardListScr::boardList->empty(); }));
        joinedBoard = (*BoardListScr::boardList)[0]->boardID;
        GameService::gI()->joinBoard(joinedArea, joinedBoard, "");
        ASSERT_TRUE(pumpUntil([] { return PrepareScr::instance && CCanvas::curScr == PrepareScr::instance; }));
    }
    // Another player, logged in by a scripted client, sits at `board` of `area` and locks it with
    // `boardPassword`; he stays while the returned client lives.
    std::unique_ptr<testing_client::ScriptedClient> lockBoardAs(const std::string& name, const std::string& password,
                                                                int8_t area, int8_t board,
                                                                const std::string& boardPassword) {
        auto other = std::make_unique<testing_client::ScriptedClient>(gameServer->server().port());
        other->logIn(name, password, GameMidlet::version);
        other->joinBoard(area, board);
        other->send(18, [&](codec::DataOutputStream& o) { o.writeUTF(boardPassword); });
        // The password has no answer; the server answers one connection in order, so once this
        // client's own board list arrives the board is locked for every other client too.
        other->send(7, [&](codec::DataOutputStream& o) { o.writeByte(area); });
        other->waitFor(7);
        return other;
    }
    // Waits until map `mapID` is built and every one of its tile images has decoded; `frame` draws
    // a frame between checks, which is when arriving images decode.
    bool waitForMapTiles(int mapID, const std::function<void()>& frame) {
        return pumpUntil([&] {
            frame();
            if (MM::mapID != mapID || MM::maps.empty()) return false;
            for (const auto& t : MM::maps)
                if (!t->hasPixels()) return false;
            return true;
        });
    }
    // Closes the session before the server goes.
    void stopLocalServer() {
        Session_ME::reset();
        gameServer.reset();
    }

    std::unique_ptr<localserver::GameServer> gameServer;
    // The area and board joinFirstBoard joined.
    int8_t joinedArea = -1;
    int8_t joinedBoard = -1;
    // The server's settings for startLocalServer, which puts it on free ports, quiet, with no list.
    localserver::ServerConfig serverConfig;
    std::chrono::seconds pumpLimit{vk2test::kThreadWait};
    bool releaseGatesWhilePumping = false;
    bool tickCombatantsWhilePumping = false;
    // The shot manager takes a logic step after each dispatch too: shots are played to their end,
    // which opens the gate and sends the cross-check report.
    bool tickShotsWhilePumping = false;
    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
};

}  // namespace handlertest
