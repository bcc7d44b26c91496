#include "ShotSim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace localserver {

namespace {

// sin(i°) × 1024 rounded, i = 0..90.
const std::array<int16_t, 91>& sinTable() {
    static const std::array<int16_t, 91> table = [] {
        std::array<int16_t, 91> t{};
        for (int i = 0; i <= 90; ++i)
            t[size_t(i)] = int16_t(std::lround(std::sin(i * M_PI / 180.0) * 1024.0));
        return t;
    }();
    return table;
}

int32_t norm360(int32_t a) {
    a %= 360;
    return a < 0 ? a + 360 : a;
}

// The bullet set of a plain kind: how many bullets, the angle offsets they leave at, and the
// kind's share of the wind (percent) and gravity (hundredths of a pixel per step, every step).
struct BulletSet {
    int32_t kind;
    std::vector<int32_t> angleOffsets;
    int32_t windPercent;
    int32_t gravity;
};

const BulletSet& bulletSet(int32_t kind) {
    static const std::vector<BulletSet> sets = {
        {0, {0}, 80, 100},              // cannon
        {1, {0, 0}, 50, 50},            // two rifle rounds
        {2, {0, 5, -5}, 80, 60},        // proton fan
        {6, {0, 0, 0}, 70, 90},         // three crab shells
        {7, {0}, 70, 80},               // grenade
        {9, {-6, -2, 2, 6}, 40, 90},    // banana bunch
        {10, {0, 0, 0}, 50, 80},        // rockets
        {11, {0, 0, 0, 0, 0}, 30, 90},  // mortar salvo
    };
    static const BulletSet fallback{-1, {0}, 50, 100};
    for (const BulletSet& s : sets)
        if (s.kind == kind) return s;
    return fallback;
}

struct Bullet {
    int32_t x, y, vx, vy;
    int32_t ax100, ay100, g100;
    int32_t carryX = 0, carryY = 0, carryG = 0;
    int32_t moves = 0;
    bool done = false;
    Flight flight;

    void record() {
        flight.xs.push_back(int16_t(x));
        flight.ys.push_back(int16_t(y));
    }

    // Wind and gravity gained this step, carried in hundredths until a whole pixel is due.
    void accelerate() {
        carryX += std::abs(ax100);
        carryY += std::abs(ay100);
        carryG += g100;
        if (carryX >= 100) {
            vx += ax100 < 1 ? -(carryX / 100) : carryX / 100;
            carryX %= 100;
        }
        if (carryY >= 100) {
            vy += ay100 < 1 ? -(carryY / 100) : carryY / 100;
            carryY %= 100;
        }
        if (std::abs(carryG) >= 100) {
            vy += carryG / 100;
            carryG %= 100;
        }
    }
};

// The first point of the segment (x1, y1)-(x2, y2) that is ground or inside a live target's box,
// walked pixel by pixel along the major axis; ground is tested before targets at every point.
bool collision(const ShotSim::LandTest& land, const std::vector<Target>& targets, int32_t x1, int32_t y1,
               int32_t x2, int32_t y2, int32_t& cx, int32_t& cy, std::optional<int>& target) {
    const int32_t dx = x2 - x1, dy = y2 - y1;
    const int32_t sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
    const bool xMajor = std::abs(dx) > std::abs(dy);
    const int32_t longest = std::max(std::abs(dx), std::abs(dy));
    const int32_t shortest = std::min(std::abs(dx), std::abs(dy));
    int32_t numerator = longest >> 1;
    cx = x1;
    cy = y1;
    for (int32_t i = 0; i <= longest; ++i) {
        if (land(cx, cy)) return true;
        for (size_t t = 0; t < targets.size(); ++t) {
            const Target& p = targets[t];
            const int32_t left = p.x - Target::kWidth / 2;
            if (p.alive && left <= cx && cx < left + Target::kWidth && p.y - Target::kHeight <= cy &&
                cy < p.y) {
                target = int(t);
                return true;
            }
        }
        numerator += shortest;
        if (numerator >= longest) {
            numerator -= longest;
            cx += sx;
            cy += sy;
        } else if (xMajor) {
            cx += sx;
        } else {
            cy += sy;
        }
    }
    return false;
}

void step(const Battlefield& field, const ShotSim::LandTest& land, const std::vector<Target>& targets,
          Bullet& b) {
    ++b.moves;
    b.record();
    if (b.x < -200 || b.x > field.width + 200 || b.y < -2000 || b.y > field.height + 200 ||
        b.moves > ShotSim::kMaxMoves) {
        b.done = true;
        return;
    }
    const int32_t ox = b.x, oy = b.y;
    int32_t cx = 0, cy = 0;
    std::optional<int> target;
    if (collision(land, targets, ox, oy, ox + b.vx, oy + b.vy, cx, cy, target)) {
        b.done = true;
        b.x = cx;
        b.y = cy;
        if (cx != ox || cy != oy) b.record();
        b.flight.hitGround = !target;
        b.flight.hitTarget = target;
        return;
    }
    b.x += b.vx;
    b.y += b.vy;
    b.accelerate();
}

}  // namespace

int32_t ShotSim::sin(int32_t degrees) {
    const int32_t n = norm360(degrees);
    const auto& s = sinTable();
    if (n < 90) return s[size_t(n)];
    if (n < 180) return s[size_t(180 - n)];
    if (n < 270) return -s[size_t(n - 180)];
    return -s[size_t(360 - n)];
}

int32_t ShotSim::cos(int32_t degrees) {
    return sin(degrees + 90);
}

std::vector<Flight> ShotSim::simulate(const Battlefield& field, const std::vector<Target>& targets,
                                      const ShotInput& shot) {
    return simulate(
        field, [&field](int32_t x, int32_t y) { return field.land(x, y); }, targets, shot);
}

std::vector<Flight> ShotSim::simulate(const Battlefield& field, const LandTest& land,
                                      const std::vector<Target>& targets, const ShotInput& shot) {
    const BulletSet& set = bulletSet(shot.kind);
    const int32_t angle = int16_t(shot.angle);
    const int32_t force = int8_t(shot.force);
    std::vector<Bullet> bullets;
    const int32_t times = std::clamp(shot.numShoot, 1, 2);
    for (int32_t k = 0; k < times; ++k)
        for (int32_t offset : set.angleOffsets) {
            // Every bullet leaves 20 pixels from the shooter, 12 pixels above his feet.
            const int32_t c = cos(angle + offset), s = sin(angle + offset);
            Bullet b{};
            b.x = shot.x + (c * 20 >> 10);
            b.y = shot.y - 12 - (s * 20 >> 10);
            b.vx = c * force >> 10;
            b.vy = -(s * force >> 10);
            b.ax100 = set.windPercent * shot.windX / 100;
            b.ay100 = set.windPercent * shot.windY / 100;
            b.g100 = set.gravity;
            bullets.push_back(std::move(b));
        }
    // Bullets move in turns, one step each per pass, as the client replays them.
    for (bool moving = true; moving;) {
        moving = false;
        for (Bullet& b : bullets)
            if (!b.done) {
                step(field, land, targets, b);
                moving = true;
            }
    }
    std::vector<Flight> flights;
    for (Bullet& b : bullets) flights.push_back(std::move(b.flight));
    return flights;
}

}  // namespace localserver
