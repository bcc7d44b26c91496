/*
 * Moves the view over the map by keeping its top-left corner in x and y. The set functions choose
 * a mode and its target; each update turns the target into a wanted corner, eases towards it, adds
 * any shake and clamps the result to the map. In free mode mainLoop applies the pending movement
 * instead. Drawing code then calls translate to shift the world by the corner.
 */
#include "effect/Camera.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "item/Bullet.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"

int32_t Camera::x = 0;
int32_t Camera::y = 0;
int8_t Camera::mode = 0;
int32_t Camera::shaking = 0;
// Movement waiting for mainLoop, which applies it once in free mode and zeroes it.
int32_t Camera::dx2 = 0;
int32_t Camera::dy2 = 0;
int32_t Camera::startx = 0;
int32_t Camera::starty = 0;

namespace {

constexpr int8_t kNuke = 37;

// The followed bullet's current path point, when its cursor is still on the path.
bool pathPoint(const Bullet* b, int32_t& px, int32_t& py) {
    // The sign test must precede the cast to size_t; both coordinate lists are then checked, as
    // their lengths may differ.
    if (b == nullptr || b->paintCount < 0) return false;
    const size_t i = size_t(b->paintCount);
    if (i >= b->xPaint.size() || i >= b->yPaint.size()) return false;
    px = b->xPaint[i];
    py = b->yPaint[i];
    return true;
}

}  // namespace

Camera::Camera() {
    startx = starty = 0;
}

void Camera::init(gdx::OrthographicCamera*) {
    shaking = 0;
    setFreeMode();
}

void Camera::setFreeMode() {
    mode = FREE_MODE;
    // Drops movement left from before, which would otherwise make the view jump on the next
    // mainLoop.
    dx2 = dy2 = 0;
}

void Camera::setPlayerMode(int32_t index) {
    mode = PLAYER_MODE;
    player = index;
}

void Camera::setBulletMode(std::shared_ptr<Bullet> b) {
    mode = BULLET_MODE;
    // Shared ownership keeps the path readable even after the bullet's other owners let go.
    bullet = std::move(b);
}

void Camera::setMeteorMode(std::shared_ptr<Bullet> b) {
    mode = METEOR_MODE;
    bullet = std::move(b);
}

void Camera::setLazerMode(std::shared_ptr<Bullet> b) {
    mode = LAZER_MODE;
    bullet = std::move(b);
}

void Camera::setMRainMode(std::shared_ptr<Bullet> b) {
    mode = MISSILE_RAIN_MODE;
    bullet = std::move(b);
}

void Camera::setTargetPointMode(int32_t px, int32_t py) {
    mode = TARGETPOINT_MODE;
    // Turns a centre into a corner: a point at 1000 with a view 400 wide gives 800.
    setIndexX = px - CScreen::w / 2;
    setIndexY = py - CScreen::h / 2;
}

void Camera::update() {
    startx = x;
    starty = y;
    indexX = indexY = 0;
    const int32_t w = CScreen::w, h = CScreen::h;
    int32_t px = 0, py = 0;
    switch (mode) {
        case PLAYER_MODE: {
            const auto p = PM::at(player);
            // With no player at that index the view stays where it is, though shake and clamping
            // still apply.
            if (!p) break;
            // Looks 40 ahead of the player: at x = 500 with a view 400 wide, the corner is 340
            // facing right and 260 facing left.
            indexX = p->look == CPlayer::RIGHT ? p->x + 40 - w / 2 : p->x - 40 - w / 2;
            indexY = p->y - h / 2 - 12;
            if (!(PM::isYourTurn() && p->getState() == CPlayer::PSTATE_MOVE)) checkIndex(4);
            break;
        }
        case BULLET_MODE: {
            if (!pathPoint(bullet.get(), px, py)) break;
            const bool nuke = bullet->type == kNuke;
            // For these two angles the view waits until the path point has come down to y = -299.
            if (nuke && (bullet->angle == -90 || bullet->angle == 270) && py < -299) break;
            indexX = px - w / 2;
            indexY = py - h / 2;
            checkIndex(nuke ? 1 : 2);
            break;
        }
        case TARGETPOINT_MODE:
            indexX = setIndexX;
            indexY = setIndexY;
            checkIndex(2);
            break;
        case LAZER_MODE:
        case METEOR_MODE:
            if (!pathPoint(bullet.get(), px, py)) break;
            indexX = px - w / 2;
            // Puts the point a third of the way down, leaving more of the view below it.
            indexY = py - h / 3;
            checkIndex(1);
            break;
        case MISSILE_RAIN_MODE: {
            const auto cur = PM::getCurPlayer();
            if (!cur || !pathPoint(bullet.get(), px, py)) break;
            // Only the height follows the bullet; horizontally the view stays centred on the
            // current player.
            indexX = cur->x - w / 2;
            indexY = py - h / 2;
            checkIndex(2);
            break;
        }
        default:
            break;
    }

    // Comes after the easing and before restrict, so a shake cannot push the view off the map.
    if (shaking != 0) {
        if (shaking == 1) {
            x += CRes::random(-5, 5);
            y += CRes::random(-5, 5);
        } else if (shaking == 2) {
            x += CRes::random(-20, 20);
            y += CRes::random(-20, 20);
        } else if (shaking == 3) {
            y += CCanvas::gameTick % 3 == 0 ? deltaY : -deltaY;
            // Starting from 20, the swing loses 1 on each even count and is down to 4 when the
            // shake ends.
            if (count % 2 == 0 && deltaY > 0) deltaY -= 1;
        }
        count += 1;
        // Kind 3 lasts 31 steps and the others 11, since the count must exceed the limit.
        if (count > (shaking == 3 ? 30 : 10)) {
            deltaY = 20;
            shaking = 0;
            count = 0;
        }
    }
    restrict(0, MM::mapWidth, -SKY, MM::mapHeight);
}

void Camera::mainLoop() {
    if (mode == FREE_MODE) {
        x += dx2;
        dx2 = 0;
        y += dy2;
        dy2 = 0;
    }
    restrict(0, MM::mapWidth, -SKY, MM::mapHeight);
}

void Camera::checkIndex(int32_t shift) {
    if (x != indexX) {
        dx = x - indexX;
        // Closes 1/2^shift of the gap: from 100 to 60 with shift 2 moves 10. The shift rounds
        // down, so 63 stays at 63 (3 >> 2 is 0), while 59 still reaches 60 (-1 >> 2 is -1).
        x -= dx >> shift;
    }
    if (y != indexY) {
        dy = y - indexY;
        y -= dy >> shift;
    }
}

void Camera::restrict(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY) {
    const int32_t w = CScreen::w, h = CScreen::h;
    if (y < minY) y = minY;
    // The upper limit is applied last and wins when the map is smaller than the view: width 300 in
    // a view of 400 gives x = -100.
    if (y > maxY - h) {
        y = maxY - h;
        starty = y;
    }
    if (x < minX) x = minX;
    if (x > maxX - w) x = maxX - w;
}

void Camera::translate(mGraphics& g) {
    g.translate(-x, -y);
}

std::string Camera::getMode() {
    switch (mode) {
        case FREE_MODE: return "FREE_MODE";
        case PLAYER_MODE: return "PLAYER_MODE";
        case BULLET_MODE: return "BULLET_MODE";
        case AIRPLANE_MODE: return "AIRPLANE_MODE";
        case TARGETPOINT_MODE: return "TARGETPOINT_MODE";
        case TARGETPOINT_MODE_NORETRICT: return "TARGETPOINT_MODE_NORETRICT";
        case LAZER_MODE: return "LAZER_MODE";
        case METEOR_MODE: return "METEOR_MODE";
        case MISSILE_RAIN_MODE: return "MISSILE_RAIN_MODE";
        default: return "NONE";
    }
}

void Camera::reset() {
    x = y = 0;
    mode = FREE_MODE;
    shaking = 0;
    dx2 = dy2 = 0;
    startx = starty = 0;
}
