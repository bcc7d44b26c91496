#include <gtest/gtest.h>

#include "app/GameMidlet.h"
#include "base/DeviceFacts.h"
#include "coreLG/CCanvas.h"
#include "model/Keypad.h"

namespace {

TEST(GameMidletTest, ProviderTextIsASmallSignedNumberAndNothingElse) {
    struct Case {
        const char* text;
        int provider;
    } cases[] = {
        {"5", 5},   {"-128", -128}, {"127", 127}, {"+3", 3}, {"0", 0},   {"128", 0},
        {"5\n", 0}, {" 5", 0},      {"", 0},      {"x", 0},  {"+-5", 0}, {"-", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GameMidlet::parseProvider(c.text), c.provider) << c.text;
}

TEST(GameMidletTest, SavedServerAppliesOnlyWhenHostAndPortParse) {
    struct Case {
        const char* text;
        bool applied;
        const char* host;
        int port;
    } cases[] = {
        {"game.example:9000", true, "game.example", 9000},
        {"other:x", false, "game.example", 9000},  // never the new host on the old port
        {"nohost", false, "game.example", 9000},
        {":8122", false, "game.example", 9000},
        {"h:70000", false, "game.example", 9000},
        {"h:8122", true, "h", 8122},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameMidlet::applySavedServer(c.text), c.applied) << c.text;
        EXPECT_EQ(GameMidlet::IP, c.host) << c.text;
        EXPECT_EQ(GameMidlet::PORT, c.port) << c.text;
    }
}

// The launcher and the canvas set the device kind, the build mode, the keypad switch and the
// logical size under the game's names; the device layer and the logger read the same values in the
// device facts below the game.
TEST(GameMidletTest, TheGamesDeviceNamesAreTheDeviceFacts) {
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    GameMidlet::COMPILE = GameMidlet::DEVELOPING;
    Keypad::enabled = true;
    CCanvas::width = 240;
    CCanvas::hieght = 400;
    EXPECT_EQ(base::DeviceFacts::kind, base::DeviceFacts::IOS);
    EXPECT_FALSE(base::DeviceFacts::isPc());
    EXPECT_TRUE(base::DeviceFacts::isDeveloping());
    EXPECT_TRUE(base::DeviceFacts::keypad);
    EXPECT_EQ(base::DeviceFacts::width, 240);
    EXPECT_EQ(base::DeviceFacts::height, 400);

    base::DeviceFacts::reset();
    EXPECT_EQ(GameMidlet::DEVICE, GameMidlet::DEVICE_PC);
    EXPECT_EQ(GameMidlet::COMPILE, GameMidlet::BUILD);
    EXPECT_FALSE(Keypad::enabled);
    EXPECT_EQ(CCanvas::width, 0);
    EXPECT_EQ(CCanvas::hieght, 0);
}

}  // namespace
