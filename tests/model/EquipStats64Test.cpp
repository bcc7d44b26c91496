/*
 * Checks the tables of 64-bit equipment values, how messages fill them and how their values reach
 * the pieces shown on screen. read() merges or replaces REAL, keyed by a piece's dbKey, while
 * readCatalog() replaces CATALOG, keyed by a "glass:type:id" string. apply() and applyAll() copy
 * REAL entries into owned pieces and refresh the bag or the equipment screen; applyCatalog() works
 * on shop values. The tables, the inventory and the screens are static, so the fixture resets them
 * after each test. The last two tests cover the short and the dotted number formats.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "Equipment/TypeEquip.h"
#include "app/GameStatics.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/EquipStats64.h"
#include "model/PlayerInfo.h"
#include "screen/EquipScreen.h"
#include "screen/Inventory.h"
#include "shop/ShopEquipment.h"

namespace {

using Values = EquipStats64::Values;

// The first five values are abilities and the last five percentages. 1000, -300 and 200 lie
// outside a signed byte (-128 to 127), so an entry like this has to be stored.
constexpr Values kBig = {1000, 0, 0, 0, -300, 5, 0, 0, 0, 200};
// Ends on 127 and -128, the two limits of a signed byte, so that the whole entry still counts as
// fitting in one.
constexpr Values kSmall = {1, 2, 3, 4, 5, 6, 7, 8, 127, -128};

// Builds message payloads the way the server writes them.
class Payload {
public:
    Payload& byte(int32_t v) {
        out_.writeByte(v);
        return *this;
    }
    Payload& shortv(int32_t v) {
        out_.writeShort(v);
        return *this;
    }
    Payload& intv(int32_t v) {
        out_.writeInt(v);
        return *this;
    }
    Payload& values(const Values& v) {
        for (int64_t x : v) out_.writeLong(x);
        return *this;
    }
    Payload& zeros(size_t n) {
        for (size_t i = 0; i < n; ++i) out_.writeByte(0);
        return *this;
    }
    // Each call gives a new stream that starts at the first byte, so reading does not use up the
    // payload.
    codec::DataInputStream reader() const { return codec::DataInputStream(bytes_->toByteArray()); }

private:
    // Must stay declared before out_: members are initialised in declaration order, and out_ is
    // built from this pointer.
    std::shared_ptr<codec::ByteArrayOutputStream> bytes_ = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream out_{bytes_};
};

void readReal(const Payload& p) {
    auto in = p.reader();
    EquipStats64::read(in);
}

void readCatalog(const Payload& p) {
    auto in = p.reader();
    EquipStats64::readCatalog(in);
}

std::shared_ptr<Equip> owned(int32_t dbKey) {
    auto e = std::make_shared<Equip>();
    e->dbKey = dbKey;
    return e;
}

class EquipStats64Test : public testing::Test {
protected:
    // Without this, table entries and screens left by one test would break the size and emptiness
    // checks of the next.
    void TearDown() override {
        GameStatics::resetAll();
    }
};

TEST_F(EquipStats64Test, MergeStoresOnlyValuesBeyondAByteAndRemovesTheRest) {
    EquipStats64::REAL[5] = kBig;
    auto piece = owned(5);
    // Nines match neither kBig nor kSmall, so any write to the piece by the merge would show.
    piece->inv_ability = {9, 9, 9, 9, 9};
    EquipScreen::inventory = {piece};

    // Key 5 comes back within a byte: its override goes, the piece keeps its current values.
    readReal(Payload().byte(0).shortv(2).intv(5).values(kSmall).intv(6).values(kBig));
    EXPECT_EQ(EquipStats64::REAL.count(5), 0u);
    EXPECT_EQ(EquipStats64::REAL.at(6), kBig);
    EXPECT_EQ(piece->inv_ability, (std::array<int64_t, 5>{9, 9, 9, 9, 9}));

    // A merge keeps what it does not mention.
    readReal(Payload().byte(0).shortv(1).intv(7).values(kBig));
    EXPECT_EQ(EquipStats64::REAL.size(), 2u);
}

TEST_F(EquipStats64Test, ModeOneReplacesTheTable) {
    EquipStats64::REAL[1] = kBig;
    EquipStats64::REAL[2] = kBig;
    // The payload is a mode byte, a short count, then for each entry an int key and ten longs.
    // Mode 1 drops keys 1 and 2 before key 3 goes in.
    readReal(Payload().byte(1).shortv(1).intv(3).values(kBig));
    EXPECT_EQ(EquipStats64::REAL.size(), 1u);
    EXPECT_EQ(EquipStats64::REAL.count(3), 1u);

    // A count of zero is valid. In mode 0 it changes nothing, while in mode 1 it empties the
    // table.
    readReal(Payload().byte(0).shortv(0));
    EXPECT_EQ(EquipStats64::REAL.size(), 1u);
    readReal(Payload().byte(1).shortv(0));
    EXPECT_TRUE(EquipStats64::REAL.empty());
}

TEST_F(EquipStats64Test, BadCountsAreRefusedBeforeAnythingChanges) {
    EquipStats64::REAL[1] = kBig;
    auto piece = owned(3);
    EquipScreen::inventory = {piece};
    // A negative count, a count of more entries than the payload holds, and a payload cut by one
    // byte: the replace does not happen and nothing is applied.
    EXPECT_ANY_THROW(readReal(Payload().byte(1).shortv(-1)));
    EXPECT_ANY_THROW(readReal(Payload().byte(1).shortv(2).intv(3).values(kBig)));
    // An entry needs 80 bytes after its key, ten values of eight bytes each; 79 leaves the last
    // value incomplete.
    EXPECT_ANY_THROW(readReal(Payload().byte(1).shortv(1).intv(3).zeros(79)));
    EXPECT_EQ(EquipStats64::REAL.size(), 1u);
    EXPECT_EQ(EquipStats64::REAL.count(1), 1u);
    EXPECT_EQ(piece->inv_ability, (std::array<int64_t, 5>{}));

    EquipStats64::CATALOG["0:0:1"] = kBig;
    // Unlike read(), readCatalog() does not throw on a bad count: it returns and leaves the table
    // as it was, even though a valid message would replace it.
    readCatalog(Payload().shortv(-5));
    readCatalog(Payload().shortv(1000).byte(0));
    EXPECT_EQ(EquipStats64::CATALOG.size(), 1u);
}

TEST_F(EquipStats64Test, ApplyWritesOwnedPiecesAndRecomputesTheirPoints) {
    auto me = std::make_shared<PlayerInfo>();
    me->attribute = {200, 0, 0, 0, 0};
    TerrainMidlet::myInfo = me;
    EquipStats64::REAL[5] = kBig;

    auto piece = owned(5);
    EXPECT_TRUE(EquipStats64::apply(piece.get()));
    EXPECT_EQ(piece->inv_ability, (std::array<int64_t, 5>{1000, 0, 0, 0, -300}));
    EXPECT_EQ(piece->inv_percen, (std::array<int64_t, 5>{5, 0, 0, 0, 200}));
    // The percentage applies to the player's own attribute and is added to the flat ability: 5
    // percent of 200 is 10, giving 1010.
    EXPECT_EQ(piece->inv_attAddPoint[0], 1000 + 5 * 200 / 100);

    auto material = owned(5);
    material->isMaterial = true;
    auto keyless = owned(-1);
    auto unknown = owned(6);
    // Four cases that must be refused without a write: a material although its key is in the
    // table, the key -1, a key with no entry, and a null pointer.
    for (auto* e : {material.get(), keyless.get(), unknown.get(), static_cast<Equip*>(nullptr)}) {
        EXPECT_FALSE(EquipStats64::apply(e));
        if (e) {
            EXPECT_EQ(e->inv_ability, (std::array<int64_t, 5>{}));
        }
    }
}

TEST_F(EquipStats64Test, ApplyAllReachesEveryHeldPieceAndRefreshesTheScreens) {
    EquipStats64::REAL[1] = kBig;
    // Three separate objects share key 1, one for each place that holds pieces, so a place that
    // applyAll() skipped would show up as a zero.
    auto inInventory = owned(1);
    auto onScreen = owned(1);
    auto worn = owned(1);
    auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    me->myEquip = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
    me->myEquip->equips[0] = worn;
    // The null entry checks that the walk over the inventory passes over empty slots.
    EquipScreen::inventory = {inInventory, nullptr};
    CCanvas::equipScreen = std::make_shared<EquipScreen>();
    CCanvas::equipScreen->myEquips = {onScreen};
    CCanvas::inventory = std::make_shared<Inventory>();
    CCanvas::curScr = CCanvas::inventory;

    EquipStats64::applyAll();
    EXPECT_EQ(inInventory->inv_ability[0], 1000);
    EXPECT_EQ(onScreen->inv_ability[0], 1000);
    EXPECT_EQ(worn->inv_ability[0], 1000);
    // The bag is current: its detail names the selected entry with its new values.
    EXPECT_EQ(CCanvas::inventory->eSelect, inInventory);
    EXPECT_EQ(CCanvas::inventory->equipName, inInventory->name);
    // The equipment screen is not current: its attributes take the worn piece's new bonus (health
    // 1000 points and 5 percent on a base of 0: 5 × 1000 / 100 + 1000 + 1000 × 10), its detail
    // text stays.
    EXPECT_EQ(CCanvas::equipScreen->atts[0], 11050);
    EXPECT_EQ(CCanvas::equipScreen->attribute, "");

    CCanvas::curScr = CCanvas::equipScreen;
    // Clears the selection so that a refresh of the bag, which is no longer the current screen,
    // would be noticed.
    CCanvas::inventory->eSelect.reset();
    EquipStats64::applyAll();
    EXPECT_FALSE(CCanvas::inventory->eSelect);
    EXPECT_EQ(CCanvas::equipScreen->attribute, onScreen->getStrInvDetail());
}

TEST_F(EquipStats64Test, CatalogueTableIsAlwaysReplacedAndWrittenIntoTheCatalogue) {
    auto piece = std::make_shared<Equip>();
    piece->id = 25;
    auto type = std::make_shared<TypeEquip>(1);
    type->addEquip({piece});
    auto glass = std::make_shared<EquipGlass>(3);
    glass->addType({type});
    PlayerEquip::addGlassEquip({glass});
    // The equipment shop offers a copy of the piece; its detail follows the new table.
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    // The gun matches the offer's glass, 3, so that the shop has an item to show for this player.
    TerrainMidlet::myInfo->gun = 3;
    // A copy, not the catalogue piece itself: writing the new values into the catalogue alone
    // would leave this offer with its old ones.
    auto offer = std::make_shared<Equip>(*piece);
    offer->glass = 3;
    offer->type = 1;
    CCanvas::shopEquipScr = std::make_shared<ShopEquipment>();
    CCanvas::shopEquipScr->setItems({offer});

    EquipStats64::CATALOG["9:9:9"] = kBig;
    // The second entry names no catalogue piece: stored all the same, and the loop goes on.
    readCatalog(
        Payload().shortv(2).byte(3).byte(1).shortv(25).values(kBig).byte(0).byte(0).shortv(1).values(kSmall));
    // Both entries are kept, although kSmall fits in bytes: the catalogue table does not filter by
    // size as REAL does. The old "9:9:9" entry is gone.
    EXPECT_EQ(EquipStats64::CATALOG.size(), 2u);
    EXPECT_EQ(EquipStats64::CATALOG.count("9:9:9"), 0u);
    EXPECT_EQ(piece->shop_ability, (std::array<int64_t, 5>{1000, 0, 0, 0, -300}));
    EXPECT_EQ(piece->shop_percen, (std::array<int64_t, 5>{5, 0, 0, 0, 200}));
    EXPECT_EQ(CCanvas::shopEquipScr->equipDetail, piece->getStrShopDetail());
    // Rules out the case where the comparison above passes only because both texts are empty.
    EXPECT_NE(CCanvas::shopEquipScr->equipDetail, "");

    readCatalog(Payload().shortv(0));
    EXPECT_TRUE(EquipStats64::CATALOG.empty());
    // With the table empty there is no entry for "3:1:25", so nothing is applied; a null piece
    // gives the same answer.
    EXPECT_FALSE(EquipStats64::applyCatalog(piece.get(), 3, 1));
    EXPECT_FALSE(EquipStats64::applyCatalog(nullptr, 3, 1));
    EXPECT_EQ(EquipStats64::catKey(3, 1, 25), "3:1:25");
    EXPECT_EQ(EquipStats64::catKey(-1, 0, -300), "-1:0:-300");
}

// Each thousandfold step has its own suffix, with q for 10^15 and Q for 10^18. The number is cut,
// not rounded: 999999 gives 999k and 1500000000 gives 1b. Negative values are written out in full.
TEST_F(EquipStats64Test, CompactForm) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1k"},
        {999999, "999k"},
        {1000000, "1m"},
        {1500000000, "1b"},
        {2000000000000, "2t"},
        {3000000000000000, "3q"},
        {1000000000000000000, "1Q"},
        {kMax, "9Q"},
        {-5000, "-5000"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(EquipStats64::compact(v), text) << v;
}

// Dots separate groups of three digits counted from the right, and the sign is not counted as a
// digit: -999 gets no dot, -1000 becomes -1.000.
TEST_F(EquipStats64Test, GroupedForm) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {123, "123"},
        {1000, "1.000"},
        {1234567, "1.234.567"},
        {-1000, "-1.000"},
        {-999, "-999"},
        {std::numeric_limits<int64_t>::max(), "9.223.372.036.854.775.807"},
        {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.807"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(EquipStats64::fmt(v), text) << v;
}

}  // namespace
