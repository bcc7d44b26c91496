// The game client against the in-process local server over loopback: logging in with the data-pack
// exchange and its cache, a refused login, the saved login, and two players meeting at one board.
// The client is the game's own stack (session, dispatcher, callbacks, records); the test calls
// GameService::login itself, as the login screen does.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "Equipment/PlayerEquip.h"
#include "GameServer.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "model/BoardInfo.h"
#include "model/CRes.h"
#include "model/RoomInfo.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "support/ScriptedClient.h"

namespace handlertest {
namespace {

using testing_client::ScriptedClient;

// The five packs' records, by pack number.
struct PackRecords {
    int pack;
    const char* data;
    const char* version;
};
const PackRecords packRecords[] = {
    {1, CCanvas::ICON_DATA, CCanvas::ICON_VERSION},     {2, CCanvas::VALUES_DATA, CCanvas::VALUES_VERSION},
    {3, CCanvas::PLAYER_DATA, CCanvas::PLAYER_VERSION}, {4, CCanvas::EQUIP_DATA, CCanvas::EQUIP_VERSION},
    {5, CCanvas::LEVEL_DATA, CCanvas::LEVEL_VERSION},
};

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

class LoginLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        gameServer = testing_client::startQuietServer({}, [this](int, const codec::Frame& f) {
            std::lock_guard lock(sentMutex);
            sentByClient.push_back({f.command, f.payload});
        });
        game = gameServer.get();
        ASSERT_FALSE(game->accounts().registerAccount("lan", "", "mật-khẩu-9"));  // no refusal
        ASSERT_FALSE(game->accounts().registerAccount("vorq", "", "pw-vorq"));
        startClient();
    }
    void TearDown() override {
        stopLocalServer();
        LoopbackFixture::TearDown();
    }

    // A fresh run of the client (its records stay): statics back to start, the real session wired.
    void startClient() {
        Session_ME::reset();
        GameStatics::resetAll();
        CCanvas::width = 240;
        CCanvas::hieght = 320;
        tap = std::make_unique<Tap>();
        MessageHandler::gI()->setGameLogicHandler(GameLogicHandler::gI());
        ASSERT_NO_FATAL_FAILURE(connectClient(tap.get()));
        {
            std::lock_guard lock(sentMutex);
            sentByClient.clear();
        }
    }

    void login(const std::string& user, const std::string& password, int8_t remember = 0) {
        LoginScr::user = user;
        LoginScr::pass = password;
        LoginScr::remember = remember;
        GameService::gI()->login(user, password, GameMidlet::version);
    }

    fs::path record(const std::string& name) const { return root / "local" / "rms" / name; }

    bool loggedIn() const { return CCanvas::menuScr && CCanvas::curScr == CCanvas::menuScr; }

    // Logged in, and the server has heard the exchange's final report (pack 6), which follows the
    // big images (or the cached ones found at pack 5).
    bool loginEnded() {
        if (!loggedIn()) return false;
        for (const auto& [command, payload] : sent())
            if (command == 90 && payload.at(0) == 6) return true;
        return false;
    }

    // The requests the client sent, in order.
    std::vector<std::pair<int8_t, std::vector<uint8_t>>> sent() {
        std::lock_guard lock(sentMutex);
        return sentByClient;
    }

    localserver::GameServer* game = nullptr;
    std::unique_ptr<Tap> tap;
    std::mutex sentMutex;
    std::vector<std::pair<int8_t, std::vector<uint8_t>>> sentByClient;
};

TEST_F(LoginLoopbackTest, FirstLoginStoresEveryPackThenALaterLoginOnlyReports) {
    login("lan", "mật-khẩu-9", 1);
    ASSERT_TRUE(pumpUntil([this] { return loginEnded(); }));

    for (const auto& r : packRecords) {
        SCOPED_TRACE(r.data);
        EXPECT_EQ(RMS::loadRMS(r.data), game->packs().pack(r.pack));
        EXPECT_EQ(RMS::loadRMSInt(r.version), game->packs().version(r.pack));
    }
    std::vector<int> images;
    for (const auto& [command, payload] : sent())
        if (command == 120) images.push_back(payload.at(0));
    ASSERT_EQ(images.size(), game->packs().bigImageCount());
    for (size_t id = 0; id < images.size(); ++id) {
        EXPECT_EQ(images[id], static_cast<int>(id));
        EXPECT_TRUE(RMS::loadRMS("bigImage" + std::to_string(id)));
    }
    // The remembered login: the name in its record, the password only in the credential store.
    EXPECT_EQ(CRes::loadRMS_String(GameLogicHandler::USER_RECORD), "lan");
    EXPECT_EQ(gdx::Credentials::instance().get(GameLogicHandler::PASSWORD_ENTRY), "mật-khẩu-9");
    EXPECT_EQ(allRecords().find("mật-khẩu-9"), std::string::npos);

    // A later login of the run (the main menu marks the game data as loaded) asks for no pack but 5.
    LoginScr::isLoadData = true;
    CCanvas::curScr.reset();
    {
        std::lock_guard lock(sentMutex);
        sentByClient.clear();
    }
    login("lan", "mật-khẩu-9");
    ASSERT_TRUE(pumpUntil([this] { return loginEnded(); }));
    std::vector<std::vector<uint8_t>> versionReports;
    for (const auto& [command, payload] : sent())
        if (command == 90 && payload.at(0) <= 5) versionReports.push_back(payload);
    EXPECT_EQ(versionReports, (std::vector<std::vector<uint8_t>>{{5, 0}}));
}

TEST_F(LoginLoopbackTest, RestartWithAFullCacheStoresNoPackAndAsksForNoImage) {
    login("lan", "mật-khẩu-9");
    ASSERT_TRUE(pumpUntil([this] { return loginEnded(); }));
    // The rank captions are read and stored at every login; the other four packs only when their
    // version changed.
    std::vector<fs::file_time_type> written;
    for (size_t i = 0; i < 4; ++i) written.push_back(fs::last_write_time(record(packRecords[i].data)));

    startClient();
    login("lan", "mật-khẩu-9");
    ASSERT_TRUE(pumpUntil([this] { return loginEnded(); }));
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(fs::last_write_time(record(packRecords[i].data)), written[i]) << packRecords[i].data;
    for (const auto& [command, payload] : sent()) EXPECT_NE(command, 120);
}

TEST_F(LoginLoopbackTest, CorruptCachedPacksAreFetchedAgainAndReplaced) {
    login("lan", "mật-khẩu-9");
    ASSERT_TRUE(pumpUntil([this] { return loginEnded(); }));

    // The values, equipment and rank-caption packs cut short in the cache, their versions kept.
    const PackRecords corrupted[] = {packRecords[1], packRecords[3], packRecords[4]};
    for (const auto& r : corrupted) {
        const auto pack = game->packs().pack(r.pack);
        ASSERT_GT(pack.size(), 4u) << r.data;
        RMS::saveRMS(r.data, std::vector<uint8_t>(pack.begin(), pack.begin() + 3));
    }

    startClient();
    login("lan", "mật-khẩu-9");
    ASSERT_TRUE(pumpUntil([this] { return loginEnded(); }));
    for (const auto& r : corrupted) {
        SCOPED_TRACE(r.data);
        EXPECT_EQ(RMS::loadRMS(r.data), game->packs().pack(r.pack));
        EXPECT_EQ(RMS::loadRMSInt(r.version), game->packs().version(r.pack));
    }
    // The exchange asked for the values pack as one the client does not hold, and the fresh packs
    // were read: the map list and the equipment catalogue are there.
    std::vector<uint8_t> valuesReport;
    for (const auto& [command, payload] : sent())
        if (command == 90 && payload.at(0) == 2) valuesReport = payload;
    EXPECT_EQ(valuesReport, (std::vector<uint8_t>{2, 0}));
    EXPECT_GT(MM::NUM_MAP, 0);
    ASSERT_TRUE(PlayerEquip::playerData);
    EXPECT_FALSE(PlayerEquip::playerData->empty());
}

TEST_F(LoginLoopbackTest, WrongPasswordShowsTheServersReason) {
    login("lan", "sai");
    ASSERT_TRUE(pumpUntil([this] { return tap->got(4); }));
    EXPECT_EQ(dialogText(), localserver::AccountStore::wrongLoginText());
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(TerrainMidlet::myInfo, nullptr);
}

TEST_F(LoginLoopbackTest, TwoClientsAtOneBoardSeeEachOtherJoinReadyAndLeave) {
    // The game data counts as loaded, so the login completes without the pack exchange.
    LoginScr::isLoadData = true;
    login("lan", "mật-khẩu-9");
    ASSERT_TRUE(pumpUntil([this] { return loginEnded(); }));
    const int32_t me = TerrainMidlet::myInfo->IDDB;

    ASSERT_NO_FATAL_FAILURE(joinFirstBoard());
    const int8_t area = joinedArea, board = joinedBoard;
    auto& room = *PrepareScr::instance;
    EXPECT_EQ(room.ownerID, me);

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
    ASSERT_TRUE(pumpUntil([&] { return room.getPlayerFromID(otherId) != nullptr; }));
    EXPECT_EQ(room.getPlayerFromID(otherId)->name, "vorq");

    // Ready both ways.
    other.send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    ASSERT_TRUE(pumpUntil([&] { return room.getPlayerFromID(otherId)->isReady; }));
    GameService::gI()->ready(true);
    ASSERT_TRUE(pumpUntil([] { return true; }));
    codec::DataInputStream ready(other.waitFor(16).payload);
    EXPECT_EQ(ready.readInt(), otherId);  // its own flag echoed first
    codec::DataInputStream mine(other.waitFor(16).payload);
    EXPECT_EQ(mine.readInt(), me);
    EXPECT_TRUE(mine.readBoolean());

    // Leaving both ways.
    other.send(15);
    ASSERT_TRUE(pumpUntil([&] { return room.getPlayerFromID(otherId) == nullptr; }));
    joinOther();
    ASSERT_TRUE(pumpUntil([&] { return room.getPlayerFromID(otherId) != nullptr; }));
    GameService::gI()->leaveBoard();
    ASSERT_TRUE(pumpUntil([] { return true; }));
    codec::DataInputStream left(other.waitFor(14).payload);
    EXPECT_EQ(left.readInt(), me);
    EXPECT_EQ(left.readInt(), otherId);
}

}  // namespace
}  // namespace handlertest
