/*
 * Keeps a fixed set of drops in parallel vectors, where one index is one drop. startSnow() sizes
 * and scatters them, and must run before update() or the paint methods have anything to work on.
 * update() moves each drop and puts it back at a random place once it leaves the bounds, so the
 * count stays the same.
 */
#include "effect/Snow.h"

#include <exception>
#include <string>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "effect/Explosion.h"
#include "map/Background.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "screen/GameScr.h"

std::shared_ptr<mImage> Snow::imgSnow;

void Snow::reset() {
    imgSnow.reset();
}

int32_t Snow::windSign() {
    return GameScr::windx > 0 ? 1 : GameScr::windx < 0 ? -1 : 0;
}

void Snow::startSnow(int32_t kind) {
    typeSnow = kind;
    sum = kind == SNOW ? CCanvas::random(150, 200) : CCanvas::random(min, max);
    // The owner can set min and max; a negative count would turn into a huge size below.
    if (sum < 0) sum = 0;
    // After a failed load the picture stays null, so the next startSnow() tries again.
    if (!imgSnow) {
        try {
            imgSnow = mImage::createImage("/tuyet.png");
        } catch (const std::exception& e) {
            CRes::warn(std::string("Snow image: ") + e.what());
        }
    }
    const size_t n = size_t(sum);
    x.assign(n, 0);
    y.assign(n, 0);
    vx.assign(n, 0);
    vy.assign(n, 0);
    type.assign(n, 1);
    for (size_t i = 0; i < n; ++i) {
        x[i] = CCanvas::random(-10, MM::mapWidth);
        y[i] = CCanvas::random(-100, MM::mapHeight - waterY);
        vy[i] = kind == SNOW ? CCanvas::random(1, 3) : CCanvas::random(vymin, vymax);
        type[i] = CCanvas::random(1, 3);
    }
}

void Snow::update() {
    // Uses the background's water line, whereas the first spread in startSnow() uses this layer's
    // own waterY.
    const int32_t bottom = Background::waterY + 40;
    for (size_t i = 0; i < x.size(); ++i) {
        y[i] += vy[i];
        // Snow drifts one pixel for each 16 units of wind, and the shift rounds down: 10 gives 0,
        // -10 gives -1. Rain ignores the strength and takes a fixed speed from the direction, or 1
        // in still air.
        if (typeSnow == SNOW) vx[i] = GameScr::windx >> 4;
        else vx[i] = GameScr::windx > 0 ? vxmin : GameScr::windx < 0 ? -vxmin : 1;
        x[i] += vx[i];
        if (y[i] < -200 || y[i] > bottom || x[i] > MM::mapWidth || x[i] < -10) {
            // The splash must come before the new position is drawn, since it belongs where the
            // drop fell. Drops lost at the sides leave none.
            if (y[i] > bottom) Explosion::create(x[i], y[i], Explosion::RAIN_EFFECT);
            x[i] = CCanvas::random(-10, MM::mapWidth);
            y[i] = CCanvas::random(-100, bottom);
        }
    }
}

void Snow::paintSmallSnow(mGraphics& g) {
    if (typeSnow == SNOW) g.setColor(0xA3EBCB);
    else g.setColor(0xB5B6B6);
    const int32_t s = windSign();
    for (size_t i = 0; i < x.size(); ++i) {
        if (type[i] != 1) continue;
        // A rain stroke leans with the wind: 2 pixels sideways, or 1 to the right in still air,
        // matching the drift in update().
        if (typeSnow == SNOW) g.fillRect(x[i], y[i], 2, 2, true);
        else g.drawLine(x[i], y[i], x[i] + (s == 0 ? 1 : 2 * s), y[i] + 2, true);
    }
}

void Snow::paintBigSnow(mGraphics& g) {
    const int32_t s = windSign();
    if (typeSnow != SNOW) g.setColor(0xF3F3F3);
    for (size_t i = 0; i < x.size(); ++i) {
        if (type[i] != 2) continue;
        if (typeSnow == SNOW) {
            g.drawImage(imgSnow, x[i], y[i], 0, true);
        } else if (s == 0) {
            g.drawLine(x[i], y[i], x[i] + 1, y[i] + 4, true);
        } else {
            // Two strokes from one point, ending a pixel apart, make the big drop wider at its
            // lower end.
            g.drawLine(x[i], y[i], x[i] + 4 * s, y[i] + 4, true);
            g.drawLine(x[i], y[i], x[i] + 3 * s, y[i] + 4, true);
        }
    }
}

void Snow::paintOnlySmall(mGraphics& g) {
    if (typeSnow == SNOW) return;
    g.setColor(0xA6A6A6);
    const int32_t s = windSign();
    // Ignores type, so big drops are drawn as small strokes too.
    for (size_t i = 0; i < x.size(); ++i) g.drawLine(x[i], y[i], x[i] + (s == 0 ? 1 : 2 * s), y[i] + 2, false);
}
