// The battle item table: names, per-battle limits, free and passive items.

#include <gtest/gtest.h>

#include "item/Item.h"

// Builds each sampled item with identical constructor arguments, so differences in count, limit
// and flags come from its type alone, then checks the static lookups directly, including a
// negative type.
TEST(ItemTest, NumbersNamesAndLimits) {
    struct Case {
        int8_t type;
        const char* name;
        int8_t limit;
        int32_t num;
        bool free, passive;
    };
    for (const Case& c : {Case{0, "Phục hồi HP", 2, 99, true, false}, Case{1, "Teleport", 2, 99, true, false},
                          Case{2, "Bắn x2", 1, 3, false, false}, Case{14, "Túi đựng item 3", -1, 3, false, true},
                          Case{15, "Túi đựng item 3", -1, 3, false, true}, Case{33, "HD 100%", 1, 3, false, false},
                          Case{35, "Ma cà rồng", 1, 3, false, false}}) {
        // The cast makes the trace print a number; an int8_t would stream as a character.
        SCOPED_TRACE(static_cast<int>(c.type));
        // The count passed is 3: the free types 0 and 1 must still report 99, the others keep 3.
        const Item item(c.type, 3, -1, 20);
        EXPECT_EQ(item.decription, c.name);
        EXPECT_EQ(item.nCurMaxUsed, c.limit);
        EXPECT_EQ(item.num, c.num);
        EXPECT_EQ(item.isFreeItem, c.free);
        EXPECT_EQ(item.isPassive_Item, c.passive);
        EXPECT_EQ(item.nCurBuyPackage, 1);
        EXPECT_EQ(item.price2, 20) << "a negative xu price keeps the luong price";
    }
    EXPECT_EQ(Item::NUM_MAX_USED[38], 1);
    EXPECT_EQ(Item::nameOf(100), "") << "the rage attack has no name";
    // A negative type must yield 0 uses.
    EXPECT_EQ(Item::maxUsedOf(-2), 0);
}
