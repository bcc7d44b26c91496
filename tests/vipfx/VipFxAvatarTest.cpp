// The layers drawn around an avatar: the aura of each level and the split of its pixels between the
// pass behind the body and the pass in front; the set's elements placed symmetrically for both
// facings; the costume rows that replace or hide outfit pieces; and which hook starts a fetch.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "CLib/mGraphics.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "app/GameStatics.h"
#include "codec/DataInputStream.h"
#include "gdx/Clock.h"
#include "gdx/VirtualClock.h"
#include "network/GameService.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingSession.h"
#include "vipfx/VipBytes.h"
#include "vipfx/VipFx.h"

namespace {

using namespace viptest;

constexpr int kSize = 96;
constexpr int32_t kBackground = 0x000000;
constexpr int kFootX = 48, kFootY = 64;

bool near(uint32_t rgb, int32_t colour) {
    for (int s : {16, 8, 0})
        if (std::abs(int((rgb >> s) & 255) - int((uint32_t(colour) >> s) & 255)) > 2) return false;
    return true;
}

class VipAvatarTest : public testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        GameService::gI()->setSession(&session);
        gdx::Clock::setCurrent(clock);
        mGraphics::zoomLevel = 1;
    }
    void TearDown() override {
        GameService::gI()->setSession(nullptr);
        GameStatics::resetAll();
    }

    // An outfit of class `glass` with a piece in every slot and, for a set >= 0, the set's wings.
    static std::shared_ptr<PlayerEquip> outfit(int32_t set, int8_t glass = 0, int32_t aura = 0) {
        auto o = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
        for (auto& e : o->equips) {
            e = std::make_shared<Equip>();
            e->glass = glass;
        }
        o->equips[4]->id = int16_t(set >= 0 ? 1000 + set : 40);
        o->aura = aura;
        return o;
    }
    // Announces a set whose pack is `pack` and installs it as loaded.
    void install(int16_t set, const Bytes& pack) {
        codec::DataInputStream in(index({}, {}, {{set, VipFx::crc(pack)}}));
        VipFx::readIndex(in);
        VipFx::loadAtlas(pack, [set](std::shared_ptr<VipFx::Atlas> a) { VipFx::put(set, std::move(a)); });
        screen.frame();
        ASSERT_TRUE(VipFx::packs[size_t(set)]);
    }
    // Moves the virtual clock so that the outfit's own effect clock reads about `t` seconds.
    void setClock(const PlayerEquip& o, float t) {
        const float offset = VipFx::clockOf(o) - VipFx::now();
        const float wanted = t - offset;
        ASSERT_GE(wanted, VipFx::now()) << "the clock only goes forward";
        clock->advanceNanos(int64_t(double(wanted - VipFx::now()) * 1e9));
    }
    gdx::Pixmap shot(const vk2test::CanvasShot::Scene& draw) { return shots.capture(draw, kBackground); }
    std::vector<int> requests() {
        std::vector<int> sets;
        for (const auto& m : session.sent)
            if (m->command == -67) sets.push_back(int16_t((m->getData().at(0) << 8) | m->getData().at(1)));
        session.sent.clear();
        return sets;
    }

    vk2test::HeadlessFixture screen{kSize, kSize};
    vk2test::CanvasShot shots{screen, kSize, kSize, 1};
    std::shared_ptr<gdx::VirtualClock> clock = std::make_shared<gdx::VirtualClock>(1'000'000);
    vk2test::RecordingSession session;
};

// ---- The aura ----

TEST_F(VipAvatarTest, AnAuraOfLevelOneToSevenIsDrawnInItsPaletteAndNoOtherLevelDrawsOne) {
    struct Case {
        int32_t level;
        bool drawn;
    };
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, true},  {3, true}, {4, true},
                          {5, true},   {6, true},  {7, true}, {8, false}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // No set: the aura belongs to every avatar.
        const auto o = outfit(-1, 0, c.level);
        const gdx::Pixmap p = shot([&](mGraphics& g) {
            VipFx::paintBack(g, *o, 0, 0, kFootX, kFootY);
            VipFx::paintFront(g, *o, 0, 0, kFootX, kFootY);
        });
        int drawn = 0, foreign = 0;
        bool main = false;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint32_t rgb = p.getPixel(x, y) >> 8;
                if (near(rgb, kBackground)) continue;
                ++drawn;
                if (!c.drawn) continue;
                const auto& pal = VipFx::AURA[size_t(c.level - 1)];
                main = main || near(rgb, pal[1]);
                if (!near(rgb, pal[0]) && !near(rgb, pal[1]) && !near(rgb, pal[2])) ++foreign;
            }
        if (!c.drawn) {
            EXPECT_EQ(drawn, 0);
            continue;
        }
        EXPECT_GT(drawn, 40);
        EXPECT_TRUE(main);
        EXPECT_EQ(foreign, 0) << "only the palette of the level, without a base pack to glow";
    }
    const auto& three = VipFx::AURA[2];
    EXPECT_EQ(three[0], 0x1050C0);
    EXPECT_EQ(three[1], 0x48A8FF);
    EXPECT_EQ(three[2], 0xE0F6FF);
}

TEST_F(VipAvatarTest, TheSpiralPointOnTheNearSideIsDrawnInFrontAndItsTwinOnTheFarSideBehind) {
    // Mid-height (j = 14 of 29) the two strands are half a turn apart: choose the clock so that the
    // first strand's angle there is pi/2, nearest the viewer, and its twin's farthest behind.
    const auto o = outfit(-1, 0, 3);
    const float u = 14.0f / 29.0f;
    const float pi = VipFx::TAU / 2;
    const float base = VipFx::TAU * 1.25f * u;
    float t = (pi / 2 - base) / (VipFx::TAU * 0.85f);
    while (t < 5) t += 1 / 0.85f;
    setClock(*o, t);
    t = VipFx::clockOf(*o);
    const float H = 25 + 4;  // class 0's head top, no hat
    const auto pointOf = [&](int k) {
        const float a = VipFx::TAU * 0.85f * t + base + float(k) * pi;
        const float r = 14 - 5 * u;
        return std::pair{int(std::lround(kFootX + r * std::cos(a))),
                         int(std::lround(kFootY - u * H + 3 * std::sin(a)))};
    };
    const auto [nx, ny] = pointOf(0);
    const auto [fx, fy] = pointOf(1);
    ASSERT_EQ(nx, fx);
    ASSERT_EQ(ny - fy, 6) << "the near twin below the centre line, the far one above";
    const gdx::Pixmap back = shot([&](mGraphics& g) { VipFx::aura(g, *o, 0, kFootX, kFootY, false); });
    const gdx::Pixmap front = shot([&](mGraphics& g) { VipFx::aura(g, *o, 0, kFootX, kFootY, true); });
    const auto palette = [](uint32_t rgb) {
        const auto& pal = VipFx::AURA[2];
        return near(rgb, pal[0]) || near(rgb, pal[1]) || near(rgb, pal[2]);
    };
    EXPECT_TRUE(palette(front.getPixel(nx, ny) >> 8));
    EXPECT_FALSE(palette(back.getPixel(nx, ny) >> 8));
    EXPECT_TRUE(palette(back.getPixel(fx, fy) >> 8));
    EXPECT_FALSE(palette(front.getPixel(fx, fy) >> 8));
}

// ---- A set's elements for both facings ----

// A pack of the named elements, each one 6 x 4 frame of its own colour, with a pose row for class 0
// whose offsets all differ.
Bytes elementPack(const std::vector<std::pair<std::string, uint32_t>>& elements) {
    vk2test::PngSpec s;
    s.width = int(elements.size()) * 6;
    s.height = 4;
    for (int y = 0; y < 4; ++y)
        for (const auto& [name, rgb] : elements)
            for (int x = 0; x < 6; ++x)
                s.rows.insert(s.rows.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0xFF});
    std::string el = "{";
    for (size_t i = 0; i < elements.size(); ++i) {
        // Pivots off the frame's centre, so that a flip that ignores the pivot shows.
        el +=
            (i ? ",\"" : "\"") + elements[i].first + "\":{\"f\":[[" + std::to_string(i * 6) + ",0,6,4,1,3]]}";
    }
    el += "}";
    std::string pose = "[[";
    for (int f = 0; f < 6; ++f) pose += std::string(f ? "," : "") + "[3,-20,0,1,5,-12,1,-9,-6,0,1]";
    pose += "]]";
    const std::string json = "{\"A\":1,\"el\":" + el + ",\"p\":{\"pose\":" + pose +
                             ",\"wing\":{\"ox\":4,\"amp\":0,\"far\":1,\"tint\":\"FFFFFF\"},"
                             "\"pet\":{\"ox\":-20,\"oy\":3,\"bob\":0}}}";
    return vpk(json, vk2test::buildPng(s));
}

TEST_F(VipAvatarTest, BothFacingsPlaceEveryElementSymmetricallyAboutTheFeet) {
    const std::vector<std::pair<std::string, uint32_t>> elements = {
        {"wing", 0xFF0000}, {"cape", 0x00FF00}, {"weapon", 0x0000FF}, {"armor", 0xFFFF00},
        {"helm", 0xFF00FF}, {"head", 0x00FFFF}, {"pet", 0xFF8000}};
    for (const auto& e : elements) {
        SCOPED_TRACE(e.first);
        // One element at a time, so that none hides another.
        GameStatics::resetAll();
        GameService::gI()->setSession(&session);
        install(5, elementPack({e}));
        const auto o = outfit(5);
        const auto centroid = [&](int look) {
            const gdx::Pixmap p = shot([&](mGraphics& g) {
                VipFx::paintBack(g, *o, look, 0, kFootX, kFootY);
                VipFx::paintFront(g, *o, look, 0, kFootX, kFootY);
            });
            double sx = 0, sy = 0;
            int n = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if (near(p.getPixel(x, y) >> 8, int32_t(e.second))) {
                        sx += x + 0.5;
                        sy += y + 0.5;
                        ++n;
                    }
            return std::tuple{n, n ? sx / n : 0.0, n ? sy / n : 0.0};
        };
        const auto [n0, x0, y0] = centroid(0);
        const auto [n2, x2, y2] = centroid(2);
        ASSERT_GT(n0, 0);
        // Within a few pixels of rasterisation: the wings are turned.
        EXPECT_NEAR(n0, n2, 0.1 * n0);
        EXPECT_NEAR(x0 - kFootX, kFootX - x2, 0.75);
        EXPECT_NEAR(y0, y2, 0.75);
        EXPECT_GT(std::abs(x0 - kFootX), 0.9) << "the element sits off the feet's line";
    }
}

TEST_F(VipAvatarTest, TheHeadElementFloatsOneUnitBehindTheFaceWithoutAHatToSitOn) {
    const auto o = outfit(-1);
    struct Case {
        int look;
        float x;
    };
    for (const Case c : {Case{0, kFootX - 1.0f}, Case{2, kFootX + 1.0f}})
        EXPECT_EQ(VipFx::headX(*o, 0, kFootX, c.look), c.x) << c.look;
    // With a hat frame the element follows the hat picture's centre.
    o->equips[1]->w = {10};
    o->equips[1]->h = {8};
    o->equips[1]->dx = {-2};
    o->equips[1]->dy = {-45};
    EXPECT_EQ(VipFx::headX(*o, 0, kFootX, 0), kFootX - 12 + 18 - 2 + 5.0f);
    EXPECT_EQ(VipFx::headX(*o, 0, kFootX, 2), kFootX + 12 - 18 + 2 - 5.0f);
    // The hat's top (24-unit cell) is above the class's head top of 25, so it wins; a lower one
    // does not.
    EXPECT_EQ(VipFx::headTop(*o, 0, kFootY), float(kFootY - 24 - 45 + 40));
    o->equips[1]->dy = {-10};
    EXPECT_EQ(VipFx::headTop(*o, 0, kFootY), float(kFootY - 25));
}

// ---- Costume rows ----

// A costume for class 2 only: the gun row of every frame and an empty hat row; a 24 x 12 picture
// of one colour.
constexpr uint32_t kCostume = 0x20E040;
Bytes costumePack() {
    std::string frames;
    for (int f = 0; f < 6; ++f) frames += std::string(f ? "," : "") + "[0,0,10,6,-4,-20]";
    const std::string row = "[[" + frames + "],[]]";
    const std::string json = R"({"el":{"e":{"f":[[0,0,4,4,2,2]]}},"cos":[[],[],)" + row + "]}";
    return vpk(json, png(4, 4, 0x3366CC), png(24, 12, kCostume));
}

TEST_F(VipAvatarTest, CostumeRowsReplaceHideOrLeaveEachOutfitPiece) {
    install(7, costumePack());
    struct Case {
        const char* what;
        int8_t glass;
        int32_t slot;
        int32_t look;
        int32_t frame;
        bool replaced;
        int left;  // first column of the picture, or -1 when nothing is drawn
    };
    // Class 2's cell is 24 wide and 24 high: the picture's top is at y - 24 + dy + 40.
    const Case cases[] = {
        {"a class without a row shows its own outfit", 5, 0, 0, 0, false, -1},
        {"the gun row draws the costume", 2, 0, 0, 0, true, kFootX - 12 + -4 + 18},
        {"mirrored, its right edge mirrors the left", 2, 0, 2, 0, true, kFootX + 12 - -4 - 18 - 10},
        {"any other facing draws nothing, the piece hidden", 2, 0, 1, 0, true, -1},
        {"an empty hat row hides the hat", 2, 1, 0, 0, true, -1},
        {"a part past the rows hides the piece", 2, 3, 0, 0, true, -1},
        {"a frame past the row's frames hides the piece", 2, 0, 0, 6, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto o = outfit(7, c.glass);
        bool replaced = false;
        const gdx::Pixmap p = shot(
            [&](mGraphics& g) { replaced = VipFx::part(g, *o, c.slot, c.look, c.frame, kFootX, kFootY); });
        EXPECT_EQ(replaced, c.replaced);
        int first = -1, count = 0;
        const int top = kFootY - 24 - 20 + 40;
        for (int x = 0; x < kSize; ++x)
            if (near(p.getPixel(x, top) >> 8, int32_t(kCostume))) {
                if (first < 0) first = x;
                ++count;
            }
        EXPECT_EQ(first, c.left);
        EXPECT_EQ(count, c.left < 0 ? 0 : 10);
        if (c.left >= 0) {
            EXPECT_FALSE(near(p.getPixel(c.left, top - 1) >> 8, int32_t(kCostume)));
        }
    }
}

// A costume rectangle that does not lie inside the costume image is not drawn (the piece stays
// hidden); neither is it handed to the renderer, which would be asked for gigabytes.
TEST_F(VipAvatarTest, CostumeRectanglesOutsideTheImageDrawNothing) {
    // The 24 x 12 costume; frame f of class 2's gun row holds rectangle f.
    const std::string rects[] = {"[-20000,-20000,30000,30000,0,0]",
                                 "[0,0,25,6,0,0]",
                                 "[0,0,10,13,0,0]",
                                 "[20,0,5,6,0,0]",
                                 "[0,0,0,6,0,0]",
                                 "[-1,0,10,6,0,0]"};
    std::string frames;
    for (const auto& r : rects) frames += (frames.empty() ? "" : ",") + r;
    install(7, vpk(R"({"cos":[[],[],[[)" + frames + "]]]}", png(4, 4, 0x3366CC), png(24, 12, kCostume)));
    const auto o = outfit(7, 2);
    for (int frame = 0; frame < 6; ++frame) {
        for (int look : {0, 2}) {
            SCOPED_TRACE(rects[frame] + " look " + std::to_string(look));
            bool replaced = false;
            const gdx::Pixmap p =
                shot([&](mGraphics& g) { replaced = VipFx::part(g, *o, 0, look, frame, kFootX, kFootY); });
            EXPECT_TRUE(replaced);
            int drawn = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) drawn += near(p.getPixel(x, y) >> 8, int32_t(kCostume));
            EXPECT_EQ(drawn, 0);
        }
    }
}

// Pose scales out of all proportion (a million, past the float range, negative) leave their
// elements out instead of drawing them across the screen.
TEST_F(VipAvatarTest, PoseScalesOutOfAllProportionDrawNothing) {
    const std::string row = "[0,-10,0,1e39, 0,-8,1e6, 0,-6,0,-1e6]";
    std::string frames;
    for (int f = 0; f < 6; ++f) frames += (f ? "," : "") + row;
    const std::string json = R"({"el":{"armor":{"f":[[0,0,4,4,2,2]]},"helm":{"f":[[0,0,4,4,2,2]]},)"
                             R"("cape":{"f":[[0,0,4,4,2,2]]},"weapon":{"f":[[0,0,4,4,2,2]]}},)"
                             R"("p":{"pose":[[)" +
                             frames + "]]}}";
    install(6, vpk(json, png(4, 4, 0x3366CC)));
    const auto o = outfit(6);
    for (int look : {0, 2}) {
        const gdx::Pixmap p = shot([&](mGraphics& g) {
            VipFx::paintBack(g, *o, look, 0, kFootX, kFootY);
            VipFx::paintFront(g, *o, look, 0, kFootX, kFootY);
        });
        int drawn = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) drawn += near(p.getPixel(x, y) >> 8, 0x3366CC);
        EXPECT_EQ(drawn, 0) << look;
    }
}

// The base pack's head heights are read whole, each a number within 0 to 64, before any is used:
// a list with one bad entry leaves every height as it was, and the aura drawn from the heights
// stays on the screen.
TEST_F(VipAvatarTest, HeadHeightsAreTakenWholeOrNotAtAll) {
    const std::array<float, 10> initial = VipFx::hgt;
    const auto list = [](const std::string& entry, size_t at) {
        std::string text;
        for (size_t c = 0; c < 11; ++c)
            text += std::string(c ? "," : "") + (c == at ? entry : std::to_string(30 + c));
        return text;
    };
    struct Case {
        const char* name;
        std::string hgt;
        bool taken;
    };
    const Case cases[] = {
        {"all in range", list("30", 0), true},
        {"64 is the highest", list("64", 3), true},
        {"past the float range", list("1e39", 0), false},
        {"above 64", list("65", 3), false},
        {"below 0", list("-3", 9), false},
        {"not a number", list("\"x\"", 5), false},
        {"a list", list("[1]", 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VipFx::reset();
        const std::string base = R"({"el":{"dot":{"f":[[0,0,4,4,2,2]]}},"p":{"hgt":[)" + c.hgt + "]}}";
        codec::DataInputStream in(index(vpk(base, png(4, 4, 0xFFFFFF)), {}, {}));
        VipFx::readIndex(in);
        screen.frame();
        ASSERT_TRUE(VipFx::base);
        if (c.taken) {
            EXPECT_EQ(VipFx::hgt[0], 30);
            EXPECT_EQ(VipFx::hgt[9], 39);
        } else {
            EXPECT_EQ(VipFx::hgt, initial);
        }
        const auto o = outfit(-1, 0, 3);
        const gdx::Pixmap p = shot([&](mGraphics& g) {
            VipFx::paintBack(g, *o, 0, 0, kFootX, kFootY);
            VipFx::paintFront(g, *o, 0, 0, kFootX, kFootY);
        });
        int drawn = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) drawn += !near(p.getPixel(x, y) >> 8, kBackground);
        EXPECT_GT(drawn, 40) << "the aura shows";
    }
}

// ---- Skin packs ----

TEST_F(VipAvatarTest, ASkinSetDrawsEveryPartItselfAndNoneOfTheEffectLayers) {
    // Class 0's gun, frame 0: the whole red 8 x 8 atlas; every other entry empty.
    std::vector<int16_t> table(10 * 252, 0);
    const std::array<int16_t, 6> gun = {0, 0, 8, 8, 0, 0};
    std::copy(gun.begin(), gun.end(), table.begin());
    install(4, skr({{0, partTable(table)}, {1, png(8, 8, 0xFF0000)}}));
    ASSERT_TRUE(VipFx::packs[4]->skin);
    const auto o = outfit(4);
    const auto reds = [](const gdx::Pixmap& p) {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) n += near(p.getPixel(x, y) >> 8, 0xFF0000) ? 1 : 0;
        return n;
    };
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        bool replaced = false;
        const gdx::Pixmap p =
            shot([&](mGraphics& g) { replaced = VipFx::part(g, *o, slot, 0, 0, kFootX, kFootY); });
        EXPECT_TRUE(replaced) << "the outfit's own picture is not drawn";
        EXPECT_EQ(reds(p) > 0, slot == 0);
    }
    // A skin without layers draws nothing around the avatar.
    const gdx::Pixmap around = shot([&](mGraphics& g) {
        VipFx::paintBack(g, *o, 0, 0, kFootX, kFootY);
        VipFx::paintFront(g, *o, 0, 0, kFootX, kFootY);
    });
    EXPECT_EQ(reds(around), 0);
}

// ---- Fetching ----

TEST_F(VipAvatarTest, OnlyTheLayersBehindTheBodyAskForTheSetsPack) {
    const Bytes pack = vpk(kFourFrames, png(16, 4, 0x3366CC));
    codec::DataInputStream in(index({}, {}, {{9, VipFx::crc(pack)}}));
    VipFx::readIndex(in);
    const auto o = outfit(9, 0, 2);
    shot([&](mGraphics& g) {
        VipFx::paintFront(g, *o, 0, 0, kFootX, kFootY);
        for (int slot = 0; slot < 5; ++slot) EXPECT_FALSE(VipFx::part(g, *o, slot, 0, 0, kFootX, kFootY));
    });
    EXPECT_EQ(requests(), std::vector<int>{});
    EXPECT_EQ(VipFx::askedAt[9], 0);
    shot([&](mGraphics& g) { VipFx::paintBack(g, *o, 0, 0, kFootX, kFootY); });
    EXPECT_EQ(requests(), std::vector<int>{9});
}

}  // namespace
