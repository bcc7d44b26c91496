#include <gtest/gtest.h>

#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"

namespace {

TEST(CCanvasTest, PlatformPredicatesFollowTheDeviceKind) {
    struct Case {
        int8_t device;
        bool pc, android, oldPhone;
        const char* gui;
    } cases[] = {
        {GameMidlet::DEVICE_IOS, false, false, false, "res/gui/"},
        {GameMidlet::DEVICE_PC, true, false, false, "/res/gui/"},
        {GameMidlet::DEVICE_ANDROID, false, true, false, "res/gui/"},
        {GameMidlet::DEVICE_ANDROID_STORE, false, true, false, "res/gui/"},
        {GameMidlet::DEVICE_OLD_PHONE, false, false, true, "res/gui/"},
    };
    for (const auto& c : cases) {
        GameMidlet::DEVICE = c.device;
        EXPECT_EQ(CCanvas::isPc(), c.pc) << int{c.device};
        EXPECT_EQ(CCanvas::isAndroid(), c.android) << int{c.device};
        EXPECT_EQ(CCanvas::isOldPhone(), c.oldPhone) << int{c.device};
        EXPECT_EQ(CCanvas::getClassPathConfig("gui/"), c.gui) << int{c.device};
    }
    EXPECT_FALSE(CCanvas::isDebugging());
    GameMidlet::COMPILE = GameMidlet::DEVELOPING;
    EXPECT_TRUE(CCanvas::isDebugging());
}

TEST(CCanvasTest, RandomStaysInItsRange) {
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(CCanvas::random(5, 6), 5);
        const int v = CCanvas::random(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
    }
    // An empty range yields its lower end.
    EXPECT_EQ(CCanvas::random(4, 4), 4);
    EXPECT_EQ(CCanvas::random(9, -9), 9);
}

TEST(CCanvasTest, ResourcePrefixesJoinIntoResourcePaths) {
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_GUI + "login.png"), "res/gui/login.png");
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_MAP + "bg.png"), "res/map/bg.png");
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_ITEM), "res/item/");
    EXPECT_EQ(CCanvas::getClassPathConfig(CONFIG::PATH_EFFECT), "res/effect/");
}

}  // namespace
