#pragma once
// The local server's battle-item shop and the players' automatic-fight settings: the prices the
// login answer shows, the limits (most items of one kind held, most per purchase), the settings of
// the automatic fight with the VIP days that unlock it, and the messages that tell them. The stock
// and the settings are each account's own, kept in its saved world (PlayerWorld) by the
// AccountStore: every change here, a purchase with its payment included, is one change of the
// store, under the store's lock and saved before it is reported done. Any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AccountStore.h"

namespace localserver {

class ItemShop {
public:
    static constexpr int kKinds = PlayerWorld::kItemKinds;
    // Most items of one kind a player may hold, and most per purchase.
    static constexpr int32_t kMaxCarry = PlayerWorld::kMaxItems;
    static constexpr int32_t kMaxBuy = 50;
    // VIP days on sale and their price in gold.
    static constexpr int32_t kPrice7 = 200;
    static constexpr int32_t kPrice30 = 600;

    using Stock = std::array<int32_t, kKinds>;
    using AutoFight = localserver::AutoFight;

    explicit ItemShop(AccountStore& accounts);

    // Prices of a kind in coins and in gold (-1: not sold in that currency). Kinds 0 and 1 are free.
    static int32_t xuPrice(int kind);
    static int32_t luongPrice(int kind);
    static std::string nameOf(int kind);

    // A player's stock (a new player starts with one of each slot bag and of the first items);
    // nothing for an unknown id.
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
    static Quote quote(const Stock& stock, int8_t currency, int8_t kind, int32_t quantity);
    // A purchase in one change of the account: quoted, paid and added to the stock together, or
    // refused with the text to show (the quote's, kNoMoney, or the store's when the save failed).
    AccountStore::Change buy(int32_t playerId, int8_t currency, int8_t kind, int32_t quantity);
    // Adds items to the stock (kept within the carry limit) in one change; the new count, or -1
    // for an unknown player or a save that failed.
    int32_t add(int32_t playerId, int8_t kind, int32_t quantity);
    // The same inside a change the caller makes (a prize paid with its stake); the new count.
    static int32_t addTo(PlayerWorld& world, int8_t kind, int32_t quantity);
    // Lowers one kind by `n` (never below 0), as a battle uses it up; false when nothing was saved.
    bool use(int32_t playerId, int8_t kind, int32_t n);
    // Takes one item of a kind from the stock when there is one; false (nothing taken) otherwise.
    bool take(int32_t playerId, int8_t kind);

    // The automatic fight.
    AutoFight autoFightOf(int32_t playerId);
    // Stores a saved configuration (14 bytes), each value kept to what it may be; false when
    // nothing was saved.
    bool saveAutoFight(int32_t playerId, const std::vector<int8_t>& config);
    // Switches the automatic fight; the refusal to show when the player has no VIP (or the save
    // failed).
    std::optional<std::string> switchAutoFight(int32_t playerId);
    // Adds VIP days; false when nothing was saved.
    bool addVipDays(int32_t playerId, int32_t days);
    // Buys 7 or 30 VIP days for gold in one change: paid and added together, or refused with the
    // text to show (kNoItem for another number of days, kNoGold, or the store's).
    AccountStore::Change buyVipDays(int32_t playerId, int32_t days);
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
    AccountStore& accounts_;
};

}  // namespace localserver
