#pragma once
// The local server's rules of everything a player owns and spends around battles, as small tables:
// the goods of the miscellaneous shop (materials, special goods and formula items, all kept in the
// bag by id and count), what a new account starts with, the class prices, the equipment shop's
// list and its prices, sale and rental prices, the combining recipe, the crafting formulas, the
// missions, the lucky wheel's prizes and stakes, the clan goods, the gift codes and phone cards.
//
// Constant tables and pure functions; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace localserver {

class WorldRules {
public:
    // ---- goods kept in the bag by count ----
    struct Good {
        int8_t id;
        const char* name;
        const char* detail;
        int32_t xu, luong;  // prices, -1 when not sold in that currency
        int8_t days;        // 0: does not run out
        bool askQuantity;   // the shop asks how many
    };
    static std::span<const Good> goods();
    static const Good* good(int8_t id);
    // What a new account holds: (good id, count).
    static std::vector<std::pair<int8_t, int32_t>> starterMaterials();

    // ---- aura ----
    // An account's aura: a level per kCupsPerAura cups (up to 7), the cups towards the next level
    // and the cups a level takes.
    static constexpr int32_t kCupsPerAura = 50;
    static constexpr int32_t kMaxAura = 7;
    struct Aura {
        int32_t level, have, need;
    };
    static Aura auraOfCups(int32_t cups);
    // The slot-4 value of the room messages: below 16384 a plain id; from 16384 on the aura level
    // and the id packed as 16384 + (level - 1) * 2000 + id + 1. A level outside 1..7, or an id the
    // packing cannot hold, leaves the plain id.
    static int16_t auraCode(int16_t id, int32_t level);

    // ---- characters ----
    // Prices of a bought class (3..9): in xu, and in lượng.
    static int64_t classXu(int cls) { return int64_t(5 + cls) * 1000; }
    static int64_t classLuong(int cls) { return 20 + 5 * cls; }

    // ---- equipment ----
    static constexpr int kShopDays = 30;
    static constexpr int kPieceLevelBetter = 10;
    // The equipment shop's list (command 103): entry i is the better piece of class i / 5, type
    // i % 5.
    static constexpr int kShopEntries = 50;
    struct ShopPiece {
        int8_t cls, type;
        int16_t id;
        int32_t xu, luong;
    };
    static ShopPiece shopPiece(int index);
    static bool inCatalogue(int16_t id);
    // The level a piece needs: 1 for the plain pieces and for the better pieces of the first class
    // (every new account's, so that what it buys or crafts first can be worn at once), else
    // kPieceLevelBetter.
    static int pieceLevel(int16_t id) { return id % 10 && id / 100 != 0 ? kPieceLevelBetter : 1; }
    // A VIP set's wings are the piece kVipPieceFirst + set.
    static constexpr int32_t kVipPieceFirst = 1000;
    // "Súng đồng 1" … for the catalogue's pieces, "Cánh VIP 2" for a set's wings.
    static std::string pieceName(int16_t id);
    // The attribute bytes of a piece (its count first): the better piece adds more to its type's
    // ability.
    static std::vector<int8_t> attributes(int16_t id);
    // What the shop pays for a piece, and what extending a rented piece by kShopDays costs (xu).
    static int64_t salePrice(int16_t id);
    static int64_t extensionXu(int16_t id);

    // ---- combining and crafting ----
    // Combining turns `count` of one material into one of another.
    struct Recipe {
        int8_t from;
        int32_t count;
        int8_t to;
    };
    static const Recipe* recipeFrom(int8_t material);
    // Formula items are goods 10..14, one per equipment type; each formula turns the plain class-0
    // piece of that type into the better one with these materials (good id, count needed).
    static constexpr int8_t kFirstFormula = 10;
    static bool isFormula(int8_t good) { return good >= kFirstFormula && good < kFirstFormula + 5; }
    static std::vector<std::pair<int8_t, int32_t>> formulaMaterials() { return {{1, 5}, {2, 1}}; }

    // ---- missions ----
    enum class Goal { Welcome, Wins, Battles, Level };
    struct Mission {
        int8_t id, level;
        const char* name;
        const char* reward;
        Goal goal;
        int32_t require;
        int64_t xu, luong;
        int8_t good;  // a material given, 0 for none
        int32_t goods;
    };
    static std::span<const Mission> missions();
    static const Mission* mission(int8_t id);

    // ---- lucky wheel: ten prizes, types as the wheel reads them ----
    enum PrizeType : int8_t { kItem = 0, kXu = 1, kExp = 2, kNothing = 3 };
    struct Prize {
        int8_t type, id;
        int32_t n;
    };
    static std::span<const Prize> wheel();
    static constexpr int64_t kWheelXu = 1000;
    static constexpr int64_t kWheelLuong = 1;

    // ---- clan goods ----
    struct ClanGood {
        int8_t id;
        const char* name;
        int32_t xu, luong;
        int8_t hours, level;
    };
    static std::span<const ClanGood> clanGoods();
    static const ClanGood* clanGood(int8_t id);

    // ---- top-up ----
    // A gift code's reward in xu, or nullopt for an unknown code (compared without regard to ASCII
    // case). A phone card is taken when its serial and PIN are plausible and pays kCardLuong.
    static std::optional<int64_t> giftCode(const std::string& code);
    static bool plausibleCard(const std::string& serial, const std::string& pin);
    static constexpr int64_t kCardLuong = 100;
    // Since no carrier confirms a card, one account tops up with at most this many cards in an
    // hour and in a day. `topUps` holds the moments of an account's card top-ups: those older than
    // a day are dropped, and `now` is added when the card is within the bounds; otherwise the
    // refusal to show.
    static constexpr size_t kCardsPerHour = 5;
    static constexpr size_t kCardsPerDay = 10;
    static std::optional<std::string> takeCardTopUp(std::vector<int64_t>& topUps, int64_t now);
};

}  // namespace localserver
