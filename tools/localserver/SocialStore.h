#pragma once
// The local server's friend lists and the private messages waiting for players who were offline
// when they were sent. Kept in memory; with a data folder also in "social.txt" there (private to
// its user), rewritten whole through a temporary file after every change so that a crash never
// leaves half a file. One line per entry, tab-separated:
//   F <owner id> <friend id>
//   M <recipient id> <sender id> <sender name> <text>
// with backslash, tab and line breaks of names and texts escaped. Thread-safe: one mutex guards
// everything.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace localserver {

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

    explicit SocialStore(std::filesystem::path dataDir = {});

    // Adds `friendId` to the friend list of `owner`: kAdded, kFull, or kRefused (himself, or already
    // there).
    int8_t addFriend(int32_t owner, int32_t friendId);
    // Removes a friend; false when he was not on the list.
    bool removeFriend(int32_t owner, int32_t friendId);
    std::vector<int32_t> friendsOf(int32_t owner) const;

    // Keeps a message for an offline player, and hands them all over (oldest first) at his login.
    void hold(int32_t to, HeldMessage message);
    std::vector<HeldMessage> takeHeld(int32_t to);

    std::filesystem::path file() const { return file_; }

    // Texts longer than kMaxText are cut at a character boundary.
    static std::string clip(const std::string& text);

private:
    void load();
    bool save() const;  // with mutex_ held

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<int32_t, std::set<int32_t>> friends_;
    std::map<int32_t, std::vector<HeldMessage>> held_;
};

}  // namespace localserver
