// Battle backgrounds, the water layer and the menu scenery: theme choice from the map's values,
// the drift of the clouds, the night forest's lightning, the themes that draw nothing, the low
// graphics level, and the menu trees. The screenshots of every theme come last.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "effect/SmokeManager.h"
#include "effect/Snow.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "map/Background.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "map/MapFile.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "support/CanvasShot.h"
#include "support/FreshStatics.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

namespace {

constexpr int W = 360;
constexpr int H = 640;

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCanvas::width = CScreen::w = W;
        CCanvas::hieght = CScreen::h = H;
        MM::mapWidth = 1400;
        MM::mapHeight = 800;
        camera.setToOrtho(true, W, H);
        // The shared pictures decode on the render thread: two frames bring them in.
        Background::loadSharedImages();
        backend.frame();
        backend.frame();
    }

    // Runs frames until the textures of the decoded images exist, then one frame drawing `paint`
    // and returns the picture.
    template <class Paint>
    gdx::Pixmap shoot(Paint paint) {
        gdx::Pixmap shot;
        for (int i = 0; i < 3; ++i)
            backend.frame([&] {
                batch.setProjectionMatrix(camera.combined);
                g.begin();
                g.setColor(0xFF00FF);
                g.fillRect(0, 0, W, H, false);
                paint();
                g.end();
                shot = backend.capture();
            });
        return shot;
    }

    static std::filesystem::path shotDir() {
        const auto dir = vk2test::CanvasShot::buildTreeFile("screenshots");
        std::filesystem::create_directories(dir);
        return dir;
    }

    vk2test::FreshStatics fresh;
    vk2test::HeadlessFixture backend{W, H};
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
    mGraphics g{batch};
};

constexpr uint32_t kMagenta = 0xFF00FFFF;

// A sample terrain tile: two grassy hills with a dip between them. 0x00FFFFFF is the terrain's
// transparent colour (air).
std::shared_ptr<mImage> sampleGround(int w, int h) {
    std::vector<int32_t> argb(size_t(w) * size_t(h), 0x00FFFFFF);
    for (int x = 0; x < w; ++x) {
        const double t = double(x) / w;
        const int top = int(h * (0.25 + 0.2 * std::cos(t * 2 * 3.14159265 * 2)));
        for (int y = top; y < h; ++y) {
            uint32_t c = y < top + 2 ? 0xFF2E6A1E : y < top + 8 ? 0xFF5CB84A : ((x / 6 + y / 5) % 7 == 0 ? 0xFF6E4626 : 0xFF8A5A32);
            argb[size_t(y) * size_t(w) + size_t(x)] = int32_t(c);
        }
    }
    return mImage::createImage(argb, w, h);
}

TEST_F(BackgroundTest, ThemeAndOffsetsComeFromTheMapValuesWithMinusOneKeepingTheDefaults) {
    struct Row {
        std::array<int16_t, 5> values;
        int8_t theme;
        int32_t yBackGr, yCloud, waterShift;
        bool water;
        int8_t waterKind;
    };
    const Row table[] = {
        {{5, 40, 180, 12, 1}, 5, 40, 80, 12, true, 1},
        {{12, -1, -1, -1, -1}, 12, 0, 130, 0, false, 0},
        {{0, -1, 150, -1, 0}, 0, 0, 50, 0, true, 0},
        {{14, 7, -1, -3, 2}, 14, 7, 130, -3, true, 2},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(int(row.theme));
        MM::reset();
        MM::mapHeight = 800;
        MM::mapID = 3;
        MM::mapFiles.push_back(std::make_shared<MapFile>(std::vector<uint8_t>{}, 3, row.values));
        MM::createBackGround();
        ASSERT_TRUE(MM::background);
        EXPECT_EQ(Background::curBGType, row.theme);
        EXPECT_EQ(MM::background->yBackGr, row.yBackGr);
        EXPECT_EQ(MM::background->yCloud, row.yCloud);
        // The water line: map height + 37 − the wave strip (two 24-high frames) − the body of
        // water (64), shifted.
        EXPECT_EQ(Background::waterY, 800 + 37 - 48 - 64 + row.waterShift);
        EXPECT_EQ(MM::isHaveWaterOrGlass, row.water);
        EXPECT_EQ(MM::curWaterType, row.waterKind);
        EXPECT_EQ(Background::glassY, 800 - 20) << "map height − the glass row";
    }
    // At the low graphics level only the water line is set.
    MM::reset();
    MM::mapHeight = 800;
    MM::mapFiles.push_back(std::make_shared<MapFile>(std::vector<uint8_t>{}, 0, std::array<int16_t, 5>{1, 0, 0, 0, 0}));
    GameScr::curGRAPHIC_LEVEL = 2;
    MM::createBackGround();
    EXPECT_FALSE(MM::background);
    EXPECT_EQ(Background::waterY, 725);
}

TEST_F(BackgroundTest, CloudsDriftAgainstTheCameraExceptInTheForest) {
    Background bg(Background::BACKGR_HALONG);
    Camera::startx = 500;
    Camera::x = 600;
    bg.update();
    EXPECT_EQ(bg.cloudx, (std::array<int32_t, 3>{52 - 45, 110 - 40, 250 - 50}));
    Background forest(Background::BACKGR_RUNGRAM);
    forest.update();
    EXPECT_EQ(forest.cloudx, (std::array<int32_t, 3>{52, 110, 250}));
}

TEST_F(BackgroundTest, NightForestFlashesFiveTimesOverTenPaintsEvery200Ticks) {
    Background bg(Background::BACKGR_NIGHT_FORREST);
    ASSERT_TRUE(bg.snow);
    EXPECT_GE(bg.snow->sum, 300);
    EXPECT_LT(bg.snow->sum, 400);
    EXPECT_EQ(bg.snow->waterY, -50);
    // A flash is a paint of an active bolt that leaves its counter even.
    std::vector<int> flashAt;
    backend.frame([&] {
        batch.setProjectionMatrix(camera.combined);
        g.begin();
        for (int paint = 0; paint < 30; ++paint) {
            CCanvas::gameTick = 199 + paint;
            const bool active = bg.boltActive || CCanvas::gameTick % 200 == 0;
            bg.paint(g);
            if (active && bg.tBolt % 2 == 0) flashAt.push_back(paint);
        }
        g.end();
    });
    EXPECT_EQ(flashAt, (std::vector<int>{2, 4, 6, 8, 10}));
    EXPECT_FALSE(bg.boltActive);
}

TEST_F(BackgroundTest, ForestAndThemeElevenDrawNothingAndTheLowLevelOnlyTheSky) {
    for (int8_t theme : {Background::BACKGR_FORREST, int8_t(11)}) {
        Background bg(theme);
        const gdx::Pixmap shot = shoot([&] { bg.paint(g); });
        EXPECT_TRUE(vk2test::sameColor(shot.getPixel(W / 2, H / 2), kMagenta, 2)) << int(theme);
    }
    Background city(Background::BACKGR_CITY);
    GameScr::curGRAPHIC_LEVEL = 2;
    const gdx::Pixmap shot = shoot([&] { city.paint(g); });
    for (int y : {5, H / 2, H - 5}) EXPECT_TRUE(vk2test::sameColor(shot.getPixel(W / 2, y), 0xFEEADCFF, 2)) << y;
}

TEST_F(BackgroundTest, WaterAndGlassRowsCoverTheViewOnTheMapGrid) {
    Background bg(Background::BACKGR_HALONG);
    Background::waterY = 400;
    Camera::x = 100;
    Camera::y = 300;
    for (int8_t kind : {int8_t(0), int8_t(1), int8_t(2), int8_t(5)}) {
        const gdx::Pixmap shot = shoot([&] {
            g.translate(-Camera::x, -Camera::y);
            Background::drawWater(kind, g);
        });
        // Inside the body of water, or inside the glass row (map height 800 − 20).
        const int row = (kind == 0 ? 400 + 32 + 20 : Background::glassY + 10) - Camera::y;
        ASSERT_LT(row, H);
        for (int x : {0, W / 2, W - 1}) {
            if (kind == 5) {
                EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x, row), kMagenta, 2)) << "unknown kinds draw nothing";
            } else {
                EXPECT_FALSE(vk2test::sameColor(shot.getPixel(x, row), kMagenta, 2)) << int(kind) << " at " << x;
            }
        }
    }
}

TEST_F(BackgroundTest, MenuTreesStandWhereTheScreenSizePutsThem) {
    // The positions are fixed when the shared block loads.
    Background::reset();
    CCanvas::width = 480;
    CCanvas::hieght = 320;
    Background::loadSharedImages();
    EXPECT_EQ(Background::xT, (std::array<int32_t, 7>{90, 130, 160, 230, 330, 350, 380}));
    EXPECT_EQ(Background::yT, (std::array<int32_t, 7>{221, 201, 240, 271, 223, 265, 243}));
    Background::reset();
    CCanvas::width = 240;
    Background::loadSharedImages();
    EXPECT_EQ(Background::xT[0], -30);
}

// The colour an image shows at the middle of its picture (ARGB with the alpha at the bottom, as
// the screen reads back), or nothing when that pixel is not opaque.
std::optional<uint32_t> middleOf(const std::shared_ptr<mImage>& img) {
    if (!img || !img->image) return std::nullopt;
    std::vector<int32_t> px(1);
    img->image->getRGB(px, 0, 1, img->image->getWidth() / 2, img->image->getHeight() / 2, 1, 1);
    const auto argb = uint32_t(px[0]);
    if ((argb >> 24) != 0xFF) return std::nullopt;
    return (argb << 8) | 0xFF;
}

// Each theme drawn alone, the camera at (300, 200): its sky over the top of the picture; its
// landscape strips reaching down to their baseline across the screen; below the baseline the band
// that closes the picture, or the sky where the theme has none; its sun and its clouds where the
// theme's table puts them (a pixel at each picture's middle shows that picture's own colour).
TEST_F(BackgroundTest, EachThemeDrawsItsLayersWhereTheyStand) {
    constexpr int cx = 300, cy = 200;
    Camera::x = cx;
    Camera::y = cy;
    GameScr::curGRAPHIC_LEVEL = 0;
    CCanvas::gameTick = 3;                    // no lightning
    const int quarter = H - ((cy + H) >> 2);  // the baseline of the themes that scroll at a quarter
    const int half = H - cy / 2;              // ... and at half the camera's speed
    enum Sun { None, Sun100, Sun200, SunCorner, Sun2Corner };
    struct Case {
        int8_t theme;
        uint32_t sky;
        int baseline;    // bottom edge of the near strip (its middle line when centred)
        bool centred;    // the strips stand centred on the baseline
        uint32_t below;  // colour just below the baseline (0: not checked)
        Sun sun;
        bool clouds;
    };
    const Case cases[] = {
        {0, 0x86C3FA, quarter, true, 0, Sun100, true},
        {1, 0x7CD2EB, quarter, false, 0x7CD2EB, Sun200, true},
        {2, 0x7CD2EB, quarter + 150, false, 0x00496D, Sun200, true},
        {3, 0x84EEFC, quarter, false, 0x84EEFC, None, false},
        {4, 0xD9EFFE, quarter, false, 0x717171, None, true},
        {5, 0xFFF7F0, half, false, 0x789FCF, None, false},
        {6, 0xFEEADC, half, false, 0x9CADE4, None, true},
        {7, 0xE8F5FF, H - cy / 3 - 100 + 150, false, 0xE8F5FF, None, false},  // the lower far strip
        {9, 0xFF9F40, half, false, 0xBCCCFF, None, true},
        {10, 0x6C7195, half, false, 0x2F3445, None, false},
        {12, 0x081816, quarter, true, 0, None, false},
        {14, 0x64CFFD, H, false, 0, SunCorner, false},
        {15, 0xFEBE96, H - cy / 3, false, 0x260606, Sun2Corner, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.theme));
        Background bg(c.theme);
        const gdx::Pixmap shot = shoot([&] { bg.paint(g); });
        const uint32_t sky = (c.sky << 8) | 0xFF;
        auto skyAt = [&](int x, int y) { return vk2test::sameColor(shot.getPixel(x, y), sky, 2); };
        // The sky at the top corners (the night rain may cross one of them).
        EXPECT_TRUE(skyAt(2, 2) || skyAt(W - 3, 2)) << std::hex << shot.getPixel(2, 2);
        // The strips: the row above the baseline (the baseline itself for centred strips, whose
        // trees stand apart) is landscape, not sky, across most of the screen.
        const int row = c.centred ? c.baseline : c.baseline - 2;
        int land = 0;
        for (int x = 0; x < W; ++x) land += skyAt(x, row) ? 0 : 1;
        EXPECT_GE(land, c.centred ? W / 2 : W * 3 / 4) << "landscape in row " << row;
        if (c.below != 0 && c.baseline + 2 < H) {
            for (int x : {2, W / 2, W - 3})
                EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x, c.baseline + 2), (c.below << 8) | 0xFF, 2))
                    << "below the baseline at " << x << ": " << std::hex << shot.getPixel(x, c.baseline + 2);
        }
        if (c.sun != None) {
            const auto& img = c.sun == Sun2Corner ? Background::sun2 : Background::sun;
            const int top = c.sun == Sun100   ? c.baseline - 100
                            : c.sun == Sun200 ? c.baseline - 200
                                              : Background::sunY;
            ASSERT_TRUE(img && img->image);
            const auto want = middleOf(img);
            ASSERT_TRUE(want);
            const int x = Background::sunX + img->image->getWidth() / 2,
                      y = top + img->image->getHeight() / 2;
            EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x, y), *want, 2)) << "the sun at " << x << "," << y;
        }
        if (c.clouds) {
            ASSERT_TRUE(Background::cloud && Background::cloud->image);
            const auto want = middleOf(Background::cloud);
            ASSERT_TRUE(want);
            for (int i = 0; i < 3; ++i) {
                // One pixel lower: the clouds are drawn with the translation set to (0, 1).
                const int x = bg.cloudx[size_t(i)] + Background::cloud->image->getWidth() / 2;
                const int y =
                    bg.yCloud + bg.cloudy[size_t(i)] + 1 + Background::cloud->image->getHeight() / 2;
                EXPECT_TRUE(vk2test::sameColor(shot.getPixel(x, y), *want, 2)) << "cloud " << i;
            }
        }
    }
}

// One picture per battle theme behind its water or glass row, with the theme's weather; and one of
// the menu scenery. Written to <build>/screenshots for a person to look at.
TEST_F(BackgroundTest, ScreenshotsOfEveryThemeAndOfTheMenuScenery) {
    const int8_t themes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15};
    Camera::x = 300;
    Camera::y = 260;
    GameScr::curGRAPHIC_LEVEL = 0;
    GameScr::sm = std::make_shared<SmokeManager>();
    const auto dir = shotDir();
    MM::addMap(std::make_shared<CMap>(1, 300, 700, sampleGround(360, 160), true));
    for (int8_t theme : themes) {
        SCOPED_TRACE(int(theme));
        MM::isHaveWaterOrGlass = true;
        MM::curWaterType = int8_t(theme % 3);
        Background bg(theme);
        Background::waterY = MM::mapHeight + 37 - 24 - 64;
        std::shared_ptr<Snow> weather;
        if (theme == Background::BACKGR_SIMPLESKY || theme == Background::BACKGR_CITY_NIGHT) {
            weather = std::make_shared<Snow>();
            weather->startSnow(theme == Background::BACKGR_SIMPLESKY ? Snow::SNOW : Snow::RAIN);
            for (int i = 0; i < 20; ++i) weather->update();
        }
        CCanvas::gameTick = 3;
        const gdx::Pixmap shot = shoot([&] {
            bg.paint(g);
            if (weather) weather->paintSmallSnow(g);
            MM::paint(g);
            MM::paintWater(g);
            if (weather) weather->paintBigSnow(g);
        });
        shot.writePng(dir / ("theme-" + std::to_string(theme) + ".png"));
        if (theme != Background::BACKGR_FORREST) {
            EXPECT_FALSE(vk2test::sameColor(shot.getPixel(W / 2, 20), kMagenta, 2)) << "the sky is filled";
        }
    }
    Background::reset();
    const gdx::Pixmap menu = shoot([&] {
        Background::paintMenuBackGround(g);
        Background::paintTree(g);
    });
    menu.writePng(dir / "menu-scenery.png");
    EXPECT_TRUE(vk2test::sameColor(menu.getPixel(4, 4), 0x64CFFDFF, 2));
    EXPECT_FALSE(vk2test::sameColor(menu.getPixel(4, H - 30), 0x64CFFDFF, 2)) << "the ground strip";
}

}  // namespace
