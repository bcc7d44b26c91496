// The local combatant's aim, power bars, fire requests and battle items on a small terrain: the
// aiming table of keypad steps and touch points against each facing and limit (negative limits and
// the downward items included), charging and releasing one and two bars, firing by itself at the
// power preset, item requests, confirmations and stock; and the server's shot and value changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/DataInputStream.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "item/BM.h"
#include "item/Item.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/LucMax.h"
#include "network/HandlerFixture.h"
#include "player/BattleFloor.h"
#include "network/Message.h"
#include "network/ShotPath.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "shop/ShopItem.h"

namespace {

using handlertest::DispatchTest;
using handlertest::Out;

// What a fire request carried.
struct Fire {
    int command = 0;
    int bullet = 0, x = 0, y = 0, angle = 0, force = 0, force2 = -1, shots = 0;
};

class CPlayerAimTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        combatanttest::layBattleFloor(10);
        // The fire button and the walk arrows far from the touches that aim.
        GameScr::xF = 220, GameScr::yF = 300;
        GameScr::xL = 20, GameScr::yL = 300;
        GameScr::xR = 60, GameScr::yR = 300;
        Camera::x = Camera::y = 0;
        CCanvas::isTouch = true;
    }

    std::shared_ptr<CPlayer> me(int8_t gun = 0, int32_t look = CPlayer::RIGHT) {
        auto c = std::make_shared<CPlayer>(0, 0, 100, 200, false, look, gun, nullptr, 100);
        PM::p[0] = c;
        for (int t = 0; t < 50 && c->falling; ++t) c->update();
        return c;
    }

    // A touch held on pointer 0 at (dx, dy) from the combatant's feet on the screen.
    void touchAt(CPlayer& c, int32_t dx, int32_t dy) { touchHold(c, c.x - Camera::x + dx, c.y - Camera::y + dy); }
    void touchHold(CPlayer& c, int32_t x, int32_t y) {
        CCanvas::isPointerDown[0] = true;
        CCanvas::pX[0] = x;
        CCanvas::pY[0] = y;
        c.onPointerHold(x, y, 0);
    }

    std::vector<Fire> fires() const {
        std::vector<Fire> out;
        for (const auto& m : session.sent) {
            if (m->command != 22 && m->command != 84) continue;
            Message copy(m->command, m->getData());
            auto& in = *copy.reader();
            Fire f;
            f.command = m->command;
            f.bullet = in.readByte();
            f.x = in.readShort();
            f.y = in.readShort();
            f.angle = in.readShort();
            f.force = in.readByte();
            if (in.available() > 1) f.force2 = in.readByte();
            f.shots = in.readByte();
            out.push_back(f);
        }
        return out;
    }

    // Holds fire for `steps` repeats of the keypad's fire button.
    static void hold(CPlayer& c, int steps) {
        c.keypadFireDown();
        for (int i = 0; i < steps; ++i) c.keypadFireHold();
    }
};

}  // namespace

TEST_F(CPlayerAimTest, AimingTable) {
    enum Input { KEYS, TOUCH };
    struct Row {
        const char* what;
        int16_t lock;
        int32_t look;
        int32_t start;
        Input input;
        int32_t a, b;  // keypad: step and repeats; touch: the point from the feet
        int32_t angle;
        int32_t frame;
    };
    const std::vector<Row> rows = {
        {"right, up stops at 90", 10, CPlayer::RIGHT, 85, KEYS, +1, 10, 90, 3},
        {"right, down stops at the limit", 10, CPlayer::RIGHT, 15, KEYS, -1, 10, 10, 1},
        {"left, up stops at 90", 10, CPlayer::LEFT, 95, KEYS, +1, 10, 90, 3},
        {"left, down stops at 180 - limit", 10, CPlayer::LEFT, 165, KEYS, -1, 10, 170, 1},
        {"negative limit, right, aims below the horizontal", -20, CPlayer::RIGHT, 0, KEYS, -1, 30, -20, 0},
        {"negative limit, left", -20, CPlayer::LEFT, 190, KEYS, -1, 30, 200, 0},
        {"touch up-right turns right", 10, CPlayer::LEFT, 120, TOUCH, 50, -50, 45, 2},
        {"touch up-left turns left", 10, CPlayer::RIGHT, 30, TOUCH, -50, -50, 135, 2},
        {"touch below right: 315 is -45, held at the limit", 10, CPlayer::RIGHT, 30, TOUCH, 50, 50, 10, 1},
        {"touch below right, negative limit -20", -20, CPlayer::RIGHT, 30, TOUCH, 50, 50, -20, 0},
        {"touch below right, limit -60 keeps -45", -60, CPlayer::RIGHT, 30, TOUCH, 50, 50, -45, 0},
        {"touch below left: held at 180 - limit", 10, CPlayer::RIGHT, 30, TOUCH, -50, 50, 170, 1},
        {"touch below left, limit -60 keeps 225", -60, CPlayer::RIGHT, 30, TOUCH, -50, 50, 225, 0},
        {"touch on another's turn still aims", 10, CPlayer::RIGHT, 30, TOUCH, 50, -50, 45, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CPlayer::angleLock.assign(11, r.lock);
        auto c = me(0, r.look);
        c->angle = r.start;
        if (r.input == KEYS) {
            for (int i = 0; i < r.b; ++i) c->keypadAngle(r.a);
        } else {
            if (std::string(r.what).find("another") != std::string::npos) PM::curP = 1;
            touchAt(*c, r.a, r.b);
            PM::curP = 0;
        }
        EXPECT_EQ(c->angle, r.angle);
        EXPECT_EQ(c->curFrame, r.frame);
    }
}

TEST_F(CPlayerAimTest, ItemsThatForceTheAngle) {
    struct Row {
        const char* what;
        int8_t item;
        int16_t lock;
        int32_t dx, dy;  // the touch, from the feet
        int32_t angle;
        int32_t frame;
    };
    const std::vector<Row> rows = {
        {"hole, right", Item::ITEM_HOLE, 10, 50, -50, -89, 0},
        {"hole, left: -269", Item::ITEM_HOLE, 10, -50, -50, -269, 0},
        {"missile rain, right", Item::ITEM_MRAIN, 10, 50, -50, 89, 3},
        {"missile rain, left", Item::ITEM_MRAIN, 10, -50, -50, 91, 3},
        {"underground, left below the limit's reach", Item::ITEM_UNDERGROUND, 10, -50, 50, 180, 1},
        {"underground, left, limit -60 reaches 225", Item::ITEM_UNDERGROUND, -60, -50, 50, 225, 0},
        {"underground, left from above", Item::ITEM_UNDERGROUND, 10, -50, -50, 180, 1},
        {"underground, right from above", Item::ITEM_UNDERGROUND, 10, 50, -50, 0, 1},
        {"underground, right from below", Item::ITEM_UNDERGROUND, -60, 50, 50, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        CPlayer::angleLock.assign(11, r.lock);
        auto c = me();
        c->UseItem(r.item, false, 0);
        c->UseItem(r.item, true, 0);
        touchAt(*c, r.dx, r.dy);
        EXPECT_EQ(c->angle, r.angle);
        EXPECT_EQ(c->curFrame, r.frame);
    }
    CPlayer::angleLock.assign(11, 10);
    // The confirmed hole item: keys keep -89 facing right; the request carries the hole bullet.
    auto c = me();
    LucMax::set(3);
    c->UseItem(Item::ITEM_HOLE, false, 0);
    c->UseItem(Item::ITEM_HOLE, true, 0);
    EXPECT_EQ(c->angle, -89);
    c->keypadAngle(+1);
    EXPECT_EQ(c->angle, -89);
    EXPECT_EQ(c->curFrame, 0);
    session.sent.clear();
    hold(*c, 10);
    ASSERT_EQ(fires().size(), 1u);
    EXPECT_EQ(fires()[0].bullet, 30);
    EXPECT_EQ(fires()[0].angle, -89);
    EXPECT_EQ(c->itemUsed, -1) << "the item is consumed by the request";
}

TEST_F(CPlayerAimTest, ChargeReleaseAndTheShortTap) {
    LucMax::set(30);
    auto c = me();
    c->angle = 45;
    // A tap: one charging step sends nothing and leaves the combatant standing.
    hold(*c, 1);
    c->keypadFireUp();
    EXPECT_TRUE(fires().empty());
    EXPECT_EQ(c->state, CPlayer::PSTATE_STAND);
    EXPECT_EQ(c->force, 0);
    // Charge: points accumulate while standing, the ready state starts once force passed 1.
    c->keypadFireDown();
    c->keypadFireHold();
    c->keypadFireHold();
    EXPECT_EQ(c->state, CPlayer::PSTATE_STAND);
    EXPECT_EQ(c->force, 2);
    c->keypadFireHold();
    EXPECT_EQ(c->state, CPlayer::PSTATE_READYSHOOT);
    EXPECT_EQ(c->force, 2) << "the step that starts the ready state adds nothing";
    for (int i = 0; i < 5; ++i) c->keypadFireHold();
    EXPECT_EQ(c->force, 7);
    c->keypadFireUp();
    const auto f = fires();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].command, 22);
    EXPECT_EQ(f[0].bullet, 0) << "the cannon's bullet";
    EXPECT_EQ(f[0].force, 7);
    EXPECT_EQ(f[0].angle, 45);
    EXPECT_EQ(f[0].shots, 1);
    EXPECT_EQ(c->lastForcePoint, 7);
    EXPECT_EQ(c->force, 0);
    EXPECT_TRUE(CPlayer::isShooting);
    EXPECT_TRUE(CPlayer::isGetPosition);
    EXPECT_FALSE(CPlayer::isStopFire) << "a released shot is not an auto-fire";
    // While the shot runs no input acts.
    c->keypadFireDown();
    EXPECT_FALSE(c->isHoldFire);
}

TEST_F(CPlayerAimTest, FiresByItselfAtThePreset) {
    struct Row {
        int32_t preset;
        int32_t maxforce;
        int32_t sent;
    };
    for (const Row r : {Row{10, 30, 10}, Row{30, 20, 20}, Row{1, 30, 1}}) {
        SCOPED_TRACE(r.preset);
        session.sent.clear();
        CPlayer::isShooting = CPlayer::isStopFire = false;
        LucMax::set(r.preset);
        auto c = me();
        c->maxforce = r.maxforce;
        hold(*c, 60);
        const auto f = fires();
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0].force, r.sent);
        EXPECT_TRUE(CPlayer::isStopFire);
        // Further fire input is ignored until the shot ends.
        c->keypadFireUp();
        hold(*c, 40);
        EXPECT_EQ(fires().size(), 1u);
    }
}

TEST_F(CPlayerAimTest, TwoBarsSendTheSecondForce) {
    // The hammer's two-stage bullet (17): one long hold charges through both caps.
    LucMax::set(5);
    LucMax::set2(3);
    auto c = me(CPlayer::GUN_HAMMER);
    hold(*c, 40);
    auto f = fires();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].bullet, 17);
    EXPECT_EQ(f[0].force, 5);
    EXPECT_EQ(f[0].force2, 3);
    EXPECT_TRUE(CPlayer::isStopFire);

    // Two holds with releases: the first release switches to the second bar, the second fires.
    session.sent.clear();
    CPlayer::isShooting = CPlayer::isStopFire = false;
    LucMax::set(30);
    LucMax::set2(30);
    c = me(CPlayer::GUN_HAMMER);
    hold(*c, 8);
    c->keypadFireUp();
    EXPECT_TRUE(c->isSecondPower);
    EXPECT_TRUE(fires().empty());
    hold(*c, 4);
    c->keypadFireUp();
    f = fires();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].force, 7);
    EXPECT_EQ(f[0].force2, 4);

    // Any other bullet's request has no second force byte.
    session.sent.clear();
    CPlayer::isShooting = CPlayer::isStopFire = false;
    LucMax::set(4);
    c = me(CPlayer::GUN_AK);
    hold(*c, 20);
    f = fires();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].bullet, 1);
    EXPECT_EQ(f[0].force2, -1);
}

TEST_F(CPlayerAimTest, ItemRequestConfirmationAndStock) {
    std::vector<std::shared_ptr<Item>> stock;
    for (int8_t t = 0; t < Item::numItem; ++t) stock.push_back(std::make_shared<Item>(t, 5, 100, 10));
    ShopItem::setItemVector(stock);
    auto c = me();
    c->item = {Item::ITEM_DOUBLE, Item::ITEM_SLOT_1, Item::ITEM_HOLE, -2, -2, -2, -2, -2};
    session.sent.clear();
    // The request marks the slot and sends 26; a second request in the same turn is ignored.
    c->UseItem(Item::ITEM_DOUBLE, false, 0);
    c->UseItem(Item::ITEM_HOLE, false, 2);
    EXPECT_EQ(sentCommands(), (std::vector<int>{26}));
    EXPECT_EQ(c->item[0], -1);
    EXPECT_EQ(c->item[2], Item::ITEM_HOLE);
    EXPECT_EQ(c->itemUsed, -1) << "nothing changes before the server confirms";
    // The server confirms through message 26.
    feed(26, [](Out& o) { o.writeByte(0), o.writeByte(Item::ITEM_DOUBLE); });
    EXPECT_EQ(c->itemUsed, Item::ITEM_DOUBLE);
    EXPECT_TRUE(c->is2TurnItem);
    EXPECT_EQ(ShopItem::getI(Item::ITEM_DOUBLE)->num, 4);
    // The double shot: the kind's bullet, two shots.
    LucMax::set(3);
    session.sent.clear();
    hold(*c, 10);
    ASSERT_EQ(fires().size(), 1u);
    EXPECT_EQ(fires()[0].bullet, 0);
    EXPECT_EQ(fires()[0].shots, 2);
    EXPECT_EQ(c->itemUsed, -1);

    // A bag confirmed: no icon of its own, yet it is in use, stands the combatant up and lowers the
    // stock; the rage attack lowers no stock.
    auto other = me();
    other->setState(CPlayer::PSTATE_AIM);
    other->UseItem(Item::ITEM_SLOT_1, true, 0);
    EXPECT_EQ(other->itemUsed, Item::ITEM_SLOT_1);
    EXPECT_EQ(other->state, CPlayer::PSTATE_STAND);
    EXPECT_EQ(ShopItem::getI(Item::ITEM_SLOT_1)->num, 4);
    other->UseItem(Item::ITEM_ANGRY, true, 0);
    EXPECT_EQ(other->itemUsed, Item::ITEM_ANGRY);
    // Another player's item changes nobody's stock.
    auto rival = std::make_shared<CPlayer>(1, 1, 200, 200, true, CPlayer::LEFT, 0, nullptr, 100);
    PM::p[1] = rival;
    rival->UseItem(Item::ITEM_TELEPORT, true, 0);
    EXPECT_EQ(ShopItem::getI(Item::ITEM_TELEPORT)->num, 99) << "free items stay at 99";
    rival->UseItem(Item::ITEM_SLOT_1, true, 0);
    EXPECT_EQ(ShopItem::getI(Item::ITEM_SLOT_1)->num, 4);
    // A slot from the server outside the item table marks nothing.
    auto fresh = me();
    fresh->UseItem(Item::ITEM_HEALTH, false, 40);
    EXPECT_TRUE(fresh->isUsedItem);
}

TEST_F(CPlayerAimTest, TheServersShotIsHandedToTheShotManager) {
    GameScr::bm = std::make_shared<BM>();
    auto c = me();
    auto rival = std::make_shared<CPlayer>(1, 1, 300, 200, true, CPlayer::RIGHT, 0, nullptr, 100);
    PM::p[1] = rival;
    // A bomb run stores its paths; a spider shot after it reads only its own.
    ShotPath run;
    run.shooter = 1;
    run.kind = 43;
    run.x = 300;
    run.y = 200;
    run.pathX = {{10, 20}, {380, 390}, {50, 60}};
    run.pathY = {{100, 110}, {100, 110}, {0, 1}};
    rival->shoot(run);
    EXPECT_EQ(rival->bombIndex, 1) << "the first path whose start reaches the right edge";
    EXPECT_EQ(rival->_x.size(), 3u);
    EXPECT_EQ(GameScr::bm->type, 43);
    ShotPath web;
    web.shooter = 1;
    web.kind = 47;
    web.x = 300;
    web.y = 200;
    web.pathX = {{290, 280}};
    web.pathY = {{190, 180}};
    rival->sLook = CPlayer::SUP;
    rival->shoot(web);
    EXPECT_EQ(rival->_x, web.pathX) << "no path of the earlier bomb run is kept";
    EXPECT_EQ(rival->sLook, CPlayer::SUP) << "a spider shot without a third path keeps its facing";

    // The local player's shot, handed over with its hit lists and super point.
    ShotPath mine;
    mine.shooter = 0;
    mine.kind = 0;
    mine.x = 120;
    mine.y = 199;
    mine.angle = 60;
    mine.pathX = {{110, 100}};
    mine.pathY = {{190, 180}};
    mine.hitX = {std::nullopt};
    mine.hitY = {std::nullopt};
    mine.superX = 7;
    mine.superY = 8;
    c->shoot(mine);
    EXPECT_EQ(c->x, 120);
    EXPECT_EQ(c->look, CPlayer::LEFT) << "turned toward its first path";
    EXPECT_EQ(c->angle, 60);
    EXPECT_EQ(c->curFrame, 2);
    EXPECT_EQ(c->state, CPlayer::PSTATE_SHOOT);
    EXPECT_TRUE(CPlayer::isShooting);
    EXPECT_EQ(CPlayer::xSuper, 7);
    EXPECT_EQ(GameScr::bm->whoShot, 0);
    EXPECT_EQ(GameScr::bm->xHit, (BM::Paths{{}}));
    EXPECT_TRUE(c->_x.empty());
    EXPECT_EQ(GameScr::bm->idBullet, 0) << "no outfit: sprite 0";

    // The sprite is the gun's (the outfit's first piece), not the first piece worn in any slot.
    auto outfit = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
    auto piece = [](int8_t type, int8_t bullet) {
        auto e = std::make_shared<Equip>();
        e->type = type;
        e->bullet = bullet;
        return e;
    };
    outfit->equips[1] = piece(1, 3);
    auto hatOnly = std::make_shared<CPlayer>(1, 1, 300, 200, true, CPlayer::RIGHT, 0, outfit, 100);
    PM::p[1] = hatOnly;
    hatOnly->shoot(web);
    EXPECT_EQ(GameScr::bm->idBullet, 0) << "a hat names no sprite";
    outfit->equips[0] = piece(0, 2);
    auto armed = std::make_shared<CPlayer>(1, 1, 300, 200, true, CPlayer::RIGHT, 0, outfit, 100);
    PM::p[1] = armed;
    EXPECT_EQ(armed->idBullet, 2);
    armed->shoot(web);
    EXPECT_EQ(GameScr::bm->idBullet, 2);
}

TEST_F(CPlayerAimTest, ValueChangesStartTheirTexts) {
    auto c = me();
    c->hp = 100;
    c->updateHP(100, 25);
    EXPECT_EQ(c->hpText, "+ 0");
    EXPECT_TRUE(c->hpTang);
    c->updateHP(1234, 30);
    EXPECT_EQ(c->hpText, "+ 1.134");
    c->updateHP(34, 4);
    EXPECT_EQ(c->hpText, "- 1.200");
    EXPECT_FALSE(c->hpTang);
    EXPECT_EQ(c->hpChangeAmount, 1200);
    EXPECT_EQ(c->dyhp, 25);
    EXPECT_EQ(c->hpRectW, 4);
    // 64-bit hit points stay 64-bit.
    c->updateHP(5'000'000'000LL, 25);
    EXPECT_EQ(c->hp, 5'000'000'000LL);
    EXPECT_EQ(c->hpChangeAmount, 5'000'000'000LL - 34);
    c->updateHP(0, 0);
    EXPECT_EQ(c->state, CPlayer::PSTATE_DIE);

    c->updateExp(12);
    EXPECT_EQ(c->expText, "exp: +12");
    c->updateExp(-3);
    EXPECT_EQ(c->expText, "exp: -3");
    EXPECT_EQ(c->dyExp, 30);
    c->updateCup(3);
    EXPECT_EQ(c->cupText, " +3");
    c->updateCup(-3);
    EXPECT_EQ(c->cupText, "-3");
    EXPECT_EQ(c->dyCup, 35);
    c->updateAngry(99);
    EXPECT_FALSE(c->isAngry);
    feed(113, [](Out& o) { o.writeByte(0), o.writeByte(100); });
    EXPECT_TRUE(c->isAngry);
}

TEST_F(CPlayerAimTest, TheTouchFireButtonChargesAndReleaseFires) {
    LucMax::set(30);
    auto c = me();
    c->angle = 60;
    session.sent.clear();
    // A press on the fire button holds fire; holds inside it charge; the release fires.
    touchHold(*c, GameScr::xF, GameScr::yF);
    c->onPointerPressed(GameScr::xF, GameScr::yF, 0);
    EXPECT_TRUE(c->isHoldFire);
    for (int i = 0; i < 6; ++i) c->onPointerHold(GameScr::xF, GameScr::yF, 0);
    EXPECT_EQ(c->force, 6) << "seven charging steps, one of them the ready step";
    EXPECT_EQ(c->angle, 60) << "a hold on the fire button does not aim";
    c->x += 4;  // walked meanwhile
    c->onPointerReleased(GameScr::xF, GameScr::yF, 0);
    EXPECT_FALSE(c->isHoldFire);
    EXPECT_EQ(sentCommands(), (std::vector<int>{21, 22})) << "the walk report, then the shot";
    ASSERT_EQ(fires().size(), 1u);
    EXPECT_EQ(fires()[0].force, 6);
    EXPECT_EQ(fires()[0].x, c->x);
    // A later press after the shot is ignored.
    c->onPointerPressed(GameScr::xF, GameScr::yF, 0);
    EXPECT_FALSE(c->isHoldFire);
}
