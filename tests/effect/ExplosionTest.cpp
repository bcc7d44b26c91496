// Explosions: the timing of every strip kind, the item effects that follow a combatant, the
// paint-counted eye smoke, and the list walk that defers removals.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "effect/DeferredList.h"
#include "effect/EffectFixture.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "player/CPlayer.h"

namespace {

using fxtest::EffectFixture;

// Updates `e` until it leaves GameScr::exs; returns the frame after each update (the last entry is
// the update that removed it, recorded as -1).
std::vector<int> runToEnd(const std::shared_ptr<Explosion>& e, int limit = 200) {
    std::vector<int> frames;
    for (int i = 0; i < limit && !e->removed; ++i) {
        Explosion::updateAll();
        frames.push_back(e->removed ? -1 : e->curFrame);
    }
    return frames;
}

TEST(ExplosionTest, EveryStripKindShowsItsFramesForItsPeriodAndEndsOnItsFrame) {
    EffectFixture fx;
    // kind, ticks per frame, the frame whose first update removes the effect, frames in its strip.
    struct Row {
        int8_t kind;
        int period;
        int end;
        int stripFrames;
    };
    const Row table[] = {
        {Explosion::EXPLODE_NORMAL, 2, 5, 5}, {Explosion::TELEPORT, 2, 4, 4},    {Explosion::WATER_BUM, 2, 4, 4},
        {Explosion::ITEM_USE_EFFECT, 2, 4, 4}, {Explosion::RAIN_EFFECT, 2, 2, 2}, {Explosion::NUKE, 4, 3, 3},
        {Explosion::ELECTRIC, 3, 7, 7},       {Explosion::ELECTRIC_2, 3, 7, 7},  {Explosion::POISON, 2, 3, 3},
        {Explosion::EXPLORE_NORMAL_2, 2, 5, 5}, {Explosion::SUICIDE, 2, 5, 5},    {Explosion::FREEZE, 3, 4, 4},
        {Explosion::POSION_SMOKE, 3, 4, 4},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(int(row.kind));
        auto e = Explosion::create(100, 200, row.kind);
        ASSERT_TRUE(e->frmImg.has_value());
        EXPECT_EQ(e->frmImg->nFrame, row.stripFrames) << "the generated strip";
        EXPECT_EQ(Explosion::framePeriod(row.kind), row.period);
        EXPECT_EQ(Explosion::endFrame(row.kind), row.end);
        std::vector<int> expected;
        for (int u = 1; u <= row.end * row.period; ++u) expected.push_back(u / row.period);
        expected.push_back(-1);
        EXPECT_EQ(runToEnd(e), expected);
        EXPECT_TRUE(GameScr::exs.empty());
    }
}

TEST(ExplosionTest, BlastIsDrawnCentredTwelvePixelsAboveItsPoint) {
    EffectFixture fx;
    gdx::OrthographicCamera camera;
    camera.setToOrtho(true, 64, 64);
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    auto e = Explosion::create(30, 44, Explosion::EXPLODE_NORMAL);
    gdx::Pixmap shot;
    // The strip's texture follows its decode by a frame.
    for (int i = 0; i < 3; ++i)
        fx.backend.frame([&] {
            batch.setProjectionMatrix(camera.combined);
            g.begin();
            g.setColor(0x000000);
            g.fillRect(0, 0, 64, 64, false);
            Explosion::paintAll(g);
            g.end();
            shot = fx.backend.capture();
        });
    // The blast's first frame is a fireball with a white-hot core at its centre (30, 32).
    auto opaqueAt = [&](int x, int y) { return (shot.getPixel(x, y) & 0xFFFFFF00u) != 0; };
    EXPECT_TRUE(opaqueAt(30, 32));
    EXPECT_TRUE(opaqueAt(30, 26));
    EXPECT_FALSE(opaqueAt(30, 63)) << "nothing drawn centred on the point itself";
}

TEST(ExplosionTest, ItemEffectsFollowTheirCombatantAndEndWithItsState) {
    EffectFixture fx;
    PM::p.assign(2, nullptr);
    PM::p[1] = std::make_shared<CPlayer>(7, 1, 300, 400, true, 0, 0, nullptr, 100);
    CPlayer& user = *PM::p[1];

    // The rising icon keeps the walker's x while it climbs 50 pixels; the 51st update removes it.
    auto icon = Explosion::create(user.x, user.y - 12, Explosion::ITEM_ICON_FLY, 1, 7);
    EXPECT_EQ(icon->y, 400 - 12 - 24);
    for (int tick = 1; tick <= 50; ++tick) {
        user.x = 300 + tick;
        Explosion::updateAll();
        ASSERT_FALSE(icon->removed) << tick;
        EXPECT_EQ(icon->x, user.x);
    }
    Explosion::updateAll();
    EXPECT_TRUE(icon->removed);

    // The invisibility blink loops its strip while the invisibility lasts and ends the tick after.
    user.isInvisible = true;
    auto blink = Explosion::create(user.x, user.y, Explosion::ITEM_BLINK, 1, Explosion::ITEM_INVISIBLE);
    int highest = 0;
    for (int tick = 0; tick < 30; ++tick) {
        Explosion::updateAll();
        highest = std::max(highest, blink->curFrame);
    }
    EXPECT_FALSE(blink->removed);
    EXPECT_LE(highest, 4);
    EXPECT_EQ(blink->y, user.y - 13);
    user.isInvisible = false;
    Explosion::updateAll();
    EXPECT_TRUE(blink->removed);

    // A slot that empties or never existed leaves the effect in place instead of failing.
    auto orphan = Explosion::create(50, 60, Explosion::ITEM_ICON_FLY, 5, 7);
    auto stray = Explosion::create(50, 60, Explosion::ITEM_BLINK, -3, 3);
    Explosion::updateAll();
    EXPECT_EQ(orphan->x, 50);
    EXPECT_EQ(stray->x, 50);
}

TEST(ExplosionTest, EyeSmokeEndsOnItsSeventeenthPaint) {
    EffectFixture fx;
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    auto e = Explosion::create(10, 10, Explosion::EYE_SMOKE);
    int paints = 0;
    fx.backend.frame([&] {
        g.begin();
        while (!e->removed && paints < 100) {
            Explosion::paintAll(g);
            ++paints;
        }
        g.end();
    });
    EXPECT_EQ(paints, 17);
    EXPECT_TRUE(GameScr::exs.empty());
}

TEST(DeferredListTest, RemovalsDuringAWalkNeverSkipANeighbourAndNewcomersAreVisited) {
    struct Item {
        int id;
    };
    DeferredList<Item> list;
    std::vector<std::shared_ptr<Item>> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(std::make_shared<Item>(Item{i}));
        list.add(items.back());
    }
    std::vector<int> visited;
    list.forEach([&](Item& it) {
        visited.push_back(it.id);
        if (it.id == 1) list.remove(&it);                          // removes itself
        if (it.id == 2) list.remove(items[3].get());               // removes a later neighbour
        if (it.id == 0) list.add(std::make_shared<Item>(Item{9}));  // appended: visited by this walk
        EXPECT_EQ(list.size(), it.id == 0 ? 5u : it.id == 1 ? 4u : 3u) << it.id;
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 9}));
    std::vector<int> left;
    for (const auto& it : list.items()) left.push_back(it->id);
    EXPECT_EQ(left, (std::vector<int>{0, 2, 9}));
    list.remove(items[0].get());  // outside a walk: at once
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
