#pragma once
// The local player's own shot, shown the moment it is fired: the shot simulator computes the paths
// the server will send, the shot plays through the same entry as a received one, and the holes its
// explosions would cut are held back. The server's shot message is taken early from the receive
// queue and reconciled: the prediction stands (flying projectiles take the server's paths, held
// holes are cut), is continued (a projectile that already exploded where the server does not agree
// flies on along the server's path), or is thrown away (its projectiles vanish, its holes are never
// cut, and the server's shot plays from the start). A prediction unanswered for 8 seconds, or
// whose battle screen is left, or whose turn ends, is thrown away too.
//
// One prediction at a time; all class state. Render thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/TerrainWorld.h"

class Bullet;
class CPlayer;
class Message;
class ShotPath;

class QuickShot {
public:
    static constexpr int32_t FIRE_NORMAL = 0;
    static constexpr int32_t FIRE_SWAPPED = 1;
    static constexpr int32_t FIRE_DONE = 2;
    // Wall-clock milliseconds a prediction waits for the server.
    static constexpr int64_t TIMEOUT_MS = 8000;
    static constexpr int32_t POSITIONS = 128;
    // Items that leave the gun's own bullet in place.
    static constexpr std::array<int32_t, 12> NO_BULLET_ITEM = {-1, 0, 2, 3, 4, 5, 10, 32, 33, 34, 35, 100};

    // One hole held back: where, the bullet type, the terrain call's tag and the prediction index
    // of the projectile whose explosion made it.
    struct HeldHole {
        int32_t x, y;
        int8_t type;
        int32_t tag;
        int32_t k;
    };

    static bool pending;
    static std::vector<std::vector<int16_t>> px, py;
    static int8_t pType;
    static int8_t pCritical;
    static int32_t pIndex;
    static int32_t pX, pY;
    static int64_t startMs;
    static int64_t lastWaitMs;
    static std::vector<bool> fin;
    static std::vector<HeldHole> holes;
    static int32_t deferDepth;
    static int32_t boomK;
    static std::array<int32_t, POSITIONS> srvX, srvY;
    static std::array<bool, POSITIONS> srvKnown;
    static int32_t started, matched, differed, restarted, cancelled, earlyBooms, continued;
    // The wall clock (tests set their own).
    static std::function<int64_t()> clock;

    // The battle as the simulator sees it: the terrain tiles, the hole masks and the boxes of the
    // combatants that exist, are not dead and are not hidden.
    class ClientWorld : public TerrainWorld {
    public:
        ClientWorld();
    };

    static void start(CPlayer* player, int32_t bullet, int32_t x, int32_t y, int32_t angle, int32_t force,
                      int32_t force2, int32_t nShoot, int32_t itemId);
    static int32_t onServerFire(const ShotPath& shot);
    static bool isMyFire(Message& message);
    static void tick();
    static void cancel();
    static void syncPos(int32_t index, int32_t x, int32_t y);
    static bool beginBoom(const Bullet& bullet);
    static void endBoom();
    static bool deferHole(int32_t x, int32_t y, int32_t type, int32_t tag);
    static void finished(const Bullet& bullet);
    static bool inPlayer(int32_t x, int32_t y);
    static void forgetPositions();

    // Back to idle with no positions known, counters at 0, and the hooks of the shot manager, the
    // projectiles and the terrain pointing here.
    static void resetAll();
    // Points the shot manager's, the projectiles' and the terrain's prediction hooks here (at start
    // and after every reset).
    static void install();

private:
    // The prediction index of a projectile of the prediction, or -1 (paths are compared by value:
    // the first index with the same points that has not ended).
    static int32_t indexOf(const Bullet& bullet);
    static void applyHoles(const std::vector<int32_t>& keep);
    static void clearBullets();
};
