/*
 * Draws the scenery behind battles and menus. Images are static and come in two groups: a shared
 * block loaded once by loadSharedImages(), and the pictures of a single theme, swapped whenever a
 * Background is constructed. The theme number is static too, so paint() shows the theme
 * constructed last. A paint fills the sky in screen coordinates, lays strips that shift by a
 * fraction of the camera position, and ends with the origin moved to map coordinates, which
 * drawWater() needs.
 */
#include "map/Background.h"

#include <exception>
#include <string>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "effect/Camera.h"
#include "effect/LateStrip.h"
#include "effect/Snow.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "model/IAction2.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

int8_t Background::curBGType = 0;
// Tile counts for the theme's strips, worked out from the view width in the constructor;
// drawStrip() lays two tiles more than it is given.
int32_t Background::nBgX = 0;
int32_t Background::nBgX2 = 0;
int32_t Background::skyLine = 0;
int32_t Background::sunX = 0;
int32_t Background::sunY = 0;
bool Background::isLoadImage = false;
int32_t Background::waterY = 0;
int32_t Background::glassY = 0;
std::optional<FrameImage> Background::waterSp;
std::array<int32_t, 7> Background::xT{};
std::array<int32_t, 7> Background::yT{};
bool Background::loaded_ = false;

// The shared block, kept from battle to battle until reset().
std::shared_ptr<mImage> Background::cloud;
std::shared_ptr<mImage> Background::sun;
std::shared_ptr<mImage> Background::sun2;
std::shared_ptr<mImage> Background::water;
std::shared_ptr<mImage> Background::co;
std::shared_ptr<mImage> Background::logo;
std::shared_ptr<mImage> Background::co2;
std::shared_ptr<mImage> Background::inWater;
std::shared_ptr<mImage> Background::balloon;
std::shared_ptr<mImage> Background::a;
std::shared_ptr<mImage> Background::b;
std::shared_ptr<mImage> Background::bigBalloon;
std::shared_ptr<mImage> Background::mocxich;
std::shared_ptr<mImage> Background::web;

// Theme pictures: each one declared here must also be listed in removeImage(), or it would outlive
// its theme.
std::shared_ptr<mImage> Background::haLongbg;
std::shared_ptr<mImage> Background::canhdong;
std::shared_ptr<mImage> Background::bang;
std::shared_ptr<mImage> Background::rungRam;
std::shared_ptr<mImage> Background::back01;
std::shared_ptr<mImage> Background::back02;
std::shared_ptr<mImage> Background::back03;
std::shared_ptr<mImage> Background::back04;
std::shared_ptr<mImage> Background::back05;
std::shared_ptr<mImage> Background::back06;
std::shared_ptr<mImage> Background::back07;
std::shared_ptr<mImage> Background::back08;
std::shared_ptr<mImage> Background::back11;
std::shared_ptr<mImage> Background::back12;
std::shared_ptr<mImage> Background::back14;
std::shared_ptr<mImage> Background::back15;
std::shared_ptr<mImage> Background::rock_up;
std::shared_ptr<mImage> Background::map_spider_layout;
std::shared_ptr<mImage> Background::rock_down;
std::shared_ptr<mImage> Background::bg_cloud;
std::shared_ptr<mImage> Background::bg_cloud_1;
std::shared_ptr<mImage> Background::back16;
std::shared_ptr<mImage> Background::back17;

namespace {

// Tree offsets from the screen centre and from the bottom of a 320-high screen.
constexpr std::array<int32_t, 7> kTreeDx{-150, -110, -80, -10, 90, 110, 140};
constexpr std::array<int32_t, 7> kTreeY{221, 201, 240, 271, 223, 265, 243};

std::shared_ptr<mImage> themeImage(const char* file) {
    return mImage::createImage(std::string("/map/bgItem/") + file);
}

}  // namespace

// ---- Shared scenery block --------------------------------------------------------------------

void Background::loadSharedImages() {
    if (loaded_) return;
    // Set before the loads, so a failing pack is reported once and not read again on every menu
    // paint; another attempt needs reset() first.
    loaded_ = true;
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_MAP + "bg"));
        PrepareScr::cloud1 = pack.loadImage("cloud1.png");
        cloud = pack.loadImage("cl2.png");
        sun = pack.loadImage("sun0.png");
        sun2 = pack.loadImage("sun1.png");
        water = pack.loadImage("wts.png");
        co = pack.loadImage("co.png");
        logo = pack.loadImage("lg.png",
                              IAction2::of([](const std::shared_ptr<Image>&) { CRes::out("===> isData"); }));
        web = pack.loadImage("web.png");
        co2 = pack.loadImage("co2.png");
        inWater = pack.loadImage("inWater.png");
        PrepareScr::imgSun = pack.loadImage("sun0.png");
        for (size_t i = 0; i < PrepareScr::imgCloud.size(); ++i)
            PrepareScr::imgCloud[i] = pack.loadImage("cl" + std::to_string(i + 1) + ".png");
        balloon = pack.loadImage("miniballoon.png");
        a = pack.loadImage("a.png");
        b = pack.loadImage("b.png");
        bigBalloon = pack.loadImage("bigballoon.png");
        mocxich = pack.loadImage("mocxich.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("Background shared images: ") + e.what());
    }
    // The menu ground strip: no screen of its own loads it before the menus need it.
    if (!PrepareScr::imgBack) {
        // A separate try, so trouble in the first pack does not keep the menu ground from loading.
        try {
            FilePack gui(CCanvas::getClassPathConfig(CONFIG::PATH_GUI + "gui"));
            PrepareScr::imgBack = gui.loadImage("menubg.png");
        } catch (const std::exception& e) {
            CRes::warn(std::string("Background menu ground: ") + e.what());
        }
    }
    computeTrees();
}

void Background::computeTrees() {
    // Height beyond 320 pushes the trees down, which keeps their distance to the bottom edge: on a
    // 640 by 480 canvas d is 160 and the first tree stands at (170, 381). The positions follow a
    // later change of size only when this runs again.
    const int32_t d = CCanvas::hieght - 320;
    for (size_t i = 0; i < xT.size(); ++i) {
        xT[i] = CCanvas::width / 2 + kTreeDx[i];
        yT[i] = d + kTreeY[i];
    }
}

void Background::removeImage() {
    for (auto* img : {&haLongbg, &canhdong, &bang, &rungRam, &back01, &back02, &back03, &back04, &back05, &back06,
                      &back07, &back08, &back11, &back12, &back14, &back15, &rock_up, &map_spider_layout, &rock_down,
                      &bg_cloud, &bg_cloud_1, &back16, &back17})
        img->reset();
}

// Returns to the state before the first load. The pictures handed to PrepareScr are left alone, so
// imgBack is not read again while it is still held there.
void Background::reset() {
    removeImage();
    for (auto* img : {&cloud, &sun, &sun2, &water, &co, &logo, &co2, &inWater, &balloon, &a, &b, &bigBalloon,
                      &mocxich, &web})
        img->reset();
    loaded_ = false;
    curBGType = 0;
    nBgX = nBgX2 = skyLine = sunX = sunY = 0;
    isLoadImage = false;
    waterY = glassY = 0;
    waterSp.reset();
    xT = {};
    yT = {};
}

// ---- One battle's background -----------------------------------------------------------------

Background::Background(int8_t type) {
    // The order matters: the water frames and glassY below need the shared pictures, and the old
    // theme has to be dropped before loadImage() fills in the new one.
    loadSharedImages();
    removeImage();
    const int32_t w = CScreen::w;
    skyLine = CScreen::h - 135;
    curBGType = type;
    waterSp.emplace(water, 24, 24);
    // Puts the picture's lower edge on the bottom of the map: a map 1000 high and a picture 40
    // high give 960.
    glassY = MM::mapHeight - mImage::heightOf(co);
    sunX = w - 60;
    sunY = skyLine - 75;
    // A view 640 wide gives 5 for theme 0, and drawStrip() then lays 7 tiles of 128. A theme
    // without a case, such as 11, keeps the counts left by the previous background.
    switch (type) {
        case 0: nBgX = w / 128; break;
        case 1:
        case 2: nBgX = w / 64; break;
        case 3: nBgX = w / 72; break;
        case 4:
            nBgX = w / 241;
            nBgX2 = w / 226;
            break;
        case 5:
        case 15: nBgX = w / 241; break;
        case 6:
        case 9:
        case 10:
            nBgX = w / 238;
            nBgX2 = w / 225;
            break;
        case 7:
        case 13:
            nBgX = w / 219;
            nBgX2 = w / 218;
            break;
        case 8:
            nBgX = w / 219;
            nBgX2 = w / 210;
            break;
        case 12:
            nBgX = nBgX2 = w / 108;
            break;
        case 14: nBgX = nBgX2 = w / 128; break;
        default: break;
    }
    if (type == BACKGR_NIGHT_FORREST) {
        // The settings go in before startSnow(). waterY is 150 only while that call runs and -50
        // afterwards, so the two assignments cannot be merged or moved across it.
        snow = std::make_shared<Snow>();
        snow->min = 300;
        snow->max = 400;
        snow->vymin = 5;
        snow->vymax = 7;
        snow->vxmin = 3;
        snow->waterY = 150;
        snow->startSnow(Snow::RAIN);
        snow->waterY = -50;
    }
    loadImage(type);
}

// The static pictures are not released here; they stay loaded until the next construction or
// reset().
Background::~Background() = default;

// Loads the pictures that drawBackGround() uses for the theme, so the two switches have to agree.
// Themes 6 and 9 share a pair. If the first load of a pair throws, the second picture stays empty,
// because removeImage() has already cleared it.
void Background::loadImage(int32_t type) {
    try {
        switch (type) {
            case 0: haLongbg = themeImage("halongkaka.png"); break;
            case 1: canhdong = themeImage("canhdong.png"); break;
            case 2: bang = themeImage("bang.png"); break;
            case 3: rungRam = themeImage("rungRam.png"); break;
            case 4:
                back01 = themeImage("back1.png");
                back02 = themeImage("back2.png");
                break;
            case 5:
                back03 = themeImage("back3.png");
                back04 = themeImage("back4.png");
                break;
            case 6:
            case 9:
                back05 = themeImage("back5.png");
                back06 = themeImage("back6.png");
                break;
            case 7:
                back07 = themeImage("back7.png");
                back08 = themeImage("back8.png");
                break;
            case 10:
                back11 = themeImage("back11.png");
                back12 = themeImage("back12.png");
                break;
            case 12:
                back14 = themeImage("back14.png");
                back15 = themeImage("back15.png");
                break;
            case 13:
                rock_up = themeImage("rock_up.png");
                map_spider_layout = themeImage("map_spider_layout.png");
                rock_down = themeImage("rock_down.png");
                break;
            case 14:
                bg_cloud = themeImage("bg-cloud.png");
                bg_cloud_1 = themeImage("bg_cloud1.png");
                break;
            case 15:
                back16 = themeImage("back16.png");
                back17 = themeImage("back17.png");
                break;
            default: break;
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("Background theme images: ") + e.what());
    }
}

void Background::update() {
    // Clouds are not moved where they are not drawn: at graphic level 2 and in the BACKGR_RUNGRAM
    // theme.
    if (GameScr::curGRAPHIC_LEVEL != 2 && curBGType != BACKGR_RUNGRAM) {
        const int32_t dx = Camera::x - Camera::startx;
        const int32_t dy = Camera::y - Camera::starty;
        for (size_t i = 0; i < cloudx.size(); ++i) {
            // cloudz is the percentage of the camera's movement that a cloud makes, in the
            // opposite direction. The division truncates: at 30, a camera step of 10 moves the
            // cloud 3 pixels, while a step of 3 gives 90 / 100 and leaves it still. cloudy and
            // cloudz must be at least as long as cloudx.
            cloudx[i] -= cloudz[i] * dx / 100;
            cloudy[i] -= cloudz[i] * dy / 100;
        }
    }
    if (snow) snow->update();
}

void Background::paint(mGraphics& g) {
    drawBackGround(curBGType, g);
}

void Background::drawSun(mGraphics& g) {
    g.drawImage(sun, sunX, sunY, 0, false);
}

void Background::drawSun2(mGraphics& g) {
    g.drawImage(sun2, sunX, sunY, 0, false);
}

void Background::drawCloud(mGraphics& g) {
    for (size_t i = 0; i < cloudx.size(); ++i) g.drawImage(cloud, cloudx[i], yCloud + cloudy[i], 0, false);
}

// Repeats one tile across the view. The shift sets the apparent distance: 2 moves the strip a
// quarter of the camera's way, 3 an eighth. With camera x 700, shift 2 and tile 128, 175 % 128 is
// 47, so copies start at -47, 81, 209 and so on. The two copies beyond count fill what the shift
// and the remainder of the width division would leave open on the right.
void Background::drawStrip(mGraphics& g, const std::shared_ptr<mImage>& img, int32_t tile, int32_t shift,
                           int32_t count, int32_t y, bool centred) {
    const int32_t s = (Camera::x >> shift) % tile;
    const int32_t anchor = mGraphics::LEFT | (centred ? mGraphics::VCENTER : mGraphics::BOTTOM);
    for (int32_t i = 0; i <= count + 1; ++i) g.drawImage(img, i * tile - s, y, anchor, false);
}

// Replaces the current translation with (0, 1) instead of adding to it. The closing translate of
// drawBackGround() is added on top, so themes that pass through here end at (-cx, 1 - cy).
void Background::translateCloudRow(mGraphics& g) {
    g.translate(-g.getTranslateX(), -g.getTranslateY() + 1);
}

void Background::clouds(mGraphics& g) {
    translateCloudRow(g);
    drawCloud(g);
}

void Background::fillBand(mGraphics& g, int32_t rgb, int32_t x, int32_t y, int32_t w, int32_t h) {
    g.setColor(rgb);
    g.fillRect(x, y, w, h, false);
}

void Background::drawBackGround(int8_t type, mGraphics& g) {
    const int32_t w = CScreen::w;
    const int32_t h = CScreen::h;
    const int32_t W = CCanvas::width;
    const int32_t H = CCanvas::hieght;
    const int32_t cx = Camera::x;
    const int32_t cy = Camera::y;
    if (type == BACKGR_NIGHT_FORREST && CCanvas::gameTick % 200 == 0) boltActive = true;

    // Cancels whatever translation the caller left, since everything up to the closing translate
    // is placed in screen pixels.
    g.translate(-g.getTranslateX(), -g.getTranslateY());
    // The sky of every theme but the two that draw nothing.
    if (type != BACKGR_FORREST && type != 11) {
        if (type == BACKGR_HALONG) fillBand(g, 0x80C0FA, 0, 0, w, h);
        // Indexed by theme number. The zeros at 8 and 11 only hold the later entries in place; the
        // test above excludes both themes.
        static constexpr int32_t kSky[16] = {0x86C3FA, 0x7CD2EB, 0x7CD2EB, 0x84EEFC, 0xD9EFFE, 0xFFF7F0,
                                             0xFEEADC, 0xE8F5FF, 0,        0xFF9F40, 0x6C7195, 0,
                                             0x081816, 0x7D93A2, 0x64CFFD, 0xFEBE96};
        if (type >= 0 && type < 16) {
            if (type == BACKGR_CLOUD || type == BACKGR_GREY) fillBand(g, kSky[type], 0, 0, W + 10, H + 10);
            else fillBand(g, kSky[type], 0, 0, w + 10, h + 10);
        }
    }
    // Level 2 stops after the sky. The origin must still move to map coordinates, as it does after
    // a full paint.
    if (GameScr::curGRAPHIC_LEVEL == 2) {
        g.translate(-cx, -cy);
        return;
    }

    // Baselines: the near themes move a quarter of the camera's height, the far ones a half.
    const int32_t yQuarter = h - ((cy + h) >> 2) + yBackGr;
    // With h 320, cy 400 and yBackGr 0, yQuarter is 320 - 720 / 4 = 140 and yHalf is 320 - 200 =
    // 120. When the camera goes down 40 pixels, they rise by 10 and 20.
    const int32_t yHalf = h - cy / 2 + yBackGr;
    switch (type) {
        case BACKGR_HALONG:
            fillBand(g, 0x1E8CEE, 0, yQuarter, w, h - yQuarter);
            drawStrip(g, haLongbg, 128, 2, nBgX, yQuarter, true);
            g.drawImage(sun, sunX, yQuarter - 100, 0, false);
            clouds(g);
            break;
        case BACKGR_RUONGLUA:
            drawStrip(g, canhdong, 64, 2, nBgX, yQuarter, false);
            g.drawImage(sun, sunX, yQuarter - 200, 0, false);
            clouds(g);
            break;
        case BACKGR_SIMPLESKY: {
            const int32_t y0 = yQuarter + 150;
            drawStrip(g, bang, 64, 2, nBgX, y0, false);
            g.drawImage(sun, sunX, y0 - 200, 0, false);
            clouds(g);
            fillBand(g, 0x00496D, 0, y0, W, 500);
            break;
        }
        case BACKGR_RUNGRAM: drawStrip(g, rungRam, 72, 2, nBgX, yQuarter, false); break;
        case BACKGR_HOANGTAN:
            // The far strip, with shift 3, goes first and the near one, with shift 2, over it;
            // BACKGR_SONGNUI and the city themes keep the same order.
            drawStrip(g, back02, 241, 3, nBgX, yQuarter - 5, false);
            drawStrip(g, back01, 226, 2, nBgX2, yQuarter, false);
            fillBand(g, 0x717171, 0, yQuarter, W, 100);
            clouds(g);
            break;
        case BACKGR_SONGNUI:
            drawStrip(g, back04, 241, 3, nBgX, yHalf, false);
            drawStrip(g, back03, 241, 2, nBgX, yHalf, false);
            fillBand(g, 0x789FCF, 0, yHalf, W, 100);
            break;
        case BACKGR_CITY:
        case BACKGR_BOSS_1:
            drawStrip(g, back06, 238, 3, nBgX, yHalf, false);
            drawStrip(g, back05, 225, 2, nBgX, yHalf, false);
            if (type == BACKGR_CITY) fillBand(g, 0x9CADE4, 0, yHalf, W, 600);
            else fillBand(g, 0xBCCCFF, 0, yHalf, W, 100);
            clouds(g);
            break;
        case BACKGR_ICE: {
            // The back08 rows follow a third of the camera's height; the second lies 150 lower and
            // 30 to the right, so the repeats do not line up. back07 shifts sideways twice as fast
            // and follows half the height, which makes it look nearer.
            const int32_t ya = h - cy / 3 + yBackGr - 100;
            const int32_t s8 = (cx >> 3) % 269;
            const int32_t s7 = (cx >> 2) % 368;
            const int32_t anchor = mGraphics::LEFT | mGraphics::BOTTOM;
            drawStrip(g, back08, 269, 3, nBgX, ya, false);
            for (int32_t i = 0; i <= nBgX + 1; ++i) g.drawImage(back08, 30 + i * 269 - s8, ya + 150, anchor, false);
            for (int32_t i = 0; i <= nBgX + 1; ++i) g.drawImage(back07, 50 + i * 368 - s7, yHalf, anchor, false);
            break;
        }
        case BACKGR_CITY_NIGHT:
            drawStrip(g, back12, 238, 3, nBgX, yHalf, false);
            drawStrip(g, back11, 225, 2, nBgX, yHalf, false);
            fillBand(g, 0x2F3445, 0, yHalf, W, 600);
            translateCloudRow(g);
            break;
        case BACKGR_NIGHT_FORREST:
            drawStrip(g, back15, 108, 4, nBgX, yQuarter, true);
            // A bolt lasts ten paints. tBolt counts 1 to 9 and wraps to 0 on the tenth; even
            // values show white, so paints 2, 4, 6, 8 and 10 flash. The band goes between the two
            // strips, so back14 stays in front of the light.
            if (boltActive) {
                if (++tBolt == 10) {
                    tBolt = 0;
                    boltActive = false;
                }
                if (tBolt % 2 == 0) fillBand(g, 0xFFFFFF, 0, yQuarter - 60, W, 130);
            }
            if (snow) snow->paintOnlySmall(g);
            drawStrip(g, back14, 108, 3, nBgX, yQuarter, true);
            translateCloudRow(g);
            break;
        case BACKGR_CAVE: {
            // The spider and rock-down copies stand on their copy index, so they hang above the top.
            const int32_t sSpider = (cx >> 3) % 69;
            const int32_t sDown = (cx >> 2) % 144;
            const int32_t anchor = mGraphics::LEFT | mGraphics::BOTTOM;
            // Copy i has its lower edge at y = i, one pixel below the copy before it. With W 640
            // the last is i = 10, and the band that follows begins at 640 / 69 + 2 = 11, just
            // under it.
            for (int32_t i = 0; i <= W / 69 + 1; ++i) g.drawImage(map_spider_layout, i * 69 - sSpider, i, anchor, false);
            fillBand(g, 0x94726C, 0, W / 69 + 2, W, 300);
            for (int32_t i = 0; i <= W / 144 + 1; ++i) g.drawImage(rock_down, i * 144 - sDown, i, anchor, false);
            fillBand(g, 0x313131, 0, -500, W, 532 - cy / 3);
            drawStrip(g, rock_up, 176, 2, W / 176, -cy / 3 + 120, false);
            fillBand(g, 0x4C3D33, 0, W / 176 + 2, W, 300);
            break;
        }
        case BACKGR_CLOUD:
            // Both strips rest on the canvas bottom and ignore the camera's height; only the
            // sideways shift remains.
            drawStrip(g, bg_cloud_1, 128, 3, W / 128, H + 10, false);
            drawStrip(g, bg_cloud, 128, 2, W / 128, H, false);
            g.drawImage(sun, sunX, sunY, 0, false);
            break;
        case BACKGR_GREY: {
            const int32_t yg = H - cy / 3 - yBackGr;
            const int32_t s16 = (cx >> 3) % 241;
            g.drawImage(sun2, sunX, sunY, 0, false);
            for (int32_t i = 0; i <= W / 241 + 1; ++i)
                g.drawImage(back16, i * 241 - s16, i, mGraphics::LEFT | mGraphics::BOTTOM, false);
            fillBand(g, 0x746565, 0, W / 241 + 2, W, 200);
            drawStrip(g, back17, 241, 2, W / 241, yg, false);
            fillBand(g, 0x260606, 0, yg, W, 200);
            break;
        }
        default: break;  // 8, 11 and unknown themes draw nothing
    }
    g.translate(-cx, -cy);
}

// ---- Water layer and menu scenery -----------------------------------------------------------

void Background::drawWater(int8_t type, mGraphics& g) {
    const int32_t cx = Camera::x;
    const int32_t w = CScreen::w;
    switch (type) {
        case 0: {
            if (!waterSp) waterSp.emplace(water, 24, 24);
            refreshStrip(waterSp);
            const int32_t hw = mImage::heightOf(inWater);
            const int32_t f = CCanvas::gameTick % 8 < 5 ? 1 : 0;
            // Only the columns in view are drawn, at fixed map positions: cx 100 and w 320 give k
            // 4 to 17, which is x 96 to 408.
            for (int32_t k = cx / 24; k <= (cx + w) / 24; ++k) {
                // The frame starts 24 pixels above the inWater picture, exactly its own height, so
                // the two meet without a gap.
                waterSp->drawFrame(f, 24 * k, waterY + hw / 2 - 12, mGraphics::TRANS_NONE, 0, g);
                g.drawImage(inWater, 24 * k, waterY + hw / 2 + 12, 0, false);
            }
            break;
        }
        case 1:
        case 2: {
            // Both rows start at glassY, which the constructor computed from the height of co.
            const std::shared_ptr<mImage>& row = type == 1 ? co : co2;
            for (int32_t k = cx / 64; k <= (cx + w) / 64; ++k) g.drawImage(row, 64 * k, glassY, 0, false);
            break;
        }
        default: break;
    }
}

void Background::paintTree(mGraphics& g) {
    loadSharedImages();
    const int32_t W = CCanvas::width;
    const int32_t H = CCanvas::hieght;
    const int32_t hb = mImage::heightOf(b);
    for (size_t i = 0; i < xT.size(); ++i) {
        // b is skipped when its centre is off the canvas; the copies of a below are drawn without
        // that test.
        if (xT[i] >= 0 && xT[i] <= W) g.drawImage(b, xT[i], yT[i], mGraphics::HCENTER | mGraphics::VCENTER, false);
        // Enough copies, 21 pixels apart, to reach the bottom edge: 99 pixels left give 99 / 21 +
        // 1 = 5 copies, or 105 pixels.
        const int32_t n = (H - yT[i]) / 21 + 1;
        for (int32_t j = 0; j < n; ++j)
            g.drawImage(a, xT[i], yT[i] + 21 * j + hb / 2, mGraphics::TOP | mGraphics::HCENTER, false);
    }
}

void Background::paintMenuBackGround(mGraphics& g) {
    loadSharedImages();
    const int32_t W = CCanvas::width;
    const int32_t H = CCanvas::hieght;
    g.setColor(0x64CFFD);
    g.fillRect(0, 0, W, H, false);
    // Without the ground picture the menu keeps the plain sky colour.
    if (!PrepareScr::imgBack) return;
    for (int32_t x = 0; x <= W; x += 32) g.drawImage(PrepareScr::imgBack, x, H - 62, 0, false);
}
