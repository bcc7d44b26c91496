/*
 * Checks the static name-to-code table MapKey::h and the lookup MapKey::map that turns a hardware
 * keycode into a code through the key's name. A row is reached only when its name is spelled as
 * the input layer spells it; otherwise the result is 0.
 */
#include <gtest/gtest.h>

#include "CLib/MapKey.h"
#include "gdx/Keys.h"

namespace {

using gdx::Keys;

TEST(MapKeyTest, TableHoldsTheFiftyOneRows) {
    MapKey::load();
    EXPECT_EQ(MapKey::h.size(), 51);
    // Letters get their lower-case code: 'A' is 65 and its row holds 97. Digits keep their own
    // character code.
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(MapKey::h.get(std::string(1, c)), c + 32) << c;
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(MapKey::h.get(std::string(1, c)), c) << c;
    struct Row {
        const char* name;
        int code;
    } rows[] = {
        {"SPACE", 32},     {"F1", -21},    {"F2", -22},  {"EQUALS", -25}, {"MINUS", 45},
        {"F3", -23},       {"UP", -1},     {"DOWN", -2}, {"LEFT", -3},    {"RIGHT", -4},
        {"BACKSPACE", -8}, {"PERIOD", 46}, {"AT", 64},   {"TAB", -26},    {"DELET", -8},
    };
    for (const auto& r : rows) EXPECT_EQ(MapKey::h.get(r.name), r.code) << r.name;
    MapKey::load();
    // 26 letters, 10 digits and the 15 rows above make 51.
    EXPECT_EQ(MapKey::h.size(), 51) << "loading again replaces, never duplicates";
}

TEST(MapKeyTest, MapsHardwareKeysByName) {
    MapKey::load();
    struct Case {
        int keycode, code;
    } cases[] = {
        {Keys::A, 97},
        {Keys::Z, 122},
        {Keys::NUM_7, 55},
        {Keys::NUM_0, 48},
        {Keys::SPACE, 32},
        {Keys::TAB, -26},
        {Keys::UP, -1},
        {Keys::DOWN, -2},
        {Keys::LEFT, -3},
        {Keys::RIGHT, -4},
        {Keys::F1, -21},
        {Keys::F2, -22},
        {Keys::F3, -23},
        // Named differently by the input layer ("Delete", "=", "-", ".", "@"): these never match.
        {Keys::DEL, 0},
        {Keys::EQUALS, 0},
        {Keys::MINUS, 0},
        {Keys::PERIOD, 0},
        {Keys::AT, 0},
        // Keys without a row, and codes without a name.
        {Keys::ENTER, 0},
        {-1, 0},
        {256, 0},
        {100000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MapKey::map(c.keycode), c.code) << c.keycode;
}

TEST(MapKeyTest, EveryKeyMapsToZeroBeforeLoad) {
    // The table is static, so this holds only while nothing in the process has called load.
    for (int code : {Keys::A, Keys::NUM_1, Keys::SPACE, Keys::UP}) EXPECT_EQ(MapKey::map(code), 0);
}

}  // namespace
