/*
 * Keeps the player accounts of the local server in an SQLite table and serves reads from copies
 * held in memory. At start the table is made, an older text file may be imported, and every row is
 * checked and loaded; a bad row or line throws, so the store is not built. Lookups take mutex_
 * briefly and hand out copies. Writes take writeMutex_ first and mutex_ inside it, save the row,
 * and put the new account in memory after the save succeeded, so memory does not run ahead of the
 * database. Each row carries a checksum over its other fields, which load compares.
 */
#include "AccountStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Database.h"
#include "PasswordHash.h"
#include "WorldRules.h"

namespace localserver {

namespace fs = std::filesystem;

namespace {

// Counts the characters of valid UTF-8 text; -1 when the text holds a control character, a tab
// or is not valid UTF-8 (none of which a name or contact may hold).
int printableLength(const std::string& text) {
    // n goes up once per lead byte, while i jumps over the whole sequence, so the result is in
    // characters and not bytes. Empty text gives 0.
    int n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte tell the length: 0xE1 >> 4 is 14, so "ế" (E1 BA BF) takes
        // three bytes and counts as one. A stray continuation byte such as 0xBA matches no case
        // and gives 0, which refuses the text.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test must come before the loop below, which reads text[i + k] up to the end
        // of the sequence.
        if (len == 0 || i + len > text.size()) return -1;
        if (len == 1 && (c < 0x20 || c == 0x7F)) return -1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return -1;
        i += len;
    }
    return n;
}

// An empty line gives no fields, so callers test for that before reading f[0]. Empty fields in the
// middle are kept ("a", tab, tab, "b" gives three), but an empty one after a last tab is dropped.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// True when the whole text is one number that fits T: "12x", " 12" and the empty text are refused,
// and so is "40000" for an int16_t.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The world as the lines kept in the row's world column; load reads them back and expects "+" as
// the first field of each.
std::string worldText(const PlayerWorld& world) {
    std::ostringstream out;
    world.writeLines(out);
    return out.str();
}

// The fields of an account's row as its checksum covers them.
std::string rowText(int64_t id, const std::string& key, const std::string& name, const std::string& contact,
                    const std::string& hash, int64_t xu, int64_t luong, int64_t gun, int64_t clan,
                    const std::string& world) {
    // The order and the tabs are part of the stored format: insert, save and the import write
    // checksums of this text and load computes it again, so any change here makes existing rows
    // fail to load.
    std::ostringstream out;
    out << id << '\t' << key << '\t' << name << '\t' << contact << '\t' << hash << '\t' << xu << '\t' << luong
        << '\t' << gun << '\t' << clan << '\t' << world;
    return out.str();
}

// What a loaded account derives from its world: the level, and only pieces and a class it has.
void settle(Account& a) {
    // Runs once the whole world has been read, since the level comes from its exp and the gun is
    // checked against what it owns. The level has no column of its own. A gun reset to 0 at load
    // reaches the row with the next save.
    a.world.forgetUnknownKeys();
    if (!a.world.owns(a.gun)) a.gun = 0;
    a.level = uint8_t(PlayerWorld::levelOf(a.world.exp));
}

}  // namespace

// With an empty path no directory is made and file_ stays empty. file_ must be set before open,
// which hands it to the database.
AccountStore::AccountStore(fs::path dataDir) {
    if (!dataDir.empty()) {
        fs::create_directories(dataDir);
        file_ = dataDir / kDatabaseFile;
    }
    open(dataDir);
}

// Defined here because destroying db_ needs the complete Database type, which this file includes.
AccountStore::~AccountStore() = default;

const char* AccountStore::wrongLoginText() {
    return "Sai tên đăng nhập hoặc mật khẩu.";
}

// Folds the ASCII capitals, so "Bob" and "BOB" share the key "bob". Bytes of longer UTF-8
// characters stay as they are, so "Đan" and "đan" are two different names.
std::string AccountStore::key(const std::string& name) {
    std::string k = name;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
}

// Returns the text of the refusal, or nullopt when the account is saved and can log in.
std::optional<std::string> AccountStore::registerAccount(const std::string& name, const std::string& contact,
                                                         const std::string& password) {
    // The limit is in characters; the -1 for unreadable text falls under 3 and is refused by the
    // same test.
    const int nameLength = printableLength(name);
    if (nameLength < 3 || nameLength > 20 || name.find(' ') != std::string::npos)
        return std::string("Tên nhân vật phải dài từ 3 đến 20 ký tự, không có dấu cách.");
    // An empty contact is allowed. The limit of 64 counts bytes here, as do the password limits
    // below.
    if (printableLength(contact) < 0 || contact.size() > 64)
        return std::string("Email hoặc số điện thoại không hợp lệ.");
    if (password.size() < 4 || password.size() > 64)
        return std::string("Mật khẩu phải dài từ 4 đến 64 ký tự.");
    {
        // An early look that spares the costly hash for a taken name. The lock ends with this
        // block, so other players' reads do not wait for the hashing.
        std::lock_guard lock(mutex_);
        if (idByKey_.count(key(name))) return std::string("Tên nhân vật đã có người dùng.");
    }
    Account a;
    a.name = name;
    a.contact = contact;
    a.passwordHash = PasswordHash::make(password);
    a.xu = kStartXu;
    a.luong = kStartLuong;
    a.clanId = kStartClan;
    a.world = PlayerWorld::starter();
    // Held from the second check until the account is in memory, so two registrations of one name
    // cannot both pass.
    std::lock_guard write(writeMutex_);
    {
        // Checked again: another registration of the name may have finished while hashing.
        std::lock_guard lock(mutex_);
        if (idByKey_.count(key(name))) return std::string("Tên nhân vật đã có người dùng.");
    }
    // insert also fills in a.id, which both maps need below; when it fails, nothing in memory has
    // changed.
    if (!insert(a)) return std::string("Máy chủ không lưu được tài khoản, xin thử lại sau.");
    std::lock_guard lock(mutex_);
    idByKey_[key(name)] = a.id;
    byId_[a.id] = std::move(a);
    return std::nullopt;
}

std::optional<Account> AccountStore::login(const std::string& name, const std::string& password) const {
    std::optional<Account> a;
    {
        // The account is copied under the lock and the password verified after it, so a slow
        // verification holds up nobody else. The at() relies on every id in idByKey_ having its
        // entry in byId_.
        std::lock_guard lock(mutex_);
        const auto it = idByKey_.find(key(name));
        if (it == idByKey_.end()) return std::nullopt;
        a = byId_.at(it->second);
    }
    // A wrong password and an unknown name give the same empty answer, which goes with the single
    // text of wrongLoginText.
    if (!PasswordHash::verify(a->passwordHash, password)) return std::nullopt;
    return a;
}

std::optional<std::string> AccountStore::changePassword(int32_t id, const std::string& oldPassword,
                                                        const std::string& newPassword) {
    const auto account = find(id);
    if (!account) return std::string("Tài khoản không còn trên máy chủ.");
    if (!PasswordHash::verify(account->passwordHash, oldPassword))
        return std::string("Mật khẩu cũ không đúng.");
    if (newPassword.size() < 4 || newPassword.size() > 64)
        return std::string("Mật khẩu phải dài từ 4 đến 64 ký tự.");
    // Hashed before writeMutex_ is taken, so other writes do not wait for it.
    const std::string hash = PasswordHash::make(newPassword);
    std::lock_guard write(writeMutex_);
    // Read again under the write lock: the first copy may be stale after the hashing, and saving
    // it would undo coins or exp credited meanwhile.
    std::optional<Account> changed = find(id);
    if (!changed) return std::string("Tài khoản không còn trên máy chủ.");
    changed->passwordHash = hash;
    if (!save(*changed)) return std::string("Máy chủ không lưu được mật khẩu mới, xin thử lại sau.");
    std::lock_guard lock(mutex_);
    byId_[id] = std::move(*changed);
    return std::nullopt;
}

// Gives a copy, so later changes do not show in it and editing it changes nothing in the store.
std::optional<Account> AccountStore::find(int32_t id) const {
    std::lock_guard lock(mutex_);
    const auto it = byId_.find(id);
    if (it == byId_.end()) return std::nullopt;
    return it->second;
}

const char* AccountStore::notSavedText() {
    return "Máy chủ không lưu được thay đổi, xin thử lại sau.";
}

// Without the account the result holds just a text; after a refusal or a failed save it holds the
// unchanged account and a text; after success the new account and no text. The edit runs under
// writeMutex_ on a private copy, so it must not start another change of the store itself.
AccountStore::Change AccountStore::change(int32_t id,
                                          const std::function<std::optional<std::string>(Account&)>& edit) {
    // Changes wait for each other; reads wait only for the moment a saved change takes its place.
    std::lock_guard write(writeMutex_);
    const std::optional<Account> a = find(id);
    if (!a) return {std::nullopt, std::string("Tài khoản không còn trên máy chủ.")};
    Account copy = *a;
    if (auto refusal = edit(copy)) return {a, std::move(refusal)};
    // Who the account is never changes here.
    copy.id = a->id;
    // save writes neither name nor key but counts both in the checksum, so a name altered by the
    // edit would leave a row that load refuses. The contact is not put back, so an edit may change
    // it.
    copy.name = a->name;
    copy.passwordHash = a->passwordHash;
    if (!save(copy)) return {a, std::string(notSavedText())};
    std::lock_guard lock(mutex_);
    byId_[id] = copy;
    return {std::move(copy), std::nullopt};
}

// Adds without wrapping: INT64_MAX - 5 plus 10 stays at INT64_MAX, and the subtraction in the test
// cannot overflow because b is not negative here. A negative b adds nothing (50 and -10 give 50),
// and a negative a gives 0, so losses are handled by the callers.
int64_t AccountStore::credit(int64_t a, int64_t b) {
    if (a < 0 || b < 0) return std::max<int64_t>(a, 0);
    return a > INT64_MAX - b ? INT64_MAX : a + b;
}

void AccountStore::addExp(Account& a, int64_t exp) {
    PlayerWorld& w = a.world;
    const int32_t before = PlayerWorld::levelOf(w.exp);
    // Summed in 64 bits and then clamped, so a large gain stops at INT32_MAX and a loss stops at
    // 0.
    w.exp = int32_t(std::clamp<int64_t>(int64_t{w.exp} + exp, 0, INT32_MAX));
    const int32_t after = PlayerWorld::levelOf(w.exp);
    // Points come for each level gained: from level 3 to 5 gives twice kPointsPerLevel. A loss of
    // exp takes none back.
    if (after > before) w.points = credit(w.points, (after - before) * PlayerWorld::kPointsPerLevel);
    // The level does not fall here even when exp does; after a restart settle works it out from
    // exp alone.
    a.level = uint8_t(std::max(a.level, uint8_t(after)));
}

std::optional<Account> AccountStore::addBattle(int32_t id, int64_t xu, int32_t cup, int32_t exp,
                                               bool fought) {
    const Change c = change(id, [&](Account& a) -> std::optional<std::string> {
        // The result of a battle (a cup won or lost) gives back the stake held for it first.
        if (cup != 0) {
            // The stake goes back before a loss is taken. With 100 xu, a stake of 500 and a loss
            // of 300, this order leaves 300; the other way round the loss would stop at 0 and
            // leave 500. Setting the stake to 0 keeps it from being paid twice.
            a.xu = credit(a.xu, a.world.stakeHeld);
            a.world.stakeHeld = 0;
        }
        a.xu = xu < 0 ? std::max<int64_t>(0, a.xu + xu) : credit(a.xu, xu);
        a.world.cup = int32_t(std::clamp<int64_t>(int64_t{a.world.cup} + cup, 0, INT32_MAX));
        addExp(a, exp);
        // Each battle fought to its result brings gift boxes of its own; one left does not.
        if (fought && a.world.battlesFought < INT32_MAX) ++a.world.battlesFought;
        // A battle fought or left ends with a cup won or lost; a gift of coins alone is no battle.
        if (cup != 0)
            for (const WorldRules::Mission& m : WorldRules::missions())
                if (m.goal == WorldRules::Goal::Battles || (m.goal == WorldRules::Goal::Wins && cup > 0)) {
                    MissionState& s = a.world.missions[m.id];
                    // Stops at the required count: with 10 of 10 a further battle leaves 10. A
                    // lost cup counts for Battles missions, and Wins missions need a cup gained.
                    s.have = std::min(s.have + 1, m.require);
                }
        return std::nullopt;
    });
    if (!c.done()) return std::nullopt;
    return c.account;
}

std::optional<int64_t> AccountStore::addXu(int32_t id, int64_t delta) {
    // Money never goes below nothing nor wraps.
    const Change c = change(id, [delta](Account& a) -> std::optional<std::string> {
        // A loss larger than the balance leaves 0 (50 with -80), so the balance returned may
        // differ from the old one plus delta.
        a.xu = delta < 0 ? std::max<int64_t>(0, a.xu + delta) : credit(a.xu, delta);
        return std::nullopt;
    });
    if (!c.done()) return std::nullopt;
    return c.account->xu;
}

std::optional<Account> AccountStore::spend(int32_t id, int64_t xu, int64_t luong) {
    // A negative price would add money in the subtraction below.
    if (xu < 0 || luong < 0) return std::nullopt;
    const Change c = change(id, [xu, luong](Account& a) -> std::optional<std::string> {
        // Both prices are paid or neither. The word "short" just marks a refusal and reaches no
        // caller: they get nullopt, as they do for an unknown account or a failed save.
        if (a.xu < xu || a.luong < luong) return "short";
        a.xu -= xu;
        a.luong -= luong;
        return std::nullopt;
    });
    if (!c.done()) return std::nullopt;
    return c.account;
}

// Follows the order of idByKey_, and copies the whole list under one lock, so it shows a single
// moment of the store.
std::vector<Account> AccountStore::all() const {
    std::lock_guard lock(mutex_);
    std::vector<Account> list;
    list.reserve(byId_.size());
    for (const auto& [k, id] : idByKey_) list.push_back(byId_.at(id));
    return list;
}

size_t AccountStore::size() const {
    std::lock_guard lock(mutex_);
    return byId_.size();
}

void AccountStore::open(const fs::path& dataDir) {
    db_ = std::make_unique<Database>(file_);
    const fs::path oldFile = dataDir.empty() ? fs::path() : dataDir / kOldFile;
    // Ids of a new database start at 1000.
    const bool imported = db_->makeTables(
        "accounts", "accounts",
        "CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL UNIQUE,"
        " name TEXT NOT NULL, contact TEXT NOT NULL, hash TEXT NOT NULL, xu INTEGER NOT NULL,"
        " luong INTEGER NOT NULL, gun INTEGER NOT NULL, clan INTEGER NOT NULL, world TEXT NOT NULL,"
        " crc INTEGER NOT NULL);",
        "INSERT INTO sqlite_sequence(name, seq) VALUES('accounts', 999);", oldFile,
        [&] { importOldFile(oldFile); });
    // Comes after the import, so imported accounts pass the same checks as stored ones, and before
    // the note, which counts the loaded accounts.
    load();
    if (auto note = db_->oldFileNote("accounts", oldFile, imported,
                                     std::to_string(byId_.size()) + " accounts", "the accounts"))
        notes_.push_back(*note);
}

// Reads and checks the whole file in memory first and writes rows afterwards, so a bad line throws
// before the first insert.
void AccountStore::importOldFile(const fs::path& oldFile) {
    std::ifstream in(oldFile, std::ios::binary);
    if (!in)
        throw std::runtime_error(oldFile.string() + ": cannot be read; the server does not start without it");
    std::vector<Account> accounts;
    std::map<std::string, int32_t> names;
    std::set<int32_t> ids;
    bool withWorld = false;
    auto refuse = [&](int line, const std::string& what) {
        return std::runtime_error(oldFile.string() + " line " + std::to_string(line) + ": " + what +
                                  "; nothing was imported and the server does not start. Mend the line, or "
                                  "move the file aside to start with no accounts.");
    };
    // Completes the latest account once its world lines are all read, that is when the next
    // account line comes or the file ends. Before the first account it does nothing.
    auto finish = [&] {
        if (accounts.empty()) return;
        Account& a = accounts.back();
        if (!withWorld) {
            // An account of an earlier server still: the starter world, with the class it played.
            a.world = PlayerWorld::starter();
            // Must come before settle, which sets the gun to 0 when the world does not own it.
            a.world.unlock(a.gun);
            a.clanId = kStartClan;
        }
        settle(a);
    };
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto f = splitTabs(line);
        // A "+" line belongs to the account line above it. An empty line has no fields, goes on to
        // the account test below and is refused there.
        if (!f.empty() && f[0] == "+") {
            if (accounts.empty()) throw refuse(number, "a world line before any account");
            f.erase(f.begin());
            // The clan is a field of the account and not of its world, so this line is taken out
            // before readLine sees the rest.
            if (f.size() == 2 && f[0] == "clanid") {
                int16_t clan = 0;
                if (!parseNumber(f[1], clan) || clan < 0) throw refuse(number, "the clan does not read");
                accounts.back().clanId = clan;
                continue;
            }
            if (!accounts.back().world.readLine(f)) throw refuse(number, "the world line does not read");
            withWorld = true;
            continue;
        }
        finish();
        Account a;
        int gun = 0;
        // The fields are id, name, contact, hash, xu, luong and gun. The count is tested first
        // because the later tests index into f. The gun is read as an int and held to 0..9 before
        // it is narrowed. A name of one character passes here, though registration asks for three.
        if (f.size() != 7 || !parseNumber(f[0], a.id) || a.id < 1 || printableLength(f[1]) < 1 ||
            printableLength(f[2]) < 0 || !parseNumber(f[4], a.xu) || a.xu < 0 ||
            !parseNumber(f[5], a.luong) || a.luong < 0 || !parseNumber(f[6], gun) || gun < 0 || gun > 9 ||
            f[3].rfind("$argon2", 0) != 0)
            throw refuse(number, "the account line does not read");
        a.name = f[1];
        a.contact = f[2];
        a.passwordHash = f[3];
        a.gun = static_cast<int8_t>(gun);
        if (!ids.insert(a.id).second) throw refuse(number, "a second account with id " + f[0]);
        // Compared by key, so "Bob" and "bob" clash. Found here, the clash can be reported with
        // its line, before the table's UNIQUE column would refuse it.
        if (!names.emplace(key(a.name), a.id).second)
            throw refuse(number, "a second account named " + a.name);
        accounts.push_back(std::move(a));
        withWorld = false;
    }
    finish();
    // getline also stops on a read error; without this test the accounts read so far would be
    // imported as if they were the whole file.
    if (in.bad()) throw std::runtime_error(oldFile.string() + ": cannot be read whole");
    for (Account& a : accounts) {
        const std::string world = worldText(a.world);
        Database::Statement row(
            *db_,
            "INSERT INTO accounts(id, key, name, contact, hash, xu, luong, gun, clan, world, crc)"
            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        row.bind(1, a.id).bind(2, key(a.name)).bind(3, a.name).bind(4, a.contact).bind(5, a.passwordHash);
        row.bind(6, a.xu).bind(7, a.luong).bind(8, a.gun).bind(9, a.clanId).bind(10, world);
        // The id is already known from the file, so the checksum can go in with the row, unlike in
        // insert.
        row.bind(11, Database::checksum(rowText(a.id, key(a.name), a.name, a.contact, a.passwordHash, a.xu,
                                                a.luong, a.gun, a.clanId, world)));
        if (!row.run()) throw std::runtime_error(db_->failure("cannot be written"));
    }
}

// Fills the maps without a lock, as it runs inside the constructor before any other thread can
// hold the store. The first bad row throws and ends the start.
void AccountStore::load() {
    Database::Statement rows(
        *db_,
        "SELECT id, key, name, contact, hash, xu, luong, gun, clan, world, crc FROM accounts ORDER BY id");
    while (rows.step()) {
        const int64_t id = rows.integer(0);
        auto refuse = [&](const std::string& what) {
            return std::runtime_error(db_->damage("account " + std::to_string(id) + ": " + what));
        };
        // The columns are id, xu, luong, gun, clan and crc. SQLite lets an INTEGER column hold
        // text and would quietly read it as a number, so the stored type is tested first.
        for (int column : {0, 5, 6, 7, 8, 10})
            if (!rows.isInteger(column)) throw refuse("a number that is not one");
        const std::string k = rows.text(1), name = rows.text(2), contact = rows.text(3), hash = rows.text(4),
                          world = rows.text(9);
        const int64_t xu = rows.integer(5), luong = rows.integer(6), gun = rows.integer(7),
                      clan = rows.integer(8);
        if (rows.integer(10) !=
            Database::checksum(rowText(id, k, name, contact, hash, xu, luong, gun, clan, world)))
            throw refuse("its checksum does not match");
        // Holds every number to the range of its field before the narrowing casts below, so an id
        // of 2^32 + 1 is refused instead of becoming 1. The key must match the name, or lookups by
        // name would miss the account.
        if (id < 1 || id > INT32_MAX || k != key(name) || printableLength(name) < 1 ||
            printableLength(contact) < 0 || hash.rfind("$argon2", 0) != 0 || xu < 0 || luong < 0 || gun < 0 ||
            gun > 9 || clan < 0 || clan > INT16_MAX)
            throw refuse("a field out of its range");
        Account a;
        a.id = int32_t(id);
        a.name = name;
        a.contact = contact;
        a.passwordHash = hash;
        a.xu = xu;
        a.luong = luong;
        a.gun = int8_t(gun);
        a.clanId = int16_t(clan);
        // Starts from a plain world and not from starter(), so the lines of the row alone say what
        // the player has.
        a.world = PlayerWorld();
        std::istringstream lines(world);
        std::string line;
        for (int n = 1; std::getline(lines, line); ++n) {
            auto f = splitTabs(line);
            // The order matters: the empty test guards f[0], and the comma expression drops the
            // "+" before readLine gets the remaining fields.
            if (f.empty() || f[0] != "+" || (f.erase(f.begin()), !a.world.readLine(f)))
                throw refuse("world line " + std::to_string(n) + " does not read");
        }
        settle(a);
        idByKey_[k] = a.id;
        byId_[a.id] = std::move(a);
    }
}

// The caller holds writeMutex_. The checksum covers the id, which the database gives out at the
// insert, so the row goes in with crc 0 and gets its real checksum in the same transaction.
bool AccountStore::insert(Account& a) {
    const std::string k = key(a.name), world = worldText(a.world);
    try {
        Database::Transaction t(*db_);
        Database::Statement row(
            *db_,
            "INSERT INTO accounts(key, name, contact, hash, xu, luong, gun, clan, world, crc)"
            " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        row.bind(1, k)
            .bind(2, a.name)
            .bind(3, a.contact)
            .bind(4, a.passwordHash)
            .bind(5, a.xu)
            .bind(6, a.luong);
        row.bind(7, a.gun).bind(8, a.clanId).bind(9, world);
        if (!t.began() || !row.run()) return false;
        // SQLite keeps this per connection, so it must be read before any other insert on this
        // one.
        const int64_t id = sqlite3_last_insert_rowid(db_->handle());
        if (id > INT32_MAX) return false;
        Database::Statement sum(*db_, "UPDATE accounts SET crc = ? WHERE id = ?");
        sum.bind(1, Database::checksum(rowText(id, k, a.name, a.contact, a.passwordHash, a.xu, a.luong, a.gun,
                                               a.clanId, world)));
        if (!sum.bind(2, id).run() || !t.commit()) return false;
        // Set after the commit, so a failed insert leaves the caller's account without a new id.
        a.id = int32_t(id);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool AccountStore::save(const Account& a) {
    const std::string k = key(a.name), world = worldText(a.world);
    try {
        Database::Transaction t(*db_);
        Database::Statement row(
            *db_,
            "UPDATE accounts SET contact = ?, hash = ?, xu = ?, luong = ?, gun = ?, clan = ?, world = ?,"
            " crc = ? WHERE id = ?");
        row.bind(1, a.contact).bind(2, a.passwordHash).bind(3, a.xu).bind(4, a.luong).bind(5, a.gun);
        row.bind(6, a.clanId).bind(7, world);
        row.bind(8, Database::checksum(rowText(a.id, k, a.name, a.contact, a.passwordHash, a.xu, a.luong,
                                               a.gun, a.clanId, world)));
        // An UPDATE that matches no row still runs without an error, so the count of changed rows
        // must be 1 before the commit; a missing account is thus reported as not saved.
        return t.began() && row.bind(9, a.id).run() && sqlite3_changes(db_->handle()) == 1 && t.commit();
    } catch (const std::runtime_error&) {
        // A database exception becomes a plain false, which the callers turn into a refusal text
        // for the player.
        return false;
    }
}

}  // namespace localserver
