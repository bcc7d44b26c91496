// SkinFx: drawing of replacement parts, avatar layers, particle swarms, bullet trails and the
// world effects (muzzle flashes, explosions, footprints).

#include <algorithm>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "codec/Java.h"
#include "item/Bullet.h"
#include "vipfx/SkinFx.h"

// Turns the tables of a loaded pack into sprite draws, working out each avatar position and frame
// from the tick, the phase and the row's parameters. Avatar layers go from layers() through
// drawRow(), which passes swarms on to hat(), with separate calls for the back and the front pass.
// Drawing ends in dan(), which drops a source rectangle outside its image, so the code above it
// computes rectangles without checking them. World effects need stored state: addWorld() stamps an
// entry with the current tick, and paintWorld() later draws it by age and closes gaps in the five
// parallel arrays, oldest entry first.
std::array<std::shared_ptr<SkinFx::Pack>, SkinFx::MAXW> SkinFx::wp;
std::array<int32_t, SkinFx::MAXW> SkinFx::wl{}, SkinFx::wx{}, SkinFx::wy{}, SkinFx::wt{};
int32_t SkinFx::nw = 0;

namespace {

// Layer kinds.
constexpr int32_t kFeet = 1, kRing = 2, kSwarm = 3, kSide = 4, kOrbit = 5, kAbove = 6;
// layers() skips these four kinds; trail(), addWorld() and paintWorld() find their row through
// Pack::layer() instead.
constexpr int32_t kTrail = 7, kMuzzle = 8, kBoom = 9, kFoot = 10;
// Flag bits: back pass, front pass, both passes (split between them).
constexpr int32_t kBackBit = 1, kFrontBit = 2, kBothBit = 8;

bool both(const SkinFx::Row& row) {
    return (row[2] & kBothBit) != 0;
}

// Frame size, source row and y offset of a feet or ring layer: wide classes use the band below the
// ordinary frames when the row gives one and the image holds it.
struct Band {
    int32_t w, h, sy, offset;
};
// The wide band starts at source row fh, directly below the ordinary frames, and has its own frame
// size r[8] x r[9]. It indexes N6 and pack.ah unchecked, so the caller must have validated the
// class and the image number, as layers() does.
Band band(const SkinFx::Pack& pack, const SkinFx::Row& r, int32_t cls, int32_t wideOffset) {
    const int32_t fw = r[3], fh = r[4];
    if (SkinFx::N6[size_t(cls)] >= 31 && r[8] >= 1 && r[9] >= 1 && pack.ah[size_t(r[1])] >= fh + r[9])
        return {r[8], r[9], fh, wideOffset};
    return {fw, fh, 0, r[7]};
}

// A bob of `amp` pixels over a period of `period` ticks.
int32_t bob(int32_t amp, int32_t period, int32_t tick, int32_t phase) {
    // Reduces the time to a position within the period, then to 256 steps per turn. With amp 4,
    // period 16 and tick + phase = 4, the angle is 64, a quarter turn, where sn gives 1024, so the
    // result is the full 4 pixels.
    const int32_t p = std::max(1, period);
    return amp * SkinFx::sn(java::add(tick, phase) % p * 256 / p) >> 10;
}

}  // namespace

// ---- Primitives ----

void SkinFx::dan(mGraphics& g, const mImage* image, int32_t iw, int32_t ih, int32_t sx, int32_t sy,
                 int32_t sw, int32_t sh, int32_t dx, int32_t dy, bool mirror) {
    // The sums are widened to 64 bits so that a large offset plus size cannot overflow and slip
    // past the comparison.
    if (!image || sw < 1 || sh < 1 || sx < 0 || sy < 0 || int64_t(sx) + sw > iw || int64_t(sy) + sh > ih)
        return;
    g.drawRegion(image, sx, sy, sw, sh, mirror ? mGraphics::TRANS_MIRROR : mGraphics::TRANS_NONE, dx, dy, 0,
                 false);
}

void SkinFx::danAnh(mGraphics& g, const Pack& pack, int32_t image, int32_t sx, int32_t sy, int32_t sw,
                    int32_t sh, int32_t dx, int32_t dy, bool mirror) {
    if (image < 0 || image >= pack.k()) return;
    const size_t i = size_t(image);
    dan(g, pack.anh[i].get(), pack.aw[i], pack.ah[i], sx, sy, sw, sh, dx, dy, mirror);
}

void SkinFx::centred(mGraphics& g, const Pack& pack, int32_t image, int32_t fw, int32_t fh, int32_t f,
                     int32_t cx, int32_t cy, bool mirror) {
    // Frames lie side by side in the image, so frame f starts at column fw * f. A frame number
    // past the image's width is dropped by the bounds test in dan().
    danAnh(g, pack, image, java::mul(fw, f), 0, fw, fh, cx - fw / 2, cy - fh / 2, mirror);
}

// ---- Avatar ----

void SkinFx::part(mGraphics& g, const Pack* pack, int32_t cls, int32_t slot, int32_t frame, int32_t tick,
                  int32_t phase, int32_t x, int32_t y, int32_t look) {
    // The part table serves classes 0 to 9 only, although the size arrays go up to class 13.
    if (!pack || pack->tab.empty() || !pack->atl || cls < 0 || cls > 9 || frame < 0 || frame > 5 || slot < 0)
        return;
    const auto& t = pack->tab;
    // A class takes 7 slots of 6 frames with 6 values each, 252 in total. Class 1, slot 4, frame 2
    // starts at 252 + (24 + 2) * 6 = 408.
    const auto at = [&](int32_t s) { return cls * 252 + (s * 6 + frame) * 6; };
    int32_t e = at(slot);
    if (slot == 4) {
        // The wings flap through slots 4, 5, 6, 5; an empty bob picture keeps the resting one.
        const int32_t p = nhip(tick, phase);
        const int32_t f = at(4 + p);
        if (p >= 1 && size_t(f) + 5 < t.size() && t[size_t(f) + 2] >= 1) e = f;
    }
    // The table's length comes from the file and may end before this entry, so the last of its six
    // values is checked before reading.
    if (size_t(e) + 5 >= t.size()) return;
    const int32_t sx = t[size_t(e)], sy = t[size_t(e) + 1], w = t[size_t(e) + 2], h = t[size_t(e) + 3];
    const int32_t ox = t[size_t(e) + 4], oy = t[size_t(e) + 5];
    const int32_t W = N6[size_t(cls)], H = N7[size_t(cls)];
    // The mirrored branch reflects the whole box about x, not just the pixels. With W = 24, ox = 2
    // and w = 10 the picture covers x - 10 to x normally and x to x + 10 mirrored.
    if (look != 2)
        dan(g, pack->atl.get(), pack->atlW, pack->atlH, sx, sy, w, h, x - W / 2 + ox, y - H + oy, false);
    else
        dan(g, pack->atl.get(), pack->atlW, pack->atlH, sx, sy, w, h, x + W / 2 - ox - w, y - H + oy, true);
}

void SkinFx::layers(mGraphics& g, const Pack* pack, int32_t cls, int32_t x, int32_t y, int32_t tick,
                    int32_t look, bool front, int32_t phase, int32_t) {
    if (!pack || pack->lop.empty() || pack->anh.empty() || cls < 0 || cls > 13) return;
    const int32_t pass = front ? kFrontBit : kBackBit;
    // Rows are drawn in file order, so a later row covers an earlier one within the same pass.
    for (size_t r = 0; r < pack->lop.size(); ++r) {
        const Row& row = pack->lop[r];
        if (row[0] < kFeet || row[0] > kAbove || row[1] >= pack->k()) continue;
        // A row with the both bit enters both passes whatever its other bits say; drawRow() or
        // hat() then decides which share of it belongs to each.
        if (!both(row) && (row[2] & pass) == 0) continue;
        drawRow(g, *pack, row, int32_t(r), cls, x, y, tick, look, front, phase);
    }
}

void SkinFx::drawRow(mGraphics& g, const Pack& pack, const Row& r, int32_t index, int32_t cls, int32_t x,
                     int32_t y, int32_t tick, int32_t look, bool front, int32_t phase) {
    const int32_t img = r[1];
    const int32_t W = N6[size_t(cls)], H = N7[size_t(cls)];
    // Row distances are relative to a 24 x 24 avatar; these add the extra half width and the extra
    // height of bigger classes. Class 11 (40 x 32) gives hw = 8 and hh = 8.
    const int32_t hw = (W - 24) / 2, hh = H - 24;
    const int32_t dir = look == 2 ? 1 : -1;
    switch (r[0]) {
        case kFeet: {
            const int32_t f = khung(tick, phase, r[5], r[6], r[11]);
            if (f < 0) return;
            const Band b = band(pack, r, cls, r[10]);
            danAnh(g, pack, img, java::mul(b.w, f), b.sy, b.w, b.h, x - b.w / 2, y + b.offset - b.h, false);
            return;
        }
        case kRing: {
            const int32_t f = khung(tick, phase, r[5], r[6], r[10]);
            if (f < 0) return;
            const Band b = band(pack, r, cls, r[7]);
            const int32_t c = y + r[7], sx = java::mul(b.w, f);
            // A split ring puts its upper half behind the avatar and its lower half in front, so
            // the avatar appears to stand inside it. The lower half takes the odd row: a height of
            // 9 gives 4 rows above c and 5 from c downward.
            if (!both(r))
                danAnh(g, pack, img, sx, b.sy, b.w, b.h, x - b.w / 2, c - b.h / 2, false);
            else if (!front)
                danAnh(g, pack, img, sx, b.sy, b.w, b.h / 2, x - b.w / 2, c - b.h / 2, false);
            else
                danAnh(g, pack, img, sx, b.sy + b.h / 2, b.w, b.h - b.h / 2, x - b.w / 2, c, false);
            return;
        }
        case kSwarm:
            hat(g, pack, r, index, cls, x, y, tick, front, phase);
            return;
        case kSide: {
            const int32_t f = java::add(tick, phase) / std::max(1, r[6]) % std::max(1, r[5]);
            const int32_t up = bob(r[9], r[10], tick, phase);
            // Mode 2 circles the avatar. A positive sine is the near half of the turn, drawn only
            // in the front pass and up to 3 pixels lower; the other half belongs to the back pass
            // and is mirrored.
            if (r[13] == 2) {
                const int32_t a = java::add(phase, java::mul(r[14], tick) / 16) & 255;
                const int32_t s = sn(a);
                if ((s > 0) != front) return;
                centred(g, pack, img, r[3], r[4], f, x + ((hw + r[7]) * sn(a + 64) >> 10),
                        y - r[8] - hh + (3 * s >> 10) + up, s < 1);
                return;
            }
            // Modes other than 2 keep to one side, which swaps when the avatar turns. With the
            // both bit, mode 1 is drawn in the front pass and the others in the back pass, so the
            // sprite appears once.
            const int32_t d = r[13] == 0 ? -dir : dir;
            if (both(r) && front != (r[13] == 1)) return;
            centred(g, pack, img, r[3], r[4], f, x + (hw + r[7]) * d, y - r[8] - hh + up, look == 2);
            return;
        }
        case kOrbit: {
            const int32_t count = std::min(8, std::max(1, r[6]));
            const int32_t cy = y - hh - r[9];
            for (int32_t j = 0; j < count; ++j) {
                // Sprites are spread evenly over the turn: with four of them, neighbours are 64
                // steps apart. The mask folds the sum into 0 to 255, even when the wrapped product
                // is negative.
                const int32_t a = java::add(java::mul(r[10], tick) / 16 + j * 256 / count, phase) & 255;
                const int32_t s = sn(a);
                if ((s > 0) != front) continue;
                // Each sprite runs three frames ahead of the previous one, so they do not all
                // animate in step.
                const int32_t f = java::add(3 * j, tick / std::max(1, r[11])) % std::max(1, r[5]);
                centred(g, pack, img, r[3], r[4], f, x + ((hw + r[7]) * sn(a + 64) >> 10),
                        cy + (r[8] * s >> 10), r[12] == 1 && s < 1);
            }
            return;
        }
        case kAbove: {
            const int32_t f = khung(tick, phase, r[5], r[6], r[10]);
            if (f < 0) return;
            danAnh(g, pack, img, java::mul(r[3], f), 0, r[3], r[4], x - r[3] / 2,
                   y - H - r[7] - r[4] + bob(r[8], r[9], tick, phase), false);
            return;
        }
        default:
            return;
    }
}

// Particles are not stored. Each one is recomputed from a seed made of row index, phase and
// particle number, so the same inputs must give the same seed in both passes and on every frame,
// or particles would jump.
void SkinFx::hat(mGraphics& g, const Pack& pack, const Row& r, int32_t index, int32_t cls, int32_t x,
                 int32_t y, int32_t tick, bool front, int32_t phase) {
    const int32_t W = N6[size_t(cls)], H = N7[size_t(cls)];
    const int32_t hw = (W - 24) / 2, hh = H - 24;
    // Radii of at least 1 keep the divisors 2 * RX + 1 and RY + 1 below positive.
    const int32_t RX = std::max(1, hw + r[8]), RY = std::max(1, hh + r[9]);
    const int32_t life = std::max(8, r[10]), N = std::min(24, std::max(0, r[6])), frames = std::max(1, r[5]);
    const int32_t style = r[7];
    for (int32_t j = 0; j < N; ++j) {
        const int32_t s = index * 1237 + 31 * phase + 7919 * j;
        // Lifetimes differ by up to 22 ticks so that particles do not restart together. With r[10]
        // = 20 and s = 30, L is 27; at age 9 the progress p is 9 * 256 / 27 = 85 of 256.
        const int32_t L = life + s % 23;
        const int32_t t = java::add(tick, s);
        const int32_t age = t % L;
        const int32_t p = age * 256 / L;
        const int32_t x0 = x + ((s >> 3) % (2 * RX + 1)) - RX;
        bool inFront = (j & 1) != 0;
        bool animated = true;
        int32_t px, py;
        switch (style) {
            case 0: {  // falling
                const int32_t w = sn(40 * j + 2 * p);
                px = x0 + (3 * w >> 10);
                py = y - RY + (RY + 2) * p / 256;
                break;
            }
            case 1: {  // rising
                const int32_t w = sn(40 * j + 2 * p);
                px = x0 + (3 * w >> 10);
                py = y - 2 - RY * p / 256;
                break;
            }
            case 2:  // twinkling in place
                px = x0;
                py = y - 2 - (s >> 5) % (RY + 1);
                animated = false;
                break;
            case 3: {  // burst from the chest
                const int32_t a = (s >> 4) % 97 + 16, q = 256 - p;
                // The spread slows down as it grows: at p = 128, q is 128 and rr is 192 * RX >> 8,
                // already three quarters of the radius. Angles of 16 to 112 keep the burst in the
                // upper half.
                const int32_t rr = (256 - q * q / 256) * RX >> 8;
                px = x + (rr * sn(a + 64) >> 10);
                py = y - H / 2 - (rr * sn(a) >> 10) - (6 * p >> 8);
                animated = false;
                break;
            }
            case 4: {  // spiral upward
                // Progress counts double, so a particle makes about two turns while it climbs RY.
                const int32_t a = (s + 2 * p) & 255;
                px = x + (RX * sn(a + 64) >> 10);
                py = y - RY * p / 256 + (2 * sn(a) >> 10);
                inFront = sn(a) > 0;
                break;
            }
            case 5: {  // ring
                const int32_t a =
                    java::add(java::mul(tick, std::max(1, r[11])) / 16 + j * 256 / std::max(1, N), phase) &
                    255;
                px = x + (RX * sn(a + 64) >> 10);
                py = y + (s >> 6) % (RY / 3 + 1) - RY + (3 * sn(a) >> 10);
                inFront = sn(a) > 0;
                break;
            }
            case 6: {  // sweeping across
                // Bit 1 of j picks the direction while bit 0 picks the pass, so both passes get
                // particles moving each way. Paths start and end 8 pixels beyond RX.
                const int32_t side = (j & 2) - 1;
                px = x - side * (RX + 8) + side * ((2 * RX + 16) * p / 256);
                py = y - 2 - (s >> 5) % (RY + 1) + (2 * sn(4 * p) >> 10);
                break;
            }
            case 7: {  // converging
                // The radius shrinks from RX + 2 to about 2 over the life, with the vertical
                // extent flattened to two thirds.
                const int32_t a = (s >> 4) & 255, rr = RX * (256 - p) / 256 + 2;
                px = x + (rr * sn(a + 64) >> 10);
                py = y - H / 2 + 2 * (rr * sn(a) >> 10) / 3;
                animated = false;
                break;
            }
            case 8:  // drifting up
                px = x0;
                py = y - (6 * p >> 8) - (s >> 7) % 3;
                animated = false;
                break;
            default:  // fountain
                px = x + ((s >> 3) % (2 * RX + 1) - RX) * p / 256;
                // A parabola over the life: at p = 128 the term is 4 * RY * 128 * 128 >> 16 = RY,
                // the peak, and it falls back towards zero at the end.
                py = y - H / 3 - (java::mul(java::mul(4 * RY, p), 256 - p) >> 16);
                animated = false;
                break;
        }
        // Without the both bit the whole swarm is drawn in the row's own pass and inFront has no
        // effect.
        if (both(r) && inFront != front) continue;
        // Animated styles loop their frames at r[12] ticks each; the others play the frames once
        // over the life, and age < L keeps the result below frames.
        const int32_t f = animated ? t / std::max(1, r[12]) % frames : frames * age / L;
        centred(g, pack, r[1], r[3], r[4], f, px, py, false);
    }
}

// ---- Projectiles and the world ----

void SkinFx::trail(mGraphics& g, const Pack* pack, const Bullet& b) {
    if (!pack || b.vipN <= 0) return;
    const Row* r = pack->layer(kTrail);
    if (!r) return;
    const int32_t n = std::max(0, (*r)[6]), step = std::max(1, (*r)[7]);
    const int32_t R = int32_t(b.vipHx.size()), q = b.vipN - 1;
    const int32_t fw = (*r)[3], fh = (*r)[4], frames = (*r)[5];
    // Older sprites first, so that the ones nearer the head lie over them.
    for (int32_t j = n; j >= 1; --j) {
        // The spacing counts in half positions: a step of 3 reaches back 1, 3 and 4 positions for
        // j = 1, 2, 3.
        const int32_t back = step * j / 2;
        // Skips positions before the first record and those the ring buffer no longer holds. It
        // also guards the modulo below, since an empty buffer skips every j.
        if (q - back < 0 || back >= R) continue;
        // Frame 0 is kept for the head when there are several frames. With 4 frames and n = 6, j =
        // 1 gets frame 1 and j = 6 gets 3 * 5 / 6 + 1 = 3.
        const int32_t f = frames < 2 ? 0 : (frames - 1) * (j - 1) / std::max(1, n) + 1;
        const size_t at = size_t((q - back) % R);
        centred(g, *pack, (*r)[1], fw, fh, f, java::f2i(b.vipHx[at]), java::f2i(b.vipHy[at]), false);
    }
    centred(g, *pack, (*r)[1], fw, fh, 0, b.x, b.y, false);
}

void SkinFx::muzzle(const std::shared_ptr<Pack>& pack, int32_t x, int32_t y) {
    addWorld(pack, kMuzzle, x, y);
}

void SkinFx::boom(const std::shared_ptr<Pack>& pack, int32_t x, int32_t y) {
    addWorld(pack, kBoom, x, y);
}

void SkinFx::foot(const std::shared_ptr<Pack>& pack, int32_t x, int32_t y) {
    addWorld(pack, kFoot, x, y);
}

int32_t SkinFx::footStep(const Pack* pack) {
    const Row* r = pack ? pack->layer(kFoot) : nullptr;
    return r ? std::max(2, (*r)[7]) : 0;
}

void SkinFx::addWorld(const std::shared_ptr<Pack>& pack, int32_t kind, int32_t x, int32_t y) {
    // Only kinds the pack has a usable row for are listed, so callers may report events without
    // checking.
    if (!pack || !pack->layer(kind)) return;
    if (nw == MAXW) {
        // Full: the oldest entry makes room.
        std::move(wp.begin() + 1, wp.end(), wp.begin());
        // All five arrays must shift together, because an entry is identified by its index alone.
        std::copy(wl.begin() + 1, wl.end(), wl.begin());
        std::copy(wx.begin() + 1, wx.end(), wx.begin());
        std::copy(wy.begin() + 1, wy.end(), wy.begin());
        std::copy(wt.begin() + 1, wt.end(), wt.begin());
        nw = MAXW - 1;
    }
    const size_t i = size_t(nw++);
    // The shared pointer keeps the pack object alive for as long as the entry is listed.
    wp[i] = pack;
    wl[i] = kind;
    wx[i] = x;
    wy[i] = y;
    wt[i] = tick();
}

void SkinFx::paintWorld(mGraphics& g) {
    if (nw == 0) return;
    const int32_t now = tick();
    int32_t w = 0;
    // Draws and compacts in one sweep: i reads, w marks the next slot to keep, and a continue
    // drops the entry. Order is preserved, which addWorld() relies on to evict the oldest.
    for (int32_t i = 0; i < nw; ++i) {
        const size_t e = size_t(i);
        const Pack* pack = wp[e].get();
        const Row* r = pack ? pack->layer(wl[e]) : nullptr;
        if (!r) continue;
        const int32_t age = java::sub(now, wt[e]);
        const int32_t frames = std::max(1, (*r)[5]), life = std::max(1, (*r)[6]);
        const int32_t fw = (*r)[3], fh = (*r)[4], img = (*r)[1];
        const int32_t x = wx[e], y = wy[e];
        if (wl[e] == kMuzzle || wl[e] == kBoom) {
            // Here r[6] is ticks per frame: 4 frames with a value of 2 last 8 ticks.
            const int32_t f = age / life;
            if (f >= frames) continue;
            if (wl[e] == kMuzzle)
                danAnh(g, *pack, img, java::mul(fw, f), 0, fw, fh, x - fw / 2, y + 6 - (*r)[7] - fh / 2,
                       false);
            else
                centred(g, *pack, img, fw, fh, f, x, y, false);
        } else if (wl[e] == kFoot) {
            // For footprints r[6] is the whole lifetime, over which the frames are spread: with 4
            // frames and 20 ticks, age 12 shows frame 2.
            if (age >= life) continue;
            danAnh(g, *pack, img, java::mul(fw, frames * age / life), 0, fw, fh, x - fw / 2, y + 1 - fh,
                   false);
        } else {
            continue;
        }
        if (w != i) {
            wp[size_t(w)] = std::move(wp[e]);
            wl[size_t(w)] = wl[e];
            wx[size_t(w)] = x;
            wy[size_t(w)] = y;
            wt[size_t(w)] = wt[e];
        }
        ++w;
    }
    // Clears the pointers left behind the kept entries, so that the list does not hold on to packs
    // it no longer draws.
    for (int32_t i = w; i < nw; ++i) wp[size_t(i)].reset();
    nw = w;
}

void SkinFx::clearWorld() {
    // Only the pointers need clearing; the other arrays keep old values that are not read while nw
    // is 0.
    for (auto& p : wp) p.reset();
    nw = 0;
}
