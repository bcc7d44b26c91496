#include "gdx/RendererProbe.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gdx/DrawList.h"

namespace gdx {

namespace {

// The probe's textures, freed with it.
struct Textures {
    std::vector<SDL_Texture*> all;
    ~Textures() {
        for (SDL_Texture* t : all) SDL_DestroyTexture(t);
    }
    // A w x h texture whose texel (x, y) is rgba(x, y) (0xRRGGBBAA); nullptr when the renderer refuses.
    SDL_Texture* make(SDL_Renderer* renderer, int w, int h, const std::function<uint32_t(int, int)>& rgba) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t == nullptr) return nullptr;
        all.push_back(t);
        std::vector<uint8_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = rgba(x, y);
                uint8_t* p = texels.data() + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
            }
        SDL_UpdateTexture(t, nullptr, texels.data(), w * 4);
        return t;
    }
};

// A disc of radius r in a square of side 2r: opaque inside, clear outside, an edge at half alpha.
uint32_t disc(int x, int y, int r, uint32_t rgb) {
    const int dx = 2 * x + 1 - 2 * r, dy = 2 * y + 1 - 2 * r, d = dx * dx + dy * dy, r2 = 4 * r * r;
    if (d > r2) return 0;
    return rgb << 8 | (d > r2 * 3 / 4 ? 0x80u : 0xFFu);
}

void fill(DrawList& list, SDL_Renderer* r, int x, int y, int w, int h, uint32_t rgba, int blend) {
    DrawCall c;
    c.kind = DrawCall::Kind::Fill;
    c.blend = blend;
    c.r = uint8_t(rgba >> 24), c.g = uint8_t(rgba >> 16), c.b = uint8_t(rgba >> 8), c.a = uint8_t(rgba);
    c.rect[0] = x, c.rect[1] = y, c.rect[2] = w, c.rect[3] = h;
    list.add(r, c);
}

// A 1:1 copy of the rows [sy, sy + sh) of a texture w texels wide to (x, y).
void copy(DrawList& list, SDL_Renderer* r, SDL_Texture* t, int w, int sy, int sh, int x, int y, int blend) {
    DrawCall c;
    c.kind = DrawCall::Kind::Copy;
    c.blend = blend;
    c.texture = t;
    c.rect[0] = 0, c.rect[1] = sy, c.rect[2] = w, c.rect[3] = sh;
    c.dst[0] = x, c.dst[1] = y, c.dst[2] = w, c.dst[3] = sh;
    list.add(r, c);
}

// The calls of one probe frame on a width x height buffer, in the proportions of a busy battle
// frame at 720 x 1280 (about 0.6 million blended and 2.5 million unblended pixels in 500 calls);
// false when a texture cannot be made.
bool buildFrame(DrawList& list, Textures& textures, SDL_Renderer* r, int width, int height) {
    constexpr int kStripW = 216, kStripH = 320, kTileW = 1024, kTileH = 600;
    // Scenery: a clear sky above a jagged skyline, then an opaque band (its lower 55 %).
    SDL_Texture* strip = textures.make(r, kStripW, kStripH, [](int x, int y) {
        const int skyline = 40 + (x * 37 % 100);
        if (y < skyline) return 0u;
        return y < 144 ? 0x20304080u + (uint32_t(x % 3) << 8) + 0x7F : 0x183020FFu + (uint32_t(y % 4) << 16);
    });
    // Terrain: air above a wavy edge and in a hole, ground below.
    SDL_Texture* tile = textures.make(r, kTileW, kTileH, [](int x, int y) {
        const int edge = 60 + (x * 7 % 40), hx = x - 300, hy = y - 160;
        if (y < edge || hx * hx + hy * hy < 60 * 60) return 0u;
        return y - edge < 12 ? 0xE8C070FFu : 0xC8964AFFu;
    });
    SDL_Texture* sprite = textures.make(r, 24, 24, [](int x, int y) { return disc(x, y, 12, 0xD04020); });
    SDL_Texture* streak =
        textures.make(r, 28, 240, [](int x, int y) { return (x + y) % 9 == 0 ? 0xA0C0FF90u : 0u; });
    SDL_Texture* glyph =
        textures.make(r, 12, 16, [](int x, int y) { return (x * y) % 5 < 2 ? 0xFFFFFFFFu : 0u; });
    if (!strip || !tile || !sprite || !streak || !glyph) return false;

    const int none = SDL_BLENDMODE_NONE, blend = SDL_BLENDMODE_BLEND;
    DrawCall clear;
    clear.kind = DrawCall::Kind::Clear;
    list.add(r, clear);
    fill(list, r, 0, 0, width, height, 0x101830FFu, none);
    // Two strips of scenery across the screen, their opaque bands unblended.
    for (int layer = 0; layer < 2; ++layer) {
        const int y = height / 3 + layer * kStripH / 2;
        for (int x = -layer * 100; x < width; x += kStripW) {
            copy(list, r, strip, kStripW, 0, 144, x, y, blend);
            copy(list, r, strip, kStripW, 144, kStripH - 144, x, y + 144, none);
        }
    }
    // The terrain: the rows with air blended, the ground below them not.
    for (int x = -200; x < width; x += kTileW) {
        copy(list, r, tile, kTileW, 0, 220, x, height * 2 / 3, blend);
        copy(list, r, tile, kTileW, 220, kTileH - 220, x, height * 2 / 3 + 220, none);
    }
    // Rain, particles and missiles, text.
    for (int i = 0; i < 20; ++i) copy(list, r, streak, 28, 0, 240, i * 97 % width, i * 131 % height, blend);
    for (int i = 0; i < 260; ++i) copy(list, r, sprite, 24, 0, 24, i * 37 % width, i * 53 % height, blend);
    for (int i = 0; i < 160; ++i) copy(list, r, glyph, 12, 0, 16, 40 + i % 40 * 13, 40 + i / 40 * 20, blend);
    // The head-up display's bars.
    for (int i = 0; i < 30; ++i)
        fill(list, r, i % 3 * 240, height - 200 + i / 3 * 20, 220, 16, 0x30303AA0u, blend);
    return true;
}

}  // namespace

double RendererProbe::fastestFrameMs(SDL_Renderer* renderer, int width, int height, int frames,
                                     double budgetMs) {
    Textures textures;
    DrawList list;
    list.setDeferred(true);
    if (renderer == nullptr || !buildFrame(list, textures, renderer, width, height)) return -1;
    using Clock = std::chrono::steady_clock;
    const auto drawOne = [&] {
        const auto start = Clock::now();
        list.replay(renderer);
        // Reading a pixel back waits until the renderer has drawn everything before it.
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    double spent = drawOne();
    double fastest = -1;
    for (int i = 0; i < frames && (i == 0 || spent < budgetMs); ++i) {
        const double ms = drawOne();
        spent += ms;
        fastest = fastest < 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

}  // namespace gdx
