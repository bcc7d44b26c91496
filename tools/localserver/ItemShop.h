#pragma once
// The local server's battle-item shop and the players' automatic-fight settings, kept per account
// in memory: each player's stock of the 36 battle-item kinds, the prices the login answer shows,
// the limits (most items of one kind held, most per purchase), and the settings of the automatic
// fight with the VIP days that unlock it. Money is the AccountStore's; this class only decides and
// counts. Thread-safe: one mutex guards the tables.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localserver {

class ItemShop {
public:
    static constexpr int kKinds = 36;
    // Most items of one kind a player may hold, and most per purchase.
    static constexpr int32_t kMaxCarry = 99;
    static constexpr int32_t kMaxBuy = 50;
    // VIP days on sale and their price in gold.
    static constexpr int32_t kPrice7 = 200;
    static constexpr int32_t kPrice30 = 600;

    using Stock = std::array<int32_t, kKinds>;

    // Prices of a kind in coins and in gold (-1: not sold in that currency). Kinds 0 and 1 are free.
    static int32_t xuPrice(int kind);
    static int32_t luongPrice(int kind);
    static std::string nameOf(int kind);

    // A player's stock (a new player starts with one of each slot bag and of the first items).
    Stock stockOf(int32_t playerId);
    // The stock message (-70): the limits and every stock in 32 bits.
    static std::vector<uint8_t> stockMessage(const Stock& stock);

    // A purchase: what it costs in each currency, or the refusal to show.
    struct Quote {
        int64_t xu = 0;
        int64_t luong = 0;
        std::string refusal;
    };
    Quote quote(int32_t playerId, int8_t currency, int8_t kind, int32_t quantity);
    // Adds a paid purchase to the stock (kept within the carry limit); the new count.
    int32_t add(int32_t playerId, int8_t kind, int32_t quantity);
    // Lowers one kind by `n` (never below 0), as a battle uses it up.
    void use(int32_t playerId, int8_t kind, int32_t n);

    // The automatic fight.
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
    AutoFight autoFightOf(int32_t playerId);
    // Stores a saved configuration (14 bytes), each value kept to what it may be.
    void saveAutoFight(int32_t playerId, const std::vector<int8_t>& config);
    // Switches the automatic fight; the refusal to show when the player has no VIP.
    std::optional<std::string> switchAutoFight(int32_t playerId);
    // Adds paid VIP days.
    void addVipDays(int32_t playerId, int32_t days);
    // The -68 answer for a player, with `message` (empty for none).
    std::vector<uint8_t> autoFightAnswer(int32_t playerId, const std::string& message);

    // Texts the shop answers with.
    static constexpr const char* kNoMoney = "Bạn không đủ tiền.";
    static constexpr const char* kNoItem = "Vật phẩm không tồn tại.";
    static constexpr const char* kFull = "Item này đã đầy.";
    static constexpr const char* kFree = "Item này miễn phí.";
    static constexpr const char* kNeedVip = "Cần VIP để tự đánh.";
    static constexpr const char* kNoGold = "Bạn không đủ lượng.";

private:
    Stock& stockLocked(int32_t playerId);
    std::mutex mutex_;
    std::map<int32_t, Stock> stock_;
    std::map<int32_t, AutoFight> auto_;
};

}  // namespace localserver
