/*
 * Serializes an Account into message payloads by appending fields to a PayloadWriter in a fixed
 * order, so moving or resizing one field shifts all that follow it. Most builders return bare
 * bytes and leave the command to the caller; the last three wrap such bytes with a client id and a
 * command into an Outbox. Nothing here changes the account, and values too wide for a field are
 * limited before they are written.
 */
#include "WorldMessages.h"

#include <algorithm>

#include "PayloadWriter.h"
#include "WorldRules.h"

namespace localserver {

namespace {

using Bytes = WorldMessages::Bytes;

constexpr int8_t kCharacterInfo = 99;
constexpr int8_t kInventory = 101;
constexpr int8_t kWornKeys = -7;
constexpr int8_t kMaterials = 125;
constexpr int8_t kMoney = 105;
constexpr int8_t kMoney64 = -66;

// Saturates instead of wrapping: 3000000000 goes out as 2147483647, not as a negative number.
int32_t clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The lower bound is 0, so a negative value is sent as 0, and 40000 becomes 32767.
int32_t clamp16(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, 0, 32767));
}

// The piece's own fields, its attribute bytes: what the bag and a purchase share.
void writePieceHead(PayloadWriter& w, const OwnedPiece& p) {
    // The name is derived from the id, not stored with the piece. The attribute count must precede
    // the bytes; WorldRules::attributes yields ten, five pairs.
    w.intValue(p.key).byte(p.cls).byte(p.type).shortValue(p.id).text(WorldRules::pieceName(p.id));
    const auto attributes = WorldRules::attributes(p.id);
    w.byte(int32_t(attributes.size()));
    for (int8_t b : attributes) w.byte(b);
}

// A mission's progress: stored counts, or the level reached.
int32_t progressOf(const Account& a, const WorldRules::Mission& m) {
    // A level goal ignores the stored counts: at level 8, a mission requiring 5 reports 5.
    if (m.goal == WorldRules::Goal::Level) return std::min<int32_t>(a.level, m.require);
    const auto it = a.world.missions.find(m.id);
    // A mission without an entry counts as 0. The cap keeps progress from exceeding the
    // requirement, as in 3 of 3 after seven wins.
    return it == a.world.missions.end() ? 0 : std::min(it->second.have, m.require);
}

}  // namespace

Bytes WorldMessages::characterInfo(const Account& a) {
    const PlayerWorld& w = a.world;
    PayloadWriter p;
    p.byte(a.level).byte(PlayerWorld::percentOf(w.exp)).shortValue(clamp16(w.points));
    // These shorts saturate at 32767; the longs further down carry the full values.
    for (int64_t v : w.abilities) p.shortValue(clamp16(v));
    p.intValue(w.exp).intValue(PlayerWorld::nextLevelExp(w.exp)).intValue(w.cup);
    // The 64-bit block: the points, the abilities as ints and as longs, the stat multiplier. No
    // displayed stats: the client computes them from the abilities and the outfit.
    p.longValue(w.points);
    for (int64_t v : w.abilities) p.intValue(clamp32(v));
    for (int64_t v : w.abilities) p.longValue(v);
    p.longValue(1);
    return p.bytes();
}

Bytes WorldMessages::inventory(const Account& a, int64_t now) {
    PayloadWriter w;
    // The count is one byte, so pieces after the 255th are left out. The loop uses the same n,
    // which keeps count and records in step.
    const size_t n = std::min<size_t>(a.world.pieces.size(), 255);
    w.byte(int32_t(n));
    for (size_t i = 0; i < n; ++i) {
        const OwnedPiece& p = a.world.pieces[i];
        writePieceHead(w, p);
        w.byte(PlayerWorld::daysLeft(p.expiry, now)).byte(0).byte(p.vip ? 1 : 0).byte(0);
    }
    // The worn keys follow the last piece without a count. The clamp keeps the index within
    // 0..kClasses - 1 whatever gun holds.
    for (int32_t k : a.world.worn[size_t(std::clamp<int>(a.gun, 0, PlayerWorld::kClasses - 1))])
        w.intValue(k);
    return w.bytes();
}

Bytes WorldMessages::wornKeys(const Account& a) {
    PayloadWriter w;
    for (int32_t k : a.world.worn[size_t(std::clamp<int>(a.gun, 0, PlayerWorld::kClasses - 1))])
        w.intValue(k);
    return w.bytes();
}

Bytes WorldMessages::materials(const Account& a) {
    PayloadWriter w;
    std::vector<std::pair<int8_t, int32_t>> known;
    // Ids missing from the goods table are dropped before the count is taken, which also
    // guarantees that the lookup in the writing loop finds its row.
    for (const auto& [id, n] : a.world.materials)
        if (WorldRules::good(id)) known.emplace_back(id, n);
    // Only ever shrinks the list; 127 is the largest count a signed byte can hold.
    known.resize(std::min<size_t>(known.size(), 127));
    w.byte(0).byte(int32_t(known.size()));
    for (const auto& [id, n] : known) {
        const WorldRules::Good* g = WorldRules::good(id);
        w.byte(id).intValue(n).text(g->name).text(g->detail);
    }
    return w.bytes();
}

Bytes WorldMessages::boughtPiece(const OwnedPiece& p, int64_t now) {
    PayloadWriter w;
    w.byte(0);
    writePieceHead(w, p);
    // The tail differs from the bag's: there a zero byte separates the days from the VIP flag,
    // here the flag follows at once.
    w.byte(PlayerWorld::daysLeft(p.expiry, now)).byte(p.vip ? 1 : 0).byte(0);
    return w.bytes();
}

Bytes WorldMessages::updatedPiece(const OwnedPiece& p, int64_t now) {
    PayloadWriter w;
    // One entry, action 2. The key alone identifies the piece, so class, type, id and name are not
    // sent.
    w.byte(1).byte(2).intValue(p.key);
    const auto attributes = WorldRules::attributes(p.id);
    w.byte(int32_t(attributes.size()));
    for (int8_t b : attributes) w.byte(b);
    w.byte(0).byte(PlayerWorld::daysLeft(p.expiry, now));
    return w.bytes();
}

Bytes WorldMessages::equipIds(int8_t kind, const Account& a) {
    PayloadWriter w;
    w.byte(kind);
    // The ids run class by class with no count or separator, so their position is all that tells
    // which class they belong to.
    for (int c = 0; c < PlayerWorld::kClasses; ++c)
        for (int16_t id : a.world.outfitIds(c)) w.shortValue(id);
    return w.bytes();
}

Bytes WorldMessages::missions(const Account& a) {
    PayloadWriter w;
    // Records follow each other in table order with no count in front.
    for (const WorldRules::Mission& m : WorldRules::missions()) {
        const auto it = a.world.missions.find(m.id);
        const bool taken = it != a.world.missions.end() && it->second.taken;
        const int32_t have = progressOf(a, m);
        w.byte(m.id).byte(m.level).text(m.name).text(taken ? "Đã nhận thưởng" : m.reward);
        // The record carries no taken flag: a reward already taken goes as not completed, so that
        // the list offers no second claim ("Nhận thưởng" follows the completed flag alone).
        w.intValue(m.require).intValue(have).boolean(have >= m.require && !taken);
    }
    return w.bytes();
}

// Cups go twice, as a number and as text ready to show, such as "12 cúp".
Bytes WorldMessages::playerCard(const Account& a) {
    const PlayerWorld& w = a.world;
    return PayloadWriter()
        .intValue(a.id)
        .text(a.name)
        .saturatedInt(a.xu)
        .byte(a.level)
        .byte(PlayerWorld::percentOf(w.exp))
        .saturatedInt(a.luong)
        .intValue(w.exp)
        .intValue(PlayerWorld::nextLevelExp(w.exp))
        .intValue(w.cup)
        .text(std::to_string(w.cup) + " cúp")
        .bytes();
}

Outbox WorldMessages::money(int clientId, const Account& a) {
    Outbox out{{clientId, kMoney, PayloadWriter().saturatedInt(a.xu).saturatedInt(a.luong).bytes()}};
    // With 3000000000 xu and 5 lượng both messages go, the second carrying both balances as longs;
    // at exactly INT32_MAX the first is enough.
    if (a.xu > INT32_MAX || a.luong > INT32_MAX)
        out.push_back({clientId, kMoney64, PayloadWriter().longValue(a.xu).longValue(a.luong).bytes()});
    return out;
}

Outbox WorldMessages::login(int clientId, const Account& a) {
    return {{clientId, kCharacterInfo, characterInfo(a)}, {clientId, kWornKeys, wornKeys(a)}};
}

Outbox WorldMessages::world(int clientId, const Account& a, int64_t now) {
    return {{clientId, kCharacterInfo, characterInfo(a)},
            {clientId, kInventory, inventory(a, now)},
            {clientId, kWornKeys, wornKeys(a)},
            {clientId, kMaterials, materials(a)}};
}

}  // namespace localserver
