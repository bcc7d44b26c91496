// The mission list: the claim offered for a selected completed mission only (decided from the row
// pressed, even beyond the list), a quick second tap claiming it, the claim's request, the scroll
// range and its limits, and an empty list offering only the way back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "model/Language.h"
#include "model/Mission.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/MissionScreen.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

std::shared_ptr<Mission> mission(int id, bool complete) {
    auto m = std::make_shared<Mission>();
    m->id = id;
    m->name = "Nhiệm vụ " + std::to_string(id);
    m->require = 10;
    m->have = complete ? 10 : 3;
    m->isComplete = complete;
    return m;
}

class MissionScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        MenuScr::getIdMenu(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        screen = std::make_shared<MissionScreen>();
        screen->show();
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }
    // The middle of row `row` as the touch formula reads it.
    int32_t rowY(int row) const { return 2 * CScreen::ITEM_HEIGHT + row * MissionScreen::ROW_H + 30; }

    vk2test::RecordingSession session;
    vk2test::UiTestCanvas ui;
    std::shared_ptr<MissionScreen> screen;
};

TEST_F(MissionScreenTest, OnlyASelectedCompletedMissionOffersItsClaim) {
    screen->setMission({});
    EXPECT_FALSE(screen->center || screen->left);
    ASSERT_TRUE(screen->right);
    EXPECT_EQ(screen->right->caption, Language::back());

    screen->setMission({mission(4, false), mission(9, true), mission(12, false)});
    EXPECT_FALSE(screen->center);
    ui.tap(100, rowY(1));
    ui.clock->advanceMillis(1000);
    EXPECT_EQ(screen->selected, 1);
    ASSERT_TRUE(screen->center);
    EXPECT_EQ(screen->center->caption, Language::nhanthuong());
    screen->center->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-23:1,9,"}));
    CCanvas::endDlg();  // the wait box the new list closes
    // A tap beyond the list selects the last mission, but the claim follows the pressed row.
    ui.tap(100, rowY(5));
    ui.clock->advanceMillis(1000);
    EXPECT_EQ(screen->selected, 2);
    EXPECT_FALSE(screen->center);
    ui.tap(100, rowY(1));
    ui.tap(100, rowY(1));
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-23:1,9,"})) << "a quick second tap claims";
    // A new list keeps the selection.
    screen->setMission({mission(4, false), mission(9, true)});
    EXPECT_EQ(screen->selected, 1);
    EXPECT_TRUE(screen->center);
}

TEST_F(MissionScreenTest, AClickOnNhanThuongClaimsTheSelectedMission) {
    // With few missions the rows computed under the command bar lie beyond the list: a press there
    // must not move the selection (to the last mission) and take the claim away before its release.
    screen->setMission({mission(4, false), mission(9, true), mission(12, false)});
    ui.tap(100, rowY(1));
    ui.clock->advanceMillis(1000);
    ASSERT_TRUE(screen->center);
    ui.tap(CCanvas::hw, CCanvas::hieght - CScreen::cmdH / 2);
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-23:1,9,"}));
    EXPECT_EQ(screen->selected, 1);
}

TEST_F(MissionScreenTest, DraggingStopsAtBothEndsOfTheList) {
    std::vector<std::shared_ptr<Mission>> list;
    for (int i = 0; i < 20; ++i) list.push_back(mission(i, i % 2 == 0));
    screen->setMission(list);
    EXPECT_EQ(screen->cmyLim, 20 * 65 - (CCanvas::hieght - 2 * CScreen::ITEM_HEIGHT - CScreen::cmdH - 10));
    ui.press(100, 400);
    ui.drag(100, 100);
    ui.drag(100, -5000);
    EXPECT_EQ(screen->cmtoY, screen->cmyLim);
    ui.release(100, -5000);
    ui.press(100, 100);
    ui.drag(100, 5000);
    EXPECT_EQ(screen->cmtoY, 0);
    ui.release(100, 5000);
}

}  // namespace
