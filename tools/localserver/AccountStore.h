#pragma once
// The local server's player accounts: registration, login, and each account's world (PlayerWorld:
// progress, classes, bag, outfits, battle items, VIP days, clan contribution, missions). With a data
// folder they are kept in its SQLite database (kDatabaseFile, readable by its owner only): one row
// per account, its world in one column, so that a change writes that account's row alone, in one
// transaction committed to disk before the change is reported done; a change whose commit fails is
// refused and the account stays as it was. Without a folder the database is in memory. Every row
// carries a checksum; a database the integrity check or a checksum finds damaged, or a row that does
// not read, is refused at start with a message naming the file and the account, never skipped.
// Account ids come from the database and are never handed out twice, even after an account is gone.
//
// A folder holding the text file of an earlier server (kOldFile) and no database yet has that file
// imported whole, once, at the first start (a line that does not read refuses the start, naming the
// file and the line); the file is then renamed aside (startNotes() says where). An account line
// without world lines gets the starter world.
//
// All accounts are also held in memory for reads. Passwords are kept only as PasswordHash texts.
// Names are unique without regard to ASCII case. Thread-safe: changes are made one at a time under
// one mutex, which also guards the database, and reads take a second mutex that a change holds only
// while a saved account takes its place, so that a read never waits for a commit; hashing runs
// outside both.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PlayerWorld.h"

namespace localserver {

class Database;

struct Account {
    int32_t id = 0;
    std::string name;
    std::string contact;
    std::string passwordHash;
    int64_t xu = 0;     // coins
    int64_t luong = 0;  // gold
    int8_t gun = 0;     // the character class in use
    int16_t clanId = 0;
    uint8_t level = 1;
    PlayerWorld world;
};

class AccountStore {
public:
    // The money a new account starts with, and the sample clan it joins.
    static constexpr int64_t kStartXu = 10000;
    static constexpr int64_t kStartLuong = 100;
    static constexpr int16_t kStartClan = 1;

    // The database of a data folder, and the text file of an earlier server.
    static constexpr const char* kDatabaseFile = "world.db";
    static constexpr const char* kOldFile = "accounts.txt";

    // Accounts in memory only when `dataDir` is empty; otherwise kept in its database (the folder
    // is made when missing). Throws std::runtime_error, naming the file and the place, when the
    // database or the file to import is damaged or cannot be read whole.
    explicit AccountStore(std::filesystem::path dataDir = {});
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Registers a new account; on refusal returns the reason to show the player.
    std::optional<std::string> registerAccount(const std::string& name, const std::string& contact,
                                               const std::string& password);
    // The account when the name and password match; nullopt otherwise.
    std::optional<Account> login(const std::string& name, const std::string& password) const;
    std::optional<Account> find(int32_t id) const;
    // Every account, in name order.
    std::vector<Account> all() const;
    // Replaces the password of the account when `oldPassword` is its password and the new one has
    // the length a registration asks for; on refusal returns the reason to show the player.
    std::optional<std::string> changePassword(int32_t id, const std::string& oldPassword,
                                              const std::string& newPassword);
    size_t size() const;
    // Adds `delta` coins to the account (never below 0) and saves it; the new amount, or nullopt for
    // an unknown id or a save that failed (nothing changed then).
    std::optional<int64_t> addXu(int32_t id, int64_t delta);
    // Takes `xu` coins and `luong` gold (both 0 or more) from the account in one step when it holds
    // both, and saves it: the account after paying, or nullopt when it is unknown, short of either,
    // or the save failed (nothing is taken then).
    std::optional<Account> spend(int32_t id, int64_t xu, int64_t luong);

    // One change of an account: `edit` works on a copy and returns a refusal to leave the account as
    // it was, or nullopt to keep the copy, which is then saved. The result holds the account after
    // the change (or as it stayed) and the refusal; a save that fails undoes the change and refuses.
    // `edit` runs while the store's changes wait for it and must not change the store.
    struct Change {
        std::optional<Account> account;  // nullopt for an unknown id
        std::optional<std::string> refusal;
        bool done() const { return account && !refusal; }
    };
    Change change(int32_t id, const std::function<std::optional<std::string>(Account&)>& edit);
    // Adds a battle's result in one change: the stake held for the battle given back (with a cup
    // won or lost; a gift of coins during a battle leaves it held), coins (never below 0), cups,
    // experience (levels and their points follow) and the battle and win counts of the missions;
    // a battle `fought` to its result (not left) gives its round of gift boxes. The account after
    // it, or nullopt for an unknown id or a save that failed (nothing changed then).
    std::optional<Account> addBattle(int32_t id, int64_t xu, int32_t cup, int32_t exp, bool fought);

    // Money arithmetic: `a` + `b` for non-negative amounts, saturating at the largest balance.
    static int64_t credit(int64_t a, int64_t b);
    // Experience added, with the levels and points it brings.
    static void addExp(Account& a, int64_t exp);

    // The database file accounts are kept in (empty when in memory only).
    std::filesystem::path file() const { return file_; }
    // What the start did that the server's operator should read (an import, a file renamed aside).
    const std::vector<std::string>& startNotes() const { return notes_; }
    // The text of a refused change whose save failed.
    static const char* notSavedText();

    // The text of a refused login: the same whether the name or the password was wrong.
    static const char* wrongLoginText();

private:
    static std::string key(const std::string& name);
    // The tables (made, with an earlier server's file imported, in one transaction when the
    // database is new), then every row read and checked into memory.
    void open(const std::filesystem::path& dataDir);
    void importOldFile(const std::filesystem::path& oldFile);
    void load();
    // With writeMutex_ held: the account's row written (a new one gets its id), in one committed
    // transaction; false when it was not.
    bool insert(Account& a);
    bool save(const Account& a);

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
    std::vector<std::string> notes_;
    std::mutex writeMutex_;
    mutable std::mutex mutex_;
    std::map<int32_t, Account> byId_;
    std::map<std::string, int32_t> idByKey_;
};

}  // namespace localserver
