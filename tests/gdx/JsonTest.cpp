/*
 * Exercises JsonReader::parse and the JsonValue tree it returns, working from text literals alone,
 * so the tests depend on no files and no order. Lookups through a parent differ in how they treat
 * absence: get yields null, require throws JsonError, and the typed getters fall back to the
 * default they are given. Conversions on a value itself have no default and throw when they cannot
 * be made.
 */
#include <gtest/gtest.h>

#include <limits>

#include "gdx/JsonReader.h"

namespace gdx {
namespace {

// The shape of an effect-pack description: elements in a chosen order, frames as arrays of numbers,
// nested parameter objects with colours written as hexadecimal text.
const char* kDescription = R"({
  "A": 6,
  "el": {
    "wing": {"fps": 12.5, "f": [[0, 0, 32, 16, 4.5, 8], [32, 0, 32, 16, 4.5, 8]]},
    "aura": {"f": [[64, 0, 8, 8, 4, 4]]},
    "halo": {"fps": 4, "f": []}
  },
  "p": {"aura": "FF8800", "rise": {"n": 20, "down": true, "c": ["FFFFFF", "00FF00"]}, "hgt": [30, 31.5]},
  "note": null
})";

TEST(JsonTest, ParsesADescriptionInDocumentOrder) {
    JsonValue root = JsonReader::parse(kDescription);
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.getFloat("A", 3), 6.0f);
    EXPECT_EQ(root.getFloat("missing", 3), 3.0f);

    const JsonValue& el = root.require("el");
    std::vector<std::string> names;
    for (const JsonValue& member : el) {
        names.push_back(member.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"wing", "aura", "halo"}));  // not sorted

    const JsonValue& wing = el.require("wing");
    EXPECT_EQ(wing.getFloat("fps", 8), 12.5f);
    // aura carries no fps, so the caller's 8 comes back, while wing keeps its own 12.5.
    EXPECT_EQ(el.require("aura").getFloat("fps", 8), 8.0f);
    const JsonValue& frames = wing.require("f");
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames.get(1)->get(0)->asInt(), 32);
    EXPECT_EQ(frames.get(0)->get(4)->asFloat(), 4.5f);
    // An index past either end gives null instead of throwing, so chained get calls are sound only
    // for elements known to exist.
    EXPECT_EQ(frames.get(2), nullptr);
    EXPECT_EQ(frames.get(-1), nullptr);
    EXPECT_EQ(el.require("halo").require("f").size(), 0);

    const JsonValue& p = *root.get("p");
    EXPECT_EQ(p.getString("aura", ""), "FF8800");
    EXPECT_EQ(p.get("rise")->getInt("n", 14), 20);
    EXPECT_TRUE(p.get("rise")->getBoolean("down", false));
    EXPECT_EQ(p.get("rise")->require("c").get(1)->asString(), "00FF00");
    EXPECT_EQ(p.require("hgt").asFloatArray(), (std::vector<float>{30.0f, 31.5f}));
    // wing is a member of el, not of p: a lookup sees only the object's direct members.
    EXPECT_EQ(p.get("wing"), nullptr);
    EXPECT_THROW(el.require("wing").require("nope"), JsonError);

    // A null member, like a missing one, gives the default.
    EXPECT_TRUE(root.get("note")->isNull());
    EXPECT_EQ(root.getString("note", "none"), "none");
}

TEST(JsonTest, ConversionsFollowJava) {
    JsonValue v =
        JsonReader::parse(R"([3.9, -3.9, 1e300, 4294967297, "12", " 12", "0x10", "TRUE", true, 0, "+7"])");
    struct Case {
        int index;
        int asInt;
    };
    // Fractions are cut toward zero, so -3.9 gives -3. A double out of range saturates, as 1e300
    // does, but a whole number keeps its low 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    const Case ints[] = {{0, 3}, {1, -3}, {2, std::numeric_limits<int>::max()}, {3, 1}, {4, 12},
                         {8, 1}, {10, 7}};
    for (const Case& c : ints) {
        EXPECT_EQ(v.get(c.index)->asInt(), c.asInt) << "element " << c.index;
    }
    EXPECT_TRUE(v.get(3)->isLong());
    EXPECT_EQ(v.get(3)->asLong(), 4294967297LL);
    EXPECT_THROW(v.get(5)->asInt(), JsonError);  // Java's parser refuses the blank too
    EXPECT_THROW(v.get(6)->asInt(), JsonError);
    // Text is true when it spells the word in either case; other text such as "12" is false and
    // does not throw, unlike the number conversions.
    EXPECT_TRUE(v.get(7)->asBoolean());
    EXPECT_FALSE(v.get(4)->asBoolean());
    EXPECT_FALSE(v.get(9)->asBoolean());
    EXPECT_EQ(v.get(0)->asString(), "3.9");
    EXPECT_EQ(v.get(3)->asString(), "4294967297");
    EXPECT_EQ(v.get(8)->asString(), "true");
    EXPECT_THROW(v.asString(), JsonError);    // a container has no text
    EXPECT_THROW(v.asIntArray(), JsonError);  // " 12" is no number

    JsonValue obj = JsonReader::parse(R"({"n": "abc", "o": {"x": 1}})");
    EXPECT_THROW(obj.getInt("n", 5), JsonError);  // present but not a number
    EXPECT_EQ(obj.getInt("o", 5), 5);             // a container counts as absent
}

TEST(JsonTest, MalformedInputThrows) {
    const std::string bad[] = {
        "",
        "{",
        "{\"a\": }",
        "[1, 2,]",
        "{\"a\": 1} trailing",
        "{'a': 1}",
        "[\"\xC3\"]",  // a cut UTF-8 sequence
        "nul",
        std::string(JsonReader::kMaxDepth + 1, '[') + std::string(JsonReader::kMaxDepth + 1, ']'),
    };
    for (const std::string& text : bad) {
        EXPECT_THROW(JsonReader::parse(text), JsonError) << text.substr(0, 40);
    }
    // The depth limit is inclusive: exactly kMaxDepth nested arrays parse, and the last entry of
    // the list above fails with one more.
    EXPECT_NO_THROW(
        JsonReader::parse(std::string(JsonReader::kMaxDepth, '[') + std::string(JsonReader::kMaxDepth, ']')));
}

TEST(JsonTest, ScalarsDuplicatesAndUnicode) {
    EXPECT_EQ(JsonReader::parse("  42 ").asInt(), 42);
    // 2^64 - 1 does not fit a signed 64-bit integer, so the number becomes a double instead of
    // wrapping or being refused.
    EXPECT_TRUE(JsonReader::parse("18446744073709551615").isDouble());  // beyond int64
    JsonValue obj = JsonReader::parse(R"({"k": 1, "k": 2, "t": "Vi\u1ec7t \u0111\u1ea5t"})");
    // Both k members stay in the object and are counted, so size can exceed the number of distinct
    // names.
    EXPECT_EQ(obj.size(), 3);
    EXPECT_EQ(obj.getInt("k", 0), 1);  // the first of duplicate names
    EXPECT_EQ(obj.getString("t", ""), "Việt đất");
}

}  // namespace
}  // namespace gdx
