// Skin packs: reading the chunks, their textures, the part replacement, the avatar layers, the
// bullet trail and the world list, checked on pixels of a headless screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CLib/mGraphics.h"
#include "app/GameStatics.h"
#include "gdx/Clock.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/VirtualClock.h"
#include "item/Bullet.h"
#include "support/HeadlessFixture.h"
#include "vipfx/SkinFx.h"
#include "vipfx/VipBytes.h"
#include "vipfx/VipFx.h"

namespace {

using namespace viptest;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// An image of frames side by side, each fw x fh and all of one colour per frame; `rows` more rows of
// colour `band` below them (the wide-class band).
Bytes strip(int fw, int fh, const std::vector<uint32_t>& colours, int rows = 0, uint32_t band = 0) {
    vk2test::PngSpec s;
    s.width = fw * int(colours.size());
    s.height = fh + rows;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint32_t c = y < fh ? colours[size_t(x / fw)] : band;
            s.rows.insert(s.rows.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0xFF});
        }
    return vk2test::buildPng(s);
}

// A part table of the ten classes with every entry empty.
std::vector<int16_t> emptyTable() {
    return std::vector<int16_t>(10 * 252, 0);
}
void setEntry(std::vector<int16_t>& t, int cls, int slot, int frame, std::array<int16_t, 6> e) {
    const size_t at = size_t(cls * 252 + (slot * 6 + frame) * 6);
    std::copy(e.begin(), e.end(), t.begin() + long(at));
}

class SkinFxTest : public testing::Test {
protected:
    void SetUp() override { GameStatics::resetAll(); }
    void TearDown() override { GameStatics::resetAll(); }

    // Loads a skin pack and runs its texture task: the pack, or null when done was not called.
    std::shared_ptr<SkinFx::Pack> load(const Bytes& bytes) {
        std::shared_ptr<SkinFx::Pack> got;
        int calls = 0;
        SkinFx::load(bytes, [&](std::shared_ptr<SkinFx::Pack> p) {
            got = std::move(p);
            ++calls;
        });
        screen.frame();
        EXPECT_LE(calls, 1);
        return got;
    }
    // A pack of the given layer rows over the given layer images (chunks 10 up), with an empty part
    // table and a 4 x 4 atlas.
    std::shared_ptr<SkinFx::Pack> withLayers(const std::vector<Bytes>& rows,
                                             const std::vector<Bytes>& images) {
        std::vector<Chunk> chunks = {{0, partTable({0})}, {1, png(4, 4, kRed)}, {6, layerTable(rows)}};
        for (size_t i = 0; i < images.size(); ++i) chunks.push_back({int(10 + i), images[i]});
        auto pack = load(skr(chunks));
        EXPECT_TRUE(pack);
        return pack;
    }

    // Draws on a white screen and returns the shot.
    gdx::Pixmap drawn(const std::function<void(mGraphics&)>& paint) {
        gdx::Pixmap shot;
        screen.frame([&] {
            gdx::gl::glClearColor(1, 1, 1, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            camera.setToOrtho(true, 64.0f, 64.0f);
            batch.setProjectionMatrix(camera.combined);
            mGraphics g(batch);
            g.begin();
            paint(g);
            g.end();
            shot = screen.capture();
        });
        return shot;
    }
    static uint32_t at(const gdx::Pixmap& p, int x, int y) { return p.getPixel(x, y) >> 8; }
    // The box of pixels that are not white: left, top, right, bottom (inclusive); all -1 when none.
    static std::array<int, 4> box(const gdx::Pixmap& p) {
        std::array<int, 4> b = {-1, -1, -1, -1};
        for (int y = 0; y < p.getHeight(); ++y)
            for (int x = 0; x < p.getWidth(); ++x) {
                if (at(p, x, y) == kWhite) continue;
                if (b[0] < 0 || x < b[0]) b[0] = x;
                if (b[1] < 0) b[1] = y;
                b[2] = std::max(b[2], x);
                b[3] = y;
            }
        return b;
    }

    vk2test::HeadlessFixture screen{64, 64};
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
};

TEST_F(SkinFxTest, ChunksAreReadAsTheTableGivesThem) {
    const Bytes atlas = png(4, 4, kRed), layer = png(4, 4, kBlue);
    const Bytes rows = layerTable({layerRow(1, 0, 1, {4, 4, 1, 1}), layerRow(2, 1, 2, {4, 4, 1, 1})});
    Bytes badRows = rows;
    badRows[1] = 2;
    Bytes cut = skr({{0, partTable({1})}, {1, atlas}});
    cut.pop_back();
    struct Case {
        const char* name;
        Bytes bytes;
        bool done;
        int32_t k = 0;
        size_t rows = 0;
        int16_t tab0 = 0;
    };
    const std::vector<Case> cases = {
        {"eight bytes", {'S', 'K', 'R', '3', 0, 0, 0, 0}, false},
        {"another magic", {'S', 'K', 'R', '4', 0, 0, 0, 0, 0, 0}, false},
        {"chunks 10, 11 and 13: two layer images",
         skr({{0, partTable({7})}, {1, atlas}, {6, rows}, {10, layer}, {11, layer}, {13, layer}}), true, 2, 2,
         7},
        {"a layer table of another version: no rows",
         skr({{0, partTable({7})}, {1, atlas}, {6, badRows}, {10, layer}}), true, 1, 0, 7},
        {"a later part table wins", skr({{0, partTable({1})}, {1, atlas}, {0, partTable({2, 3})}}), true, 0,
         0, 2},
        {"a later layer table wins, a later empty image does not",
         skr({{6, layerTable({})}, {0, partTable({1})}, {1, atlas}, {6, rows}, {1, {}}}), true, 0, 2, 1},
        {"an unknown chunk is skipped", skr({{3, {1, 2, 3}}, {0, partTable({5})}, {1, atlas}}), true, 0, 0,
         5},
        {"no atlas", skr({{0, partTable({1})}, {10, layer}}), false},
        {"no part table", skr({{1, atlas}, {10, layer}}), false},
        {"a length past the end", skr({{0, partTable({1})}, {1, atlas, int32_t(atlas.size()) + 1}}), false},
        {"a cut body", cut, false},
        {"a negative length", skr({{0, partTable({1})}, {1, atlas, -5}}), false},
        {"a count past its chunk", skr({{0, {0x7F, 0xFF, 0, 1}}, {1, atlas}}), false},
        {"rows past their chunk", skr({{0, partTable({1})}, {1, atlas}, {6, {0x46, 3, 9, 1, 0, 1}}}), false},
        {"an atlas that is no image", skr({{0, partTable({1})}, {1, {1, 2, 3}}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pack = load(c.bytes);
        ASSERT_EQ(bool(pack), c.done);
        if (!pack) continue;
        EXPECT_EQ(pack->k(), c.k);
        EXPECT_EQ(pack->lop.size(), c.rows);
        EXPECT_EQ(pack->tab.at(0), c.tab0);
        EXPECT_EQ(pack->atlW, 4);
    }
    EXPECT_FALSE(SkinFx::isSkr({'S', 'K', 'R', '3', 0, 0, 0, 0}));
    EXPECT_TRUE(SkinFx::isSkr({'S', 'K', 'R', '3', 0, 0, 0, 0, 0}));
}

TEST_F(SkinFxTest, RowsAreSignExtendedAndThePackReachesTheAtlasRecord) {
    const Bytes bytes = skr({{0, partTable({-2, 300})},
                             {1, png(8, 2, kRed)},
                             {6, layerTable({layerRow(200, 0, 255, {-1, 32767, -32768})})},
                             {10, png(2, 2, kBlue)}});
    std::shared_ptr<VipFx::Atlas> atlas;
    VipFx::loadAtlas(bytes, [&](std::shared_ptr<VipFx::Atlas> a) { atlas = std::move(a); });
    screen.frame();
    ASSERT_TRUE(atlas && atlas->skin);
    const SkinFx::Pack& p = *atlas->skin;
    EXPECT_EQ(p.tab, (std::vector<int16_t>{-2, 300}));
    EXPECT_EQ(p.atlW, 8);
    EXPECT_EQ(p.atlH, 2);
    EXPECT_EQ(p.aw, std::vector<int32_t>{2});
    const SkinFx::Row expected = {200, 0, 255, -1, 32767, -32768, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(p.lop.at(0), expected);
    EXPECT_FALSE(atlas->tex) << "a skin pack makes no effect atlas";
    // Releasing the atlas releases the skin pack's textures and the reference.
    const auto textures = p.tex;
    VipFx::free(atlas);
    EXPECT_FALSE(atlas->skin);
    for (const auto& t : textures) EXPECT_TRUE(t->isDisposed());
}

TEST_F(SkinFxTest, AnImageThatFailsReleasesTheTexturesMadeBeforeIt) {
    // The third image's header is whole (its size is counted), its pixels are cut off.
    Bytes cut = png(2, 2, kBlue);
    cut.resize(33);
    const auto parsed =
        SkinFx::parse(skr({{0, partTable({1})}, {1, png(4, 4, kRed)}, {10, png(2, 2, kBlue)}, {11, cut}}));
    ASSERT_TRUE(parsed);
    SkinFx::Pack pack;
    EXPECT_ANY_THROW(SkinFx::build(*parsed, pack));
    ASSERT_EQ(pack.tex.size(), 3u);
    EXPECT_TRUE(pack.tex[0] && pack.tex[0]->isDisposed());
    EXPECT_TRUE(pack.tex[1] && pack.tex[1]->isDisposed());
    EXPECT_FALSE(pack.tex[2]);
}

TEST_F(SkinFxTest, RowsNamingImagesPastTheRunAreNeverDrawn) {
    // Images 10 and 11 exist, 12 does not, 13 does: k = 2, so image 2 is out of reach.
    const auto pack =
        load(skr({{0, partTable({1})},
                  {1, png(4, 4, kRed)},
                  {6, layerTable({layerRow(6, 2, 3, {4, 4, 1, 1}), layerRow(6, 1, 3, {4, 4, 1, 1}),
                                  layerRow(9, 2, 0, {4, 4, 1, 1})})},
                  {10, png(4, 4, kGreen)},
                  {11, png(4, 4, kBlue)},
                  {13, png(4, 4, kRed)}}));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->k(), 2);
    EXPECT_EQ(pack->layer(6), &pack->lop[1]);
    EXPECT_EQ(pack->layer(9), nullptr);
    for (bool front : {false, true}) {
        const auto shot =
            drawn([&](mGraphics& g) { SkinFx::layers(g, pack.get(), 0, 32, 50, 0, 0, front, 0, 0); });
        // Only the row of image 1 (blue) above the head.
        EXPECT_EQ(at(shot, 32, 50 - 24 - 2), kBlue);
        EXPECT_EQ(box(shot), (std::array<int, 4>{30, 22, 33, 25}));
    }
}

TEST_F(SkinFxTest, SineCycleAndFlapNumbers) {
    struct Sine {
        int32_t a, v;
    };
    for (const Sine& c :
         {Sine{0, 0}, Sine{16, 392}, Sine{64, 1024}, Sine{100, 650}, Sine{128, 0}, Sine{150, -526},
          Sine{192, -1024}, Sine{255, -25}, Sine{256, 0}, Sine{-64, -1024}, Sine{320, 1024}}) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(SkinFx::sn(c.a), c.v);
    }
    // Two frames of two ticks with a pause of 3: frames 0 0 1 1, then six idle ticks, then again.
    const std::vector<int32_t> cycle = {0, 0, 1, 1, -1, -1, -1, -1, -1, -1, 0, 0, 1};
    for (int32_t t = 0; t < int32_t(cycle.size()); ++t)
        EXPECT_EQ(SkinFx::khung(t, 0, 2, 2, 3), cycle[size_t(t)]) << t;
    EXPECT_EQ(SkinFx::khung(3, 1, 2, 2, 3), -1) << "the phase shifts the cycle";
    EXPECT_EQ(SkinFx::khung(5, 0, 3, 0, -4), 2) << "no pause, ticks per frame at least 1";
    EXPECT_EQ(SkinFx::khung(7, 0, 0, 1, 0), -1) << "no frames: never drawn";
    const std::vector<int32_t> flap = {0, 0, 0, 1, 1, 1, 2, 2, 2, 1, 1, 1, 0};
    for (int32_t t = 0; t < int32_t(flap.size()); ++t) EXPECT_EQ(SkinFx::nhip(t, 0), flap[size_t(t)]) << t;
    EXPECT_EQ(SkinFx::nhip(0, 2), 2);
}

TEST_F(SkinFxTest, PartsReplaceTheOutfitPicturePerClassFrameAndFacing) {
    // Atlas: red, green, blue 4 x 4 squares side by side.
    auto t = emptyTable();
    setEntry(t, 0, 0, 0, {0, 0, 4, 4, 2, 3});   // class 0 gun, frame 0: red
    setEntry(t, 3, 1, 5, {4, 0, 4, 4, 0, 0});   // class 3 hat, frame 5: green
    setEntry(t, 0, 4, 1, {4, 0, 4, 4, 1, 1});   // wings at rest: green
    setEntry(t, 0, 6, 1, {8, 0, 4, 4, 1, 1});   // wings at bob phase 2: blue (phase 1 empty)
    setEntry(t, 0, 2, 0, {8, 0, 4, 0, 0, 0});   // armour of height 0: hidden
    setEntry(t, 0, 3, 0, {10, 0, 4, 4, 0, 0});  // glasses outside the atlas
    const auto pack = load(skr({{0, partTable(t)}, {1, strip(4, 4, {kRed, kGreen, kBlue})}}));
    ASSERT_TRUE(pack);
    struct Case {
        const char* name;
        int32_t cls, slot, frame, tick, look;
        std::array<int, 4> box;
        uint32_t colour;
    };
    // Feet at (32, 40); class 0 is 24 x 24, class 3 30 x 32.
    const std::vector<Case> cases = {
        {"unmirrored", 0, 0, 0, 0, 0, {22, 19, 25, 22}, kRed},
        {"mirrored", 0, 0, 0, 0, 2, {38, 19, 41, 22}, kRed},
        {"another class and frame", 3, 1, 5, 0, 0, {17, 8, 20, 11}, kGreen},
        {"wings at rest", 0, 4, 1, 0, 0, {21, 17, 24, 20}, kGreen},
        {"wings at phase 1 with its picture empty stay", 0, 4, 1, 3, 0, {21, 17, 24, 20}, kGreen},
        {"wings at phase 2", 0, 4, 1, 6, 0, {21, 17, 24, 20}, kBlue},
        {"a part of height 0 is hidden", 0, 2, 0, 0, 0, {-1, -1, -1, -1}, 0},
        {"a rectangle past the atlas", 0, 3, 0, 0, 0, {-1, -1, -1, -1}, 0},
        {"frame 6", 0, 0, 6, 0, 0, {-1, -1, -1, -1}, 0},
        {"class 10", 10, 0, 0, 0, 0, {-1, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shot = drawn([&](mGraphics& g) {
            SkinFx::part(g, pack.get(), c.cls, c.slot, c.frame, c.tick, 0, 32, 40, c.look);
        });
        EXPECT_EQ(box(shot), c.box);
        if (c.box[0] >= 0) {
            EXPECT_EQ(at(shot, c.box[0], c.box[1]), c.colour);
        }
    }
}

TEST_F(SkinFxTest, FeetRingAndAboveHeadLayers) {
    const auto pack = withLayers(
        {
            // 0: feet, 2 frames of 2 ticks, pause 3; wide classes take the 6 x 6 band 2 lower.
            layerRow(1, 0, 1, {4, 4, 2, 2, 0, 6, 6, 2, 3}),
            // 1: a ring in both passes, 1 frame, 10 above the feet.
            layerRow(2, 1, 8, {4, 4, 1, 1, -10}),
        },
        {strip(4, 4, {kRed, kGreen}, 6, kBlue), strip(4, 2, {kRed}, 2, kBlue)});
    ASSERT_TRUE(pack);
    struct Case {
        const char* name;
        int32_t cls, tick;
        bool front;
        std::array<int, 4> box;
        uint32_t colour;
    };
    const std::vector<Case> cases = {
        // The ring's upper half (red) behind, the feet sprite frame 0 (red) at the feet.
        {"back pass, frame 0", 0, 0, false, {30, 28, 33, 39}, kRed},
        {"back pass, frame 1", 0, 2, false, {30, 28, 33, 39}, kGreen},
        {"back pass, pause", 0, 4, false, {30, 28, 33, 29}, kRed},
        {"back pass, pause ends", 0, 10, false, {30, 28, 33, 39}, kRed},
        {"wide class: the band", 7, 0, false, {29, 28, 34, 41}, kBlue},
        // The ring's lower half (blue) in front; the feet sprite is a back-pass row.
        {"front pass", 0, 0, true, {30, 30, 33, 31}, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shot = drawn(
            [&](mGraphics& g) { SkinFx::layers(g, pack.get(), c.cls, 32, 40, c.tick, 0, c.front, 0, 0); });
        EXPECT_EQ(box(shot), c.box);
        EXPECT_EQ(at(shot, c.box[2], c.box[3]), c.colour);
    }
}

// The orbit, orbiter and ring-swarm angles multiply a speed by the tick: near 2^30 the product
// passes 32 bits and must wrap as 32-bit ints do.
TEST_F(SkinFxTest, OrbitAnglesAtLargeTicksWrapAsThirtyTwoBitInts) {
    const int32_t tick = (1 << 30) - 3, speed = 32767;
    const int32_t wrapped = int32_t(uint32_t(speed) * uint32_t(tick)) / 16;
    struct Case {
        const char* name;
        Bytes row;
        int32_t a;       // the angle the reference gives
        int32_t radius;  // x radius of the orbit
        int32_t dy;      // centre height above the feet, before the vertical swing
        int32_t swing;   // vertical swing amplitude
    };
    const std::vector<Case> cases = {
        {"beside, orbiting", layerRow(4, 0, 3, {2, 2, 1, 1, 20, 8, 0, 1, 0, 0, 2, speed}),
         (5 + wrapped) & 255, 20, 8, 3},
        {"orbiters", layerRow(5, 0, 3, {2, 2, 1, 1, 20, 0, 8, speed, 1}), (wrapped + 5) & 255, 20, 8, 0},
        // The particle's seed (31 x phase = 155) lowers it by 155 / 64 % 3 = 2.
        {"ring swarm", layerRow(3, 0, 3, {2, 2, 1, 1, 5, 19, 8, 8, speed, 1}), (wrapped + 5) & 255, 19, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pack = withLayers({c.row}, {png(2, 2, kRed)});
        ASSERT_TRUE(pack);
        const int32_t cx = 32 + (c.radius * SkinFx::sn(c.a + 64) >> 10);
        const int32_t cy = 40 - c.dy + (c.swing * SkinFx::sn(c.a) >> 10);
        const auto shot = drawn([&](mGraphics& g) {
            for (bool front : {false, true}) SkinFx::layers(g, pack.get(), 0, 32, 40, tick, 0, front, 5, 0);
        });
        EXPECT_EQ(box(shot), (std::array<int, 4>{cx - 1, cy - 1, cx, cy}));
    }
}

TEST_F(SkinFxTest, TrailSpritesStandBackBySpacingTimesIndexOverTwo) {
    // Spacing 3, 4 tail sprites, frames: 0 the head (red), 1 and 2 the tail (green, blue).
    const auto pack = withLayers({layerRow(7, 0, 0, {1, 1, 3, 4, 3})}, {strip(1, 1, {kRed, kGreen, kBlue})});
    ASSERT_TRUE(pack);
    Bullet b;
    for (int i = 0; i < 10; ++i) {
        b.vipHx[size_t(i)] = float(4 + 5 * i);
        b.vipHy[size_t(i)] = 20.5f;
    }
    b.vipN = 10;
    b.x = 60;
    b.y = 30;
    const auto shot = drawn([&](mGraphics& g) { SkinFx::trail(g, pack.get(), b); });
    // Newest is position 9: the sprites stand 6, 4, 3 and 1 back, at positions 3, 5, 6 and 8.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const uint32_t want = i == 3 || i == 5 ? kBlue : i == 6 || i == 8 ? kGreen : kWhite;
        EXPECT_EQ(at(shot, 4 + 5 * i, 20), want);
    }
    EXPECT_EQ(at(shot, 60, 30), kRed) << "the head at the bullet";
    b.vipN = 0;
    EXPECT_EQ(box(drawn([&](mGraphics& g) { SkinFx::trail(g, pack.get(), b); }))[0], -1) << "nothing before";
}

class SkinWorldTest : public SkinFxTest {
protected:
    void SetUp() override {
        SkinFxTest::SetUp();
        gdx::Clock::setCurrent(clock);
    }
    // Moves the clock to `ticks` after a start (a frame itself adds less than one tick).
    void at(int32_t ticks) { clock->setWallMillis(int64_t(1000 + ticks) * SkinFx::TICK_MS); }
    gdx::Pixmap world() {
        return drawn([](mGraphics& g) { SkinFx::paintWorld(g); });
    }
    using SkinFxTest::at;
    std::shared_ptr<gdx::VirtualClock> clock = std::make_shared<gdx::VirtualClock>(1000 * SkinFx::TICK_MS);
};

TEST_F(SkinWorldTest, EffectsAgeOutByTheirOwnClock) {
    const auto pack = withLayers(
        {
            layerRow(8, 0, 0, {2, 2, 2, 3, 4}),   // muzzle: 2 frames of 3 ticks, 4 up
            layerRow(9, 0, 0, {2, 2, 1, 5}),      // explosion: 1 frame of 5 ticks
            layerRow(10, 0, 0, {2, 2, 2, 4, 1}),  // footprint: 4 ticks, stride 1
        },
        {strip(2, 2, {kRed, kGreen})});
    ASSERT_TRUE(pack);
    at(0);
    SkinFx::muzzle(pack, 10, 20);
    SkinFx::boom(pack, 30, 20);
    SkinFx::foot(pack, 50, 20);
    EXPECT_EQ(SkinFx::footStep(pack.get()), 2) << "a stride below 2 is 2";
    struct Step {
        int32_t tick;
        uint32_t muzzle, boom, foot;
        int32_t live;
    };
    for (const Step& s : {Step{0, kRed, kRed, kRed, 3}, Step{2, kRed, kRed, kGreen, 3},
                          Step{3, kGreen, kRed, kGreen, 3}, Step{4, kGreen, kRed, kWhite, 2},
                          Step{5, kGreen, kWhite, kWhite, 1}, Step{6, kWhite, kWhite, kWhite, 0}}) {
        SCOPED_TRACE(s.tick);
        at(s.tick);
        const auto shot = world();
        // Muzzle top-left at (x - 1, y + 6 - 4 - 1); explosion centred; footprint standing on y + 1.
        EXPECT_EQ(at(shot, 9, 21), s.muzzle);
        EXPECT_EQ(at(shot, 29, 19), s.boom);
        EXPECT_EQ(at(shot, 49, 19), s.foot);
        EXPECT_EQ(SkinFx::nw, s.live);
    }
}

TEST_F(SkinWorldTest, TheHundredAndSixtyFirstEffectPushesOutTheOldest) {
    const auto pack = withLayers({layerRow(9, 0, 0, {2, 2, 1, 5})}, {png(2, 2, kRed)});
    ASSERT_TRUE(pack);
    for (int32_t i = 0; i < 161; ++i) SkinFx::boom(pack, i, 0);
    EXPECT_EQ(SkinFx::nw, 160);
    EXPECT_EQ(SkinFx::wx[0], 1);
    EXPECT_EQ(SkinFx::wx[159], 160);
    // Kinds the pack has no layer of add nothing; nor does a missing pack.
    SkinFx::muzzle(pack, 0, 0);
    SkinFx::foot(nullptr, 0, 0);
    EXPECT_EQ(SkinFx::wx[0], 1);
    EXPECT_EQ(SkinFx::footStep(pack.get()), 0);
}

TEST_F(SkinWorldTest, AFreedPacksEffectsAreDroppedAndNeverDrawn) {
    const auto gone = withLayers({layerRow(9, 0, 0, {2, 2, 1, 50})}, {png(2, 2, kRed)});
    const auto kept = withLayers({layerRow(9, 0, 0, {2, 2, 1, 50})}, {png(2, 2, kBlue)});
    ASSERT_TRUE(gone && kept);
    at(0);
    SkinFx::boom(gone, 10, 10);
    SkinFx::boom(kept, 20, 10);
    SkinFx::boom(gone, 30, 10);
    // Freed through the cache, as an eviction does.
    auto atlas = std::make_shared<VipFx::Atlas>();
    atlas->skin = gone;
    VipFx::free(atlas);
    EXPECT_EQ(SkinFx::nw, 1);
    EXPECT_EQ(SkinFx::wp[0], kept);
    EXPECT_FALSE(SkinFx::wp[1]) << "the freed slots hold no pack";
    const auto shot = world();
    EXPECT_EQ(box(shot), (std::array<int, 4>{19, 9, 20, 10}));
    EXPECT_EQ(at(shot, 20, 10), kBlue);
}

}  // namespace
