/*
 * Moves and draws one particle through switches on its type: strip animations, flying pieces,
 * clusters of grey puffs, and a beam and a bat with rules of their own. The constructors, except
 * the beam's, make sure the shared images are loaded and give the particle its own copy of the
 * strip it needs. After that update() advances frame and position, and paint() draws them. A
 * particle ends through removeSelf(), which marks it and asks GameScr::sm to drop it. The beam
 * ages while it is painted and not in update().
 */
#include "effect/Smoke.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "effect/Camera.h"
#include "effect/LateStrip.h"
#include "effect/SmokeManager.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "screen/GameScr.h"

std::shared_ptr<mImage> Smoke::smoke;
std::shared_ptr<mImage> Smoke::blackSmokeImg;
std::shared_ptr<mImage> Smoke::rockImg;
std::shared_ptr<mImage> Smoke::rock2Img;
std::shared_ptr<mImage> Smoke::glassFly;
std::shared_ptr<mImage> Smoke::blueSmoke;
std::shared_ptr<mImage> Smoke::chickenHair;
std::shared_ptr<mImage> Smoke::chuotBay;
std::shared_ptr<mImage> Smoke::gatruilong;
std::shared_ptr<mImage> Smoke::water;
std::shared_ptr<mImage> Smoke::lacay;
std::shared_ptr<mImage> Smoke::lazerSmoke;
std::shared_ptr<mImage> Smoke::glassFly2;
std::shared_ptr<mImage> Smoke::smokeNuke;
std::shared_ptr<mImage> Smoke::smoke2;
std::shared_ptr<mImage> Smoke::smokeFire;
std::shared_ptr<mImage> Smoke::star;
std::shared_ptr<mImage> Smoke::wind;
std::shared_ptr<mImage> Smoke::bat;
std::shared_ptr<mImage> Smoke::imgTornado;
std::shared_ptr<mImage> Smoke::lua;
std::array<std::optional<FrameImage>, 22> Smoke::frameImages;
bool Smoke::loaded_ = false;

namespace {

constexpr int32_t CENTRED = mGraphics::HCENTER | mGraphics::VCENTER;

// Builds frameImages[type] for an image that arrived.
void strip(int8_t type, const std::shared_ptr<mImage>& image, int32_t w, int32_t h) {
    // A null image leaves the entry empty, so particles of that type get no strip and
    // paintEffect() draws nothing for them.
    if (image) Smoke::frameImages[size_t(type)].emplace(image, w, h);
}

// Turns a failed load into a warning and a null image, so one bad file does not stop the next ones
// from loading.
std::shared_ptr<mImage> loose(const char* path) {
    try {
        return mImage::createImage(path);
    } catch (const std::exception& e) {
        CRes::warn(std::string("Smoke image ") + path + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

void Smoke::loadImages() {
    if (loaded_) return;
    // Set before the work starts, so a load that fails partway is not tried again by each new
    // particle; only reset() allows another attempt.
    loaded_ = true;
    // Each pack has its own try block, so a failure in this one still lets the scenery pack load.
    // Within a block, an exception skips the images that follow it, and these stay null. The
    // numbers given to strip() are the width and height of one frame.
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_EFFECT + "effect"));
        smoke = pack.loadImage("smoke.png");
        strip(SMOKE, smoke, 14, 15);
        blackSmokeImg = pack.loadImage("blacksmoke.png");
        strip(BLACK_SMOKE, blackSmokeImg, 12, 13);
        blueSmoke = pack.loadImage("blueSmoke.png");
        strip(REDSMOKE, blueSmoke, 10, 10);
        chickenHair = pack.loadImage("longga.png");
        strip(CHICKEN_HAIR, chickenHair, 16, 10);
        chuotBay = pack.loadImage("chuotbay.png");
        strip(CHUOT, chuotBay, 22, 18);
        gatruilong = pack.loadImage("gatruilong.png");
        strip(GA, gatruilong, 19, 17);
        water = pack.loadImage("water.png");
        strip(WATER, water, 3, 3);
        lacay = pack.loadImage("lacay.png");
        strip(LACAY, lacay, 8, 5);
        lazerSmoke = pack.loadImage("blueSmoke2.png");
        strip(LAZER_SMOKE, lazerSmoke, 10, 10);
        glassFly2 = pack.loadImage("lacay2.png");
        strip(GLASS_FLY_2, glassFly2, 16, 10);
        smokeNuke = pack.loadImage("khoi.png");
        strip(NUKE_SMOKE, smokeNuke, 27, 27);
        smoke2 = pack.loadImage("smoke2.png");
        strip(LONG_SMOKE, smoke2, 14, 15);
        smokeFire = pack.loadImage("smokeFire.png");
        strip(FIRE_SMOKE, smokeFire, 14, 15);
        imgTornado = pack.loadImage("locxoay.png");
        lua = pack.loadImage("lua.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("Smoke effect images: ") + e.what());
    }
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_MAP + "bg"));
        rockImg = pack.loadImage("rock1.png");
        rock2Img = pack.loadImage("rock2.png");
        strip(ROCK_2, rock2Img, 12, 12);
        glassFly = pack.loadImage("cobay.png");
        strip(GLASS_FLY, glassFly, 16, 10);
    } catch (const std::exception& e) {
        CRes::warn(std::string("Smoke scenery images: ") + e.what());
    }
    star = loose("/effect/star.png");
    wind = loose("/effect/locxoay.png");
    bat = loose("/effect/bat.png");
}

// Drops the shared references and clears loaded_, so the next particle that needs images loads
// them again. Particles still alive keep the picture held by their own frmImg.
void Smoke::reset() {
    for (auto* img : {&smoke, &blackSmokeImg, &rockImg, &rock2Img, &glassFly, &blueSmoke, &chickenHair, &chuotBay,
                      &gatruilong, &water, &lacay, &lazerSmoke, &glassFly2, &smokeNuke, &smoke2, &smokeFire, &star,
                      &wind, &bat, &imgTornado, &lua})
        img->reset();
    for (auto& f : frameImages) f.reset();
    loaded_ = false;
}

// Recuts the shared strip first, so that a picture that has arrived since the load helps every
// later particle of the type, then copies it. The range check matters for WIND: its value 22 is
// one past the last of the 22 entries, which is why the constructor builds its strip directly.
void Smoke::takeStrip() {
    if (type < 0 || size_t(type) >= frameImages.size()) return;
    refreshStrip(frameImages[size_t(type)]);
    frmImg = frameImages[size_t(type)];
}

Smoke::Smoke(int32_t x, int32_t y, int8_t type) : type(type), x(x), y(y) {
    loadImages();
    // The height at which a cluster ends: update() removes it as soon as one puff rises above this
    // line.
    endY = y - CRes::random(60, 80);
    switch (type) {
        case SMOKE:
        case BLACK_SMOKE:
        case REDSMOKE:
        case WATER:
        case LAZER_SMOKE:
        case NUKE_SMOKE: takeStrip(); break;
        case LONG_SMOKE:
            takeStrip();
            // A varied first frame keeps puffs created together from animating in step.
            curFrame = CRes::random(0, 4);
            break;
        case FIRE_SMOKE:
            takeStrip();
            curFrame = 1;
            break;
        case WIND:
            if (wind) frmImg.emplace(wind, 32, 32);
            break;
        case LAZER:
            xLazer = CRes::random(Camera::x, Camera::x + CCanvas::width);
            yLazer = Camera::y;
            activeLazer = true;
            break;
        case BLACKSMOKE_EX:
        case SMALL_BLACKSMOKE_EX:
        case SMOKE_BG: {
            const bool small = type == SMALL_BLACKSMOKE_EX;
            // The upper bound for the number of puffs shrinks with the graphics level but is at
            // least 3: a large cluster goes from 10 to 6 at level 1 and 4 at level 2, a small one
            // from 6 to 3 at both.
            int32_t n = small ? 6 : 10;
            if (GameScr::curGRAPHIC_LEVEL == 1) n = n - 4 > 2 ? n - 4 : 3;
            else if (GameScr::curGRAPHIC_LEVEL == 2) n = n - 6 > 2 ? n - 6 : 3;
            num = CRes::random(n / 2, n);
            // Integer division drops weak wind: a windx of 5 gives no sideways drift, 12 gives 2
            // pixels per tick.
            vx = GameScr::windx / 6;
            vy = CRes::random(-3, -1);
            // For clusters this is a grey level, not a height: it starts dark and update()
            // brightens it.
            smokeHeight = 25;
            const int32_t s = small ? 4 : 20;
            const int32_t m = small ? 8 : 16;
            smokeX.resize(size_t(num));
            smokeY.resize(size_t(num));
            smokeRadius.resize(size_t(num));
            for (size_t i = 0; i < size_t(num); ++i) {
                smokeX[i] = CRes::random(x - s, x + s);
                smokeY[i] = CRes::random(y - s / 2, y + s / 2);
                smokeRadius[i] = CRes::random(6, m);
            }
            break;
        }
        default: break;
    }
}

Smoke::Smoke(int32_t x, int32_t y, int32_t vx, int32_t vy, int8_t type) : type(type), x(x), y(y), vx(vx), vy(vy) {
    loadImages();
    switch (type) {
        case ROCK_2:
        case GLASS_FLY:
        case CHICKEN_HAIR:
        case CHUOT:
        case GA:
        case LACAY:
        case GLASS_FLY_2: takeStrip(); break;
        default: break;
    }
    // About one piece in three is chosen to leave a trail; only flyRock() reads the flag.
    isSmallSmoke = CRes::r.nextInt(3) == 0;
}

// Needs no images, so it skips loadImages(). The starting width is also the beam's lifetime,
// because each paint takes one off: 25 paints for REDLAZER, 15 for other kinds.
Smoke::Smoke(Laser, int32_t xLazer, int32_t yLazer, int32_t x, int32_t y, int32_t typeLazer)
    : type(LAZER), x(x), y(y), xLazer(xLazer), yLazer(yLazer), typeLazer(typeLazer) {
    activeLazer = true;
    wLazer = typeLazer == REDLAZER ? 25 : 15;
}

// Starts with heading 90 and a low speed; flyTo() builds the speed up and turns the bat toward its
// target.
Smoke::Smoke(int32_t x, int32_t y, int32_t xBat, int32_t yBat)
    : type(BAT), x(x), y(y), xBat(xBat), yBat(yBat), angle(90), va(256) {
    loadImages();
    if (bat) frmImg.emplace(bat, 19, 19);
}

// The longer axis decides. Two equal points give 3, because neither difference is negative.
int32_t Smoke::checkWay(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = x2 - x1;
    const int32_t dy = y2 - y1;
    if (std::abs(dx) > std::abs(dy)) return dx < 0 ? 0 : 1;
    return dy < 0 ? 2 : 3;
}

// The mark is set before the manager is told, because the list may keep the particle until its
// current walk ends; update() and paintEffect() then ignore it. Without a manager only the mark is
// set.
void Smoke::removeSelf() {
    removed = true;
    if (GameScr::sm) GameScr::sm->removeSmoke(this);
}

void Smoke::frameStep() {
    if (++delay >= 2) {
        ++curFrame;
        delay = 0;
    }
}

// The puff goes through addSmoke(), so the manager's cap for its type can refuse it; the counter
// restarts either way.
void Smoke::createSmoke(int8_t trailType) {
    if (++smallSmokeDelay < 3) return;
    smallSmokeDelay = 0;
    if (GameScr::sm) GameScr::sm->addSmoke(x, y, trailType);
}

// The flag is tested before the map is asked, so the query stops after its first success.
void Smoke::checkWaterCollide() {
    if (MM::isHaveWaterOrGlass && !isWaterBum && MM::checkWaterBum(x, y, 0)) isWaterBum = true;
}

// The bottom edge is tested before the move, so a rock is removed on the tick after it passes the
// edge. Gravity adds 1 to vy after each move: a start of -5 rises 5, 4, 3, 2 and 1 pixels, 15 in
// all, before it falls. The sides need no test, since the growing vy brings the rock down in the
// end.
void Smoke::flyRock() {
    if (y > MM::mapHeight) {
        removeSelf();
        return;
    }
    x += vx;
    y += vy;
    ++vy;
    checkWaterCollide();
    if (isSmallSmoke) createSmoke(BLACK_SMOKE);
}

void Smoke::update() {
    if (removed) return;
    switch (type) {
        case SMOKE:
        case BLACK_SMOKE:
        case REDSMOKE:
        case WATER:
        case LAZER_SMOKE:
        case NUKE_SMOKE:
            // Frames 0 to 2 last two ticks each; the sixth update reaches frame 3 and the seventh
            // removes the particle.
            if (curFrame == 3) removeSelf();
            else frameStep();
            break;
        case ROCK: flyRock(); break;
        case ROCK_2:
            frameStep();
            if (curFrame >= 4) curFrame = 0;
            flyRock();
            break;
        case GLASS_FLY:
        case CHICKEN_HAIR:
        case LACAY:
        case GLASS_FLY_2:
            frameStep();
            // While the piece rises it holds frame 0 and its launch vx. Once it falls, the wind
            // replaces vx and the frames cycle through 0 to 3.
            if (vy >= 1) {
                vx = GameScr::windx / 20;
                if (curFrame >= 4) curFrame = 0;
            } else {
                curFrame = 0;
            }
            if (y > MM::mapHeight) {
                removeSelf();
                break;
            }
            x += vx;
            y += vy;
            // Gravity stops adding once vy is 2, so light pieces float down at a steady 2 pixels
            // per tick, unless they were launched faster.
            if (vy <= 1) ++vy;
            break;
        case CHUOT:
        case GA:
        case LUCKY:
            if (y > MM::mapHeight) {
                removeSelf();
                break;
            }
            x += vx;
            y += vy;
            ++vy;
            if (type != LUCKY) checkWaterCollide();
            break;
        case BLACKSMOKE_EX:
        case SMALL_BLACKSMOKE_EX:
        case SMOKE_BG:
            for (size_t i = 0; i < smokeX.size(); ++i) {
                smokeX[i] += vx;
                smokeY[i] += vy;
                // The first puff to pass endY ends the whole cluster, and the return keeps the
                // rest from asking for the removal again.
                if (smokeY[i] < endY) {
                    removeSelf();
                    return;
                }
            }
            smokeHeight += 5;
            // Keeps the grey level within the 255 limit of a colour component.
            if (smokeHeight >= 256) smokeHeight = 255;
            break;
        case LONG_SMOKE:
            // Loops the early frames for ten ticks, then isStop lets the strip run on to frame 7,
            // where the puff is removed. Frames advance on even game ticks only.
            if (!isStop) {
                if (++timeStop == 10) {
                    timeStop = 0;
                    isStop = true;
                }
                if (curFrame >= 5) curFrame = 0;
                if (CCanvas::gameTick % 2 == 0) ++curFrame;
            } else if (CCanvas::gameTick % 2 == 0) {
                if (curFrame == 7) removeSelf();
                else ++curFrame;
            }
            break;
        case FIRE_SMOKE:
            // One frame per tick from frame 1: six updates reach frame 7 and the seventh removes
            // it.
            if (curFrame == 7) removeSelf();
            else ++curFrame;
            break;
        case WIND:
            if (curFrame == 3) curFrame = 0;
            // The whirl repeats its frames until the fiftieth update removes it.
            if (++tWind == 50) {
                removeSelf();
                break;
            }
            frameStep();
            break;
        case BAT:
            // A ten-tick wing cycle: frame 0 while delay is 0 to 4, frame 1 while it is 5 to 9.
            if (++delay == 10) delay = 0;
            curFrame = delay > 4 ? 1 : 0;
            flyTo();
            break;
        default: break;  // the laser counts its life in paints
    }
}

// Arrival is a box of 15 pixels around the target. Otherwise the heading turns by at most 15
// degrees, the speed grows and the bat moves. Here vx and vy are in 1/1024 pixel, unlike the whole
// pixels of the flying pieces.
void Smoke::flyTo() {
    const int32_t dx = xBat - x;
    const int32_t dy = yBat - y;
    if (std::abs(dx) <= 15 && std::abs(dy) <= 15) {
        removeSelf();
        return;
    }
    const int32_t a = CRes::angle(dx, dy);
    // Within 64 pixels (4096 is 64 squared) a target 90 degrees or more off the heading does not
    // turn the bat, so it flies on before it comes back. The 64-bit products keep distant targets
    // from overflowing.
    const bool near = int64_t(dx) * dx + int64_t(dy) * dy <= 4096;
    const int32_t d = a - angle;
    if (!(std::abs(d) >= 90 && near)) {
        if (std::abs(d) <= 14) angle = a;
        else if ((d >= 0 && d < 180) || d < -180) angle = CRes::fixangle(angle + 15);
        else angle = CRes::fixangle(angle - 15);
    }
    // From 256, eight steps bring va to 8448, where it stays.
    if (va < 8192) va += 1024;
    vx = (va * CRes::cos(angle)) >> 10;
    vy = (va * CRes::sin(angle)) >> 10;
    x += (dx + vx) >> 10;
    y += (dy + vy) >> 10;
}

void Smoke::paint(mGraphics& g) {
    paintEffect(g);
}

void Smoke::paintEffect(mGraphics& g) {
    if (removed) return;
    // The particle holds its own copy of the strip, so it must be recut here if the picture
    // arrived after construction.
    refreshStrip(frmImg);
    switch (type) {
        case WIND:
            if (frmImg)
                frmImg->drawFrame(curFrame, x, y, mGraphics::TRANS_NONE, mGraphics::HCENTER | mGraphics::BOTTOM, g);
            return;
        case ROCK: g.drawImage(rockImg, x, y, CENTRED, true); return;
        case LUCKY: g.drawImage(star, x, y, CENTRED, true); return;
        case BLACKSMOKE_EX:
        case SMALL_BLACKSMOKE_EX:
        case SMOKE_BG:
            for (size_t i = 0; i < smokeX.size(); ++i) {
                // A new shade on every paint makes the puffs flicker. SMOKE_BG stays light grey,
                // while the others follow smokeHeight, starting between about 5 and 25.
                const int32_t c = type == SMOKE_BG ? CRes::random(190, 200)
                                                   : CRes::random(smokeHeight - 20, smokeHeight);
                g.setColor(c, c, c);
                g.fillArc(smokeX[i], smokeY[i], smokeRadius[i], smokeRadius[i], 0, 360, true);
            }
            return;
        case LAZER: {
            if (!activeLazer) return;
            const int32_t w = wLazer;
            for (int32_t i = 0; i < w; ++i) {
                const bool core = w / 2 - w / 4 < i && i < w / 2 + w / 4;
                g.setColor(core ? 0xFFFFFF : (typeLazer == GREENLAZER ? 0x0AF552 : 0xFF4646));
                g.drawLine(xLazer - w / 2 + i, yLazer, x - w / 2 + i, y, true);
            }
            // The beam narrows by one line per paint and is removed at zero, so it lasts longer in
            // ticks if fewer frames are painted.
            if (--wLazer <= 0) {
                activeLazer = false;
                removeSelf();
            }
            return;
        }
        default:
            if (frmImg) frmImg->drawFrame(curFrame, x, y, mGraphics::TRANS_NONE, CENTRED, g);
            return;
    }
}
