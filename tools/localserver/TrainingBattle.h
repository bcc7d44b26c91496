#pragma once
// One player's training battle on the local server: the training map's terrain, the player and a
// target that never acts. The client plays the training on its own (it sends no moves, items or
// turn ends); the server answers its shots (84) with the flight the shot simulator computes over
// the terrain with every hole dug so far, exactly as the client predicts it, digs the shot's holes
// and lets the target fall where its ground went. The explosions hurt the target as a battle's hurt
// a combatant (the player's own hit points are the client's: its training items heal him there).
// Only the player's own bullet is flown, from where the request says he stands (the client walks
// there without reporting it). Kinds the simulator does not know fly the plain path and are played
// back as the client plays them, as in a battle. Wind is calm, as the client's training has no
// wind.
//
// Plain value owned by GameServer under its event lock; one thread at a time.

#include <cstdint>
#include <optional>
#include <utility>

#include "ShotSim.h"
#include "map/HoleMasks.h"
#include "map/Terrain.h"
#include "network/ShotPath.h"

namespace localserver {

struct FireRequest;

class TrainingBattle {
public:
    static constexpr int8_t kPlayerSeat = 0;
    static constexpr int8_t kTargetSeat = 1;
    // The hit points of the player and of his target.
    static constexpr int16_t kPlayerHp = 70;
    static constexpr int16_t kTargetHp = 1000;
    // The target stands this far right of the player, inside the view the client's camera shows
    // around a player facing right on the narrowest screen.
    static constexpr int32_t kTargetDistance = 150;

    // The map's terrain (none: the level field), the masks holes are cut with (borrowed; they must
    // outlive the battle), the player's gun and how paths are encoded (0, 1, or -1 for steps
    // whenever every step fits a byte).
    TrainingBattle(std::optional<Terrain> terrain, Battlefield field, const HoleMasks* masks, int8_t gun,
                   int pathMode);

    int32_t width() const;
    int32_t height() const;
    // The first land pixel from the top at x (the level field's ground line when the column is
    // empty): where a combatant stands.
    int16_t groundAt(int32_t x) const;
    // Where a combatant comes to rest on the land nearest column x.
    std::pair<int16_t, int16_t> standingNear(int32_t x) const;
    // Places a combatant (seat 0 or 1) standing at (x, y).
    void place(int8_t seat, int16_t x, int16_t y);
    int16_t x(int8_t seat) const { return pos_[seat & 1].x; }
    int16_t y(int8_t seat) const { return pos_[seat & 1].y; }
    // Whether the target has fallen off the map; its hit points.
    bool targetGone() const { return gone_; }
    int32_t targetHp() const { return targetHp_; }
    // The map's terrain with the holes of every shot (tests); none on the level field.
    const Terrain* terrain() const { return terrain_ ? &*terrain_ : nullptr; }

    // A shot answered: the shot message (84) to send back, and whether the target was hurt.
    struct Shot {
        ShotPath path;
        bool targetHurt = false;
    };
    // The player's shot from where the request says he stands, or nothing for a bullet that is not
    // his. Its holes are dug, its explosions hurt the target, and the target falls as far as its
    // ground now lets it.
    std::optional<Shot> fire(const FireRequest& request);

private:
    struct Pos {
        int16_t x = 0;
        int16_t y = 0;
    };
    bool land(int32_t x, int32_t y) const;
    void settleTarget();

    std::optional<Terrain> terrain_;
    Battlefield field_;
    const HoleMasks* masks_;
    int8_t gun_;
    int pathMode_;
    Pos pos_[2];
    bool gone_ = false;
    int32_t targetHp_ = kTargetHp;
};

}  // namespace localserver
