#pragma once
// One shot as the server sends it in commands 22 (battle) and 84 (training): who fired, the bullet
// kind, the firing position and angle, the extras some kinds carry, and the flight path of every
// projectile point by point. Paths come in one of two encodings: mode 0 sends the first point
// absolute and the rest as signed 8-bit steps (each coordinate wraps as a 16-bit value), mode 1
// sends every point absolute. The beam (kind 49) ends a mode-0 path with an absolute point and its
// own step, doubled until it is long enough to draw.
//
// decode() takes every shot the wire can carry (no path at all, up to 127 paths, paths of 0 to
// 32767 points) and checks each count against the bytes the message still holds before it
// allocates anything: a negative count, or more paths, points or hits than the rest of the message
// can hold, throws codec::CodecError. encode() writes the same layout (the local server and the
// tests use it). Plain value; any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace codec {
class DataInputStream;
class DataOutputStream;
}  // namespace codec

class ShotPath {
public:
    // Bullet kinds with extras on the wire.
    static constexpr int8_t KIND_HIT_LIST = 48;
    static constexpr int8_t KIND_BEAM = 49;

    int8_t mode = 0;
    int8_t critical = 0;
    int8_t shooter = 0;
    int8_t kind = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t angle = 0;
    // Second force: kinds 17 and 19 only.
    int8_t force2 = 0;
    // The shot manager's angle (kinds 14, 40, 44, 45, 47) and force (kinds 14, 40), when sent.
    std::optional<int8_t> bmAngle;
    std::optional<int8_t> bmForce;
    int8_t numShoot = 1;
    std::vector<std::vector<int16_t>> pathX;
    std::vector<std::vector<int16_t>> pathY;
    // Per path, the hit points (kind 48 only; absent otherwise).
    std::vector<std::optional<std::vector<int16_t>>> hitX;
    std::vector<std::optional<std::vector<int16_t>>> hitY;
    // The beam's step after doubling (kind 49 in mode 0, when its end was read).
    std::optional<int32_t> dXLaser;
    std::optional<int32_t> dYLaser;
    // 1 or 2 when a super point follows the paths, with the point; -1, -1 otherwise.
    int8_t superKind = 0;
    int32_t superX = -1;
    int32_t superY = -1;

    int8_t nOrbit() const { return static_cast<int8_t>(pathX.size()); }

    static bool hasForce2(int32_t kind) { return kind == 17 || kind == 19; }
    static bool hasAngleAndForce(int32_t kind) { return kind == 14 || kind == 40; }
    static bool hasAngleOnly(int32_t kind) { return kind == 44 || kind == 45 || kind == 47; }

    // Reads a whole shot. `onShooter` runs as soon as the shooter byte is read (the local player's
    // fire is marked even when the rest then fails). A failure inside the beam's end (kind 49,
    // mode 0) is logged and decoding goes on; any other short payload or bad count throws.
    static ShotPath decode(codec::DataInputStream& in, const std::function<void(int8_t)>& onShooter = {});
    // Writes the shot in its mode; mode-0 steps keep their low 8 bits, and the beam step is written
    // as stored (a step of 15 or more survives decoding unchanged).
    void encode(codec::DataOutputStream& out) const;

    // The beam step as drawn: doubled, both together, until |dx| is at least 15 (0 stays 0).
    static void doubleBeamStep(int32_t& dx, int32_t& dy);
};
