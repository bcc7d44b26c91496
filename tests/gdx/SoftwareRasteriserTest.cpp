// The platform layer's own drawing on a software surface makes SDL's pictures: the same textured
// triangles (turned, scaled up and down, mirrored, tinted, translucent, added, modulated, cut by the
// surface's edges and by the clip) and the same flipped, turned and scaled copies, pixel for pixel
// against SDL's software renderer drawing the same on a twin surface; and what it cannot draw by
// SDL's rules it leaves untouched for the renderer. Shapes kept and drawn together in bands on
// several threads make the picture they make drawn one by one.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gdx/BandWorkers.h"
#include "gdx/DrawList.h"
#include "gdx/Pixmap.h"
#include "gdx/SoftwareRasteriser.h"

using gdx::BandWorkers;
using gdx::DrawVertex;
using gdx::Pixmap;
using gdx::SoftwareRasteriser;

namespace {

constexpr int kW = 48, kH = 40;

// A 13 x 9 sheet of distinct colours whose alpha runs through 0, 255 and values between.
Pixmap sheet() {
    Pixmap p(13, 9);
    uint8_t* px = p.getPixels();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x, px += 4) {
            px[0] = uint8_t(20 * x + 3), px[1] = uint8_t(28 * y + 5), px[2] = uint8_t((x * y * 7) % 256);
            px[3] = (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 255 : uint8_t(40 * x + 13 * y);
        }
    return p;
}

// Where the sprite goes: its centre, turn (degrees clockwise on screen), scale (negative mirrors),
// the part of the sheet, the tint and the blend mode.
struct Sprite {
    const char* what;
    float cx, cy, degrees, scaleX, scaleY;
    SDL_Rect part;
    SDL_Color tint;
    SDL_BlendMode blend;
    bool clipped = false;  // drawn inside a clip rectangle
};

// A surface pair: SDL draws on one, the rasteriser on the other, both over the same background.
class Twin {
public:
    explicit Twin(int format = SDL_PIXELFORMAT_RGBA32) {
        for (SDL_Surface*& s : surfaces) {
            s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                        (uint32_t(x * 37 + y * 101) * 2654435761u);
        }
        renderer = SDL_CreateSoftwareRenderer(surfaces[0]);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    texels.getWidth(), texels.getHeight());
        SDL_UpdateTexture(texture, nullptr, texels.getPixels(), texels.getWidth() * 4);
    }
    ~Twin() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    }
    Twin(const Twin&) = delete;
    Twin& operator=(const Twin&) = delete;

    static constexpr SDL_Rect kClip{7, 5, 30, 26};

    void clipBoth(const Sprite& s) {
        SDL_RenderSetClipRect(renderer, s.clipped ? &kClip : nullptr);
        ASSERT_TRUE(raster.setTarget(surfaces[1], s.clipped ? &kClip : nullptr));
    }
    // Puts back what SDL drew outside the clip rectangle from `untouched`.
    void cutSdlsPicture(const Twin& untouched) {
        SDL_Surface* s = surfaces[0];
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (x < kClip.x || y < kClip.y || x >= kClip.x + kClip.w || y >= kClip.y + kClip.h)
                    static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = untouched.pixel(0, x, y);
    }

    // Pixels whose channels differ by more than `tolerance`, as "x,y sdl=... ours=..." lines.
    std::vector<std::string> differences(int tolerance) const {
        std::vector<std::string> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t a = pixel(0, x, y), b = pixel(1, x, y);
                int worst = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
                if (worst > tolerance) {
                    char line[80];
                    std::snprintf(line, sizeof line, "%d,%d sdl=%08x ours=%08x", x, y, a, b);
                    out.push_back(line);
                }
            }
        return out;
    }
    // Pixels the draw changed on SDL's surface (so that a case cannot pass by drawing nothing).
    int changedBySdl(const Twin& untouched) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += pixel(0, x, y) != untouched.pixel(0, x, y);
        return n;
    }
    uint32_t pixel(int which, int x, int y) const {
        const SDL_Surface* s = surfaces[which];
        return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
    }

    Pixmap texels = sheet();
    SDL_Surface* surfaces[2] = {nullptr, nullptr};
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SoftwareRasteriser raster;
};

// The sprite's quad as the sprite batch hands it over: corners 1 to 4 of the part turned and
// scaled about its centre, texture coordinates at the part's edges, in two triangles.
std::vector<DrawVertex> quad(const Sprite& s, const Pixmap& texels) {
    const float hw = float(s.part.w) * s.scaleX / 2, hh = float(s.part.h) * s.scaleY / 2;
    const double r = s.degrees * 3.14159265358979323846 / 180;
    const float c = float(std::cos(r)), n = float(std::sin(r));
    const float lx[4] = {-hw, -hw, hw, hw}, ly[4] = {-hh, hh, hh, -hh};
    const float tw = float(texels.getWidth()), th = float(texels.getHeight());
    const float u = float(s.part.x) / tw, u2 = float(s.part.x + s.part.w) / tw;
    const float v = float(s.part.y) / th, v2 = float(s.part.y + s.part.h) / th;
    const float us[4] = {u, u, u2, u2}, vs[4] = {v, v2, v2, v};
    std::vector<DrawVertex> out;
    for (int i = 0; i < 4; ++i)
        out.push_back({s.cx + c * lx[i] - n * ly[i], s.cy + n * lx[i] + c * ly[i], s.tint.r, s.tint.g,
                       s.tint.b, s.tint.a, us[i], vs[i]});
    return out;
}

const int kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

TEST(SoftwareRasteriserTest, TrianglesMatchSdlPixelForPixel) {
    const SDL_Color white{255, 255, 255, 255}, amber{230, 140, 40, 255}, faint{255, 255, 255, 110},
        ember{250, 90, 30, 170};
    const Sprite cases[] = {
        {"turned 37 degrees", 20.3f, 18.6f, 37, 1, 1, {0, 0, 13, 9}, white, SDL_BLENDMODE_BLEND},
        {"scaled up, part of the sheet, tinted",
         24.5f,
         20.2f,
         37,
         3.3f,
         2.6f,
         {2, 1, 7, 6},
         amber,
         SDL_BLENDMODE_BLEND},
        {"scaled down, translucent",
         15.1f,
         12.9f,
         123,
         0.6f,
         0.7f,
         {0, 0, 13, 9},
         faint,
         SDL_BLENDMODE_BLEND},
        {"mirrored, added", 26.7f, 19.4f, 37, -2, 2, {0, 0, 13, 9}, ember, SDL_BLENDMODE_ADD},
        {"stretched, modulated", 22, 21, 250, 2, 0.7f, {1, 2, 11, 6}, amber, SDL_BLENDMODE_MOD},
        {"unblended", 21.8f, 17.3f, 301, 1.5f, 1.5f, {0, 0, 13, 9}, ember, SDL_BLENDMODE_NONE},
        {"across the top-left corner", 1.4f, 0.7f, 37, 3, 3, {0, 0, 13, 9}, white, SDL_BLENDMODE_BLEND},
        {"across the bottom-right corner",
         46.2f,
         38.9f,
         200,
         3,
         3,
         {0, 0, 13, 9},
         ember,
         SDL_BLENDMODE_BLEND},
        {"cut by the clip", 22.5f, 19.5f, 37, 3.5f, 3.5f, {0, 0, 13, 9}, amber, SDL_BLENDMODE_BLEND, true},
        {"a thin sliver", 20.4f, 19.6f, 71, 5, 0.8f, {3, 3, 6, 1}, white, SDL_BLENDMODE_BLEND},
    };
    for (const Sprite& s : cases) {
        SCOPED_TRACE(s.what);
        Twin twin, untouched;
        twin.clipBoth(s);
        const std::vector<DrawVertex> v = quad(s, twin.texels);
        SDL_SetTextureBlendMode(twin.texture, s.blend);
        ASSERT_EQ(SDL_RenderGeometry(twin.renderer, twin.texture,
                                     reinterpret_cast<const SDL_Vertex*>(v.data()), 4, kQuadIndices, 6),
                  0);
        SDL_RenderFlush(twin.renderer);
        ASSERT_TRUE(twin.raster.triangles(twin.texels, v.data(), 4, kQuadIndices, 6, s.blend));
        EXPECT_GT(twin.changedBySdl(untouched), 0);
        const std::vector<std::string> diff = twin.differences(0);
        EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ, the first " << diff.front();
    }
}

TEST(SoftwareRasteriserTest, CopiesMatchSdlsFlippedTurnedAndScaledCopiesSharpAndSmooth) {
    const SDL_Color white{255, 255, 255, 255}, amber{230, 140, 40, 255}, faint{255, 255, 255, 110};
    const auto blend = SDL_BLENDMODE_BLEND;
    struct Copy {
        const char* what;
        SDL_Rect dst;  // the cells covered
        bool turned;
        int flip;
        SDL_Color tint;
        SDL_BlendMode blend;
        bool clipped;
    };
    const Copy cases[] = {
        {"scaled up 2.5", {4, 3, 33, 22}, false, SDL_FLIP_NONE, white, blend, false},
        {"scaled down, tinted", {10, 8, 8, 6}, false, SDL_FLIP_NONE, amber, blend, false},
        {"mirrored", {5, 6, 20, 11}, false, SDL_FLIP_HORIZONTAL, white, blend, false},
        {"upside down, translucent", {5, 6, 26, 18}, false, SDL_FLIP_VERTICAL, faint, blend, false},
        {"both flips", {9, 4, 17, 23}, false, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, amber, blend, false},
        {"a quarter turn", {6, 2, 19, 28}, true, SDL_FLIP_NONE, white, blend, false},
        {"a quarter turn, mirrored", {6, 2, 14, 20}, true, SDL_FLIP_HORIZONTAL, amber, blend, false},
        {"a quarter turn, flipped", {6, 2, 9, 13}, true, SDL_FLIP_VERTICAL, faint, blend, false},
        {"a quarter turn, both flips",
         {6, 2, 23, 31},
         true,
         SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
         white,
         blend,
         false},
        {"across the edges", {-7, 25, 40, 30}, false, SDL_FLIP_HORIZONTAL, amber, blend, false},
        {"cut by the clip", {2, 1, 44, 37}, true, SDL_FLIP_NONE, white, blend, true},
        {"cut by the clip, mirrored", {2, 1, 44, 37}, false, SDL_FLIP_HORIZONTAL, amber, blend, true},
        {"cut by the clip, upright", {2, 1, 44, 37}, false, SDL_FLIP_NONE, amber, blend, true},
        {"scaled by fractions, across the right edge",
         {27, 10, 29, 17},
         false,
         SDL_FLIP_NONE,
         faint,
         blend,
         false},
        {"added", {3, 3, 30, 30}, false, SDL_FLIP_NONE, amber, SDL_BLENDMODE_ADD, false},
        {"modulated", {3, 3, 30, 30}, false, SDL_FLIP_VERTICAL, amber, SDL_BLENDMODE_MOD, false},
        {"unblended", {3, 3, 30, 30}, true, SDL_FLIP_NONE, white, SDL_BLENDMODE_NONE, false},
    };
    const SDL_Rect parts[] = {{0, 0, 13, 9}, {2, 1, 9, 7}};
    for (const SDL_ScaleMode filter : {SDL_ScaleModeNearest, SDL_ScaleModeLinear})
        for (const Copy& c : cases)
            for (const SDL_Rect& part : parts) {
                SCOPED_TRACE(std::string(c.what) +
                             (part.w == 13 ? ", the whole sheet" : ", part of the sheet") +
                             (filter == SDL_ScaleModeLinear ? ", smooth" : ", sharp"));
                Twin twin, untouched;
                SDL_SetTextureScaleMode(twin.texture, filter);
                // SDL scales an upright copy cut by the clip rectangle to what the clip leaves of it,
                // squeezing the picture; this layer keeps the picture in place, as SDL keeps its
                // flipped and turned copies. The reference is then SDL's whole picture, cut.
                const bool cutAfter = c.clipped && !c.turned && c.flip == SDL_FLIP_NONE;
                Sprite clip{};
                clip.clipped = c.clipped;
                twin.clipBoth(clip);
                if (cutAfter) SDL_RenderSetClipRect(twin.renderer, nullptr);
                const SDL_Color t = c.tint;
                SDL_SetTextureBlendMode(twin.texture, c.blend);
                SDL_SetTextureColorMod(twin.texture, t.r, t.g, t.b);
                SDL_SetTextureAlphaMod(twin.texture, t.a);
                // As the sprite batch asks SDL: a turned copy laid at the corner with its sides
                // swapped and turned about (w/2, w/2), which lands it on the cells.
                const float w = float(c.dst.w), h = float(c.dst.h);
                const SDL_FRect dst = c.turned ? SDL_FRect{float(c.dst.x), float(c.dst.y), h, w}
                                               : SDL_FRect{float(c.dst.x), float(c.dst.y), w, h};
                const SDL_FPoint centre = c.turned ? SDL_FPoint{w / 2, w / 2} : SDL_FPoint{w / 2, h / 2};
                ASSERT_EQ(SDL_RenderCopyExF(twin.renderer, twin.texture, &part, &dst, c.turned ? 90 : 0,
                                            &centre, SDL_RendererFlip(c.flip)),
                          0);
                SDL_RenderFlush(twin.renderer);
                if (cutAfter) twin.cutSdlsPicture(untouched);
                ASSERT_TRUE(twin.raster.copy(twin.texels, part, c.dst, c.turned, c.flip, t.r, t.g, t.b, t.a,
                                             c.blend, filter == SDL_ScaleModeLinear));
                EXPECT_GT(twin.changedBySdl(untouched), 0);
                // SDL blends a flipped or turned copy, and a smooth one, with its faster sums (shifts by
                // 8 bits in place of divisions by 255), which round up to two steps apart; the same
                // texels either way.
                const std::vector<std::string> diff = twin.differences(2);
                EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ, the first " << diff.front();
            }
}

TEST(SoftwareRasteriserTest, SmoothCopiesMixTheTexelsAsSdlsLinearScalerDoes) {
    // Unblended and untinted, a smooth copy is the scaler's picture itself: compared byte for byte
    // with SDL's linear scaler on the same texels.
    struct Case {
        const char* what;
        SDL_Rect part;
        int w, h;
    };
    const Case cases[] = {
        {"scaled up by 2.5", {0, 0, 13, 9}, 33, 22},
        {"scaled up by a little", {0, 0, 13, 9}, 14, 10},
        {"scaled up far", {4, 3, 2, 2}, 40, 37},
        {"scaled down", {0, 0, 13, 9}, 5, 4},
        {"scaled down to a sliver", {0, 0, 13, 9}, 2, 1},
        {"one texel wide", {6, 0, 1, 9}, 6, 20},
        {"unscaled", {2, 1, 9, 7}, 9, 7},
        {"wider, lower", {1, 2, 11, 6}, 30, 4},
    };
    Pixmap texels = sheet();
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(texels.getPixels(), texels.getWidth(), texels.getHeight(), 32,
                                           texels.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    SoftwareRasteriser raster;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect part = c.part;
        ASSERT_EQ(SDL_SoftStretchLinear(from, &part, sdl, nullptr), 0);
        ASSERT_TRUE(raster.setTarget(ours, nullptr));
        ASSERT_TRUE(raster.copy(texels, c.part, SDL_Rect{0, 0, c.w, c.h}, false, SDL_FLIP_NONE, 255, 255, 255,
                                255, SDL_BLENDMODE_NONE, true));
        int differ = 0;
        for (int y = 0; y < c.h; ++y)
            differ +=
                std::memcmp(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch,
                            static_cast<uint8_t*>(ours->pixels) + y * ours->pitch, size_t(c.w) * 4) != 0;
        EXPECT_EQ(differ, 0) << "rows differ";
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(ours);
    }
    SDL_FreeSurface(from);
}

TEST(SoftwareRasteriserTest, DrawsOnTheChannelsOfASurfaceWithoutAlpha) {
    // A window's surface is often 32-bit RGB without alpha.
    Twin twin(SDL_PIXELFORMAT_RGB888);
    const Sprite s{"on RGB",           22.5f, 19.5f, 37, 2.5f, 2.5f, {0, 0, 13, 9}, {230, 140, 40, 200},
                   SDL_BLENDMODE_BLEND};
    twin.clipBoth(s);
    const std::vector<DrawVertex> v = quad(s, twin.texels);
    SDL_SetTextureBlendMode(twin.texture, s.blend);
    SDL_RenderGeometry(twin.renderer, twin.texture, reinterpret_cast<const SDL_Vertex*>(v.data()), 4,
                       kQuadIndices, 6);
    SDL_RenderFlush(twin.renderer);
    ASSERT_TRUE(twin.raster.triangles(twin.texels, v.data(), 4, kQuadIndices, 6, s.blend));
    // The unused byte is not compared: SDL leaves it as the format has it.
    std::vector<std::string> diff;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((twin.pixel(0, x, y) & 0xFFFFFF) != (twin.pixel(1, x, y) & 0xFFFFFF))
                diff.push_back(std::to_string(x));
    EXPECT_TRUE(diff.empty());
}

TEST(SoftwareRasteriserTest, WhatItCannotDrawItLeavesUntouched) {
    Twin twin, untouched;
    const Sprite s{"", 22.5f, 19.5f, 37, 2, 2, {0, 0, 13, 9}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND};
    ASSERT_TRUE(twin.raster.setTarget(twin.surfaces[1], nullptr));
    const std::vector<DrawVertex> good = quad(s, twin.texels);
    struct Case {
        const char* what;
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
        int blend;
    };
    std::vector<DrawVertex> outside = good, far = good, twoColours = good;
    outside[2].u = 1.5f;  // a texel beyond the image
    far[3].x = 1e6f;      // a corner beyond the sums' range
    twoColours[1].g = 0;  // corners of different colours
    const std::vector<int> quadIndices(std::begin(kQuadIndices), std::end(kQuadIndices));
    const Case cases[] = {
        {"a blend mode it does not know", good, quadIndices, SDL_BLENDMODE_MUL},
        {"a texel outside the image", outside, quadIndices, SDL_BLENDMODE_BLEND},
        {"a far corner", far, quadIndices, SDL_BLENDMODE_BLEND},
        {"corners of different colours", twoColours, quadIndices, SDL_BLENDMODE_BLEND},
        {"an index beyond the vertices", good, {0, 1, 2, 2, 3, 4}, SDL_BLENDMODE_BLEND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(twin.raster.triangles(twin.texels, c.vertices.data(), int(c.vertices.size()),
                                           c.indices.data(), int(c.indices.size()), c.blend));
    }
    EXPECT_FALSE(twin.raster.copy(twin.texels, SDL_Rect{5, 5, 10, 5}, SDL_Rect{0, 0, 8, 8}, false, 0, 255,
                                  255, 255, 255, SDL_BLENDMODE_BLEND));  // a part beyond the sheet
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(twin.pixel(1, x, y), untouched.pixel(1, x, y));

    SDL_Surface* rgb565 = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565);
    EXPECT_FALSE(twin.raster.setTarget(rgb565, nullptr));
    EXPECT_FALSE(twin.raster.triangles(twin.texels, good.data(), 4, kQuadIndices, 6, SDL_BLENDMODE_BLEND));
    SDL_FreeSurface(rgb565);
}

TEST(SoftwareRasteriserTest, ShapesKeptAndDrawnInBandsOnSeveralThreadsMakeThePictureOfOneByOne) {
    // Hundreds of overlapping triangles and copies in every blend mode, sharp and smooth, flipped
    // and turned, some under a clip, over a surface many bands tall; a refused call among them.
    constexpr int kWide = 150, kTall = 420;
    const Pixmap texels = sheet();
    SDL_Surface* surfaces[2];
    for (SDL_Surface*& s : surfaces) {
        s = SDL_CreateRGBSurfaceWithFormat(0, kWide, kTall, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < kTall; ++y)
            for (int x = 0; x < kWide; ++x)
                static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                    uint32_t(x * 37 + y * 101) * 2654435761u;
    }
    const SDL_BlendMode blends[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD,
                                    SDL_BLENDMODE_NONE};
    const SDL_Rect clip{10, 60, 120, 250};
    SoftwareRasteriser oneByOne, kept;
    BandWorkers workers(3);
    uint32_t seed = 99;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (int i = 0; i < 500; ++i) {
        const bool clipped = i % 50 >= 30;
        ASSERT_TRUE(oneByOne.setTarget(surfaces[0], clipped ? &clip : nullptr));
        ASSERT_TRUE(kept.setTarget(surfaces[1], clipped ? &clip : nullptr));
        const auto blend = blends[i % 4 == 3 && i % 3 ? 0 : i % 4];
        const uint8_t r = uint8_t(155 + next(100)), g = uint8_t(155 + next(100)), a = uint8_t(90 + next(166));
        if (i % 3 == 0) {
            const SDL_Rect src{next(4), next(3), 3 + next(7), 3 + next(4)};  // within the 13 x 9 sheet
            const SDL_Rect dst{next(kWide) - 10, next(kTall) - 10, 3 + next(40), 3 + next(40)};
            const bool turned = i % 6 == 0, linear = i % 2 == 0;
            const int flip = next(4);
            ASSERT_TRUE(oneByOne.copy(texels, src, dst, turned, flip, r, g, 255, a, blend, linear));
            ASSERT_TRUE(kept.keepCopy(texels, src, dst, turned, flip, r, g, 255, a, blend, linear));
        } else {
            const Sprite sprite{"",
                                float(next(kWide * 10)) / 10,
                                float(next(kTall * 10)) / 10,
                                float(next(360)),
                                0.5f + float(next(30)) / 10,
                                0.5f + float(next(30)) / 10,
                                {0, 0, 13, 9},
                                SDL_Color{r, g, 255, a},
                                blend};
            const std::vector<DrawVertex> v = quad(sprite, texels);
            ASSERT_TRUE(oneByOne.triangles(texels, v.data(), 4, kQuadIndices, 6, blend));
            ASSERT_TRUE(kept.keepTriangles(texels, v.data(), 4, kQuadIndices, 6, blend));
        }
        if (i == 250) {
            // Refused: nothing of it is kept, and what was kept before stays.
            std::vector<DrawVertex> v =
                quad(Sprite{"", 40, 40, 10, 2, 2, {0, 0, 13, 9}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
                     texels);
            v[3].u = 1.5f;
            EXPECT_FALSE(kept.keepTriangles(texels, v.data(), 4, kQuadIndices, 6, SDL_BLENDMODE_BLEND));
            EXPECT_TRUE(kept.hasKept());
        }
    }
    ASSERT_TRUE(kept.drawKept(&workers));
    EXPECT_FALSE(kept.hasKept());
    int differing = 0, changed = 0;
    for (int y = 0; y < kTall; ++y)
        for (int x = 0; x < kWide; ++x) {
            const uint32_t want = static_cast<uint32_t*>(surfaces[0]->pixels)[y * surfaces[0]->pitch / 4 + x];
            differing += want != static_cast<uint32_t*>(surfaces[1]->pixels)[y * surfaces[1]->pitch / 4 + x];
            changed += want != uint32_t(x * 37 + y * 101) * 2654435761u;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(changed, kWide * kTall / 2);
    for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
}

}  // namespace
