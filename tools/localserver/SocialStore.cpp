/*
 * Keeps friend lists and held messages in two maps that mirror two database tables, so lookups
 * read memory while a change goes to the database first. Construction opens the database, creates
 * the tables or imports the old text file, then loads the rows into the maps. After that a change
 * takes the mutex, commits a transaction and touches the map only once the commit has succeeded,
 * so a failed write leaves the map as it was. A row carries a checksum over the tab-joined text of
 * its columns, built by the same helpers for saving, importing and loading.
 */
#include "SocialStore.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "AccountStore.h"
#include "Database.h"

namespace localserver {

namespace fs = std::filesystem;

namespace {

// Output holds no raw tab or line break, so escaped fields can be joined with tabs and split again
// without ambiguity. The backslash is doubled so that a typed backslash followed by t does not
// come back as a tab.
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Inverse of escape(). An unknown escape yields the character after the backslash, which is also
// how a doubled backslash becomes a single one.
std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it stands.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The text a friend row's checksum covers. Changing its form makes load() reject rows already
// stored. The ids are 64-bit so that load() can pass column values before it has checked their
// range.
std::string friendRow(int64_t owner, int64_t friendId) {
    return std::to_string(owner) + '\t' + std::to_string(friendId);
}

// The same for a held message. Name and text are escaped so that moving a tab from one field to
// the other cannot give the same string.
std::string heldRow(int64_t to, int64_t from, const std::string& name, const std::string& text) {
    return std::to_string(to) + '\t' + std::to_string(from) + '\t' + escape(name) + '\t' + escape(text);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    // getline() yields no field after a final tab, so an empty last one is added here: a message
    // line with empty text still splits into five fields, not four.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Takes a whole decimal number from 1 to INT32_MAX: "12x" stops before the end of the text, "0"
// and "-3" fail the sign test, and a number too large sets ec.
bool parseId(const std::string& text, int32_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

}  // namespace

SocialStore::SocialStore(fs::path dataDir) {
    // With no folder, file_ stays empty and the store still works through a Database opened on
    // that empty path.
    if (!dataDir.empty()) {
        fs::create_directories(dataDir);
        file_ = dataDir / AccountStore::kDatabaseFile;
    }
    open(dataDir);
}

SocialStore::~SocialStore() = default;

// text[end] is the first byte cut off. If it continues a character, the cut moves back to that
// character's first byte: a three-byte character at bytes 499 to 501 is dropped whole, leaving 499
// bytes.
std::string SocialStore::clip(const std::string& text) {
    if (text.size() <= kMaxText) return text;
    size_t end = kMaxText;
    // Back up to the first byte of a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Friendship is one-way here: only the owner's list changes. The lock spans the checks and the
// commit, so two calls cannot both take the last free place.
int8_t SocialStore::addFriend(int32_t owner, int32_t friendId) {
    if (owner == friendId || owner <= 0 || friendId <= 0) return kRefused;
    std::lock_guard lock(mutex_);
    const auto it = friends_.find(owner);
    // Tested before the limit, so asking again for a present friend gives kRefused even when the
    // list is full.
    if (it != friends_.end() && it->second.count(friendId)) return kRefused;
    if (it != friends_.end() && it->second.size() >= kMaxFriends) return kFull;
    try {
        Database::Transaction t(*db_);
        Database::Statement row(*db_, "INSERT INTO friends(owner, friend, crc) VALUES(?, ?, ?)");
        row.bind(1, owner).bind(2, friendId).bind(3, Database::checksum(friendRow(owner, friendId)));
        if (!t.began() || !row.run() || !t.commit()) return kRefused;
    } catch (const std::runtime_error&) {
        return kRefused;
    }
    // Reached only after the commit; this also creates the owner's set on his first friend.
    friends_[owner].insert(friendId);
    return kAdded;
}

bool SocialStore::removeFriend(int32_t owner, int32_t friendId) {
    std::lock_guard lock(mutex_);
    const auto it = friends_.find(owner);
    if (it == friends_.end() || !it->second.count(friendId)) return false;
    try {
        Database::Transaction t(*db_);
        Database::Statement row(*db_, "DELETE FROM friends WHERE owner = ? AND friend = ?");
        if (!t.began() || !row.bind(1, owner).bind(2, friendId).run() || !t.commit()) return false;
    } catch (const std::runtime_error&) {
        return false;
    }
    it->second.erase(friendId);
    // An owner without friends has no map entry, the same state load() produces, since it creates
    // entries only from rows.
    if (it->second.empty()) friends_.erase(it);
    return true;
}

std::vector<int32_t> SocialStore::friendsOf(int32_t owner) const {
    std::lock_guard lock(mutex_);
    const auto it = friends_.find(owner);
    if (it == friends_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

bool SocialStore::hold(int32_t to, HeldMessage message) {
    if (to <= 0) return false;
    // Clipped before the checksum is computed and the row is bound, so the database, the checksum
    // and the copy in memory agree on the text.
    message.text = clip(message.text);
    std::lock_guard lock(mutex_);
    try {
        Database::Transaction t(*db_);
        Database::Statement row(
            *db_, "INSERT INTO held(recipient, sender, sender_name, text, crc) VALUES(?, ?, ?, ?, ?)");
        row.bind(1, to).bind(2, message.fromId).bind(3, message.fromName).bind(4, message.text);
        row.bind(5, Database::checksum(heldRow(to, message.fromId, message.fromName, message.text)));
        // Only the newest kMaxHeld stay.
        Database::Statement trim(*db_,
                                 "DELETE FROM held WHERE recipient = ?1 AND id NOT IN"
                                 " (SELECT id FROM held WHERE recipient = ?1 ORDER BY id DESC LIMIT ?2)");
        // The trim runs after the insert in the same transaction, so the new row counts towards
        // the limit. AUTOINCREMENT ids only grow, so the highest ids are the newest messages.
        trim.bind(1, to).bind(2, int64_t(kMaxHeld));
        if (!t.began() || !row.run() || !trim.run() || !t.commit()) return false;
    } catch (const std::runtime_error&) {
        return false;
    }
    auto& box = held_[to];
    box.push_back(std::move(message));
    // The same trim in memory: the box is oldest first, so a box of 101 loses its first entry.
    if (box.size() > kMaxHeld) box.erase(box.begin(), box.begin() + static_cast<long>(box.size() - kMaxHeld));
    return true;
}

// Deletes the rows before handing anything over. When the delete cannot be committed the caller
// gets an empty list and the box stays in memory for a later call.
std::vector<HeldMessage> SocialStore::takeHeld(int32_t to) {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(to);
    if (it == held_.end()) return {};
    try {
        Database::Transaction t(*db_);
        Database::Statement rows(*db_, "DELETE FROM held WHERE recipient = ?");
        if (!t.began() || !rows.bind(1, to).run() || !t.commit()) return {};
    } catch (const std::runtime_error&) {
        return {};
    }
    std::vector<HeldMessage> box = std::move(it->second);
    held_.erase(it);
    return box;
}

// Tables and import come before load(), so imported rows pass the same checks as stored ones and
// reach the maps by the same path.
void SocialStore::open(const fs::path& dataDir) {
    db_ = std::make_unique<Database>(file_);
    const fs::path oldFile = dataDir.empty() ? fs::path() : dataDir / kOldFile;
    const bool imported = db_->makeTables(
        "social", "friends",
        "CREATE TABLE IF NOT EXISTS friends(owner INTEGER NOT NULL, friend INTEGER NOT NULL,"
        " crc INTEGER NOT NULL, PRIMARY KEY(owner, friend)) WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS friends_by_friend ON friends(friend, owner);"
        "CREATE TABLE IF NOT EXISTS held(id INTEGER PRIMARY KEY AUTOINCREMENT, recipient INTEGER NOT NULL,"
        " sender INTEGER NOT NULL, sender_name TEXT NOT NULL, text TEXT NOT NULL, crc INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS held_by_recipient ON held(recipient, id);",
        "", oldFile, [&] { importOldFile(oldFile); });
    load();
    if (auto note = db_->oldFileNote("social", oldFile, imported, "the friends and held messages",
                                     "the friends and held messages"))
        notes_.push_back(*note);
}

// Run by makeTables() as its import callback. It writes only to the database; the maps are filled
// later by load(). A line that fits neither form stops the import with an exception, a blank line
// included.
void SocialStore::importOldFile(const fs::path& oldFile) {
    std::ifstream in(oldFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(oldFile.string() + ": cannot be read; the server does not start without it");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto f = splitTabs(line);
        int32_t a = 0, b = 0;
        bool stored = false;
        // A repeated friend pair hits the primary key and is ignored, so duplicates in the old
        // file do no harm.
        if (f.size() == 3 && f[0] == "F" && parseId(f[1], a) && parseId(f[2], b) && a != b) {
            Database::Statement row(*db_,
                                    "INSERT OR IGNORE INTO friends(owner, friend, crc) VALUES(?, ?, ?)");
            stored = row.bind(1, a).bind(2, b).bind(3, Database::checksum(friendRow(a, b))).run();
        } else if (f.size() == 5 && f[0] == "M" && parseId(f[1], a) && parseId(f[2], b)) {
            const std::string name = unescape(f[3]), text = clip(unescape(f[4]));
            Database::Statement row(
                *db_, "INSERT INTO held(recipient, sender, sender_name, text, crc) VALUES(?, ?, ?, ?, ?)");
            row.bind(1, a).bind(2, b).bind(3, name).bind(4, text);
            stored = row.bind(5, Database::checksum(heldRow(a, b, name, text))).run();
        } else {
            throw std::runtime_error(
                oldFile.string() + " line " + std::to_string(number) +
                ": the line does not read; nothing was imported and the server does not start. "
                "Mend the line, or move the file aside to start with no friends and messages.");
        }
        if (!stored) throw std::runtime_error(db_->failure("cannot be written"));
    }
    // The loop ends both at the end of the file and on a read error; only bad() tells a partly
    // read file from a finished one.
    if (in.bad()) throw std::runtime_error(oldFile.string() + ": cannot be read whole");
}

// Fills the maps without taking the mutex, as it is called only while the store is being
// constructed. The first row that fails a check ends the start with an exception.
void SocialStore::load() {
    {
        Database::Statement rows(*db_, "SELECT owner, friend, crc FROM friends ORDER BY owner, friend");
        while (rows.step()) {
            const int64_t owner = rows.integer(0), friendId = rows.integer(1);
            // The type and range tests stand beside the checksum because the ids are narrowed to
            // 32 bits below.
            if (!rows.isInteger(0) || !rows.isInteger(1) || !rows.isInteger(2) ||
                rows.integer(2) != Database::checksum(friendRow(owner, friendId)) || owner < 1 ||
                owner > INT32_MAX || friendId < 1 || friendId > INT32_MAX)
                throw std::runtime_error(db_->damage("the friend row " + std::to_string(owner) + " " +
                                                     std::to_string(friendId) + " does not read"));
            friends_[int32_t(owner)].insert(int32_t(friendId));
        }
    }
    // Ordered by id so that each box comes out oldest first, which hold() relies on when it drops
    // from the front.
    Database::Statement rows(*db_,
                             "SELECT id, recipient, sender, sender_name, text, crc FROM held ORDER BY id");
    while (rows.step()) {
        const int64_t to = rows.integer(1), from = rows.integer(2);
        const std::string name = rows.text(3), text = rows.text(4);
        if (!rows.isInteger(1) || !rows.isInteger(2) || !rows.isInteger(5) ||
            rows.integer(5) != Database::checksum(heldRow(to, from, name, text)) || to < 1 ||
            to > INT32_MAX || from < INT32_MIN || from > INT32_MAX)
            throw std::runtime_error(
                db_->damage("the held message " + std::to_string(rows.integer(0)) + " does not read"));
        held_[int32_t(to)].push_back({int32_t(from), name, text});
    }
}

}  // namespace localserver
