// The local server's battle-item shop and automatic-fight settings: purchases within the limits,
// the stock per player, the settings as saved and the answer the client reads, and all of it kept
// in the account's saved world with the payment.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ItemShop.h"
#include "codec/DataInputStream.h"

namespace {

namespace fs = std::filesystem;
using localserver::AccountStore;
using localserver::ItemShop;

// Registers a player; his id.
int32_t player(AccountStore& store, const std::string& name) {
    EXPECT_EQ(store.registerAccount(name, "", "pw-" + name), std::nullopt);
    return store.login(name, "pw-" + name)->id;
}

TEST(ItemShopTest, QuotesRefuseWhatTheRulesRefuse) {
    AccountStore store;
    ItemShop shop(store);
    const int32_t p = player(store, "Vorq"), other = player(store, "Lina");
    struct Case {
        int8_t currency, kind;
        int32_t quantity;
        int64_t xu, luong;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {0, 4, 3, 1500, 0, ""},                                // 500 xu each
        {1, 4, 3, 0, 15, ""},                                  // 5 luong each
        {1, 12, 1, 0, 13, ""},                                 // bags sell for gold
        {0, 12, 1, 0, 0, ItemShop::kNoItem},                   // ... and not for coins
        {0, 0, 1, 0, 0, ItemShop::kFree},                      // items 0 and 1 are free
        {0, 36, 1, 0, 0, ItemShop::kNoItem},                   // no such kind
        {0, -1, 1, 0, 0, ItemShop::kNoItem},                   //
        {2, 4, 1, 0, 0, ItemShop::kNoItem},                    // no such currency
        {0, 4, 0, 0, 0, ItemShop::kNoItem},                    // nothing asked
        {0, 4, ItemShop::kMaxBuy + 1, 0, 0, ItemShop::kFull},  // more than one purchase gives
    };
    for (const Case& c : cases) {
        const auto q = shop.quote(p, c.currency, c.kind, c.quantity);
        EXPECT_EQ(q.refusal, c.refusal) << int(c.currency) << " " << int(c.kind) << " " << c.quantity;
        EXPECT_EQ(q.xu, c.xu);
        EXPECT_EQ(q.luong, c.luong);
    }
    // Holding 60 of 99, 40 more would pass the carry limit; 39 fit.
    EXPECT_EQ(shop.add(p, 5, 60), 60);
    EXPECT_EQ(shop.quote(p, 0, 5, 40).refusal, ItemShop::kFull);
    EXPECT_EQ(shop.quote(p, 0, 5, 39).refusal, "");
    // The stock is each player's own.
    EXPECT_EQ(shop.stockOf(p)[5], 60);
    EXPECT_EQ(shop.stockOf(other)[5], 0);
    EXPECT_TRUE(shop.use(p, 5, 100));
    EXPECT_EQ(shop.stockOf(p)[5], 0);
    // One taken at a time, and none from an empty stock.
    EXPECT_TRUE(shop.take(p, 2));
    EXPECT_FALSE(shop.take(p, 2));
    EXPECT_EQ(shop.stockOf(p)[2], 0);
    // Nothing for a player the store does not know.
    EXPECT_EQ(shop.add(99999, 5, 1), -1);
    EXPECT_EQ(shop.stockOf(99999)[0], 0);
}

TEST(ItemShopTest, AutoFightSettingsAreKeptToTheirRangesAndAnswered) {
    AccountStore store;
    ItemShop shop(store);
    const int32_t id = player(store, "Vorq");
    // Switching needs VIP; bought days turn it on.
    EXPECT_EQ(shop.switchAutoFight(id), std::string(ItemShop::kNeedVip));
    shop.addVipDays(id, 7);
    shop.addVipDays(id, 30);
    EXPECT_FALSE(shop.switchAutoFight(id));
    // hp 70, items 0, dame 5 (not a flag: off), start 1, target 9 (kept to 2), buy 1, loadout with a
    // bag and a kind out of range (both emptied).
    shop.saveAutoFight(id, {70, 0, 5, 1, 9, 1, 2, 12, 40, -1, 7, 8, 9, 10});
    const auto a = shop.autoFightOf(id);
    EXPECT_EQ(a.hp, 70);
    EXPECT_EQ(a.dame, 0);
    EXPECT_EQ(a.target, 2);
    EXPECT_EQ(a.loadout, (std::array<int8_t, 8>{2, -1, -1, -1, 7, 8, 9, 10}));
    // A short configuration changes nothing.
    shop.saveAutoFight(id, {0, 0});
    EXPECT_EQ(shop.autoFightOf(id).hp, 70);

    codec::DataInputStream in(shop.autoFightAnswer(id, "xin chào"));
    EXPECT_EQ(in.readByte(), 1);   // VIP
    EXPECT_EQ(in.readInt(), 37);   // days
    EXPECT_EQ(in.readByte(), 1);   // on
    EXPECT_EQ(in.readByte(), 70);  // hp
    in.skipBytes(4);
    EXPECT_EQ(in.readInt(), ItemShop::kPrice7);
    EXPECT_EQ(in.readInt(), ItemShop::kPrice30);
    EXPECT_EQ(in.readByte(), 1);  // VIP needed
    EXPECT_EQ(in.readUTF(), "xin chào");
    EXPECT_EQ(in.readByte(), 1);  // buy again
    in.skipBytes(8);
    EXPECT_EQ(in.readUnsignedByte(), ItemShop::kKinds);
    EXPECT_EQ(in.readUTF(), "Phục hồi HP");
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_EQ(in.readInt(), 0);
    EXPECT_EQ(in.readByte(), 1);   // carried
    EXPECT_EQ(in.readByte(), 99);  // held
}

// A purchase is paid and stocked in one saved change: the goods and the VIP days come back after a
// restart of the store with the money they cost, and the starter stock is not given again.
TEST(ItemShopTest, PurchasesAndVipDaysAreSavedWithTheirPayment) {
    const fs::path dir = fs::temp_directory_path() / ("vk2-itemshop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    int32_t id = 0;
    {
        AccountStore store(dir);
        ItemShop shop(store);
        id = player(store, "Vorq");
        ASSERT_TRUE(store
                        .change(id,
                                [](localserver::Account& a) -> std::optional<std::string> {
                                    a.luong = 250;
                                    return std::nullopt;
                                })
                        .done());
        ASSERT_TRUE(shop.buy(id, 0, 5, 5).done());   // 5 × 600 xu
        ASSERT_TRUE(shop.buyVipDays(id, 7).done());  // 200 lượng
        ASSERT_TRUE(shop.use(id, 0, 10));
        ASSERT_TRUE(shop.saveAutoFight(id, {70, 0, 1, 1, 2, 0, 2, 3, -1, -1, -1, -1, -1, -1}));
        ASSERT_FALSE(shop.switchAutoFight(id));
        // Refusals change nothing.
        EXPECT_EQ(shop.buyVipDays(id, 30).refusal, std::string(ItemShop::kNoGold));
        EXPECT_EQ(shop.buyVipDays(id, 8).refusal, std::string(ItemShop::kNoItem));
        const auto tooDear = shop.buy(id, 0, 30, 50);
        EXPECT_EQ(tooDear.refusal, std::string(ItemShop::kNoMoney));
        EXPECT_EQ(tooDear.account->world.items[30], 0);
    }
    AccountStore store(dir);
    ItemShop shop(store);
    const auto a = store.find(id);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->xu, AccountStore::kStartXu - 5 * ItemShop::xuPrice(5));
    EXPECT_EQ(a->luong, 250 - ItemShop::kPrice7);
    const ItemShop::Stock stock = shop.stockOf(id);
    EXPECT_EQ(stock[5], 5);
    EXPECT_EQ(stock[0], ItemShop::kMaxCarry - 10);
    EXPECT_EQ(stock[2], 1);
    const ItemShop::AutoFight fight = shop.autoFightOf(id);
    EXPECT_TRUE(fight.vip);
    EXPECT_EQ(fight.daysLeft, 7);
    EXPECT_TRUE(fight.on);
    EXPECT_EQ(fight.hp, 70);
    EXPECT_EQ(fight.target, 2);
    EXPECT_EQ(fight.loadout, (std::array<int8_t, 8>{2, 3, -1, -1, -1, -1, -1, -1}));
    fs::remove_all(dir);
}

}  // namespace
