// VipFx: the drawing primitives, the effect clock and the hash.

#include <cmath>

#include "CLib/mGraphics.h"
#include "gdx/Clock.h"
#include "vipfx/VipFx.h"

int64_t VipFx::t0_ = -1;

namespace {

// Draws a region tinted, unless its place is not a number or it would be drawn larger than
// MAX_DRAWN_SIDE device pixels (the scales come from packs: an "A", a pose scale or a wing scale
// out of all proportion would have the renderer make a copy of gigabytes).
void tinted(mGraphics& g, const gdx::TextureRegion& r, float x, float y, float ox, float oy, float sx,
            float sy, float rotation, bool flip, int32_t colour, float alpha) {
    const float w = float(r.getRegionWidth()) * std::fabs(sx), h = float(r.getRegionHeight()) * std::fabs(sy);
    if (!(w <= VipFx::MAX_DRAWN_SIDE && h <= VipFx::MAX_DRAWN_SIDE)) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(ox) || !std::isfinite(oy) ||
        !std::isfinite(rotation))
        return;
    g.fxDraw(&r, x, y, ox, oy, sx, sy, rotation, flip, float((colour >> 16) & 255) / 255.0f,
             float((colour >> 8) & 255) / 255.0f, float(colour & 255) / 255.0f, alpha);
}

// The first frame of a base-pack sprite, or nullptr.
const VipFx::Elem* baseSprite(const std::string& name) {
    if (!VipFx::base) return nullptr;
    const auto it = VipFx::base->el.find(name);
    if (it == VipFx::base->el.end() || it->second.fr.empty()) return nullptr;
    return &it->second;
}

}  // namespace

int32_t VipFx::frameIndex(int32_t k, int32_t frames) {
    return frames <= 0 ? 0 : ((k % frames) + frames) % frames;
}

void VipFx::sprite(mGraphics& g, const Atlas* atlas, const std::string& name, int32_t frame, float x, float y,
                   float scale, float rotation, bool flip, int32_t colour, float alpha) {
    if (!atlas) return;
    const auto it = atlas->el.find(name);
    if (it == atlas->el.end() || it->second.fr.empty()) return;
    const Elem& e = it->second;
    const size_t k = size_t(frameIndex(frame, int32_t(e.fr.size())));
    const float s = float(mGraphics::zoomLevel) / atlas->A * scale;
    tinted(g, e.fr[k], x, y, e.px[k], e.py[k], s, s, rotation, flip, colour, alpha);
}

void VipFx::dot(mGraphics& g, const std::string& name, float x, float y, float size, float rotation,
                int32_t colour, float alpha) {
    const Elem* e = baseSprite(name);
    if (!e) return;
    const float s = size * float(mGraphics::zoomLevel) / float(e->fr[0].getRegionWidth());
    tinted(g, e->fr[0], x, y, e->px[0], e->py[0], s, s, rotation, false, colour, alpha);
}

void VipFx::stretch(mGraphics& g, const std::string& name, float x, float y, float width, float height,
                    float rotation, int32_t colour, float alpha) {
    const Elem* e = baseSprite(name);
    if (!e) return;
    const float z = float(mGraphics::zoomLevel);
    tinted(g, e->fr[0], x, y, e->px[0], e->py[0], width * z / float(e->fr[0].getRegionWidth()),
           height * z / float(e->fr[0].getRegionHeight()), rotation, false, colour, alpha);
}

void VipFx::glow(mGraphics& g, float x, float y, float radius, int32_t colour, float alpha) {
    dot(g, "dot", x, y, 2 * radius, 0, colour, alpha);
}

float VipFx::now() {
    // The clock starts at the first reading.
    if (t0_ < 0) t0_ = gdx::Clock::current()->monotonicNanos();
    return float(double(gdx::Clock::current()->monotonicNanos() - t0_) / 1e9);
}

float VipFx::hash(int32_t a, int32_t b) {
    uint32_t h = uint32_t(a) * 0x165667B1u + uint32_t(b) * 0x27D4EB2Fu;
    h ^= h >> 13;
    h *= 0x4BF19F61u;
    return float((h & 0xFFFFFFu) ^ (h >> 16)) * (1.0f / 16777216.0f);
}

float VipFx::sin(float radians) {
    return float(std::sin(double(radians)));
}

float VipFx::cos(float radians) {
    return float(std::cos(double(radians)));
}
