#pragma once
// One account's world as the local server keeps it: experience, cups, ability points and the five
// abilities, the classes owned, the bag (equipment pieces with their database keys, class, type,
// catalogue id and expiry; materials and special goods by id with a count), the pieces each class
// wears, the VIP piece switched on per class, the clan contribution, mission progress with the
// rewards taken, the gift codes and cards used, the clan goods bought, and the battles fought with
// the gift boxes of the last one. Money, the class in use, the level and the clan itself are the
// Account's. The battle items held, the automatic fight's settings with the VIP days that unlock
// it, the moments of the phone-card top-ups of the last day and the stake held for a battle under
// way are kept here too, so that a payment and what it bought are saved in one change.
//
// A plain value: AccountStore owns one per account, copies it for every change and keeps it in the
// account's row of the database as lines of tab-separated fields (writeLines and readLine). Any
// thread, under the store's lock.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace localserver {

// An equipment piece in the bag. `expiry` is the moment (seconds since the epoch) at which a rented
// piece runs out, or PlayerWorld::kPermanent.
struct OwnedPiece {
    int32_t key = 0;
    int8_t cls = 0;
    int8_t type = 0;
    int16_t id = 0;
    int64_t expiry = -1;
    bool vip = false;
};

struct MissionState {
    int32_t have = 0;
    bool taken = false;
};

// A clan good a member bought for his clan, and when it runs out.
struct ClanPurchase {
    int8_t item = 0;
    int64_t until = 0;
};

// The automatic fight: whether VIP days unlock it and how many were bought, whether it is on, and
// its settings (the HP at which it heals, the use of items and of the strongest shot, whether it
// starts by itself, the target, whether it buys what runs out, and the eight items it takes).
struct AutoFight {
    bool vip = false;
    int32_t daysLeft = 0;
    bool on = false;
    int8_t hp = 40;
    int8_t items = 1;
    int8_t dame = 1;
    int8_t start = 1;
    int8_t target = 0;
    int8_t buy = 1;
    std::array<int8_t, 8> loadout{0, 0, -1, -1, -1, -1, -1, -1};
};

// The gift boxes of the last battle fought: the battle they belong to (the count of battles fought
// when they were handed out; 0 before the first), the seed their prizes were laid out with, the
// boxes opened (bit k for box k), and whether every box has been shown (no more opens then).
struct GiftRound {
    int32_t battle = 0;
    uint32_t seed = 0;
    uint16_t opened = 0;
    bool over = false;
};

class PlayerWorld {
public:
    static constexpr int kClasses = 10;
    static constexpr int kSlots = 5;
    static constexpr int kFreeClasses = 3;
    static constexpr int64_t kPermanent = -1;
    static constexpr int64_t kDay = 24 * 3600;
    // Experience per level; every level gained brings kPointsPerLevel ability points.
    static constexpr int32_t kLevelExp = 1000;
    static constexpr int64_t kPointsPerLevel = 3;
    static constexpr int32_t kMaxLevel = 99;
    // Most of one material the bag holds, and most pieces.
    static constexpr int32_t kMaxMaterial = 999999;
    static constexpr size_t kMaxPieces = 200;
    // The battle-item kinds, and the most of one kind a player holds.
    static constexpr int kItemKinds = 36;
    static constexpr int32_t kMaxItems = 99;

    int32_t exp = 0;
    int32_t cup = 0;
    int64_t points = 0;
    std::array<int64_t, 5> abilities{};
    uint16_t ownedClasses = 0;
    std::vector<OwnedPiece> pieces;
    std::map<int8_t, int32_t> materials;
    // Worn keys per class and slot (-1: the slot is empty), and the VIP piece switched on per class
    // (-1: none).
    std::array<std::array<int32_t, kSlots>, kClasses> worn{};
    std::array<int32_t, kClasses> vipKey{};
    int64_t clanXu = 0;
    int64_t clanLuong = 0;
    std::map<int8_t, MissionState> missions;
    std::set<std::string> usedCodes;
    std::vector<ClanPurchase> clanPurchases;
    // Battle items held by kind: a new world holds the starter stock (the free items 0 and 1 in
    // full, one of items 2 and 3 and of the first two slot bags).
    std::array<int32_t, kItemKinds> items = starterItems();
    AutoFight autoFight;
    // The moments (seconds since the epoch) of the phone-card top-ups of the last day.
    std::vector<int64_t> cardTopUps;
    // The stake held for the battle the player is in: taken from his coins when it starts, and
    // given back with its result (or at the server's next start, when the battle never ended).
    int64_t stakeHeld = 0;
    // Battles fought to their result (each one gives a round of gift boxes) and the current round.
    int32_t battlesFought = 0;
    GiftRound gifts;
    // Piece keys start past every material id (a signed byte): an inventory update names a removed
    // material by its id and a removed piece by its key in the same field, so the two never meet.
    static constexpr int32_t kFirstKey = 1000;
    int32_t nextKey = kFirstKey;

    PlayerWorld();
    static std::array<int32_t, kItemKinds> starterItems();

    // A new account's world: the free classes with their permanent starter outfits worn, a few
    // materials, one formula item, free points and the first missions.
    static PlayerWorld starter();
    // The catalogue id of the starter piece of a class and type (the pack numbers pieces
    // class × 100 + type × 10 + k; k = 0 is the plain piece, 1 the better one).
    static int16_t starterId(int cls, int type) { return int16_t(cls * 100 + type * 10); }

    bool owns(int cls) const { return cls >= 0 && cls < kClasses && (ownedClasses >> cls & 1) != 0; }
    // Marks a class owned and gives it its starter outfit, worn.
    void unlock(int cls);

    const OwnedPiece* piece(int32_t key) const;
    // Adds a piece under a new key (nullptr when the bag is full).
    const OwnedPiece* addPiece(int8_t cls, int8_t type, int16_t id, int64_t expiry);
    // Removes a piece, taking it off wherever it is worn.
    void removePiece(int32_t key);
    bool isWorn(int32_t key) const;
    // Clears worn and VIP keys that name no piece in the bag (after reading a file).
    void forgetUnknownKeys();
    // The catalogue ids a class wears, slot by slot (the starter piece where a slot is empty).
    std::array<int16_t, kSlots> outfitIds(int cls) const;
    // The VIP outfit of a class: what it wears with the VIP piece switched on in that piece's own
    // slot (a VIP set's wings, 1000 + set, in slot 4); nullopt when no VIP piece is on.
    std::optional<std::array<int16_t, kSlots>> vipOutfitIds(int cls) const;

    int32_t material(int8_t id) const;
    // Adds `n` (> 0) of a material, up to kMaxMaterial; false when that limit would be passed.
    bool addMaterial(int8_t id, int32_t n);
    // Takes `n` (> 0) of a material; false (nothing taken) when there are fewer.
    bool takeMaterial(int8_t id, int32_t n);

    // Level from experience, and the percent of the way to the next level.
    static int32_t levelOf(int32_t exp);
    static int8_t percentOf(int32_t exp);
    static int32_t nextLevelExp(int32_t exp);
    // Days a piece has left as the bag's date byte shows it: -1 permanent, 0 expired, else 1..127.
    static int8_t daysLeft(int64_t expiry, int64_t now);

    // The world as lines "+<TAB>kind<TAB>fields...", and one such line read back (its fields
    // without the leading "+"); false for a line that does not fit.
    void writeLines(std::ostream& out) const;
    bool readLine(const std::vector<std::string>& fields);
};

}  // namespace localserver
