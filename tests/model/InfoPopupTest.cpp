/*
 * Follows a ticker of queued notices through canvas updates: each text scrolls in from the right
 * edge and is removed once it has fully left on the left, and the popup closes after the last one.
 */
#include <gtest/gtest.h>

#include "model/Font.h"
#include "model/InfoPopup.h"
#include "screen/UiTestCanvas.h"

namespace {

using vk2test::UiTestCanvas;

TEST(InfoPopupTest, NoticesScrollOneAfterTheOtherThenTheTickerLeaves) {
    UiTestCanvas ui(360, 640);
    auto ticker = std::make_shared<InfoPopup>();
    ticker->setInfo("Máy chủ bảo trì lúc 12 giờ");
    ticker->setInfo("Sự kiện mới");
    ticker->show();
    // Neither a repeated show nor one from another popup adds a second ticker.
    ticker->show();
    std::make_shared<InfoPopup>()->show();
    ASSERT_EQ(CCanvas::arrPopups.size(), 1) << "one ticker at a time";
    EXPECT_EQ(ticker->x, 360);

    const int32_t first = Font::normalFont.getWidth("Máy chủ bảo trì lúc 12 giờ");
    const int32_t second = Font::normalFont.getWidth("Sự kiện mới");
    // 2 pixels per step until the text has left the screen on the left.
    const int32_t firstSteps = (360 + first) / 2 + 1;
    // Stops one step early. With a width of 100, 230 steps bring x to exactly -100, which still
    // counts as visible; step 231 passes it.
    for (int32_t i = 0; i < firstSteps - 1; ++i) ui.canvas->update();
    EXPECT_EQ(ticker->list.size(), 2u);
    ui.canvas->update();
    ASSERT_EQ(ticker->list.size(), 1u);
    EXPECT_EQ(ticker->list.front(), "Sự kiện mới");
    EXPECT_EQ(ticker->x, 360) << "the second starts from the right edge";
    EXPECT_EQ(ticker->lim, -second);

    for (int32_t i = 0; i < (360 + second) / 2 + 1; ++i) ui.canvas->update();
    EXPECT_TRUE(ticker->list.empty());
    EXPECT_EQ(CCanvas::arrPopups.size(), 0) << "with both done the ticker disappears";
}

}  // namespace
