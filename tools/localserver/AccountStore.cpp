#include "AccountStore.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "PasswordHash.h"
#include "PrivateFile.h"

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
    if (!PasswordHash::verify(account->passwordHash, oldPassword)) return std::string("Mật khẩu cũ không đúng.");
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

std::optional<int64_t> AccountStore::addXu(int32_t id, int64_t delta) {
    std::lock_guard lock(mutex_);
    for (auto& [k, a] : byKey_)
        if (a.id == id) {
            // Money never goes below nothing, and a failed save only loses the change on disk.
            a.xu = delta < 0 && a.xu + delta < 0 ? 0 : a.xu + delta;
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
    while (std::getline(in, line)) {
        const auto f = splitTabs(line);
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
        byKey_[key(a.name)] = std::move(a);
    }
}

bool AccountStore::save() const {
    if (file_.empty()) return true;
    std::ostringstream text;
    for (const auto& [k, a] : byKey_)
        text << a.id << '\t' << a.name << '\t' << a.contact << '\t' << a.passwordHash << '\t' << a.xu << '\t'
             << a.luong << '\t' << int(a.gun) << '\n';
    // The file holds password hashes: readable by its owner only.
    return writePrivateFile(file_, text.str());
}

}  // namespace localserver
