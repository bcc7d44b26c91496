#pragma once
// The local server's friend lists and the private messages waiting for players who were offline
// when they were sent. Held in memory for reads; with a data folder also kept in its database
// (AccountStore::kDatabaseFile, beside the accounts): each change is one transaction, committed
// before it is reported done, and a row that does not read or whose checksum does not match
// refuses the start. A folder holding the text file of an earlier server (kOldFile) and no social
// tables yet has it imported whole, once, and renamed aside; its lines are tab-separated:
//   F <owner id> <friend id>
//   M <recipient id> <sender id> <sender name> <text>
// with backslash, tab and line breaks of names and texts escaped. Thread-safe: one mutex guards
// everything.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace localserver {

class Database;

struct HeldMessage {
    int32_t fromId = 0;
    std::string fromName;
    std::string text;
};

class SocialStore {
public:
    // A friend list holds at most this many players; a player keeps at most this many messages
    // waiting (the oldest go first), each at most kMaxText bytes.
    static constexpr size_t kMaxFriends = 50;
    static constexpr size_t kMaxHeld = 100;
    static constexpr size_t kMaxText = 500;

    // The answers of an add-friend request, as the client reads them.
    static constexpr int8_t kAdded = 0;
    static constexpr int8_t kRefused = 1;
    static constexpr int8_t kFull = 2;

    static constexpr const char* kOldFile = "social.txt";

    // In memory only when `dataDir` is empty. Throws std::runtime_error, naming the file and the
    // place, when the database or the file to import is damaged or cannot be read whole.
    explicit SocialStore(std::filesystem::path dataDir = {});
    ~SocialStore();
    SocialStore(const SocialStore&) = delete;
    SocialStore& operator=(const SocialStore&) = delete;

    // Adds `friendId` to the friend list of `owner`: kAdded, kFull, or kRefused (himself, already
    // there, or the change could not be saved).
    int8_t addFriend(int32_t owner, int32_t friendId);
    // Removes a friend; false when he was not on the list or the change could not be saved.
    bool removeFriend(int32_t owner, int32_t friendId);
    std::vector<int32_t> friendsOf(int32_t owner) const;

    // Keeps a message for an offline player (false when it could not be saved), and hands them all
    // over (oldest first) at his login; messages whose removal could not be saved stay for the next
    // login, so none is handed over twice.
    bool hold(int32_t to, HeldMessage message);
    std::vector<HeldMessage> takeHeld(int32_t to);

    // The database file (empty when in memory only), and what the start did that the operator
    // should read.
    std::filesystem::path file() const { return file_; }
    const std::vector<std::string>& startNotes() const { return notes_; }

    // Texts longer than kMaxText are cut at a character boundary.
    static std::string clip(const std::string& text);

private:
    void open(const std::filesystem::path& dataDir);
    void importOldFile(const std::filesystem::path& oldFile);
    void load();

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
    std::vector<std::string> notes_;
    mutable std::mutex mutex_;
    std::map<int32_t, std::set<int32_t>> friends_;
    std::map<int32_t, std::vector<HeldMessage>> held_;
};

}  // namespace localserver
