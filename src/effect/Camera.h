#pragma once
// The battle camera: the map point at the top-left corner of the view, which every battle drawer
// reads. It either stays where the player drags it (free mode) or eases each logic tick towards a
// target of its mode (the combatant whose turn it is, a bullet in flight, a fixed point, a beam, a
// meteor, a missile rain), can shake on top of that, and is held within the map after every move:
// up to 1000 px above the map top, never below its bottom nor beyond its sides.
//
// The position, mode and shake are class-wide, so a new camera keeps them; the followed combatant
// and bullet, the targets and the shake count belong to the instance. Render thread.

#include <cstdint>
#include <memory>
#include <string>

class Bullet;
class mGraphics;
namespace gdx {
class OrthographicCamera;
}

class Camera {
public:
    static constexpr int8_t FREE_MODE = 0;
    static constexpr int8_t PLAYER_MODE = 1;
    static constexpr int8_t BULLET_MODE = 2;
    static constexpr int8_t AIRPLANE_MODE = 3;
    static constexpr int8_t TARGETPOINT_MODE = 4;
    static constexpr int8_t TARGETPOINT_MODE_NORETRICT = 5;
    static constexpr int8_t LAZER_MODE = 6;
    static constexpr int8_t METEOR_MODE = 7;
    static constexpr int8_t MISSILE_RAIN_MODE = 8;
    // How far above the map top the view may go.
    static constexpr int32_t SKY = 1000;

    // The map point at the top-left corner of the view.
    static int32_t x;
    static int32_t y;
    static int8_t mode;
    // 0 none, 1 light, 2 strong, 3 vertical wobble.
    static int32_t shaking;
    // Pending pan of free mode, applied and cleared by mainLoop.
    static int32_t dx2;
    static int32_t dy2;
    // The position when the last update began (starty also follows the bottom clamp).
    static int32_t startx;
    static int32_t starty;

    Camera();
    virtual ~Camera() = default;

    int32_t player = 0;
    std::shared_ptr<Bullet> bullet;
    int32_t setIndexX = 0, setIndexY = 0;
    int32_t indexX = 0, indexY = 0;
    int32_t dx = 0, dy = 0;
    int32_t count = 0;
    int32_t deltaY = 20;

    // No shake, free mode; the framework camera is not kept.
    virtual void init(gdx::OrthographicCamera* camera);
    virtual void setFreeMode();
    virtual void setPlayerMode(int32_t index);
    virtual void setBulletMode(std::shared_ptr<Bullet> b);
    virtual void setMeteorMode(std::shared_ptr<Bullet> b);
    virtual void setLazerMode(std::shared_ptr<Bullet> b);
    virtual void setMRainMode(std::shared_ptr<Bullet> b);
    // Centres the view on map point (x, y).
    virtual void setTargetPointMode(int32_t px, int32_t py);
    // Once per logic tick: eases towards the mode's target, shakes, clamps.
    virtual void update();
    // Once per frame: applies the pending pan in free mode, clamps.
    virtual void mainLoop();
    // Moves 1/2^shift of the way to (indexX, indexY) (arithmetic shift).
    virtual void checkIndex(int32_t shift);

    // Holds the view within (minX, maxX, minY, maxY) minus the screen size, in that rule order.
    static void restrict(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY);
    static void translate(mGraphics& g);
    // The name of the current mode ("FREE_MODE" ... "MISSILE_RAIN_MODE", or "NONE").
    static std::string getMode();

    static void reset();
};
