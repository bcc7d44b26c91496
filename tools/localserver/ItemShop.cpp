/*
 * Prices the battle items and reads or alters each account's item counts and automatic-fight
 * settings. Prices and names are computed from the kind's number alone. Everything that writes
 * goes through AccountStore::change with a lambda that checks and edits the account in one go:
 * returning a text refuses the change, returning nullopt accepts it. Reads take what find gives
 * and fall back to default values for an unknown player. The message builders only turn such
 * values into payload bytes.
 */
#include "ItemShop.h"

#include <algorithm>

#include "PayloadWriter.h"

namespace localserver {

namespace {

// Indexed by kind, so the order must agree with the price rules and with isBag, which knows the
// bags by their positions 12 to 15. A missing entry would be a null pointer, from which nameOf
// cannot build a string.
const char* const kNames[ItemShop::kKinds] = {
    "Phục hồi HP",     "Teleport",        "Bắn x2",          "Di chuyển x2",
    "Tàng hình",       "Ngưng gió",       "Bom phá đất",     "Lựu đạn",
    "Bom hủy diệt",    "Tơ nhện",         "HP đồng đội",     "Đạn trái phá",
    "Túi đựng item 1", "Túi đựng item 2", "Túi đựng item 3", "Túi đựng item 4",
    "Đạn Lazer",       "Đạn vòi rồng",    "Chuột gắn bom",   "Tên lửa",
    "Đạn xuyên đất",   "Sao băng",        "Mưa đạn",         "Khoang đất",
    "Tự sát",          "Bom mù",          "Khoang đất 2",    "UFO",
    "Đóng băng",       "Khói độc",        "Tơ nhện 2",       "Bom hẹn giờ",
    "HP 50%",          "HD 100%",         "Vô hình",         "Ma cà rồng"};

bool isBag(int kind) {
    return kind >= 12 && kind <= 15;
}

}  // namespace

// From kind 2 on the price grows by 100 a kind: kind 2 costs 300, kind 35 costs 3600. A bag gives
// -1, which quote turns into a refusal.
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

ItemShop::ItemShop(AccountStore& accounts) : accounts_(accounts) {}

std::vector<uint8_t> ItemShop::stockMessage(const Stock& stock) {
    PayloadWriter w;
    w.intValue(kMaxCarry).intValue(kMaxBuy).byte(kKinds);
    for (int32_t n : stock) w.intValue(n);
    return w.bytes();
}

ItemShop::Stock ItemShop::stockOf(int32_t playerId) {
    const auto a = accounts_.find(playerId);
    return a ? a->world.items : Stock{};
}

ItemShop::Quote ItemShop::quote(int32_t playerId, int8_t currency, int8_t kind, int32_t quantity) {
    return quote(stockOf(playerId), currency, kind, quantity);
}

// Works on a given stock without touching an account, so buy can run it on the counts it is about
// to change. Only the field of the chosen currency is filled; the other stays 0.
ItemShop::Quote ItemShop::quote(const Stock& stock, int8_t currency, int8_t kind, int32_t quantity) {
    Quote q;
    if (kind < 0 || kind >= kKinds || quantity < 1 || (currency != 0 && currency != 1)) {
        q.refusal = kNoItem;
        return q;
    }
    // Must come before the pricing: a unit price of 0 would otherwise pass as a purchase that
    // costs nothing.
    if (kind <= 1) {
        q.refusal = kFree;
        return q;
    }
    // A bag asked for in coins has unit -1 and is refused; kind 12 in gold costs 13 each.
    const int32_t unit = currency == 0 ? xuPrice(kind) : luongPrice(kind);
    if (unit < 0) {
        q.refusal = kNoItem;
        return q;
    }
    // The sum is taken in 64 bits so that it cannot wrap before it is compared with the limit.
    if (quantity > kMaxBuy || stock[size_t(kind)] + int64_t(quantity) > kMaxCarry) {
        q.refusal = kFull;
        return q;
    }
    (currency == 0 ? q.xu : q.luong) = int64_t(unit) * quantity;
    return q;
}

// The quote is made inside the change, so price and carry limit are judged on the same counts that
// are then raised. Every refusal returns before anything is subtracted. Both balances can be
// checked and charged without looking at the currency, since the unused cost is 0.
AccountStore::Change ItemShop::buy(int32_t playerId, int8_t currency, int8_t kind, int32_t quantity) {
    return accounts_.change(playerId, [&](Account& a) -> std::optional<std::string> {
        const Quote q = quote(a.world.items, currency, kind, quantity);
        if (!q.refusal.empty()) return q.refusal;
        if (a.xu < q.xu || a.luong < q.luong) return std::string(kNoMoney);
        a.xu -= q.xu;
        a.luong -= q.luong;
        addTo(a.world, kind, quantity);
        return std::nullopt;
    });
}

// Clamps at both ends, so a negative quantity lowers the count to 0 at the least.
int32_t ItemShop::addTo(PlayerWorld& world, int8_t kind, int32_t quantity) {
    if (kind < 0 || kind >= kKinds) return 0;
    int32_t& n = world.items[size_t(kind)];
    n = int32_t(std::clamp<int64_t>(int64_t(n) + quantity, 0, kMaxCarry));
    return n;
}

int32_t ItemShop::add(int32_t playerId, int8_t kind, int32_t quantity) {
    int32_t count = -1;
    const auto c = accounts_.change(playerId, [&](Account& a) -> std::optional<std::string> {
        count = addTo(a.world, kind, quantity);
        return std::nullopt;
    });
    // The lambda has set count even when the save then fails, so the change's result decides what
    // is reported.
    return c.done() ? count : -1;
}

bool ItemShop::use(int32_t playerId, int8_t kind, int32_t count) {
    if (kind < 0 || kind >= kKinds) return false;
    return accounts_
        .change(playerId,
                [&](Account& a) -> std::optional<std::string> {
                    int32_t& n = a.world.items[size_t(kind)];
                    // Using more than is held still succeeds: 2 held and 3 used leaves 0. take, by
                    // contrast, refuses when none is left.
                    n = int32_t(std::max<int64_t>(0, int64_t(n) - count));
                    return std::nullopt;
                })
        .done();
}

bool ItemShop::take(int32_t playerId, int8_t kind) {
    if (kind < 0 || kind >= kKinds) return false;
    return accounts_
        .change(playerId,
                [&](Account& a) -> std::optional<std::string> {
                    int32_t& n = a.world.items[size_t(kind)];
                    if (n < 1) return std::string(kNoItem);
                    --n;
                    return std::nullopt;
                })
        .done();
}

ItemShop::AutoFight ItemShop::autoFightOf(int32_t playerId) {
    const auto a = accounts_.find(playerId);
    return a ? a->world.autoFight : AutoFight{};
}

// Bytes 0 to 5 are the settings and the loadout starts at byte 6. Out-of-range values are
// corrected, not refused: an hp of 120 becomes 100, and a bag or unknown kind in the loadout
// becomes -1. The VIP state and the on switch are left as they are.
bool ItemShop::saveAutoFight(int32_t playerId, const std::vector<int8_t>& c) {
    if (c.size() < 14) return false;
    return accounts_
        .change(playerId,
                [&](Account& account) -> std::optional<std::string> {
                    AutoFight& a = account.world.autoFight;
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
                    return std::nullopt;
                })
        .done();
}

std::optional<std::string> ItemShop::switchAutoFight(int32_t playerId) {
    const auto c = accounts_.change(playerId, [](Account& account) -> std::optional<std::string> {
        AutoFight& a = account.world.autoFight;
        // Without VIP a running automatic fight can still be switched off, but not on again.
        if (!a.vip && !a.on) return std::string(kNeedVip);
        a.on = !a.on;
        return std::nullopt;
    });
    return c.refusal;
}

namespace {

void addDays(AutoFight& a, int32_t days) {
    // Days left over count only while VIP is set: 3 left plus 7 gives 10 with VIP, 7 without.
    a.daysLeft = int32_t(std::clamp<int64_t>(int64_t(a.vip ? a.daysLeft : 0) + days, 0, INT32_MAX));
    a.vip = true;
}

}  // namespace

bool ItemShop::addVipDays(int32_t playerId, int32_t days) {
    return accounts_
        .change(playerId,
                [&](Account& a) -> std::optional<std::string> {
                    addDays(a.world.autoFight, days);
                    return std::nullopt;
                })
        .done();
}

AccountStore::Change ItemShop::buyVipDays(int32_t playerId, int32_t days) {
    return accounts_.change(playerId, [&](Account& a) -> std::optional<std::string> {
        const int32_t price = days == 7 ? kPrice7 : days == 30 ? kPrice30 : -1;
        // Must precede the balance check, which a price of -1 would pass, and the subtraction
        // would then add gold.
        if (price < 0) return std::string(kNoItem);
        if (a.luong < price) return std::string(kNoGold);
        a.luong -= price;
        addDays(a.world.autoFight, days);
        return std::nullopt;
    });
}

std::vector<uint8_t> ItemShop::autoFightAnswer(int32_t playerId, const std::string& message) {
    const auto account = accounts_.find(playerId);
    const AutoFight a = account ? account->world.autoFight : AutoFight{};
    const Stock stock = account ? account->world.items : Stock{};
    PayloadWriter w;
    w.byte(a.vip ? 1 : 0).intValue(a.daysLeft).byte(a.on ? 1 : 0);
    w.byte(a.hp).byte(a.items).byte(a.dame).byte(a.start).byte(a.target);
    w.intValue(kPrice7).intValue(kPrice30).byte(1).text(message);
    w.byte(a.buy);
    for (int8_t k : a.loadout) w.byte(k);
    w.byte(kKinds);
    // The count is capped at 127 to fit a signed byte, so 200 held is told as 127; stockMessage
    // carries the full number.
    for (int k = 0; k < kKinds; ++k)
        w.text(nameOf(k))
            .intValue(xuPrice(k))
            .intValue(luongPrice(k))
            .byte(isBag(k) ? 0 : 1)
            .byte(std::min(stock[size_t(k)], 127));
    return w.bytes();
}

}  // namespace localserver
