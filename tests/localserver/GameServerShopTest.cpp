// The battle-item shop (72), the VIP days of the automatic fight (-68) and the lucky wheel's item
// prizes (110) on the local server, against its database: what was paid for is kept across a
// restart with the payment, and a change the database does not save is answered as a refusal that
// changes nothing. Requests and answers are written field by field as the protocol gives them.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <string>

#include "ItemShop.h"
#include "WorldFixture.h"
#include "WorldRules.h"

namespace {

using localserver::Account;
using localserver::AccountStore;
using localserver::ItemShop;
using localserver::WorldRules;
using namespace testing_client;

// The -68 answer as the client reads it: VIP, days, the message and the stock of each kind.
struct AutoFightAnswer {
    int vip = 0;
    int32_t days = 0;
    std::string message;
    std::array<int, ItemShop::kKinds> held{};
};

class GameServerShopTest : public WorldFixture {
protected:
    void give(int64_t xu, int64_t luong) {
        ASSERT_TRUE(game->accounts()
                        .change(id,
                                [&](Account& a) -> std::optional<std::string> {
                                    a.xu = xu;
                                    a.luong = luong;
                                    return std::nullopt;
                                })
                        .done());
    }
    AutoFightAnswer autoFight(int8_t sub, int8_t days = 0) {
        client->send(-68, [&](codec::DataOutputStream& o) {
            o.writeByte(sub);
            if (sub == 3) o.writeByte(days);
        });
        codec::DataInputStream in(client->waitFor(-68).payload);
        AutoFightAnswer a;
        a.vip = in.readByte();
        a.days = in.readInt();
        in.skipBytes(1 + 5);
        EXPECT_EQ(in.readInt(), ItemShop::kPrice7);
        EXPECT_EQ(in.readInt(), ItemShop::kPrice30);
        in.readByte();
        a.message = in.readUTF();
        in.skipBytes(1 + 8);
        EXPECT_EQ(in.readUnsignedByte(), ItemShop::kKinds);
        for (int& held : a.held) {
            in.readUTF();
            in.skipBytes(4 + 4 + 1);
            held = in.readByte();
        }
        EXPECT_EQ(in.available(), 0);
        return a;
    }
    // One purchase of item 5 for xu.
    Step buyFive(std::vector<Answer> answers) {
        return {"five of item 5", 72, Wire().b(0).b(5).b(5).i(5), std::move(answers)};
    }
    // The battle-item stock (-70): the limits, then each kind's count.
    static Answer stock(std::array<int32_t, ItemShop::kKinds> expected) {
        return checked(-70, [expected](codec::DataInputStream& in) {
            EXPECT_EQ(in.readInt(), ItemShop::kMaxCarry);
            EXPECT_EQ(in.readInt(), ItemShop::kMaxBuy);
            ASSERT_EQ(in.readByte(), ItemShop::kKinds);
            for (int32_t n : expected) EXPECT_EQ(in.readInt(), n);
        });
    }
    void sql(const std::string& statements) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / AccountStore::kDatabaseFile).c_str(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 10000);
        EXPECT_EQ(sqlite3_exec(other, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
};

// Five of item 5 for 3,000 xu, 7 VIP days for 200 lượng and the wheel's item prizes are all there
// after a restart, with the money they cost taken once; the starter stock is not given again.
TEST_F(GameServerShopTest, BattleItemsVipDaysAndWheelPrizesAreKeptAcrossARestart) {
    give(500'000, 250);
    auto items = localserver::PlayerWorld::starterItems();
    items[5] = 5;
    run(buyFive({exact(72, Wire().b(1).b(5).b(5).i(497'000).i(250)), stock(items)}));
    if (HasFatalFailure()) return;
    const AutoFightAnswer bought = autoFight(3, 7);
    EXPECT_EQ(bought.message, "");
    EXPECT_EQ(bought.vip, 1);
    EXPECT_EQ(bought.days, 7);

    // Spins until two item prizes came (a tenth of the spins pays one).
    int64_t xu = 497'000;
    int itemPrizes = 0;
    for (int spin = 0; spin < 300 && itemPrizes < 2; ++spin) {
        client->send(110, [](codec::DataOutputStream& o) { o.writeByte(0); });
        codec::DataInputStream in(client->waitFor(110).payload);
        const auto prizes = WorldRules::wheel();
        for (size_t i = 0; i < prizes.size(); ++i) in.skipBytes(6);
        const WorldRules::Prize& prize = prizes[size_t(in.readByte())];
        xu -= WorldRules::kWheelXu;
        if (prize.type == WorldRules::kXu) xu += prize.n;
        client->waitFor(105);
        if (prize.type == WorldRules::kItem) {
            items[size_t(prize.id)] = std::min(items[size_t(prize.id)] + prize.n, ItemShop::kMaxCarry);
            ++itemPrizes;
            client->waitFor(-70);
        }
        if (prize.type == WorldRules::kExp) client->waitFor(99);
    }
    ASSERT_EQ(itemPrizes, 2);

    restart();
    const AutoFightAnswer kept = autoFight(0);
    EXPECT_EQ(kept.vip, 1);
    EXPECT_EQ(kept.days, 7);
    for (int k = 0; k < ItemShop::kKinds; ++k)
        EXPECT_EQ(kept.held[size_t(k)], items[size_t(k)]) << "kind " << k;
    EXPECT_EQ(account().xu, xu);
    EXPECT_EQ(account().luong, 50);
}

// A database that saves nothing (another program's trigger refuses every write, as a full disk
// would): the purchase, the VIP days and the spin are refused with the store's text, the client is
// told the true stock, and nothing changed before or after a restart.
TEST_F(GameServerShopTest, AChangeTheDatabaseDoesNotSaveIsARefusalThatChangesNothing) {
    give(20'000, 250);
    sql("CREATE TRIGGER full BEFORE UPDATE ON accounts BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    const auto starter = localserver::PlayerWorld::starterItems();
    run({
        buyFive({says(AccountStore::notSavedText()), stock(starter)}),
        {"a spin", 110, Wire().b(0), {says(AccountStore::notSavedText())}},
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(autoFight(3, 7).message, AccountStore::notSavedText());
    EXPECT_EQ(account().xu, 20'000);
    EXPECT_EQ(account().luong, 250);

    sql("DROP TRIGGER full;");
    restart();
    const AutoFightAnswer after = autoFight(0);
    EXPECT_EQ(after.vip, 0);
    EXPECT_EQ(after.held[5], 0);
    EXPECT_EQ(account().xu, 20'000);
    EXPECT_EQ(account().luong, 250);
}

}  // namespace
