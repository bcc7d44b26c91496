#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CLib/mImage.h"
#include "model/LuckyGift.h"

namespace {

// Ticks a waiting box `n` times.
void tick(LuckyGift& g, int n) {
    for (int i = 0; i < n; ++i) g.update();
}

TEST(LuckyGiftTest, BoxOpensOnceAfterSixteenTicksWithThePrizeThere) {
    struct Case {
        int type;
        bool serverSent;
        bool hasIcon;
        bool opens;
    };
    const Case cases[] = {
        {0, true, false, true},   {3, true, false, true}, {2, true, true, true},
        {2, true, false, false},  // an image prize whose image never arrives keeps shaking
        {0, false, false, false},
    };
    for (const auto& c : cases) {
        LuckyGift g;
        g.type = c.type;
        g.isWait = true;
        g.isServerSend = c.serverSent;
        if (c.hasIcon) g.icon = std::make_shared<mImage>();
        tick(g, 15);
        EXPECT_FALSE(g.isShow);
        tick(g, 1);
        EXPECT_EQ(g.isShow, c.opens) << c.type << c.serverSent << c.hasIcon;
        EXPECT_EQ(g.isWait, !c.opens);
        if (c.opens) {
            EXPECT_FALSE(g.isServerSend);
            // A shown prize stays shown and no longer ticks.
            tick(g, 40);
            EXPECT_TRUE(g.isShow);
            EXPECT_EQ(g.tCount, 16);
        }
    }
}

TEST(LuckyGiftTest, ShakeWrapsAndOnlyWhileWaiting) {
    LuckyGift g;
    EXPECT_GE(g.index, 0);
    EXPECT_LT(g.index, 5);
    g.index = 9;
    g.update();
    EXPECT_EQ(g.index, 9);
    g.isWait = true;
    g.update();
    EXPECT_EQ(g.index, 0);
    EXPECT_EQ(g.itemID, -1);
}

// A prize text breaks at its spaces into the lines that fit a cell (in the border font, where
// "may mắn" is 49 pixels wide and "1 Bùa" 29); a word wider than the cell keeps a line of its own.
TEST(LuckyGiftTest, PrizeTextLinesForACell) {
    struct Case {
        std::string text;
        int32_t room;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"500 xu", 48, {"500 xu"}},
        {"1 Bùa may mắn", 48, {"1 Bùa", "may", "mắn"}},
        {"1 Bùa may mắn", 49, {"1 Bùa", "may mắn"}},
        {"  2  Đá xanh ", 48, {"2 Đá", "xanh"}},
        {"Siêucấpvũkhí x", 20, {"Siêucấpvũkhí", "x"}},
        {"", 48, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LuckyGift::labelLines(c.text, c.room), c.lines) << c.text;
}

}  // namespace
