// VipFx: the projectile and footstep hooks. A shot of a player wearing a set spawns a muzzle burst,
// sheds a trail each logic step, draws a glowing ribbon along its recent positions and bursts into
// the set's explosion style; a walking player of a set leaves footprints. Spawning happens per logic
// step and per 7 units walked, never per rendered frame; the pool draws what is spawned.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CLib/mGraphics.h"
#include "codec/Java.h"
#include "item/Bullet.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "vipfx/SkinFx.h"
#include "vipfx/VipFx.h"

namespace {

// Angles are computed in radians, while the particle, sprite and stretch calls below take degrees.
constexpr float kDeg = 180.0f / 3.14159265358979f;
// Writing and reading both take the index modulo this value, so vipHx and vipHy must hold at least
// this many entries.
constexpr size_t kRing = 48;

// The loaded pack of a set, never fetched.
VipFx::Atlas* loaded(int32_t set) {
    // The range test also takes the -1 and -2 markers of a bullet, so callers get null alike for
    // no set and for a pack that is not loaded. The pointer is borrowed from the shared owner in
    // packs.
    if (set < 0 || set >= VipFx::MAXSET) return nullptr;
    return VipFx::packs[size_t(set)].get();
}

// The explosion's 46 particles in every style, then the style's own extras.
void burst(const VipFx::Atlas& a, float x, float y) {
    const std::string& style = a.boom;
    const bool ice = style == "ice", fire = style == "fire", cosmic = style == "cosmic";
    const bool starry = cosmic || style == "holy";
    // A style gets its own sprite particles only when the base atlas has an element of that name;
    // otherwise its even particles fall back to sparks.
    const bool ownSprite = VipFx::base && VipFx::base->el.count(style) != 0;
    for (int32_t i = 0; i < 46; ++i) {
        const float th = VipFx::rnd(0, VipFx::TAU), s = VipFx::rnd(25, 95);
        const float c = VipFx::cos(th), sn = VipFx::sin(th);
        const int32_t colour = VipFx::pick(a.spark);
        // Even indices take the style's special shape and odd ones stay sparks, so an ice burst is
        // 23 shards and 23 sparks.
        const bool even = i % 2 == 0;
        if (ice && even) {
            VipFx::add(VipFx::K_SHARD, x, y, s * c, s * sn - 20, VipFx::rnd(0.6f, 1.1f), VipFx::rnd(2, 3.6f),
                       colour, 60, 0, th * kDeg + 90, VipFx::rnd(-200, 200), "shard");
        } else if (starry && even) {
            VipFx::add(VipFx::K_STAR, x, y, 0.8f * s * c, 0.8f * s * sn, VipFx::rnd(0.6f, 1.2f),
                       VipFx::rnd(1.6f, 3), colour);
        } else if (fire || ice || cosmic || !even || !ownSprite) {
            // Even ice, cosmic and holy particles were taken above, so this branch gets all fire
            // particles, the odd ones of other styles, and even ones without a sprite.
            VipFx::add(VipFx::K_SPARK, x, y, s * c, s * sn - 15, VipFx::rnd(0.4f, 0.9f),
                       VipFx::rnd(0.8f, 1.6f), colour, 80);
        } else {
            VipFx::add(VipFx::K_SPRITE, x, y, 0.7f * s * c, 0.7f * s * sn - 10, VipFx::rnd(0.6f, 1.2f),
                       VipFx::rnd(2.4f, 4.4f), colour, 30, 0, VipFx::rnd(0, 360), VipFx::rnd(-300, 300),
                       style);
        }
    }
    if (style == "thunder") {
        // Bolts at even indices take the core colour, four of the seven; the other three pick a
        // spark colour.
        for (int32_t i = 0; i < 7; ++i)
            VipFx::add(VipFx::K_BOLT, x, y, 0, 0, VipFx::rnd(0.25f, 0.45f), 1,
                       i % 2 == 0 ? a.coreCol : VipFx::pick(a.spark), 0, VipFx::rnd(16, 30),
                       VipFx::rnd(0, 360), VipFx::rnd(1, 1000));
    } else if (style == "dark") {
        for (int32_t i = 0; i < 10; ++i) {
            const float th = VipFx::rnd(0, VipFx::TAU), r = VipFx::rnd(0, 5);
            const float c = VipFx::cos(th), sn = VipFx::sin(th);
            VipFx::add(VipFx::K_SMOKE, x + r * c, y + r * sn, 14 * c, 10 * sn - 10, VipFx::rnd(0.7f, 1.2f),
                       VipFx::rnd(4, 7), a.glowCol, 0, 9, VipFx::rnd(0, 360), VipFx::rnd(-60, 60));
        }
        VipFx::add(VipFx::K_FLASH, x, y, 0, 0, 0.5f, 12, 0);
    } else if (style == "tech") {
        VipFx::add(VipFx::K_RING, x, y, 0, 0, 0.7f, 1, a.ringCol, 0, 44);
        for (int32_t i = 0; i < 12; ++i) {
            const float th = VipFx::rnd(0, VipFx::TAU), s = VipFx::rnd(30, 70);
            VipFx::add(VipFx::K_SPRITE, x, y, s * VipFx::cos(th), s * VipFx::sin(th), VipFx::rnd(0.4f, 0.8f),
                       VipFx::rnd(1.6f, 2.6f), VipFx::pick(a.spark), 40, 0, VipFx::rnd(0, 90),
                       VipFx::rnd(-400, 400), "shard");
        }
    } else if (fire) {
        static constexpr int32_t kFlame[] = {0xFF6A1A, 0xFFB04A, 0xFF3A10};
        for (int32_t i = 0; i < 14; ++i) {
            const float th = VipFx::rnd(0, VipFx::TAU), r = VipFx::rnd(0, 6);
            const float c = VipFx::cos(th), sn = VipFx::sin(th);
            const float lifetime = VipFx::rnd(0.6f, 1.1f), sz = VipFx::rnd(5, 8);
            // The 0.7 flattens the starting disc, and the -16 makes the puffs drift upwards, since
            // y grows downwards.
            VipFx::add(VipFx::K_PUFF, x + r * c, y + 0.7f * r * sn, 16 * c, 10 * sn - 16, lifetime, sz,
                       kFlame[VipFx::rng.nextInt(3)], 0, 9);
        }
        for (int32_t i = 0; i < 6; ++i)
            VipFx::add(VipFx::K_SMOKE, x + VipFx::rnd(-6, 6), y + VipFx::rnd(-4, 2), VipFx::rnd(-6, 6),
                       VipFx::rnd(-16, -6), VipFx::rnd(0.9f, 1.4f), 4, 0x55555C, 0, 10);
    } else if (starry) {
        VipFx::add(VipFx::K_RAYS, x, y, 0, 0, 0.6f, 30, cosmic ? 0xFFE6FF : 0xFFF4C0);
    } else if (ice) {
        // Eight spikes stand 45 degrees apart, turned by 0.3 rad: about 17, 62, 107 degrees and so
        // on.
        for (int32_t n = 0; n < 8; ++n)
            VipFx::add(VipFx::K_SPIKE, x, y, 0, 0, 0.9f, 1, 0xDFF6FF, 0, 14,
                       (float(n) * 3.14159265f / 4 + 0.3f) * kDeg, 0, "shard");
    }
}

// Records the bullet's position in its ring of the last 48.
void record(Bullet& b) {
    // vipN counts recorded positions, not slots: with vipN at 50 the write goes to slot 2, over
    // the oldest entry. The unsigned cast keeps the index in range for a negative counter.
    const auto slot = size_t(uint32_t(b.vipN) % kRing);
    b.vipHx[slot] = float(b.x);
    b.vipHy[slot] = float(b.y);
    b.vipN = java::add(b.vipN, 1);
}

}  // namespace

// vipSet is -2 until first asked for, then -1 for no set or the set's number. Only that number is
// kept on the bullet; the pack is looked up on each call, so one that loads during the flight
// takes effect from then on.
VipFx::Atlas* VipFx::shooter(Bullet& b) {
    if (b.vipSet == -2) {
        // Resolved once: a bullet keeps the set it was fired with, and one whose seat was empty
        // keeps none even if a player sits there later.
        b.vipSet = -1;
        // A failed lookup leaves -1, so it is not tried again for this bullet.
        try {
            if (const auto who = PM::at(b.whoShot)) b.vipSet = setOf(who->getEquip().get());
        } catch (const std::exception&) {
            b.vipSet = -1;
        }
    }
    return loaded(b.vipSet);
}

// Runs once per logic step: it resolves the set, records the position and spawns the particles
// that the pool draws later. A bullet marked notPaint is not recorded either, so its ribbon gains
// no points.
void VipFx::bulletStep(Bullet& b) {
    count(Hook::BulletStep);
    Atlas* a = shooter(b);
    if (!a || b.notPaint) return;
    const float x = float(b.x), y = float(b.y);
    if (a->skin) {
        // A skin pack: its own muzzle flash in the skin world list; the positions feed its trail.
        if (b.vipN == 0) SkinFx::muzzle(a->skin, b.x, b.y);
        record(b);
        return;
    }
    // halo holds one value at a time, so each spawning hook sets its own pack's glow colour before
    // adding particles.
    halo = a->glowCol;
    if (b.vipN == 0) {
        // The muzzle burst.
        for (int32_t i = 0; i < 16; ++i) {
            const float th = rnd(-3.14f, 3.14f), s = rnd(20, 70);
            add(K_SPARK, x, y, s * cos(th), s * sin(th), rnd(0.2f, 0.4f), rnd(0.8f, 1.6f), pick(a->spark));
        }
        add(K_FLASH, x, y, 0, 0, 0.18f, 9, a->glowCol);
    }
    float ox = x, oy = y;
    if (b.vipN > 0) {
        // The previous position is read before record stores the new one; afterwards the newest
        // slot would be the current point and the step length zero. On the first step dx and dy
        // are zero, so the trail starts around the muzzle.
        const auto last = size_t(uint32_t(b.vipN - 1) % kRing);
        ox = b.vipHx[last];
        oy = b.vipHy[last];
    }
    record(b);
    const float dx = x - ox, dy = y - oy;
    const bool shardTrail = a->trailK == "shard", emberTrail = a->trailK == "ember";
    // Five spawn points along the step; their velocities point backwards along the flight, so the
    // trail streams away from the bullet.
    for (int32_t i = 0; i < 5; ++i) {
        // For a step of 20 units the points lie at 0, 4, 8, 12 and 16 before jitter; the end point
        // is left to the next step, which starts there.
        const float sx = ox + float(i) / 5 * dx + rnd(-1.5f, 1.5f),
                    sy = oy + float(i) / 5 * dy + rnd(-1.5f, 1.5f);
        // An ember trail gives five embers. A shard trail gives one flying shard, one sprite and
        // three embers; other kinds give two sprites and three embers.
        if (i == 0 && shardTrail) {
            add(K_SHARD, sx, sy, rnd(-6, 6) - 1.5f * dx, rnd(-6, 6) - 1.5f * dy, rnd(0.5f, 0.9f),
                rnd(1.6f, 2.6f), pick(a->trailC), 10, 0, rnd(0, 360), rnd(-300, 300), "shard");
        } else if (i >= 2 || emberTrail) {
            const float ex = rnd(-8, 8) - 2 * dx, ey = rnd(-8, 8) - 2 * dy - (a->smoke ? 8.0f : 0.0f);
            add(K_EMBER, sx, sy, ex, ey, rnd(0.35f, 0.7f), rnd(1, 2), pick(a->trailC));
        } else {
            add(K_SPRITE, sx, sy, rnd(-5, 5), rnd(-5, 5), rnd(0.5f, 0.9f), rnd(2.4f, 4), pick(a->trailC), 0,
                0, rnd(0, 360), rnd(-200, 200), a->trailK);
        }
    }
    // record has already raised vipN, so smoke comes on the second step, the fourth and so on, not
    // at the muzzle.
    if (a->smoke && b.vipN % 2 == 0)
        add(K_SMOKE, x, y, rnd(-4, 4), rnd(-8, -3), rnd(0.6f, 1), 2.2f, 0x6A6A72, 0, 6);
}

void VipFx::bulletUnder(mGraphics& g, Bullet& b) {
    count(Hook::BulletUnder);
    const Atlas* a = shooter(b);
    if (!a || b.notPaint || a->skin) return;
    // The block is closed by hand on both paths: the catch ends it before passing the exception
    // on, and the normal path ends it at the bottom.
    const bool begun = g.fxBegin();
    try {
        const int32_t n = std::min<int32_t>(b.vipN, int32_t(kRing));
        // A segment needs two points, which also keeps the division by n - 1 valid, and the passes
        // read four ribbon colours.
        if (n >= 2 && a->rib.size() >= 4) {
            // The ribbon in four passes, widest and faintest first; each segment narrows and fades
            // towards the tail.
            const struct {
                float width;
                int32_t colour;
                float alpha;
            } passes[] = {
                {9, a->rib[3], 0.45f}, {6, a->rib[2], 0.75f}, {3.4f, a->rib[1], 0.9f}, {1.4f, a->rib[0], 1}};
            // The oldest point still held: with vipN at 100, n is 48 and first is 52, slot 4,
            // which is also the next slot to be overwritten.
            const uint32_t first = uint32_t(b.vipN - n);
            for (const auto& pass : passes)
                for (int32_t k = 0; k + 1 < n; ++k) {
                    const auto ia = size_t((first + uint32_t(k)) % kRing),
                               ib = size_t((first + uint32_t(k) + 1) % kRing);
                    const float ax = b.vipHx[ia], ay = b.vipHy[ia];
                    const float ex = b.vipHx[ib] - ax, ey = b.vipHy[ib] - ay;
                    const float d = std::hypot(ex, ey);
                    // A bullet that stood still gives a segment with no direction, so it is
                    // skipped.
                    if (d < 0.01f) continue;
                    // With five points u runs 0.25, 0.5, 0.75, 1, so the widest pass grows from
                    // 2.25 at the tail to 9 at the bullet. The extra 0.6 of length below makes
                    // neighbouring segments overlap.
                    const float u = float(k + 1) / float(n - 1);
                    stretch(g, "line", ax, ay, d + 0.6f, std::max(0.4f, pass.width * u),
                            std::atan2(ey, ex) * kDeg, pass.colour, pass.alpha * u);
                }
        }
        glow(g, float(b.x), float(b.y), 12, a->glowCol, 0.85f);
        glow(g, float(b.x), float(b.y), 6, a->coreCol, 0.9f);
    } catch (...) {
        g.fxEnd(begun);
        throw;
    }
    g.fxEnd(begun);
}

void VipFx::bulletOver(mGraphics& g, Bullet& b) {
    count(Hook::BulletOver);
    // This does not resolve the shooter: a bullet still at -2 draws nothing here until another
    // hook has set vipSet.
    const Atlas* a = loaded(b.vipSet);
    if (!a || b.notPaint) return;
    if (a->skin) {
        SkinFx::trail(g, a->skin.get(), b);
        return;
    }
    const bool begun = g.fxBegin();
    const float t = now();
    dot(g, "dot", float(b.x), float(b.y), 3.2f, 0, a->coreCol, 0.9f);
    // The star pulses between sizes 3 and 7 while it spins.
    dot(g, "star", float(b.x), float(b.y), 5 + 2 * sin(25 * t), 200 * t, 0xFFFFFF, 0.8f);
    g.fxEnd(begun);
}

void VipFx::bulletBoom(Bullet& b) {
    count(Hook::BulletBoom);
    const Atlas* a = shooter(b);
    if (!a) return;
    // Noted before the skin branch, so both kinds of pack leave the last explosion's set and
    // place.
    lastBoom = {b.vipSet, b.x, b.y};
    if (a->skin) {
        SkinFx::boom(a->skin, b.x, b.y);
        return;
    }
    const float x = float(b.x), y = float(b.y);
    halo = a->glowCol;
    add(K_FLASH, x, y, 0, 0, 0.3f, 16, a->glowCol);
    add(K_RING, x, y, 0, 0, 0.45f, 3, a->glowCol, 0, 36);
    add(K_RING, x, y, 0, 0, 0.6f, 2, a->ringCol, 0, 24);
    burst(*a, x, y);
}

// Footprints follow the horizontal distance from vipLastX, with INT32_MIN meaning no starting
// point. Leaving the ground resets it, so a jump does not count as distance walked.
void VipFx::step(CPlayer& who, int32_t x, int32_t y, bool onGround) {
    count(Hook::Step);
    if (!onGround) {
        who.vipLastX = INT32_MIN;
        return;
    }
    const Atlas* a = loaded(setOf(who.getEquip().get()));
    if (!a) return;
    if (who.vipLastX == INT32_MIN) {
        // The first position after landing starts the count.
        who.vipLastX = x;
        return;
    }
    // Widened to 64 bits because the difference of two 32-bit positions can overflow.
    const int64_t moved = std::abs(int64_t(x) - int64_t(who.vipLastX));
    if (a->skin) {
        // A skin pack prints at its own stride, into the skin world list.
        const int32_t stride = SkinFx::footStep(a->skin.get());
        // A stride below 1 prints nothing. Returning without moving vipLastX lets short moves add
        // up.
        if (stride < 1 || moved < stride) return;
        who.vipLastX = x;
        SkinFx::foot(a->skin, x, y);
        return;
    }
    // Moves of 3 and then 5 units the same way give 8 and one print. The count then restarts at x,
    // so a single long move also leaves just one.
    if (moved < 7) return;
    who.vipLastX = x;
    halo = a->glowCol;
    const float fx = float(x), fy = float(y);
    add(K_FOOT, fx + rnd(-1, 1), fy - 0.5f, 0, -2, 1.1f, 3.4f, a->glowCol, 0, 0, 0, 0, a->foot);
    for (int32_t i = 0; i < 3; ++i)
        add(K_EMBER, fx + rnd(-2, 2), fy - rnd(0, 2), rnd(-6, 6), rnd(-16, -6), rnd(0.3f, 0.6f),
            rnd(0.8f, 1.4f), pick(a->trailC));
}
