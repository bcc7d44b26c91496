/*
 * Checks a cache of clan icons that is limited to twenty records and searched from the front by
 * id. New records go to the back until it is full; from then on each one pushes out the last
 * record and takes the first place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "model/Clan.h"
#include "model/IconManager.h"

namespace {

// Every record gets its own empty image, so comparing pointers tells which record a lookup found.
std::shared_ptr<Clan> clan(int16_t id) {
    auto c = std::make_shared<Clan>();
    c->id = id;
    c->icon = std::make_shared<mImage>(std::make_shared<Image>());
    return c;
}

}  // namespace

TEST(IconManagerTest, GrowsAtTheBackThenReplacesTheTwentieth) {
    IconManager cache;
    for (int16_t id = 1; id <= 20; ++id) cache.addIcon(clan(id));
    ASSERT_EQ(cache.icon.size(), 20u);
    EXPECT_EQ(cache.icon.front()->id, 1);
    EXPECT_EQ(cache.icon.back()->id, 20);

    // The order is now 21, 1 to 19. Record 1 is the oldest but stays, because the place decides
    // and not the age.
    cache.addIcon(clan(21));  // removes the 20th record, becomes the first
    ASSERT_EQ(cache.icon.size(), 20u);
    EXPECT_EQ(cache.icon.front()->id, 21);
    EXPECT_EQ(cache.icon.back()->id, 19);
    EXPECT_FALSE(cache.isExist(20));

    cache.addIcon(clan(22));  // again the record in the twentieth place goes
    EXPECT_EQ(cache.icon.size(), 20u);
    EXPECT_EQ(cache.icon[0]->id, 22);
    EXPECT_EQ(cache.icon[1]->id, 21);
    EXPECT_EQ(cache.icon.back()->id, 18);
    EXPECT_FALSE(cache.isExist(19));
}

TEST(IconManagerTest, LookupsTakeTheFirstRecordOfAnId) {
    IconManager cache;
    auto first = clan(7);
    auto second = clan(7);
    cache.addIcon(clan(3));
    cache.addIcon(first);
    cache.addIcon(second);  // no test for an id already present
    EXPECT_EQ(cache.icon.size(), 3u);
    EXPECT_TRUE(cache.isExist(7));
    EXPECT_EQ(cache.getImage(7), first->icon->image);
    EXPECT_FALSE(cache.isExist(8));
    EXPECT_EQ(cache.getImage(8), nullptr);

    // A null image therefore does not prove that the id is unknown; isExist tells the two cases
    // apart.
    auto iconless = std::make_shared<Clan>();
    iconless->id = 9;
    cache.addIcon(iconless);
    EXPECT_TRUE(cache.isExist(9));
    EXPECT_EQ(cache.getImage(9), nullptr);
}
