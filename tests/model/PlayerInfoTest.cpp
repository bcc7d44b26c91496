/*
 * Checks how a player record turns its stored ids into worn outfits, and how it derives aura,
 * attributes, rank and display texts. getMyEquip reads the five ids for the current gun, splits an
 * aura code out of slot 4 and builds myEquip from the catalogue, plus myVipEquip when the VIP
 * conditions hold; setAllEquipEffect then adds the bonuses of the worn pieces. The results also
 * depend on statics: the catalogue, the own record in TerrainMidlet::myInfo, the VIP flags and the
 * table of ranks. A test therefore sets up the statics it needs before calling the record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "app/GameStatics.h"
#include "coreLG/TerrainMidlet.h"
#include "model/DataPackFormat.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"

namespace {

class PlayerInfoTest : public testing::Test {
protected:
    // Tests write the catalogue, myInfo, the VIP flags and the rank table, all static, so a reset
    // after each one keeps its values from reaching the next.
    void TearDown() override { GameStatics::resetAll(); }

    // A catalogue of one class (gun 2) with one piece of every type, ids 10 + type, and VIP piece
    // 1500 in slot 4.
    static void installCatalogue() {
        auto glass = std::make_shared<EquipGlass>(2);
        std::vector<std::shared_ptr<TypeEquip>> types;
        for (int8_t t = 0; t < 5; ++t) {
            auto type = std::make_shared<TypeEquip>(t);
            std::vector<std::shared_ptr<Equip>> pieces;
            // Id 1500 is added under each of the five types, so an outfit made of 1500 in all
            // slots finds a piece for every one. The casts give the braced list a single element
            // type, as 10 + t alone is an int.
            for (int16_t id : {int16_t(10 + t), int16_t(1500)}) {
                auto e = std::make_shared<Equip>();
                e->id = id;
                e->type = t;
                pieces.push_back(e);
            }
            type->addEquip(pieces);
            types.push_back(type);
        }
        glass->addType(types);
        PlayerEquip::addGlassEquip({glass});
    }

    // Slots 0 to 3 hold catalogue pieces 10 to 13. Slot 4 is left to the caller because it may
    // carry an aura code in place of a plain id.
    static std::shared_ptr<PlayerInfo> player(int32_t iddb, int16_t slot4) {
        auto p = std::make_shared<PlayerInfo>();
        p->IDDB = iddb;
        p->gun = 2;
        p->equipID[2] = {10, 11, 12, 13, slot4};
        return p;
    }
};

// Codes below 16384 are plain ids with aura 0. From there on, v = code - 16384 gives aura v / 2000
// + 1 and id v % 2000 - 1. For 18385, v is 2001, so aura 2 and id 0; for 32767, v is 16383, so
// aura 9 and id 382. A remainder of 0 gives id -1, no piece.
TEST_F(PlayerInfoTest, AuraCodesSplitIntoLevelAndPlainId) {
    struct Case {
        int32_t code;
        int32_t aura;
        int16_t real;
    };
    const Case cases[] = {
        {0, 0, 0},     {16383, 0, 16383}, {16384, 1, -1},  {16385, 1, 0},
        {18385, 2, 0}, {20385, 3, 0},     {32767, 9, 382},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerInfo::auraOfCode(c.code), c.aura) << c.code;
        EXPECT_EQ(PlayerInfo::realOfCode(c.code), c.real) << c.code;
    }
}

TEST_F(PlayerInfoTest, OwnRecordDecodesAuraOnceAndKeepsIt) {
    installCatalogue();
    auto me = player(7, 20385);
    TerrainMidlet::myInfo = me;
    me->getMyEquip(0);
    EXPECT_EQ(me->aura, 3);
    // Decoding writes the plain id back over the code 20385, so the aura can be read from the slot
    // only once and has to be kept in the record.
    EXPECT_EQ(me->equipID[2][4], 0);
    ASSERT_TRUE(me->myEquip);
    EXPECT_EQ(me->myEquip->aura, 3);
    ASSERT_TRUE(me->myEquip->equips[0]);
    EXPECT_EQ(me->myEquip->equips[0]->id, 10);
    // The slot now holds the plain id: a rebuild keeps the aura found the first time.
    me->getMyEquip(1);
    EXPECT_EQ(me->aura, 3);
}

// With a plain id in slot 4 the aura comes from myInfo if the IDDB matches, here 4 for account 7.
// For another account it becomes 0, even if the record held 5 before.
TEST_F(PlayerInfoTest, PlainSlotOnAnotherRecordTakesOwnAuraOnlyForTheOwnAccount) {
    auto me = player(7, 0);
    me->aura = 4;
    TerrainMidlet::myInfo = me;

    auto sameAccount = player(7, 13);
    sameAccount->getMyEquip(0);
    EXPECT_EQ(sameAccount->aura, 4);

    auto other = player(8, 13);
    other->aura = 5;
    other->getMyEquip(0);
    EXPECT_EQ(other->aura, 0);

    // An aura code still wins over both.
    auto coded = player(8, 18385);
    coded->getMyEquip(0);
    EXPECT_EQ(coded->aura, 2);
}

TEST_F(PlayerInfoTest, VipOutfitOnlyWithVipFlagAndVipSlotFrom1000) {
    installCatalogue();
    struct Case {
        bool vip;
        int16_t vipSlot4;
        bool built;
    };
    const Case cases[] = {{true, 1500, true}, {true, 999, false}, {false, 1500, false}};
    for (const auto& c : cases) {
        TerrainMidlet::isVip[2] = c.vip;
        // The sum is 19885; less 16384 that is 3501, so aura 3501 / 2000 + 1 = 2 and id 1501 - 1 =
        // 1500.
        auto p = player(9, 16384 + 2000 + 1501);  // aura 2, plain id 1500
        p->equipVipID[2] = {1500, 1500, 1500, 1500, c.vipSlot4};
        p->getMyEquip(0);
        // Both conditions are needed: the flag for this gun and an id of at least 1000 in VIP slot
        // 4. The other four slots hold 1500 in every case, so they do not decide it.
        EXPECT_EQ(p->myVipEquip != nullptr, c.built) << c.vip << " " << c.vipSlot4;
        if (c.built) {
            EXPECT_EQ(p->myVipEquip->aura, 2);
            ASSERT_TRUE(p->myVipEquip->equips[4]);
            EXPECT_EQ(p->myVipEquip->equips[4]->id, 1500);
        }
    }
}

// The gun is used as an index, so values below 0 or from 10 up must be turned away before the
// arrays are read. The aura stays 0 because the code in slot 4 is then never decoded.
TEST_F(PlayerInfoTest, GunOutsideTheTableBuildsNothing) {
    for (int8_t gun : {int8_t(-1), int8_t(10), int8_t(127)}) {
        auto p = player(1, 20385);
        p->gun = gun;
        p->getMyEquip(0);
        p->getVipEquip();
        EXPECT_FALSE(p->myEquip);
        EXPECT_FALSE(p->myVipEquip);
        EXPECT_EQ(p->aura, 0);
    }
}

// A mark is 0 for no change, 1 for a gain and 2 for a loss. A null second piece counts as all
// zeros, so the differences are the first piece's own values. The entry 1LL << 40 would be lost if
// the differences were held in 32 bits.
TEST_F(PlayerInfoTest, CompareEquipMarksEachAttribute) {
    Equip a;
    a.inv_ability = {5, -3, 0, 1LL << 40, 0};
    a.inv_percen = {0, 2, -1, 0, 7};
    PlayerInfo p;
    p.compareEquip(a, nullptr);
    EXPECT_EQ(p.attAddPoint1, a.inv_ability);
    EXPECT_EQ(p.attAddPoint2, a.inv_percen);
    EXPECT_EQ(p.UpOrDown1, (std::array<int8_t, 5>{1, 2, 0, 1, 0}));
    EXPECT_EQ(p.UpOrDown2, (std::array<int8_t, 5>{0, 1, 2, 0, 1}));

    Equip b;
    b.inv_ability = {5, -4, 1, 0, 0};
    p.compareEquip(a, &b);
    // First minus second: 5 - 5 = 0, -3 - (-4) = 1 and 0 - 1 = -1, so a negative value can still
    // be a gain over a worse one.
    EXPECT_EQ(p.attAddPoint1, (std::array<int64_t, 5>{0, 1, -1, 1LL << 40, 0}));
    EXPECT_EQ(p.UpOrDown1, (std::array<int8_t, 5>{0, 1, 2, 1, 0}));

    // Here a missing second piece clears the differences and marks, whereas compareEquip would
    // count it as zeros.
    p.addChangeEquip(&a, nullptr);
    EXPECT_EQ(p.attAddPoint1, (std::array<int64_t, 5>{}));
    EXPECT_EQ(p.UpOrDown2, (std::array<int8_t, 5>{}));
}

TEST_F(PlayerInfoTest, AttributesAddTheWornPiecesBonuses) {
    installCatalogue();
    auto me = player(7, 14);
    TerrainMidlet::myInfo = me;
    me->ability = {100, 50, 0, 0, 10};
    me->getMyEquip(0);
    // The bonuses are written after getMyEquip, which creates myEquip, and before
    // setAllEquipEffect, which reads them.
    me->myEquip->equips[0]->inv_ability = {5, 0, 0, 0, 0};
    me->myEquip->equips[1]->inv_percen = {10, 0, 0, 0, 0};
    me->setAllEquipEffect();
    // 100 + 5 + 10% of the own attribute 100 (the attribute as it stood when the piece was counted).
    EXPECT_EQ(me->attribute, (std::array<int16_t, 5>{115, 50, 0, 0, 10}));
}

// Rank 0 is the highest. A player gets the first rank whose minimum level is reached, so 240 is
// still rank 1 and 239 falls to rank 2. The table has 33 ranks, 0 to 32, and a number outside it
// gives an empty name.
TEST_F(PlayerInfoTest, RankFromLevelWithTheDefaultTable) {
    struct Case {
        int32_t level;
        int32_t rank;
    };
    const Case cases[] = {{255, 0}, {254, 1}, {240, 1}, {239, 2}, {100, 14},
                          {99, 15}, {3, 31},  {2, 32},  {0, 32}};
    for (const auto& c : cases) {
        PlayerInfo p;
        p.level2 = c.level;
        p.getQuanHam();
        EXPECT_EQ(p.nQuanHam2, c.rank) << c.level;
    }
    EXPECT_EQ(PlayerInfo::levelCaptionName(0), "...");
    EXPECT_EQ(PlayerInfo::levelCaptionName(32), "Trứng gà");
    EXPECT_EQ(PlayerInfo::levelCaptionName(33), "");
    EXPECT_EQ(PlayerInfo::levelCaptionName(-1), "");
}

TEST_F(PlayerInfoTest, LevelCaptionPackReplacesTheTable) {
    const auto pack = vk2data::writeRanks({{"Vua", 50}, {"Lính", 0}});
    ASSERT_TRUE(PlayerInfo::setLevelCaption(pack));
    EXPECT_EQ(PlayerInfo::levelCaptionName(0), "Vua");
    // The old table had a name here, so an empty one shows that the pack replaced the whole table
    // and did not just overwrite its start.
    EXPECT_EQ(PlayerInfo::levelCaptionName(2), "");
    PlayerInfo p;
    p.level2 = 49;
    p.getQuanHam();
    EXPECT_EQ(p.nQuanHam2, 1);
    // A level under every minimum falls to the last rank.
    PlayerInfo::setLevelCaption(vk2data::writeRanks({{"Cao", 200}, {"Thấp", 100}}));
    p.getQuanHam();
    EXPECT_EQ(p.nQuanHam2, 1);
}

// Some packs break only after a complete first entry, so entries must not reach the live table
// until the whole pack has been read. The count is a signed byte, which makes 0xFF negative.
TEST_F(PlayerInfoTest, LevelCaptionFailuresKeepTheOldTable) {
    ASSERT_TRUE(PlayerInfo::setLevelCaption(vk2data::writeRanks({{"Một", 10}, {"Hai", 0}})));
    auto truncated = vk2data::writeRanks({{"Ba", 10}, {"Bốn", 0}});
    truncated.pop_back();
    const std::vector<std::vector<uint8_t>> bad = {
        {},                              // no count
        {0x00},                          // count 0: no table
        {0xFF},                          // count -1
        {0x02, 0x00},                    // cut inside the first caption
        truncated,                       // cut in the last level
        {0x01, 0x00, 0x02, 0xC0, 0x80},  // modified UTF-8 accepts C0 80 (NUL); the level is missing
        {0x7F, 0x00, 0x00, 0x05},        // a count the pack cannot hold
    };
    for (const auto& data : bad) {
        EXPECT_FALSE(PlayerInfo::setLevelCaption(data)) << data.size();
        EXPECT_EQ(PlayerInfo::levelCaptionName(0), "Một");
        EXPECT_EQ(PlayerInfo::levelCaptionName(1), "Hai");
        EXPECT_EQ(PlayerInfo::levelCaptionName(2), "");
    }
}

// A levelText, once set, takes the place of the number. Money is written without thousands
// separators, followed by the currency word.
TEST_F(PlayerInfoTest, TextsOfLevelAndMoney) {
    PlayerInfo p;
    p.level2 = 17;
    EXPECT_EQ(p.getLevelText(), "17");
    p.levelText = "17+";
    EXPECT_EQ(p.getLevelText(), "17+");
    p.xu = 1500;
    EXPECT_EQ(p.getStrMoney(), "1500" + Language::xu());
    EXPECT_EQ(p.getStrMoney2(), p.getStrMoney());
}

// A record starts with -1 in IDDB, pointBig, dispBaseSeq and dbKey, which keeps an unset value
// apart from a real 0.
TEST_F(PlayerInfoTest, StartsWithTheDocumentedDefaults) {
    PlayerInfo p;
    EXPECT_EQ(p.IDDB, -1);
    EXPECT_EQ(p.pointBig, -1);
    EXPECT_EQ(p.vstatMult, 1);
    EXPECT_EQ(p.dispBaseSeq, -1);
    EXPECT_EQ(p.auraNeed, 1);
    EXPECT_EQ(p.auraLvl, 12);
    EXPECT_EQ(p.dbKey, (std::array<int32_t, 5>{-1, -1, -1, -1, -1}));
    EXPECT_FALSE(p.abilityBig);
    EXPECT_FALSE(p.dispStats);
}

}  // namespace
