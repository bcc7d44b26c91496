/*
 * Keeps one account's bag, outfits, stocks and progress consistent, and turns them into
 * tab-separated lines and back. Pieces live in one vector, and worn and vipKey refer to them by
 * key, with -1 for none, so a change to the bag must keep those keys in step. Loading calls
 * readLine once per line, in whatever order the lines come, and then needs forgetUnknownKeys,
 * because a worn line is accepted without checking that its pieces exist.
 */
#include "PlayerWorld.h"

#include <algorithm>
#include <charconv>

#include "WorldRules.h"

namespace localserver {

namespace {

template <typename T>
bool number(const std::string& text, T& out) {
    // The whole field must be consumed and fit the type of `out`: "12x", an empty field, or
    // "70000" for a 16-bit number all fail.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Reads fields[first..] into the numbers given; false when any is missing or malformed.
template <typename... T>
bool numbers(const std::vector<std::string>& fields, size_t first, T&... out) {
    // Extra fields are refused as well as missing ones. Parsing runs left to right and stops at
    // the first bad field, by which time the earlier outputs have already been assigned.
    if (fields.size() != first + sizeof...(T)) return false;
    size_t i = first;
    return (number(fields[i++], out) && ...);
}

// Accepts 1 to 64 bytes without the tab and line breaks that separate fields and lines in the
// saved form.
bool validText(const std::string& text) {
    return !text.empty() && text.size() <= 64 &&
           std::none_of(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

PlayerWorld::PlayerWorld() {
    // The members start as zeros, and 0 would read as a key, so each slot is set to the "none"
    // mark.
    for (auto& row : worn) row.fill(-1);
    vipKey.fill(-1);
}

std::array<int32_t, PlayerWorld::kItemKinds> PlayerWorld::starterItems() {
    std::array<int32_t, kItemKinds> s{};
    for (int k = 0; k < kItemKinds; ++k)
        s[size_t(k)] = k <= 1 ? kMaxItems : (k < 4 || k == 12 || k == 13 ? 1 : 0);
    return s;
}

PlayerWorld PlayerWorld::starter() {
    PlayerWorld w;
    // Each unlock adds five pieces, so the three free classes take keys 1000 to 1014.
    for (int c = 0; c < kFreeClasses; ++c) w.unlock(c);
    w.points = 5;
    w.abilities = {10, 20, 15, 5, 8};
    for (const auto& [id, n] : WorldRules::starterMaterials()) w.addMaterial(id, n);
    // Missions with the Welcome goal start with progress 1 and their reward not yet taken.
    for (const WorldRules::Mission& m : WorldRules::missions())
        if (m.goal == WorldRules::Goal::Welcome) w.missions[m.id].have = 1;
    return w;
}

void PlayerWorld::unlock(int cls) {
    if (cls < 0 || cls >= kClasses) return;
    ownedClasses = uint16_t(ownedClasses | 1u << cls);
    for (int t = 0; t < kSlots; ++t) {
        // A filled slot is kept, so unlocking an owned class again only fills its empty slots.
        if (worn[size_t(cls)][size_t(t)] >= 0) continue;
        // With a full bag the slot stays -1, and outfitIds still shows the starter id for it.
        if (const OwnedPiece* p = addPiece(int8_t(cls), int8_t(t), starterId(cls, t), kPermanent))
            worn[size_t(cls)][size_t(t)] = p->key;
    }
}

// The pointer leads into the `pieces` vector, so adding or removing a piece can invalidate it.
// Looking up -1 finds nothing, as keys are positive.
const OwnedPiece* PlayerWorld::piece(int32_t key) const {
    for (const OwnedPiece& p : pieces)
        if (p.key == key) return &p;
    return nullptr;
}

const OwnedPiece* PlayerWorld::addPiece(int8_t cls, int8_t type, int16_t id, int64_t expiry) {
    // The second test stops before the increment below would overflow. Keys are handed out upwards
    // and not reused after a removal.
    if (pieces.size() >= kMaxPieces || nextKey == INT32_MAX) return nullptr;
    OwnedPiece p;
    p.key = nextKey++;
    p.cls = cls;
    p.type = type;
    p.id = id;
    p.expiry = expiry;
    pieces.push_back(p);
    return &pieces.back();
}

void PlayerWorld::removePiece(int32_t key) {
    // References are cleared along with the piece, so that no slot is left naming a key that is
    // gone.
    for (auto& row : worn)
        for (int32_t& k : row)
            if (k == key) k = -1;
    for (int32_t& k : vipKey)
        if (k == key) k = -1;
    std::erase_if(pieces, [key](const OwnedPiece& p) { return p.key == key; });
}

// A switched-on VIP piece counts as worn too. Pass a real key: -1 would match any empty slot.
bool PlayerWorld::isWorn(int32_t key) const {
    for (const auto& row : worn)
        if (std::find(row.begin(), row.end(), key) != row.end()) return true;
    return std::find(vipKey.begin(), vipKey.end(), key) != vipKey.end();
}

// Checks only that the piece exists. Whether a VIP piece suits its class is tested in
// vipOutfitIds.
void PlayerWorld::forgetUnknownKeys() {
    for (auto& row : worn)
        for (int32_t& k : row)
            if (!piece(k)) k = -1;
    for (int32_t& k : vipKey)
        if (!piece(k)) k = -1;
}

std::array<int16_t, PlayerWorld::kSlots> PlayerWorld::outfitIds(int cls) const {
    std::array<int16_t, kSlots> ids{};
    for (int t = 0; t < kSlots; ++t) {
        // A class out of range wears nothing and gets the starter ids of the nearest valid class:
        // 12 gives 900, 910, 920, 930, 940.
        const OwnedPiece* p = cls >= 0 && cls < kClasses ? piece(worn[size_t(cls)][size_t(t)]) : nullptr;
        ids[size_t(t)] = p ? p->id : starterId(std::clamp(cls, 0, kClasses - 1), t);
    }
    return ids;
}

std::optional<std::array<int16_t, PlayerWorld::kSlots>> PlayerWorld::vipOutfitIds(int cls) const {
    if (cls < 0 || cls >= kClasses) return std::nullopt;
    const OwnedPiece* vip = piece(vipKey[size_t(cls)]);
    // The key alone is not enough: the piece must be marked VIP, belong to this class and have a
    // type that is a valid index into the outfit.
    if (!vip || !vip->vip || vip->cls != cls || vip->type < 0 || vip->type >= kSlots) return std::nullopt;
    auto ids = outfitIds(cls);
    ids[size_t(vip->type)] = vip->id;
    return ids;
}

int32_t PlayerWorld::material(int8_t id) const {
    // A lookup with find creates no entry, whereas operator[] would leave a zero count that
    // readLine refuses.
    const auto it = materials.find(id);
    return it == materials.end() ? 0 : it->second;
}

bool PlayerWorld::addMaterial(int8_t id, int32_t n) {
    // Subtracting from the limit avoids overflow in the sum. Holding 999990, adding 9 passes and
    // adding 10 is refused with nothing added.
    if (n <= 0 || material(id) > kMaxMaterial - n) return false;
    materials[id] += n;
    return true;
}

bool PlayerWorld::takeMaterial(int8_t id, int32_t n) {
    if (n <= 0 || material(id) < n) return false;
    // A count that reaches zero is erased, since a saved material line must hold a positive count.
    if ((materials[id] -= n) == 0) materials.erase(id);
    return true;
}

int32_t PlayerWorld::levelOf(int32_t exp) {
    // Negative experience counts as 0. 0 to 999 is level 1, 2500 is level 3, and 98000 or more
    // stays at 99.
    return std::min(kMaxLevel, 1 + std::max(0, exp) / kLevelExp);
}

int8_t PlayerWorld::percentOf(int32_t exp) {
    if (levelOf(exp) >= kMaxLevel) return 100;
    // 2500 leaves 500 of 1000, which is 50 percent. The top level has no next one and shows 100
    // above.
    return int8_t(std::max(0, exp) % kLevelExp * 100 / kLevelExp);
}

int32_t PlayerWorld::nextLevelExp(int32_t exp) {
    // The total experience at which the current level ends: 2500 is level 3, so 3000.
    return levelOf(exp) * kLevelExp;
}

int8_t PlayerWorld::daysLeft(int64_t expiry, int64_t now) {
    // Tested first, because -1 would otherwise look like a moment long past.
    if (expiry == kPermanent) return -1;
    if (expiry <= now) return 0;
    // Rounds up, so one second left still shows 1 and a day plus one second shows 2. The cap keeps
    // the result within a signed byte.
    return int8_t(std::min<int64_t>(127, (expiry - now + kDay - 1) / kDay));
}

// Field order and count here must match readLine exactly. The int casts make one-byte values print
// as numbers instead of characters.
void PlayerWorld::writeLines(std::ostream& out) const {
    out << "+\tprogress\t" << exp << '\t' << cup << '\t' << points;
    for (int64_t a : abilities) out << '\t' << a;
    out << "\n+\tclasses\t" << ownedClasses << '\t' << nextKey << '\n';
    for (const OwnedPiece& p : pieces)
        out << "+\tpiece\t" << p.key << '\t' << int(p.cls) << '\t' << int(p.type) << '\t' << p.id << '\t'
            << p.expiry << '\t' << int(p.vip) << '\n';
    for (const auto& [id, n] : materials) out << "+\tmaterial\t" << int(id) << '\t' << n << '\n';
    for (int c = 0; c < kClasses; ++c) {
        out << "+\tworn\t" << c;
        for (int32_t k : worn[size_t(c)]) out << '\t' << k;
        // The VIP key follows the five slot keys and is read back as the sixth.
        out << '\t' << vipKey[size_t(c)] << '\n';
    }
    out << "+\tclan\t" << clanXu << '\t' << clanLuong << '\n';
    out << "+\tgifts\t" << battlesFought << '\t' << gifts.battle << '\t' << gifts.seed << '\t' << gifts.opened
        << '\t' << int(gifts.over) << '\n';
    for (const auto& [id, m] : missions)
        out << "+\tmission\t" << int(id) << '\t' << m.have << '\t' << int(m.taken) << '\n';
    for (const std::string& code : usedCodes) out << "+\tcode\t" << code << '\n';
    for (const ClanPurchase& p : clanPurchases)
        out << "+\tclangood\t" << int(p.item) << '\t' << p.until << '\n';
    out << "+\titems";
    for (int32_t n : items) out << '\t' << n;
    // Nine settings and then eight loadout entries make the 17 values readLine expects.
    const AutoFight& a = autoFight;
    out << "\n+\tauto\t" << int(a.vip) << '\t' << a.daysLeft << '\t' << int(a.on) << '\t' << int(a.hp) << '\t'
        << int(a.items) << '\t' << int(a.dame) << '\t' << int(a.start) << '\t' << int(a.target) << '\t'
        << int(a.buy);
    for (int8_t k : a.loadout) out << '\t' << int(k);
    out << '\n';
    for (int64_t t : cardTopUps) out << "+\tcard\t" << t << '\n';
    if (stakeHeld != 0) out << "+\tstake\t" << stakeHeld << '\n';
}

bool PlayerWorld::readLine(const std::vector<std::string>& f) {
    if (f.empty()) return false;
    const std::string& kind = f[0];
    if (kind == "progress") {
        int32_t e = 0, c = 0;
        int64_t p = 0;
        std::array<int64_t, 5> a{};
        if (!numbers(f, 1, e, c, p, a[0], a[1], a[2], a[3], a[4]) || e < 0 || c < 0 || p < 0) return false;
        if (std::any_of(a.begin(), a.end(), [](int64_t v) { return v < 0; })) return false;
        exp = e, cup = c, points = p, abilities = a;
        return true;
    }
    if (kind == "classes") {
        uint16_t owned = 0;
        int32_t next = 0;
        if (!numbers(f, 1, owned, next) || next < 1) return false;
        // A piece line read earlier may have moved nextKey higher, and it must not drop below
        // kFirstKey either, so the larger value wins.
        ownedClasses = owned, nextKey = std::max(nextKey, next);
        return true;
    }
    if (kind == "piece") {
        OwnedPiece p;
        int cls = 0, type = 0, vip = 0;
        // Class and type are read as int and checked before being narrowed. A repeated key is
        // refused, since lookups by key expect one match.
        if (!numbers(f, 1, p.key, cls, type, p.id, p.expiry, vip) || p.key < 1 || cls < 0 ||
            cls >= kClasses || type < 0 || type >= kSlots || piece(p.key) || pieces.size() >= kMaxPieces)
            return false;
        p.cls = int8_t(cls), p.type = int8_t(type), p.vip = vip != 0;
        pieces.push_back(p);
        nextKey = std::max(nextKey, p.key + 1);
        return true;
    }
    if (kind == "material") {
        int id = 0;
        int32_t n = 0;
        if (!numbers(f, 1, id, n) || id < -128 || id > 127 || n <= 0 || n > kMaxMaterial) return false;
        materials[int8_t(id)] = n;
        return true;
    }
    if (kind == "worn") {
        int c = 0;
        std::array<int32_t, kSlots + 1> k{};
        if (!numbers(f, 1, c, k[0], k[1], k[2], k[3], k[4], k[5]) || c < 0 || c >= kClasses) return false;
        // Keys are stored unchecked because their piece lines may still follow.
        std::copy_n(k.begin(), kSlots, worn[size_t(c)].begin());
        vipKey[size_t(c)] = k[kSlots];
        return true;
    }
    if (kind == "stake") return numbers(f, 1, stakeHeld) && stakeHeld >= 0;
    if (kind == "clan") return numbers(f, 1, clanXu, clanLuong) && clanXu >= 0 && clanLuong >= 0;
    if (kind == "gifts") {
        GiftRound g;
        int32_t fought = 0;
        int over = 0;
        // The gift round cannot belong to a battle beyond the count fought: battle 5 with 4 fought
        // is refused.
        if (!numbers(f, 1, fought, g.battle, g.seed, g.opened, over) || fought < 0 || g.battle < 0 ||
            g.battle > fought || (over != 0 && over != 1))
            return false;
        g.over = over != 0;
        battlesFought = fought, gifts = g;
        return true;
    }
    if (kind == "mission") {
        int id = 0, taken = 0;
        int32_t have = 0;
        if (!numbers(f, 1, id, have, taken) || id < -128 || id > 127) return false;
        missions[int8_t(id)] = {have, taken != 0};
        return true;
    }
    if (kind == "code") {
        if (f.size() != 2 || !validText(f[1])) return false;
        usedCodes.insert(f[1]);
        return true;
    }
    if (kind == "clangood") {
        int item = 0;
        int64_t until = 0;
        if (!numbers(f, 1, item, until) || item < -128 || item > 127) return false;
        clanPurchases.push_back({int8_t(item), until});
        return true;
    }
    if (kind == "items") {
        if (f.size() != 1 + kItemKinds) return false;
        std::array<int32_t, kItemKinds> read{};
        for (size_t k = 0; k < read.size(); ++k)
            if (!number(f[1 + k], read[k]) || read[k] < 0 || read[k] > kMaxItems) return false;
        // Replaces the whole stock only once all 36 counts have passed. Without an items line, the
        // starter stock remains.
        items = read;
        return true;
    }
    if (kind == "auto") {
        std::array<int, 17> v{};
        if (f.size() != 1 + v.size()) return false;
        for (size_t i = 0; i < v.size(); ++i)
            if (!number(f[1 + i], v[i])) return false;
        const auto flag = [](int x) { return x == 0 || x == 1; };
        // Entries 9 to 16 are the loadout, each -1 or an item kind from 0 to 35.
        const bool loadoutFits =
            std::all_of(v.begin() + 9, v.end(), [](int k) { return k >= -1 && k < kItemKinds; });
        if (!flag(v[0]) || v[1] < 0 || !flag(v[2]) || v[3] < 0 || v[3] > 100 || !flag(v[4]) || !flag(v[5]) ||
            !flag(v[6]) || v[7] < 0 || v[7] > 2 || !flag(v[8]) || !loadoutFits)
            return false;
        // Built only after all the range checks, so the narrowing casts lose nothing and a refused
        // line leaves the old settings.
        AutoFight a;
        a.vip = v[0] != 0, a.daysLeft = v[1], a.on = v[2] != 0, a.hp = int8_t(v[3]), a.items = int8_t(v[4]);
        a.dame = int8_t(v[5]), a.start = int8_t(v[6]), a.target = int8_t(v[7]), a.buy = int8_t(v[8]);
        for (size_t s = 0; s < a.loadout.size(); ++s) a.loadout[s] = int8_t(v[9 + s]);
        autoFight = a;
        return true;
    }
    if (kind == "card") {
        int64_t t = 0;
        if (!numbers(f, 1, t)) return false;
        cardTopUps.push_back(t);
        return true;
    }
    return false;
}

}  // namespace localserver
