/*
 * Exercises the static icon list, which outlives a test and is therefore emptied before use and
 * again at the end, and the decoding of raw bytes into an ImageIcon.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "model/ImageIcon.h"
#include "model/MaterialIconMn.h"

// Icons are matched by id: b takes over the slot a held under id 5, so 1101 adds for that id and
// one for id 7 leave two entries.
TEST(MaterialIconMnTest, AnIconSentAgainReplacesTheOneHeldSoRepeatsKeepTheListFlat) {
    MaterialIconMn::reset();
    auto a = std::make_shared<mImage>(std::make_shared<Image>());
    auto b = std::make_shared<mImage>(std::make_shared<Image>());
    auto c = std::make_shared<mImage>(std::make_shared<Image>());
    MaterialIconMn::addIcon(std::make_shared<ImageIcon>(5, a));
    MaterialIconMn::addIcon(std::make_shared<ImageIcon>(7, c));
    for (int repeat = 0; repeat < 1100; ++repeat) MaterialIconMn::addIcon(std::make_shared<ImageIcon>(5, b));
    EXPECT_EQ(MaterialIconMn::icons.size(), 2u);
    EXPECT_TRUE(MaterialIconMn::isExistIcon(5));
    EXPECT_EQ(MaterialIconMn::getImageFromID(5), b);
    EXPECT_EQ(MaterialIconMn::icons[0]->id, 5);  // replaced in its place
    EXPECT_EQ(MaterialIconMn::getImageFromID(7), c);
    EXPECT_FALSE(MaterialIconMn::isExistIcon(6));
    EXPECT_EQ(MaterialIconMn::getImageFromID(6), nullptr);

    MaterialIconMn::reset();
    EXPECT_TRUE(MaterialIconMn::icons.empty());
}

// A failed decode shows one level down: img is set and only img->image is null, so testing img
// alone does not reveal it.
TEST(MaterialIconMnTest, IconsDecodeTheirBytes) {
    // Bytes that are no image: the icon is kept with an image handle that holds no image.
    const std::vector<uint8_t> junk = {1, 2, 3, 4};
    ImageIcon icon(12, junk, 4);
    EXPECT_EQ(icon.id, 12);
    ASSERT_NE(icon.img, nullptr);
    EXPECT_EQ(icon.img->image, nullptr);
}
