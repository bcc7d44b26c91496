#include "AccountStore.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "PasswordHash.h"
#include "PrivateFile.h"
#include "WorldRules.h"

namespace localserver {

namespace fs = std::filesystem;

namespace {

// Counts the characters of valid UTF-8 text; -1 when the text holds a control character, a tab
// or is not valid UTF-8 (none of which a name or contact may hold).
int printableLength(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size()) return -1;
        if (len == 1 && (c < 0x20 || c == 0x7F)) return -1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return -1;
        i += len;
    }
    return n;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

AccountStore::AccountStore(fs::path dataDir) {
    if (dataDir.empty()) return;
    fs::create_directories(dataDir);
    file_ = dataDir / "accounts.txt";
    // A temporary file is left only by a save cut short; the file itself is still whole.
    std::error_code error;
    fs::remove(file_.string() + ".tmp", error);
    load();
}

const char* AccountStore::wrongLoginText() {
    return "Sai tên đăng nhập hoặc mật khẩu.";
}

std::string AccountStore::key(const std::string& name) {
    std::string k = name;
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return k;
}

std::optional<std::string> AccountStore::registerAccount(const std::string& name, const std::string& contact,
                                                         const std::string& password) {
    const int nameLength = printableLength(name);
    if (nameLength < 3 || nameLength > 20 || name.find(' ') != std::string::npos)
        return std::string("Tên nhân vật phải dài từ 3 đến 20 ký tự, không có dấu cách.");
    if (printableLength(contact) < 0 || contact.size() > 64)
        return std::string("Email hoặc số điện thoại không hợp lệ.");
    if (password.size() < 4 || password.size() > 64)
        return std::string("Mật khẩu phải dài từ 4 đến 64 ký tự.");
    {
        std::lock_guard lock(mutex_);
        if (byKey_.count(key(name))) return std::string("Tên nhân vật đã có người dùng.");
    }
    Account a;
    a.name = name;
    a.contact = contact;
    a.passwordHash = PasswordHash::make(password);
    a.xu = kStartXu;
    a.luong = kStartLuong;
    a.clanId = kStartClan;
    a.world = PlayerWorld::starter();
    std::lock_guard lock(mutex_);
    // Checked again: another registration of the name may have finished while hashing.
    if (byKey_.count(key(name))) return std::string("Tên nhân vật đã có người dùng.");
    a.id = nextId_++;
    byKey_[key(name)] = a;
    if (!save()) {
        byKey_.erase(key(name));
        return std::string("Máy chủ không lưu được tài khoản, xin thử lại sau.");
    }
    return std::nullopt;
}

std::optional<Account> AccountStore::login(const std::string& name, const std::string& password) const {
    std::optional<Account> a;
    {
        std::lock_guard lock(mutex_);
        const auto it = byKey_.find(key(name));
        if (it == byKey_.end()) return std::nullopt;
        a = it->second;
    }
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
    const std::string hash = PasswordHash::make(newPassword);
    std::lock_guard lock(mutex_);
    const auto it = byKey_.find(key(account->name));
    if (it == byKey_.end() || it->second.id != id) return std::string("Tài khoản không còn trên máy chủ.");
    const std::string previous = it->second.passwordHash;
    it->second.passwordHash = hash;
    if (!save()) {
        it->second.passwordHash = previous;
        return std::string("Máy chủ không lưu được mật khẩu mới, xin thử lại sau.");
    }
    return std::nullopt;
}

std::optional<Account> AccountStore::find(int32_t id) const {
    std::lock_guard lock(mutex_);
    for (const auto& [k, a] : byKey_)
        if (a.id == id) return a;
    return std::nullopt;
}

Account* AccountStore::byId(int32_t id) {
    for (auto& [k, a] : byKey_)
        if (a.id == id) return &a;
    return nullptr;
}

AccountStore::Change AccountStore::change(int32_t id,
                                          const std::function<std::optional<std::string>(Account&)>& edit) {
    std::lock_guard lock(mutex_);
    Account* a = byId(id);
    if (!a) return {std::nullopt, std::string("Tài khoản không còn trên máy chủ.")};
    Account copy = *a;
    if (auto refusal = edit(copy)) return {*a, std::move(refusal)};
    // Who the account is never changes here.
    copy.id = a->id;
    copy.name = a->name;
    copy.passwordHash = a->passwordHash;
    std::swap(*a, copy);
    if (!save()) {
        std::swap(*a, copy);
        return {*a, std::string("Máy chủ không lưu được thay đổi, xin thử lại sau.")};
    }
    return {*a, std::nullopt};
}

int64_t AccountStore::credit(int64_t a, int64_t b) {
    if (a < 0 || b < 0) return std::max<int64_t>(a, 0);
    return a > INT64_MAX - b ? INT64_MAX : a + b;
}

void AccountStore::addExp(Account& a, int64_t exp) {
    PlayerWorld& w = a.world;
    const int32_t before = PlayerWorld::levelOf(w.exp);
    w.exp = int32_t(std::clamp<int64_t>(int64_t{w.exp} + exp, 0, INT32_MAX));
    const int32_t after = PlayerWorld::levelOf(w.exp);
    if (after > before) w.points = credit(w.points, (after - before) * PlayerWorld::kPointsPerLevel);
    a.level = uint8_t(std::max(a.level, uint8_t(after)));
}

std::optional<Account> AccountStore::addBattle(int32_t id, int64_t xu, int32_t cup, int32_t exp) {
    const Change c = change(id, [&](Account& a) -> std::optional<std::string> {
        a.xu = xu < 0 ? std::max<int64_t>(0, a.xu + xu) : credit(a.xu, xu);
        a.world.cup = int32_t(std::clamp<int64_t>(int64_t{a.world.cup} + cup, 0, INT32_MAX));
        addExp(a, exp);
        // A battle fought ends with a cup won or lost; a gift of coins alone is no battle.
        if (cup != 0)
            for (const WorldRules::Mission& m : WorldRules::missions())
                if (m.goal == WorldRules::Goal::Battles || (m.goal == WorldRules::Goal::Wins && cup > 0)) {
                    MissionState& s = a.world.missions[m.id];
                    s.have = std::min(s.have + 1, m.require);
                }
        return std::nullopt;
    });
    return c.account;
}

std::optional<int64_t> AccountStore::addXu(int32_t id, int64_t delta) {
    std::lock_guard lock(mutex_);
    for (auto& [k, a] : byKey_)
        if (a.id == id) {
            // Money never goes below nothing nor wraps, and a failed save only loses the change on
            // disk.
            a.xu = delta < 0 ? std::max<int64_t>(0, a.xu + delta) : credit(a.xu, delta);
            save();
            return a.xu;
        }
    return std::nullopt;
}

std::optional<Account> AccountStore::spend(int32_t id, int64_t xu, int64_t luong) {
    if (xu < 0 || luong < 0) return std::nullopt;
    std::lock_guard lock(mutex_);
    for (auto& [k, a] : byKey_)
        if (a.id == id) {
            if (a.xu < xu || a.luong < luong) return std::nullopt;
            a.xu -= xu;
            a.luong -= luong;
            save();
            return a;
        }
    return std::nullopt;
}

std::vector<Account> AccountStore::all() const {
    std::lock_guard lock(mutex_);
    std::vector<Account> list;
    list.reserve(byKey_.size());
    for (const auto& [k, a] : byKey_) list.push_back(a);
    return list;
}

size_t AccountStore::size() const {
    std::lock_guard lock(mutex_);
    return byKey_.size();
}

void AccountStore::load() {
    std::ifstream in(file_);
    std::string line;
    // The account whose world lines follow, and whether any came.
    Account* current = nullptr;
    bool withWorld = false;
    auto finish = [&] {
        if (!current) return;
        if (!withWorld) {
            // An account of an earlier server: the starter world, with the class it played.
            current->world = PlayerWorld::starter();
            current->world.unlock(current->gun);
            current->clanId = kStartClan;
        }
        current->world.forgetUnknownKeys();
        if (!current->world.owns(current->gun)) current->gun = 0;
        current->level = uint8_t(PlayerWorld::levelOf(current->world.exp));
        current = nullptr;
    };
    while (std::getline(in, line)) {
        auto f = splitTabs(line);
        if (!f.empty() && f[0] == "+") {
            if (!current) continue;
            f.erase(f.begin());
            if (f.size() == 2 && f[0] == "clanid") {
                int16_t clan = 0;
                if (parseNumber(f[1], clan) && clan >= 0) current->clanId = clan;
                continue;
            }
            if (current->world.readLine(f)) withWorld = true;
            continue;
        }
        finish();
        Account a;
        int gun = 0;
        if (f.size() != 7 || !parseNumber(f[0], a.id) || printableLength(f[1]) < 1 ||
            !parseNumber(f[4], a.xu) || !parseNumber(f[5], a.luong) || !parseNumber(f[6], gun) || gun < 0 ||
            gun > 9 || f[3].rfind("$argon2", 0) != 0)
            continue;
        a.name = f[1];
        a.contact = f[2];
        a.passwordHash = f[3];
        a.gun = static_cast<int8_t>(gun);
        if (byKey_.count(key(a.name))) continue;
        nextId_ = std::max(nextId_, a.id + 1);
        const std::string k = key(a.name);
        byKey_[k] = std::move(a);
        current = &byKey_[k];
        withWorld = false;
    }
    finish();
}

bool AccountStore::save() const {
    if (file_.empty()) return true;
    std::ostringstream text;
    for (const auto& [k, a] : byKey_) {
        text << a.id << '\t' << a.name << '\t' << a.contact << '\t' << a.passwordHash << '\t' << a.xu << '\t'
             << a.luong << '\t' << int(a.gun) << '\n';
        text << "+\tclanid\t" << a.clanId << '\n';
        a.world.writeLines(text);
    }
    // The file holds password hashes: readable by its owner only.
    return writePrivateFile(file_, text.str());
}

}  // namespace localserver
