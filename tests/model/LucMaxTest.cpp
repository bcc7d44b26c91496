// The power presets: loaded from the record store (30 when missing or out of range), the typed
// answer's parse with its quirks, and the second preset asked only for two-bar characters.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameStatics.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/LucMax.h"
#include "model/PlayerInfo.h"
#include "support/TempStorage.h"

TEST(LucMaxTest, PresetsLoadTypedAnswersAndKeep) {
    vk2test::TempStorage storage{"lucmax"};
    GameStatics::resetAll();
    EXPECT_EQ(LucMax::get(), 30) << "no record";
    for (int stored : {0, 31}) {
        CRes::saveRMSInt(LucMax::RMS_KEY, stored);
        LucMax::reset();
        EXPECT_EQ(LucMax::get(), 30) << stored;
    }
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    struct Case {
        const char* typed;
        int8_t gun;
        int32_t want;
        bool asksSecond;
    };
    for (const Case& c : {Case{"12", 6, 12, true}, Case{"12", 0, 12, false}, Case{"45", 6, 30, false},
                          Case{"0012", 6, 30, false}, Case{"a7b", 0, 7, false}, Case{"0", 8, 1, true},
                          Case{"", 6, 1, false}}) {
        SCOPED_TRACE(c.typed);
        TerrainMidlet::myInfo->gun = c.gun;
        LucMax::value2 = 5;
        LucMax::onAnswer(c.typed, false);
        EXPECT_EQ(LucMax::get(), c.want);
        // Kept: a new run reads the saved preset back.
        LucMax::value = -1;
        EXPECT_EQ(LucMax::get(), c.want);
    }
    LucMax::onAnswer("9999", true);
    EXPECT_EQ(LucMax::get2(), 30);
    LucMax::value2 = -1;
    EXPECT_EQ(LucMax::get2(), 30);
    GameStatics::resetAll();
}
