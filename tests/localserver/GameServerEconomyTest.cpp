// What a battle on the local server costs and pays, through the players' requests: the stake is held
// from every seated player's saved coins when the battle starts (a start is refused while one of
// them cannot pay), losers pay it in full, a leaver at once, the winners share it with the bonus,
// all in 64 bits, and a battle cut short by a restart gives it back; battle items come only from
// the items chosen in the room and the stock, one a turn; and the holes a client reports never
// change the server's terrain. Requests are written field by field as the protocol gives them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DataPackStore.h"
#include "GameServer.h"
#include "ItemShop.h"
#include "WorldFixture.h"
#include "codec/DataInputStream.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace {

using localserver::GameServer;
using testing_client::ScriptedClient;
using testing_client::Wire;

constexpr int8_t kArea = 2;

struct Seat {
    std::unique_ptr<ScriptedClient> client;
    int32_t id = 0;
};

class GameServerEconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vk2-economy-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        start();
    }
    void TearDown() override {
        seats.clear();
        game.reset();
        std::filesystem::remove_all(dir);
    }

    // A server over the folder; bots act at once and a result closes its battle at once.
    void start() {
        localserver::ServerConfig config;
        config.quiet = true;
        config.dataDir = dir.string();
        config.botDelayMs = 0;
        config.resultMs = 0;
        game = testing_client::startQuietServer(config);
    }

    // A new player, holding `xu` coins when given, seated at `board` of the test's area (the first
    // one there owns it).
    ScriptedClient& sit(const std::string& name, int8_t board, std::optional<int64_t> xu = {}) {
        Seat s;
        s.client = std::make_unique<ScriptedClient>(game->server().port());
        s.id = s.client->registerAndLogIn(name);
        s.client->waitFor(-7);  // the last of what a login shows
        if (xu)
            game->accounts().change(s.id, [&](localserver::Account& a) -> std::optional<std::string> {
                a.xu = *xu;
                return std::nullopt;
            });
        s.client->joinBoard(kArea, board);
        seats.push_back(std::move(s));
        return *seats.back().client;
    }
    int32_t idOf(size_t seat) const { return seats[seat].id; }
    ScriptedClient& client(size_t seat) { return *seats[seat].client; }

    static void send(ScriptedClient& c, int8_t command, const Wire& w = {}) {
        c.send(command, [&](codec::DataOutputStream& o) {
            for (uint8_t b : w.bytes) o.writeByte(int8_t(b));
        });
    }
    // The commands the server sent `c` before it answered a ping sent now: every request sent
    // earlier has been handled by then.
    static std::vector<int8_t> answeredBefore(ScriptedClient& c) {
        send(c, 42, Wire().i(0));
        std::vector<int8_t> commands;
        while (auto f = c.next()) {
            if (f->command == 42) return commands;
            commands.push_back(f->command);
        }
        ADD_FAILURE() << "no pong";
        return commands;
    }
    // Reads until the turn of `slot` begins, playing every shot to its end at once.
    static void awaitTurn(ScriptedClient& c, int8_t slot) {
        while (auto f = c.next()) {
            if (f->command == 22) send(c, 79, Wire().b(0));
            if (f->command == 50) FAIL() << "the battle ended";
            if (f->command == 24 && codec::DataInputStream(f->payload).readByte() == slot) return;
        }
        FAIL() << "no turn of slot " << int(slot);
    }

    // The player's battle-item stock, as a refused purchase (a free kind) answers it (-70).
    static std::vector<int32_t> stockOf(ScriptedClient& c) {
        send(c, 72, Wire().b(0).b(0).b(1).i(1));
        codec::DataInputStream in(c.waitFor(-70).payload);
        in.skipBytes(8);  // the carry and purchase limits
        std::vector<int32_t> stock(size_t(in.readByte()));
        for (int32_t& n : stock) n = in.readInt();
        return stock;
    }

    localserver::Account account(size_t seat) { return *game->accounts().find(idOf(seat)); }
    void setXu(size_t seat, int64_t xu) {
        game->accounts().change(idOf(seat), [xu](localserver::Account& a) -> std::optional<std::string> {
            a.xu = xu;
            return std::nullopt;
        });
    }
    // The owner (seat 0) sets the stake; everyone sees it.
    void stake(int32_t amount) {
        send(client(0), 19, Wire().i(amount));
        client(0).waitFor(19);
    }
    // The others get ready; the owner sees each of them ready, then sends his items and starts.
    void readyAndStart(const Wire& items = Wire().b(-2).b(-2).b(-2).b(-2).b(-2).b(-2).b(-2).b(-2)) {
        for (size_t s = 1; s < seats.size(); ++s) {
            send(client(s), 16, Wire().z(true));
            while (codec::DataInputStream(client(0).waitFor(16).payload).readInt() != idOf(s)) {
            }
        }
        send(client(0), 68, items);
        send(client(0), 20);
    }

    std::filesystem::path dir;
    std::unique_ptr<GameServer> game;
    std::vector<Seat> seats;
};

TEST_F(GameServerEconomyTest, AStartWaitsUntilEverySeatedPlayerHoldsTheStakeAndThenHoldsIt) {
    sit("Vorq", 1);
    sit("Lina", 1);
    setXu(1, 100);
    stake(5000);
    readyAndStart();
    // The owner hears who cannot pay; that player is not ready any more and hears why.
    codec::DataInputStream refused(client(0).waitFor(45).payload);
    EXPECT_EQ(refused.readUTF(), "Lina không đủ tiền cược.");
    for (bool ready = true; ready;) {
        codec::DataInputStream flag(client(1).waitFor(16).payload);
        EXPECT_EQ(flag.readInt(), idOf(1));
        ready = flag.readBoolean();
    }
    EXPECT_EQ(codec::DataInputStream(client(1).waitFor(45).payload).readUTF(), "Bạn không đủ tiền.");
    for (const int8_t c : answeredBefore(client(0))) EXPECT_NE(c, 20);
    EXPECT_EQ(account(0).xu, 10000);
    EXPECT_EQ(account(1).xu, 100);
    EXPECT_EQ(account(0).world.stakeHeld, 0);

    // With the stake in hand the battle starts, the stake held in the saved world.
    setXu(1, 5000);
    readyAndStart();
    client(0).waitFor(20);
    for (size_t s : {0u, 1u}) {
        EXPECT_EQ(account(s).world.stakeHeld, 5000) << s;
        EXPECT_EQ(account(s).xu, s == 0 ? 5000 : 0) << s;
    }
}

TEST_F(GameServerEconomyTest, LosersPayTheStakeInFullAndTheWinnersShareItAndTheBonus) {
    sit("Vorq", 1);  // seat 0, with seat 2 on one side
    sit("Lina", 1);  // seat 1, alone on the other
    sit("Mai", 1);
    stake(1000);
    readyAndStart();
    for (size_t s = 0; s < 3; ++s) client(s).waitFor(20);
    // Lina spends every coin she has left during the battle: the held stake is still paid.
    setXu(1, 0);
    send(client(1), 15);
    const codec::Frame result = client(0).waitFor(50);
    EXPECT_EQ(result.payload, Wire().b(1).b(0).i(600).bytes);
    // The winners' money messages, in seat order: each half the stake Lina paid, and the bonus.
    EXPECT_EQ(client(0).waitFor(52).payload, Wire().i(idOf(0)).i(600).i(10600).bytes);
    EXPECT_EQ(client(0).waitFor(52).payload, Wire().i(idOf(2)).i(600).i(10600).bytes);
    EXPECT_EQ(account(1).xu, 0);
    // All the coins there were, less what Lina spent, and the two bonuses.
    EXPECT_EQ(account(0).xu + account(1).xu + account(2).xu, 3 * 10000 - 9000 + 2 * 100);
    for (size_t s = 0; s < 3; ++s) EXPECT_EQ(account(s).world.stakeHeld, 0) << s;
}

TEST_F(GameServerEconomyTest, TheLargestStakeAndItsWinningsAreCountedIn64Bits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kRich = 3'000'000'000;
    sit("Vorq", 1, kRich);
    sit("Lina", 1, kRich);
    stake(kMax);
    readyAndStart();
    client(0).waitFor(20);
    send(client(1), 15);
    // The result and the money messages carry the most an int holds; the accounts the whole sum.
    EXPECT_EQ(client(0).waitFor(50).payload, Wire().b(1).b(0).i(kMax).bytes);
    EXPECT_EQ(client(0).waitFor(52).payload, Wire().i(idOf(0)).i(kMax).i(kMax).bytes);
    EXPECT_EQ(account(0).xu, kRich + kMax + 100);
    EXPECT_EQ(account(1).xu, kRich - kMax);
}

TEST_F(GameServerEconomyTest, APlayerWhoLeavesHisBotsPaysTheStake) {
    sit("Vorq", 1);
    send(client(0), 9, Wire().u("bot"));
    client(0).waitFor(12);
    stake(1000);
    readyAndStart();
    client(0).waitFor(20);
    send(client(0), 15);
    answeredBefore(client(0));
    EXPECT_EQ(account(0).xu, 9000);
    EXPECT_EQ(account(0).world.stakeHeld, 0);
    EXPECT_EQ(account(0).world.exp, 10);  // a loser's experience
}

// A battle the server's stop cuts short is void: no one is settled as a leaver, and every stake held
// goes back. A server killed outright gives the stakes back at its next start.
TEST_F(GameServerEconomyTest, ABattleCutShortByAStopGivesTheHeldStakesBack) {
    sit("Vorq", 1);
    sit("Lina", 1);
    stake(2500);
    readyAndStart();
    client(0).waitFor(20);
    EXPECT_EQ(account(0).world.stakeHeld, 2500);
    const int32_t a = idOf(0), b = idOf(1);
    game.reset();
    seats.clear();
    start();
    for (const int32_t id : {a, b}) {
        const auto account = game->accounts().find(id);
        EXPECT_EQ(account->xu, 10000);
        EXPECT_EQ(account->world.stakeHeld, 0);
    }

    // As a server killed in a battle leaves its store: a stake held in the saved world.
    game.reset();
    localserver::AccountStore(dir).change(a, [](localserver::Account& account) -> std::optional<std::string> {
        account.xu -= 700;
        account.world.stakeHeld = 700;
        return std::nullopt;
    });
    start();
    EXPECT_EQ(game->accounts().find(a)->xu, 10000);
    EXPECT_EQ(game->accounts().find(a)->world.stakeHeld, 0);
}

TEST_F(GameServerEconomyTest, BattleItemsComeOnlyFromTheRoomsChoiceAndTheStockOneATurn) {
    // The starter stock: the free kinds 0 and 1, one each of 2 and 3, of the slot items 12 and 13.
    sit("Vorq", 1);
    ASSERT_EQ(stockOf(client(0))[2], 1);
    {
        SCOPED_TRACE("no choice sent: no item");
        send(client(0), 9, Wire().u("bot"));
        client(0).waitFor(12);
        send(client(0), 20);
        awaitTurn(client(0), 0);
        send(client(0), 26, Wire().b(2));
        for (const int8_t c : answeredBefore(client(0))) EXPECT_NE(c, 26);
        send(client(0), 15);
        EXPECT_EQ(stockOf(client(0))[2], 1);
    }
    SCOPED_TRACE("two double shots chosen, one in stock; the free health; run speed in slot 4");
    client(0).joinBoard(kArea, 2);
    send(client(0), 9, Wire().u("bot"));
    client(0).waitFor(12);
    send(client(0), 68, Wire().b(2).b(2).b(0).b(-2).b(3).b(-2).b(-2).b(-2));
    send(client(0), 20);
    awaitTurn(client(0), 0);
    EXPECT_EQ(stockOf(client(0))[12], 0);  // slot 4's slot item, taken by the start
    send(client(0), 26, Wire().b(2));
    EXPECT_EQ(client(0).waitFor(26).payload, Wire().b(0).b(2).bytes);
    send(client(0), 26, Wire().b(0));  // a second item in the same turn
    for (const int8_t c : answeredBefore(client(0))) EXPECT_NE(c, 26);
    send(client(0), 49);
    awaitTurn(client(0), 0);
    send(client(0), 26, Wire().b(2));  // the second slot holds one, the stock none
    for (const int8_t c : answeredBefore(client(0))) EXPECT_NE(c, 26);
    send(client(0), 26, Wire().b(0));
    EXPECT_EQ(client(0).waitFor(26).payload, Wire().b(0).b(0).bytes);
    const auto stock = stockOf(client(0));
    EXPECT_EQ(stock[2], 0);
    EXPECT_EQ(stock[0], 99);  // the free kinds count as unlimited
}

// One lock guards the battle-item tables: a player's item requests, read under his battle's lock,
// meet other players choosing their items (68) and signing out (-4) all the while.
TEST_F(GameServerEconomyTest, ItemRequestsInABattleMeetTheChoicesAndSignOutsOfOthers) {
    sit("Vorq", 1);
    send(client(0), 9, Wire().u("bot"));
    client(0).waitFor(12);
    send(client(0), 68, Wire().b(3).b(-2).b(-2).b(-2).b(-2).b(-2).b(-2).b(-2));
    send(client(0), 20);
    awaitTurn(client(0), 0);
    const int port = game->server().port();
    std::vector<std::thread> others;
    for (int t = 0; t < 4; ++t)
        others.emplace_back([port, t] {
            const std::string name = "Other" + std::to_string(t);
            ScriptedClient(port).registerAndLogIn(name);
            for (int round = 0; round < 25; ++round) {
                ScriptedClient c(port);
                c.logIn(name, "pw-" + name);
                send(c, 68, Wire().b(round % 12).b(2).b(-2).b(-2).b(-2).b(-2).b(-2).b(-2));
                c.send(-4);
            }
        });
    send(client(0), 26, Wire().b(3));
    EXPECT_EQ(client(0).waitFor(26).payload, Wire().b(0).b(3).bytes);
    // Then requests the one-a-turn rule refuses, each looked up in the tables first.
    for (int i = 0; i < 1000; ++i) send(client(0), 26, Wire().b(3));
    for (std::thread& t : others) t.join();
    for (const int8_t c : answeredBefore(client(0))) EXPECT_NE(c, 26);
}

// A client's hole reports dug a shaft under a computer player, who fell off the map at the next
// shot. The reports are acknowledgements only: the bot stands where he stood.
TEST_F(GameServerEconomyTest, HoleReportsNeverChangeTheServersTerrain) {
    const localserver::DataPackStore store{localserver::DataPackStore::defaultDir()};
    const int8_t map = store.mapIds().front();
    sit("Vorq", 1);
    send(client(0), 75, Wire().b(map));
    client(0).waitFor(75);
    send(client(0), 9, Wire().u("bot"));
    client(0).waitFor(12);
    send(client(0), 20);
    codec::DataInputStream start(client(0).waitFor(20).payload);
    start.skipBytes(4);  // map, turn time, bonus
    int16_t x[2], y[2];
    for (int seat = 0; seat < 2; ++seat) {
        x[seat] = start.readShort();
        y[seat] = start.readShort();
        start.readShort();  // hit points
    }
    awaitTurn(client(0), 0);
    // A shaft under the bot through every tile, down past the map's bottom, 127 records a report:
    // [B n], then n × ([S tile][S x][S y][B hole type]).
    const auto terrain = store.terrain(map);
    ASSERT_TRUE(terrain);
    std::vector<Wire> records;
    for (int32_t row = y[1] - 10; row < terrain->height + 40; row += 8)
        for (size_t t = 0; t < terrain->tiles.size(); ++t)
            for (const int32_t dx : {-12, 0, 12})
                records.push_back(Wire().s(int32_t(t)).s(x[1] + dx).s(row).b(3));
    for (size_t first = 0; first < records.size(); first += 127) {
        const size_t n = std::min<size_t>(127, records.size() - first);
        Wire report = Wire().b(int32_t(n));
        for (size_t r = first; r < first + n; ++r)
            report.bytes.insert(report.bytes.end(), records[r].bytes.begin(), records[r].bytes.end());
        send(client(0), -92, report);
    }
    // Any shot lets the combatants fall: a short one straight up from where the player stands.
    send(client(0), 22, Wire().b(0).s(x[0]).s(y[0]).s(90).b(5).b(1));
    while (auto f = client(0).next()) {
        codec::DataInputStream in(f->payload);
        if (f->command == 22) send(client(0), 79, Wire().b(0));
        ASSERT_NE(f->command, 50) << "the bot fell off the map";
        if (f->command == 51 && in.readByte() == 1) {
            EXPECT_GT(in.readUnsignedShort(), 0);
        }
        if (f->command == 24) {
            EXPECT_EQ(in.readByte(), 1);  // the bot's turn
            return;
        }
    }
    FAIL() << "no next turn";
}

}  // namespace
