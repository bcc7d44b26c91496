// The walking and falling rules on small hand-drawn terrains: each fixture is a few rows of text,
// '#' land and '.' air, with the map as tall as its rows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/Terrain.h"
#include "player/CombatantBody.h"
#include "player/TerrainLand.h"

namespace {

// A terrain drawn as rows of text, x to the right and y downward.
class Sketch : public Land {
public:
    explicit Sketch(std::vector<std::string> rows) : rows_(std::move(rows)) {}
    bool isLand(int32_t x, int32_t y) const override {
        if (y < 0 || y >= static_cast<int32_t>(rows_.size())) return false;
        const auto& row = rows_[static_cast<size_t>(y)];
        return x >= 0 && x < static_cast<int32_t>(row.size()) && row[static_cast<size_t>(x)] == '#';
    }
    int32_t landHeight() const override { return static_cast<int32_t>(rows_.size()); }
    // Turns land into air (a hole dug under a combatant).
    void dig(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
    }

private:
    std::vector<std::string> rows_;
};

// Rows of `width` with land from row `ground` down, plus extra land drawn by `draw`.
std::vector<std::string> field(int32_t width, int32_t height, int32_t ground) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (int32_t y = ground; y < height; ++y) rows[static_cast<size_t>(y)] = std::string(static_cast<size_t>(width), '#');
    return rows;
}

CombatantBody standing(int32_t x, int32_t y) {
    CombatantBody b;
    b.x = b.nextx = x;
    b.y = b.nexty = y;
    b.falling = false;
    return b;
}

}  // namespace

TEST(CombatantBodyTest, WalkingStepsOnFixtureTerrains) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> draw;
        int32_t dir;
        CombatantBody::Step want;
        int32_t x, y;
        bool falling;
        int32_t movePoint;
    };
    // Ground from row 20; the combatant stands at (10, 20), its feet on the ground's first row.
    const auto block = [](int32_t x0, int32_t x1, int32_t top) {
        return [=](std::vector<std::string>& rows) {
            for (int32_t y = top; y < 20; ++y)
                for (int32_t x = x0; x <= x1; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
        };
    };
    const std::vector<Case> cases = {
        {"flat ground", {}, CombatantBody::RIGHT, CombatantBody::Step::Moved, 11, 20, false, 1},
        {"slope within the climb limit: a 4-pixel ledge", block(11, 30, 16), CombatantBody::RIGHT,
         CombatantBody::Step::Moved, 11, 16, false, 1},
        {"a step too high: land 5 above the feet", block(11, 30, 15), CombatantBody::RIGHT,
         CombatantBody::Step::Blocked, 10, 20, false, 0},
        {"a gap: no probe is land, the walker falls",
         [](std::vector<std::string>& rows) {
             for (int32_t y = 20; y < 25; ++y) rows[static_cast<size_t>(y)][9] = '.';
         },
         CombatantBody::LEFT, CombatantBody::Step::Moved, 9, 20, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = field(40, 40, 20);
        if (c.draw) c.draw(rows);
        Sketch land(rows);
        CombatantBody b = standing(10, 20);
        EXPECT_EQ(b.step(c.dir, land), c.want);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.falling, c.falling);
        EXPECT_EQ(b.movePoint, c.movePoint);
    }
}

TEST(CombatantBodyTest, StaircaseAndCliff) {
    // A staircase: land at x = 11 from row 16 and again at row 13. The probe at -4 lifts the feet to
    // 16, the probe at -3 from there to 13; the lifts add up within one step.
    auto rows = field(40, 60, 20);
    for (int32_t y = 13; y < 20; ++y) rows[static_cast<size_t>(y)][11] = y >= 16 || y == 13 ? '#' : '.';
    {
        Sketch land(rows);
        CombatantBody b = standing(10, 20);
        EXPECT_EQ(b.step(CombatantBody::RIGHT, land), CombatantBody::Step::Moved);
        EXPECT_EQ(b.y, 13) << "4 then 3 more";
    }
    // A cliff: the ground ends at x = 20; a step beyond leaves the combatant falling, and gravity
    // drops it 2 pixels, then 3, then 4 ... until the feet meet land again.
    auto cliff = field(40, 80, 60);
    for (int32_t y = 20; y < 60; ++y)
        for (int32_t x = 0; x <= 20; ++x) cliff[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    Sketch land(cliff);
    CombatantBody b = standing(20, 20);
    EXPECT_EQ(b.step(CombatantBody::RIGHT, land), CombatantBody::Step::Moved);
    EXPECT_TRUE(b.falling);
    bool active = false;
    std::vector<int32_t> ys;
    while (b.falling && ys.size() < 100) {
        const auto f = b.fall(land, active);
        ys.push_back(b.y);
        if (f == CombatantBody::Fall::Landed) break;
    }
    ASSERT_GE(ys.size(), 3u);
    EXPECT_EQ(ys[0], 22);
    EXPECT_EQ(ys[1], 25);
    EXPECT_EQ(ys[2], 29);
    EXPECT_EQ(b.y, 60);
    EXPECT_FALSE(b.falling);
    EXPECT_EQ(b.vy, 0);
}

TEST(CombatantBodyTest, TheAllowanceRunsOutAfterSixtyOneSteps) {
    Sketch land(field(200, 40, 20));
    CombatantBody b = standing(10, 20);
    b.isCom = false;
    int moved = 0;
    for (int i = 0; i < 70; ++i) moved += b.step(CombatantBody::RIGHT, land) == CombatantBody::Step::Moved;
    EXPECT_EQ(moved, 61);
    EXPECT_EQ(b.x, 71);
    // A remote walker has no allowance; the run-speed item doubles the step.
    CombatantBody remote = standing(10, 20);
    remote.isCom = true;
    remote.isRunSpeed = true;
    for (int i = 0; i < 70; ++i) remote.step(CombatantBody::RIGHT, land);
    EXPECT_EQ(remote.x, 150);
    EXPECT_EQ(remote.movePoint, 0);
}

TEST(CombatantBodyTest, AHoleDugUnderAStandingCombatantAndTheMapBottom) {
    Sketch land(field(40, 40, 20));
    CombatantBody b = standing(10, 20);
    // A hole down to row 29 under the feet: the next fall ticks land it at the hole's bottom.
    land.dig(5, 15, 20, 29);
    b.falling = true;
    b.isActiveFall = true;
    EXPECT_TRUE(b.settle(land));
    EXPECT_EQ(b.y, 30);
    EXPECT_FALSE(b.isActiveFall);

    // Dug through to the bottom: the fall passes the map's bottom and ends 200 pixels below it.
    land.dig(5, 15, 30, 39);
    b.isActiveFall = true;
    EXPECT_FALSE(b.settle(land));
    EXPECT_GT(b.y, 40 + CombatantBody::OUT_BELOW);
    EXPECT_FALSE(b.falling) << "an active fall out of the map ends";
    const int32_t below = b.y;
    bool active = false;
    b.falling = true;
    EXPECT_EQ(b.fall(land, active), CombatantBody::Fall::OutOfMap);
    EXPECT_FALSE(active);
    EXPECT_TRUE(b.falling) << "a passive one stays falling, unmoved";
    EXPECT_EQ(b.y, below);
}

TEST(CombatantBodyTest, WalkToEndsWhereARemoteWalkerEnds) {
    // A ledge the walker climbs and a wall it stops at, on a real drawing-free terrain.
    Terrain t;
    t.width = 100;
    t.height = 60;
    auto tile = std::make_shared<TerrainTile>(0, 0, 0, true);
    std::vector<int32_t> px(100 * 60, 0);
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if (y >= 40 || (x >= 30 && y >= 37) || (x >= 70 && y >= 20)) px[size_t(y * 100 + x)] = int32_t(0xFF00FF00);
    tile->setPixels(100, 60, px);
    t.tiles.push_back(tile);
    TerrainLand land(t);

    CombatantBody server = standing(10, 40);
    server.isCom = false;
    server.walkTo(50, land);
    EXPECT_EQ(server.x, 50);
    EXPECT_EQ(server.y, 37);
    // The client's remote walker, tick by tick, arrives at the same point.
    CombatantBody client = standing(10, 40);
    client.isCom = true;
    client.nextx = server.x;
    for (int i = 0; i < 100 && (client.x != server.x || client.falling); ++i) client.walkTick(land);
    EXPECT_EQ(client.x, server.x);
    EXPECT_EQ(client.y, server.y);

    // The wall at x 70 stops the walk at 69.
    server.walkTo(90, land);
    EXPECT_EQ(server.x, 69);
}
