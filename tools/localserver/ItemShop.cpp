#include "ItemShop.h"

#include <algorithm>

#include "PayloadWriter.h"

namespace localserver {

namespace {

const char* const kNames[ItemShop::kKinds] = {
    "Phục hồi HP",  "Teleport",       "Bắn x2",          "Di chuyển x2",    "Tàng hình",       "Ngưng gió",
    "Bom phá đất",  "Lựu đạn",        "Bom hủy diệt",    "Tơ nhện",         "HP đồng đội",     "Đạn trái phá",
    "Túi đựng item 1", "Túi đựng item 2", "Túi đựng item 3", "Túi đựng item 4", "Đạn Lazer",   "Đạn vòi rồng",
    "Chuột gắn bom", "Tên lửa",       "Đạn xuyên đất",   "Sao băng",        "Mưa đạn",         "Khoang đất",
    "Tự sát",       "Bom mù",         "Khoang đất 2",    "UFO",             "Đóng băng",       "Khói độc",
    "Tơ nhện 2",    "Bom hẹn giờ",    "HP 50%",          "HD 100%",         "Vô hình",         "Ma cà rồng"};

bool isBag(int kind) {
    return kind >= 12 && kind <= 15;
}

}  // namespace

int32_t ItemShop::xuPrice(int kind) {
    if (kind < 0 || kind >= kKinds) return -1;
    if (kind <= 1) return 0;
    // The bags sell for gold only; the rest for both.
    return isBag(kind) ? -1 : 100 * (kind + 1);
}

int32_t ItemShop::luongPrice(int kind) {
    if (kind < 0 || kind >= kKinds) return -1;
    if (kind <= 1) return 0;
    return kind + 1;
}

std::string ItemShop::nameOf(int kind) {
    return kind >= 0 && kind < kKinds ? kNames[kind] : std::string();
}

ItemShop::Stock& ItemShop::stockLocked(int32_t playerId) {
    auto it = stock_.find(playerId);
    if (it != stock_.end()) return it->second;
    Stock s{};
    for (int k = 0; k < kKinds; ++k) s[size_t(k)] = k <= 1 ? 99 : (k < 4 || k == 12 || k == 13 ? 1 : 0);
    return stock_.emplace(playerId, s).first->second;
}

std::vector<uint8_t> ItemShop::stockMessage(const Stock& stock) {
    PayloadWriter w;
    w.intValue(kMaxCarry).intValue(kMaxBuy).byte(kKinds);
    for (int32_t n : stock) w.intValue(n);
    return w.bytes();
}

ItemShop::Stock ItemShop::stockOf(int32_t playerId) {
    std::lock_guard lock(mutex_);
    return stockLocked(playerId);
}

ItemShop::Quote ItemShop::quote(int32_t playerId, int8_t currency, int8_t kind, int32_t quantity) {
    Quote q;
    if (kind < 0 || kind >= kKinds || quantity < 1 || (currency != 0 && currency != 1)) {
        q.refusal = kNoItem;
        return q;
    }
    if (kind <= 1) {
        q.refusal = kFree;
        return q;
    }
    const int32_t unit = currency == 0 ? xuPrice(kind) : luongPrice(kind);
    if (unit < 0) {
        q.refusal = kNoItem;
        return q;
    }
    std::lock_guard lock(mutex_);
    const int32_t held = stockLocked(playerId)[size_t(kind)];
    if (quantity > kMaxBuy || held + int64_t(quantity) > kMaxCarry) {
        q.refusal = kFull;
        return q;
    }
    (currency == 0 ? q.xu : q.luong) = int64_t(unit) * quantity;
    return q;
}

int32_t ItemShop::add(int32_t playerId, int8_t kind, int32_t quantity) {
    if (kind < 0 || kind >= kKinds) return 0;
    std::lock_guard lock(mutex_);
    int32_t& n = stockLocked(playerId)[size_t(kind)];
    n = int32_t(std::clamp<int64_t>(int64_t(n) + quantity, 0, kMaxCarry));
    return n;
}

void ItemShop::use(int32_t playerId, int8_t kind, int32_t count) {
    if (kind < 0 || kind >= kKinds) return;
    std::lock_guard lock(mutex_);
    int32_t& n = stockLocked(playerId)[size_t(kind)];
    n = std::max(0, n - count);
}

ItemShop::AutoFight ItemShop::autoFightOf(int32_t playerId) {
    std::lock_guard lock(mutex_);
    return auto_[playerId];
}

void ItemShop::saveAutoFight(int32_t playerId, const std::vector<int8_t>& c) {
    if (c.size() < 14) return;
    std::lock_guard lock(mutex_);
    AutoFight& a = auto_[playerId];
    a.hp = std::clamp<int8_t>(c[0], 0, 100);
    auto flag = [](int8_t v) { return int8_t(v == 1 ? 1 : 0); };
    a.items = flag(c[1]);
    a.dame = flag(c[2]);
    a.start = flag(c[3]);
    a.target = std::clamp<int8_t>(c[4], 0, 2);
    a.buy = flag(c[5]);
    for (size_t s = 0; s < a.loadout.size(); ++s) {
        const int8_t k = c[6 + s];
        a.loadout[s] = k >= 0 && k < kKinds && !isBag(k) ? k : int8_t(-1);
    }
}

std::optional<std::string> ItemShop::switchAutoFight(int32_t playerId) {
    std::lock_guard lock(mutex_);
    AutoFight& a = auto_[playerId];
    if (!a.vip && !a.on) return std::string(kNeedVip);
    a.on = !a.on;
    return std::nullopt;
}

void ItemShop::addVipDays(int32_t playerId, int32_t days) {
    std::lock_guard lock(mutex_);
    AutoFight& a = auto_[playerId];
    a.daysLeft = (a.vip ? a.daysLeft : 0) + days;
    a.vip = true;
}

std::vector<uint8_t> ItemShop::autoFightAnswer(int32_t playerId, const std::string& message) {
    std::lock_guard lock(mutex_);
    const AutoFight a = auto_[playerId];
    const Stock& stock = stockLocked(playerId);
    PayloadWriter w;
    w.byte(a.vip ? 1 : 0).intValue(a.daysLeft).byte(a.on ? 1 : 0);
    w.byte(a.hp).byte(a.items).byte(a.dame).byte(a.start).byte(a.target);
    w.intValue(kPrice7).intValue(kPrice30).byte(1).text(message);
    w.byte(a.buy);
    for (int8_t k : a.loadout) w.byte(k);
    w.byte(kKinds);
    for (int k = 0; k < kKinds; ++k)
        w.text(nameOf(k))
            .intValue(xuPrice(k))
            .intValue(luongPrice(k))
            .byte(isBag(k) ? 0 : 1)
            .byte(std::min(stock[size_t(k)], 127));
    return w.bytes();
}

}  // namespace localserver
