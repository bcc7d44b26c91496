// The local server's accounts: registration rules, login, what the database keeps, a damaged
// database refused, and the text file of an earlier server imported once.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "AccountStore.h"
#include "PasswordHash.h"

namespace {

namespace fs = std::filesystem;
using localserver::Account;
using localserver::AccountStore;
using localserver::PlayerWorld;

class AccountFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vk2-accounts-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path db() const { return dir / AccountStore::kDatabaseFile; }
    std::string fileText(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeFile(const fs::path& file, const std::string& bytes) const {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Runs SQL on the database behind the store's back (another connection, as another program
    // would).
    void sql(const std::string& statements) const {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 10000);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(other, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(other);
    }
    // The refusal a store gives at start, or "" when it opened.
    std::string refusalAtStart() const {
        try {
            AccountStore store(dir);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir;
};

TEST(AccountStoreTest, RegistrationRulesAndLogin) {
    AccountStore store;
    ASSERT_EQ(store.registerAccount("Vorq", "a@b.vn", "secret1"), std::nullopt);
    struct Case {
        const char* name;
        const char* contact;
        const char* password;
    };
    // Each refused with a reason: taken (any ASCII case), too short, a space, a control
    // character, broken UTF-8, a short password, a contact with a tab.
    for (const Case& c :
         {Case{"vORQ", "", "secret2"}, Case{"ab", "", "secret2"}, Case{"a b c", "", "secret2"},
          Case{"abc\n", "", "secret2"}, Case{"abc\xC3", "", "secret2"}, Case{"Lina", "", "abc"},
          Case{"Lina", "x\ty", "secret2"}}) {
        SCOPED_TRACE(c.name);
        const auto reason = store.registerAccount(c.name, c.contact, c.password);
        ASSERT_TRUE(reason.has_value());
        EXPECT_FALSE(reason->empty());
    }
    EXPECT_EQ(store.size(), 1u);

    const auto a = store.login("vorq", "secret1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "Vorq");
    EXPECT_EQ(a->xu, AccountStore::kStartXu);
    EXPECT_EQ(store.find(a->id)->name, "Vorq");
    EXPECT_FALSE(store.login("Vorq", "secret2"));
    EXPECT_FALSE(store.login("Nobody", "secret1"));
    EXPECT_EQ(store.registerAccount("Thủy_Tề", "", "1234"), std::nullopt);  // Vietnamese names are fine
    EXPECT_TRUE(store.login("Thủy_Tề", "1234"));
}

TEST_F(AccountFolder, AccountsSurviveARestartAndTheFileHoldsNoPassword) {
    {
        AccountStore store(dir);
        ASSERT_EQ(store.registerAccount("Vorq", "0901234567", "hunter22"), std::nullopt);
        ASSERT_EQ(store.registerAccount("Lina", "", "pa55word"), std::nullopt);
        EXPECT_EQ(store.file(), db());
    }
    const std::string text = fileText(db());
    EXPECT_EQ(text.find("hunter22"), std::string::npos);
    EXPECT_EQ(text.find("pa55word"), std::string::npos);
    EXPECT_NE(text.find("$argon2"), std::string::npos);

    AccountStore again(dir);
    EXPECT_EQ(again.size(), 2u);
    const auto vorq = again.login("Vorq", "hunter22");
    ASSERT_TRUE(vorq);
    EXPECT_EQ(vorq->contact, "0901234567");
    EXPECT_FALSE(again.login("Lina", "hunter22"));
    // New ids continue after the loaded ones.
    ASSERT_EQ(again.registerAccount("Mai", "", "1234"), std::nullopt);
    EXPECT_GT(again.login("Mai", "1234")->id, std::max(vorq->id, again.login("Lina", "pa55word")->id));
}

// An earlier server's text file comes in whole at the first start, ids and worlds kept, and is
// renamed aside; the next start does not import it again, even when it is put back. A line that
// does not read refuses the start, naming the file and the line, and nothing is imported.
TEST_F(AccountFolder, AnEarlierServersFileIsImportedOnceAndALineThatDoesNotReadRefusesTheStart) {
    fs::create_directories(dir);
    const std::string hash = localserver::PasswordHash::make("1234");
    const std::string good = "14\tGood\t\t" + hash + "\t5\t6\t3\n" +       // an account of the first servers
                             "20\tWorld\t0901\t" + hash + "\t7\t8\t0\n" +  // one with its world
                             "+\tclanid\t4\n+\tprogress\t2500\t3\t1\t1\t2\t3\t4\t5\n+\tclasses\t1\t1001\n" +
                             "+\tpiece\t1000\t0\t0\t0\t-1\t0\n+\tmaterial\t2\t40\n";
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const std::vector<Case> bad = {
        {"garbage", good + "garbage\n", 8},
        {"no hash", good + "12\tNoHash\t\tplain-password\t1\t1\t0\n", 8},
        {"a class out of range", good + "13\tBadGun\t\t" + hash + "\t1\t1\t42\n", 8},
        {"a world line that does not read", good + "+\tpiece\t1001\t0\tx\n", 8},
        {"a world line first", "+\tclanid\t4\n" + good, 1},
        {"a second account with an id", good + "20\tOther\t\t" + hash + "\t1\t1\t0\n", 8},
        {"a second account with a name", good + "21\tgood\t\t" + hash + "\t1\t1\t0\n", 8},
        {"a cut line", good.substr(0, good.size() - 6) + "\n", 7},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(dir / "accounts.txt", c.text);
        const std::string refusal = refusalAtStart();
        EXPECT_NE(refusal.find((dir / "accounts.txt").string() + " line " + std::to_string(c.line) + ":"),
                  std::string::npos)
            << refusal;
        EXPECT_TRUE(fs::exists(dir / "accounts.txt")) << "left where it was";
    }

    fs::remove_all(dir);
    fs::create_directories(dir);
    writeFile(dir / "accounts.txt", good);
    {
        AccountStore store(dir);
        EXPECT_EQ(store.size(), 2u);
        const auto first = store.login("Good", "1234");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->id, 14);
        EXPECT_EQ(first->xu, 5);
        EXPECT_EQ(first->gun, 3);
        // A file of the first servers has no world: the starter one, with the class the account played.
        EXPECT_TRUE(first->world.owns(3));
        EXPECT_EQ(first->world.pieces.size(), 20u);
        const auto world = store.find(20);
        ASSERT_TRUE(world);
        EXPECT_EQ(world->contact, "0901");
        EXPECT_EQ(world->clanId, 4);
        EXPECT_EQ(world->level, 3);
        EXPECT_EQ(world->world.material(2), 40);
        EXPECT_EQ(world->world.items, PlayerWorld::starterItems());
        ASSERT_EQ(store.startNotes().size(), 1u);
        EXPECT_NE(store.startNotes()[0].find("imported 2 accounts"), std::string::npos)
            << store.startNotes()[0];
        EXPECT_NE(store.startNotes()[0].find("accounts.txt.imported"), std::string::npos)
            << store.startNotes()[0];
        // New ids continue after the imported ones.
        ASSERT_EQ(store.registerAccount("Mai", "", "1234"), std::nullopt);
        EXPECT_GT(store.login("Mai", "1234")->id, 20);
        ASSERT_TRUE(store
                        .change(14,
                                [](Account& a) -> std::optional<std::string> {
                                    a.xu = 77;
                                    return std::nullopt;
                                })
                        .done());
    }
    EXPECT_FALSE(fs::exists(dir / "accounts.txt"));
    EXPECT_EQ(fileText(dir / "accounts.txt.imported"), good);

    // Still there at the next start (a stop before the rename): not imported again, renamed aside.
    writeFile(dir / "accounts.txt", good);
    {
        AccountStore again(dir);
        EXPECT_EQ(again.size(), 3u);
        EXPECT_EQ(again.find(14)->xu, 77);
        ASSERT_EQ(again.startNotes().size(), 1u);
        EXPECT_NE(again.startNotes()[0].find("imported earlier"), std::string::npos) << again.startNotes()[0];
    }
    EXPECT_TRUE(fs::exists(dir / "accounts.txt.imported-2"));

    // A file that comes to a database made without it is not imported and left where it is.
    fs::remove_all(dir);
    { AccountStore fresh(dir); }
    writeFile(dir / "accounts.txt", good);
    AccountStore fresh(dir);
    EXPECT_EQ(fresh.size(), 0u);
    ASSERT_EQ(fresh.startNotes().size(), 1u);
    EXPECT_NE(fresh.startNotes()[0].find("was not imported"), std::string::npos) << fresh.startNotes()[0];
    EXPECT_TRUE(fs::exists(dir / "accounts.txt"));
}

}  // namespace

namespace {

// The database holds password hashes: readable by its owner only, whatever the file allowed
// before, and its write-ahead log too.
TEST_F(AccountFolder, TheDatabaseIsPrivate) {
    fs::create_directories(dir);
    { AccountStore store(dir); }
    fs::permissions(db(), fs::perms::all);
    AccountStore store(dir);
    ASSERT_EQ(store.registerAccount("Vorq", "", "hunter22"), std::nullopt);
    for (const fs::path& file : {db(), fs::path(db().string() + "-wal")}) {
        SCOPED_TRACE(file);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// A database cut short or with one byte changed is refused at start with a message that names
// the file, or (a byte no row uses) reads exactly as it was: no account is ever skipped or
// changed.
TEST_F(AccountFolder, ADamagedDatabaseIsRefusedAtStartAndNothingIsSilentlyLost) {
    std::vector<Account> before;
    {
        AccountStore store(dir);
        for (const char* name : {"Vorq", "Lina", "Mai", "Tuan", "Hoa"})
            ASSERT_EQ(store.registerAccount(name, "0901234567", "pw-1234"), std::nullopt);
        for (const Account& a : store.all())
            ASSERT_TRUE(store
                            .change(a.id,
                                    [](Account& x) -> std::optional<std::string> {
                                        x.xu += x.id;
                                        x.world.items[5] = 7;
                                        return std::nullopt;
                                    })
                            .done());
        before = store.all();
    }
    const std::string whole = fileText(db());
    ASSERT_GT(whole.size(), 4096u);
    auto same = [&](const AccountStore& store) {
        const std::vector<Account> now = store.all();
        if (now.size() != before.size()) return false;
        for (size_t i = 0; i < now.size(); ++i) {
            std::ostringstream a, b;
            now[i].world.writeLines(a);
            before[i].world.writeLines(b);
            if (now[i].id != before[i].id || now[i].name != before[i].name || now[i].xu != before[i].xu ||
                now[i].passwordHash != before[i].passwordHash || a.str() != b.str())
                return false;
        }
        return true;
    };

    // Cut at a page boundary and in the middle of a page.
    for (size_t size : {whole.size() / 2, whole.size() - 4096, whole.size() - 100, size_t(50)}) {
        SCOPED_TRACE(size);
        writeFile(db(), whole.substr(0, size));
        const std::string refusal = refusalAtStart();
        EXPECT_NE(refusal.find(db().string() + ": the database is damaged"), std::string::npos) << refusal;
    }

    std::mt19937 random(2026);
    int refused = 0;
    for (int flip = 0; flip < 60; ++flip) {
        std::string bytes = whole;
        // Bytes of the pages that hold the rows are hit more often: half the flips land past the
        // first page.
        const size_t at = flip % 2 ? random() % bytes.size() : 4096 + random() % (bytes.size() - 4096);
        bytes[at] = char(bytes[at] ^ (1 << (random() % 8)));
        writeFile(db(), bytes);
        SCOPED_TRACE("byte " + std::to_string(at));
        try {
            AccountStore store(dir);
            EXPECT_TRUE(same(store)) << "opened, with an account changed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(db().string() + ": ", 0), 0u) << e.what();
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

// Ids are the database's: one whose account is gone is never given to a new one, so nothing of
// the old account (friends, messages) passes to it.
TEST_F(AccountFolder, IdsAreNeverHandedOutTwice) {
    int32_t last = 0;
    {
        AccountStore store(dir);
        ASSERT_EQ(store.registerAccount("Vorq", "", "pw-1234"), std::nullopt);
        ASSERT_EQ(store.registerAccount("Lina", "", "pw-1234"), std::nullopt);
        last = store.login("Lina", "pw-1234")->id;
        EXPECT_EQ(store.login("Vorq", "pw-1234")->id, 1000);
    }
    sql("DELETE FROM accounts WHERE id = " + std::to_string(last));
    AccountStore store(dir);
    ASSERT_EQ(store.registerAccount("Mai", "", "pw-1234"), std::nullopt);
    EXPECT_GT(store.login("Mai", "pw-1234")->id, last);
}

// A change whose commit fails is refused and leaves the account as it was, in memory and on
// disk: registration, a change, spend(), addXu() and a battle's result all say so.
TEST_F(AccountFolder, AFailedSaveIsARefusalNeverADoneChange) {
    AccountStore store(dir);
    ASSERT_EQ(store.registerAccount("Vorq", "", "pw-1234"), std::nullopt);
    const int32_t id = store.login("Vorq", "pw-1234")->id;
    // Another program makes every write of the table fail, as a full disk would.
    sql("CREATE TRIGGER no_update BEFORE UPDATE ON accounts BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
        "CREATE TRIGGER no_insert BEFORE INSERT ON accounts BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    EXPECT_EQ(store.spend(id, 100, 0), std::nullopt);
    EXPECT_EQ(store.addXu(id, 100), std::nullopt);
    EXPECT_EQ(store.addBattle(id, 100, 1, 50, true), std::nullopt);
    const auto c = store.change(id, [](Account& a) -> std::optional<std::string> {
        a.luong = 0;
        return std::nullopt;
    });
    EXPECT_FALSE(c.done());
    EXPECT_EQ(c.refusal, std::string(AccountStore::notSavedText()));
    EXPECT_EQ(c.account->luong, AccountStore::kStartLuong);
    EXPECT_TRUE(store.registerAccount("Lina", "", "pw-1234").has_value());
    EXPECT_EQ(store.size(), 1u);
    EXPECT_TRUE(store.changePassword(id, "pw-1234", "pw-5678").has_value());
    EXPECT_EQ(store.find(id)->xu, AccountStore::kStartXu);
    sql("DROP TRIGGER no_update; DROP TRIGGER no_insert;");
    ASSERT_TRUE(store.spend(id, 100, 0));
    EXPECT_EQ(AccountStore(dir).find(id)->xu, AccountStore::kStartXu - 100);
}

}  // namespace

namespace {

// Each account's world survives a restart, line for line; a refused change leaves the account as
// it was, in memory and on disk; an account of an earlier file gets the starter world with the
// class it played.
TEST_F(AccountFolder, TheWorldIsKeptAcrossRestarts) {
    int32_t id = 0;
    {
        AccountStore store(dir);
        ASSERT_EQ(store.registerAccount("Vorq", "", "hunter22"), std::nullopt);
        id = store.login("Vorq", "hunter22")->id;
        const Account fresh = *store.find(id);
        EXPECT_EQ(fresh.clanId, AccountStore::kStartClan);
        EXPECT_TRUE(fresh.world.owns(0) && fresh.world.owns(2) && !fresh.world.owns(3));
        EXPECT_EQ(fresh.world.pieces.size(), 15u);
        // Class 1's wings: its fifth starter piece, the tenth key handed out.
        EXPECT_EQ(fresh.world.worn[1][4], PlayerWorld::kFirstKey + 9);

        const auto made = store.change(id, [](Account& a) -> std::optional<std::string> {
            a.luong = 7;
            a.gun = 5;
            a.world.unlock(5);
            a.world.addPiece(5, 0, 501, 1'800'000'000);
            a.world.addMaterial(2, 40);
            a.world.missions[3] = {5, true};
            a.world.usedCodes.insert("gift:VK2TANTHU");
            a.world.clanPurchases.push_back({1, 1'800'003'600});
            a.world.vipKey[5] = 99;  // names no piece: forgotten on loading
            a.world.items[7] = 12;
            a.world.autoFight.vip = true;
            a.world.autoFight.daysLeft = 37;
            a.world.autoFight.loadout[2] = 9;
            a.world.cardTopUps = {1'800'000'000, 1'800'000'100};
            AccountStore::addExp(a, 2500);
            return std::nullopt;
        });
        ASSERT_TRUE(made.done());
        EXPECT_EQ(made.account->level, 3);
        EXPECT_EQ(made.account->world.points, 5 + 2 * PlayerWorld::kPointsPerLevel);

        const auto refused = store.change(id, [](Account& a) -> std::optional<std::string> {
            a.luong = 0;
            a.world.pieces.clear();
            return "no";
        });
        EXPECT_FALSE(refused.done());
        EXPECT_EQ(refused.account->luong, 7);
    }
    AccountStore again(dir);
    const Account a = *again.find(id);
    EXPECT_EQ(again.login("Vorq", "hunter22")->id, id);
    EXPECT_EQ(a.luong, 7);
    EXPECT_EQ(a.gun, 5);
    EXPECT_EQ(a.level, 3);
    EXPECT_EQ(a.world.exp, 2500);
    EXPECT_TRUE(a.world.owns(5));
    ASSERT_EQ(a.world.pieces.size(), 21u);
    const auto* rented = a.world.piece(PlayerWorld::kFirstKey + 20);  // the 21st key handed out
    ASSERT_TRUE(rented);
    EXPECT_EQ(rented->id, 501);
    EXPECT_EQ(rented->expiry, 1'800'000'000);
    EXPECT_EQ(a.world.material(2), 41);
    EXPECT_TRUE(a.world.missions.at(3).taken);
    EXPECT_TRUE(a.world.usedCodes.count("gift:VK2TANTHU"));
    ASSERT_EQ(a.world.clanPurchases.size(), 1u);
    EXPECT_EQ(a.world.vipKey[5], -1);
    EXPECT_EQ(a.world.worn[5][0], PlayerWorld::kFirstKey + 15);  // class 5 outfit: keys 16 to 20
    EXPECT_EQ(a.world.items[7], 12);
    EXPECT_EQ(a.world.items[0], PlayerWorld::kMaxItems);
    EXPECT_TRUE(a.world.autoFight.vip);
    EXPECT_EQ(a.world.autoFight.daysLeft, 37);
    EXPECT_EQ(a.world.autoFight.loadout[2], 9);
    EXPECT_EQ(a.world.cardTopUps, (std::vector<int64_t>{1'800'000'000, 1'800'000'100}));
}

}  // namespace
