#pragma once
// The server's flight computation for one shot of a plain bullet kind: the launch point and speed
// of every bullet from the shooter's position, angle and power (sine and cosine scaled by 1024
// over whole degrees, as the client's own prediction does), then whole-pixel steps under the
// kind's share of the wind and its gravity until a bullet meets the ground or a combatant's box,
// leaves the field, or has moved 3000 times. The field is the map's size; the ground is its level
// ground, or any other the caller names (the battle terrain with its holes). Integer arithmetic
// only, so a shot always gives the same points.
//
// Plain function object; any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace localserver {

// The battlefield as the server sees it: the map's size and its level ground.
struct Battlefield {
    int32_t width = 1000;
    int32_t height = 560;
    int32_t groundY = 420;

    bool land(int32_t x, int32_t y) const { return x >= 0 && x < width && y >= groundY; }
};

// A combatant's box: centre x, feet y.
struct Target {
    int32_t x = 0;
    int32_t y = 0;
    bool alive = true;
    static constexpr int32_t kWidth = 24;
    static constexpr int32_t kHeight = 28;
};

struct ShotInput {
    int32_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t angle = 0;
    int32_t force = 0;
    int32_t numShoot = 1;
    int32_t windX = 0;
    int32_t windY = 0;
};

// One bullet's flight: its points, where it ended and what it struck there.
struct Flight {
    std::vector<int16_t> xs, ys;
    bool hitGround = false;
    std::optional<int> hitTarget;  // index into the targets
};

class ShotSim {
public:
    // The largest number of moves of one bullet.
    static constexpr int kMaxMoves = 3000;

    // The flights of every bullet of the shot, in launch order. A kind without its own bullet set
    // flies as one plain bullet.
    static std::vector<Flight> simulate(const Battlefield& field, const std::vector<Target>& targets,
                                        const ShotInput& shot);
    // The same over other ground within the field's bounds: `land` tells which points are solid.
    using LandTest = std::function<bool(int32_t x, int32_t y)>;
    static std::vector<Flight> simulate(const Battlefield& field, const LandTest& land,
                                        const std::vector<Target>& targets, const ShotInput& shot);

    // sin and cos of whole degrees, scaled by 1024.
    static int32_t sin(int32_t degrees);
    static int32_t cos(int32_t degrees);
};

}  // namespace localserver
