// The world's rules: the aura earned with cups, the slot-4 value that carries it, the pieces' names.

#include <gtest/gtest.h>

#include "WorldRules.h"

namespace {

using localserver::WorldRules;

TEST(WorldRulesTest, ALevelOfAuraPerFiftyCupsUpToSeven) {
    struct Case {
        int32_t cups, level, have;
    };
    for (const Case c : {Case{-5, 0, 0}, Case{0, 0, 0}, Case{49, 0, 49}, Case{50, 1, 0}, Case{349, 6, 49},
                         Case{350, 7, 50}, Case{INT32_MAX, 7, 50}}) {
        SCOPED_TRACE(c.cups);
        const auto a = WorldRules::auraOfCups(c.cups);
        EXPECT_EQ(a.level, c.level);
        EXPECT_EQ(a.have, c.have);
        EXPECT_EQ(a.need, 50);
    }
}

TEST(WorldRulesTest, TheAuraCodePacksLevelAndIdOnlyWhereBothFit) {
    struct Case {
        int16_t id;
        int32_t level;
        int32_t code;
    };
    const Case cases[] = {
        {1002, 1, 16384 + 1003},
        {1002, 7, 16384 + 12000 + 1003},
        {-1, 3, 16384 + 4000},            // an empty slot packs as 0
        {1998, 7, 16384 + 12000 + 1999},  // the largest id that fits
        {1999, 2, 1999},                  // too large to pack: the plain id
        {240, 0, 240},
        {240, 8, 240},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldRules::auraCode(c.id, c.level), c.code) << c.id << " " << c.level;
}

TEST(WorldRulesTest, PiecesAreNamedByTypeGradeAndClassAndASetsWingsAsWings) {
    const std::pair<int16_t, std::string> cases[] = {
        {0, "Súng đồng 1"},   {11, "Mũ bạc 1"},      {941, "Cánh bạc 10"},
        {1002, "Cánh VIP 2"}, {1020, "Cánh VIP 20"},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(WorldRules::pieceName(id), name) << id;
}

}  // namespace
