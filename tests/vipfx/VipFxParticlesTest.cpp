// The pool of world particles: adding up to 900, the frame step (first 0.02 s, then the clock's time
// capped at 0.1 s), ageing out, compaction in order, and the drawing of each kind.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CLib/mGraphics.h"
#include "app/GameStatics.h"
#include "gdx/Clock.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "gdx/VirtualClock.h"
#include "support/HeadlessFixture.h"
#include "vipfx/VipBytes.h"
#include "vipfx/VipFx.h"

namespace {

using namespace viptest;

// A base pack of one opaque white 4 x 4 picture under every name the particles draw: "line" with its
// pivot at its start, the others centred.
const Bytes kBase = vpk(R"({"A":1,"el":{"dot":{"f":[[0,0,4,4,2,2]]},"line":{"f":[[0,0,4,4,0,2]]},)"
                        R"("ring":{"f":[[0,0,4,4,2,2]]},"smoke":{"f":[[0,0,4,4,2,2]]},)"
                        R"("puff":{"f":[[0,0,4,4,2,2]]},"shard":{"f":[[0,0,4,4,2,2]]},)"
                        R"("star":{"f":[[0,0,4,4,2,2]]},"paw":{"f":[[0,0,4,4,2,2]]}}})",
                        png(4, 4, 0xFFFFFF));

constexpr uint32_t kPaper = 0x000000;

class VipParticlesTest : public testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        VipFx::loadAtlas(kBase, [](std::shared_ptr<VipFx::Atlas> a) { VipFx::base = std::move(a); });
        screen.frame();
        ASSERT_TRUE(VipFx::base);
        gdx::Clock::setCurrent(clock);
        VipFx::rng.setSeed(11);
    }
    void TearDown() override { GameStatics::resetAll(); }

    // One battle frame: the pool advanced and drawn on black; answers the picture.
    gdx::Pixmap frame(const std::function<void(mGraphics&)>& extra = {}) {
        gdx::Pixmap shot;
        screen.frame([&] {
            gdx::gl::glClearColor(0, 0, 0, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            camera.setToOrtho(true, 64.0f, 64.0f);
            batch.setProjectionMatrix(camera.combined);
            mGraphics g(batch);
            g.begin();
            if (extra)
                extra(g);
            else
                VipFx::paintWorld(g);
            g.end();
            shot = screen.capture();
        });
        return shot;
    }
    static uint32_t rgb(const gdx::Pixmap& p, int x, int y) { return p.getPixel(x, y) >> 8; }
    static int litPixels(const gdx::Pixmap& p) {
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) lit += rgb(p, x, y) != kPaper;
        return lit;
    }
    // A still particle of the given kind, colour and lifetime at (x, y).
    static void still(int8_t kind, float x, float y, float life, int32_t colour, float size = 4) {
        VipFx::add(kind, x, y, 0, 0, life, size, colour);
    }

    vk2test::HeadlessFixture screen{64, 64};
    std::shared_ptr<gdx::VirtualClock> clock = std::make_shared<gdx::VirtualClock>();
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
};

TEST_F(VipParticlesTest, TheNineHundredAndFirstParticleIsDroppedUntilOneDies) {
    VipFx::halo = 0x123456;
    for (int i = 0; i < VipFx::MAXP; ++i) still(VipFx::K_EMBER, 1, 1, i == 5 ? 0.01f : 5, i);
    EXPECT_EQ(VipFx::np, 900);
    EXPECT_EQ(VipFx::pc2[899], 0x123456) << "the halo in effect is stamped on each";
    still(VipFx::K_EMBER, 1, 1, 5, 0xABCDEF);
    EXPECT_EQ(VipFx::np, 900);
    EXPECT_EQ(VipFx::pc[899], 899) << "the last entry is untouched";

    frame();  // the particle of life 0.01 dies
    ASSERT_EQ(VipFx::np, 899);
    still(VipFx::K_EMBER, 1, 1, 5, 0xABCDEF);
    EXPECT_EQ(VipFx::np, 900);
    EXPECT_EQ(VipFx::pc[899], 0xABCDEF);
}

TEST_F(VipParticlesTest, CompactionKeepsTheOrderAndMovesEveryField) {
    // Particles 0..9, the even ones short-lived; each carries its number in colour, spin and name.
    for (int i = 0; i < 10; ++i)
        VipFx::add(VipFx::K_SPRITE, float(i), 2, 0, 0, i % 2 == 0 ? 0.01f : 5, 1, i, 0, float(i), 0, float(i),
                   "s" + std::to_string(i));
    frame();
    ASSERT_EQ(VipFx::np, 5);
    for (int w = 0; w < 5; ++w) {
        const int i = 2 * w + 1;
        EXPECT_EQ(VipFx::pc[size_t(w)], i);
        EXPECT_EQ(VipFx::grow[size_t(w)], float(i));
        EXPECT_EQ(VipFx::SPR[size_t(w)], "s" + std::to_string(i));
        EXPECT_FLOAT_EQ(VipFx::age[size_t(w)], 0.02f);
    }
    for (int i = 5; i < 10; ++i) EXPECT_TRUE(VipFx::SPR[size_t(i)].empty()) << i;
}

TEST_F(VipParticlesTest, TheFrameStepIsFixedFirstThenTheClockCappedAtATenth) {
    // x moves at 100 units/s; y falls under gravity 1000 from rest (speed first, then position).
    VipFx::add(VipFx::K_EMBER, 0, 0, 100, 0, 100, 1, 0xFFFFFF, 1000);
    struct Step {
        int64_t waitMs;
        float dt;
    };
    const Step steps[] = {{5000, 0.02f}, {50, 0.05f}, {2000, 0.1f}, {16, 0.016f}};
    float x = 0, y = 0, v = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.waitMs);
        clock->advanceMillis(s.waitMs);
        frame();
        v += 1000 * s.dt;
        x += 100 * s.dt;
        y += v * s.dt;
        EXPECT_NEAR(VipFx::px[0], x, 1e-3);
        EXPECT_NEAR(VipFx::py[0], y, 1e-2);
    }
}

TEST_F(VipParticlesTest, AParticleWhoseAgeReachesItsLifeIsNotDrawn) {
    struct Case {
        float life;
        bool drawn;
    };
    for (const Case c : {Case{0.02f, false}, Case{0.021f, true}, Case{0.019f, false}}) {
        SCOPED_TRACE(c.life);
        VipFx::clearWorld();
        VipFx::lastT = -1;
        VipFx::add(VipFx::K_FOOT, 32, 32, 0, 0, c.life, 8, 0xFF0000);
        const auto shot = frame();
        EXPECT_EQ(VipFx::np, c.drawn ? 1 : 0);
        EXPECT_EQ(rgb(shot, 32, 32) != kPaper, c.drawn);
    }
}

TEST_F(VipParticlesTest, EveryKindDrawsAndUnknownKindsDoNot) {
    // Each kind alone, halfway through its life; a bolt in a frame where it shows.
    for (int k = 0; k <= 14; ++k) {
        SCOPED_TRACE(k);
        VipFx::clearWorld();
        VipFx::halo = k % 2 ? 0x00FF00 : -1;
        VipFx::add(k, 32, 32, 10, 5, 1, 3, 0xFF8040, 0, 12, 30, 7, k == VipFx::K_FOOT ? "paw" : "");
        VipFx::age[0] = 0.5f;
        const auto shot = frame([](mGraphics& g) {
            const bool begun = g.fxBegin();
            VipFx::drawP(g, 0);
            g.fxEnd(begun);
        });
        const int lit = litPixels(shot);
        EXPECT_EQ(lit > 0, k >= 1 && k <= 13) << lit << " pixels";
        // Sprites of one colour show it; a puff is white whatever its colour.
        const bool ownColour =
            k == VipFx::K_SMOKE || k == VipFx::K_SHARD || k == VipFx::K_SPRITE || k == VipFx::K_FOOT;
        if (!ownColour && k != VipFx::K_PUFF) continue;
        bool orange = false;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t c = rgb(shot, x, y);
                orange = orange || (c >> 16) > (c & 0xFF) + 0x18;
            }
        EXPECT_EQ(orange, ownColour);
    }
}

TEST_F(VipParticlesTest, ABoltFlickersOffOneThirtiethOfASecondInThree) {
    for (const float a : {0.01f, 0.04f, 0.07f, 0.1f, 0.17f, 0.2f}) {
        SCOPED_TRACE(a);
        VipFx::clearWorld();
        VipFx::add(VipFx::K_BOLT, 20, 32, 0, 0, 1, 1, 0xFFFFFF, 0, 20, 0, 5);
        VipFx::age[0] = a;
        const auto shot = frame([](mGraphics& g) {
            const bool begun = g.fxBegin();
            VipFx::drawP(g, 0);
            g.fxEnd(begun);
        });
        const int lit = litPixels(shot);
        EXPECT_EQ(lit == 0, int(30 * a) % 3 == 2) << lit << " pixels";
    }
}

TEST_F(VipParticlesTest, RandomHelpersStayInRangeAndPickWhiteFromNothing) {
    EXPECT_EQ(VipFx::pick({}), 0xFFFFFF);
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        const float r = VipFx::rnd(-3, 5);
        EXPECT_TRUE(r >= -3 && r < 5) << r;
        const int32_t c = VipFx::pick({10, 11, 12});
        ASSERT_TRUE(c >= 10 && c <= 12);
        seen[c - 10] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
