#include "SocialStore.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "PrivateFile.h"

namespace localserver {

namespace fs = std::filesystem;

namespace {

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

bool parseId(const std::string& text, int32_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

}  // namespace

SocialStore::SocialStore(fs::path dataDir) {
    if (dataDir.empty()) return;
    fs::create_directories(dataDir);
    file_ = dataDir / "social.txt";
    // A temporary file is left only by a save cut short; the file itself is still whole.
    std::error_code error;
    fs::remove(file_.string() + ".tmp", error);
    load();
}

std::string SocialStore::clip(const std::string& text) {
    if (text.size() <= kMaxText) return text;
    size_t end = kMaxText;
    // Back up to the first byte of a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

int8_t SocialStore::addFriend(int32_t owner, int32_t friendId) {
    if (owner == friendId || owner <= 0 || friendId <= 0) return kRefused;
    std::lock_guard lock(mutex_);
    auto& list = friends_[owner];
    if (list.count(friendId)) return kRefused;
    if (list.size() >= kMaxFriends) return kFull;
    list.insert(friendId);
    save();
    return kAdded;
}

bool SocialStore::removeFriend(int32_t owner, int32_t friendId) {
    std::lock_guard lock(mutex_);
    const auto it = friends_.find(owner);
    if (it == friends_.end() || it->second.erase(friendId) == 0) return false;
    if (it->second.empty()) friends_.erase(it);
    save();
    return true;
}

std::vector<int32_t> SocialStore::friendsOf(int32_t owner) const {
    std::lock_guard lock(mutex_);
    const auto it = friends_.find(owner);
    if (it == friends_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

void SocialStore::hold(int32_t to, HeldMessage message) {
    if (to <= 0) return;
    message.text = clip(message.text);
    std::lock_guard lock(mutex_);
    auto& box = held_[to];
    box.push_back(std::move(message));
    if (box.size() > kMaxHeld) box.erase(box.begin(), box.begin() + static_cast<long>(box.size() - kMaxHeld));
    save();
}

std::vector<HeldMessage> SocialStore::takeHeld(int32_t to) {
    std::lock_guard lock(mutex_);
    const auto it = held_.find(to);
    if (it == held_.end()) return {};
    std::vector<HeldMessage> box = std::move(it->second);
    held_.erase(it);
    save();
    return box;
}

void SocialStore::load() {
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
        const auto f = splitTabs(line);
        int32_t a = 0, b = 0;
        if (f.size() == 3 && f[0] == "F" && parseId(f[1], a) && parseId(f[2], b) && a != b) {
            if (friends_[a].size() < kMaxFriends) friends_[a].insert(b);
        } else if (f.size() == 5 && f[0] == "M" && parseId(f[1], a) && parseId(f[2], b)) {
            auto& box = held_[a];
            if (box.size() < kMaxHeld) box.push_back({b, unescape(f[3]), clip(unescape(f[4]))});
        }
    }
}

bool SocialStore::save() const {
    if (file_.empty()) return true;
    std::ostringstream text;
    for (const auto& [owner, list] : friends_)
        for (int32_t f : list) text << "F\t" << owner << '\t' << f << '\n';
    for (const auto& [to, box] : held_)
        for (const HeldMessage& m : box)
            text << "M\t" << to << '\t' << m.fromId << '\t' << escape(m.fromName) << '\t' << escape(m.text) << '\n';
    // Private messages: readable by the file's owner only.
    return writePrivateFile(file_, text.str());
}

}  // namespace localserver
