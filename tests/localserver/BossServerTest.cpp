// The boss maps over loopback: the game configuration names them with the roster size, and a lone
// player who starts a board of the boss area gets the start, the boss list and his turn, read as a
// scripted client reads them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Battle.h"
#include "BossMaps.h"
#include "GameServer.h"
#include "codec/DataInputStream.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace {

using localserver::Battle;
using localserver::BossMaps;

class BossServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        localserver::ServerConfig config;
        config.botDelayMs = 0;
        game = testing_client::startQuietServer(config);
    }
    void TearDown() override { game.reset(); }
    std::unique_ptr<localserver::GameServer> game;
};

TEST_F(BossServerTest, ConfigurationNamesTheBossMapsAndABossBattleStartsWithItsBosses) {
    testing_client::ScriptedClient c(game->server().port());
    c.registerAndLogIn("Vorq");
    // The game configuration follows the login: roster size, then the boss maps and their kinds.
    codec::DataInputStream in(c.waitFor(64).payload);
    for (int table = 0; table < 4; ++table) {
        const int n = in.readByte();
        in.skipBytes(size_t(table == 1 ? 2 * n : n));
    }
    EXPECT_EQ(in.readByte(), Battle::kSlots);
    const int maps = in.readByte();
    ASSERT_EQ(maps, int(BossMaps::all().size()));
    for (const auto& m : BossMaps::all()) EXPECT_EQ(in.readByte(), m.id);
    for (const auto& m : BossMaps::all()) EXPECT_EQ(in.readByte(), m.shownKind);
    EXPECT_EQ(in.readByte(), 8);

    // The boss area's first board plays the first boss map: a lone player starts it.
    c.joinBoard(7, 0);
    c.send(20);
    codec::DataInputStream start(c.waitFor(20).payload);
    EXPECT_EQ(start.readByte(), BossMaps::all().front().id);
    codec::DataInputStream list(c.waitFor(89).payload);
    const auto& bosses = BossMaps::all().front().bosses;
    ASSERT_EQ(list.readByte(), int(bosses.size()));
    for (const auto& b : bosses) {
        list.readInt();
        EXPECT_EQ(list.readUTF(), b.name);
        EXPECT_EQ(list.readInt(), b.hp);
        EXPECT_EQ(list.readByte(), b.kind);
        list.skipBytes(4);  // x, y
    }
    EXPECT_EQ(list.available(), 0u);
    codec::DataInputStream turn(c.waitFor(24).payload);
    EXPECT_EQ(turn.readByte(), 0);
}

}  // namespace
