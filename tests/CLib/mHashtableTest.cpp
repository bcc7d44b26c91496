/*
 * Checks a string-keyed table: storing twice under one key keeps the later value, and looking up
 * or removing an absent key is accepted quietly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "CLib/mHashtable.h"

namespace {

TEST(mHashtableTest, PutReplacesAndGetOfAMissingKeyIsEmpty) {
    mHashtable<std::shared_ptr<int>> t;
    EXPECT_EQ(t.get("k"), nullptr);
    t.put("k", std::make_shared<int>(1));
    t.put("k", std::make_shared<int>(2));
    EXPECT_EQ(t.size(), 1);
    EXPECT_EQ(*t.get("k"), 2);
    EXPECT_TRUE(t.containsKey("k"));
    EXPECT_TRUE(t.contains(t.get("k")));
    t.remove("k");
    t.remove("absent");
    EXPECT_FALSE(t.containsKey("k"));
}

TEST(mHashtableTest, KeysAndClear) {
    mHashtable<int> t;
    t.put("a", 1);
    t.put("b", 0);
    auto keys = t.keys();
    // The keys are sorted first so that the comparison does not depend on the order in which the
    // table hands them out.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(t.containsKey("b")) << "a stored zero is told apart from a missing key";
    EXPECT_FALSE(t.containsKey("c"));
    t.clear();
    EXPECT_EQ(t.size(), 0);
}

}  // namespace
