// The local server's battle-item shop and automatic-fight settings: purchases within the limits,
// the stock per player, the settings as saved and the answer the client reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemShop.h"
#include "codec/DataInputStream.h"

namespace {

using localserver::ItemShop;

TEST(ItemShopTest, QuotesRefuseWhatTheRulesRefuse) {
    ItemShop shop;
    struct Case {
        int8_t currency, kind;
        int32_t quantity;
        int64_t xu, luong;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {0, 4, 3, 1500, 0, ""},                          // 500 xu each
        {1, 4, 3, 0, 15, ""},                            // 5 luong each
        {1, 12, 1, 0, 13, ""},                           // bags sell for gold
        {0, 12, 1, 0, 0, ItemShop::kNoItem},             // ... and not for coins
        {0, 0, 1, 0, 0, ItemShop::kFree},                // items 0 and 1 are free
        {0, 36, 1, 0, 0, ItemShop::kNoItem},             // no such kind
        {0, -1, 1, 0, 0, ItemShop::kNoItem},             //
        {2, 4, 1, 0, 0, ItemShop::kNoItem},              // no such currency
        {0, 4, 0, 0, 0, ItemShop::kNoItem},              // nothing asked
        {0, 4, ItemShop::kMaxBuy + 1, 0, 0, ItemShop::kFull},  // more than one purchase gives
    };
    for (const Case& c : cases) {
        const auto q = shop.quote(7, c.currency, c.kind, c.quantity);
        EXPECT_EQ(q.refusal, c.refusal) << int(c.currency) << " " << int(c.kind) << " " << c.quantity;
        EXPECT_EQ(q.xu, c.xu);
        EXPECT_EQ(q.luong, c.luong);
    }
    // Holding 60 of 99, 40 more would pass the carry limit; 39 fit.
    shop.add(7, 5, 60);
    EXPECT_EQ(shop.quote(7, 0, 5, 40).refusal, ItemShop::kFull);
    EXPECT_EQ(shop.quote(7, 0, 5, 39).refusal, "");
    // The stock is each player's own.
    EXPECT_EQ(shop.stockOf(7)[5], 60);
    EXPECT_EQ(shop.stockOf(8)[5], 0);
    shop.use(7, 5, 100);
    EXPECT_EQ(shop.stockOf(7)[5], 0);
}

TEST(ItemShopTest, AutoFightSettingsAreKeptToTheirRangesAndAnswered) {
    ItemShop shop;
    // Switching needs VIP; bought days turn it on.
    EXPECT_EQ(shop.switchAutoFight(3), std::string(ItemShop::kNeedVip));
    shop.addVipDays(3, 7);
    shop.addVipDays(3, 30);
    EXPECT_FALSE(shop.switchAutoFight(3));
    // hp 70, items 0, dame 5 (not a flag: off), start 1, target 9 (kept to 2), buy 1, loadout with a
    // bag and a kind out of range (both emptied).
    shop.saveAutoFight(3, {70, 0, 5, 1, 9, 1, 2, 12, 40, -1, 7, 8, 9, 10});
    const auto a = shop.autoFightOf(3);
    EXPECT_EQ(a.hp, 70);
    EXPECT_EQ(a.dame, 0);
    EXPECT_EQ(a.target, 2);
    EXPECT_EQ(a.loadout, (std::array<int8_t, 8>{2, -1, -1, -1, 7, 8, 9, 10}));
    // A short configuration changes nothing.
    shop.saveAutoFight(3, {0, 0});
    EXPECT_EQ(shop.autoFightOf(3).hp, 70);

    codec::DataInputStream in(shop.autoFightAnswer(3, "xin chào"));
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

}  // namespace
