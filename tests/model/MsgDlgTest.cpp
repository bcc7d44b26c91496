/*
 * Checks the message dialog's layout, text wrapping and cutting, time-out and commands. setInfo
 * wraps the text into info and stores the three commands, layout and maxLines work from the
 * current canvas size, and update watches the time-out. The CCanvas start functions all refill one
 * shared dialog, msgdlg, so a new message replaces the old one together with its commands and
 * time-out. Each UiTestCanvas sets the screen size, so it has to exist before any layout is asked
 * for.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/Font.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "screen/UiTestCanvas.h"

namespace {

using vk2test::UiTestCanvas;

// Up to three lines share a box 69 high that starts 112 above the bottom. Each further line adds
// 16 to the height and moves the top up by 8, so the box grows equally both ways. The first line
// sits half the text height, rounded down, above a fixed centre: five lines of 13 are 65, half is
// 32, so 640 - 70 - 32 - 10 = 528.
TEST(MsgDlgTest, BoxGrowsPastThreeLinesAndLinesCentreOnIt) {
    UiTestCanvas ui(360, 640);
    const int32_t fh = Font::normalFont.getHeight();
    // The numbers in the table hold only for this line height, so a different font stops the test
    // here instead of failing in every row.
    ASSERT_EQ(fh, 13);
    struct Case {
        int32_t lines, boxTop, boxHeight, firstLine;
    } cases[] = {
        {1, 528, 69, 640 - 70 - 6 - 10},  {2, 528, 69, 640 - 70 - 13 - 10},  {3, 528, 69, 640 - 70 - 19 - 10},
        {4, 520, 85, 640 - 70 - 26 - 10}, {5, 512, 101, 640 - 70 - 32 - 10},
    };
    for (const Case& c : cases) {
        const MsgDlg::Layout box = MsgDlg::layout(c.lines);
        EXPECT_EQ(box.x, 8) << c.lines;
        EXPECT_EQ(box.width, 344) << c.lines;
        EXPECT_EQ(box.y, c.boxTop) << c.lines;
        EXPECT_EQ(box.height, c.boxHeight) << c.lines;
        EXPECT_EQ(box.firstLineY, c.firstLine) << c.lines;
    }
    // Five lines: the box starts 128 pixels above the bottom.
    EXPECT_EQ(640 - MsgDlg::layout(5).y, 128);
}

TEST(MsgDlgTest, OnAShortScreenTheLinesMoveDownButNotTheBox) {
    UiTestCanvas tall(320, 240);
    // This layout must be taken before the second canvas is built, because layout reads the size
    // of the latest one.
    const MsgDlg::Layout normal = MsgDlg::layout(2);
    UiTestCanvas shortScreen(320, 199);
    const MsgDlg::Layout lifted = MsgDlg::layout(2);
    EXPECT_EQ(lifted.y, 199 - 112);
    EXPECT_EQ(normal.y, 240 - 112);
    // Measured from the bottom, the text is 10 lower on the short screen: 240 - 70 - 13 - 10 = 147
    // against 199 - 70 - 13 = 116, and 116 + 41 = 147 + 10.
    EXPECT_EQ(lifted.firstLineY - (199 - 240), normal.firstLineY + 10);
}

// No text is represented by an empty optional, not by an empty list of lines, so code reading info
// has to test it first.
TEST(MsgDlgTest, TextWrapsIntoLinesAndAnEmptyTextHasNone) {
    UiTestCanvas ui(360, 640);
    MsgDlg dlg;
    dlg.setInfo("", nullptr, nullptr, nullptr);
    EXPECT_FALSE(dlg.info.has_value());
    const std::string longText =
        "Kết nối mạng không ổn định. Bạn có muốn chờ thêm một chút nữa để máy chủ trả lời không?";
    dlg.setInfo(longText, nullptr, nullptr, nullptr);
    ASSERT_TRUE(dlg.info.has_value());
    EXPECT_GE(dlg.info->size(), 2u);
    for (const std::string& line : *dlg.info)
        EXPECT_LE(Font::normalFont.getWidth(line), 360 - 50 + 20) << line;
}

// A message longer than the screen holds (a long crash notice) keeps the lines that fit, the last
// ending with the ellipsis, and its lines end above the soft-key captions; a short one is whole.
TEST(MsgDlgTest, ATooLongMessageIsCutToTheLinesThatFit) {
    for (const auto& [w, h] : {std::pair{360, 640}, {360, 240}, {720, 1100}}) {
        UiTestCanvas ui(w, h);
        const int32_t fh = Font::normalFont.getHeight();
        const int32_t most = MsgDlg::maxLines();
        ASSERT_GE(most, 1);
        // Forty explicit line breaks give more lines than any of the three screens can hold, so
        // the cut must happen whatever the wrapping does.
        std::string text;
        for (int i = 0; i < 40; ++i) text += "Dòng " + std::to_string(i) + " của báo lỗi rất dài\n";
        MsgDlg dlg;
        dlg.setInfo(text, nullptr, nullptr, nullptr);
        ASSERT_TRUE(dlg.info.has_value());
        ASSERT_EQ(int32_t(dlg.info->size()), most) << w << "x" << h;
        // The comparison is by bytes: the last three bytes of the line must equal ELLIPSIS. The
        // width check after it shows that room was made for the ellipsis, not that it was hung on
        // a full line.
        const std::string& last = dlg.info->back();
        EXPECT_EQ(last.substr(last.size() - 3), MsgDlg::ELLIPSIS) << last;
        EXPECT_LE(Font::normalFont.getWidth(last), w - 50) << last;

        const MsgDlg::Layout box = MsgDlg::layout(most);
        const int32_t captionTop = h - fh - 10;  // touch screen
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.y + box.height, h);
        EXPECT_LE(box.firstLineY + most * fh, captionTop) << w << "x" << h;
        // One more line would not have fitted.
        const MsgDlg::Layout more = MsgDlg::layout(most + 1);
        // Any one of three limits may stop the next line: the top of the screen, its bottom, or
        // the captions. The last is taken 2 pixels tighter than in the check above, so text ending
        // inside that gap counts as not fitting.
        EXPECT_TRUE(more.y < 0 || more.y + more.height > h || more.firstLineY + (most + 1) * fh > captionTop - 2);

        // The same dialog is filled again, so nothing of the cut text may remain.
        dlg.setInfo("Ngắn gọn", nullptr, nullptr, nullptr);
        ASSERT_TRUE(dlg.info.has_value());
        EXPECT_EQ(*dlg.info, std::vector<std::string>{"Ngắn gọn"});
    }
    // Before the screen has a height nothing is cut.
    UiTestCanvas ui(240, 0);
    EXPECT_GT(MsgDlg::maxLines(), 1000);
}

TEST(MsgDlgTest, TimeOutEndsTheDialogAndRunsItsActionOnce) {
    UiTestCanvas ui;
    const int64_t now = UiTestCanvas::START_MS;
    // The time-out is an absolute clock time, not a duration. The action opens a new message in
    // the very dialog that is timing out, so closing that dialog after running the action would
    // take the new message away.
    CCanvas::startWaitDlgWithoutCancel("Đang chờ", now + 2000, IAction::of([&ui] {
                                           CCanvas::startOKDlg(Language::noTimeRespond());
                                           ui.ran.push_back("late");
                                       }));
    ASSERT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
    EXPECT_EQ(CCanvas::msgdlg->center, nullptr);

    // One millisecond short of the limit nothing runs; the next one reaches it exactly, and that
    // already counts as expired.
    ui.clock->advanceMillis(1999);
    ui.canvas->update();
    EXPECT_TRUE(ui.ran.empty());
    ui.clock->advanceMillis(1);
    ui.canvas->update();
    EXPECT_EQ(ui.ran, std::vector<std::string>{"late"});
    // The action reopened the same dialog as an OK box, with no time-out of its own.
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
    EXPECT_EQ(CCanvas::msgdlg->timeShow, MsgDlg::NO_TIME);
    ASSERT_NE(CCanvas::msgdlg->center, nullptr);
    EXPECT_EQ(CCanvas::msgdlg->center->caption, "OK");

    // Further updates long after the old limit show that the action was dropped once it had run.
    ui.clock->advanceMillis(5000);
    for (int i = 0; i < 3; ++i) ui.canvas->update();
    EXPECT_EQ(ui.ran.size(), 1u);
}

TEST(MsgDlgTest, EndingTheDialogEarlierDropsThePendingAction) {
    UiTestCanvas ui;
    CCanvas::startWaitDlgWithoutCancel("Đang chờ", UiTestCanvas::START_MS + 2000, ui.note("late"));
    CCanvas::endDlg();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    ui.clock->advanceMillis(3000);
    // With no current dialog the canvas might not reach msgdlg, so its update is also called
    // directly to show that the action itself is gone.
    CCanvas::msgdlg->update();
    ui.canvas->update();
    EXPECT_TRUE(ui.ran.empty());
}

// One tap can run two commands: key 5 fires the centre one first, then the pointer at x 10 fires
// the left. A keySet of 0 means no key is set, and cases that expect nothing tap at y 300, above
// the caption bar at 620.
TEST(MsgDlgTest, CommandsFireCentreThenLeftThenRight) {
    struct Case {
        const char* name;
        int32_t x;
        size_t keySet;
        std::vector<std::string> fired;
    } cases[] = {
        {"left zone with fire set", 10, 5, {"center", "left"}},
        {"right zone", 350, 0, {"right"}},
        {"centre zone", 180, 0, {"center"}},
        {"outside every zone", 180, 0, {}},
    };
    for (const Case& c : cases) {
        UiTestCanvas ui;
        CCanvas::msgdlg->setInfo("Chọn đi", ui.command("left"), ui.command("center"), ui.command("right"));
        CCanvas::msgdlg->show();
        if (c.keySet) CCanvas::keyPressed[c.keySet] = true;
        const int32_t y = c.fired.empty() ? 300 : 620;
        ui.tap(c.x, y);
        EXPECT_EQ(ui.ran, c.fired) << c.name;
    }
}

TEST(MsgDlgTest, CanvasDialogCallsFillTheOneSharedDialog) {
    UiTestCanvas ui;
    auto screen = std::make_shared<CScreen>();
    screen->show();
    CCanvas::startOKDlg("Một");
    CCanvas::startOKDlg("Hai", ui.note("after"));
    EXPECT_EQ(CCanvas::currentDialog, CCanvas::msgdlg);
    ASSERT_TRUE(CCanvas::msgdlg->info.has_value());
    EXPECT_EQ(CCanvas::msgdlg->info->front(), "Hai") << "a second message replaces the first";
    // The OK caption closes the dialog and also runs the action given with the second message; the
    // first message had none.
    ui.tap(180, 620);
    EXPECT_EQ(CCanvas::currentDialog, nullptr);
    EXPECT_EQ(ui.ran, std::vector<std::string>{"after"});

    CCanvas::startYesNoDlg("Chắc chưa?", ui.note("yes"));
    EXPECT_EQ(CCanvas::msgdlg->left->caption, Language::yes());
    EXPECT_EQ(CCanvas::msgdlg->right->caption, Language::no());
    ui.tap(350, 620);
    EXPECT_EQ(CCanvas::currentDialog, nullptr) << "No closes the dialog";
    EXPECT_EQ(ui.ran.size(), 1u);

    // Unlike startWaitDlgWithoutCancel, which leaves the centre command null, this one lets the
    // user give up waiting.
    CCanvas::startWaitDlg("Đang tải");
    EXPECT_EQ(CCanvas::msgdlg->center->caption, "Cancel");
}

}  // namespace
