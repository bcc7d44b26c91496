// The local server's social side over loopback, with scripted clients: friends between accounts,
// the name search, private messages (delivered at once, or held for an offline player and handed
// over at his next login, across a restart with a data folder), leaderboards, the invitation list
// and the training values. The friend and message store on its own: its database survives a
// reload and stays private, and an earlier server's file is imported once.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "GameServer.h"
#include "SocialStore.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"
#include "support/ThreadWait.h"

namespace {

namespace fs = std::filesystem;
using localserver::GameServer;
using localserver::SocialStore;
using testing_client::ScriptedClient;

// Names the folder by process id, so test processes running side by side do not share one. A
// folder left from before is deleted and the path comes back without being created; a caller that
// writes files there first has to make it.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("vk2-social-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// Holds one server per test, first started by SetUp while dataDir is still empty. A test that
// needs its data kept sets dataDir and calls startServer() again, and each later call is a restart
// over the same folder. Clients belong to the server that was running when they connected, so they
// must be made anew after a restart.
class GameServerSocialTest : public ::testing::Test {
protected:
    void SetUp() override { startServer(); }
    void TearDown() override {
        // The server goes before the folder, so its database is not deleted while the server still
        // has it open.
        game.reset();
        if (!dataDir.empty()) fs::remove_all(dataDir);
    }

    void startServer() {
        // Ends the old server before the new one is built. The assignment below would create the
        // new server first, and both would then have the same data folder open.
        game.reset();
        localserver::ServerConfig config;
        config.dataDir = dataDir.string();
        game = testing_client::startQuietServer(config);
    }

    std::unique_ptr<ScriptedClient> connect() { return std::make_unique<ScriptedClient>(game->server().port()); }

    // Registers (unless `known`) and logs in; returns the player id.
    int32_t enter(ScriptedClient& c, const std::string& name, bool known = false) {
        // The password is derived from the name, so a login with `known` set after a restart
        // matches the account registered earlier: "Bobby" has "pw-Bobby" both times.
        if (!known) {
            c.send(121, [&](codec::DataOutputStream& o) {
                o.writeUTF(name);
                o.writeUTF("");
                o.writeUTF("pw-" + name);
            });
            codec::DataInputStream r(c.waitFor(-101).payload);
            EXPECT_TRUE(r.readBoolean());
        }
        return c.logIn(name, "pw-" + name, "2.3.0-zu12");
    }

    // Sends `id` under `command` and returns the first byte of the answer, which comes under the
    // same command. Serves both adding (32, the SocialStore codes) and removing (33, where 0 means
    // removed and 1 means there was nothing to remove).
    static int8_t friendAnswer(ScriptedClient& c, int8_t command, int32_t id) {
        c.send(command, [&](codec::DataOutputStream& o) { o.writeInt(id); });
        codec::DataInputStream in(c.waitFor(command).payload);
        return in.readByte();
    }

    // The friend list: (id, name, online) per row.
    struct Row {
        int32_t id;
        std::string name;
        bool online;
    };
    static std::vector<Row> friends(ScriptedClient& c) {
        c.send(29);
        codec::DataInputStream in(c.waitFor(29).payload);
        std::vector<Row> rows;
        // The answer carries no row count, so rows are read until the payload ends. Each row must
        // be consumed whole, the 20 bytes after the name included, or the next one would start at
        // the wrong place.
        while (in.available() > 0) {
            Row r;
            r.id = in.readInt();
            r.name = in.readUTF();
            in.readInt();    // coins
            in.readByte();   // class
            in.readShort();  // clan
            r.online = in.readByte() != 0;
            in.readByte();
            in.readByte();
            for (int i = 0; i < 5; ++i) in.readShort();
            rows.push_back(r);
        }
        return rows;
    }

    // Waits until the first friend of `c` shows offline (the server notices a closed connection
    // when it reads it).
    static bool waitOffline(ScriptedClient& c) {
        // Polls the list until a deadline on the steady clock, which a change of the system time
        // does not move. It looks at the first row alone, so the caller should have the awaited
        // player as the sole friend; an empty list counts as not yet offline.
        const auto deadline = std::chrono::steady_clock::now() + vk2test::kThreadWait;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto list = friends(c);
            if (!list.empty() && !list[0].online) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static void sendMessage(ScriptedClient& c, int32_t to, const std::string& text) {
        // Returns without waiting for an answer. A caller that needs the message to have been
        // handled must follow it with a request that is answered.
        c.send(5, [&](codec::DataOutputStream& o) {
            o.writeInt(to);
            o.writeUTF(text);
        });
    }

    fs::path dataDir;
    std::unique_ptr<GameServer> game;
};

TEST_F(GameServerSocialTest, FriendsAreFoundAddedListedWithTheirOnlineMarkAndRemoved) {
    auto alice = connect();
    auto bob = connect();
    const int32_t aliceId = enter(*alice, "Alice");
    const int32_t bobId = enter(*bob, "Bobby");

    // The search text is lower case and shorter than the name: "bob" has to find "Bobby".
    alice->send(36, [](codec::DataOutputStream& o) { o.writeUTF("bob"); });
    codec::DataInputStream found(alice->waitFor(36).payload);
    EXPECT_EQ(found.readInt(), bobId);
    EXPECT_EQ(found.readUTF(), "Bobby");
    EXPECT_EQ(found.available(), 0);

    EXPECT_EQ(friends(*alice).size(), 0u);
    EXPECT_EQ(friendAnswer(*alice, 32, bobId), SocialStore::kAdded);
    EXPECT_EQ(friendAnswer(*alice, 32, bobId), SocialStore::kRefused);    // already there
    EXPECT_EQ(friendAnswer(*alice, 32, aliceId), SocialStore::kRefused);  // himself
    EXPECT_EQ(friendAnswer(*alice, 32, 999999), SocialStore::kRefused);   // no such account
    auto list = friends(*alice);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, bobId);
    EXPECT_EQ(list[0].name, "Bobby");
    EXPECT_TRUE(list[0].online);
    EXPECT_EQ(friends(*bob).size(), 0u) << "friendship is one-way";

    // This closes the client's end; the server learns of it later, so the offline mark is polled
    // for and not checked at once.
    bob.reset();
    EXPECT_TRUE(waitOffline(*alice));

    EXPECT_EQ(friendAnswer(*alice, 33, bobId), 0);
    EXPECT_EQ(friendAnswer(*alice, 33, bobId), 1);
    EXPECT_TRUE(friends(*alice).empty());
}

TEST_F(GameServerSocialTest, PrivateMessagesGoStraightToAnOnlinePlayerAndWaitForAnOfflineOneAcrossARestart) {
    dataDir = freshDir("messages");
    // Replaces the server from SetUp, which has no data folder. It comes before the clients
    // connect, since they would lose their connection with the old server.
    startServer();
    auto alice = connect();
    auto bob = connect();
    const int32_t aliceId = enter(*alice, "Alice");
    const int32_t bobId = enter(*bob, "Bobby");

    sendMessage(*alice, bobId, "Chào Bobby!");
    codec::DataInputStream now(bob->waitFor(5).payload);
    EXPECT_EQ(now.readInt(), aliceId);
    EXPECT_EQ(now.readUTF(), "Alice");
    EXPECT_EQ(now.readUTF(), "Chào Bobby!");

    // Bobby must be on Alice's list for waitOffline to see him. Without that wait the next
    // messages could still be sent to his closing connection and not be held.
    ASSERT_EQ(friendAnswer(*alice, 32, bobId), SocialStore::kAdded);
    bob.reset();
    ASSERT_TRUE(waitOffline(*alice));
    sendMessage(*alice, bobId, "một");
    // The tab and the line break must come back unchanged from storage.
    sendMessage(*alice, bobId, "hai\tba\nbốn");
    friends(*alice);  // a round trip: both messages are in the store
    alice.reset();

    const fs::path file = dataDir / localserver::AccountStore::kDatabaseFile;
    ASSERT_TRUE(fs::exists(file));
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask leaves the permission bits: read and write for
    // the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    startServer();
    auto back = connect();
    // Logs in without registering, so the account itself must have come back from the database.
    // The held messages then arrive unasked, in the order they were sent.
    enter(*back, "Bobby", true);
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        codec::DataInputStream in(back->waitFor(5).payload);
        EXPECT_EQ(in.readInt(), aliceId);
        EXPECT_EQ(in.readUTF(), "Alice");
        texts.push_back(in.readUTF());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"một", "hai\tba\nbốn"}));
    // Handed over once: the next login finds none, and the friend made before the restart stays.
    back.reset();
    startServer();
    auto again = connect();
    enter(*again, "Alice", true);
    ASSERT_EQ(friends(*again).size(), 1u);
    for (const auto& f : again->skipped) EXPECT_NE(f.command, 5);
}

TEST_F(GameServerSocialTest, LeaderboardsRankTheAccountsAndPagesOutsideTheListAreEmpty) {
    auto a = connect();
    auto b = connect();
    enter(*a, "Alice");
    enter(*b, "Bobby");
    // Asks for one page of a leaderboard. Kind -1 asks for the names of the leaderboards in place
    // of a page.
    auto ask = [&](int8_t kind, int8_t page) {
        a->send(-14, [&](codec::DataOutputStream& o) {
            o.writeByte(kind);
            o.writeByte(page);
        });
        return a->waitFor(-14).payload;
    };

    codec::DataInputStream kinds(ask(-1, 0));
    EXPECT_EQ(kinds.readByte(), -1);
    ASSERT_EQ(kinds.readByte(), 5);
    EXPECT_EQ(kinds.readUTF(), "Cao thủ");

    codec::DataInputStream page(ask(1, 0));
    EXPECT_EQ(page.readByte(), 1);
    EXPECT_EQ(page.readByte(), 0);
    EXPECT_EQ(page.readUTF(), "Xu");
    std::vector<std::string> names;
    std::vector<int> places;
    // As in the friend list, no count is sent: the rows run to the end of the payload, and every
    // field must be read to reach the next row.
    while (page.available() > 0) {
        page.readInt();
        names.push_back(page.readUTF());
        page.readByte();
        page.readShort();
        page.readByte();
        page.readByte();
        // The place is one byte, read as unsigned so that a place above 127 would not turn
        // negative.
        places.push_back(page.readUnsignedByte());
        for (int i = 0; i < 5; ++i) page.readShort();
        EXPECT_NE(page.readUTF().find("Xu"), std::string::npos);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bobby"}));  // equal coins: name order kept
    EXPECT_EQ(places, (std::vector<int>{1, 2}));

    // One page before the first and one past the two accounts. The answer still has its heading,
    // with the asked page number echoed, but no rows. The casts give both list elements the same
    // type, which the loop's braces need.
    for (int8_t p : {int8_t(-1), int8_t(5)}) {
        codec::DataInputStream empty(ask(0, p));
        empty.readByte();
        EXPECT_EQ(empty.readByte(), p);
        empty.readUTF();
        EXPECT_EQ(empty.available(), 0) << "page " << int(p);
    }
}

TEST_F(GameServerSocialTest, TheInvitationListHoldsTheOtherOnlinePlayersWhoCanBeInvitedToTheBoard) {
    auto a = connect();
    auto b = connect();
    enter(*a, "Alice");
    const int32_t bobId = enter(*b, "Bobby");
    // The boolean picks the request: true asks for the list, with -1 in the id field, and false
    // invites the player whose id follows.
    a->send(78, [](codec::DataOutputStream& o) {
        o.writeBoolean(true);
        o.writeInt(-1);
    });
    codec::DataInputStream in(a->waitFor(78).payload);
    EXPECT_TRUE(in.readBoolean());
    // Two players are online but one row is expected, because the asking player is left out.
    ASSERT_EQ(in.readByte(), 1);
    EXPECT_EQ(in.readUTF(), "Bobby");
    EXPECT_EQ(in.readInt(), bobId);

    // An invitation needs a board to invite to; then the invited player hears where it is.
    auto invite = [&] {
        a->send(78, [&](codec::DataOutputStream& o) {
            o.writeBoolean(false);
            o.writeInt(bobId);
        });
    };
    // Alice has no board yet, so this one must bring Bobby nothing. All three requests go over her
    // one connection and so reach the server in the order written here.
    invite();
    a->send(28, [](codec::DataOutputStream& o) { o.writeByte(0); });  // any free board
    invite();
    codec::DataInputStream got(b->waitFor(78).payload);
    EXPECT_FALSE(got.readBoolean());
    EXPECT_EQ(got.readUTF(), "Alice mời bạn vào chơi.");
    got.readByte();
    got.readByte();
    got.readUTF();
    EXPECT_EQ(got.available(), 0);
    for (const auto& f : b->skipped) EXPECT_NE(f.command, 78) << "no invitation before Alice sat down";
}

TEST_F(GameServerSocialTest, TrainingGivesAMapThenAStartWithTwoCombatantsOnTheGround) {
    auto c = connect();
    enter(*c, "Alice");
    c->send(83, [](codec::DataOutputStream& o) { o.writeByte(0); });  // before the map: ignored
    c->send(-6);
    codec::DataInputStream map(c->waitFor(-6).payload);
    map.readByte();
    c->send(83, [](codec::DataOutputStream& o) { o.writeByte(0); });
    codec::DataInputStream start(c->waitFor(20).payload);
    for (int i = 0; i < 5; ++i) start.readShort();  // the target's outfit
    start.readByte();
    EXPECT_GT(start.readByte(), 0);  // turn time
    start.readUnsignedShort();
    // A taken seat has three shorts and an empty one a single -1, so the length depends on who is
    // seated: here 14 bytes of heading, 2 x 6 and 6 x 2 make 38.
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_GE(start.readShort(), 0);
        EXPECT_GT(start.readShort(), 0) << "standing on the ground, not at the top";
        EXPECT_GT(start.readShort(), 0);
    }
    for (int seat = 2; seat < 8; ++seat) EXPECT_EQ(start.readShort(), -1);
    EXPECT_EQ(start.available(), 0);
}

TEST(SocialStoreTest, KeepsFriendsAndHeldMessagesAcrossAReloadWithinItsLimits) {
    const fs::path dir = freshDir("store");
    {
        // The inner block destroys this store before the second one opens the folder, so what is
        // checked below was read back from disk.
        SocialStore s(dir);
        EXPECT_EQ(s.addFriend(1, 2), SocialStore::kAdded);
        // Friend 2 is already there, so kMaxFriends - 1 more fill the list exactly. They start at
        // 100 to leave 3 unused: adding 3 is then refused for the limit and not as a duplicate.
        for (int32_t id = 100; id < 100 + int32_t(SocialStore::kMaxFriends) - 1; ++id) s.addFriend(1, id);
        EXPECT_EQ(s.addFriend(1, 3), SocialStore::kFull);
        // The name holds a backslash and a tab, which must survive storage. The text is 10 bytes
        // too long and is cut to kMaxText.
        s.hold(2, {1, "A\\b\tc", std::string(SocialStore::kMaxText + 10, 'x')});
        // Five more than the limit, numbered from "0": "0" to "4" are dropped, so the first one
        // handed over is "5".
        for (size_t i = 0; i < SocialStore::kMaxHeld + 5; ++i) s.hold(3, {1, "A", std::to_string(i)});
    }
    SocialStore s(dir);
    EXPECT_EQ(s.friendsOf(1).size(), SocialStore::kMaxFriends);
    const auto two = s.takeHeld(2);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].fromName, "A\\b\tc");
    EXPECT_EQ(two[0].text.size(), SocialStore::kMaxText);
    const auto three = s.takeHeld(3);
    ASSERT_EQ(three.size(), SocialStore::kMaxHeld);
    EXPECT_EQ(three.front().text, "5") << "the oldest go first";
    EXPECT_TRUE(s.takeHeld(3).empty());
    // A multi-byte character is never cut in half.
    EXPECT_EQ(SocialStore::clip(std::string(SocialStore::kMaxText - 1, 'x') + "ă").size(), SocialStore::kMaxText - 1);
    fs::remove_all(dir);
}

// An earlier server's file comes in once, escapes undone, and is renamed aside; a line that does
// not read refuses the start naming the file and the line; a held message changed on disk refuses
// the start instead of reaching a player changed.
TEST(SocialStoreTest, AnEarlierServersFileIsImportedOnceAndDamageRefusesTheStart) {
    const fs::path dir = freshDir("import");
    // Writing a file does not create its folder, and social.txt must be there before the first
    // store opens.
    fs::create_directories(dir);
    // Real tabs separate the fields, while a tab, line break or backslash inside a field is
    // written as an escape. The name reads A, tab, b; the text reads x, line break, y, backslash,
    // z.
    const std::string text = "F\t1000\t1001\nM\t1001\t1000\tA\\tb\tx\\ny\\\\z\n";
    // Opens a store on the folder and returns the error text, or an empty string if it opened. A
    // successful call does the full start, import included, and closes the store again.
    auto refusal = [&] {
        try {
            SocialStore s(dir);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The third line lacks its second id. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before the store reads it.
    std::ofstream(dir / "social.txt") << text << "F\t1000\n";
    EXPECT_NE(refusal().find((dir / "social.txt").string() + " line 3:"), std::string::npos) << refusal();

    // The same two good lines without the bad one. The refused start must not have marked the
    // import as done, or this file would not be taken in now.
    std::ofstream(dir / "social.txt", std::ios::trunc) << text;
    {
        SocialStore s(dir);
        ASSERT_EQ(s.startNotes().size(), 1u);
        EXPECT_NE(s.startNotes()[0].find("social.txt.imported"), std::string::npos) << s.startNotes()[0];
        EXPECT_EQ(s.friendsOf(1000), std::vector<int32_t>{1001});
    }
    EXPECT_FALSE(fs::exists(dir / "social.txt"));
    // A new file under the old name with a different friend: 1002 would show up in the list if it
    // were imported again.
    std::ofstream(dir / "social.txt") << "F\t1000\t1002\n";
    {
        SocialStore s(dir);
        EXPECT_EQ(s.friendsOf(1000), std::vector<int32_t>{1001}) << "not imported twice";
        EXPECT_NE(s.startNotes().at(0).find("imported earlier"), std::string::npos);
    }

    sqlite3* other = nullptr;
    // A second connection changes the row behind the store's back, while no store is open. The
    // imported message was never taken, so it is still there to be changed.
    ASSERT_EQ(sqlite3_open((dir / localserver::AccountStore::kDatabaseFile).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "UPDATE held SET text = 'x y z'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_NE(refusal().find("the held message"), std::string::npos) << refusal();
    fs::remove_all(dir);
}

}  // namespace
