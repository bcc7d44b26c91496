// The computer players' turns: a short walk toward the nearest opponent, then the shot of their
// gun's bullet that the shot simulator says lands nearest an opponent, fired with a little random
// error so that bots can miss.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Battle.h"
#include "PayloadWriter.h"

namespace localserver {

namespace {

constexpr int8_t kMove = 21;
// How far a bot walks in one turn at most, and how near it walks to its opponent.
constexpr int kBotWalk = 30;
constexpr int kKeepAway = 100;
// The search: elevations and powers on a coarse grid, then a finer one around the best.
constexpr int kCoarseAngleStep = 10;
constexpr int kCoarseForceStep = 2;
constexpr int kFineAngle = 6;
constexpr int kFineForce = 2;
// What a shot that would also hurt the bot or its team costs in the search.
constexpr int32_t kFriendlyFire = 1000;
// The error of a bot's aim, at most, either way.
constexpr int kAngleError = 2;
constexpr int kForceError = 1;
// Where two-stage bullets split or drop their egg.
constexpr int8_t kBotForce2 = 10;

// The bullet each character fires (characters 0..9).
int8_t bulletOf(int8_t gun) {
    static constexpr int8_t kBullet[] = {0, 1, 2, 9, 10, 11, 19, 21, 17, 49};
    return gun >= 0 && gun < int8_t(std::size(kBullet)) ? kBullet[gun] : 0;
}

int32_t distanceOf(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    return int32_t(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

FireRequest Battle::botAim(int slot, int16_t& walkX, bool walk) const {
    const Seat& me = *seats_[size_t(slot)];
    const Seat* target = nullptr;
    for (const auto& s : seats_)
        if (s && s->alive && s->team != me.team &&
            (!target || std::abs(s->x - me.x) < std::abs(target->x - me.x)))
            target = &*s;
    walkX = me.x;
    FireRequest best;
    if (!target) return best;
    const int dir = target->x >= me.x ? 1 : -1;
    // A bot walks toward a far opponent only, and never into its own blast's reach of him.
    const int32_t gap = std::abs(target->x - me.x) - kKeepAway;
    if (walk && gap > 0)
        walkX = int16_t(std::clamp<int32_t>(me.x + dir * std::min<int32_t>(kBotWalk, gap), 0, setup_.field.width - 1));
    best.kind = bulletOf(me.card.gun);
    best.x = walkX;
    best.y = me.y;
    best.force2 = ShotPath::hasForce2(best.kind) ? kBotForce2 : 0;
    best.angle = int16_t(dir > 0 ? 45 : 135);
    best.force = 15;

    const auto world = shotWorld(slot, walkX, me.y);
    // How far the shot's first explosion lands from the nearest opponent (the middle of his box);
    // a blast that would reach the bot or a team mate counts as a bad miss.
    auto miss = [&](int elevation, int force) {
        FireRequest r = best;
        r.angle = int16_t(dir > 0 ? elevation : 180 - elevation);
        r.force = int8_t(force);
        const auto res = QuickShotSim::simulate(*world, simShot(slot, r, false));
        if (!res || res->xs.empty() || res->xs[0].empty()) return INT32_MAX;
        int32_t ex = res->xs[0].back(), ey = res->ys[0].back();
        if (!res->holes.empty()) {
            ex = res->holes[0].x;
            ey = res->holes[0].y;
        }
        int32_t score = INT32_MAX;
        for (int s = 0; s < kSlots; ++s) {
            const auto& seat = seats_[size_t(s)];
            if (!seat || !seat->alive) continue;
            const int32_t sx = s == slot ? walkX : seat->x;
            const int32_t d = distanceOf(ex, ey, sx, seat->y - 12);
            if (seat->team == me.team) {
                if (d < kBlastReach) return kFriendlyFire + score / 2;
            } else {
                score = std::min(score, d);
            }
        }
        return score;
    };
    int bestElevation = 45, bestForce = 15;
    int32_t bestMiss = INT32_MAX;
    auto consider = [&](int elevation, int force) {
        if (elevation < 0 || elevation > 90 || force < 0 || force > 30) return;
        const int32_t m = miss(elevation, force);
        if (m < bestMiss) {
            bestMiss = m;
            bestElevation = elevation;
            bestForce = force;
        }
    };
    for (int e = kCoarseAngleStep; e < 90; e += kCoarseAngleStep)
        for (int f = 4; f <= 30; f += kCoarseForceStep) consider(e, f);
    const int ce = bestElevation, cf = bestForce;
    for (int e = ce - kFineAngle; e <= ce + kFineAngle; e += 2)
        for (int f = cf - kFineForce; f <= cf + kFineForce; ++f) consider(e, f);
    best.angle = int16_t(dir > 0 ? bestElevation : 180 - bestElevation);
    best.force = int8_t(bestForce);
    return best;
}

bool Battle::botTurn(Outbox& out) {
    const int slot = turn_;
    if (seats_[size_t(slot)]->isBoss()) return bossTurn(slot, out);
    int16_t walkX = 0;
    botAim(slot, walkX);
    Seat& me = *seats_[size_t(slot)];
    if (walkX != me.x) {
        // The bot walks by the same rules as a player: it may stop early at a wall or a cliff.
        const CombatantBody body = walk(me, walkX);
        if (!body.falling && (body.x != me.x || body.y != me.y)) {
            me.movePoint = body.movePoint;
            me.x = int16_t(body.x);
            me.y = int16_t(body.y);
            toAll(out, kMove, PayloadWriter().byte(slot).shortValue(me.x).shortValue(me.y).bytes());
        }
    }
    FireRequest aim = botAim(slot, walkX, false);
    std::uniform_int_distribution<int> angleError(-kAngleError, kAngleError), forceError(-kForceError, kForceError);
    aim.angle = int16_t(aim.angle + angleError(random_));
    aim.force = int8_t(std::clamp(aim.force + forceError(random_), 0, 30));
    shoot(slot, aim, 22, out);
    return true;
}

}  // namespace localserver
