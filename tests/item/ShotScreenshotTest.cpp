// Headless screenshots of shots in flight, written to the build folder to be looked at: a plain
// cannon shot with its smoke trail, the sky laser blasting where its flag landed, and a missile
// rain coming down. Each picture is also checked for the projectile's own pixels at its point.

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "CLib/mImage.h"
#include "DataPackStore.h"
#include "coreLG/CCanvas.h"
#include "effect/Explosion.h"
#include "effect/SmokeManager.h"
#include "gdx/Pixmap.h"
#include "item/ShotFixture.h"
#include "support/CanvasShot.h"

namespace fs = std::filesystem;

namespace {

using namespace shottest;

constexpr uint32_t kSky = 0x9FD3F5FF;

class ShotScreenshotTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        // The character bullet sheets come with the equipment pack.
        const localserver::DataPackStore store(localserver::DataPackStore::defaultDir());
        ASSERT_TRUE(CCanvas::readMess(store.pack(4), 1));
        // The character pack holds the balloon's bomb.
        CPlayer::fileData = store.pack(3);
        CPlayer::init();
        Bullet::loadImages();
        for (int i = 0; i < 3; ++i) fx.backend.frame();
        bm->onInitSpecialBullet();
        GameScr::curGRAPHIC_LEVEL = 0;
        // The tile's own picture: sky, then grass on earth.
        std::vector<int32_t> px(1000 * 600, int32_t(0xFF9FD3F5));
        for (int32_t y = GROUND; y < 600; ++y)
            for (int32_t x = 0; x < 1000; ++x)
                px[size_t(y * 1000 + x)] =
                    int32_t(y < GROUND + 6 ? 0xFF4CAF50 : ((x / 8 + y / 8) % 2 ? 0xFF7A5A3A : 0xFF6E5034));
        MM::maps[0]->map = mImage::createImage(px, 1000, 600);
        fx.backend.frame();
        MM::update();
    }

    // One logic tick of everything a shot moves.
    void tick() {
        ++CCanvas::gameTick;
        bm->update();
        GameScr::sm->update();
        Explosion::updateAll();
    }

    // The view with its top-left corner at map point (cx, cy), written as `name`.
    gdx::Pixmap shoot(const std::string& name, int32_t cx, int32_t cy) {
        Camera::x = cx;
        Camera::y = cy;
        MM::update();
        const gdx::Pixmap shot = overSky([&](mGraphics& g) {
            g.translate(-cx, -cy);
            MM::paint(g);
            GameScr::sm->paint(g);
            bm->paint(g);
            Explosion::paintAll(g);
        });
        shot.writePng(vk2test::CanvasShot::buildTreeFile(name));
        return shot;
    }

    // One 480 x 320 frame of `draw` over the sky colour.
    gdx::Pixmap overSky(const vk2test::CanvasShot::Scene& draw) {
        if (!view) view.emplace(fx.backend, 480, 320, 1);
        return view->capture(draw, int32_t(kSky >> 8));
    }

    std::optional<vk2test::CanvasShot> view;
};

TEST_F(ShotScreenshotTest, PlainShotMidFlight) {
    auto [x, y] = line(150, 380, 600, GROUND + 4, 40);
    // An arc: the straight line lifted by a parabola.
    for (size_t i = 0; i < y.size(); ++i) y[i] = int16_t(y[i] - int32_t(i * (39 - i)) / 3);
    bm->setBullType(0, 0, Bullet::BULL_CANNON, {x}, {y}, 1, 0, {}, {}, 0);
    for (int t = 0; t < 22; ++t) tick();
    const auto b = bm->first();
    ASSERT_TRUE(b);
    const gdx::Pixmap shot = shoot("shot-plain.png", 150, 100);
    EXPECT_NE(shot.getPixel(b->x - 150, b->y - 100), kSky) << "the ball at its point";
}

TEST_F(ShotScreenshotTest, SkyLaserBlasting) {
    auto [fx0, fy0] = line(150, 300, 400, GROUND, 20);
    bm->setBullType(0, 0, Bullet::BULL_LAZER_FLAG, {fx0, {400}}, {fy0, {int16_t(GROUND)}}, 1, 0, {}, {}, 0);
    BM::angle = 45;
    for (int t = 0; t < 46; ++t) tick();
    const auto b = bm->first();
    ASSERT_TRUE(b);
    ASSERT_EQ(b->type, Bullet::BULL_LAZER);
    const gdx::Pixmap shot = shoot("shot-laser.png", 160, 100);
    EXPECT_NE(shot.getPixel(400 - 160, 150), kSky) << "the beam above the target";
}

TEST_F(ShotScreenshotTest, MissileRainComingDown) {
    auto [fx0, fy0] = line(150, 300, 500, GROUND, 12);
    Paths xs{fx0}, ys{fy0};
    for (int i = 0; i < 13; ++i) {
        auto [mx, my] = line(200 + i * 45, GROUND - 420, 230 + i * 45, GROUND + 4, 36);
        xs.push_back(mx);
        ys.push_back(my);
    }
    BM::nOrbit = int32_t(xs.size());
    bm->setBullType(0, 0, Bullet::BULL_MISSILE_RAIN_FLAG, xs, ys, 1, 0, {}, {}, 0);
    for (int t = 0; t < 34; ++t) tick();
    ASSERT_EQ(bm->bullets.size(), 13u) << "every missile in the air";
    const gdx::Pixmap shot = shoot("shot-missile-rain.png", 160, 100);
    const auto b = bm->first();
    EXPECT_NE(shot.getPixel(b->x - 160, b->y - 100), kSky) << "a missile at its point";
}

}  // namespace

namespace {

// Every projectile kind that shows a sprite, with each of the four sprite ids a gun piece can
// name, normal (left four columns) and critical (right four): contact sheets of 8 kinds a page.
class ShotSpriteSheetTest : public ShotScreenshotTest {};

TEST_F(ShotSpriteSheetTest, EverySpriteIdOfEveryKindIsVisible) {
    const std::vector<int8_t> kinds = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                       29, 30, 33, 36, 37, 43, 44, 47, 49, 52, 54, 55, 56};
    constexpr int32_t kCellW = 60, kCellH = 40, kRows = 8, kIds = 4;
    // The cut sprites arrive through the render thread's tasks.
    auto settle = [&] {
        for (int i = 0; i < 4; ++i) fx.backend.frame();
        bm->onInitSpecialBullet();
    };
    settle();
    Bullet::qsQuiet = true;  // no muzzle smoke or sound: only the sprites are drawn
    for (size_t page = 0; page * kRows < kinds.size(); ++page) {
        std::vector<std::shared_ptr<Bullet>> built;
        std::vector<std::tuple<int8_t, int32_t, int32_t>> cells;  // kind, column, row
        for (int32_t row = 0; row < kRows && page * kRows + size_t(row) < kinds.size(); ++row) {
            const int8_t kind = kinds[page * kRows + size_t(row)];
            for (int32_t col = 0; col < 2 * kIds; ++col) {
                BM::critical = int8_t(col >= kIds ? 1 : 0);
                const int32_t cx = col * kCellW + kCellW / 2, cy = row * kCellH + kCellH / 2;
                built.push_back(std::make_shared<Bullet>(kind, Path{int16_t(cx), int16_t(cx + 1)},
                                                         Path{int16_t(cy), int16_t(cy)}, int8_t(0),
                                                         col % kIds));
                cells.emplace_back(kind, col, row);
            }
        }
        settle();
        const gdx::Pixmap shot = overSky([&](mGraphics& g) {
            for (const auto& b : built) b->paint(g);
        });
        shot.writePng(vk2test::CanvasShot::buildTreeFile("shot-sprites-" + std::to_string(page) + ".png"));
        for (const auto& [kind, col, row] : cells) {
            int inked = 0;
            for (int32_t y = row * kCellH; y < (row + 1) * kCellH; ++y)
                for (int32_t x = col * kCellW; x < (col + 1) * kCellW; ++x)
                    inked += shot.getPixel(x, y) != kSky;
            EXPECT_GE(inked, 20) << "kind " << int(kind) << (col >= kIds ? " critical" : "") << " sprite id "
                                 << col % kIds;
        }
    }
    Bullet::qsQuiet = false;
    BM::critical = 0;
}

}  // namespace
