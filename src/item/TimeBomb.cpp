/*
 * Steps a bomb through resting, falling and exploding, driven by two request flags. isFall asks
 * for one check of the ground and is cleared at once, while falling stays set from tick to tick
 * until land or the depth limit ends it. isExplore is looked at first in a tick.
 */
#include "item/TimeBomb.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "item/Bullet.h"
#include "map/MM.h"
#include "screen/GameScr.h"

TimeBomb::TimeBomb(int32_t bombId, int32_t px, int32_t py) : id(bombId), x(px), y(py) {
    Explosion::create(x, y, Explosion::TELEPORT);
}

bool TimeBomb::baseOnLand() const {
    for (int32_t k = 0; k < BASE; ++k)
        if (MM::isLand(x - 7 + k, y)) return true;
    return false;
}

void TimeBomb::update() {
    if (isExplore) {
        Camera::shaking = 2;
        const auto [xs, ys] = GameScr::getPointAround(x, y, 7);
        for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
            Explosion::create(xs[i], ys[i], Explosion::NUKE);
        GameScr::timeBombs.remove(this);
    }
    if (isFall) {
        falling = true;
        if (baseOnLand()) {
            falling = false;
            dy = 0;
        }
        isFall = false;
    }
    if (falling) {
        const int32_t oldY = y;
        // Speed grows before the move, so three ticks bring the bomb 1, 3, then 6 pixels down.
        dy += 1;
        y += dy;
        if (baseOnLand()) {
            falling = false;
            dy = 0;
            // A fast step can end inside the ground, so the path from oldY is searched for the
            // surface.
            if (const auto p = Bullet::getCollisionPoint(x, oldY, x, y)) y = (*p)[1];
        } else if (y > MM::mapHeight + 100) {
            // Nothing below: it rests out of sight instead of falling for ever.
            falling = false;
            dy = 0;
        }
    }
}

void TimeBomb::paint(mGraphics& g) {
    if (!Explosion::timeBomb) return;
    const int32_t row = CCanvas::gameTick % 3 != 0 ? FRAME_H : 0;
    g.drawRegion(Explosion::timeBomb, 0, row, FRAME_W, FRAME_H, 0, x, y,
                 mGraphics::HCENTER | mGraphics::BOTTOM, false);
}
