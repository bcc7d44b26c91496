// Battle: the bosses of a boss map. They join the roster after the eight seats (the boss list 89
// right after the start), take their turns like bots, each by its kind, and fall to the players'
// shots like any combatant. What each kind does in its turn:
//   11, 12 walking bombs: walk toward the nearest player and blow themselves up beside him
//          (31 big, 32 small);
//   13 bug robot: a volley of five boss missiles (33);
//   14 robot, 15 big robot: the attack jump (35) that lands on the player;
//   16 UFO: flies over the player (93) and fires its beam straight down (42);
//   17 balloon: the bomb run (43), ten bombs dropped around the player as it flies across the map;
//   18 balloon gun: fifteen laser balls (44); 21 the eye: a laser line (45); the bomb (19) and the
//          fan (20) only take hits, and the balloon goes down with the last of its parts;
//   22 spider: in turn flies over the player and lifts him in its thread (93, 95 and a bite) or
//          spits acid (47);
//   25, 26 ghosts: fly beside the player and bite him (93, 124).
// Every fourth boss turn a gift box comes down (a boss list of its own, 89; 23 drops from the sky,
// 24 rises in a bubble); the player whose shot opens it gets coins (119).
// Shells fly by the shot simulator (its plain shell, relabelled with the boss's bullet kind) over
// the battle terrain; beams and dropped bombs fall straight. Paths go out as absolute points.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Battle.h"
#include "PayloadWriter.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"

namespace localserver {

namespace {

constexpr int8_t kMove = 21;
constexpr int8_t kShot = 22;
constexpr int8_t kBosses = 89;
constexpr int8_t kFly = 93;
constexpr int8_t kCapture = 95;
constexpr int8_t kGift = 119;
constexpr int8_t kGhostBite = 124;

// The boss bullet kinds.
constexpr int8_t kBombBig = 31;
constexpr int8_t kBombSmall = 32;
constexpr int8_t kBossMissile = 33;
constexpr int8_t kRobotAttack = 35;
constexpr int8_t kUfoLaser = 42;
constexpr int8_t kBombRun = 43;
constexpr int8_t kBalloonGun = 44;
constexpr int8_t kBalloonLaser = 45;
constexpr int8_t kAcid = 47;

// Database ids of the bosses (nobody's account).
constexpr int32_t kFirstBossId = 800000;
// A walking bomb blows up this near its player; it walks up to this far beside him.
constexpr int32_t kBlowUpReach = 40;
constexpr int32_t kBombStop = 20;
// Fliers attack from this high above the player (at least this far below the map top).
constexpr int32_t kUfoHeight = 160;
constexpr int32_t kSpiderHeight = 130;
constexpr int32_t kMinFlightY = 40;
// A ghost bites from this far beside its player.
constexpr int32_t kGhostBeside = 30;
// Straight flights: pixels per tick of a beam and the top speed of a dropped bomb.
constexpr int32_t kBeamStep = 12;
constexpr int32_t kMaxDrop = 14;
// The bomb run's spread around the player.
constexpr int32_t kBombRunStep = 20;

}  // namespace

bool Battle::Seat::flier() const {
    return (boss >= 16 && boss <= 22) || boss >= 24;
}

void Battle::placeBosses() {
    const int32_t width = setup_.terrain.tiles.empty() ? setup_.field.width : setup_.terrain.width;
    int balloon = -1;
    for (size_t i = 0; i < setup_.bosses.size() && i < size_t(kMaxBosses); ++i) {
        const BossSpec& spec = setup_.bosses[i];
        const int slot = Lobby::kSeats + int(i);
        Seat seat;
        seat.card.clientId = 0;
        seat.card.id = kFirstBossId + slot;
        seat.card.name = spec.name;
        seat.card.gun = spec.kind;
        seat.boss = spec.kind;
        seat.team = 1;
        seat.hp = seat.maxHp = std::max(1, spec.hp);
        seat.x = int16_t(std::clamp<int32_t>(spec.x, 0, width - 1));
        seat.y = spec.y;
        if (spec.kind == 17) balloon = slot;
        if (!seat.flier()) {
            CombatantBody body;
            body.x = seat.x;
            body.y = 0;
            seat.y = int16_t(body.settle(FieldLand(setup_)) ? body.y : setup_.field.groundY);
        }
        seats_[size_t(slot)] = seat;
    }
    // The balloon's parts ride where the client puts them on it.
    if (balloon < 0) return;
    const Seat& b = *seats_[size_t(balloon)];
    for (int slot = Lobby::kSeats; slot < kSlots; ++slot) {
        auto& s = seats_[size_t(slot)];
        if (!s) continue;
        static constexpr int16_t kPart[4][2] = {{51, 10}, {-10, 30}, {-60, -13}, {53, -24}};
        if (s->boss >= 18 && s->boss <= 21) {
            s->x = int16_t(b.x + kPart[s->boss - 18][0]);
            s->y = int16_t(b.y + kPart[s->boss - 18][1]);
        }
    }
}

void Battle::announceBosses(Outbox& out, int first) const {
    PayloadWriter w;
    int n = 0;
    for (int slot = first; slot < kSlots; ++slot) n += seats_[size_t(slot)] && seats_[size_t(slot)]->isBoss();
    w.byte(n);
    for (int slot = first; slot < kSlots; ++slot) {
        const auto& s = seats_[size_t(slot)];
        if (!s || !s->isBoss()) continue;
        w.intValue(s->card.id).text(s->card.name).intValue(s->maxHp).byte(s->boss).shortValue(s->x).shortValue(s->y);
        // A room of level 7 names each boss's roster index.
        if (setup_.areaLevel == 7) w.byte(slot);
    }
    toAll(out, kBosses, w.bytes());
}

int Battle::nearestPlayer(int slot) const {
    const Seat& me = *seats_[size_t(slot)];
    int best = -1;
    for (int s = 0; s < Lobby::kSeats; ++s) {
        const auto& seat = seats_[size_t(s)];
        if (!seat || !seat->alive) continue;
        if (best < 0 || std::abs(seat->x - me.x) < std::abs(seats_[size_t(best)]->x - me.x)) best = s;
    }
    return best;
}

namespace {

// A straight flight from (x0, y0) toward (x1, y1), one point per tick, that stops on the first
// solid pixel, in a combatant's box, or at the map's bottom edge.
template <class Stop>
void straightPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t bottom, const Stop& stop,
                  std::vector<int16_t>& xs, std::vector<int16_t>& ys) {
    const double dx = x1 - x0, dy = y1 - y0;
    const double length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    for (int32_t i = 0;; ++i) {
        const auto x = int32_t(std::lround(x0 + dx * kBeamStep * i / length));
        const auto y = int32_t(std::lround(y0 + dy * kBeamStep * i / length));
        xs.push_back(int16_t(x));
        ys.push_back(int16_t(y));
        if (y >= bottom || (i > 0 && stop(x, y)) || xs.size() > 400) break;
    }
}

}  // namespace

bool Battle::bossShot(int slot, int8_t kind, int paths, int32_t tx, int32_t ty, Outbox& out) {
    Seat& me = *seats_[size_t(slot)];
    const int32_t width = setup_.terrain.tiles.empty() ? setup_.field.width : setup_.terrain.width;
    const int32_t height = setup_.terrain.tiles.empty() ? setup_.field.height : setup_.terrain.height;
    const FieldLand ground(setup_);
    auto solid = [&](int32_t x, int32_t y) { return x >= 0 && x < width && ground.isLand(x, y); };
    Computed c;
    ShotPath& shot = c.shot;
    shot.shooter = int8_t(slot);
    shot.kind = kind;
    shot.x = me.x;
    shot.y = me.y;
    shot.mode = 1;
    const int dir = tx >= me.x ? 1 : -1;
    int32_t elevation = 45;
    if (kind == kUfoLaser || kind == kBalloonLaser) {
        // A beam: straight at the player (the UFO's straight down), to the ground or into the first
        // box it meets.
        auto inBox = [&](int32_t x, int32_t y) {
            for (int s = 0; s < kSlots; ++s) {
                const auto& seat = seats_[size_t(s)];
                if (s == slot || !seat || !seat->alive || boxW(s) == 0) continue;
                if (std::abs(x - seat->x) <= boxW(s) / 2 && y <= seat->y && y >= seat->y - boxH(s)) return true;
            }
            return false;
        };
        std::vector<int16_t> xs, ys;
        straightPath(me.x, me.y, kind == kUfoLaser ? me.x : tx, ty, height,
                     [&](int32_t x, int32_t y) { return solid(x, y) || inBox(x, y); }, xs, ys);
        shot.pathX.push_back(std::move(xs));
        shot.pathY.push_back(std::move(ys));
    } else if (kind == kBombRun || kind == kBombSmall || kind == kBombBig) {
        // Dropped bombs fall straight from the shooter's height; a walking bomb's blast stays where
        // it stands.
        for (int p = 0; p < paths; ++p) {
            const int32_t x = kind == kBombRun ? std::clamp<int32_t>(tx + (2 * p + 1 - paths) * kBombRunStep / 2, 0,
                                                                     width - 1)
                                               : me.x;
            std::vector<int16_t> xs, ys;
            int32_t y = kind == kBombRun ? me.y + 30 : me.y - 10, vy = 0;
            for (;;) {
                xs.push_back(int16_t(x));
                ys.push_back(int16_t(y));
                if (y >= height || solid(x, y) || (kind != kBombRun && xs.size() >= 3)) break;
                vy = std::min(vy + 1, kMaxDrop);
                y += vy;
            }
            shot.pathX.push_back(std::move(xs));
            shot.pathY.push_back(std::move(ys));
        }
    } else {
        // A shell: the simulator's plain shell aimed at the player over the terrain, then the other
        // projectiles of the volley a few degrees apart.
        FireRequest r;
        r.kind = 0;
        r.x = me.x;
        r.y = int16_t(me.y - boxH(slot) / 2);
        const auto world = shotWorld();
        auto simulate = [&](int32_t e, int32_t force) {
            QuickShotSim::Shot s;
            s.bullId = 0;
            s.x = r.x;
            s.y = r.y;
            s.angle = dir > 0 ? e : 180 - e;
            s.force = force;
            s.windX = windX_;
            s.windY = windY_;
            return QuickShotSim::simulate(*world, s);
        };
        int32_t bestForce = 15, bestMiss = INT32_MAX;
        for (int32_t e = 20; e <= 70; e += 10)
            for (int32_t f = 4; f <= 30; f += 2) {
                const auto res = simulate(e, f);
                if (!res || res->xs.empty() || res->xs[0].empty()) continue;
                const double dx = res->xs[0].back() - tx, dy = res->ys[0].back() - ty;
                const auto miss = int32_t(std::sqrt(dx * dx + dy * dy));
                if (miss < bestMiss) {
                    bestMiss = miss;
                    elevation = e;
                    bestForce = f;
                }
            }
        for (int p = 0; p < paths; ++p) {
            const int32_t e = elevation + (2 * p + 1 - paths);
            auto res = simulate(e, bestForce);
            if (!res || res->xs.empty()) continue;
            shot.pathX.push_back(std::move(res->xs[0]));
            shot.pathY.push_back(std::move(res->ys[0]));
        }
        if (shot.pathX.empty()) return false;
    }
    shot.angle = int16_t(dir > 0 ? elevation : 180 - elevation);
    if (ShotPath::hasAngleOnly(kind)) shot.bmAngle = int8_t(shot.angle);
    // Where each projectile ends it explodes and blasts the hole of the shot's kind, as the
    // clients' projectiles do, in the air as on the ground (a blast beside the ground still bites it).
    // The bombs and the robot's attack also blast where they start, as the clients' do when they
    // build them: that blast bites the ground too (its damage is the one at the end).
    const bool blastsAtStart = kind == kBombBig || kind == kBombSmall || kind == kRobotAttack;
    for (size_t p = 0; p < shot.pathX.size(); ++p) {
        if (shot.pathX[p].empty()) continue;
        if (blastsAtStart) c.holes.push_back({shot.pathX[p].front(), shot.pathY[p].front(), kind, 0});
        const int32_t x = shot.pathX[p].back(), y = shot.pathY[p].back();
        c.impacts.emplace_back(x, y);
        c.holes.push_back({x, y, kind, 0});
    }
    auto bytes = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream data(bytes);
    shot.encode(data);
    toAll(out, kShot, bytes->toByteArray());
    lastShotTimeout_ = playbackTimeout(shot, setup_.speedTenths);
    land(c, out, kBossShotDamage / int32_t(shot.pathX.size()));
    return true;
}

bool Battle::bossTurn(int slot, Outbox& out) {
    Seat& me = *seats_[size_t(slot)];
    ++me.acted;
    if (++bossTurns_ % kGiftEvery == 0) bringGift(out);
    const int target = nearestPlayer(slot);
    if (target < 0) return false;
    const Seat& victim = *seats_[size_t(target)];
    const int32_t tx = victim.x, ty = victim.y - boxH(target) / 2;
    auto fly = [&](int32_t x, int32_t y) {
        const int32_t width = setup_.terrain.tiles.empty() ? setup_.field.width : setup_.terrain.width;
        me.x = int16_t(std::clamp<int32_t>(x, 0, width - 1));
        me.y = int16_t(std::max(kMinFlightY, y));
        toAll(out, kFly, PayloadWriter().byte(slot).shortValue(me.x).shortValue(me.y).bytes());
    };
    switch (me.boss) {
        case 11:
        case 12: {
            const int dir = victim.x >= me.x ? 1 : -1;
            const CombatantBody body = walk(me, int16_t(victim.x - dir * kBombStop));
            if (!body.falling && (body.x != me.x || body.y != me.y)) {
                me.movePoint = body.movePoint;
                me.x = int16_t(body.x);
                me.y = int16_t(body.y);
                toAll(out, kMove, PayloadWriter().byte(slot).shortValue(me.x).shortValue(me.y).bytes());
            }
            if (std::abs(victim.x - me.x) > kBlowUpReach) return false;
            bossShot(slot, me.boss == 12 ? kBombBig : kBombSmall, 1, me.x, me.y, out);
            // The bomb is spent in its own blast.
            if (me.alive) hurt(slot, me.hp, out);
            return true;
        }
        case 13:
            return bossShot(slot, kBossMissile, 5, tx, ty, out);
        case 14:
        case 15:
            return bossShot(slot, kRobotAttack, 1, tx, ty, out);
        case 16:
            fly(victim.x, victim.y - kUfoHeight);
            return bossShot(slot, kUfoLaser, 1, tx, ty, out);
        case 17:
            return bossShot(slot, kBombRun, 10, tx, ty, out);
        case 18:
            return bossShot(slot, kBalloonGun, 15, tx, ty, out);
        case 21:
            return bossShot(slot, kBalloonLaser, 1, tx, ty, out);
        case 22:
            if (me.acted % 2 == 0) return bossShot(slot, kAcid, 5, tx, ty, out);
            // Over the player, then down the thread: he is lifted and bitten. The client's lift
            // leaves him hanging under the spider; he drops back onto the ground he was taken from
            // (nothing under him changed) when his next turn lets him fall, so the server keeps him
            // there and sends no position (one sent now would be undone by the lift still running).
            fly(victim.x, victim.y - kSpiderHeight);
            toAll(out, kCapture, PayloadWriter().byte(slot).byte(target).bytes());
            hurt(target, kBiteDamage, out);
            return false;
        case 25:
        case 26:
            fly(victim.x + (me.x < victim.x ? -kGhostBeside : kGhostBeside), victim.y - 10);
            toAll(out, kGhostBite, PayloadWriter().byte(slot).byte(target).bytes());
            hurt(target, kBiteDamage, out);
            return false;
        default:
            return false;
    }
}

void Battle::bringGift(Outbox& out) {
    // One box at a time, in the first free boss slot.
    int slot = -1;
    for (int s = kSlots - 1; s >= Lobby::kSeats; --s) {
        const auto& seat = seats_[size_t(s)];
        if (seat && seat->gift() && seat->alive) return;
        if (!seat) slot = s;
        else break;
    }
    if (slot < 0) return;
    const int32_t width = setup_.terrain.tiles.empty() ? setup_.field.width : setup_.terrain.width;
    std::uniform_int_distribution<int32_t> where(60, std::max(60, width - 60));
    Seat box;
    box.card.clientId = 0;
    box.card.id = kFirstBossId + slot;
    box.card.name = "Hộp quà";
    box.boss = bossTurns_ / kGiftEvery % 2 == 0 ? 24 : 23;
    box.card.gun = box.boss;
    box.team = 1;
    box.hp = box.maxHp = kGiftHp;
    box.x = int16_t(where(random_));
    CombatantBody body;
    body.x = box.x;
    body.y = 0;
    box.y = int16_t(body.settle(FieldLand(setup_)) ? body.y : setup_.field.groundY);
    // The bubble floats a little above the ground.
    if (box.boss == 24) box.y = int16_t(box.y - 30);
    seats_[size_t(slot)] = box;
    announceBosses(out, slot);
}

void Battle::afterBossDamage(int slot, Outbox& out) {
    const Seat& down = *seats_[size_t(slot)];
    if (down.gift()) {
        // Opened: the player whose turn it is gets what was inside.
        if (turn_ < 0 || turn_ >= Lobby::kSeats || !seats_[size_t(turn_)]) return;
        const Seat& opener = *seats_[size_t(turn_)];
        if (opener.bot()) return;
        if (settle_) settle_(opener.card.id, kGiftXu, 0, 0, false);
        toAll(out, kGift, PayloadWriter().byte(0).byte(turn_).byte(0).shortValue(kGiftXu).bytes());
        return;
    }
    if (down.boss < 18 || down.boss > 21) return;
    // The balloon goes down with the last of its parts.
    for (int s = Lobby::kSeats; s < kSlots; ++s) {
        const auto& seat = seats_[size_t(s)];
        if (seat && seat->alive && seat->boss >= 18 && seat->boss <= 21) return;
    }
    for (int s = Lobby::kSeats; s < kSlots; ++s) {
        const auto& seat = seats_[size_t(s)];
        if (seat && seat->alive && seat->boss == 17) hurt(s, seat->hp, out);
    }
}

}  // namespace localserver
