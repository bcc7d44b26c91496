// The client's combatant on a small terrain: death after a fall out of the map (one report, one
// death), the teleport flight with its wrap at the map's edge and its landing mark, the capture
// lift, the frozen and the charging walker, a server walk that never arrives, the dead state that
// nothing leaves, and a blast that takes the ground from under a combatant while the shot goes on.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "item/BM.h"
#include "map/CMap.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "network/HandlerFixture.h"
#include "player/BattleFloor.h"
#include "network/Session_ME.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "vipfx/VipFx.h"

namespace {

using handlertest::DispatchTest;

class CPlayerTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // Ground from y 200 over 400 x 300, with a shaft down through it at x 300..319.
        combatanttest::layBattleFloor(20, [](int32_t x) { return x >= 300 && x < 320; });
    }
    std::shared_ptr<CPlayer> seat(int slot, int32_t x, int32_t y, bool isCom) {
        auto c = std::make_shared<CPlayer>(slot, int8_t(slot), x, y, isCom, CPlayer::RIGHT, 0, nullptr, 100);
        PM::p[size_t(slot)] = c;
        for (int t = 0; t < 50 && c->falling; ++t) c->update();
        return c;
    }
};

}  // namespace

TEST_F(CPlayerTest, AFallOutOfTheMapReportsOnceAndDiesOnce) {
    auto me = seat(0, 290, 200, false);
    ASSERT_FALSE(me->falling);
    session.sent.clear();
    // Walk right into the shaft.
    for (int i = 0; i < 15; ++i) me->move(CPlayer::RIGHT);
    for (int t = 0; t < 200; ++t) me->update();
    EXPECT_EQ(me->state, CPlayer::PSTATE_DIE);
    EXPECT_EQ(me->hp, 0);
    EXPECT_TRUE(me->isSendM_autoDie);
    EXPECT_EQ(sentCommands(), (std::vector<int>{21})) << "one walk report with the position";
    // Dead for good: no state change takes.
    me->setState(CPlayer::PSTATE_STAND);
    EXPECT_EQ(me->state, CPlayer::PSTATE_DIE);
}

TEST_F(CPlayerTest, FrozenAndChargingWalkers) {
    auto me = seat(0, 100, 200, false);
    me->angle = 30;
    me->isFreeze = true;
    me->move(CPlayer::LEFT);
    EXPECT_EQ(me->look, CPlayer::LEFT) << "a frozen walker still turns";
    EXPECT_EQ(me->angle, 150) << "and mirrors its aim";
    EXPECT_EQ(me->x, 100);
    me->isFreeze = false;
    me->setState(CPlayer::PSTATE_READYSHOOT);
    me->move(CPlayer::RIGHT);
    EXPECT_EQ(me->look, CPlayer::LEFT) << "charging: neither turns";
    EXPECT_EQ(me->x, 100) << "nor moves";
}

TEST_F(CPlayerTest, TeleportFlightLandsWithItsMarkAndWrapsAtTheEdge) {
    auto c = seat(1, 50, 200, true);
    c->flyToPoint(150, 120);
    EXPECT_EQ(c->look, CPlayer::RIGHT);
    for (int t = 0; t < 100 && c->flyActive; ++t) c->flyTo(10);
    EXPECT_FALSE(c->flyActive);
    EXPECT_EQ(c->x, 150);
    EXPECT_EQ(c->y, 120);
    EXPECT_EQ(c->yPoint, 200) << "the landing mark on the ground below";
    EXPECT_TRUE(CCanvas::lockNotify);

    // Past the map's right edge the flier wraps to x -100 and heads back to where it started.
    c->x = 410;
    c->xFrom = 60;
    c->yFrom = 150;
    c->flyActive = true;
    c->flyTo(10);
    EXPECT_EQ(c->xTo, 60);
    EXPECT_EQ(c->yTo, 150);
    EXPECT_LT(c->x, 0);
}

TEST_F(CPlayerTest, CaptureLiftCarriesTheVictimTwentyFourPixelsBelow) {
    auto victim = seat(1, 100, 200, true);
    auto boss = std::make_shared<Boss>(9, 2, 100, 60, true, CPlayer::RIGHT, CPlayer::GUN_UFO, 500);
    boss->capture(1);
    bool lifting = false;
    for (int t = 0; t < 200 && boss->isCapture; ++t) {
        boss->capturePlayer();
        if (boss->capUp) {
            lifting = true;
            EXPECT_EQ(victim->y, boss->y + 24);
        }
    }
    EXPECT_TRUE(lifting);
    EXPECT_FALSE(boss->isCapture);
    EXPECT_EQ(boss->y, 60) << "back at its starting height";
    EXPECT_EQ(victim->y, 56 + 24) << "carried by the last 6-pixel lift";
    EXPECT_EQ(victim->nexty, victim->y);
}

TEST_F(CPlayerTest, AServerWalkThatNeverArrivesEndsAfterTwoHundredTicks) {
    auto c = seat(1, 100, 200, true);
    c->isFreeze = true;  // cannot walk: the move never arrives
    c->xToNow = 180;
    c->yToNow = 200;
    PM::movePlayer(1, 180, 200);
    Session_ME::receiveSynchronized = 1;
    for (int t = 0; t < CPlayer::MOVE_TIMEOUT - 1; ++t) c->update();
    EXPECT_TRUE(c->isMove);
    c->update();
    EXPECT_FALSE(c->isMove);
    EXPECT_EQ(c->x, 180);
    EXPECT_EQ(Session_ME::receiveSynchronized.load(), 0);
}

TEST_F(CPlayerTest, ABlastThatTakesTheGroundFallsTheCombatantAtOnceAndChecksItAgainAtTheShotsEnd) {
    // The hole of bullet 0 is 20 x 20 around its point; `cutLeft` columns of it are cut, the rest
    // leave the ground as it is. Centred at (100, 205) it reaches x 90..109, y 195..214: a combatant
    // standing at (100, 200) is in it.
    struct Case {
        const char* what;
        int slot;
        bool remote;
        bool wings;
        int cutLeft;
        int32_t yDuringShot;
    };
    const Case cases[] = {
        {"a computer player in VIP set 1's wings, its ground cut", 1, true, true, 20, 215},
        {"a computer player without an outfit, its ground cut", 2, true, false, 20, 215},
        {"the local player, its ground cut", 0, false, false, 20, 215},
        {"a computer player hurt but still on its ground", 3, true, false, 10, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MM::maps.clear();
        PM::p.assign(size_t(PM::MAX_PLAYER), nullptr);
        combatanttest::layBattleFloor(20);
        std::vector<int32_t> mask(20 * 20, 0);
        for (int32_t r = 0; r < 20; ++r)
            for (int32_t col = 0; col < c.cutLeft; ++col) mask[size_t(r * 20 + col)] = int32_t(HoleMasks::CUT);
        CMap::holeIntMask.set(HoleMasks::getHoleType(0), 20, 20, mask);
        std::shared_ptr<PlayerEquip> outfit;
        if (c.wings) {
            outfit = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
            for (auto& e : outfit->equips) e = std::make_shared<Equip>();
            outfit->equips[4]->id = int16_t(VipFx::MARKER + 1);
        }
        auto p = std::make_shared<CPlayer>(c.slot, int8_t(c.slot), 100, 200, c.remote, CPlayer::RIGHT, 0, outfit, 100);
        PM::p[size_t(c.slot)] = p;
        for (int t = 0; t < 50 && p->falling; ++t) p->update();
        ASSERT_EQ(p->y, 200);

        // The first projectile of a volley cuts the hole; the others are still in flight.
        BM::active = true;
        MM::makeHole(100, 205, 0, 0);
        session.sent.clear();
        for (int t = 0; t < 30; ++t) p->update();
        EXPECT_EQ(p->y, c.yDuringShot) << "while the shot goes on";
        EXPECT_FALSE(p->falling);
        EXPECT_TRUE(sentCommands().empty()) << "no landing is reported while the shot goes on";

        // The shot ends: the ground is checked again where the combatant stands, and that is the
        // landing the roster reports (the local player sends it).
        BM::active = false;
        for (int t = 0; t < 5; ++t) p->update();
        EXPECT_EQ(p->y, c.yDuringShot);
        EXPECT_FALSE(p->activeFallbyEx);
        EXPECT_TRUE(p->isAllowSendPosAfterShoot);
        EXPECT_EQ(sentCommands(), c.remote ? std::vector<int>{} : std::vector<int>{53});
    }
}
