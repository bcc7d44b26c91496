#include "ShotPlayback.h"

#include <algorithm>
#include <memory>

namespace localserver {

namespace {

// Bullet kinds, as the clients number them.
constexpr int32_t kBombFlag = 4;
constexpr int32_t kTeleport = 5;
constexpr int32_t kWeb = 8;
constexpr int32_t kTornado = 13;
constexpr int32_t kLaserFlag = 14;
constexpr int32_t kShellFlag = 16;
constexpr int32_t kMouse = 22;
constexpr int32_t kMeteorFlag = 23;
constexpr int32_t kUnderground = 25;
constexpr int32_t kFourMissiles = 26;
constexpr int32_t kMissileRainFlag = 28;
constexpr int32_t kHoleDigger = 30;
constexpr int32_t kMiniBomb = 34;
constexpr int32_t kRobotJump = 36;
constexpr int32_t kBigDigger = 52;
constexpr int32_t kUfo = 53;
constexpr int32_t kSecondWeb = 56;
constexpr int32_t kTimeBomb = 57;

// A projectile leaves the map this far beyond its sides or its bottom (there is no limit above).
constexpr int32_t kMapMargin = 100;
// The underground bullet bursts at or above this height.
constexpr int32_t kUndergroundCeiling = 99;
// The hole digger flies (and tests the ground) this much below its path, and cuts this much above
// the point it tested.
constexpr int32_t kDiggerDrop = 2;
constexpr int32_t kDiggerCutUp = 5;

// The paths the projectiles of one volley fly, from the path cursor (moved past the paths it
// takes); none for a kind whose volley builds none.
std::vector<size_t> volleyPaths(int32_t kind, size_t& cursor) {
    switch (kind) {
        case kBombFlag:
        case kTeleport:
        case kWeb:
        case kLaserFlag:
        case kShellFlag:
        case kMeteorFlag:
        case kUnderground:
        case kFourMissiles:
        case kMissileRainFlag:
        case kHoleDigger:
            return {0};
        case kMouse:
            return {cursor};
        case kSecondWeb:
            cursor += 3;
            return {cursor - 3, cursor - 2, cursor - 1};
        case kUfo:
            return {};
        default:
            return {cursor++};
    }
}

// The flags, whose explosion calls a strike on the paths after their own.
bool callsStrike(int32_t kind) {
    return kind == kBombFlag || kind == kLaserFlag || kind == kShellFlag || kind == kMeteorFlag ||
           kind == kMissileRainFlag;
}

class Playback {
public:
    Playback(const ShotPlayback::Ground& ground, int32_t kind, ShotPlayback::Outcome& out)
        : ground_(ground), kind_(kind), out_(out) {}

    // One projectile on its path.
    struct Projectile {
        const std::vector<int16_t>* xs;
        const std::vector<int16_t>* ys;
        size_t at = 0;
        bool done = false;
    };

    // One tick of a projectile: the point it shows and what its kind does there. False when its
    // explosion called a strike that has no path to fly, which ends the shot.
    bool tick(Projectile& p) {
        const size_t n = std::min(p.xs->size(), p.ys->size());
        if (n == 0) {
            p.done = true;
            return true;
        }
        const int32_t x = (*p.xs)[p.at];
        int32_t y = (*p.ys)[p.at];
        if (kind_ == kUnderground) {
            if (land(x, y)) cut(x, y);
            if (x < 0 || x > ground_.width || y > ground_.height || y <= kUndergroundCeiling) {
                p.done = true;
                return explode(x, y);
            }
        }
        if (kind_ == kBigDigger && land(x, y)) cut(x, y);
        if (kind_ == kHoleDigger) {
            y += kDiggerDrop;
            if (land(x, y)) cut(x, y - kDiggerCutUp);
        }
        if (x < -kMapMargin || x > ground_.width + kMapMargin || y > ground_.height + kMapMargin) {
            p.done = true;
            return true;
        }
        if (p.at + 1 < n) {
            ++p.at;
            return true;
        }
        p.done = true;
        return explode(x, y);
    }

private:
    bool land(int32_t x, int32_t y) const { return ground_.land.isLand(x, y); }

    void cut(int32_t x, int32_t y) const {
        if (ground_.terrain != nullptr && ground_.masks != nullptr)
            ground_.terrain->makeHole(x, y, kind_, *ground_.masks);
    }

    bool explode(int32_t x, int32_t y) {
        switch (kind_) {
            case kTeleport:
            case kRobotJump:
                out_.teleport = std::make_pair(int16_t(x), int16_t(y));
                return true;
            case kHoleDigger:
                // It puts the shooter where he already stands.
                return true;
            case kWeb:
            case kSecondWeb:
                spinWeb(x, y);
                break;
            case kTornado:
            case kMiniBomb:
            case kTimeBomb:
            case kUfo:
                break;
            default:
                if (!callsStrike(kind_)) cut(x, y);
                break;
        }
        out_.explosions.emplace_back(x, y);
        return !callsStrike(kind_);
    }

    void spinWeb(int32_t x, int32_t y) const {
        Terrain* t = ground_.terrain;
        const TilePixels* web = ground_.web;
        if (t == nullptr || web == nullptr || web->width <= 0 || web->height <= 0) return;
        const auto spun = std::count_if(t->tiles.begin(), t->tiles.end(), [](const auto& tile) {
            return tile->id >= ShotPlayback::kFirstWebId;
        });
        auto tile = std::make_shared<TerrainTile>(ShotPlayback::kFirstWebId + int32_t(spun),
                                                  x - ShotPlayback::kWebLeft, y - ShotPlayback::kWebUp, true);
        tile->index = int32_t(t->tiles.size());
        tile->setPixels(web->width, web->height, web->argb);
        t->tiles.push_back(std::move(tile));
    }

    const ShotPlayback::Ground& ground_;
    int32_t kind_;
    ShotPlayback::Outcome& out_;
};

}  // namespace

bool ShotPlayback::pierces(int32_t kind) {
    return kind == kUnderground || kind == kBigDigger;
}

ShotPlayback::Outcome ShotPlayback::play(const Ground& ground, const ShotPath& shot) {
    Outcome out;
    Playback playback(ground, shot.kind, out);
    size_t cursor = 0;
    for (int32_t volley = 0; volley < std::max<int32_t>(1, shot.numShoot); ++volley) {
        const std::vector<size_t> paths = volleyPaths(shot.kind, cursor);
        // A volley that builds nothing, or lacks a path, ends the shot before anything flies.
        if (paths.empty()) break;
        std::vector<Playback::Projectile> flying;
        for (const size_t p : paths) {
            if (p >= shot.pathX.size() || p >= shot.pathY.size()) return out;
            flying.push_back({&shot.pathX[p], &shot.pathY[p]});
        }
        for (bool moving = true; moving;) {
            moving = false;
            for (auto& p : flying) {
                if (p.done) continue;
                moving = true;
                if (!playback.tick(p)) return out;
            }
        }
    }
    return out;
}

}  // namespace localserver
