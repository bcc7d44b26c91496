/*
 * Compares the java:: helpers with the results Java defines, including cases that plain C++ leaves
 * undefined: arithmetic, shifts, division, float-to-integer conversion, rounding and narrowing.
 * Most tests run a table of inputs and expected values through one loop, with a few separate
 * checks for 64-bit or float operands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "codec/Java.h"

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();

TEST(JavaTest, IntArithmeticWrapsAround) {
    // Only the low 32 bits stay: 65536 * 65536 = 2^32 gives 0, and kIntMax * 2 = 2^32 - 2 gives
    // -2. Negating kIntMin returns it unchanged because 2^31 does not fit.
    struct Case {
        int32_t got, want;
    } cases[] = {
        {java::add(kIntMax, 1), kIntMin},
        {java::sub(kIntMin, 1), kIntMax},
        {java::mul(65536, 65536), 0},
        {java::mul(kIntMax, 2), -2},
        {java::neg(kIntMin), kIntMin},
        {java::abs(kIntMin), kIntMin},
        {java::abs(-5), 5},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(java::add(kLongMax, int64_t{1}), kLongMin);
    EXPECT_EQ(java::mul(int64_t{1} << 62, int64_t{4}), 0);
}

TEST(JavaTest, ShiftsUseTheLowBitsOfTheDistance) {
    // An int shift uses distance & 31, so 33 acts as 1 and 40 as 8; a long uses distance & 63, so
    // 64 shifts by nothing.
    struct Case {
        int32_t got, want;
    } cases[] = {
        {java::shl(1, 31), kIntMin}, {java::shl(1, 32), 1},    {java::shl(1, 33), 2},
        {java::shr(-8, 1), -4},      {java::shr(-1, 40), -1},  {java::shr(-7, 1), -4},
        {java::ushr(-1, 28), 15},    {java::ushr(-1, 32), -1}, {java::ushr(kIntMin, 31), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(java::shl(int64_t{1}, 64), 1);
    EXPECT_EQ(java::ushr(int64_t{-1}, 60), 15);
}

TEST(JavaTest, DivisionTruncatesTowardZero) {
    // The remainder takes the sign of the dividend, so quotient * b + remainder gives a back: -3 *
    // 2 - 1 = -7. kIntMin / -1 would be 2^31, which wraps to kIntMin.
    struct Case {
        int32_t a, b, quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},    {-7, 2, -3, -1},           {7, -2, -3, 1},
        {-7, -2, 3, -1}, {kIntMin, -1, kIntMin, 0}, {kIntMin, 1, kIntMin, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(java::div(c.a, c.b), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ(java::rem(c.a, c.b), c.remainder) << c.a << " % " << c.b;
    }
    EXPECT_EQ(java::div(kLongMin, int64_t{-1}), kLongMin);
    EXPECT_THROW(java::div(1, 0), java::ArithmeticError);
    EXPECT_THROW(java::rem(int64_t{1}, int64_t{0}), java::ArithmeticError);
}

TEST(JavaTest, FloatToIntConversionsSaturate) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // NaN becomes 0 and values out of range stop at the nearest limit of the target type: 3e9 is
    // clamped for an int but fits a long.
    struct Case {
        double v;
        int32_t asInt;
        int64_t asLong;
    } cases[] = {
        {0.0, 0, 0},
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {nan, 0, 0},
        {inf, kIntMax, kLongMax},
        {-inf, kIntMin, kLongMin},
        {3e9, kIntMax, 3000000000LL},
        {-3e9, kIntMin, -3000000000LL},
        {2147483647.5, kIntMax, 2147483647},
        {1e19, kIntMax, kLongMax},
        {-1e19, kIntMin, kLongMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(java::d2i(c.v), c.asInt) << c.v;
        EXPECT_EQ(java::d2l(c.v), c.asLong) << c.v;
    }
    EXPECT_EQ(java::f2i(3e9f), kIntMax);
    EXPECT_EQ(java::f2i(std::nanf("")), 0);
    EXPECT_EQ(java::f2l(-1e30f), kLongMin);
    EXPECT_EQ(java::f2i(-7.5f), -7);
}

TEST(JavaTest, RoundTakesHalvesUp) {
    // Halves go toward positive infinity, so -2.5 gives -2. For 0.49999999999999994, adding 0.5 in
    // double arithmetic already rounds to 1.0, so taking the floor of that sum would give 1
    // instead of 0.
    struct Case {
        double v;
        int64_t want;
    } cases[] = {
        {0.5, 1},
        {-0.5, 0},
        {1.5, 2},
        {2.5, 3},
        {-2.5, -2},
        {-2.6, -3},
        {0.49999999999999994, 0},
        {std::nan(""), 0},
        {1e300, kLongMax},
        {-1e300, kLongMin},
    };
    for (const auto& c : cases) EXPECT_EQ(java::round(c.v), c.want) << c.v;

    struct FloatCase {
        float v;
        int32_t want;
    } floatCases[] = {
        {2.925f, 3},      {2.5f, 3},         {-2.5f, -2},        {1.49f, 1},
        {1e20f, kIntMax}, {-1e20f, kIntMin}, {std::nanf(""), 0},
    };
    for (const auto& c : floatCases) EXPECT_EQ(java::round(c.v), c.want) << c.v;
}

TEST(JavaTest, NarrowingKeepsTheLowBits) {
    // 200 keeps its low byte C8, read as 200 - 256 = -56; -129 ends in 7F and gives 127.
    struct Case {
        int64_t v;
        int8_t b;
        int16_t s;
        int32_t i;
    } cases[] = {
        {200, -56, 200, 200},           {255, -1, 255, 255},       {-129, 127, -129, -129},
        {65535, -1, -1, 65535},         {32768, 0, -32768, 32768}, {0x1'0000'0001LL, 1, 1, 1},
        {0x8000'0000LL, 0, 0, kIntMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(java::i2b(c.v), c.b) << c.v;
        EXPECT_EQ(java::i2s(c.v), c.s) << c.v;
        EXPECT_EQ(java::l2i(c.v), c.i) << c.v;
    }
    // A Java char is unsigned, so sixteen set bits stay 65535 instead of becoming -1.
    EXPECT_EQ(java::i2c(-1), u'\xFFFF');
}

}  // namespace
