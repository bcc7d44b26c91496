/*
 * Works out a shot in integer arithmetic as lists of path points, holes and an optional super
 * point. simulate() is the way in: create() turns the shot into starting bullets, run() steps them
 * until none moves, and result() re-encodes their paths as byte steps. baseUpdate() is the step
 * shared by the bullet kinds; update() adds splitting, egg dropping, turning back or a beam on top
 * of it. Bullets share one hole list and one super result, so the order in which they are stepped
 * is part of the outcome. previewXY() and fallY() are separate and need only the terrain.
 */
#include "model/QuickShotSim.h"

#include <algorithm>
#include <stdexcept>

#include "codec/Java.h"
#include "map/HoleMasks.h"

using java::i2b;
using java::i2s;

namespace {

// Sines of 0 to 90 degrees scaled by 1024, so a product is brought back with a shift by 10. The
// sine of 30 degrees is 512, or 0.5.
constexpr std::array<int16_t, 91> kSin = {
    0,    18,   36,   54,   71,   89,   107,  125,  143,  160,  178,  195,  213,  230,  248,  265,
    282,  299,  316,  333,  350,  367,  384,  400,  416,  433,  449,  465,  481,  496,  512,  527,
    543,  558,  573,  587,  602,  616,  630,  644,  658,  672,  685,  698,  711,  724,  737,  749,
    761,  773,  784,  796,  807,  818,  828,  839,  849,  859,  868,  878,  887,  896,  904,  912,
    920,  928,  935,  943,  949,  956,  962,  968,  974,  979,  984,  989,  994,  998,  1002, 1005,
    1008, 1011, 1014, 1016, 1018, 1020, 1022, 1023, 1023, 1024, 1024};

constexpr std::array<int16_t, 91> makeCos() {
    std::array<int16_t, 91> c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = kSin[90 - i];
    return c;
}

// Tangents in the same scale, so 45 degrees gives 1024. The loop stops at 89 because the cosine of
// 90 is 0 and would divide by zero; the largest int at 90 makes sure the search in getArg() finds
// an entry.
constexpr std::array<int32_t, 91> makeTan() {
    std::array<int32_t, 91> t{};
    for (size_t i = 0; i < 90; ++i) t[i] = kSin[i] * 1024 / kSin[90 - i];
    t[90] = 2147483647;
    return t;
}

// A table read that fails instead of reading outside (the angle case of the trigonometry).
int32_t at(const std::array<int16_t, 91>& table, int32_t i) {
    // simulate() catches this, so an angle that cannot be folded into the table ends as no result.
    if (i < 0 || i > 90) throw std::out_of_range("trigonometry index " + std::to_string(i));
    return table[size_t(i)];
}

// The bullets of 64-bit mask 0x20000002a0ec7: 0, 1, 2, 6, 7, 9, 10, 11, 17, 19, 21, 49.
constexpr uint64_t kSupported = 0x20000002a0ec7ull;

// Frame count at which baseUpdate() retires a bullet that has hit nothing.
constexpr int32_t kMaxFrame = 3001;
// Backstop for run(); the frame limit normally ends every bullet sooner.
constexpr int32_t kMaxPasses = 5000;
constexpr int32_t kMaxBeamSteps = 5000;
constexpr int32_t kMaxBeamCheck = 4000;
constexpr int32_t kMaxPreview = 20000;

}  // namespace

// One bullet under simulation; the fields keep the widths the server stores them in.
struct QuickShotSim::B {
    int32_t id = 0;
    int32_t kind = K_PLAIN;
    int16_t x = 0, y = 0;
    int16_t vx = 0, vy = 0;
    // Wind and gravity in hundredths of a velocity unit per frame. The Temp fields collect them
    // until a whole unit is due: with g100 at 60 the carry goes 60, 120, 80, 140, 100, adding 3
    // units to vy in 5 frames.
    int16_t ax100 = 0, ay100 = 0, g100 = 0;
    int16_t vxTemp = 0, vyTemp = 0, vyTemp2 = 0;
    // Set once, on the first frame that leaves vy at 1 or more; peakY is the height at that
    // moment. A vy of 0 does not count as past the peak.
    bool isMaxY = false;
    int16_t peakY = 0;
    bool collected = false;
    bool canSuper = true;
    int16_t frame = 0;
    // The start of each step, plus the point of impact when it differs. result() needs at least
    // one point per bullet.
    std::vector<int16_t> tx, ty;
    int16_t angle = 0;
    int8_t force = 0, force2 = 0;
    // For K_TAZRAN: -1 until the peak, 0 on the peak frame, 1 from the next frame on.
    int8_t turnState = -1;
    bool isLeft = false;
    int32_t mforce = 0;
    bool rising = false;
    int8_t dXLaser = 0, dYLaser = 0;

    B() {
        tx.reserve(64);
        ty.reserve(64);
    }
    void record() {
        tx.push_back(x);
        ty.push_back(y);
    }
};

const std::array<int16_t, 91> QuickShotSim::SIN = kSin;
const std::array<int16_t, 91> QuickShotSim::COS = makeCos();
const std::array<int32_t, 91> QuickShotSim::TAN = makeTan();

// The boxes are taken once here, so combatants stand still for the whole simulation. A position is
// the middle of the bottom edge: width 24 and height 30 at (100, 200) cover x 88 to 111 and y 170
// to 199.
QuickShotSim::QuickShotSim(const World& world, const Shot& shot) : w(world), s(shot) {
    for (int32_t p = 0, n = w.players(); p < n; ++p) {
        if (!w.collides(p)) continue;
        const int32_t pw = w.pw(p), ph = w.ph(p), left = w.px(p) - pw / 2;
        boxes.push_back({left, left + pw, w.py(p) - ph, w.py(p)});
    }
}
QuickShotSim::~QuickShotSim() = default;

bool QuickShotSim::supports(int32_t kind) {
    // The range test must come first, since shifting a 64-bit value by a negative amount or by 64
    // and more is undefined. Kinds 18 and 20 are absent because they arise only from other
    // bullets.
    return kind >= 0 && kind <= 49 && ((kSupported >> kind) & 1u) != 0;
}

// Corrects by one turn only: 370 becomes 10, but 800 becomes 440, which the table lookup then
// rejects.
int32_t QuickShotSim::norm360(int32_t a) {
    if (a >= 360) return a - 360;
    if (a < 0) return a + 360;
    return a;
}

// Folds the angle into the first quadrant and restores the sign, so 120 degrees reads entry 60 and
// gives -512. sin() works the same way.
int32_t QuickShotSim::cos(int32_t a) {
    const int32_t n = norm360(a);
    if (n >= 0 && n <= 89) return at(COS, n);
    if (n >= 90 && n <= 179) return -at(COS, 180 - n);
    if (n >= 180 && n <= 269) return -at(COS, n - 180);
    return at(COS, 360 - n);
}

int32_t QuickShotSim::sin(int32_t a) {
    const int32_t n = norm360(a);
    if (n >= 0 && n <= 89) return at(SIN, n);
    if (n >= 90 && n <= 179) return at(SIN, 180 - n);
    if (n >= 180 && n <= 269) return -at(SIN, n - 180);
    return -at(SIN, 360 - n);
}

// Direction of (dx, dy) in whole degrees, found as the first tangent not below the ratio, so
// fractions round up within the quadrant. For (100, 50) the ratio is 512; entry 26 holds 499 and
// entry 27 holds 522, giving 27. A very shallow negative dy with positive dx can give 360 rather
// than 0.
int32_t QuickShotSim::getArg(int32_t dx, int32_t dy) {
    if (dx == 0) return dy == 0 ? 0 : dy > 0 ? 90 : 270;
    const int32_t t = java::abs(java::div(java::mul(dy, 1024), dx));
    int32_t i = 0;
    for (int32_t k = 0; k <= 90; ++k) {
        if (TAN[size_t(k)] >= t) {
            i = k;
            break;
        }
    }
    if (dx > 0) return dy >= 0 ? i : 360 - i;
    return dy >= 0 ? 180 - i : 180 + i;
}

// Raises a shot that is too flat to the minimum elevation on its own side. With a minimum of 30,
// 170 has elevation 10 and becomes 150, while 350 has elevation -10 and becomes 30. An angle that
// is steep enough comes back as given, not normalised.
int32_t QuickShotSim::clampToMinAngle(int32_t a, int32_t min) {
    const int32_t n = ((a % 360) + 360) % 360;
    const bool left = n >= 91 && n <= 269;
    const int32_t elevation = left ? 180 - n : n < 270 ? n : n - 360;
    if (elevation < min) return left ? 180 - min : min;
    return a;
}

int32_t QuickShotSim::holeIndex(int32_t id) {
    return HoleMasks::getHoleType(id);
}

QuickShotSim::Launch QuickShotSim::initTraj(int32_t angle, int32_t force, int32_t dist) const {
    const int32_t c = cos(angle), sn = sin(angle);
    // Screen y grows downwards, hence the subtracted sine. The shift rounds down, so left and
    // right are not exact mirrors: force 20 gives vx 17 at 30 degrees but -18 at 150.
    return {s.x + ((c * dist) >> 10), s.y - 12 - ((sn * dist) >> 10), (c * force) >> 10, -((sn * force) >> 10)};
}

QuickShotSim::B& QuickShotSim::mk(int32_t id, int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy,
                                  int32_t windPercent, int32_t gravity) {
    // Each bullet has its own allocation so that references stay valid when the list grows;
    // update() calls this while run() still holds a reference to the parent.
    auto b = std::make_unique<B>();
    b->id = id;
    b->kind = kind;
    b->x = i2s(x);
    b->y = i2s(y);
    b->vx = i2s(vx);
    b->vy = i2s(vy);
    b->ax100 = i2s(java::div(java::mul(windPercent, s.windX), 100));
    b->ay100 = i2s(java::div(java::mul(windPercent, s.windY), 100));
    b->g100 = i2s(gravity);
    bullets.push_back(std::move(b));
    return *bullets.back();
}

// Makes the starting bullets, and returns false when there are none, either because numShoot is 0
// or because the character or item does not go with the bullet.
bool QuickShotSim::create() {
    int32_t angle = i2s(s.angle);
    int32_t force = i2b(s.force);
    const int32_t force2 = i2b(s.force2);
    const int32_t k = s.bullId;
    if (k == K_MAGENTA) {
        angle = clampToMinAngle(angle, s.magentaMinAngle);
        if (!s.training) force = i2b(force + 5);
    }
    const Launch base = initTraj(angle, force, 20);
    // An id of 0 counts as no item here, whereas calculateSuperType() accepts only -1.
    const bool noItem = s.usedItemId <= 0;
    const int32_t ch = s.characterId;
    auto plain = [&](int32_t id, const Launch& l, int32_t wind, int32_t g) -> B& {
        return mk(id, K_PLAIN, l.x, l.y, l.vx, l.vy, wind, g);
    };
    for (int32_t shot = 0; shot < s.numShoot; ++shot) {
        switch (k) {
            case 0:
                if (noItem && (ch == 0 || ch == 14)) plain(0, base, 80, 100);
                break;
            case 1:
                if (noItem && ch == 1)
                    for (int32_t j = 0; j < (s.pow ? 6 : 2); ++j) plain(1, base, 50, 50);
                break;
            case 2:
                if (noItem && (ch == 2 || ch == 14))
                    for (int32_t j = 0; j < (s.pow ? 4 : 2); ++j) {
                        // A fan around the aimed angle: the first pass makes the middle bullet and
                        // each later one a pair, 5 degrees further out. Two passes make 3 bullets,
                        // and four make 7, reaching 15 degrees to each side.
                        plain(2, initTraj(angle + 5 * j, force, 20), 80, 60);
                        if (j > 0) plain(2, initTraj(angle - 5 * j, force, 20), 80, 60);
                    }
                break;
            case 6:
                if (s.usedItemId == 6)
                    for (int32_t j = 0; j < 3; ++j) plain(6, base, 70, 90);
                break;
            case 7:
                if (s.usedItemId == 7) plain(7, base, 70, 80);
                break;
            case 9:
                if (noItem && ch == 3)
                    for (int32_t j = 0; j < 4; ++j) plain(9, initTraj(angle - 6 + 4 * j, force, 20), 40, 90);
                break;
            case 10:
                if (noItem && (ch == 4 || ch == 14))
                    for (int32_t j = 0; j < 3; ++j) plain(10, base, 50, 80);
                break;
            case 11:
                if (noItem && ch == 5)
                    for (int32_t j = 0; j < 5; ++j) plain(11, base, 30, 90);
                break;
            case 17:
                if (noItem && ch == 8) {
                    B& b = mk(17, K_APA, base.x, base.y, base.vx, base.vy, 30, 100);
                    // The launch angle and force are kept for the split in update(), which happens
                    // on frame force2.
                    b.angle = i2s(angle);
                    b.force = i2b(force);
                    b.force2 = i2b(force2);
                }
                break;
            case 19:
                if (noItem && ch == 6) mk(19, K_CHICKY, base.x, base.y, base.vx, base.vy, 20, 50).force2 = i2b(force2);
                break;
            case 21:
                if (noItem && ch == 7) {
                    B& b = mk(21, K_TAZRAN, base.x, base.y, base.vx, base.vy, 10, 50);
                    // A straight vertical shot, with vx 0, counts as leftward.
                    b.isLeft = b.vx < 1;
                }
                break;
            case 49:
                if (noItem && ch == 9) {
                    B& b = mk(49, K_MAGENTA, base.x, base.y, base.vx, base.vy, 40, 70);
                    b.mforce = force;
                    b.canSuper = false;
                    b.rising = b.vy < 0;
                }
                break;
            default:
                return !bullets.empty();
        }
    }
    return !bullets.empty();
}

// Walks the line pixel by pixel, both ends included, and returns the first hit. From (0, 0) to (5,
// 2) it tests (0, 0), (1, 0), (2, 1), (3, 1), (4, 2) and (5, 2). A step of zero length still tests
// its one point.
std::optional<QuickShotSim::Hit> QuickShotSim::collisionPoint(int32_t x1, int32_t y1, int32_t x2,
                                                              int32_t y2) const {
    const int32_t dx = x2 - x1, dy = y2 - y1;
    const int32_t sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const int32_t adx = std::abs(dx), ady = std::abs(dy);
    // The major axis is x only when it is strictly longer.
    const bool xMajor = adx > ady;
    const int32_t longest = xMajor ? adx : ady, shortest = xMajor ? ady : adx;
    const int32_t mx = xMajor ? sx : 0, my = xMajor ? 0 : sy;
    int32_t numerator = longest >> 1;
    int32_t cx = x1, cy = y1;
    for (int32_t i = 0; i <= longest; ++i) {
        // Land is tested before the boxes, so a pixel that is both is reported as land and cannot
        // earn a super.
        if (w.land(cx, cy, this)) return Hit{cx, cy, 0};
        for (const Box& b : boxes)
            if (b.left <= cx && cx < b.right && b.top <= cy && cy < b.bottom) return Hit{cx, cy, 1};
        numerator += shortest;
        if (numerator >= longest) {
            numerator -= longest;
            cx += sx;
            cy += sy;
        } else {
            cx += mx;
            cy += my;
        }
    }
    return std::nullopt;
}

void QuickShotSim::addHole(int32_t x, int32_t y, int32_t id) {
    holes.push_back({x, y, id, holeIndex(id)});
}

bool QuickShotSim::inHole(int32_t x, int32_t y) const {
    for (const Hole& h : holes) {
        const int32_t* mask = w.holeMask(h.kind);
        if (mask == nullptr) continue;
        const int32_t hw = w.holeW(h.kind), hh = w.holeH(h.kind);
        // The mask is centred on the hole: one 40 wide at x 100 covers x 80 to 119.
        const int32_t lx = x - h.x + hw / 2, ly = y - h.y + hh / 2;
        if (lx < 0 || lx >= hw || ly < 0 || ly >= hh) continue;
        const uint32_t px = uint32_t(mask[size_t(ly) * size_t(hw) + size_t(lx)]);
        if (px == HoleMasks::CUT || px == HoleMasks::CUT_FAINT) return true;
    }
    return false;
}

// Grades a hit on a combatant by how far the bullet fell from its peak: 351 to 449 pixels give
// type 1, 450 or more type 2. A peak at y 100 and a hit at y 500 give type 1. The first bullet to
// qualify settles it for the whole shot.
void QuickShotSim::calculateSuperType(const B& b) {
    if (s.usedItemId != -1 || s.pow || superType != 0) return;
    if (!b.isMaxY) return;
    const int32_t d = b.y - b.peakY;
    if (d >= 351 && d <= 449)
        superType = 1;
    else if (d >= 450)
        superType = 2;
    if (superType == 0) return;
    // Reports the first path point at peak height, which may lie before the peak frame if the top
    // of the path is flat.
    for (size_t j = 0; j < b.ty.size(); ++j) {
        if (b.ty[j] == b.peakY) {
            superX = b.tx[j];
            superY = b.ty[j];
            return;
        }
    }
}

// Records, moves, tests for a hit and only then applies wind and gravity, so the path starts at
// the launch point and the first step uses the launch velocity unchanged.
void QuickShotSim::baseUpdate(B& b) {
    b.frame = i2s(b.frame + 1);
    b.record();
    // Leaving this area or running out of frames ends the bullet without a hole. The margin above
    // is much larger, so high shots can come back down.
    if (b.x < -200 || b.x > w.width() + 200 || b.y < -2000 || b.y > w.height() + 200 || b.frame >= kMaxFrame) {
        b.collected = true;
        return;
    }
    const int32_t ox = b.x, oy = b.y;
    b.x = i2s(b.x + b.vx);
    b.y = i2s(b.y + b.vy);
    if (const auto hit = collisionPoint(ox, oy, b.x, b.y)) {
        b.collected = true;
        b.x = i2s(hit->x);
        b.y = i2s(hit->y);
        // A hit on the starting pixel is already the last recorded point and would otherwise
        // appear twice.
        if (hit->x != ox || hit->y != oy) b.record();
        if (b.canSuper && hit->what == 1) calculateSuperType(b);
        addHole(b.x, b.y, b.id);
        return;
    }
    // The wind's hundredths carry in size and push along the wind's sign; gravity carries as is.
    b.vxTemp = i2s(b.vxTemp + std::abs(int32_t(b.ax100)));
    b.vyTemp = i2s(b.vyTemp + std::abs(int32_t(b.ay100)));
    b.vyTemp2 = i2s(b.vyTemp2 + b.g100);
    if (std::abs(int32_t(b.vxTemp)) >= 100) {
        const int32_t d = b.vxTemp / 100;
        // The carry is kept positive, so the sign comes from the wind: at -40 it reaches 120 on
        // the third frame, vx drops by 1 and 20 remains.
        b.vx = i2s(b.vx + (b.ax100 < 1 ? -d : d));
        b.vxTemp = i2s(b.vxTemp % 100);
    }
    if (std::abs(int32_t(b.vyTemp)) >= 100) {
        const int32_t d = b.vyTemp / 100;
        b.vy = i2s(b.vy + (b.ay100 < 1 ? -d : d));
        b.vyTemp = i2s(b.vyTemp % 100);
    }
    if (std::abs(int32_t(b.vyTemp2)) >= 100) {
        b.vy = i2s(b.vy + b.vyTemp2 / 100);
        b.vyTemp2 = i2s(b.vyTemp2 % 100);
    }
    if (!b.isMaxY && b.vy >= 1) {
        b.isMaxY = true;
        b.peakY = b.y;
    }
}

// Replays the beam in two legs, from the first height up past the second-last point, then down to
// the last, and tells whether it finishes within the step limit. With heights 300, 200 and 350 and
// a dY of -20, the legs take 6 and 8 steps.
bool QuickShotSim::clientLaserEnds(const B& b) const {
    const size_t n = b.ty.size();
    if (b.dXLaser == 0 || n < 3 || b.dYLaser == 0) return true;
    // The path's y values as the client decodes them.
    std::vector<int32_t> ys(n);
    ys[0] = b.ty[0];
    for (size_t j = 1; j + 1 < n; ++j) ys[j] = i2s(ys[j - 1] + i2b(b.ty[j] - b.ty[j - 1]));
    ys[n - 1] = b.ty[n - 1];
    int32_t dX = b.dXLaser, dY = b.dYLaser;
    // Must match the doubling in result(), or the check would judge another beam: a dX of 3
    // becomes 24. The early return on 0 keeps this loop finite.
    while (std::abs(dX) <= 14) {
        dX *= 2;
        dY *= 2;
    }
    int32_t acc1 = 0, acc2 = 0;
    bool firstPhase = true;
    for (int32_t it = 0; it < kMaxBeamCheck; ++it) {
        if (firstPhase) {
            acc1 += dY;
            if (ys[0] + acc1 < ys[n - 2]) firstPhase = false;
        } else {
            acc2 += dY;
            if (ys[n - 2] - acc2 >= ys[n - 1]) return true;
        }
    }
    return false;
}

// Once a rising bullet stops climbing, ends its flight and fires a straight beam from there. A
// bullet that hit something on the way up has already been collected and fires none.
void QuickShotSim::magentaUpdate(B& b) {
    if (b.vy < 0) b.rising = true;
    if (b.collected || !b.rising || b.vy < 0) return;
    b.collected = true;
    // baseUpdate() recorded the position before its move, so the turning point has to be added
    // before the direction is measured.
    b.record();
    const int32_t x0 = b.tx.front(), y0 = b.ty.front(), xl = b.tx.back(), yl = b.ty.back();
    const int32_t a = getArg(xl - x0, yl - y0);
    // The beam follows the line from launch to turning point with its vertical part flipped,
    // because bvy is subtracted below. From (100, 300) to (200, 200) the angle is 315; with force
    // 20 this gives 14 and -15, so each step goes 14 right and 15 down.
    const int32_t bvx = (b.mforce * cos(a)) >> 10, bvy = (b.mforce * sin(a)) >> 10;
    int32_t cx = xl, cy = yl;
    if (cx >= -100) {
        for (int32_t count = 0;;) {
            if (cx > w.width() + 100 || cy > w.height() + 100 || cy < -2000) break;
            if (++count > kMaxBeamSteps) break;
            if (bvx == 0 && bvy == 0) break;
            if (const auto hit = collisionPoint(cx, cy, cx + bvx, cy - bvy)) {
                cx = hit->x;
                cy = hit->y;
                addHole(cx, cy, 49);
                break;
            }
            cx += bvx;
            cy -= bvy;
            if (cx < -100) break;
        }
    }
    // The beam's end is added whether or not it hit, so the last leg can be far longer than a
    // flight step.
    b.tx.push_back(i2s(cx));
    b.ty.push_back(i2s(cy));
    b.dXLaser = i2b(bvx);
    b.dYLaser = i2b(bvy);
    // A direction of zero stands for a beam whose replay would not finish.
    if (!clientLaserEnds(b)) b.dXLaser = b.dYLaser = 0;
}

void QuickShotSim::update(B& b) {
    switch (b.kind) {
        case K_APA: {
            baseUpdate(b);
            if (b.frame != b.force2) return;
            // Without a hit, this is where the step began, not where the bullet is now.
            const int32_t lx = b.tx.back(), ly = b.ty.back();
            const int32_t a = b.angle + norm360(getArg(s.x - lx, s.y - ly));
            // Mirrors the direction for rightward shots. Launched at 45 from (100, 300) and
            // splitting at (200, 200), the way back is 135, the sum 180 and the centre 0, so the
            // three bullets fan out to the right.
            const int32_t centre = b.angle > 89 ? a : 180 - a;
            const int32_t force = b.force;
            for (int32_t d = -15; d <= 15; d += 15) {
                const int32_t c = cos(centre + d), sn = sin(centre + d);
                // The same muzzle offset as in initTraj(), but the shift by 11 halves the speed.
                mk(18, K_PLAIN, lx + ((c * 20) >> 10), ly - 12 - ((sn * 20) >> 10), (force * c) >> 11,
                   -((force * sn) >> 11), 30, 100);
            }
            b.collected = true;
            return;
        }
        case K_CHICKY: {
            baseUpdate(b);
            // The egg starts at rest at the position after this step, and its parent flies on.
            if (b.frame == b.force2) mk(20, K_EGG, b.x, b.y, 0, 0, 10, 30);
            return;
        }
        case K_EGG:
            // Applied before the first point is recorded, so the path itself begins 8 lower.
            if (b.frame == 0) b.y = i2s(b.y + 8);
            baseUpdate(b);
            return;
        case K_TAZRAN:
            baseUpdate(b);
            // From the frame after the peak, vx is pushed against the launch direction, by 1 at
            // first and then by 2 a frame, so the bullet slows and turns back.
            if (b.turnState == 1) {
                b.vx = i2s(b.vx + (b.isLeft ? 2 : -2));
            } else if (b.turnState == 0) {
                b.vx = i2s(b.vx + (b.isLeft ? 1 : -1));
                b.turnState = 1;
            } else if (b.isMaxY) {
                b.turnState = 0;
            }
            return;
        case K_MAGENTA:
            baseUpdate(b);
            magentaUpdate(b);
            return;
        default:
            baseUpdate(b);
    }
}

void QuickShotSim::run() {
    for (int32_t passes = 0; passes <= kMaxPasses; ++passes) {
        bool moved = false;
        // Bullets made during a pass take their first step in it, after their parents.
        for (size_t i = 0; i < bullets.size(); ++i) {
            B& b = *bullets[i];
            if (b.collected) continue;
            update(b);
            moved = true;
        }
        if (!moved) return;
    }
}

// Rebuilds each path from steps cut to a signed byte, so it shows what such an encoding yields. A
// step of 130 turns into -126, moving x from 100 to -26 instead of 230, and sets wrapped.
std::optional<QuickShotSim::Result> QuickShotSim::result() const {
    Result r;
    for (const auto& bp : bullets) {
        const B& b = *bp;
        const size_t n = b.tx.size();
        if (n == 0) return std::nullopt;
        std::vector<int16_t> xs(n), ys(n);
        xs[0] = b.tx[0];
        ys[0] = b.ty[0];
        // For this bullet the end point is kept in full, so a long beam leg does not count as
        // wrapped.
        const bool exactEnd = s.bullId == K_MAGENTA;
        for (size_t j = 1; j < n; ++j) {
            const int32_t dx = b.tx[j] - b.tx[j - 1], dy = b.ty[j] - b.ty[j - 1];
            xs[j] = i2s(xs[j - 1] + i2b(dx));
            ys[j] = i2s(ys[j - 1] + i2b(dy));
            if ((dx != i2b(dx) || dy != i2b(dy)) && !(exactEnd && j == n - 1)) r.wrapped = true;
        }
        if (exactEnd) {
            xs[n - 1] = b.tx[n - 1];
            ys[n - 1] = b.ty[n - 1];
        }
        if (b.kind == K_MAGENTA) {
            int32_t dX = b.dXLaser, dY = b.dYLaser;
            // The test for 0 is essential, as doubling 0 would loop forever.
            while (dX != 0 && std::abs(dX) <= 14) {
                dX *= 2;
                dY *= 2;
            }
            r.dXLaser = dX;
            r.dYLaser = dY;
            r.laser = true;
        }
        r.xs.push_back(std::move(xs));
        r.ys.push_back(std::move(ys));
    }
    r.superType = superType;
    if (superType == 1 || superType == 2) {
        r.superX = superX;
        r.superY = superY;
    }
    r.holes = holes;
    return r;
}

// Gives no value for an unsupported bullet, a shot that creates none or an exception on the way,
// so callers have a single failure case.
std::optional<QuickShotSim::Result> QuickShotSim::simulate(const World& world, const Shot& shot) {
    if (!supports(shot.bullId)) return std::nullopt;
    try {
        QuickShotSim sim(world, shot);
        if (!sim.create()) return std::nullopt;
        sim.run();
        return sim.result();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Returns y unchanged if it is already on land, and stops 200 below the map where there is no
// ground.
int32_t QuickShotSim::fallY(const World& world, int32_t x, int32_t y) {
    const int32_t bottom = world.height() + 200;
    while (!world.land(x, y, nullptr) && y < bottom) ++y;
    return y;
}

// Walks towards toX one step at a time while movePoint has not passed the limit, following the
// ground, and drops to the ground once toX is reached.
QuickShotSim::Point QuickShotSim::previewXY(const World& world, int32_t x, int32_t y, int32_t toX, int32_t toY,
                                            int32_t movePoint, int32_t limit, int32_t step) {
    int32_t cx = i2s(x), cy = i2s(y), mp = movePoint;
    for (int32_t it = 0; it < kMaxPreview; ++it) {
        const int32_t sx = cx, sy = cy;
        if (cx == toX) {
            if (cy == toY) break;
            cy = fallY(world, toX, cy);
        } else if (mp <= limit) {
            ++mp;
            const int32_t nx = cx >= toX ? cx - step : cx + step;
            // Land 5 above the feet is a wall: the point is given back, nothing changes and the
            // walk ends below.
            if (world.land(nx, cy - 5, nullptr)) {
                --mp;
            } else {
                cx = nx;
                // Searches from 4 above down to foot level, so the walker climbs to the highest
                // land in reach. At y 100 with land from 97 down it moves to 97; with none in
                // reach it falls.
                int32_t e = 4;
                while (e >= 0 && !world.land(nx, cy - e, nullptr)) --e;
                cy = e >= 0 ? cy - e : fallY(world, nx, cy);
            }
        }
        if (cx == sx && cy == sy) break;
    }
    return {cx, cy};
}
