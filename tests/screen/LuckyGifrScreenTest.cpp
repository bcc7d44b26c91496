// The gift boxes: the commands of the pick and result modes, a box chosen by tap (a tap outside the
// grid's columns counts on into the next row; a quick second tap opens it), "Chọn" opening one box
// per cooldown and never a box already opened, "Xong" telling the server the player is done, the
// revealed contents after the server's answer, and "Thoát" back to the room.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/Language.h"
#include "model/LuckyGift.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/LuckyGifrScreen.h"
#include "screen/MenuScr.h"
#include "screen/RoomListScr2.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

class LuckyGifrScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        MenuScr::getIdMenu(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        room = CCanvas::menuScr;  // the screen the boxes show over
        CCanvas::curScr = room;
        boxes = CCanvas::luckyGifrScreen;
        ASSERT_TRUE(boxes);
        CScreen::lastSCreen = room;
        boxes->start(30, "Chọn một hộp quà để nhận thưởng.");
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    // The centre of box `i`.
    int32_t boxX(int i) const { return boxes->x + i % 4 * boxes->disW; }
    int32_t boxY(int i) const { return boxes->y + i / 4 * boxes->disW; }
    void steps(int n) {
        for (int i = 0; i < n; ++i) boxes->update();
    }

    vk2test::RecordingSession session;
    vk2test::UiTestCanvas ui;
    std::shared_ptr<CScreen> room;
    std::shared_ptr<LuckyGifrScreen> boxes;
};

TEST_F(LuckyGifrScreenTest, PickModeThenResultModeCommands) {
    EXPECT_EQ(CCanvas::curScr, boxes);
    ASSERT_TRUE(boxes->center && boxes->left);
    EXPECT_EQ(boxes->center->caption, Language::select());
    EXPECT_EQ(boxes->left->caption, "Xong");
    EXPECT_FALSE(boxes->right);
    EXPECT_EQ(LuckyGifrScreen::info.front(), "Chọn một hộp quà để nhận thưởng.");

    boxes->left->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-17:-2,"}));  // 254: done
    EXPECT_FALSE(boxes->left || boxes->center);

    boxes->showAll();
    EXPECT_FALSE(boxes->left || boxes->center);
    ASSERT_TRUE(boxes->right);
    EXPECT_EQ(boxes->right->caption, Language::exit());
    boxes->right->perform();
    EXPECT_EQ(CCanvas::curScr, room);
}

TEST_F(LuckyGifrScreenTest, TapsSelectBoxesAndAQuickSecondTapOpensIt) {
    struct Case {
        const char* what;
        int32_t x, y;
        int selected;
    };
    const Case cases[] = {
        {"box 6", boxX(6), boxY(6), 6},
        {"right of the last column counts into the next row", boxX(3) + boxes->disW, boxY(0), 4},
        {"below the grid selects nothing", boxX(0), boxY(11) + 2 * boxes->disW, 4},
        {"box 11", boxX(11) + 10, boxY(11) - 10, 11},
    };
    for (const Case& c : cases) {
        ui.tap(c.x, c.y);
        ui.clock->advanceMillis(1000);
        EXPECT_EQ(boxes->select, c.selected) << c.what;
    }
    EXPECT_TRUE(session.takeRequests().empty());
    ui.tap(boxX(11), boxY(11));
    ui.tap(boxX(11), boxY(11));
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-17:11,"}));
}

TEST_F(LuckyGifrScreenTest, ChooseOpensOneBoxPerCooldownAndNeverTwice) {
    boxes->select = 2;
    boxes->center->perform();
    boxes->center->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-17:2,"})) << "twice within 20 steps";
    steps(LuckyGifrScreen::PICK_COOLDOWN);
    boxes->center->perform();
    EXPECT_TRUE(session.takeRequests().empty()) << "box 2 is already opened";
    steps(LuckyGifrScreen::PICK_COOLDOWN);
    boxes->select = 5;
    boxes->center->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"-17:5,"}));
}

TEST_F(LuckyGifrScreenTest, AnOpenedBoxShowsItsContentOnceTheServerHasSentIt) {
    boxes->select = 1;
    boxes->center->perform();
    auto opened = boxes->getGiftByItemID(1);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isWait);
    // The server's content replaces the waiting record; it shows after its shake.
    auto gift = std::make_shared<LuckyGift>();
    gift->id = 1;
    gift->type = 1;
    gift->info = "500 xu";
    gift->isWait = gift->isServerSend = true;
    ASSERT_TRUE(boxes->setGiftByItemID(gift));
    steps(LuckyGift::OPEN_TICKS - 1);
    EXPECT_FALSE(gift->isShow);
    steps(1);
    EXPECT_TRUE(gift->isShow);
    // Showing the boxes again (a new offer) closes every box.
    boxes->start(10, "Lần nữa");
    EXPECT_FALSE(gift->isShow);
    EXPECT_FALSE(gift->isWait);

    auto stray = std::make_shared<LuckyGift>();
    stray->id = 12;
    EXPECT_FALSE(boxes->setGiftByItemID(stray));
}

TEST_F(LuckyGifrScreenTest, ExitWithoutAScreenToReturnToLeadsToTheAreaList) {
    CScreen::lastSCreen.reset();
    boxes->showAll();
    boxes->right->perform();
    EXPECT_EQ(CCanvas::curScr, std::static_pointer_cast<CScreen>(CCanvas::roomListScr2));
}

}  // namespace
