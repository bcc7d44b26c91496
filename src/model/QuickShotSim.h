#pragma once
// The deterministic shot simulator: the flight paths the game server sends for a shot of the kinds
// it knows, computed from the shooter's position, angle, power and the wind on a read-only view of
// the battle. Integers only (sine and cosine scaled by 1024 over whole degrees, whole-pixel
// positions, wind and gravity in hundredths of a pixel per step carried from step to step), stored
// in fields of the widths the server uses (16-bit positions, speeds and angles, 8-bit powers), so
// the same inputs give the same points everywhere. The paths come out as the client decodes the
// server's shot message: the first point exact, every later one a signed one-byte step from the
// previous decoded point.
//
// Holes the simulated explosions would cut change the ground seen by every later segment search
// of the same simulation (through World::land with the simulator given). Any failure inside (an
// angle outside the trigonometry tables, an index outside a path) ends the simulation with no
// result.
//
// Drawing-free and without statics beyond the constant tables: the client's prediction and aiming
// and the local server share it. One call per thread at a time per World.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QuickShotSim {
public:
    // The battle as the simulator sees it; it must not change during a call.
    class World {
    public:
        virtual ~World() = default;
        virtual int32_t width() const = 0;
        virtual int32_t height() const = 0;
        // Solid ground at (x, y); with `sim`, ground of a destructible tile inside a hole that
        // simulation made counts as empty.
        virtual bool land(int32_t x, int32_t y, const QuickShotSim* sim) const = 0;
        virtual int32_t players() const = 0;
        virtual bool collides(int32_t i) const = 0;
        // Centre x and feet y of a combatant's box, and its size.
        virtual int32_t px(int32_t i) const = 0;
        virtual int32_t py(int32_t i) const = 0;
        virtual int32_t pw(int32_t i) const = 0;
        virtual int32_t ph(int32_t i) const = 0;
        // The ARGB pixels of hole kind k (holeW × holeH, row by row), or nullptr.
        virtual const int32_t* holeMask(int32_t k) const = 0;
        virtual int32_t holeW(int32_t k) const = 0;
        virtual int32_t holeH(int32_t k) const = 0;
    };

    struct Shot {
        int32_t bullId = 0;
        int32_t x = 0;
        int32_t y = 0;
        int32_t angle = 0;
        int32_t force = 0;
        int32_t force2 = 0;
        int32_t numShoot = 1;
        bool pow = false;
        int32_t usedItemId = -1;
        int32_t characterId = 0;
        int32_t windX = 0;
        int32_t windY = 0;
        bool training = false;
        int32_t magentaMinAngle = 20;
    };

    // One hole the shot's explosions cut: where, the bullet id that cut it and its hole kind.
    struct Hole {
        int32_t x = 0;
        int32_t y = 0;
        int32_t bulletId = 0;
        int32_t kind = 0;
        bool operator==(const Hole&) const = default;
    };

    struct Result {
        std::vector<std::vector<int16_t>> xs;
        std::vector<std::vector<int16_t>> ys;
        int32_t superType = 0;
        int32_t superX = -1;
        int32_t superY = -1;
        int32_t dXLaser = 0;
        int32_t dYLaser = 0;
        bool laser = false;
        // Some step of a path did not fit a signed byte and came out wrapped.
        bool wrapped = false;
        // The holes in the order cut (the local server digs them into its terrain).
        std::vector<Hole> holes;
    };

    // Behaviour kinds (the bullet ids of those bullets).
    static constexpr int32_t K_PLAIN = 0;
    static constexpr int32_t K_APA = 17;
    static constexpr int32_t K_CHICKY = 19;
    static constexpr int32_t K_EGG = 20;
    static constexpr int32_t K_TAZRAN = 21;
    static constexpr int32_t K_MAGENTA = 49;

    static const std::array<int16_t, 91> SIN;
    static const std::array<int16_t, 91> COS;
    static const std::array<int32_t, 91> TAN;

    // The whole computation; none when the kind is not supported, the shooter's character does not
    // fire it, or anything fails inside.
    static std::optional<Result> simulate(const World& world, const Shot& shot);
    // Bullet ids 0, 1, 2, 6, 7, 9, 10, 11, 17, 19, 21 and 49.
    static bool supports(int32_t kind);

    // Where a walk from (x, y) toward toX ends, on the terrain without the simulation's holes.
    struct Point {
        int32_t x;
        int32_t y;
        bool operator==(const Point&) const = default;
    };
    static Point previewXY(const World& world, int32_t x, int32_t y, int32_t toX, int32_t toY,
                           int32_t movePoint, int32_t limit, int32_t step);
    // The first solid y at or below y in column x (or height + 200).
    static int32_t fallY(const World& world, int32_t x, int32_t y);

    // Trigonometry over whole degrees; cos and sin throw std::out_of_range outside -360..719.
    static int32_t norm360(int32_t a);
    static int32_t cos(int32_t a);
    static int32_t sin(int32_t a);
    static int32_t getArg(int32_t dx, int32_t dy);
    static int32_t clampToMinAngle(int32_t a, int32_t min);
    // The hole kind a bullet id cuts.
    static int32_t holeIndex(int32_t id);

    // Whether (x, y) lies in the cut part of a hole this simulation made (World::land asks).
    bool inHole(int32_t x, int32_t y) const;

private:
    struct B;
    struct Hit {
        int32_t x;
        int32_t y;
        int32_t what;  // 0 ground, 1 combatant
    };

    QuickShotSim(const World& world, const Shot& shot);
    ~QuickShotSim();
    bool create();
    void run();
    std::optional<Result> result() const;

    void update(B& b);
    void baseUpdate(B& b);
    void magentaUpdate(B& b);
    bool clientLaserEnds(const B& b) const;
    void calculateSuperType(const B& b);
    std::optional<Hit> collisionPoint(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void addHole(int32_t x, int32_t y, int32_t id);
    B& mk(int32_t id, int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t windPercent,
          int32_t gravity);

    struct Launch {
        int32_t x, y, vx, vy;
    };
    Launch initTraj(int32_t angle, int32_t force, int32_t dist) const;

    const World& w;
    const Shot& s;
    std::vector<std::unique_ptr<B>> bullets;
    // The boxes of the combatants that stop bullets, read once (the world does not change).
    struct Box {
        int32_t left, right, top, bottom;
    };
    std::vector<Box> boxes;
    std::vector<Hole> holes;
    int32_t superType = 0;
    int32_t superX = -1;
    int32_t superY = -1;
};
