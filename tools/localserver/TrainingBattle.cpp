/*
 * Runs a practice fight between one shooter and a target that does not shoot back. place() sets
 * the positions, and fire() checks the request, computes the bullet paths by one of two routes,
 * cuts holes, takes the blast damage from the target and lets him settle on the changed ground.
 * Terrain, positions, health and the gone flag persist between shots, so holes add up and a target
 * once gone stays so until he is placed again.
 */
#include "TrainingBattle.h"

#include <algorithm>
#include <cstdlib>

#include "Battle.h"
#include "ShotPlayback.h"
#include "model/QuickShotSim.h"
#include "model/TerrainWorld.h"
#include "player/CombatantBody.h"

namespace localserver {

namespace {

constexpr int32_t kBoxSize = 24;

// The terrain as the simulator and the walking rules see it; the level field when the map has no
// terrain tiles.
class TrainingLand : public TerrainWorld, public Land {
public:
    // Keeps references to the terrain and the field, so it must not outlive them; here it is built
    // as a local for one call.
    TrainingLand(const std::optional<Terrain>& terrain, const Battlefield& field, const HoleMasks* masks,
                   std::vector<Box> boxes)
        : TerrainWorld(terrain ? terrain->width : field.width, terrain ? terrain->height : field.height,
                       terrain ? tilesOf(terrain->tiles) : std::vector<const TerrainTile*>{}, masks,
                       std::move(boxes)),
          terrain_(terrain),
          field_(field) {}

    bool land(int32_t x, int32_t y, const QuickShotSim* sim) const override {
        return terrain_ ? TerrainWorld::land(x, y, sim) : field_.land(x, y);
    }
    bool isLand(int32_t x, int32_t y) const override {
        return terrain_ ? terrain_->isLand(x, y) : field_.land(x, y);
    }
    int32_t landHeight() const override { return height(); }

private:
    const std::optional<Terrain>& terrain_;
    const Battlefield& field_;
};

// Tells whether the steps between neighbouring points fit in a signed byte. Path starts are not
// tested, and a path of one point passes.
bool stepsFit(const ShotPath& shot) {
    for (size_t p = 0; p < shot.pathX.size(); ++p)
        for (size_t j = 1; j < shot.pathX[p].size(); ++j)
            if (std::abs(shot.pathX[p][j] - shot.pathX[p][j - 1]) > 127 ||
                std::abs(shot.pathY[p][j] - shot.pathY[p][j - 1]) > 127)
                return false;
    return true;
}

}  // namespace

// A terrain without tiles is dropped here, so later code need only test terrain_ to choose between
// tiles and the level field.
TrainingBattle::TrainingBattle(std::optional<Terrain> terrain, Battlefield field, const HoleMasks* masks,
                               int8_t gun, int pathMode)
    : terrain_(terrain && !terrain->tiles.empty() ? std::move(terrain) : std::nullopt),
      field_(field),
      masks_(masks),
      gun_(gun),
      pathMode_(pathMode) {}

int32_t TrainingBattle::width() const {
    return terrain_ ? terrain_->width : field_.width;
}

int32_t TrainingBattle::height() const {
    return terrain_ ? terrain_->height : field_.height;
}

bool TrainingBattle::land(int32_t x, int32_t y) const {
    return terrain_ ? terrain_->isLand(x, y) : field_.land(x, y);
}

// Scans from the top, so an overhang wins over the ground beneath it. A column with no ground at
// all gives the level field's groundY.
int16_t TrainingBattle::groundAt(int32_t x) const {
    for (int32_t y = 0; y < height(); ++y)
        if (land(x, y)) return int16_t(y);
    return int16_t(field_.groundY);
}

// Asks the walking rules for a place first; without one it falls back to x held within the map and
// the top of the ground there.
std::pair<int16_t, int16_t> TrainingBattle::standingNear(int32_t x) const {
    const TrainingLand ground(terrain_, field_, masks_, {});
    const auto place = standingPlace(ground, width(), x, 0);
    return place ? *place : std::make_pair(int16_t(std::clamp(x, 0, width() - 1)), groundAt(x));
}

void TrainingBattle::place(int8_t seat, int16_t x, int16_t y) {
    pos_[seat & 1] = {x, y};
    // Only placing the target brings him back to full health; placing the shooter leaves the
    // target's state alone.
    if (seat == kTargetSeat) {
        gone_ = false;
        targetHp_ = kTargetHp;
    }
}

// Returns nothing, and changes nothing, when the kind is not the one the gun's rule allows or more
// than one shot is asked for.
std::optional<TrainingBattle::Shot> TrainingBattle::fire(const FireRequest& r) {
    const FireRule rule = allowedFire(gun_, -1);
    if (r.kind != rule.kind || r.numShoot != 1) return std::nullopt;
    // The shooter's position comes from the request; x is held within the map, y is taken as sent.
    pos_[kPlayerSeat] = {int16_t(std::clamp<int32_t>(r.x, 0, width() - 1)), r.y};
    const bool targetStands = !gone_ && targetHp_ > 0;
    std::vector<TerrainWorld::Box> boxes{
        {pos_[kPlayerSeat].x, pos_[kPlayerSeat].y, kBoxSize, kBoxSize, true}};
    // A dead or fallen target gets no box, so bullets pass where he was.
    if (targetStands) boxes.push_back({pos_[kTargetSeat].x, pos_[kTargetSeat].y, kBoxSize, kBoxSize, true});
    const TrainingLand world(terrain_, field_, masks_, boxes);

    Shot out;
    ShotPath& shot = out.path;
    shot = shotHead(kPlayerSeat, r);
    std::optional<QuickShotSim::Result> res;
    if (QuickShotSim::supports(r.kind)) {
        QuickShotSim::Shot s = simShotOf(r);
        s.characterId = gun_;
        s.training = true;
        res = QuickShotSim::simulate(world, s);
    }
    std::vector<std::pair<int32_t, int32_t>> impacts;
    if (res) {
        takeSimulated(shot, *res);
        for (const auto& h : res->holes) impacts.emplace_back(h.x, h.y);
        // Holes are cut after the whole flight is known, so they shape the target's footing below
        // and the next shot.
        if (terrain_ && masks_ != nullptr)
            for (const auto& h : res->holes) terrain_->makeHole(h.x, h.y, h.bulletId, *masks_);
    } else {
        // The plain path as in a battle, played back as the client plays it.
        std::vector<Target> targets{{pos_[kPlayerSeat].x, pos_[kPlayerSeat].y, true},
                                    {pos_[kTargetSeat].x, pos_[kTargetSeat].y, targetStands}};
        const bool pierces = ShotPlayback::pierces(r.kind);
        // For a piercing kind the ground test is false everywhere, so its bullets end at a box,
        // the field's limits or the move limit. Both wind values are 0.
        for (Flight& f :
             ShotSim::simulate(field_, [&](int32_t x, int32_t y) { return !pierces && land(x, y); }, targets,
                               {r.kind, r.x, r.y, r.angle, r.force, r.numShoot, 0, 0})) {
            shot.pathX.push_back(std::move(f.xs));
            shot.pathY.push_back(std::move(f.ys));
            // Hit-list shots carry one list per bullet, so empty ones are added to stay in step
            // with the paths.
            if (r.kind == ShotPath::KIND_HIT_LIST) {
                shot.hitX.emplace_back(std::vector<int16_t>{});
                shot.hitY.emplace_back(std::vector<int16_t>{});
            }
        }
        Terrain* cut = terrain_ && masks_ != nullptr ? &*terrain_ : nullptr;
        impacts = ShotPlayback::play({world, width(), height(), cut, masks_, nullptr}, shot).explosions;
    }
    // A path mode of 0 or 1 is used as given. Any other value picks by size: 0 if the steps fit in
    // a signed byte, 1 if one does not, such as a step of 130 pixels.
    shot.mode = int8_t(pathMode_ == 0 || pathMode_ == 1 ? pathMode_ : stepsFit(shot) ? 0 : 1);
    const int32_t hpBefore = targetHp_;
    // Damage is measured where the target stood during the shot, before settleTarget() can move
    // him, and health stops at 0.
    if (targetStands)
        targetHp_ = std::max(0, targetHp_ - Battle::blastDamage(pos_[kTargetSeat].x, pos_[kTargetSeat].y,
                                                                kBoxSize, kBoxSize, impacts));
    settleTarget();
    // Off the map bottom is the end of him, as in a battle.
    if (gone_) targetHp_ = 0;
    // Compared after the fall, so a target who drops off the map counts as hurt even when no blast
    // reached him.
    out.targetHurt = targetHp_ != hpBefore;
    return out;
}

// Lets the target drop onto whatever ground is left. If settle() finds him no footing he is marked
// gone, and his last position is kept.
void TrainingBattle::settleTarget() {
    if (gone_) return;
    const TrainingLand ground(terrain_, field_, masks_, {});
    CombatantBody body;
    body.x = body.nextx = pos_[kTargetSeat].x;
    body.y = body.nexty = pos_[kTargetSeat].y;
    if (body.settle(ground))
        pos_[kTargetSeat].y = int16_t(body.y);
    else
        gone_ = true;
}

}  // namespace localserver
