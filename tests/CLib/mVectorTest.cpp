/*
 * Pins down the list's forgiving index rules, its basic operations and its use from two threads.
 * Reads out of range give an empty value and writes out of range change nothing, so callers need
 * no bounds check of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "CLib/mVector.h"

namespace {

TEST(mVectorTest, OutOfRangeAccessIsHarmless) {
    mVector<std::shared_ptr<int>> v;
    EXPECT_EQ(v.name, "No name");
    v.addElement(std::make_shared<int>(1));
    v.addElement(std::make_shared<int>(2));
    EXPECT_EQ(v.elementAt(-1), nullptr);
    EXPECT_EQ(v.elementAt(v.size()), nullptr);
    v.removeElementAt(v.size());
    v.removeElementAt(-1);
    v.setElementAt(std::make_shared<int>(9), 5);
    // Inserting at the size itself appends, but with two elements index 3 would leave a gap and is
    // ignored.
    v.insertElementAt(std::make_shared<int>(9), 3);
    EXPECT_EQ(v.size(), 2);
    EXPECT_EQ(*v.elementAt(1), 2);

    mVector<std::shared_ptr<int>> empty;
    EXPECT_EQ(empty.firstElement(), nullptr);
    EXPECT_EQ(empty.lastElement(), nullptr);
}

TEST(mVectorTest, ListOperations) {
    mVector<int> v("queue");
    for (int i : {10, 20, 30}) v.addElement(i);
    v.insertElementAt(5, 0);
    v.insertElementAt(40, v.size());
    // The list is now 5, 10, 20, 30, 40. Removing 30, setting index 1 to 15 and removing index 0
    // leaves 15, 20, 40.
    EXPECT_EQ(v.indexOf(20), 2);
    EXPECT_EQ(v.indexOf(99), -1);
    EXPECT_TRUE(v.contains(30));
    EXPECT_TRUE(v.removeElement(30));
    EXPECT_FALSE(v.removeElement(30));
    v.setElementAt(15, 1);
    v.removeElementAt(0);
    EXPECT_EQ(v.firstElement(), 15);
    EXPECT_EQ(v.lastElement(), 40);
    EXPECT_EQ(v.size(), 3);
    v.removeAllElements();
    EXPECT_EQ(v.size(), 0);
}

// One thread adds while another drains from the front, as the session's sender queue does.
TEST(mVectorTest, AddWhileDraining) {
    mVector<int> v;
    constexpr int kCount = 20000;
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) v.addElement(i);
    });
    std::vector<int> drained;
    while (static_cast<int>(drained.size()) < kCount) {
        // Checking, reading and removing are three separate calls. That works because this thread
        // alone removes and the producer only appends, so the front element cannot change in
        // between.
        if (v.size() > 0) {
            drained.push_back(v.elementAt(0));
            v.removeElementAt(0);
        }
    }
    producer.join();
    // Equality at every index shows that nothing was lost, repeated or reordered.
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(drained[i], i);
}

}  // namespace
