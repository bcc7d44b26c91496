// The local server's accounts: registration rules, login, and what the account file keeps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AccountStore.h"
#include "PasswordHash.h"

namespace {

namespace fs = std::filesystem;
using localserver::AccountStore;

class AccountFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vk2-accounts-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string fileText() const {
        std::ifstream in(dir / "accounts.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    }
    const std::string text = fileText();
    EXPECT_EQ(text.find("hunter22"), std::string::npos);
    EXPECT_EQ(text.find("pa55word"), std::string::npos);
    EXPECT_NE(text.find("$argon2"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "accounts.txt.tmp"));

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

TEST_F(AccountFolder, MalformedLinesAreSkipped) {
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "accounts.txt");
        out << "garbage\n"
            << "12\tNoHash\t\tplain-password\t1\t1\t0\n"
            << "13\tBadGun\t\t" << localserver::PasswordHash::make("1234") << "\t1\t1\t42\n"
            << "14\tGood\t\t" << localserver::PasswordHash::make("1234") << "\t5\t6\t3\n";
    }
    AccountStore store(dir);
    EXPECT_EQ(store.size(), 1u);
    const auto good = store.login("Good", "1234");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->id, 14);
    EXPECT_EQ(good->xu, 5);
    EXPECT_EQ(good->gun, 3);
    // A file of an earlier server has no world: the starter one, with the class the account played.
    EXPECT_TRUE(good->world.owns(3));
    EXPECT_EQ(good->world.pieces.size(), 20u);
}

}  // namespace

namespace {

// The file holds password hashes: readable by its owner only, whatever the file it replaces
// allowed; a temporary file a cut-short save left behind is gone at the next start.
TEST_F(AccountFolder, TheFileIsPrivateAndALeftoverTemporaryFileGoes) {
    fs::create_directories(dir);
    std::ofstream(dir / "accounts.txt") << "";
    fs::permissions(dir / "accounts.txt", fs::perms::all);
    std::ofstream(dir / "accounts.txt.tmp") << "half a save";
    {
        AccountStore store(dir);
        EXPECT_FALSE(fs::exists(dir / "accounts.txt.tmp"));
        ASSERT_EQ(store.registerAccount("Vorq", "", "hunter22"), std::nullopt);
    }
    EXPECT_EQ(fs::status(dir / "accounts.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace

namespace {

using localserver::Account;
using localserver::PlayerWorld;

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
}

}  // namespace
