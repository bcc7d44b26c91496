// The character screen: where the selector places the classes around the cursor and how it wraps,
// the glide to the centre, the centre command of an owned and a locked class, buying with xu and
// luong (the balance check, the request bytes, the wait box that always closes), the touch zones,
// and the class-change answer dressing the replied class.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "item/Bullet.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

using vk2test::RecordingSession;
using vk2test::UiTestCanvas;

class ChangePlayerCSrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        auto& me = TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        me->IDDB = 5;
        me->gun = 0;
        me->xu = 9000;
        me->luong = 50;
        // Classes 0 to 2 free, 3 and 4 owned; 5 sold for both currencies, 6 for xu only.
        ChangePlayerCSr::isUnlock = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
        ChangePlayerCSr::gunXu = {0, 0, 0, 1000, 2000, 9000, 4000, 5000, 6000, 7000};
        ChangePlayerCSr::gunLuong = {0, 0, 0, 10, 20, 50, -1, 60, 70, 80};
        menu = CCanvas::menuScr = std::make_shared<MenuScr>();
        screen = CCanvas::changePScr = std::make_shared<ChangePlayerCSr>();
    }
    void TearDown() override { GameService::gI()->setSession(nullptr); }

    void showAt(int32_t gun) {
        TerrainMidlet::myInfo->gun = static_cast<int8_t>(gun);
        screen->show(std::static_pointer_cast<CScreen>(menu));
    }
    // Updates until the cursor's avatar stands at the centre.
    int32_t settle() {
        int32_t steps = 0;
        while (steps < 50 &&
               screen->_iconX[static_cast<size_t>(ChangePlayerCSr::curMenu)] != screen->_centerIX) {
            screen->update();
            ++steps;
        }
        screen->update();
        return steps;
    }
    std::string dialogText() const {
        if (CCanvas::currentDialog != CCanvas::msgdlg || !CCanvas::msgdlg->info) return "";
        std::string text;
        for (const auto& line : *CCanvas::msgdlg->info) text += (text.empty() ? "" : " ") + line;
        return text;
    }

    UiTestCanvas ui{360, 640};
    RecordingSession session;
    std::shared_ptr<MenuScr> menu;
    std::shared_ptr<ChangePlayerCSr> screen;
};

TEST_F(ChangePlayerCSrTest, SelectorPlacesTheRingAroundTheCursorAndWraps) {
    const int32_t c = 180;
    const int32_t b = 130;  // 360 / 2 - 50
    struct Case {
        int32_t gun;
        // The ring distance of every class from the cursor after show.
        std::vector<int32_t> offsets;
        // After next, then after prev from the start: the cursor and where its two next (or
        // previous) neighbours stand relative to it.
        int32_t afterNext;
        int32_t afterPrev;
    };
    const std::vector<Case> cases = {
        {0, {0, 1, 2, 3, 4, -5, -4, -3, -2, -1}, 1, 9},
        {5, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}, 6, 4},
        {9, {1, 2, 3, 4, -5, -4, -3, -2, -1, 0}, 0, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("class " + std::to_string(k.gun));
        showAt(k.gun);
        ASSERT_EQ(ChangePlayerCSr::curMenu, k.gun);
        for (size_t i = 0; i < 10; ++i) EXPECT_EQ(screen->_iconX[i], c + k.offsets[i] * b) << "avatar " << i;

        screen->nextPlayer();
        EXPECT_EQ(ChangePlayerCSr::curMenu, k.afterNext);
        const int32_t at = screen->_iconX[static_cast<size_t>(k.afterNext)];
        const int32_t n1 = screen->getNextP(k.afterNext, 1);
        EXPECT_EQ(screen->_iconX[static_cast<size_t>(n1)], at + b);
        EXPECT_EQ(screen->_iconX[static_cast<size_t>(screen->getNextP(n1, 1))], at + 2 * b);

        showAt(k.gun);
        screen->prevPlayer();
        EXPECT_EQ(ChangePlayerCSr::curMenu, k.afterPrev);
        const int32_t back = screen->_iconX[static_cast<size_t>(k.afterPrev)];
        const int32_t p1 = screen->getLastP(k.afterPrev, 1);
        EXPECT_EQ(screen->_iconX[static_cast<size_t>(p1)], back - b);
        EXPECT_EQ(screen->_iconX[static_cast<size_t>(screen->getLastP(p1, 1))], back - 2 * b);
    }
}

TEST_F(ChangePlayerCSrTest, AvatarsGlideHalfTheWayEachStepAndShowTheStatsAtTheCentre) {
    showAt(2);
    screen->update();
    EXPECT_TRUE(screen->isShowInfo);
    screen->nextPlayer();
    // 130 pixels right of the centre: 65, 32, 16, 8, 4, 2, 1, then one pixel at a time.
    const int32_t before = screen->_iconX[3];
    screen->update();
    EXPECT_FALSE(screen->isShowInfo);
    EXPECT_EQ(screen->_iconX[3], before - 65);
    EXPECT_LE(settle(), 10);
    EXPECT_TRUE(screen->isShowInfo);
    // Every avatar moved by the same amount: the ring keeps its spacing.
    EXPECT_EQ(screen->_iconX[4] - screen->_iconX[3], 130);
}

TEST_F(ChangePlayerCSrTest, LastClassShowsNoWindWhateverTheTableSays) {
    Bullet::BULLset_WIND_AFFECT = {10, 20, 30, 40, 50, 60, 70, 80, 90, 99};
    ChangePlayerCSr::number = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ChangePlayerCSr::power = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    ChangePlayerCSr fresh;
    EXPECT_EQ(ChangePlayerCSr::GunInfo[8], (std::array<int32_t, 3>{9, 19, 90}));
    EXPECT_EQ(ChangePlayerCSr::GunInfo[9], (std::array<int32_t, 3>{10, 20, 0}));
    // Shorter tables leave the classes past their end at 0.
    ChangePlayerCSr::number = {3};
    ChangePlayerCSr again;
    EXPECT_EQ(ChangePlayerCSr::GunInfo[4][0], 0);
}

TEST_F(ChangePlayerCSrTest, CentreCommandSelectsAnOwnedClassOrOffersTheCurrencies) {
    // Owned: "Chọn" opens a cancellable wait box and sends the class.
    showAt(4);
    ASSERT_TRUE(screen->center);
    EXPECT_EQ(screen->center->caption, Language::select());
    screen->center->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"69:4,"}));
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    ASSERT_TRUE(CCanvas::msgdlg->center);
    EXPECT_EQ(CCanvas::msgdlg->center->caption, "Cancel");
    CCanvas::endDlg();

    // Sold for both: "Chọn" opens the menu, xu first.
    screen->nextPlayer();
    ASSERT_EQ(ChangePlayerCSr::curMenu, 5);
    EXPECT_EQ(screen->center->caption, Language::select());
    screen->center->perform();
    ASSERT_TRUE(CCanvas::menu->showMenu);
    ASSERT_EQ(CCanvas::menu->menuItems.size(), 2u);
    EXPECT_EQ(CCanvas::menu->menuItems[0]->caption, Language::muaXu());
    EXPECT_EQ(CCanvas::menu->menuItems[1]->caption, Language::muaLuong());
    CCanvas::menu->showMenu = false;
    EXPECT_EQ(ChangePlayerCSr::priceText(5), "9000 xu-50 lượng");

    // Sold for xu only: the xu purchase is the centre command, and the price text ends in "-".
    screen->nextPlayer();
    EXPECT_EQ(screen->center->caption, Language::muaXu());
    EXPECT_EQ(ChangePlayerCSr::priceText(6), "4000 xu-");
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(ChangePlayerCSrTest, BuyingChecksTheBalanceThenSendsTheOffsetAndCurrency) {
    struct Case {
        const char* name;
        int32_t gun;
        const char* row;  // the purchase command's caption
        int64_t xu, luong;
        std::string question;
        std::vector<std::string> sent;
        std::string after;
    };
    const std::string trading = Language::trading();
    const std::string poor = Language::noMoney();
    const std::vector<Case> cases = {
        {"xu, balance equal to the price",
         5,
         "xu",
         9000,
         0,
         "Bạn có muốn sở hữu nhân vật này không? Bạn đang có 9.000 xu",
         {"74:2,0,"},
         trading},
        {"xu, one short",
         5,
         "xu",
         8999,
         0,
         "Bạn có muốn sở hữu nhân vật này không? Bạn đang có 8.999 xu",
         {},
         poor},
        {"luong, balance equal to the price",
         5,
         "luong",
         0,
         50,
         "Bạn có muốn sở hữu nhân vật này không? Bạn đang có 50 lượng",
         {"74:2,1,"},
         trading},
        {"luong, one short",
         5,
         "luong",
         0,
         49,
         "Bạn có muốn sở hữu nhân vật này không? Bạn đang có 49 lượng",
         {},
         poor},
        {"last class, xu",
         9,
         "xu",
         7000,
         0,
         "Bạn có muốn sở hữu nhân vật này không? Bạn đang có 7.000 xu",
         {"74:6,0,"},
         trading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCanvas::endDlg();
        TerrainMidlet::myInfo->xu = c.xu;
        TerrainMidlet::myInfo->luong = c.luong;
        showAt(c.gun);
        screen->center->perform();
        ASSERT_TRUE(CCanvas::menu->showMenu);
        CCanvas::menu->showMenu = false;
        CCanvas::menu->menuItems[std::string(c.row) == "xu" ? 0 : 1]->perform();
        EXPECT_EQ(dialogText(), c.question);
        ASSERT_TRUE(CCanvas::msgdlg->left);
        CCanvas::msgdlg->left->perform();  // yes
        EXPECT_EQ(session.takeRequests(), c.sent);
        EXPECT_EQ(dialogText(), c.after);
    }
}

TEST_F(ChangePlayerCSrTest, PurchaseWaitBoxNeverHoldsThePlayer) {
    showAt(5);
    auto waitForPurchase = [&] {
        CCanvas::endDlg();
        screen->center->perform();
        CCanvas::menu->showMenu = false;
        CCanvas::menu->menuItems[0]->perform();
        CCanvas::msgdlg->left->perform();
        ASSERT_EQ(dialogText(), Language::trading());
        // No buttons: only the answer, a server text or the time-out closes it.
        EXPECT_FALSE(CCanvas::msgdlg->left || CCanvas::msgdlg->center || CCanvas::msgdlg->right);
    };

    // No answer at all: the box closes itself once the time-out has passed.
    waitForPurchase();
    ui.clock->advanceMillis(ChangePlayerCSr::BUY_WAIT_MS - 1);
    ui.canvas->update();
    EXPECT_EQ(dialogText(), Language::trading());
    ui.clock->advanceMillis(1);
    ui.canvas->update();
    EXPECT_EQ(CCanvas::currentDialog, nullptr);

    // A refusal text from the server replaces it, and its time-out no longer fires.
    waitForPurchase();
    CCanvas::startOKDlg("Không thể mua");
    ui.clock->advanceMillis(ChangePlayerCSr::BUY_WAIT_MS);
    ui.canvas->update();
    EXPECT_EQ(dialogText(), "Không thể mua");
}

TEST_F(ChangePlayerCSrTest, TapsMoveTheCursorOrPerformTheCentreCommand) {
    showAt(3);
    settle();
    ui.tap(20, 300);
    EXPECT_EQ(ChangePlayerCSr::curMenu, 2);
    ui.tap(340, 300);
    ui.tap(340, 300);
    EXPECT_EQ(ChangePlayerCSr::curMenu, 4);
    EXPECT_TRUE(session.sent.empty());
    ui.tap(180, 300);
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"69:4,"}));
    // The keypad's arrows move it too: up and left back, down and right on.
    CCanvas::endDlg();
    screen->keypadNav(KeypadNav::UP);
    screen->keypadNav(KeypadNav::LEFT);
    EXPECT_EQ(ChangePlayerCSr::curMenu, 2);
    screen->keypadNav(KeypadNav::RIGHT);
    EXPECT_EQ(ChangePlayerCSr::curMenu, 3);
    EXPECT_FALSE(screen->keypadOk());
}

TEST_F(ChangePlayerCSrTest, ClassChangeDressesTheRepliedClassAndCloses) {
    // Opened from a screen that leaves the own outfit alone (the main menu builds it again).
    auto before = std::make_shared<CScreen>();
    screen->show(before);
    screen->nextPlayer();
    screen->nextPlayer();
    screen->nextPlayer();
    const auto underCursor = screen->equip[3];
    // The reply names class 4 while the cursor stands on 3.
    TerrainMidlet::myInfo->gun = 4;
    screen->onChangeGun();
    EXPECT_EQ(screen->equip[4], TerrainMidlet::myInfo->myEquip);
    EXPECT_EQ(screen->equip[3], underCursor);
    EXPECT_EQ(CCanvas::curScr, before);
    ASSERT_TRUE(TerrainMidlet::myInfo->myEquip);
}

}  // namespace
