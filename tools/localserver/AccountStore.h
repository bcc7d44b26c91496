#pragma once
// The local server's player accounts: registration, login, and each account's world (PlayerWorld:
// progress, classes, bag, outfits, clan contribution, missions). Accounts live in memory; with a
// data folder they are also kept in "accounts.txt" there: one line per account (id, name, contact,
// password hash, money, character, tab-separated), each followed by its world's lines (which begin
// with "+"), the file rewritten whole through a temporary file after each change so that a crash
// never leaves half a file, readable by its owner only. An account line without world lines (a file
// of an earlier server) gets the starter world. Passwords are kept only as PasswordHash texts. Names
// are unique without regard to ASCII case. Thread-safe: one mutex guards the table; hashing runs
// outside it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PlayerWorld.h"

namespace localserver {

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

    // Accounts in memory only when `dataDir` is empty; otherwise loaded from and saved to its
    // "accounts.txt" (the folder is made when missing). Malformed lines of the file are skipped.
    explicit AccountStore(std::filesystem::path dataDir = {});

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
    // Adds `delta` coins to the account (never below 0) and keeps the file up to date; the new
    // amount, or nullopt for an unknown id.
    std::optional<int64_t> addXu(int32_t id, int64_t delta);
    // Takes `xu` coins and `luong` gold (both 0 or more) from the account in one step when it holds
    // both, and keeps the file up to date: the account after paying, or nullopt when it is unknown
    // or short of either.
    std::optional<Account> spend(int32_t id, int64_t xu, int64_t luong);

    // One change of an account: `edit` works on a copy and returns a refusal to leave the account as
    // it was, or nullopt to keep the copy, which is then saved. The result holds the account after
    // the change (or as it stayed) and the refusal; a save that fails undoes the change and refuses.
    // `edit` runs under the store's lock and must not call the store.
    struct Change {
        std::optional<Account> account;  // nullopt for an unknown id
        std::optional<std::string> refusal;
        bool done() const { return account && !refusal; }
    };
    Change change(int32_t id, const std::function<std::optional<std::string>(Account&)>& edit);
    // Adds a battle's result: coins (never below 0), cups, experience (levels and their points
    // follow) and the battle and win counts of the missions. The account after it.
    std::optional<Account> addBattle(int32_t id, int64_t xu, int32_t cup, int32_t exp);

    // Money arithmetic: `a` + `b` for non-negative amounts, saturating at the largest balance.
    static int64_t credit(int64_t a, int64_t b);
    // Experience added, with the levels and points it brings.
    static void addExp(Account& a, int64_t exp);

    // The file accounts are kept in (empty when in memory only).
    std::filesystem::path file() const { return file_; }

    // The text of a refused login: the same whether the name or the password was wrong.
    static const char* wrongLoginText();

private:
    static std::string key(const std::string& name);
    Account* byId(int32_t id);  // with mutex_ held
    void load();
    bool save() const;  // with mutex_ held; false when the file could not be written

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Account> byKey_;
    int32_t nextId_ = 1000;
};

}  // namespace localserver
