/*
 * Checks how long a chat bubble lives and where it is placed, using a virtual clock and a test
 * canvas. Bubbles put in CCanvas::arrPopups age through the canvas update, so time must be
 * advanced before updating. Placement is checked right after show(), which sets size, position and
 * pointer.
 */
#include <gtest/gtest.h>

#include "app/MotherCanvas.h"
#include "model/ChatPopup.h"
#include "model/Font.h"
#include "screen/UiTestCanvas.h"

namespace {

using vk2test::UiTestCanvas;

TEST(ChatPopupTest, LivesFourSecondsOrThirtyFourTimesItsDuration) {
    // The switch lies between 117 * 34 = 3978, raised to 4000, and 118 * 34 = 4012. The largest
    // duration needs a 64-bit product.
    struct Case {
        int32_t duration;
        int64_t ms;
    } cases[] = {{30, 4000}, {117, 4000}, {118, 4012}, {200, 6800}, {0, 4000}, {2147483647, 73014443998}};
    for (const Case& c : cases) EXPECT_EQ(ChatPopup::lifetime(c.duration), c.ms) << c.duration;

    UiTestCanvas ui;
    MotherCanvas::w = 360;
    auto bubble = std::make_shared<ChatPopup>();
    bubble->show(200, 180, 300, "Chào cả nhà");
    CCanvas::arrPopups.addElement(bubble);
    ui.clock->advanceMillis(6799);
    ui.canvas->update();
    EXPECT_TRUE(bubble->isShowing());
    ui.clock->advanceMillis(1);
    ui.canvas->update();
    EXPECT_FALSE(bubble->isShowing());
    EXPECT_EQ(bubble->timeOut, 0);

    // A bubble of duration 0 stays until removed.
    auto forever = std::make_shared<ChatPopup>();
    // Here 0 means no expiry, even though lifetime(0) returns 4000.
    forever->show(0, 180, 300, "...");
    CCanvas::arrPopups.addElement(forever);
    ui.clock->advanceMillis(100000);
    ui.canvas->update();
    EXPECT_TRUE(forever->isShowing());
}

TEST(ChatPopupTest, BubbleStaysInsideTheScreen) {
    UiTestCanvas ui(360, 640);
    MotherCanvas::w = 360;
    const int32_t shortW = Font::smallFontYellow.getWidth("hi");
    // Unclamped, the pointer sits at arrowY - 4 and the bubble's 14 pixels end there: 300 gives
    // 296 and 282. At the top, 20 would give y = 2, so y becomes 30 and the pointer 44. The right
    // limit reserves the full width of 60 plus 2, even for a narrow bubble.
    struct Case {
        const char* name;
        int32_t arrowX, arrowY;
        int32_t x, y, yArrow;  // INT32_MIN: not checked
    } cases[] = {
        {"in the middle", 180, 300, 178 - (shortW + 10) / 2, 296 - 14, 296},
        {"near the top: pushed down, pointer at its bottom", 180, 20, 178 - (shortW + 10) / 2, 30, 44},
        {"near the left edge", 0, 300, 2, 282, 296},
        {"near the right edge", 359, 300, 360 - 62, 282, 296},
        {"near the bottom", 180, 630, 178 - (shortW + 10) / 2, 640 - 60 - 14, 640 - 60},
    };
    for (const Case& c : cases) {
        ChatPopup bubble;
        bubble.show(30, c.arrowX, c.arrowY, "hi");
        EXPECT_EQ(bubble.popupW, shortW + 10) << c.name;
        EXPECT_EQ(bubble.h, 14) << c.name;
        EXPECT_EQ(bubble.x, c.x) << c.name;
        EXPECT_EQ(bubble.y, c.y) << c.name;
        EXPECT_EQ(bubble.yArrow, c.yArrow) << c.name;
    }
    // A long line wraps at the bubble's width of 60.
    ChatPopup wide;
    wide.show(30, 180, 300, "một câu nói rất dài của người chơi trong trận đấu hôm nay");
    EXPECT_EQ(wide.popupW, 60);
    EXPECT_GT(wide.chats.size(), 2u);
    // Ten pixels a row plus 4 also gives the 14 of a single row.
    EXPECT_EQ(wide.h, 10 * static_cast<int32_t>(wide.chats.size()) + 4);
}

}  // namespace
