/*
 * Pins the integer maths, text formatting and record helpers of CRes with tables of exact inputs
 * and results. Angles are whole degrees, and sines, cosines and tangents are scaled by 1024, so
 * 1024 means 1.0. The first fixture runs CRes::init() before each test because the trigonometry
 * tests read the tables it fills; the record fixture opens a temporary store instead and does not
 * call it. Coarse results, such as 2 for the root of 10, are held exactly too, so a more precise
 * formula would fail here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "CLib/RMS.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "model/CRes.h"
#include "model/Keypad.h"
#include "support/TempStorage.h"

namespace {

class CResTest : public testing::Test {
protected:
    void SetUp() override { CRes::init(); }
};

TEST_F(CResTest, TablesHoldTheTellingRows) {
    // Sines are rounded to the nearest integer: sin 1 * 1024 = 17.87 gives 18. Tangents match the
    // quotient of the rounded values, so 89 holds 1024 * 1024 / 18 = 58254, where the exact
    // tangent would give 58665.
    struct Case {
        int i, sin, tan;
    } cases[] = {{0, 0, 0}, {1, 18, 18}, {30, 512, 591}, {45, 724, 1024}, {60, 887, 1774}, {89, 1024, 58254}};
    for (const auto& c : cases) {
        EXPECT_EQ(CRes::sinTable[c.i], c.sin) << c.i;
        EXPECT_EQ(CRes::tanTable[c.i], c.tan) << c.i;
        // Cosine mirrors sine around 45 degrees: index 60 must hold the sine of 30, 512.
        EXPECT_EQ(CRes::cosTable[90 - c.i], c.sin) << c.i;
    }
    EXPECT_EQ(CRes::sinTable[87], 1023);
    EXPECT_EQ(CRes::sinTable[88], 1023);
    EXPECT_EQ(CRes::sinTable[90], 1024);
    EXPECT_EQ(CRes::cosTable[90], 0);
    // The cosine of 90 is 0, so there is no quotient to store; the largest int keeps the table
    // rising to its end.
    EXPECT_EQ(CRes::tanTable[90], std::numeric_limits<int32_t>::max());

    // Building them again gives the same values.
    const auto tan = CRes::tanTable;
    CRes::init();
    EXPECT_EQ(CRes::tanTable, tan);
}

TEST_F(CResTest, SineAndCosineFoldEveryQuadrant) {
    // Each result is a first-quadrant value with a sign: 210 = 180 + 30 gives -512 and -887.
    // INT32_MIN leaves -128 modulo 360, the same direction as 232 = 180 + 52, hence -807 for the
    // sine.
    struct Case {
        int angle, sin, cos;
    } cases[] = {
        {0, 0, 1024},
        {30, 512, 887},
        {89, 1024, 18},
        {90, 1024, 0},
        {120, 887, -512},
        {180, 0, -1024},
        {210, -512, -887},
        {270, -1024, 0},
        {359, -18, 1024},
        {360, 0, 1024},
        {-30, -512, 887},
        {-360, 0, 1024},
        {719, -18, 1024},
        {720, 0, 1024},
        // Outside the game's range the angle is normalised instead of reading past the table.
        {721, 18, 1024},
        {-361, -18, 1024},
        {1080, 0, 1024},
        {-90000, 0, 1024},
        {std::numeric_limits<int32_t>::min(), -807, -630},  // -128 degrees
        {std::numeric_limits<int32_t>::max(), 818, -616},   // 127 degrees
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRes::sin(c.angle), c.sin) << c.angle;
        EXPECT_EQ(CRes::cos(c.angle), c.cos) << c.angle;
    }
}

TEST_F(CResTest, AngleFixangleAtan) {
    // The angles fit a slope of |dy| * 1024 / |dx|, cut to an integer and taken up to the next
    // whole degree: (3, 4) gives 1365, past tan 53, so 54 although the exact angle is 53.13. For
    // (2000, -1) the slope is cut to 0 and 360 - 0 comes out as 360, so callers needing 0 to 359
    // must still apply fixangle.
    struct Case {
        int dx, dy, angle;
    } angles[] = {
        {1, 0, 0},
        {1, 1, 45},
        {3, 4, 54},
        {-1, 1, 135},
        {-1, 0, 180},
        {-1, -1, 225},
        {1, -1, 315},
        {100, -1, 359},
        {0, 0, 270},
        {0, 5, 90},
        {0, -5, 270},
        {2000, -1, 360},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 45},
    };
    for (const auto& c : angles) EXPECT_EQ(CRes::angle(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;

    // At most one turn is added or taken away: 719 becomes 359, but 720 only drops to 360.
    struct Fix {
        int in, out;
    } fixes[] = {{-360, 0}, {-1, 359}, {0, 0}, {359, 359}, {360, 0}, {719, 359}, {720, 360}};
    for (const auto& c : fixes) EXPECT_EQ(CRes::fixangle(c.in), c.out) << c.in;
    EXPECT_EQ(CRes::fixangle(CRes::angle(2000, -1)), 0);

    EXPECT_EQ(CRes::atan(0), 0);
    EXPECT_EQ(CRes::atan(1024), 45);
    EXPECT_EQ(CRes::atan(1025), 46);
    EXPECT_EQ(CRes::atan(std::numeric_limits<int32_t>::max()), 90);
}

TEST_F(CResTest, SquareRootEstimate) {
    // This is an estimate that may miss the whole root on either side: 10 gives 2 and 16 gives 3,
    // while 24 gives 5. It also does not always grow with n, as 9 gives 3 and 10 gives 2.
    struct Case {
        int n, root;
    } cases[] = {
        {-5, 0},
        {0, 0},
        {1, 0},
        {2, 1},
        {4, 2},
        {9, 3},
        {10, 2},
        {16, 3},
        {24, 5},
        {36, 6},
        {100, 10},
        {10000, 100},
        {std::numeric_limits<int32_t>::max(), 46340},
    };
    for (const auto& c : cases) EXPECT_EQ(CRes::sqrt(c.n), c.root) << c.n;
}

TEST_F(CResTest, RandomNumbersStayInTheirRanges) {
    bool sawNegative = false;
    bool sawPositive = false;
    // random(n) excludes both -n and n, and random(a, b) excludes b, so (3, 4) can only be 3. The
    // sign flags gather over all draws, since a single one cannot show both sides.
    for (int i = 0; i < 500; ++i) {
        const int v = CRes::random(5);
        ASSERT_GE(v, -4);
        ASSERT_LE(v, 4);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        ASSERT_EQ(CRes::random(3, 4), 3);
        const int w = CRes::random(-10, 10);
        ASSERT_GE(w, -10);
        ASSERT_LT(w, 10);
    }
    EXPECT_TRUE(sawNegative && sawPositive) << "random(n) spreads around zero";
    // Degenerate arguments give defined values instead of failing.
    EXPECT_EQ(CRes::random(0), 0);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(CRes::random(7, 7), 7);
    EXPECT_EQ(CRes::random(7, 2), 7);
}

TEST_F(CResTest, SmallHelpers) {
    // Any non-zero top byte, the alpha, counts as land; colour alone does not.
    EXPECT_TRUE(CRes::isLand(static_cast<int32_t>(0x01000000)));
    EXPECT_FALSE(CRes::isLand(0x00FFFFFF));
    // The far edge is outside for inRect, while isHit below accepts boxes that share just a
    // corner.
    EXPECT_TRUE(CRes::inRect(0, 0, 0, 0, 1, 1));
    EXPECT_FALSE(CRes::inRect(1, 0, 0, 0, 1, 1));
    EXPECT_TRUE(CRes::isHit(0, 0, 10, 10, 10, 10, 5, 5)) << "touching counts";
    EXPECT_FALSE(CRes::isHit(0, 0, 10, 10, 11, 0, 5, 5));
    EXPECT_EQ(CRes::abs(-3), 3);
    EXPECT_EQ(CRes::byte2int(-56), 200);
    const std::vector<uint8_t> bytes{0x12, 0xFF, 0xFE};
    // Two bytes are read high byte first and kept unsigned, so FF FE is 65534, not -2. Index 2
    // throws because its second byte would lie past the end.
    EXPECT_EQ(CRes::getShort(1, bytes), 0xFFFE);
    EXPECT_THROW(CRes::getShort(2, bytes), std::out_of_range);
    EXPECT_THROW(CRes::getShort(-1, bytes), std::out_of_range);
    EXPECT_TRUE(CRes::isNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(CRes::isNullOrEmpty(""));
    EXPECT_FALSE(CRes::isNullOrEmpty("x"));
}

TEST_F(CResTest, MoneyText) {
    // Groups of three are counted from the right without the sign, so -100000 gets no dot after
    // the minus. The smallest int64_t has no positive counterpart, so plain negation cannot format
    // it.
    struct Case {
        int64_t amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1.000"},
        {1234567, "1.234.567"},
        {-1234, "-1.234"},
        {-100000, "-100.000"},
        {1000000000, "1.000.000.000"},
        {std::numeric_limits<int64_t>::max(), "9.223.372.036.854.775.807"},
        {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) EXPECT_EQ(CRes::getMoneys(c.amount), c.text) << c.amount;
}

TEST_F(CResTest, DurationText) {
    // Hours are padded to two digits only once a day count stands before them: 90061 = 86400 +
    // 3661 gives "1n 01:01:01", while 3725 gives "1:02:05". Negative durations count as zero.
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0:00:00"},
        {5, "0:00:05"},
        {3725, "1:02:05"},
        {86399, "23:59:59"},
        {86400, "1n 00:00:00"},
        {90061, "1n 01:01:01"},
        {2 * 86400 + 7384, "2n 02:03:04"},
        {36000, "10:00:00"},
        {-5, "0:00:00"},
        {-90061, "0:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(CRes::formatIntoDDHHMMSS(c.seconds, true), c.text) << c.seconds;
}

TEST_F(CResTest, Split) {
    using V = std::vector<std::string>;
    // Empty pieces are kept, also at the end, so n separators give n + 1 pieces and empty text
    // gives one empty piece. An empty separator leaves the text whole.
    struct Case {
        const char* text;
        const char* separator;
        V pieces;
    } cases[] = {
        {"a,b", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {"", ",", {""}},
        {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"s1:h:1,s2:h:2", ",", {"s1:h:1", "s2:h:2"}},
        {"aaaa", "aa", {"", "", ""}},  // non-overlapping, left to right
        {"x--y", "--", {"x", "y"}},
        {"whole text", "", {"whole text"}},
    };
    for (const auto& c : cases) EXPECT_EQ(CRes::split(c.text, c.separator), c.pieces) << c.text;
}

TEST_F(CResTest, MarqueeRunsBackAndForth) {
    Position p(0, 1);
    std::vector<int> xs;
    // The same Position goes into every call, as each step continues from the last. The 42 calls
    // cover 6 + 17 + 17 + 2 steps, enough to see three turns.
    for (int i = 0; i < 42; ++i) xs.push_back(CRes::transTextLimit(p, 10).x);
    // Right to 6, left to -11, back right to 6, then left again.
    std::vector<int> want;
    for (int x = 1; x <= 6; ++x) want.push_back(x);
    for (int x = 5; x >= -11; --x) want.push_back(x);
    for (int x = -10; x <= 6; ++x) want.push_back(x);
    want.push_back(5);
    want.push_back(4);
    EXPECT_EQ(xs, want);
}

// The record helpers over a real record store in a temporary folder.
class CResRecordTest : public testing::Test {
protected:
    void SetUp() override {
        storage_ = std::make_unique<vk2test::TempStorage>("cres");
        Keypad::enabled = true;
    }
    void TearDown() override {
        storage_.reset();
    }

    std::unique_ptr<vk2test::TempStorage> storage_;
};

TEST_F(CResRecordTest, RecordHelpers) {
    // Only the low byte survives, read back as signed: 200 - 256 = -56, and 256 becomes 0. A
    // stored 255 or -1 therefore looks the same as a missing or empty record, which also loads as
    // -1.
    struct Case {
        int saved, loaded;
    } ints[] = {{0, 0}, {100, 100}, {127, 127}, {128, -128}, {200, -56}, {255, -1}, {256, 0}, {-1, -1}};
    for (const auto& c : ints) {
        CRes::saveRMSInt("n", c.saved);
        EXPECT_EQ(CRes::loadRMSInt("n"), c.loaded) << c.saved;
    }
    EXPECT_EQ(CRes::loadRMSInt("never"), -1);
    RMS::saveRMS("empty", {});
    EXPECT_EQ(CRes::loadRMSInt("empty"), -1);

    CRes::saveRMS_String("name", "Người chơi");
    EXPECT_EQ(CRes::loadRMS_String("name"), "Người chơi");
    EXPECT_EQ(CRes::loadRMS_String("missing"), "");
    // loadRMSData can tell a missing record from an empty one; loadRMS_String gives "" for a
    // missing one.
    EXPECT_FALSE(CRes::loadRMSData("missing").has_value());
    EXPECT_NO_THROW(CRes::saveRMS_String("bad/name", "x")) << "failures are not passed on";

    CRes::delRMS();
    EXPECT_EQ(CRes::loadRMS_String("name"), "");
    EXPECT_EQ(CRes::loadRMSInt("n"), -1);
}

}  // namespace
