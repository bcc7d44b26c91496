#pragma once
// One short-lived particle of the battle view: a smoke puff or a cluster of puffs, a flying rock,
// feather, leaf or glass shard, a water drop, a laser beam, a lucky star, a whirl of wind or a bat.
// Particles live in the current particle manager (GameScr::sm), which updates them once per logic
// tick and draws them once per frame in map coordinates; a particle takes itself out of the
// manager when it is done.
//
// The strips are shared, indexed by type, and loaded once when the class is first used. Render
// thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/FrameImage.h"

class mGraphics;
class mImage;

class Smoke {
public:
    static constexpr int8_t SMOKE = 0;
    static constexpr int8_t BLACK_SMOKE = 1;
    static constexpr int8_t ROCK = 2;
    static constexpr int8_t ROCK_2 = 3;
    static constexpr int8_t BLACKSMOKE_EX = 4;
    static constexpr int8_t SMALL_BLACKSMOKE_EX = 5;
    static constexpr int8_t GLASS_FLY = 6;
    static constexpr int8_t REDSMOKE = 7;
    static constexpr int8_t CHICKEN_HAIR = 8;
    static constexpr int8_t CHUOT = 9;
    static constexpr int8_t GA = 10;
    static constexpr int8_t WATER = 11;
    static constexpr int8_t LACAY = 12;
    static constexpr int8_t LAZER_SMOKE = 13;
    static constexpr int8_t GLASS_FLY_2 = 14;
    static constexpr int8_t NUKE_SMOKE = 15;
    static constexpr int8_t LAZER = 16;
    static constexpr int8_t BAT = 17;
    static constexpr int8_t SMOKE_BG = 18;
    static constexpr int8_t LONG_SMOKE = 19;
    static constexpr int8_t LUCKY = 20;
    static constexpr int8_t FIRE_SMOKE = 21;
    static constexpr int8_t WIND = 22;

    static constexpr int32_t REDLAZER = 0;
    static constexpr int32_t GREENLAZER = 1;

    // Selects the laser-beam constructor.
    struct Laser {};

    // A particle that stays where it is, or rises as a cluster.
    Smoke(int32_t x, int32_t y, int8_t type);
    // A flying piece with a velocity in pixels per tick.
    Smoke(int32_t x, int32_t y, int32_t vx, int32_t vy, int8_t type);
    // A laser beam from (xLazer, yLazer) to (x, y).
    Smoke(Laser, int32_t xLazer, int32_t yLazer, int32_t x, int32_t y, int32_t typeLazer);
    // A bat flying to (xBat, yBat).
    Smoke(int32_t x, int32_t y, int32_t xBat, int32_t yBat);
    virtual ~Smoke() = default;

    // One logic tick; may take the particle out of GameScr::sm.
    virtual void update();
    virtual void paint(mGraphics& g);
    virtual void paintEffect(mGraphics& g);
    // Trail: every third call adds a particle of `type` at this one's position.
    virtual void createSmoke(int8_t type);
    // Asks the map for one small splash the first time the piece reaches water or glass.
    virtual void checkWaterCollide();
    // Steers a bat toward its target.
    virtual void flyTo();
    virtual void onClearMap() {}

    // Dominant direction from (x1, y1) to (x2, y2): 0 left, 1 right, 2 up, 3 down; a tie goes to
    // the vertical direction.
    static int32_t checkWay(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    int8_t type;
    int32_t x = 0;
    int32_t y = 0;
    int32_t vx = 0;
    int32_t vy = 0;
    std::optional<FrameImage> frmImg;
    int32_t curFrame = 0;
    int32_t delay = 0;
    int32_t endY = 0;
    int32_t num = 0;
    std::vector<int32_t> smokeX;
    std::vector<int32_t> smokeY;
    std::vector<int32_t> smokeRadius;
    int32_t smokeHeight = 0;
    bool isSmallSmoke = false;
    int32_t smallSmokeDelay = 0;
    bool isWaterBum = false;
    int32_t xLazer = 0;
    int32_t yLazer = 0;
    int32_t typeLazer = 0;
    int32_t wLazer = 0;
    bool activeLazer = false;
    bool isStop = false;
    int32_t timeStop = 0;
    int32_t tWind = 0;
    int32_t xBat = 0;
    int32_t yBat = 0;
    int32_t angle = 0;
    int32_t va = 0;
    // True once the particle has taken itself out of the manager.
    bool removed = false;

    // Shared images.
    static std::shared_ptr<mImage> smoke;
    static std::shared_ptr<mImage> blackSmokeImg;
    static std::shared_ptr<mImage> rockImg;
    static std::shared_ptr<mImage> rock2Img;
    static std::shared_ptr<mImage> glassFly;
    static std::shared_ptr<mImage> blueSmoke;
    static std::shared_ptr<mImage> chickenHair;
    static std::shared_ptr<mImage> chuotBay;
    static std::shared_ptr<mImage> gatruilong;
    static std::shared_ptr<mImage> water;
    static std::shared_ptr<mImage> lacay;
    static std::shared_ptr<mImage> lazerSmoke;
    static std::shared_ptr<mImage> glassFly2;
    static std::shared_ptr<mImage> smokeNuke;
    static std::shared_ptr<mImage> smoke2;
    static std::shared_ptr<mImage> smokeFire;
    static std::shared_ptr<mImage> star;
    static std::shared_ptr<mImage> wind;
    static std::shared_ptr<mImage> bat;
    static std::shared_ptr<mImage> imgTornado;
    static std::shared_ptr<mImage> lua;
    // The strip of each type that has one (absent entries: no strip, or its image is missing).
    static std::array<std::optional<FrameImage>, 22> frameImages;

    // Loads the shared images once; later calls do nothing.
    static void loadImages();
    static void reset();

private:
    void removeSelf();
    void takeStrip();
    // Two ticks per frame.
    void frameStep();
    // The flight of rocks (types 2 and 3) after their own frame work.
    void flyRock();

    static bool loaded_;
};
