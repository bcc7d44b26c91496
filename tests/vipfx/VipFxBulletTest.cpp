// The projectile and footstep hooks: the shooter's set resolved once, the muzzle burst and the trail
// of each logic step, the ribbon of the last 48 positions, the explosion of each style, and the
// footprints of a walking player.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameStatics.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "item/Bullet.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "support/HeadlessFixture.h"
#include "vipfx/SkinFx.h"
#include "vipfx/VipBytes.h"
#include "vipfx/VipFx.h"

namespace {

using namespace viptest;

// SetUp files the pack under this index and `outfitOfSet` adds it to MARKER, so both must use the
// same number for a shooter to find its pack.
constexpr int32_t kSet = 7;

// Slot 4 carries the set: an id of MARKER + 7 means set 7. A negative `set` leaves that piece's id
// at its default, which the hooks resolve to set -1. The other slots still get a piece, so no slot
// is null.
std::shared_ptr<PlayerEquip> outfitOfSet(int32_t set) {
    auto o = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
    for (auto& e : o->equips) e = std::make_shared<Equip>();
    if (set >= 0) o->equips[4]->id = int16_t(VipFx::MARKER + set);
    return o;
}

// How many live particles of each kind.
std::map<int, int> kinds() {
    std::map<int, int> n;
    // Only the first `np` entries are live. A kind with no particle gets no key, so comparing
    // whole maps also rules out kinds that were not expected.
    for (int i = 0; i < VipFx::np; ++i) ++n[VipFx::kind[size_t(i)]];
    return n;
}

// The hooks work on static state (the particle pool, the packs, the seats), so it is reset on both
// sides of each test. The tests call the hooks directly and count what lands in the pool.
class VipBulletTest : public testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        // A fixed seed makes the random spread of the particles repeat from run to run.
        VipFx::rng.setSeed(5);
        pack = std::make_shared<VipFx::Atlas>();
        pack->glowCol = 0x66CCFF;
        pack->coreCol = 0xFFFFFF;
        pack->ringCol = 0xFF5A3C;
        pack->spark = {0xFFE9A8, 0xFF8A3C};
        pack->trailC = {0xFFD36B};
        VipFx::packs[kSet] = pack;
        VipFx::base = std::make_shared<VipFx::Atlas>();
        // Indexing creates the entry, so the base pack knows the name "dot" but has no frames for
        // it.
        VipFx::base->el["dot"];
        // Four seats with only seat 1 taken: the others stand for empty seats, and numbers from 4
        // up lie outside the table.
        PM::p.assign(4, nullptr);
        PM::p[1] = player(kSet);
    }
    void TearDown() override { GameStatics::resetAll(); }

    static std::shared_ptr<CPlayer> player(int32_t set, int32_t x = 100) {
        return std::make_shared<CPlayer>(0, int8_t(1), x, 200, false, CPlayer::RIGHT, 0, outfitOfSet(set),
                                         100);
    }
    // The `vip` fields keep their defaults, so the first hook called on the bullet is the one that
    // looks up its shooter.
    static Bullet bullet(int8_t seat, int32_t x = 100, int32_t y = 100) {
        Bullet b;
        b.whoShot = seat;
        b.x = x;
        b.y = y;
        return b;
    }

    // The same object as `VipFx::packs[kSet]`: a field changed here is what the next hook sees,
    // and the pack survives when that entry is reset.
    std::shared_ptr<VipFx::Atlas> pack;
};

TEST_F(VipBulletTest, TheBoomOfEachStyleSpawnsItsParticles) {
    using P = std::map<int, int>;
    constexpr int S = VipFx::K_SPARK, F = VipFx::K_FLASH, R = VipFx::K_RING, M = VipFx::K_SMOKE,
                  U = VipFx::K_PUFF, H = VipFx::K_SHARD, T = VipFx::K_STAR, Y = VipFx::K_RAYS,
                  K = VipFx::K_SPIKE, I = VipFx::K_SPRITE, B = VipFx::K_BOLT;
    struct Case {
        const char* style;
        bool ownSprite;  // the base pack has a sprite named like the style
        int total;
        P byKind;
    };
    // Each burst has 46 scattered particles. A style with a shape of its own, or with a sprite in
    // the base pack, gives 23 of them that shape and leaves 23 sparks; otherwise all 46 are
    // sparks. Fire keeps 46 sparks even with a sprite, and cosmic takes stars over its sprite.
    // Thunder without a sprite is 1 + 2 + 46 + 7 = 56.
    const Case cases[] = {
        {"ice", false, 57, {{F, 1}, {R, 2}, {H, 23}, {S, 23}, {K, 8}}},
        {"holy", false, 50, {{F, 1}, {R, 2}, {T, 23}, {S, 23}, {Y, 1}}},
        {"cosmic", true, 50, {{F, 1}, {R, 2}, {T, 23}, {S, 23}, {Y, 1}}},
        {"fire", true, 69, {{F, 1}, {R, 2}, {S, 46}, {U, 14}, {M, 6}}},
        {"dark", false, 60, {{F, 2}, {R, 2}, {S, 46}, {M, 10}}},
        {"dark", true, 60, {{F, 2}, {R, 2}, {I, 23}, {S, 23}, {M, 10}}},
        {"tech", false, 62, {{F, 1}, {R, 3}, {S, 46}, {I, 12}}},
        {"thunder", true, 56, {{F, 1}, {R, 2}, {I, 23}, {S, 23}, {B, 7}}},
        {"thunder", false, 56, {{F, 1}, {R, 2}, {S, 46}, {B, 7}}},
        {"plain", true, 49, {{F, 1}, {R, 2}, {I, 23}, {S, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.ownSprite ? " with its sprite" : ""));
        VipFx::clearWorld();
        pack->boom = c.style;
        // The base pack outlives each case, so a sprite left by an earlier row is removed first:
        // the second "thunder" row would otherwise still find the one added for the first.
        VipFx::base->el.erase(c.style);
        if (c.ownSprite) VipFx::base->el[c.style];
        Bullet b = bullet(1);
        VipFx::bulletBoom(b);
        EXPECT_EQ(VipFx::np, c.total);
        EXPECT_EQ(kinds(), c.byKind);
        for (int i = 0; i < VipFx::np; ++i) {
            EXPECT_EQ(VipFx::pc2[size_t(i)], pack->glowCol) << "every particle has the set's halo";
            // The 12 sprites of "tech" are left out of the name check; in the other styles a
            // sprite particle is named after the style.
            if (VipFx::kind[size_t(i)] == VipFx::K_SPRITE && std::string(c.style) != "tech") {
                EXPECT_EQ(VipFx::SPR[size_t(i)], c.style);
            }
        }
    }
}

TEST_F(VipBulletTest, TheFirstStepBurstsAndEveryStepShedsFiveTrailParticles) {
    struct Case {
        const char* trail;
        bool smoke;
        std::map<int, int> first, second;  // kinds added by the first and the second step
    };
    constexpr int E = VipFx::K_EMBER, S = VipFx::K_SPARK, F = VipFx::K_FLASH, H = VipFx::K_SHARD,
                  I = VipFx::K_SPRITE, M = VipFx::K_SMOKE;
    // The first step adds 16 sparks and a flash to the five trail particles, 22 in all. Smoke
    // comes with the second step but not the first. The base pack holds neither "shard" nor
    // "star", so a trail sprite is spawned without its image being there, unlike the sprite of an
    // explosion.
    const Case cases[] = {
        {"ember", false, {{S, 16}, {F, 1}, {E, 5}}, {{E, 5}}},
        {"shard", true, {{S, 16}, {F, 1}, {H, 1}, {I, 1}, {E, 3}}, {{H, 1}, {I, 1}, {E, 3}, {M, 1}}},
        {"star", false, {{S, 16}, {F, 1}, {I, 2}, {E, 3}}, {{I, 2}, {E, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trail);
        VipFx::clearWorld();
        pack->trailK = c.trail;
        pack->smoke = c.smoke;
        Bullet b = bullet(1, 100, 100);
        VipFx::bulletStep(b);
        EXPECT_EQ(kinds(), c.first);
        EXPECT_EQ(b.vipN, 1);
        // Empties the pool so that the second step is counted alone. The bullet keeps its own
        // count and positions, which is why `vipN` goes on to 2.
        VipFx::clearWorld();
        b.x = 110;
        VipFx::bulletStep(b);
        EXPECT_EQ(kinds(), c.second);
        EXPECT_EQ(b.vipN, 2);
        // Positions are stored oldest first.
        EXPECT_EQ(b.vipHx[0], 100.0f);
        EXPECT_EQ(b.vipHx[1], 110.0f);
        // The trail lies along the step and streams backwards; only sprite particles drift freely.
        for (int i = 0; i < VipFx::np; ++i) {
            const auto k = size_t(i);
            if (VipFx::kind[k] == VipFx::K_SMOKE) continue;
            // For the step from 100 to 110 the particles may start a little behind the old
            // position but stay short of the new one.
            EXPECT_GE(VipFx::px[k], 98.5f);
            EXPECT_LE(VipFx::px[k], 109.5f);
            if (VipFx::kind[k] == VipFx::K_SPRITE) {
                EXPECT_EQ(VipFx::SPR[k], c.trail);
            } else {
                // The bullet flies to the right, so backwards is a negative speed.
                EXPECT_LT(VipFx::vx[k], 0) << int(VipFx::kind[k]);
            }
        }
    }
}

TEST_F(VipBulletTest, TheShooterIsResolvedOnceAtTheFirstStep) {
    struct Case {
        int8_t seat;
        int32_t set;
        bool shows;
    };
    // Seat 2 is taken by a player without a set, seat 3 is empty, and 9 and -1 are no seats at
    // all. All four must give set -1 and show nothing.
    PM::p[2] = player(-1);
    for (const Case c : {Case{1, kSet, true}, Case{2, -1, false}, Case{3, -1, false}, Case{9, -1, false},
                         Case{-1, -1, false}}) {
        SCOPED_TRACE(int(c.seat));
        VipFx::clearWorld();
        // Clears the burst noted by the case before, so a case that shows nothing reads -1 here.
        VipFx::lastBoom = {};
        PM::p[3] = nullptr;
        Bullet b = bullet(c.seat);
        VipFx::bulletStep(b);
        EXPECT_EQ(b.vipSet, c.set);
        EXPECT_EQ(VipFx::np > 0, c.shows);
        // A player of the set sits down, or the shooter changes outfits: the bullet keeps what it
        // found, for good.
        PM::p[3] = player(kSet);
        PM::p[1]->equip = outfitOfSet(-1);
        // Moves the bullet off its first position, so the noted burst must be at 105, where it
        // exploded, and not at 100.
        b.x += 5;
        VipFx::bulletBoom(b);
        EXPECT_EQ(b.vipSet, c.set);
        EXPECT_EQ(VipFx::np > 0, c.shows);
        // Where a shown burst is, as a scripted run's probe reads it.
        EXPECT_EQ(VipFx::lastBoom.set, c.shows ? c.set : -1);
        if (c.shows) {
            EXPECT_EQ(std::pair(VipFx::lastBoom.x, VipFx::lastBoom.y), std::pair(b.x, b.y));
        }
        // Dresses seat 1 in the set again, undoing the change made above.
        PM::p[1]->equip = outfitOfSet(kSet);
    }
}

TEST_F(VipBulletTest, NothingIsSpawnedForAHiddenBulletAnUnloadedPackOrAFullPool) {
    Bullet hidden = bullet(1);
    // A hidden bullet does not even record its position, unlike one that meets a full pool.
    hidden.notPaint = true;
    VipFx::bulletStep(hidden);
    EXPECT_EQ(VipFx::np, 0);
    EXPECT_EQ(hidden.vipN, 0);

    VipFx::packs[kSet].reset();
    Bullet unloaded = bullet(1);
    VipFx::bulletStep(unloaded);
    VipFx::bulletBoom(unloaded);
    // The shooter's set is found from the outfit alone, whether or not its pack is loaded.
    EXPECT_EQ(unloaded.vipSet, kSet);
    EXPECT_EQ(VipFx::np, 0);

    VipFx::packs[kSet] = pack;
    // Each filler carries its own index as its colour, so the last slot still holding MAXP - 1
    // shows that a full pool drops new particles instead of overwriting old ones.
    for (int i = 0; i < VipFx::MAXP; ++i) VipFx::add(VipFx::K_EMBER, 0, 0, 0, 0, 1, 1, i);
    Bullet b = bullet(1);
    VipFx::bulletStep(b);
    EXPECT_EQ(VipFx::np, VipFx::MAXP);
    EXPECT_EQ(VipFx::pc[VipFx::MAXP - 1], VipFx::MAXP - 1);
    EXPECT_EQ(b.vipN, 1) << "the position is still recorded";
}

TEST_F(VipBulletTest, FootprintsEverySevenUnitsOnTheGroundAndAJumpRestartsTheCount) {
    struct Walk {
        int32_t x;
        bool grounded;
        bool print;
        int32_t lastX;  // after the call
    };
    // The first grounded call only sets the starting point. From 100, 103 is too near and 107 is
    // exactly 7 away, so it prints and becomes the new start. Distance counts both ways: 101 is 6
    // back and gives nothing, 100 is 7 back and prints. In the air the start is forgotten, so 120
    // sets it afresh and 127 prints.
    const Walk walk[] = {{100, true, false, 100},       {103, true, false, 100}, {107, true, true, 107},
                         {101, true, false, 107},       {100, true, true, 100},  {93, true, true, 93},
                         {95, false, false, INT32_MIN}, {120, true, false, 120}, {126, true, false, 120},
                         {127, true, true, 127}};
    pack->foot = "paw";
    CPlayer& who = *PM::p[1];
    for (const Walk& w : walk) {
        SCOPED_TRACE(w.x);
        VipFx::clearWorld();
        VipFx::step(who, w.x, 200, w.grounded);
        EXPECT_EQ(who.vipLastX, w.lastX);
        // A print is one foot particle and three embers.
        EXPECT_EQ(VipFx::np, w.print ? 4 : 0);
        if (!w.print) continue;
        EXPECT_EQ(VipFx::kind[0], VipFx::K_FOOT);
        EXPECT_EQ(VipFx::SPR[0], "paw");
        EXPECT_EQ(VipFx::pc[0], pack->glowCol);
        EXPECT_EQ(kinds()[VipFx::K_EMBER], 3);
    }
    // Without a loaded pack nothing is counted.
    VipFx::packs[kSet].reset();
    // 73 units past the last print, yet the remembered position stays.
    VipFx::step(who, 200, 200, true);
    EXPECT_EQ(who.vipLastX, 127);
}

TEST_F(VipBulletTest, ASkinPackTakesTheMuzzleTheBoomAndTheFootprintsIntoItsOwnWorldList) {
    // A skin pack with one layer image and a muzzle (8), an explosion (9) and a footprint row (10,
    // stride 9).
    auto skin = std::make_shared<SkinFx::Pack>();
    skin->anh.push_back(nullptr);
    for (int32_t kind : {8, 9, 10}) {
        // The row starts as zeros, with its kind at index 0 and the stride at index 7.
        SkinFx::Row row{};
        row[0] = kind;
        row[7] = 9;
        skin->lop.push_back(row);
    }
    // With a skin attached, the same hooks write to the SkinFx world list instead of the particle
    // pool.
    pack->skin = skin;
    Bullet b = bullet(1, 100, 100);
    VipFx::bulletStep(b);
    b.x = 110;
    VipFx::bulletStep(b);
    EXPECT_EQ(SkinFx::nw, 1) << "one muzzle flash, at the first step";
    EXPECT_EQ(b.vipN, 2) << "the positions feed the skin's trail";
    EXPECT_EQ(b.vipHx[1], 110.0f);
    VipFx::bulletBoom(b);
    EXPECT_EQ(SkinFx::nw, 2);
    // Entries are appended in order: 0 is the muzzle, 1 the explosion at the bullet's last
    // position, 2 the footprint checked below.
    EXPECT_EQ(SkinFx::wx[1], 110);

    CPlayer& who = *PM::p[1];
    // The row's stride of 9 replaces the usual 7: 100 sets the start, 108 is one unit short, 109
    // prints, and 117 is only 8 beyond that.
    for (const int32_t x : {100, 108, 109, 117}) VipFx::step(who, x, 200, true);
    EXPECT_EQ(SkinFx::nw, 3) << "one footprint, 9 units on";
    EXPECT_EQ(SkinFx::wx[2], 109);
    EXPECT_EQ(who.vipLastX, 109);
    EXPECT_EQ(VipFx::np, 0) << "no particles of the pool";
}

TEST_F(VipBulletTest, ACombatantIsOnTheGroundUnlessItFliesOrJumps) {
    // `CPlayer::paint` really draws, so this test needs the headless screen and a batch with a
    // projection.
    vk2test::HeadlessFixture screen{64, 64};
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
    struct Case {
        bool fly, jump, grounded;
    };
    CPlayer& who = *PM::p[1];
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.fly) + std::to_string(c.jump));
        VipFx::clearWorld();
        who.isFly = c.fly;
        who.isJump = c.jump;
        // Ten units behind is more than the stride of 7, so a single draw on the ground must leave
        // a print. In the air the same draw must wipe the position.
        who.vipLastX = who.x - 10;
        screen.frame([&] {
            camera.setToOrtho(true, 64.0f, 64.0f);
            batch.setProjectionMatrix(camera.combined);
            mGraphics g(batch);
            g.begin();
            who.paint(g);
            g.end();
        });
        EXPECT_EQ(who.vipLastX, c.grounded ? who.x : INT32_MIN);
        EXPECT_EQ(VipFx::np, c.grounded ? 4 : 0);
    }
}

}  // namespace
