// Decoding of "VPK" packs into atlas records, their parameters, costume and pose tables, and the
// drawing primitives and numbers the effects are built from.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameStatics.h"
#include "gdx/Texture.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "vipfx/VipBytes.h"
#include "vipfx/VipFx.h"

namespace {

using namespace viptest;

class VipPackTest : public testing::Test {
protected:
    void SetUp() override { GameStatics::resetAll(); }
    void TearDown() override { GameStatics::resetAll(); }

    // Loads a pack and runs its texture task: the atlas handed to the completion, or null when
    // the completion was not called.
    std::shared_ptr<VipFx::Atlas> load(const Bytes& bytes) {
        std::shared_ptr<VipFx::Atlas> got;
        int calls = 0;
        VipFx::loadAtlas(bytes, [&](std::shared_ptr<VipFx::Atlas> a) {
            got = std::move(a);
            ++calls;
        });
        screen.frame();
        EXPECT_LE(calls, 1);
        return got;
    }
    std::shared_ptr<VipFx::Atlas> loadJson(const std::string& json) {
        return load(vpk(json, png(16, 4, 0x3366CC)));
    }

    // Draws on a white screen, between the effect layer's begin and end, and returns the shot.
    gdx::Pixmap drawn(const std::function<void(mGraphics&)>& paint) {
        return shot.capture(
            [&](mGraphics& g) {
                const bool begun = g.fxBegin();
                paint(g);
                g.fxEnd(begun);
            },
            0xFFFFFF);
    }
    // Columns of row y that are not white.
    static int widthAt(const gdx::Pixmap& p, int y) {
        int n = 0;
        for (int x = 0; x < p.getWidth(); ++x) n += (p.getPixel(x, y) >> 8) != 0xFFFFFFu;
        return n;
    }

    vk2test::HeadlessFixture screen{64, 64};
    vk2test::CanvasShot shot{screen, 64, 64, 1};
};

TEST_F(VipPackTest, PacksLoadWithOrWithoutCostume) {
    const std::string withCos = R"({"cos":[[[],[[0,0,2,2,-1,-3],[1,2,3]]]]})";
    struct Case {
        const char* name;
        Bytes bytes;
        bool costume;
    };
    Bytes longCostume = vpk(withCos, png(4, 4, 0x111111));
    be32(longCostume, 1000);  // a costume length past the end
    append(longCostume, png(2, 4, 0x222222));
    const std::vector<Case> cases = {
        {"no costume", vpk(withCos, png(4, 4, 0x111111)), false},
        {"costume longer than the rest", longCostume, false},
        {"costume without \"cos\"", vpk("{}", png(4, 4, 0x111111), png(2, 4, 0x222222)), false},
        {"costume with \"cos\"", vpk(withCos, png(4, 4, 0x111111), png(2, 4, 0x222222)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = load(c.bytes);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->cosImg != nullptr, c.costume);
        EXPECT_EQ(a->cos.has_value(), c.costume);
        EXPECT_EQ(a->tex->getWidth(), 4);
    }
    const auto a = load(cases.back().bytes);
    EXPECT_EQ(a->cosImg->image->width, 2);
    EXPECT_EQ(a->cosImg->image->height, 4);
    // Class 0: part 0 empty, part 1 frame 0 a full row, frame 1 too short and left empty.
    ASSERT_EQ(a->cos->size(), 1u);
    ASSERT_EQ((*a->cos)[0].size(), 2u);
    EXPECT_TRUE((*a->cos)[0][0].empty());
    EXPECT_EQ((*a->cos)[0][1][0], (std::vector<int16_t>{0, 0, 2, 2, -1, -3}));
    EXPECT_TRUE((*a->cos)[0][1][1].empty());
}

TEST_F(VipPackTest, ParametersTakeTheirDefaultsAndASingleBadColourKeepsIts) {
    const auto plain = loadJson("{}");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->A, 3);
    EXPECT_EQ(plain->aura, -1);
    EXPECT_EQ(plain->pill, -1);
    EXPECT_TRUE(plain->orb.empty());
    EXPECT_EQ(plain->orbK, "dot");
    EXPECT_EQ(plain->orbN, 6);
    EXPECT_EQ(plain->riseN, 14);
    EXPECT_EQ(plain->wingOy, 0.56f);
    EXPECT_EQ(plain->farTint, 0x8C8C8C);
    EXPECT_EQ(plain->petOx, -18);
    EXPECT_FALSE(plain->pose);
    // No "battle" object: the battle colours are white, as with an empty one.
    EXPECT_EQ(plain->glowCol, 0xFFFFFF);
    EXPECT_EQ(plain->coreCol, 0xFFFFFF);
    EXPECT_EQ(plain->ringCol, 0xFFFFFF);
    EXPECT_EQ(plain->trailK, "ember");

    const auto set = loadJson(
        R"({"A":6,"p":{"aura":"zz","pill":"FF8800","orb":["1","-1","1FFFFFFFF"],"orbN":3,)"
        R"("rise":{"k":"star","c":["ABCDEF"],"down":true},"wing":{"tint":"nope","amp":12},)"
        R"("battle":{"glow":"FFFFFFFFFFFFFFFFF","core":"123456","rib":["1","2","3","4"],"boom":"thunder"}}})");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->A, 6);
    EXPECT_EQ(set->aura, -1) << "not hexadecimal: the default";
    EXPECT_EQ(set->pill, 0xFF8800);
    EXPECT_EQ(set->orb, (std::vector<int32_t>{1, -1, -1})) << "low 32 bits of a 64-bit number";
    EXPECT_EQ(set->orbN, 3);
    EXPECT_EQ(set->riseK, "star");
    EXPECT_EQ(set->riseC, std::vector<int32_t>{0xABCDEF});
    EXPECT_TRUE(set->riseDown);
    EXPECT_EQ(set->riseN, 14);
    EXPECT_EQ(set->farTint, 0x8C8C8C);
    EXPECT_EQ(set->wingAmp, 12);
    EXPECT_EQ(set->glowCol, 0xFFFFFF) << "past 64 bits: the default";
    EXPECT_EQ(set->coreCol, 0x123456);
    EXPECT_EQ(set->rib.size(), 4u);
    EXPECT_EQ(set->boom, "thunder");
}

TEST_F(VipPackTest, MalformedPacksNeverReachTheCompletion) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes cutAtlas = vpk("{}", png(4, 4, 0));
    cutAtlas.resize(cutAtlas.size() - 5);
    Bytes longText = {'V', 'P', 'K', 0, 0, 0, 0xFF, 0xFF, '{', '}'};
    const std::vector<Case> cases = {
        {"not a pack", {'P', 'K', 'V', 0, 0, 0, 0, 2, '{', '}'}},
        {"a bad orb colour", vpk(R"({"p":{"orb":["FFFFFF","xyz"]}})", png(4, 4, 0))},
        {"A of 0", vpk(R"({"A":0})", png(4, 4, 0))},
        {"A below 0", vpk(R"({"A":-3})", png(4, 4, 0))},
        {"frame of negative height", vpk(R"({"el":{"e":{"f":[[0,0,4,-1,0,0]]}}})", png(4, 4, 0))},
        {"frame outside the atlas", vpk(R"({"el":{"e":{"f":[[2,0,4,4,0,0]]}}})", png(4, 4, 0))},
        {"element without frames", vpk(R"({"el":{"e":{"fps":3}}})", png(4, 4, 0))},
        {"description longer than the pack", longText},
        {"description not JSON", vpk("{nope", png(4, 4, 0))},
        {"atlas cut", cutAtlas},
        {"atlas not a PNG", vpk("{}", {1, 2, 3, 4})},
        {"atlas above the image cap", vpk("{}", vk2test::pngClaiming(2048, 1024))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(load(c.bytes));
    }
}

// The counts the drawing runs per avatar and frame, and the frame rates it multiplies the clock
// by, have bounds: a pack beyond one is refused whole, one at the bound loads.
TEST_F(VipPackTest, CountsBeyondTheirBoundsRefuseThePack) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
    };
    const auto withP = [](const std::string& p) { return vpk(R"({"p":)" + p + "}", png(4, 4, 0)); };
    const auto withFps = [](const std::string& fps) {
        return vpk(R"({"el":{"e":{"fps":)" + fps + R"(,"f":[[0,0,4,4,0,0]]}}})", png(4, 4, 0));
    };
    // A skin of `rows` feet rows, or of one trail row of `tail` sprites.
    const auto skin = [](int rows, int tail) {
        std::vector<Bytes> table(size_t(rows), layerRow(1, 0, 1, {4, 4, 1, 1}));
        if (tail >= 0) table.push_back(layerRow(7, 0, 0, {4, 4, 3, int16_t(tail), 2}));
        return skr({{0, partTable({0})}, {1, png(4, 4, 0)}, {6, layerTable(table)}, {10, png(8, 4, 0)}});
    };
    const std::vector<Case> cases = {
        {"16 orbs", withP(R"({"orbN":16})"), true},
        {"17 orbs", withP(R"({"orbN":17})"), false},
        {"200000 orbs", withP(R"({"orb":["FFFFFF"],"orbN":200000})"), false},
        {"orbs below 0", withP(R"({"orbN":-1})"), false},
        {"32 rising particles", withP(R"({"rise":{"n":32}})"), true},
        {"33 rising particles", withP(R"({"rise":{"c":["FFFFFF"],"n":33}})"), false},
        {"240 frames a second", withFps("240"), true},
        {"-240 frames a second", withFps("-240"), true},
        {"241 frames a second", withFps("241"), false},
        {"1e30 frames a second", withFps("1e30"), false},
        {"32 layer rows", skin(32, -1), true},
        {"33 layer rows", skin(33, -1), false},
        {"a trail of 96 sprites", skin(1, 96), true},
        {"a trail of 97 sprites", skin(1, 97), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.bytes) != nullptr, c.loads);
    }
}

// The start of a PNG whose header names the largest sides a header can hold, 4294967295 each.
Bytes pngOfTheLargestSides() {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    b.insert(b.end(), 8, 0xFF);
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// The pixels a pack's images decode to are counted from their headers (the atlas at its
// power-of-two size) and bounded: a small pack of large plain images is refused before any is
// decoded.
TEST_F(VipPackTest, PacksWhoseImagesHoldTooManyPixelsAreRefused) {
    const std::string cos = R"({"cos":[]})";
    struct Case {
        const char* name;
        Bytes bytes;
        int64_t pixels;  // 0: refused
    };
    const std::vector<Case> cases = {
        {"an atlas of 1024 x 1024 and a costume as large", vpk(cos, png(1024, 1024, 0), png(1024, 1024, 0)),
         int64_t{2} << 20},
        {"an atlas of 1025 x 1023: 2048 x 1024 once made square", vpk(cos, png(1025, 1023, 0), png(1, 1, 0)),
         0},
        {"a skin of two 1024 x 1024 images and 1024 x 1023",
         skr({{0, partTable({0})}, {1, png(1024, 1024, 0)}, {10, png(1024, 1023, 0)}}), 1024 * 2047},
        {"a skin of three 1024 x 1024 images",
         skr({{0, partTable({0})},
              {1, png(1024, 1024, 0)},
              {10, png(1024, 1024, 0)},
              {11, png(1024, 1024, 0)}}),
         0},
        // Sides whose product no 64-bit count holds.
        {"an atlas whose header names 4294967295 x 4294967295",
         vpk(cos, pngOfTheLargestSides(), png(1, 1, 0)), 0},
        {"a costume whose header names 4294967295 x 4294967295",
         vpk(cos, png(4, 4, 0), pngOfTheLargestSides()), 0},
        {"a skin image whose header names 4294967295 x 4294967295",
         skr({{0, partTable({0})}, {1, png(4, 4, 0)}, {10, pngOfTheLargestSides()}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 200'000u) << "plain images compress";
        const auto a = load(c.bytes);
        EXPECT_EQ(a ? a->pixels : 0, c.pixels);
    }
}

// A frame of no width or height is no fault: it loads, and drawing it (as an element, or as a
// base sprite scaled to a size) draws nothing.
TEST_F(VipPackTest, AFrameOfNoSizeLoadsAndDrawsNothing) {
    const auto a =
        load(vpk(R"({"el":{"dot":{"f":[[0,0,0,4,0,0]]},"line":{"f":[[0,0,4,0,0,0]]}}})", png(4, 4, 0)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->el.at("dot").fr[0].getRegionWidth(), 0);
    VipFx::base = a;
    const auto shot = drawn([&](mGraphics& g) {
        VipFx::sprite(g, a.get(), "dot", 0, 16, 16, 1, 0, false, 0x000000, 1);
        VipFx::dot(g, "dot", 16, 16, 4, 0, 0x000000, 1);
        VipFx::stretch(g, "line", 16, 16, 8, 3, 30, 0x000000, 1);
        VipFx::glow(g, 16, 16, 5, 0x000000, 1);
    });
    for (int y = 0; y < 64; ++y) EXPECT_EQ(widthAt(shot, y), 0) << y;
}

// An element drawn at a scale out of all proportion (its "A" near 0, a huge or infinite scale, a
// place that is no number) is left out rather than handed to the renderer.
TEST_F(VipPackTest, SpritesOutOfAllProportionAreNotDrawn) {
    mGraphics::zoomLevel = 2;
    struct Case {
        const char* a;
        float scale, x;
        bool drawn;
    };
    const Case cases[] = {
        {"", 1, 10, true},
        {"", 1e6f, 10, false},
        {"", INFINITY, 10, false},
        {"", NAN, 10, false},
        {R"("A":1e-30,)", 1, 10, false},
        {"", 1, NAN, false},
        {"", -1e6f, 10, false},
        {"", 250, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + std::to_string(c.scale) + " at " + std::to_string(c.x));
        const auto atlas =
            load(vpk(std::string("{") + c.a + R"("el":{"e":{"f":[[0,0,12,4,0,0]]}}})", png(12, 4, 0xFFFFFF)));
        ASSERT_TRUE(atlas);
        const auto shot = drawn([&](mGraphics& g) {
            VipFx::sprite(g, atlas.get(), "e", 0, c.x, 10, c.scale, 0, false, 0xFF0000, 1);
        });
        EXPECT_EQ(shot.getPixel(21, 21) >> 8 == 0xFF0000u, c.drawn);
    }
}

TEST_F(VipPackTest, ModifiedUtf8IsConvertedBeforeTheJsonReader) {
    // The element name U+1F600 as the wire writes it: two three-byte surrogates.
    const std::string name = "\xED\xA0\xBD\xED\xB8\x80";
    const auto a = loadJson("{\"el\":{\"" + name + "\":{\"f\":[[0,0,4,4,2,2]]}}}");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->el.count("\xF0\x9F\x98\x80"));
}

TEST_F(VipPackTest, AtlasesBecomePowerOfTwoWithTheFramesOnTheSamePixels) {
    const auto a = load(vpk(R"({"el":{"e":{"fps":5,"f":[[1,2,3,4,1.5,0.5]]}}})", png(5, 6, 0x3366CC)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tex->getWidth(), 8);
    EXPECT_EQ(a->tex->getHeight(), 8);
    EXPECT_EQ(a->tex->getTextureData().getPixel(4, 5) >> 8, 0x3366CCu);
    EXPECT_EQ(a->tex->getTextureData().getPixel(5, 5), 0u);
    const VipFx::Elem& e = a->el.at("e");
    EXPECT_EQ(e.fps, 5);
    EXPECT_EQ(e.fr[0].getRegionWidth(), 3);
    EXPECT_EQ(e.fr[0].getRegionHeight(), 4);
    EXPECT_TRUE(e.fr[0].isFlipY());
    EXPECT_EQ(e.px[0], 1.5f);
    EXPECT_EQ(e.py[0], 0.5f);
}

TEST_F(VipPackTest, PoseRowsByClassAndFrame) {
    const auto a = loadJson(R"({"p":{"pose":[[],[[1,2,3,4,5,6,7,8,9,10,11,12],[1,2],5]]}})");
    ASSERT_TRUE(a && a->pose);
    PlayerEquip outfit({});
    EXPECT_EQ(VipFx::poseOf(*a, outfit, 0), nullptr) << "no wings piece";
    outfit.equips[4] = std::make_shared<Equip>();
    struct Case {
        int8_t glass;
        int frame;
        bool found;
    };
    for (const Case& c : {Case{1, 0, true}, Case{1, 1, false}, Case{1, 2, false}, Case{0, 0, false},
                          Case{2, 0, false}, Case{1, 6, false}, Case{1, -1, false}}) {
        outfit.equips[4]->glass = c.glass;
        const auto* row = VipFx::poseOf(*a, outfit, c.frame);
        EXPECT_EQ(row != nullptr, c.found) << int(c.glass) << "/" << c.frame;
        if (row) {
            EXPECT_EQ(row->size(), 11u) << "numbers past the eleventh are ignored";
        }
    }
}

TEST_F(VipPackTest, FrameIndicesWrapBothWays) {
    struct Case {
        int k, frames, index;
    };
    for (const Case& c : {Case{-1, 4, 3}, Case{9, 4, 1}, Case{0, 4, 0}, Case{-8, 4, 0}, Case{5, 1, 0}})
        EXPECT_EQ(VipFx::frameIndex(c.k, c.frames), c.index) << c.k;
}

TEST_F(VipPackTest, HashIsStableAndWithinZeroAndOne) {
    // The same mixing done here with 64-bit arithmetic, masked to 32 bits at each step.
    const auto expected = [](int32_t a, int32_t b) {
        uint64_t h =
            (uint64_t(uint32_t(a)) * 0x165667B1u + uint64_t(uint32_t(b)) * 0x27D4EB2Fu) & 0xFFFFFFFFu;
        h ^= h >> 13;
        h = (h * 0x4BF19F61u) & 0xFFFFFFFFu;
        return double((h & 0xFFFFFF) ^ (h >> 16)) / 16777216.0;
    };
    EXPECT_EQ(VipFx::hash(0, 0), 0.0f);
    for (auto [a, b] : {std::pair{1, 0}, {0, 1}, {7, 3}, {-1, -1}, {INT32_MAX, INT32_MIN}, {123456, -987}}) {
        const float h = VipFx::hash(a, b);
        EXPECT_EQ(h, float(expected(a, b))) << a << "," << b;
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        EXPECT_EQ(h, VipFx::hash(a, b));
    }
}

TEST_F(VipPackTest, PrimitivesDrawAtTheirSize) {
    mGraphics::zoomLevel = 2;
    // A 16 x 16 white "dot" and a 16 x 4 "line" in the base pack.
    VipFx::base = load(vpk(R"({"el":{"dot":{"f":[[0,0,16,16,8,8]]},"line":{"f":[[0,0,16,4,0,2]]}}})",
                           png(16, 16, 0xFFFFFF)));
    ASSERT_TRUE(VipFx::base);
    // dot: size 4 at zoom 2 on a 16-pixel sprite is scale 0.5, 8 device pixels.
    EXPECT_EQ(widthAt(drawn([](mGraphics& g) { VipFx::dot(g, "dot", 16, 16, 4, 0, 0x000000, 1); }), 32), 8);
    // glow: radius 5 is a dot of size 10, 20 device pixels.
    EXPECT_EQ(widthAt(drawn([](mGraphics& g) { VipFx::glow(g, 16, 16, 5, 0x000000, 1); }), 32), 20);
    // stretch: 20 x 3 units.
    const auto s = drawn([](mGraphics& g) { VipFx::stretch(g, "line", 4, 16, 20, 3, 0, 0x000000, 1); });
    EXPECT_EQ(widthAt(s, 32), 40);
    EXPECT_EQ(s.getPixel(20, 28) >> 8, 0xFFFFFFu);
    EXPECT_EQ(s.getPixel(20, 29) >> 8, 0x000000u);
    // Missing names and a missing base draw nothing.
    EXPECT_EQ(widthAt(drawn([](mGraphics& g) { VipFx::dot(g, "nope", 16, 16, 4, 0, 0, 1); }), 32), 0);
    VipFx::base.reset();
    EXPECT_EQ(widthAt(drawn([](mGraphics& g) { VipFx::dot(g, "dot", 16, 16, 4, 0, 0, 1); }), 32), 0);
}

TEST_F(VipPackTest, SpritesScaleByTheAtlasDensityAndTint) {
    mGraphics::zoomLevel = 1;
    struct Case {
        const char* a;
        int width;  // device pixels of a 12-pixel frame
    };
    for (const Case& c : {Case{"", 4}, Case{R"("A":6,)", 2}, Case{R"("A":1,)", 12}}) {
        SCOPED_TRACE(c.a);
        const auto atlas =
            load(vpk(std::string("{") + c.a + R"("el":{"e":{"f":[[0,0,12,4,0,0],[0,4,12,4,0,0]]}}})",
                     png(12, 8, 0xFFFFFF)));
        ASSERT_TRUE(atlas);
        const auto shot = drawn(
            [&](mGraphics& g) { VipFx::sprite(g, atlas.get(), "e", -1, 10, 10, 1, 0, false, 0xFF0000, 1); });
        EXPECT_EQ(widthAt(shot, 10), c.width);
        EXPECT_EQ(shot.getPixel(10, 10) >> 8, 0xFF0000u) << "tinted";
    }
}

}  // namespace
