// VipFx: the pool of world particles that the battle screen advances and draws once per rendered
// frame, and the drawing of the thirteen particle kinds.
//
// The pool is a fixed set of parallel arrays: adding writes the next free index, and each frame is
// one pass that ages, moves, compacts and draws, so nothing is allocated after start-up (the sprite
// names are swapped, never copied). Particles die of age only; a finished battle's particles age out
// in the next battle's first frames.

#include <algorithm>
#include <cmath>

#include "CLib/mGraphics.h"
#include "codec/Java.h"
#include "vipfx/SkinFx.h"
#include "vipfx/VipFx.h"

std::array<int8_t, VipFx::MAXP> VipFx::kind{};
std::array<float, VipFx::MAXP> VipFx::px{}, VipFx::py{}, VipFx::vx{}, VipFx::vy{}, VipFx::life{},
    VipFx::age{}, VipFx::size{}, VipFx::grow{}, VipFx::rot{}, VipFx::vr{}, VipFx::grav{};
std::array<int32_t, VipFx::MAXP> VipFx::pc{}, VipFx::pc2{};
std::array<std::string, VipFx::MAXP> VipFx::SPR;
int32_t VipFx::np = 0;
float VipFx::lastT = -1;
int32_t VipFx::halo = -1;
java::Random VipFx::rng;

namespace {

constexpr float kDeg = 180.0f / 3.14159265358979f;
constexpr int32_t kWhite = 0xFFFFFF;

// Moves particle r to the free index w (w < r).
void moveParticle(int32_t w, int32_t r) {
    const auto i = size_t(w), j = size_t(r);
    VipFx::kind[i] = VipFx::kind[j];
    VipFx::px[i] = VipFx::px[j];
    VipFx::py[i] = VipFx::py[j];
    VipFx::vx[i] = VipFx::vx[j];
    VipFx::vy[i] = VipFx::vy[j];
    VipFx::life[i] = VipFx::life[j];
    VipFx::age[i] = VipFx::age[j];
    VipFx::size[i] = VipFx::size[j];
    VipFx::grow[i] = VipFx::grow[j];
    VipFx::rot[i] = VipFx::rot[j];
    VipFx::vr[i] = VipFx::vr[j];
    VipFx::grav[i] = VipFx::grav[j];
    VipFx::pc[i] = VipFx::pc[j];
    VipFx::pc2[i] = VipFx::pc2[j];
    VipFx::SPR[i].swap(VipFx::SPR[j]);
}

// Empties the sprite names past the live entries and makes w the count.
void truncateTo(int32_t w) {
    for (int32_t i = w; i < VipFx::np; ++i) VipFx::SPR[size_t(i)].clear();
    VipFx::np = w;
}

// The base sprite a kind-11 or kind-12 particle shows.
const std::string& spriteOf(size_t i) {
    static const std::string dot = "dot";
    return VipFx::SPR[i].empty() ? dot : VipFx::SPR[i];
}

// One crooked bolt of five segments, redrawn with a new jitter twenty times a second.
void drawBolt(mGraphics& g, size_t i, float f, float q) {
    if (java::f2i(30 * VipFx::age[i]) % 3 == 2) return;
    const int32_t seed = java::add(java::f2i(VipFx::vr[i]), java::f2i(20 * VipFx::age[i]));
    const float a = VipFx::rot[i] / kDeg;
    const float ca = VipFx::cos(a), sa = VipFx::sin(a);
    const float len = VipFx::grow[i] * std::min(1.0f, 3 * f + 0.3f);
    float x0 = VipFx::px[i], y0 = VipFx::py[i];
    for (int32_t k = 1; k <= 5; ++k) {
        const float o = k <= 4 ? (2 * VipFx::hash(seed, k) - 1) * 3.5f : 0.0f;
        const float along = len * float(k) / 5;
        const float x1 = VipFx::px[i] + ca * along - o * sa, y1 = VipFx::py[i] + sa * along + o * ca;
        const float d = std::hypot(x1 - x0, y1 - y0);
        const float angle = std::atan2(y1 - y0, x1 - x0) * kDeg;
        VipFx::stretch(g, "line", x0, y0, d + 0.4f, 3.2f, angle, VipFx::pc[i], 0.35f * q);
        VipFx::stretch(g, "line", x0, y0, d + 0.4f, 1.1f, angle, kWhite, 0.95f * q);
        x0 = x1;
        y0 = y1;
    }
}

}  // namespace

void VipFx::add(int32_t k, float x, float y, float dx, float dy, float lifetime, float sz, int32_t colour,
                float gravity, float growth, float rotation, float spin, std::string_view sprite) {
    if (np >= MAXP) return;
    const auto i = size_t(np++);
    kind[i] = int8_t(k);
    px[i] = x;
    py[i] = y;
    vx[i] = dx;
    vy[i] = dy;
    life[i] = lifetime;
    age[i] = 0;
    size[i] = sz;
    grow[i] = growth;
    rot[i] = rotation;
    vr[i] = spin;
    grav[i] = gravity;
    pc[i] = colour;
    pc2[i] = halo;
    SPR[i].assign(sprite);
}

void VipFx::clearWorld() {
    truncateTo(0);
    SkinFx::clearWorld();
}

float VipFx::rnd(float a, float b) {
    return a + (b - a) * rng.nextFloat();
}

int32_t VipFx::pick(const std::vector<int32_t>& list) {
    if (list.empty()) return kWhite;
    return list[size_t(rng.nextInt(int32_t(list.size())))];
}

void VipFx::paintWorld(mGraphics& g) {
    count(Hook::PaintWorld);
    // The skin packs' world effects lie beneath the particles.
    SkinFx::paintWorld(g);
    const float t = now();
    // The first frame takes a fixed step; later ones the time since the last, at most 0.1 s, so that
    // a stall or a time away from the battle does not throw particles far.
    const float dt = lastT < 0 ? 0.02f : std::min(0.1f, t - lastT);
    lastT = t;
    if (np == 0) return;
    const bool begun = g.fxBegin();
    int32_t w = 0, r = 0;
    try {
        for (; r < np; ++r) {
            const auto j = size_t(r);
            age[j] += dt;
            if (age[j] >= life[j]) continue;
            vy[j] += grav[j] * dt;
            px[j] += vx[j] * dt;
            py[j] += vy[j] * dt;
            rot[j] += vr[j] * dt;
            if (w != r) moveParticle(w, r);
            ++w;
            drawP(g, w - 1);
        }
    } catch (...) {
        // The particle being drawn is kept; the rest stay live, not advanced this frame, so that
        // nothing is lost or left twice in the pool.
        for (++r; r < np; ++r) {
            if (w != r) moveParticle(w, r);
            ++w;
        }
        truncateTo(w);
        g.fxEnd(begun);
        throw;
    }
    truncateTo(w);
    g.fxEnd(begun);
}

void VipFx::drawP(mGraphics& g, int32_t n) {
    if (n < 0 || n >= np) return;
    const auto i = size_t(n);
    const float f = age[i] / life[i], q = 1 - f;
    const float x = px[i], y = py[i];
    const float s = size[i];
    const float grown = s + grow[i] * f;
    const int32_t c = pc[i], h = pc2[i];
    const bool haloed = h >= 0;
    switch (kind[i]) {
        case K_EMBER:
            if (haloed) glow(g, x, y, 3.6f * s * q, h, 0.55f * q);
            glow(g, x, y, 2.4f * s * q, c, 0.8f * q);
            dot(g, "dot", x, y, s * q, 0, kWhite, 0.95f * q);
            break;
        case K_SPARK: {
            const float v = std::hypot(vx[i], vy[i]) + 0.0001f;
            const float angle = std::atan2(vy[i], vx[i]) * kDeg;
            const float tx = x - 3.5f * vx[i] / v, ty = y - 3.5f * vy[i] / v;
            if (haloed) stretch(g, "line", tx, ty, 3.5f, 2.2f * s, angle, h, 0.6f * q);
            stretch(g, "line", tx, ty, 3.5f, 0.9f * s, angle, c, 0.95f * q);
            glow(g, x, y, 2.2f * s, haloed ? h : c, 0.5f * q);
            break;
        }
        case K_FLASH:
            glow(g, x, y, s * (f + 0.6f), c, 0.95f * q);
            glow(g, x, y, 0.45f * s * (f + 0.6f), kWhite, 0.9f * q);
            break;
        case K_RING:
            stretch(g, "ring", x, y, 2 * grown, 1.1f * grown, 0, c, 0.85f * q);
            break;
        case K_SMOKE:
            dot(g, "smoke", x, y, 2 * grown, rot[i], c, 0.45f * q);
            break;
        case K_PUFF:
            // White whatever colour it was added with: the fire style's flame colours stay unused.
            dot(g, "puff", x, y, 2 * grown, rot[i], kWhite, 0.95f * q);
            break;
        case K_SHARD:
            dot(g, "shard", x, y, 3 * s * (0.6f * q + 0.4f), rot[i], c, q);
            break;
        case K_STAR:
            if (haloed) glow(g, x, y, 1.6f * s, h, 0.45f * q);
            dot(g, "star", x, y, 2 * s * (0.5f + 0.5f * sin(25 * age[i])) + 1, 0, c, q);
            break;
        case K_RAYS:
            for (int32_t j = 0; j < 12; ++j)
                stretch(g, "line", x, y, (10 + 22 * f) * (j % 2 == 0 ? 1.0f : 0.6f), 0.3f + 1.6f * q,
                        30.0f * float(j) + 34 * f, c, 0.8f * q);
            break;
        case K_SPIKE: {
            const float len = grow[i] * std::min(1.0f, 4 * f);
            const float a = rot[i] / kDeg;
            stretch(g, "shard", x + cos(a) * len / 2, y + sin(a) * len / 2, 3.2f, std::max(0.5f, len),
                    rot[i] + 90, c, q);
            break;
        }
        case K_SPRITE:
            if (haloed) glow(g, x, y, 1.1f * s, h, 0.45f * q);
            dot(g, spriteOf(i), x, y, s * (0.5f * q + 0.5f), rot[i], c, q);
            break;
        case K_FOOT:
            dot(g, spriteOf(i), x, y, s, 0, c, 0.75f * q);
            break;
        case K_BOLT:
            drawBolt(g, i, f, q);
            break;
        default:
            break;
    }
}
