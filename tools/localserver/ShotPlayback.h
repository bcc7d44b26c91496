#pragma once
// What the clients do to the battle when they play back a shot whose bullet kind the shot simulator
// does not cover (most item bullets, and the ping-pong ball): each projectile shows the server's
// path one point a tick; the diggers cut holes on their way through the ground (the underground
// bullet 25 and the big digger 52 where the point is land, the hole digger 30 three pixels above a
// point whose spot two pixels lower is land); a projectile past the map's margins has left it and
// ends without exploding; otherwise it explodes at its last point (the underground bullet also at
// the first point outside the map's sides or bottom, or at or above y 99). Its explosion, by kind,
// blasts the hole of its kind, puts the shooter where it ended (the teleport, 5), spins a web tile
// (8 and 56), or leaves the ground as it is (the flags, the tornado, the time bomb, the hole
// digger, the UFO). The server plays the same on its own terrain, so that the ground every player
// sees, and where the combatants stand on it, is the ground the server fights on.
//
// A volley builds the clients' projectiles: one on the first path for the kinds that always fly
// it, three from the path cursor for the second web, none for the UFO, one on the cursor's path
// for the others; a volley short of its paths ends the shot there, and several projectiles of one
// volley move a point each in turn. The flags' follow-up strikes (the air strike, the sky laser,
// meteors, the shell and missile rains) fly paths beyond the flag's own, which the server does not
// send: the clients' strike finds no path and the shot ends at the flag, as it does here.
//
// Plain functions over a terrain the caller owns; one thread.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "map/HoleMasks.h"
#include "map/Terrain.h"
#include "network/ShotPath.h"
#include "player/CombatantBody.h"

namespace localserver {

class ShotPlayback {
public:
    // The ground a shot is played on.
    struct Ground {
        // What is solid: the terrain with its holes and webs, or the level field.
        const Land& land;
        // The map's size (a projectile beyond its margins has left the map).
        int32_t width = 0;
        int32_t height = 0;
        // Where holes are cut and webs spun, with what (no terrain: the level field, which nothing
        // changes).
        Terrain* terrain = nullptr;
        const HoleMasks* masks = nullptr;
        const TilePixels* web = nullptr;
    };

    struct Outcome {
        // Where projectiles exploded, for the blast damage (a teleport and the hole digger hurt
        // nobody).
        std::vector<std::pair<int32_t, int32_t>> explosions;
        // Where a teleport put the shooter; he falls from there.
        std::optional<std::pair<int16_t, int16_t>> teleport;
    };

    // Plays `shot` on `ground`, cutting and spinning as it goes.
    static Outcome play(const Ground& ground, const ShotPath& shot);

    // The diggers whose flight goes on through the ground, digging as it goes (the underground
    // bullet and the big digger): the server flies them past the land, to a combatant or off the
    // field. The hole digger, fired down at the shooter's feet, digs his pit where it meets the
    // ground, as every other kind ends there.
    static bool pierces(int32_t kind);

    // A web tile's id counts up from this within a battle; its top-left corner lies this far left
    // of and above the point where the web bullet exploded.
    static constexpr int32_t kFirstWebId = 200;
    static constexpr int32_t kWebLeft = 21;
    static constexpr int32_t kWebUp = 20;
};

}  // namespace localserver
