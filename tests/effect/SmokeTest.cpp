// Particles: the caps of each graphics level, cluster sizes, the flight of rocks and feathers, the
// long smoke's rhythm, the laser's paint-counted life, and the direction helper.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "effect/EffectFixture.h"
#include "gdx/SpriteBatch.h"

namespace {

using fxtest::EffectFixture;

// Adds particles of one kind until the manager refuses one; returns how many it took.
template <class Add>
int fillUntilRefused(Add add) {
    // The manager is replaced so that counting starts from zero. `add` must therefore reach it
    // through GameScr::sm at each call and not hold on to an earlier one.
    GameScr::sm = std::make_shared<SmokeManager>();
    // A refusal shows only as an unchanged size. If the first particle is refused the result is 0,
    // as for the frequent smoke at level 2; a result of 1000 means that no cap was met.
    for (int i = 0; i < 1000; ++i) {
        const size_t before = GameScr::sm->smokes.size();
        add();
        if (GameScr::sm->smokes.size() == before) return int(before);
    }
    return 1000;
}

TEST(SmokeTest, CapsPerGraphicsLevel) {
    EffectFixture fx;
    struct Row {
        int8_t level;
        int frequentSmoke;  // types 7, 13, 19, 21
        int otherSmoke;     // every other smoke type
        int rocks;          // flying pieces but type 10
    };
    for (const Row& row : {Row{0, 300, 30, 100}, Row{1, 20, 30, 20}, Row{2, 0, 30, 10}}) {
        SCOPED_TRACE(int(row.level));
        GameScr::curGRAPHIC_LEVEL = row.level;
        for (int8_t type : {Smoke::REDSMOKE, Smoke::LAZER_SMOKE, Smoke::LONG_SMOKE, Smoke::FIRE_SMOKE})
            EXPECT_EQ(fillUntilRefused([type] { GameScr::sm->addSmoke(5, 5, type); }), row.frequentSmoke);
        EXPECT_EQ(fillUntilRefused([] { GameScr::sm->addSmoke(5, 5, Smoke::BLACK_SMOKE); }), row.otherSmoke);
        EXPECT_EQ(fillUntilRefused([] { GameScr::sm->addRock(5, 5, 1, -3, Smoke::ROCK); }), row.rocks);
        // Type 10 is never capped; beams ignore the caps too.
        GameScr::sm = std::make_shared<SmokeManager>();
        // 150 pieces exceed even level 0's rock cap of 100, and the ten beams come on top of them,
        // so 160 particles show that neither kind was refused.
        for (int i = 0; i < 150; ++i) GameScr::sm->addRock(5, 5, 0, 0, Smoke::GA);
        for (int i = 0; i < 10; ++i) GameScr::sm->addLazer(0, 0, 5, 5, Smoke::REDLAZER);
        EXPECT_EQ(GameScr::sm->smokes.size(), 160u);
        // Every cap counts all particles: a full list refuses the frequent types as well.
        if (row.level == 0) {
            // 160 particles are still below level 0's cap of 300, so this one is taken as the
            // 161st. The caps of 20 and 0 at the other levels are already passed, hence the check
            // for level 0 alone.
            GameScr::sm->addSmoke(5, 5, Smoke::REDSMOKE);
            EXPECT_EQ(GameScr::sm->smokes.size(), 161u);
        }
    }
}

TEST(SmokeTest, ClusterPuffCountsShrinkWithTheLevel) {
    EffectFixture fx;
    struct Row {
        int8_t level;
        int8_t type;
        int min, max;
    };
    for (const Row& row : {Row{0, Smoke::BLACKSMOKE_EX, 5, 9}, Row{1, Smoke::BLACKSMOKE_EX, 3, 5},
                           Row{2, Smoke::BLACKSMOKE_EX, 2, 3}, Row{0, Smoke::SMALL_BLACKSMOKE_EX, 3, 5},
                           Row{2, Smoke::SMALL_BLACKSMOKE_EX, 1, 2}}) {
        // The level has to be set before the particles are built: `num` is read straight after
        // construction, so the constructor has already chosen it.
        GameScr::curGRAPHIC_LEVEL = row.level;
        int lo = 100, hi = 0;
        // The count varies between instances, so both ends of the range must turn up among 200
        // samples. The widest range, 5 to 9, has only five values. Building Smoke directly keeps
        // the manager's caps out of it.
        for (int i = 0; i < 200; ++i) {
            Smoke s(100, 100, row.type);
            lo = std::min(lo, s.num);
            hi = std::max(hi, s.num);
        }
        EXPECT_EQ(lo, row.min) << int(row.level) << " " << int(row.type);
        EXPECT_EQ(hi, row.max) << int(row.level) << " " << int(row.type);
    }
}

TEST(SmokeTest, RocksRiseAndFallOffTheMapAndFeathersDriftDown) {
    EffectFixture fx;
    GameScr::curGRAPHIC_LEVEL = 0;
    GameScr::sm->addRock(500, 300, 2, -10, Smoke::ROCK);
    // This copy of the shared pointer keeps the rock readable after the manager has dropped it
    // from its list.
    auto rock = GameScr::sm->smokes.items().front();
    // With this flag on, a rock leaves puffs behind it, as the trail test below relies on; off,
    // the rock stays the only particle.
    rock->isSmallSmoke = false;
    int topY = 300, ticks = 0;
    while (!rock->removed && ticks < 500) {
        GameScr::sm->update();
        topY = std::min(topY, rock->y);
        ++ticks;
    }
    // The speed starts at -10 and gains 1 per tick, so the rock climbs from 300 to 245 before it
    // turns.
    EXPECT_EQ(topY, 300 - 55) << "ten rising ticks: 10 + 9 + ... + 1";
    EXPECT_TRUE(rock->removed);
    EXPECT_GT(rock->y, MM::mapHeight);

    GameScr::windx = 60;
    GameScr::sm->addRock(100, 100, 0, 1, Smoke::CHICKEN_HAIR);
    auto feather = GameScr::sm->smokes.items().back();
    // The feather starts with a falling speed of 1. Five updates let it settle, and only the sixth
    // is measured: a wind of 60 gives 60 / 20 = 3 pixels sideways.
    for (int i = 0; i < 5; ++i) GameScr::sm->update();
    const int x0 = feather->x, y0 = feather->y;
    GameScr::sm->update();
    EXPECT_EQ(feather->y - y0, 2) << "falling speed settles at 2";
    EXPECT_EQ(feather->x - x0, 3) << "a twentieth of the wind";
}

TEST(SmokeTest, TrailPuffsAreAddedDuringTheWalkAndVisitedByIt) {
    EffectFixture fx;
    GameScr::curGRAPHIC_LEVEL = 0;
    GameScr::sm->addRock(500, 100, 0, 0, Smoke::ROCK);
    auto rock = GameScr::sm->smokes.items().front();
    // Set by hand, so that the puff does not depend on how addRock leaves the flag.
    rock->isSmallSmoke = true;
    for (int i = 0; i < 3; ++i) GameScr::sm->update();
    ASSERT_EQ(GameScr::sm->smokes.size(), 2u) << "one black puff on the third tick";
    EXPECT_EQ(GameScr::sm->smokes.items().back()->delay, 1) << "the new puff was updated in the same walk";
}

TEST(SmokeTest, LongSmokeAdvancesOnEvenCanvasTicksOnly) {
    EffectFixture fx;
    GameScr::curGRAPHIC_LEVEL = 0;
    GameScr::sm->addSmoke(10, 10, Smoke::LONG_SMOKE);
    auto s = GameScr::sm->smokes.items().front();
    s->curFrame = 0;
    int updates = 0;
    // The smoke reads the canvas tick, which nothing else advances here, so the loop steps it
    // along with each update. The limit of 100 stops a smoke that never ends.
    for (CCanvas::gameTick = 1; !s->removed && updates < 100; ++CCanvas::gameTick, ++updates) {
        const int before = s->curFrame;
        GameScr::sm->update();
        // On an odd tick the frame may stay or go back to 0, but it must not move forward.
        if (CCanvas::gameTick % 2 == 1) {
            EXPECT_TRUE(s->curFrame == before || s->curFrame == 0);
        }
        EXPECT_LE(s->curFrame, 7);
    }
    EXPECT_TRUE(s->removed);
    EXPECT_TRUE(s->isStop);
}

TEST(SmokeTest, BeamsNarrowOnePixelPerPaintAndEnd) {
    EffectFixture fx;
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    for (int type : {Smoke::GREENLAZER, Smoke::REDLAZER}) {
        GameScr::sm->addLazer(0, 0, 40, 40, type);
        auto beam = GameScr::sm->smokes.items().back();
        int paints = 0;
        // All paints happen inside one backend frame and update() is never called, so the beam's
        // life can depend only on how often it is painted.
        fx.backend.frame([&] {
            g.begin();
            for (; !beam->removed && paints < 100; ++paints) GameScr::sm->paint(g);
            g.end();
        });
        EXPECT_EQ(paints, type == Smoke::GREENLAZER ? 15 : 25);
    }
}

TEST(SmokeTest, CheckWayPicksTheDominantDirection) {
    struct Row {
        int x1, y1, x2, y2, way;
    };
    // The longer axis decides: 0 is left, 1 right, 2 up and 3 down, with y growing downwards.
    // Equal lengths go to the vertical, so (10, -10) gives 2, while (-11, 10) is just wide enough
    // for 0. No movement at all gives 3.
    for (const Row& r : {Row{0, 0, 10, -10, 2}, Row{0, 0, -11, 10, 0}, Row{5, 5, 5, 5, 3}, Row{0, 0, 9, 3, 1},
                         Row{0, 0, 2, 7, 3}})
        EXPECT_EQ(Smoke::checkWay(r.x1, r.y1, r.x2, r.y2), r.way) << r.x2 << "," << r.y2;
}

}  // namespace
