// The local game server end to end over loopback, driven by a scripted client: registration and
// login, the data-pack exchange, the lobby lists and two players meeting at one board.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "GameServer.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace {

using localserver::GameServer;
using testing_client::ScriptedClient;

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override { startServer(0); }
    // The server's threads log into the fixture: stopped before the fixture goes.
    void TearDown() override { game.reset(); }

    void startServer(int row) {
        if (game) game->stop();
        localserver::ServerConfig config;
        config.serverRow = row;
        game = testing_client::makeTestServer(config);
        game->server().setLogSink([this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
        game->start();
    }

    std::unique_ptr<ScriptedClient> connect() {
        return std::make_unique<ScriptedClient>(game->server().port());
    }

    static void registerAccount(ScriptedClient& c, const std::string& name, const std::string& password) {
        c.send(121, [&](codec::DataOutputStream& o) {
            o.writeUTF(name);
            o.writeUTF("");
            o.writeUTF(password);
        });
        codec::DataInputStream in(c.waitFor(-101).payload);
        ASSERT_TRUE(in.readBoolean());
    }

    static void login(ScriptedClient& c, const std::string& name, const std::string& password) {
        c.send(1, [&](codec::DataOutputStream& o) {
            o.writeUTF(name);
            o.writeUTF(password);
            o.writeUTF("2.0-zu12");
        });
    }

    // A client registered and logged in as `name`; returns its player id.
    int32_t enter(ScriptedClient& c, const std::string& name) {
        registerAccount(c, name, "pw-" + name);
        login(c, name, "pw-" + name);
        codec::DataInputStream in(c.waitFor(3).payload);
        return in.readInt();
    }

    std::vector<std::string> logLines() {
        std::lock_guard lock(logMutex);
        return log;
    }

    std::unique_ptr<GameServer> game;
    std::mutex logMutex;
    std::vector<std::string> log;
};

TEST_F(GameServerTest, RegisterThenLoginGetsTheFullProfileThenTheGameConfiguration) {
    auto c = connect();
    registerAccount(*c, "Vorq", "hunter22");
    c->send(121, [](codec::DataOutputStream& o) {
        o.writeUTF("vorq");
        o.writeUTF("");
        o.writeUTF("other-pass");
    });
    codec::DataInputStream again(c->waitFor(-101).payload);
    EXPECT_FALSE(again.readBoolean());
    EXPECT_EQ(again.readUTF(), "Tên nhân vật đã có người dùng.");

    login(*c, "Vorq", "hunter22");
    const codec::Frame answer = c->waitFor(3);
    codec::DataInputStream in(answer.payload);
    const int32_t id = in.readInt();  // server row 0: no name field first
    EXPECT_EQ(game->accounts().login("Vorq", "hunter22")->id, id);
    EXPECT_EQ(in.readInt(), localserver::AccountStore::kStartXu);
    EXPECT_EQ(in.readInt(), localserver::AccountStore::kStartLuong);
    EXPECT_EQ(in.readByte(), 0);  // character
    in.readShort();
    in.readByte();
    for (int c = 0; c < 10; ++c) {
        EXPECT_FALSE(in.readBoolean());
        EXPECT_EQ(in.readShort(), c * 100) << c;  // the gun of the starting outfit
        in.skipBytes(8);
    }
    in.skipBytes(36 * 9 + 7 * 5);
    EXPECT_EQ(in.readUTF(), "Sự kiện");
    in.readUTF();
    in.readUTF();
    EXPECT_EQ(in.available(), 0u);
    c->waitFor(64);

    // Neither the password nor the payloads of 1 and 121 reach the log.
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("hunter22"), std::string::npos) << line;
        EXPECT_EQ(line.find("bytes", line.find("cmd 1 ")), std::string::npos) << line;
    }
}

TEST_F(GameServerTest, ServerRowTwoPutsTheNameFirst) {
    startServer(2);
    auto c = connect();
    registerAccount(*c, "Lina", "pa55word");
    login(*c, "Lina", "pa55word");
    codec::DataInputStream in(c->waitFor(3).payload);
    EXPECT_EQ(in.readUTF(), "Lina");
    EXPECT_EQ(in.readInt(), game->accounts().login("Lina", "pa55word")->id);
}

TEST_F(GameServerTest, AWrongPasswordOrUnknownNameIsRefusedWithAReason) {
    auto c = connect();
    registerAccount(*c, "Vorq", "hunter22");
    for (const auto& [name, password] : {std::pair{"Vorq", "hunter23"}, std::pair{"Nobody", "hunter22"}}) {
        login(*c, name, password);
        codec::DataInputStream in(c->waitFor(4).payload);
        EXPECT_EQ(in.readUTF(), "Sai tên đăng nhập hoặc mật khẩu.");
    }
    // Not logged in: lobby requests go unanswered, the next login works.
    c->send(6, [](codec::DataOutputStream& o) { o.writeByte(0); });
    login(*c, "Vorq", "hunter22");
    c->waitFor(3);
    for (const auto& f : c->skipped) EXPECT_NE(f.command, 6);
}

TEST_F(GameServerTest, DataPackExchangeAndBigImages) {
    auto c = connect();
    enter(*c, "Vorq");
    // The chain as the client runs it: 2, 1, 3, 4, 5, then the big images, then 6 ends it.
    for (int pack : {2, 1, 3, 4, 5}) {
        c->send(90, [pack](codec::DataOutputStream& o) {
            o.writeByte(pack);
            o.writeByte(0);
        });
        const codec::Frame f = c->waitFor(90);
        SCOPED_TRACE(pack);
        EXPECT_TRUE(f.bulk);
        EXPECT_EQ(f.payload, *game->packs().packAnswer(pack));
    }
    for (int id = 0; id < 10; ++id) {
        c->send(120, [id](codec::DataOutputStream& o) { o.writeByte(id); });
        const codec::Frame f = c->waitFor(120);
        EXPECT_FALSE(f.bulk);
        EXPECT_EQ(f.payload[0], id);
    }
    c->send(90, [](codec::DataOutputStream& o) {
        o.writeByte(6);
        o.writeByte(0);
    });
    // 6 ends the exchange with the player's world, now that the catalogue is there to read it.
    for (int8_t command : {99, 101, -7, 125}) EXPECT_EQ(c->next()->command, command);
    c->send(42, [](codec::DataOutputStream& o) { o.writeInt(1); });
    EXPECT_EQ(c->next()->command, 42);
}

TEST_F(GameServerTest, AreaAndBoardLists) {
    auto c = connect();
    enter(*c, "Vorq");
    c->send(6, [](codec::DataOutputStream& o) { o.writeByte(0); });
    c->waitFor(88);
    codec::DataInputStream areas(c->waitFor(6).payload);
    EXPECT_EQ(areas.readByte(), 1);
    c->send(-19);
    codec::DataInputStream names(c->waitFor(-19).payload);
    EXPECT_EQ(names.readByte(), 7);  // six areas and the boss area
    c->send(6, [](codec::DataOutputStream& o) {
        o.writeByte(1);
        o.writeByte(2);
    });
    codec::DataInputStream zones(c->waitFor(-28).payload);
    zones.readByte();
    EXPECT_EQ(zones.readByte(), -1);
    EXPECT_EQ(zones.readUTF(), "Khu cao thủ");
    c->send(7, [](codec::DataOutputStream& o) { o.writeByte(4); });
    codec::DataInputStream boards(c->waitFor(7).payload);
    EXPECT_EQ(boards.readByte(), 4);
    EXPECT_EQ(boards.readByte(), 0);
}

TEST_F(GameServerTest, TwoPlayersAtOneBoardSeeEachOtherJoinReadyAndLeave) {
    auto a = connect();
    auto b = connect();
    const int32_t idA = enter(*a, "Vorq");
    const int32_t idB = enter(*b, "Lina");
    auto join = [](ScriptedClient& c) {
        c.send(8, [](codec::DataOutputStream& o) {
            o.writeByte(2);
            o.writeByte(5);
            o.writeUTF("");
        });
    };
    join(*a);
    codec::DataInputStream roomA(a->waitFor(8).payload);
    EXPECT_EQ(roomA.readInt(), idA);
    join(*b);
    codec::DataInputStream roomB(b->waitFor(8).payload);
    EXPECT_EQ(roomB.readInt(), idA);  // A owns the board
    roomB.skipBytes(4 + 1 + 1);
    EXPECT_EQ(roomB.readInt(), idA);

    codec::DataInputStream joined(a->waitFor(12).payload);
    EXPECT_EQ(joined.readByte(), 1);
    EXPECT_EQ(joined.readInt(), idB);
    joined.readShort();
    EXPECT_EQ(joined.readUTF(), "Lina");

    b->send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    for (ScriptedClient* c : {a.get(), b.get()}) {
        codec::DataInputStream ready(c->waitFor(16).payload);
        EXPECT_EQ(ready.readInt(), idB);
        EXPECT_TRUE(ready.readBoolean());
    }
    a->send(9, [](codec::DataOutputStream& o) { o.writeUTF("Chào bạn"); });
    codec::DataInputStream chat(b->waitFor(9).payload);
    EXPECT_EQ(chat.readInt(), idA);
    EXPECT_EQ(chat.readUTF(), "Chào bạn");

    b->send(15);
    codec::DataInputStream left(a->waitFor(14).payload);
    EXPECT_EQ(left.readInt(), idB);
    EXPECT_EQ(left.readInt(), idA);

    // B comes back; A's connection ends: B is told and owns the board.
    join(*b);
    b->waitFor(8);
    a->close();
    codec::DataInputStream gone(b->waitFor(14).payload);
    EXPECT_EQ(gone.readInt(), idA);
    EXPECT_EQ(gone.readInt(), idB);
}

// Signing out (-4) ends the connection, so that the client's next login starts afresh.
// -74 after the game configuration: [aura level][cups towards the next][cups a level takes][step].
TEST_F(GameServerTest, LoginTellsThePlayerHisAura) {
    game->addSampleAccounts();
    struct Case {
        std::string name, password;
        std::vector<int> bytes;
    };
    const Case cases[] = {{"vip", "vip123", {GameServer::kVipSampleAura, 3, 50, 12}},
                          {"Vorq", "", {0, 0, 50, 12}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = connect();
        if (k.password.empty()) {
            enter(*c, k.name);
        } else {
            login(*c, k.name, k.password);
        }
        c->waitFor(64);
        const codec::Frame aura = c->waitFor(-74);
        EXPECT_EQ(std::vector<int>(aura.payload.begin(), aura.payload.end()), k.bytes);
    }
}

// The sample VIP account owns its set's wings for each of its classes, switched on; a second start
// adds none. Its login answer carries the VIP outfit with the wings in slot 4 for those classes.
TEST_F(GameServerTest, TheSampleVipAccountWearsItsSetsWings) {
    game->addSampleAccounts();
    game->addSampleAccounts();
    std::optional<localserver::Account> vip;
    for (const auto& a : game->accounts().all())
        if (a.name == GameServer::kVipSampleName) vip = a;
    ASSERT_TRUE(vip);
    const int16_t wings = int16_t(GameServer::kVipMarker + GameServer::kVipSampleSet);
    int owned = 0;
    for (const auto& p : vip->world.pieces) owned += p.vip && p.id == wings && p.type == 4;
    EXPECT_EQ(owned, 3) << "one pair per free class";
    for (int c = 0; c < 3; ++c) {
        const auto outfit = vip->world.vipOutfitIds(c);
        ASSERT_TRUE(outfit) << c;
        EXPECT_EQ((*outfit)[4], wings) << c;
        EXPECT_EQ((*outfit)[1], vip->world.outfitIds(c)[1]) << "the rest as worn";
    }
    EXPECT_FALSE(vip->world.vipOutfitIds(3)) << "a class not owned";

    auto c = connect();
    login(*c, GameServer::kVipSampleName, GameServer::kVipSamplePassword);
    codec::DataInputStream in(c->waitFor(3).payload);
    in.skipBytes(4 + 4 + 4 + 1 + 2 + 1);  // server row 0: no name field first
    for (int cls = 0; cls < 10; ++cls) {
        const bool on = in.readBoolean();
        EXPECT_EQ(on, cls < 3) << cls;
        std::vector<int16_t> ids;
        for (int k = 0; k < (on ? 10 : 5); ++k) ids.push_back(in.readShort());
        if (on) {
            EXPECT_EQ(ids[4], wings) << cls;
        }
        EXPECT_LT(ids.back(), 1000) << "the worn outfit keeps its own wings";
    }
}

TEST_F(GameServerTest, SigningOutEndsTheConnection) {
    auto c = connect();
    enter(*c, "Vorq");
    c->waitFor(-7);  // the last of what a login shows
    c->send(-4);
    EXPECT_FALSE(c->next());
    EXPECT_TRUE(c->closedByServer());
    auto again = connect();
    login(*again, "Vorq", "pw-Vorq");
    again->waitFor(3);
}

TEST_F(GameServerTest, ASecondLoginEndsTheFirstConnection) {
    auto first = connect();
    enter(*first, "Vorq");
    auto second = connect();
    login(*second, "Vorq", "pw-Vorq");
    second->waitFor(3);
    // The first connection is closed by the server (after what was already on its way: the item
    // stock, 64, the aura, the character information and the worn keys).
    const std::set<int8_t> onTheirWay{-70, 64, -74, 99, -7};
    while (auto f = first->next()) EXPECT_TRUE(onTheirWay.count(f->command)) << int(f->command);
    EXPECT_TRUE(first->closedByServer());
}

}  // namespace

TEST_F(GameServerTest, ACommandNoClientSendsIsIgnoredWithALogLineAndTheConnectionGoesOn) {
    auto c = connect();
    enter(*c, "Lina");
    c->send(100, [](codec::DataOutputStream& o) { o.writeInt(7); });
    c->send(42);
    // The keep-alive sent after it is still answered.
    c->waitFor(42);
    const auto lines = logLines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) {
                               return l.find("cmd 100 is no request of this server, ignored") != std::string::npos;
                           }),
              lines.end());
}
