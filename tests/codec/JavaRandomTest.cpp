#include <gtest/gtest.h>

#include <vector>

#include "codec/JavaRandom.h"

namespace {

// Sequences of java.util.Random for fixed seeds: the game's tuning depends on this generator.
TEST(JavaRandomTest, SeededSequencesMatchTheReferenceGenerator) {
    java::Random zero(0);
    EXPECT_EQ(zero.nextInt(), -1155484576);
    EXPECT_EQ(zero.nextInt(), -723955400);

    java::Random a(42);
    EXPECT_EQ(a.nextInt(), -1170105035);
    EXPECT_EQ(a.nextInt(), 234785527);

    java::Random b(42);
    std::vector<int32_t> got;
    for (int i = 0; i < 6; ++i) got.push_back(b.nextInt(10));
    EXPECT_EQ(got, (std::vector<int32_t>{0, 3, 8, 4, 0, 5}));

    java::Random c(7);
    got.clear();
    for (int i = 0; i < 6; ++i) got.push_back(c.nextInt(16));  // the power-of-two path
    EXPECT_EQ(got, (std::vector<int32_t>{11, 10, 11, 0, 5, 7}));
}

TEST(JavaRandomTest, BetweenStaysInItsRange) {
    java::Random r(1);
    struct Case {
        int32_t a, b;
    } cases[] = {{5, 6}, {-3, 4}, {INT32_MIN, INT32_MAX}, {0, 1}};
    for (const auto& c : cases) {
        for (int i = 0; i < 200; ++i) {
            const int32_t v = r.between(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
        }
    }
    // An empty range yields its lower end instead of failing.
    EXPECT_EQ(r.between(4, 4), 4);
    EXPECT_EQ(r.between(9, 2), 9);
    EXPECT_EQ(r.nextInt(0), 0);
}

}  // namespace
