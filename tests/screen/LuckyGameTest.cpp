// The lucky wheel: where the spin comes to rest for every drawn sector and charged power (inside
// the sector's landing window, 2880 degrees after the window was first hit; sector 7's window on
// both sides of 0), the length of each phase, charging by holding and the release that pays, the
// stake checked before any request, one request at a time, and the result that releases the held
// server messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Keys.h"
#include "model/Keypad.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "screen/LuckyGame.h"
#include "screen/MenuScr.h"
#include "screen/UiTestCanvas.h"
#include "support/RecordingSession.h"

namespace {

std::vector<LuckyGame::Gift> tenPrizes() {
    std::vector<LuckyGame::Gift> prizes;
    for (int i = 0; i < 10; ++i)
        prizes.emplace_back(static_cast<int8_t>(i % 4), static_cast<int8_t>(i), 100 * i);
    return prizes;
}

class LuckyGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameService::gI()->setSession(&session);
        TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
        TerrainMidlet::myInfo->xu = 5000;
        TerrainMidlet::myInfo->luong = 3;
        MenuScr::getIdMenu(0);
        CCanvas::menuScr = std::make_shared<MenuScr>();
        wheel = std::make_shared<LuckyGame>();
        wheel->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    }
    void TearDown() override {
        GameService::gI()->setSession(nullptr);
        Session_ME::receiveSynchronized = 0;
    }

    // One logic step, as the canvas takes it: the tick counter moves first.
    void step() {
        ++CCanvas::gameTick;
        wheel->update();
    }
    static std::string dialogText() { return vk2test::UiTestCanvas::dialogText(); }

    vk2test::RecordingSession session;
    vk2test::UiTestCanvas ui;
    std::shared_ptr<LuckyGame> wheel;
};

// Phases of one spin, counted step by step.
struct Spin {
    int readySteps = 0;
    int stepsToStop = 0;  // from the start of the spin-up to the deceleration
    int decelerationSteps = 0;
    int creepDegrees = 0;
    int turnedAfterHit = 0;
    int restAngle = 0;
};

TEST_F(LuckyGameTest, EverySpinRestsInItsSectorsWindowAfterEightTurns) {
    auto spin = [this](int target, int power) {
        Spin s;
        wheel->power = power;
        EXPECT_TRUE(wheel->getGifts(tenPrizes(), target));
        while (wheel->ready) ++s.readySteps, step();
        while (wheel->start) ++s.stepsToStop, step();
        int last = wheel->degree;
        auto turned = [&] {
            wheel->normaliseDegree();
            int delta = wheel->degree - last;
            if (delta < 0) delta += 360;
            last = wheel->degree;
            return delta;
        };
        while (wheel->stop && wheel->d <= LuckyGame::DECELERATION - 1) {
            ++s.decelerationSteps;
            step();
            s.turnedAfterHit += turned();
        }
        for (int guard = 0; wheel->stop && guard < 1000; ++guard) {
            step();
            const int delta = turned();
            s.creepDegrees += delta;
            s.turnedAfterHit += delta;
        }
        wheel->normaliseDegree();
        s.restAngle = wheel->degree;
        // The result's OK makes the wheel ready for the next spin.
        if (CCanvas::msgdlg->center) CCanvas::msgdlg->center->perform();
        return s;
    };

    std::set<bool> sevenSides;
    for (int target = 0; target < 10; ++target) {
        for (int power : {0, 21, 120, 200}) {
            const Spin s = spin(target, power);
            const int min = LuckyGame::p[static_cast<size_t>(target)];
            const int max = min + (target == 7 ? 13 : 26);
            const bool inside = (min <= s.restAngle && s.restAngle <= max) ||
                                (target == 7 && 347 <= s.restAngle && s.restAngle <= 360);
            EXPECT_TRUE(inside) << "target " << target << " power " << power << " rests at " << s.restAngle;
            EXPECT_EQ(s.readySteps, 20);
            // 19 steps of spin-up, then the charged power spent 2 a step before the window is
            // tested, then at most a turn at full speed until it is hit.
            const int firstTest = power == 0 ? 1 : (power + 1) / 2;
            EXPECT_GE(s.stepsToStop, 19 + firstTest) << target << "/" << power;
            EXPECT_LT(s.stepsToStop, 19 + firstTest + 20) << target << "/" << power;
            EXPECT_EQ(s.decelerationSteps, 285);
            EXPECT_EQ(s.creepDegrees, 30);
            EXPECT_EQ(s.turnedAfterHit, 2880) << target << "/" << power;
            EXPECT_FALSE(wheel->isSpinning());
        }
    }
    // Sector 7's window straddles 0: some charged powers land it on each side.
    for (int power = 0; power <= 200; power += 3) sevenSides.insert(spin(7, power).restAngle > 180);
    EXPECT_EQ(sevenSides, (std::set<bool>{false, true}));
}

TEST_F(LuckyGameTest, TheResultShowsTheDrawnPrizeAndReleasesHeldMessages) {
    Session_ME::receiveSynchronized = 1;
    ASSERT_TRUE(wheel->getGifts(tenPrizes(), 2));
    EXPECT_FALSE(wheel->left || wheel->center || wheel->right) << "no commands during a spin";
    for (int i = 0; i < 2000 && wheel->isSpinning(); ++i) step();
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
    EXPECT_EQ(dialogText(), LuckyGame::Gift(2, 2, 200).info);
    ASSERT_TRUE(wheel->center);
    EXPECT_EQ(wheel->center->caption, Language::quay());
    // Until the result is acknowledged no new charge starts.
    wheel->holdFire();
    EXPECT_EQ(wheel->power, 0);
    CCanvas::msgdlg->center->perform();
    wheel->holdFire();
    EXPECT_EQ(wheel->power, 5);
}

TEST_F(LuckyGameTest, HoldingChargesAndTheReleasePaysOnlyWithEnoughPowerAndMoney) {
    const int32_t wheelY = CCanvas::hieght / 2;
    auto charge = [&](int holds) {
        // A finger down on the wheel; the canvas passes its hold on at most every 50 ms.
        ui.press(180, wheelY);
        for (int i = 0; i < holds; ++i) {
            ui.clock->advanceMillis(50);
            ui.canvas->onPointerHolder(180, wheelY, 0);
        }
    };
    // 40 holds fill the bar, more keep it full; a hold on the command bar charges nothing.
    charge(40);
    EXPECT_EQ(wheel->power, 200);
    charge(3);
    EXPECT_EQ(wheel->power, 200);
    wheel->power = 0;
    wheel->isHoldFire = false;
    ui.press(180, CCanvas::hieght - 5);
    ui.clock->advanceMillis(50);
    ui.canvas->onPointerHolder(180, CCanvas::hieght - 5, 0);
    EXPECT_EQ(wheel->power, 0);

    struct Case {
        const char* what;
        int64_t xu, luong;
        bool luongStake;
        int holds;
        std::vector<std::string> sent;
        int powerAfter;
    };
    const Case cases[] = {
        {"power 20 keeps its charge", 5000, 3, false, 4, {}, 20},
        {"power 25 pays 1000 xu", 5000, 3, false, 5, {"110:0,"}, 25},
        {"999 xu pay nothing", 999, 3, false, 40, {}, 0},
        {"1 lượng pays the gold stake", 0, 1, true, 40, {"110:1,"}, 200},
        {"no lượng pays nothing", 5000, 0, true, 40, {}, 0},
    };
    for (const Case& c : cases) {
        wheel = std::make_shared<LuckyGame>();
        wheel->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
        CCanvas::endDlg();
        TerrainMidlet::myInfo->xu = c.xu;
        TerrainMidlet::myInfo->luong = c.luong;
        if (c.luongStake) wheel->money = LuckyGame::LUONG_STAKE;
        session.takeRequests();
        charge(c.holds);
        ui.release(180, wheelY);
        EXPECT_EQ(session.takeRequests(), c.sent) << c.what;
        EXPECT_EQ(wheel->power, c.powerAfter) << c.what;
        if (c.sent.empty() && c.powerAfter == 0) {
            EXPECT_EQ(dialogText(), Language::notEnoughMoney()) << c.what;
        }
        // With a request under way no charge and no second request.
        if (!c.sent.empty()) {
            charge(10);
            ui.release(180, wheelY);
            EXPECT_TRUE(session.takeRequests().empty()) << c.what;
        }
    }
}

TEST_F(LuckyGameTest, OnlyAFingerThatWentDownOnTheWheelCharges) {
    const int32_t wheelY = CCanvas::hieght / 2;
    auto holds = [&](int n, int32_t y) {
        for (int i = 0; i < n; ++i) {
            ui.clock->advanceMillis(50);
            ui.canvas->onPointerHolder(180, y, 0);
        }
    };
    // Holds of a pointer that went down before the wheel was shown (a field's press whose release
    // the text dialog took), then a click on "Trở ra": nothing charged, nothing paid.
    holds(40, wheelY);
    EXPECT_EQ(wheel->power, 0);
    ui.tap(CCanvas::width - 10, CCanvas::hieght - 10);
    EXPECT_TRUE(session.takeRequests().empty());
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
    // A finger that went down on the command bar and slid onto the wheel charges nothing either.
    wheel->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    ui.press(20, CCanvas::hieght - 10);
    holds(40, wheelY);
    ui.release(180, wheelY);
    EXPECT_EQ(wheel->power, 0);
    EXPECT_TRUE(session.takeRequests().empty());
}

TEST_F(LuckyGameTest, OkHeldChargesAndItsReleaseSpins) {
    // Enter or Space held (the keypad's OK) charges on every step; let go, it pays as a lifted
    // finger does, with the same least power.
    // The keypad reaches the canvas the application holds.
    GameMidlet::gameCanvas = std::move(ui.canvas);
    Keypad::enabled = true;
    struct Case {
        int key;
        int steps;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {gdx::Keys::ENTER, 20, {"110:0,"}},
        {gdx::Keys::SPACE, 40, {"110:0,"}},
        {gdx::Keys::ENTER, 4, {}},  // power 20: kept for the next charge, nothing paid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        wheel = std::make_shared<LuckyGame>();
        wheel->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
        session.takeRequests();
        Keypad::physicalKey(c.key, true);
        for (int i = 0; i < c.steps; ++i) step();
        EXPECT_EQ(wheel->power, std::min(200, 5 * c.steps));
        EXPECT_TRUE(session.takeRequests().empty()) << "nothing paid while held";
        Keypad::physicalKey(c.key, false);
        step();
        EXPECT_EQ(session.takeRequests(), c.sent);
    }
    // While the request is under way OK charges nothing more.
    wheel = std::make_shared<LuckyGame>();
    wheel->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    wheel->_quay = true;
    Keypad::physicalKey(gdx::Keys::ENTER, true);
    for (int i = 0; i < 10; ++i) step();
    Keypad::physicalKey(gdx::Keys::ENTER, false);
    step();
    EXPECT_EQ(wheel->power, 0);
    EXPECT_TRUE(session.takeRequests().empty());
}

TEST_F(LuckyGameTest, QuayAsksFirstAndStakeMenuSwitchesTheCurrency) {
    wheel->doQuaySo(LuckyGame::XU_STAKE);
    EXPECT_EQ(dialogText(), Language::bancomuon() + "1000" + Language::xu() + "?");
    CCanvas::msgdlg->left->perform();
    EXPECT_EQ(session.takeRequests(), (std::vector<std::string>{"110:0,"}));
    EXPECT_EQ(dialogText(), Language::pleaseWait());
    // A second confirmation while the first is under way sends nothing.
    wheel->doQuaySo(LuckyGame::XU_STAKE);
    CCanvas::msgdlg->left->perform();
    EXPECT_TRUE(session.takeRequests().empty());

    // "Mức tiền" offers the two stakes; showing the wheel again goes back to xu.
    wheel->left->perform();
    ASSERT_EQ(CCanvas::menu->count(), 2);
    CCanvas::menu->menuItems[1]->perform();
    EXPECT_EQ(wheel->money, LuckyGame::LUONG_STAKE);
    wheel->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
    EXPECT_EQ(wheel->money, LuckyGame::XU_STAKE);
    wheel->right->perform();
    EXPECT_EQ(CCanvas::curScr, CCanvas::menuScr);
}

}  // namespace
