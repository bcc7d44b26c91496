// VipFx: the layers drawn behind and in front of every avatar (the pixel-art aura of the outfit's
// level, and for a loaded set its circle, bars, orbs, wings, pose-driven cape, weapon, armour and
// helm, head element, rising particles and pet) and the costume pictures that replace outfit pieces.
//
// Nothing is kept per avatar: every frame is drawn from the effect clock, offset per outfit object
// so that avatars of one set do not move in step.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSystem.h"
#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "codec/Java.h"
#include "model/CRes.h"
#include "vipfx/SkinFx.h"
#include "vipfx/VipFx.h"

namespace {

// The identity of an outfit object as a 32-bit value, stable while the object lives. Heap
// addresses share their low bits (alignment), so the address is mixed before it is cut.
int32_t identity(const PlayerEquip& outfit) {
    uint64_t v = uint64_t(reinterpret_cast<uintptr_t>(&outfit));
    v ^= v >> 33;
    v *= 0xFF51AFD7ED558CCDull;
    v ^= v >> 33;
    return int32_t(uint32_t(v));
}

// Fraction of a value, 0 <= f < 1.
float fraction(float v) {
    const float f = v - std::floor(v);
    return f < 1.0f ? f : 0.0f;
}

// The nth piece's class, size and offset of one frame, when the piece has that frame.
struct PieceFrame {
    int32_t glass, w, h, dx, dy;
};

std::optional<PieceFrame> frameOf(const PlayerEquip& outfit, size_t slot, int32_t frame) {
    const auto& e = outfit.equips[slot];
    if (!e || frame < 0 || frame > 5) return std::nullopt;
    const auto f = size_t(frame);
    if (f >= e->w.size() || f >= e->h.size() || f >= e->dx.size() || f >= e->dy.size()) return std::nullopt;
    return PieceFrame{e->glass, e->w[f], e->h[f], e->dx[f], e->dy[f]};
}

int32_t cellOf(const std::array<int32_t, 10>& table, int32_t glass) {
    return glass >= 0 && glass < int32_t(table.size()) ? table[size_t(glass)] : 24;
}

// Closes an effect block however the drawing inside it ends.
class FxBlock {
public:
    explicit FxBlock(mGraphics& g) : g_(g), begun_(g.fxBegin()) {}
    ~FxBlock() { g_.fxEnd(begun_); }
    FxBlock(const FxBlock&) = delete;
    FxBlock& operator=(const FxBlock&) = delete;

private:
    mGraphics& g_;
    bool begun_;
};

// The frame an element shows at clock t (its fps times t, truncated).
int32_t elementFrame(const VipFx::Atlas& a, const char* name, float t) {
    const auto it = a.el.find(name);
    return it == a.el.end() ? 0 : java::f2i(it->second.fps * t);
}

void logFailure(const char* where, const std::exception& e) {
    CRes::warn(std::string("VipFx.") + where + ": " + e.what());
}

}  // namespace

// ---- Per-avatar values ----

float VipFx::clockOf(const PlayerEquip& outfit) {
    // The remainder keeps the sign of the hash, so the offset lies within (-3 s, 3 s).
    return now() + float(identity(outfit) % 997) / 997.0f * 3.0f;
}

int32_t VipFx::h8(const PlayerEquip& outfit) {
    return (identity(outfit) >> 3) & 255;
}

float VipFx::headTop(const PlayerEquip& outfit, int32_t frame, int32_t y) {
    const auto& gun = outfit.equips[0];
    const int32_t c = std::clamp<int32_t>(gun ? gun->glass : 0, 0, int32_t(hgt.size()) - 1);
    float top = float(y) - hgt[size_t(c)];
    // The top of a hat picture above the class's head replaces it.
    if (const auto hat = frameOf(outfit, 1, frame); hat && hat->h >= 1) {
        const int32_t ch = hat->glass == 3 || hat->glass == 7 ? 32 : 24;
        top = std::min(top, float(y - ch + hat->dy + 40));
    }
    return top;
}

float VipFx::headX(const PlayerEquip& outfit, int32_t frame, int32_t x, int32_t look) {
    const auto hat = frameOf(outfit, 1, frame);
    if (!hat || hat->w < 1) return float(look == 2 ? x + 1 : x - 1);
    const int32_t half = cellOf(CW, hat->glass) / 2;
    const float w2 = float(hat->w) / 2.0f;
    return look == 2 ? float(x + half - 18 - hat->dx) - w2 : float(x - half + 18 + hat->dx) + w2;
}

void VipFx::fillPx(mGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    g.setColor(colour);
    g.fillRect(x, y, w, h, false);
}

// ---- The hooks around the avatar ----

void VipFx::paintBack(mGraphics& g, const PlayerEquip& outfit, int32_t look, int32_t frame, int32_t x,
                      int32_t y) {
    count(Hook::PaintBack);
    if (outfit.aura >= 1) aura(g, outfit, frame, x, y, false);
    const int32_t set = setOf(&outfit);
    if (set < 0) return;
    // Drawing an avatar of a set is what asks for the set's pack.
    const std::shared_ptr<Atlas> atlas = pack(set);
    if (!atlas) return;
    // A skin pack draws its own layers.
    if (atlas->skin) {
        SkinFx::layers(g, atlas->skin.get(), outfit.equips[4]->glass, x, y, SkinFx::tick(), look, false,
                       h8(outfit), 0);
        return;
    }
    const float t = clockOf(outfit);
    const float dir = look == 2 ? -1.0f : 1.0f;
    const bool flip = dir < 0;
    const float hh = float(y) - headTop(outfit, frame, y);
    const float fx = float(x), fy = float(y);
    FxBlock block(g);
    try {
        const Atlas* a = atlas.get();
        const auto fi = [a, t](const char* name) { return elementFrame(*a, name, t); };
        sprite(g, a, "circle", fi("circle"), fx, fy, 1, 0, false, 0xFFFFFF, 1);
        if (a->aura >= 0) glow(g, fx, fy - 0.48f * hh, 22, a->aura, 0.32f);
        if (a->pill >= 0) {
            for (int32_t i = 0; i < 6; ++i) {
                const int32_t k = java::add(java::mul(set, 31), i);
                stretch(g, "bar", fx + (2 * hash(k, 4) - 1) * 12, fy, 0.6f + 0.8f * hash(k, 6),
                        10 + 14 * hash(k, 5), 0, a->pill,
                        0.55f * (0.5f + 0.5f * sin((t + hash(k, 1)) * TAU)));
            }
        }
        orbit(g, *a, fx, fy - 0.44f * hh, t, false);
        {
            // The far wing a little behind and darker, flapping a beat later; then the near one.
            const float wx = fx + dir * a->wingOx, wy = fy - a->wingOy * hh;
            const int32_t k = fi("wing");
            sprite(g, a, "wing", java::add(k, 1), wx + 2.5f * dir, wy - 1, a->farScale * a->wingScale,
                   sin((t + 0.12f) * TAU * a->wingFreq) * a->wingAmp * 0.78f - 6, flip, a->farTint, 1);
            sprite(g, a, "wing", k, wx, wy, a->wingScale, sin(t * TAU * a->wingFreq) * a->wingAmp, flip,
                   0xFFFFFF, 1);
        }
        if (const std::vector<float>* p = poseOf(*a, outfit, frame)) {
            const auto& P = *p;
            sprite(g, a, "cape", fi("cape"), fx + dir * (P[4] + 1.2f * P[6]), fy + P[5] + 0.4f * P[6], P[6],
                   0, flip, 0xFFFFFF, 1);
            sprite(g, a, "weapon", fi("weapon"), fx + dir * P[7], fy + P[8], P[10], P[9], flip, 0xFFFFFF, 1);
        }
    } catch (const std::exception& e) {
        logFailure("paintBack", e);
    }
}

void VipFx::paintFront(mGraphics& g, const PlayerEquip& outfit, int32_t look, int32_t frame, int32_t x,
                       int32_t y) {
    count(Hook::PaintFront);
    if (outfit.aura >= 1) aura(g, outfit, frame, x, y, true);
    const int32_t set = setOf(&outfit);
    if (set < 0) return;
    // Only the back layers ask for a pack; the front ones draw what is loaded.
    const std::shared_ptr<Atlas> atlas = packs[size_t(set)];
    if (!atlas) return;
    usedAt[size_t(set)] = mSystem::currentTimeMillis();
    // A skin pack draws its own layers.
    if (atlas->skin) {
        SkinFx::layers(g, atlas->skin.get(), outfit.equips[4]->glass, x, y, SkinFx::tick(), look, true,
                       h8(outfit), 0);
        return;
    }
    const float t = clockOf(outfit);
    const float dir = look == 2 ? -1.0f : 1.0f;
    const bool flip = dir < 0;
    const float top = headTop(outfit, frame, y);
    const float hh = float(y) - top;
    const float fx = float(x), fy = float(y);
    FxBlock block(g);
    try {
        const Atlas* a = atlas.get();
        const auto fi = [a, t](const char* name) { return elementFrame(*a, name, t); };
        if (const std::vector<float>* p = poseOf(*a, outfit, frame)) {
            const auto& P = *p;
            sprite(g, a, "armor", fi("armor"), fx + dir * P[4], fy + P[5], P[6], 0, flip, 0xFFFFFF, 1);
            sprite(g, a, "helm", fi("helm"), fx + dir * P[0], fy + P[1], P[3], P[2], flip, 0xFFFFFF, 1);
        }
        {
            // A worn head element sits on the hat picture; a free one floats and bobs.
            const float hx = a->worn ? headX(outfit, frame, x, look) : fx - dir;
            const float bob = a->worn ? 0.0f : 0.6f * sin(t * TAU * 0.8f);
            sprite(g, a, "head", fi("head"), hx, top + a->headOy + bob, 1, 0, flip, 0xFFFFFF, 1);
        }
        orbit(g, *a, fx, fy - 0.44f * hh, t, true);
        rising(g, *a, set, fx, fy, t);
        {
            const float bob = sin(t * TAU * a->petFreq) * a->petBob;
            sprite(g, a, "pet", fi("pet"), fx + dir * a->petOx, fy - (a->petOy + hh) + bob, 1, 0, flip,
                   0xFFFFFF, 1);
        }
    } catch (const std::exception& e) {
        logFailure("paintFront", e);
    }
}

bool VipFx::part(mGraphics& g, const PlayerEquip& outfit, int32_t slot, int32_t look, int32_t frame,
                 int32_t x, int32_t y) {
    count(Hook::Part);
    const int32_t set = setOf(&outfit);
    if (set < 0) return false;
    // No fetch and no use time here: the back layers of the same avatar do both.
    const std::shared_ptr<Atlas> atlas = packs[size_t(set)];
    if (!atlas) return false;
    // A skin pack draws its own picture of every part.
    if (atlas->skin) {
        SkinFx::part(g, atlas->skin.get(), outfit.equips[4]->glass, slot, frame, SkinFx::tick(), h8(outfit),
                     x, y, look);
        return true;
    }
    if (!atlas->cosImg || !atlas->cos) return false;
    const CosTable& cos = *atlas->cos;
    const int32_t c = outfit.equips[4]->glass;
    if (c < 0 || size_t(c) >= cos.size() || cos[size_t(c)].empty()) return false;
    // From here on the costume owns the piece: a missing row, frame or entry hides it.
    const auto& parts = cos[size_t(c)];
    if (slot < 0 || size_t(slot) >= parts.size()) return true;
    const auto& frames = parts[size_t(slot)];
    if (frame < 0 || size_t(frame) >= frames.size()) return true;
    const auto& e = frames[size_t(frame)];
    if (e.size() < 6) return true;
    const int32_t half = cellOf(CW, c) / 2;
    const int32_t top = y - cellOf(CH, c) + e[5] + 40;
    // The rectangle is drawn only when it lies inside the costume image; a facing other than the
    // two draws nothing, the piece staying hidden.
    const mImage* img = atlas->cosImg.get();
    const int32_t iw = img->image ? img->image->width : 0, ih = img->image ? img->image->height : 0;
    if (look == 2)  // mirrored, its top-right corner at the mirrored place
        SkinFx::dan(g, img, iw, ih, e[0], e[1], e[2], e[3], x + half - e[4] - 18 - e[2], top, true);
    else if (look == 0)
        SkinFx::dan(g, img, iw, ih, e[0], e[1], e[2], e[3], x - half + e[4] + 18, top, false);
    return true;
}

// ---- Orbs and rising particles ----

void VipFx::orbit(mGraphics& g, const Atlas& a, float x, float y, float t, bool front) {
    if (a.orb.empty()) return;
    const int32_t n = a.orbN;
    // An ellipse of radii 17 and 5, tilted by -0.35 rad.
    const float ct = cos(-0.35f), st = sin(-0.35f);
    const auto at = [&](float ang, float& ox, float& oy) {
        const float ca = cos(ang), sa = sin(ang);
        ox = x + 17 * ca * ct - 5 * sa * st;
        oy = y + 17 * ca * st + 5 * sa * ct;
    };
    const bool dotKind = a.orbK == "dot";
    for (int32_t i = 0; i < n; ++i) {
        const float ang = float(i) * TAU / float(n) + t * (TAU / 2);
        const float s = sin(ang);
        // Orbs pass behind the body on one side of the ellipse and in front on the other.
        if ((s >= 0) != front) continue;
        const int32_t c = a.orb[size_t(i) % a.orb.size()];
        const float d = 0.75f + 0.35f * s;
        float ox = 0, oy = 0;
        for (int32_t j = 1; j <= 5; ++j) {
            at(ang - 0.09f * float(j), ox, oy);
            dot(g, "dot", ox, oy, (1.1f - 0.15f * float(j)) * 2.4f * d, 0, c, (1 - float(j) / 6) * 0.35f);
        }
        at(ang, ox, oy);
        if (a.aura >= 0) glow(g, ox, oy, 4.4f * d, a.aura, 0.35f);
        if (dotKind) {
            glow(g, ox, oy, 3.6f * d, c, 0.75f);
            dot(g, "dot", ox, oy, 1.8f * d, 0, 0xFFFFFF, 0.95f);
        } else {
            glow(g, ox, oy, 3.2f * d, c, 0.5f);
            dot(g, a.orbK, ox, oy, 3.6f * d, 90 * t + 40 * float(i), c, 0.95f);
        }
    }
}

void VipFx::rising(mGraphics& g, const Atlas& a, int32_t set, float x, float y, float t) {
    if (a.riseC.empty() || a.riseN < 1) return;
    const bool ember = a.riseK == "ember", star = a.riseK == "star";
    for (int32_t i = 0; i < a.riseN; ++i) {
        // Paths hash the set number, so every avatar of a set shows the same ones.
        const int32_t l = java::add(java::mul(set, 131), i);
        const float m = hash(l, 7);
        const float o = fraction(2 * t / (1.6f + 1.2f * hash(l, 8)) + m);
        const int32_t c = a.riseC[size_t(i) % a.riseC.size()];
        const float px = x + a.riseSpread * (2 * hash(l, 9) - 1) + 2.5f * sin((3 * o + m) * TAU);
        const float py = y - a.riseH * (a.riseDown ? 1 - o : o);
        const float e = 0.7f + 0.9f * hash(l, 10);
        const float b = sin(TAU / 2 * o);
        if (a.aura >= 0) glow(g, px, py, 3.4f * e, a.aura, 0.3f * b);
        if (ember) {
            glow(g, px, py, 3.2f * e, c, 0.6f * b);
            dot(g, "dot", px, py, 1.2f * e, 0, 0xFFF6D0, 0.95f * b);
        } else if (star) {
            dot(g, "star", px, py, e * (2.4f + 1.6f * sin(20 * o)), 0, c, b);
        } else {
            dot(g, a.riseK, px, py, 3.2f * e, (i % 2 != 0 ? -360.0f : 360.0f) * o, c, 0.9f * b);
        }
    }
}

// ---- The aura ----

void VipFx::aura(mGraphics& g, const PlayerEquip& outfit, int32_t frame, int32_t x, int32_t y, bool front) {
    const int32_t level = outfit.aura;
    if (level < 1 || level > 7) return;
    try {
        const auto& pal = AURA[size_t(level - 1)];
        const int32_t deep = pal[0], main = pal[1], light = pal[2];
        const float t = clockOf(outfit);
        const float H = std::max(18.0f, float(y) - headTop(outfit, frame, y)) + 4;
        const float fx = float(x), fy = float(y);
        if (!front) {
            if (base) {
                FxBlock block(g);
                glow(g, fx, fy - H / 2, 16 + 1.5f * sin(t * TAU * 0.7f), main, 0.22f);
            }
            // A ring of pixels turning on the ground.
            for (int32_t i = 0; i < 14; ++i) {
                const float ang = float(i) * TAU / 14 + 1.6f * t;
                const int32_t qx = java::round(fx + 13 * cos(ang));
                const int32_t qy = java::round(fy - 1 + 3 * sin(ang));
                fillPx(g, qx - 1, qy, 2, 1, i % 3 == 0 ? light : main);
            }
        }
        // A double spiral climbing the body; each pass draws the points on its side.
        for (int32_t k = 0; k < 2; ++k) {
            for (int32_t j = 0; j < 30; ++j) {
                const float u = float(j) / 29;
                const float ang = TAU * 0.85f * t + TAU * 1.25f * u + float(k) * (TAU / 2);
                const float s = sin(ang);
                if ((s >= 0) != front) continue;
                const float r = 14 - 5 * u;
                const int32_t qx = java::round(fx + r * cos(ang));
                const int32_t qy = java::round(fy - u * H + 3 * s);
                const int32_t z = java::f2i(2.2f * sin(TAU / 2 * u)) +
                                  (sin(TAU * 1.6f * t - 9 * u + float(k) * (TAU / 2)) > 0.3f ? 1 : 0);
                if (z < 1) continue;
                const int32_t f = s >= 0 ? 1 : 0;
                fillPx(g, qx - 1 - f, qy - 1, 3 + f, 3, deep);
                fillPx(g, qx - 1, z > 1 ? qy - 1 : qy, 2 + f, z > 1 ? 2 : 1, main);
                if (z >= 2) fillPx(g, qx, qy, 1, 1, light);
            }
        }
        if (front) {
            // Sparkles rising from the feet and fading to the deep colour.
            for (int32_t k = 0; k < 6; ++k) {
                const float o = fraction(0.9f * t + hash(k, 17));
                const int32_t qx = java::round(fx + (2 * hash(k, 3) - 1) * 12);
                const int32_t qy = java::round(fy - 2 - o * (H + 10));
                fillPx(g, qx, qy, 1, o < 0.6f ? 2 : 1, o < 0.7f ? main : deep);
                if (o < 0.4f) fillPx(g, qx, qy, 1, 1, light);
            }
        }
    } catch (const std::exception& e) {
        logFailure("aura", e);
    }
}
