#pragma once
// The local server's player accounts: registration, login and the profile a login answer shows.
// Accounts live in memory; with a data folder they are also kept in "accounts.txt" there, one
// line per account (id, name, contact, password hash, money, character, tab-separated), rewritten
// whole through a temporary file after each registration so that a crash never leaves half a
// file. Passwords are kept only as PasswordHash texts. Names are unique without regard to ASCII
// case. Thread-safe: one mutex guards the table; hashing runs outside it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
};

class AccountStore {
public:
    // The money a new account starts with.
    static constexpr int64_t kStartXu = 10000;
    static constexpr int64_t kStartLuong = 100;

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

    // The file accounts are kept in (empty when in memory only).
    std::filesystem::path file() const { return file_; }

    // The text of a refused login: the same whether the name or the password was wrong.
    static const char* wrongLoginText();

private:
    static std::string key(const std::string& name);
    void load();
    bool save() const;  // with mutex_ held; false when the file could not be written

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Account> byKey_;
    int32_t nextId_ = 1000;
};

}  // namespace localserver
