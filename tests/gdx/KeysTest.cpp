/*
 * Checks the key code table in both directions, code to name and name to code, and then the
 * translation of SDL keycodes into those codes. Input scripts name keys by either form, so a
 * changed number or spelling would alter what an existing script presses.
 */
#include <gtest/gtest.h>

#include "gdx/Keys.h"
#include "gdx/SdlKeys.h"

using namespace gdx;

TEST(KeysTest, CodesAndNames) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {Keys::BACK, "Back"},
        {Keys::UP, "Up"},
        {Keys::CENTER, "Center"},
        {Keys::A, "A"},
        {Keys::Z, "Z"},
        {Keys::NUM_7, "7"},
        {Keys::SPACE, "Space"},
        {Keys::ENTER, "Enter"},
        {Keys::DEL, "Delete"},
        {Keys::ESCAPE, "Escape"},
        {Keys::NUMPAD_ENTER, "Num Enter"},
        {Keys::EQUALS, "="},
        {Keys::MINUS, "-"},
        {Keys::PERIOD, "."},
        {Keys::AT, "@"},
        {Keys::TAB, "Tab"},
        {Keys::F2, "F2"},
        {Keys::F24, "F24"},
        {Keys::MENU, "Menu"},
        {Keys::BUTTON_A, "A Button"},
        {Keys::BUTTON_L1, "L1 Button"},
        {Keys::NUMPAD_3, "Numpad 3"},
    };
    for (const Case& c : cases) {
        // Each row must survive the round trip, which also means no two codes may share one of
        // these names.
        EXPECT_EQ(Keys::toString(c.code), c.name) << c.code;
        EXPECT_EQ(Keys::valueOf(c.name), c.code) << c.name;
    }
    EXPECT_EQ(Keys::DPAD_UP, 19);
    EXPECT_EQ(Keys::DPAD_CENTER, 23);
    EXPECT_EQ(Keys::BACKSPACE, 67);
    EXPECT_EQ(Keys::ESCAPE, 111);
    EXPECT_EQ(Keys::NUMPAD_ENTER, 160);
    // 113 lies between valid codes yet has no name, so being in range does not guarantee a
    // non-empty result.
    for (int code : {-1, 256, 1000, 113}) EXPECT_TRUE(Keys::toString(code).empty()) << code;
    // Lookup goes by the displayed name, not the constant's identifier, and -1 marks a failure.
    EXPECT_EQ(Keys::valueOf("BACKSPACE"), -1);
    EXPECT_EQ(Keys::valueOf(""), -1);
}

TEST(KeysTest, WindowKeysMapToTheSameCodes) {
    // SDL names printable keys by their character.
    EXPECT_EQ(SdlKeys::toGdx('a'), Keys::A);
    EXPECT_EQ(SdlKeys::toGdx('w'), Keys::W);
    EXPECT_EQ(SdlKeys::toGdx('7'), Keys::NUM_7);
    EXPECT_EQ(SdlKeys::toGdx(' '), Keys::SPACE);
    EXPECT_EQ(SdlKeys::toGdx('\r'), Keys::ENTER);
    EXPECT_EQ(SdlKeys::toGdx('\b'), Keys::BACKSPACE);
    EXPECT_EQ(SdlKeys::toGdx('\x1B'), Keys::ESCAPE);
    EXPECT_EQ(SdlKeys::toGdx('='), Keys::EQUALS);
    EXPECT_EQ(SdlKeys::toGdx(0x7FFFFFFF), Keys::UNKNOWN);
    EXPECT_EQ(SdlKeys::typedCharacter(Keys::ENTER), U'\n');
    EXPECT_EQ(SdlKeys::typedCharacter(Keys::BACKSPACE), U'\b');
    // Zero means that the key yields no character here, unlike Enter and Backspace, which yield
    // control characters.
    EXPECT_EQ(SdlKeys::typedCharacter(Keys::A), 0u);
}
