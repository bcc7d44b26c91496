// The server's side of a shot: the flight computed by the shot simulator over the battle terrain
// for the kinds it knows (the plain path for the others, played back as the clients play it), the
// shot message, the holes dug, the blast damage and the falls that follow.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "Battle.h"
#include "PayloadWriter.h"
#include "ShotPlayback.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"

namespace localserver {

namespace {

// Items that leave the gun's own bullet in place (after use, health, double shot, run speed,
// invisibility, stop wind, team health, health 500 and 1000, invisibility 2, vampire, anger).
constexpr int32_t kNoBulletItems[] = {-1, 0, 2, 3, 4, 5, 10, 32, 33, 34, 35, 100};
constexpr int32_t kAngerItem = 100;
constexpr int32_t kBoxSize = 24;

}  // namespace

// The terrain with every hole dug so far and the standing seats; a map without terrain tiles is
// the level field.
class Battle::ShotWorld : public TerrainWorld {
public:
    ShotWorld(const BattleSetup& setup, std::vector<Box> boxes)
        : TerrainWorld(setup.terrain.tiles.empty() ? setup.field.width : setup.terrain.width,
                       setup.terrain.tiles.empty() ? setup.field.height : setup.terrain.height,
                       tilesOf(setup.terrain.tiles), setup.masks, std::move(boxes)),
          setup_(setup) {}

    bool land(int32_t x, int32_t y, const QuickShotSim* sim) const override {
        return setup_.terrain.tiles.empty() ? setup_.field.land(x, y) : TerrainWorld::land(x, y, sim);
    }

private:
    const BattleSetup& setup_;
};

std::unique_ptr<TerrainWorld> Battle::shotWorld(int moved, int32_t x, int32_t y) const {
    std::vector<TerrainWorld::Box> boxes;
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto& s = seats_[size_t(slot)];
        if (!s || !s->alive) continue;
        const int32_t w = boxW(slot), h = boxH(slot);
        // The balloon itself has no box: shots strike its parts.
        boxes.push_back(slot == moved ? TerrainWorld::Box{x, y, w, h, w > 0}
                                      : TerrainWorld::Box{s->x, s->y, w, h, w > 0});
    }
    return std::make_unique<ShotWorld>(setup_, std::move(boxes));
}

QuickShotSim::Shot Battle::simShot(int slot, const FireRequest& r, bool training) const {
    const Seat& seat = *seats_[size_t(slot)];
    QuickShotSim::Shot shot = simShotOf(r);
    shot.pow = seat.itemUsed == kAngerItem;
    const bool keepsBullet = std::find(std::begin(kNoBulletItems), std::end(kNoBulletItems), seat.itemUsed) !=
                             std::end(kNoBulletItems);
    shot.usedItemId = keepsBullet ? -1 : seat.itemUsed;
    shot.characterId = seat.card.gun;
    shot.windX = windX_;
    shot.windY = windY_;
    shot.training = training;
    return shot;
}

QuickShotSim::Shot simShotOf(const FireRequest& r) {
    QuickShotSim::Shot shot;
    shot.bullId = r.kind;
    shot.x = r.x;
    shot.y = r.y;
    shot.angle = std::clamp<int32_t>(r.angle, -360, 360);
    shot.force = std::clamp<int32_t>(r.force, 0, 30);
    shot.force2 = ShotPath::hasForce2(r.kind) ? std::clamp<int32_t>(r.force2, 0, 30) : 0;
    shot.numShoot = std::max<int32_t>(1, r.numShoot);
    return shot;
}

void takeSimulated(ShotPath& shot, QuickShotSim::Result& res) {
    shot.pathX = std::move(res.xs);
    shot.pathY = std::move(res.ys);
    if (res.laser) {
        shot.dXLaser = res.dXLaser;
        shot.dYLaser = res.dYLaser;
    }
    shot.superKind = int8_t(res.superType);
    shot.superX = res.superX;
    shot.superY = res.superY;
}

Battle::Computed Battle::compute(int slot, const FireRequest& r, bool training) const {
    Computed c;
    if (QuickShotSim::supports(r.kind)) {
        const auto world = shotWorld();
        if (auto res = QuickShotSim::simulate(*world, simShot(slot, r, training))) {
            // The message's head as for any shot, then the simulated paths and extras.
            c.shot = shotOf(slot, r, {});
            ShotPath& shot = c.shot;
            takeSimulated(shot, *res);
            // The paths are the client's decoding of one-byte steps; a flight whose step did not
            // fit a byte is sent as absolute points (the same points) in the automatic mode.
            shot.mode = int8_t(setup_.pathMode == 0 || setup_.pathMode == 1 ? setup_.pathMode
                               : res->wrapped                               ? 1
                                                                            : 0);
            for (const auto& h : res->holes) c.impacts.emplace_back(h.x, h.y);
            c.holes = std::move(res->holes);
            return c;
        }
    }
    c.shot = shotOf(slot, r, flightsOf(slot, r));
    c.playedBack = true;
    return c;
}

ShotPath Battle::shotOf(int slot, const FireRequest& r) const {
    return compute(slot, r, false).shot;
}

FireRule allowedFire(int8_t gun, int32_t itemUsed) {
    // The bullet of each player character.
    static constexpr int8_t kGunBullet[] = {0, 1, 2, 9, 10, 11, 19, 21, 17, 49, 48};
    // The items that fire a bullet of their own, as (item, bullet).
    static constexpr std::pair<int32_t, int8_t> kItemBullet[] = {
        {1, 5},   {6, 6},   {7, 7},   {8, 4},   {9, 8},   {11, 16}, {16, 14}, {17, 13},
        {18, 22}, {19, 26}, {20, 25}, {21, 23}, {22, 28}, {23, 30}, {24, 50}, {25, 51},
        {26, 52}, {27, 53}, {28, 54}, {29, 55}, {30, 56}, {31, 57}};
    constexpr int32_t kDoubleShot = 2;
    for (const auto& [item, bullet] : kItemBullet)
        if (item == itemUsed) return {bullet, 1};
    const int8_t own = gun >= 0 && size_t(gun) < std::size(kGunBullet) ? kGunBullet[size_t(gun)] : 0;
    return {own, int8_t(itemUsed == kDoubleShot ? 2 : 1)};
}

bool Battle::fireAllowed(const Seat& seat, const FireRequest& r) const {
    const FireRule rule = allowedFire(seat.card.gun, seat.itemUsed);
    return r.kind == rule.kind && r.numShoot >= 1 && r.numShoot <= rule.volleys &&
           std::abs(r.x - seat.x) <= kFireReach && std::abs(r.y - seat.y) <= kFireReach;
}

void Battle::shoot(int slot, const FireRequest& r, int8_t command, Outbox& out) {
    // The shot leaves from where the server has the shooter.
    const Seat& shooter = *seats_[size_t(slot)];
    FireRequest request = r;
    request.x = shooter.x;
    request.y = shooter.y;
    const Computed shot = compute(slot, request, command == 84);
    auto bytes = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream data(bytes);
    shot.shot.encode(data);
    toAll(out, command, bytes->toByteArray());
    lastShotTimeout_ = playbackTimeout(shot.shot, setup_.speedTenths);
    land(shot, out);
}

int32_t Battle::blastDamage(int32_t x, int32_t y, int32_t w, int32_t h,
                            const std::vector<std::pair<int32_t, int32_t>>& impacts, int32_t damage) {
    int32_t total = 0;
    for (const auto& [ex, ey] : impacts) {
        const double dx = x - ex, dy = y - h / 2 - ey;
        const auto d = std::max(0, int32_t(std::sqrt(dx * dx + dy * dy)) - std::max(0, w - kBoxSize) / 2);
        if (d < kBlastReach) total += damage * (kBlastReach - d) / kBlastReach;
    }
    return total;
}

int32_t Battle::boxW(int slot) const {
    const auto& s = seats_[size_t(slot)];
    return s && s->isBoss() ? TerrainWorld::bossW(s->boss) : kBoxSize;
}

int32_t Battle::boxH(int slot) const {
    const auto& s = seats_[size_t(slot)];
    return s && s->isBoss() ? TerrainWorld::bossH(s->boss) : kBoxSize;
}

void Battle::land(const Computed& shot, Outbox& out, int32_t maxDamage) {
    // Holes first: the ground the combatants then stand on is the ground the next shot flies over.
    const bool cuts = setup_.masks != nullptr && !setup_.terrain.tiles.empty();
    std::vector<std::pair<int32_t, int32_t>> impacts = shot.impacts;
    if (shot.playedBack) {
        const FieldLand ground(setup_);
        ShotPlayback::Outcome played =
            ShotPlayback::play({ground, ground.width(), ground.landHeight(), cuts ? &setup_.terrain : nullptr,
                                setup_.masks, setup_.web},
                               shot.shot);
        impacts = std::move(played.explosions);
        // The teleported shooter falls from where his bullet ended, with the others below.
        auto& shooter = seats_[size_t(shot.shot.shooter)];
        if (played.teleport && shooter && shooter->alive) {
            shooter->x = played.teleport->first;
            shooter->y = played.teleport->second;
        }
    } else if (cuts) {
        for (const auto& h : shot.holes) setup_.terrain.makeHole(h.x, h.y, h.bulletId, *setup_.masks);
    }

    std::array<int32_t, kSlots> damage{};
    for (int s = 0; s < kSlots; ++s) {
        const auto& seat = seats_[size_t(s)];
        if (seat && seat->alive && boxW(s) != 0)
            damage[size_t(s)] = Battle::blastDamage(seat->x, seat->y, boxW(s), boxH(s), impacts, maxDamage);
    }
    // Then every standing combatant whose ground went falls; off the map bottom is the end of him.
    std::array<bool, kSlots> fellOut{};
    for (int s = 0; s < kSlots; ++s) {
        auto& seat = seats_[size_t(s)];
        if (!seat || !seat->alive || seat->flier()) continue;
        CombatantBody body;
        body.x = body.nextx = seat->x;
        body.y = body.nexty = seat->y;
        if (body.settle(FieldLand(setup_)))
            seat->y = int16_t(body.y);
        else
            fellOut[size_t(s)] = true;
    }
    for (int s = 0; s < kSlots; ++s) {
        if (!seats_[size_t(s)] || !seats_[size_t(s)]->alive) continue;
        if (fellOut[size_t(s)])
            hurt(s, seats_[size_t(s)]->hp, out);
        else if (damage[size_t(s)] > 0)
            hurt(s, damage[size_t(s)], out);
    }
}

}  // namespace localserver
