// The battle screen's head-up display drawn headless from the generated pictures: golden tables of
// the power, movement and angle bars, the wind dial's arrow for a table of winds, the chat lines,
// the free-camera view, and the screen-wide hit effects. A whole battle frame is written to
// <build>/battle-hud.png for a look by eye.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "gdx/Clock.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "gdx/VirtualClock.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "model/Font.h"
#include "model/FrameImage.h"
#include "model/Language.h"
#include "model/PauseMenu.h"
#include "model/PlayerInfo.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "vipfx/VipFx.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 360;
constexpr int H = 640;

uint32_t rgba(uint32_t rgb) {
    return (rgb << 8) | 0xFF;
}

// A battle of two combatants seated in the room, the own one (named `ownName`) on the left and on
// its turn, both with `hp` hit points.
std::shared_ptr<GameScr> twoSeatBattle(const std::string& ownName, int16_t hp) {
    PM::MAX_PLAYER = 8;
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    TerrainMidlet::myInfo->IDDB = 100;
    CCanvas::prepareScr = std::make_shared<PrepareScr>();
    for (int i = 0; i < 2; ++i) {
        auto rec = std::make_shared<PlayerInfo>();
        rec->IDDB = 100 + i;
        rec->name = i == 0 ? ownName : "Hùng";
        CCanvas::prepareScr->playerInfos.push_back(rec);
    }
    auto screen = std::make_shared<GameScr>();
    CCanvas::gameScr = screen;
    screen->initGame(0, 30, {400, 900, -1, -1, -1, -1, -1, -1}, {hp, hp, 0, 0, 0, 0, 0, 0},
                     {1000, 1000, 0, 0, 0, 0, 0, 0});
    screen->show();
    PM::setNextPlayer(0);
    return screen;
}

class GameScrHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        mGraphics::zoomLevel = 1;
        clock = std::make_shared<gdx::VirtualClock>(1'000'000);
        gdx::Clock::setCurrent(clock);
        CCanvas::width = CScreen::w = W;
        CCanvas::hieght = CScreen::h = H;
        CCanvas::hw = W / 2;
        CCanvas::hh = H / 2;
        camera.setToOrtho(true, W, H);
        CRes::init();
        GameScr::loadImages();
        // The pictures arrive on the render thread.
        for (int i = 0; i < 4 && !(GameScr::s_frBar && GameScr::wind3 && GameScr::crossHair2); ++i)
            backend.frame();
        ASSERT_TRUE(GameScr::s_frBar);
        MM::mapWidth = 2000;
        MM::mapHeight = 1200;
        Camera::mode = Camera::PLAYER_MODE;
        Camera::x = 0;
        Camera::y = 0;
    }
    void TearDown() override { GameStatics::resetAll(); }

    // Draws one frame over a black screen and returns it.
    gdx::Pixmap draw(const std::function<void(mGraphics&)>& paint) {
        gdx::Pixmap shot;
        backend.frame([&] {
            batch.setProjectionMatrix(camera.combined);
            g.begin();
            g.setColor(0x000000);
            g.fillRect(0, 0, W, H, false);
            paint(g);
            g.end();
            shot = backend.capture();
        });
        return shot;
    }
    // Pixels of row y from x0 on, for `n` columns, that have the colour (each channel within
    // `tolerance`: lines are drawn with a tinted texture, whose channels may round by one).
    static int run(const gdx::Pixmap& p, int x0, int y, int n, uint32_t rgb, int tolerance = 0) {
        int count = 0;
        for (int x = x0; x < x0 + n; ++x) {
            const uint32_t px = p.getPixel(x, y) >> 8;
            bool same = true;
            for (int s = 0; s < 24; s += 8)
                same &= std::abs(int((px >> s) & 0xFF) - int((rgb >> s) & 0xFF)) <= tolerance;
            count += same;
        }
        return count;
    }

    vk2test::HeadlessFixture backend{W, H};
    std::shared_ptr<gdx::VirtualClock> clock;
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
    mGraphics g{batch};
};

// The bar fills of the generated strip: movement, power, rage, each with its middle row in this
// colour.
constexpr uint32_t kMoveFill = 0x3CC8F0;
constexpr uint32_t kPowerFill = 0xF05A28;

TEST_F(GameScrHudTest, PowerAndMovementBarsFillToTheirShare) {
    GameScr screen;
    const int cx = 180, y = 600;
    struct Case {
        int force, movePoint;
        int powerPx, movePx;
    };
    // 53-pixel frames: power of 30 fills all, movement 0 walked fills all, 60 walked none.
    const Case cases[] = {{30, 0, 53, 53}, {15, 30, 26, 26}, {10, 21, 17, 34}, {1, 59, 1, 0}, {0, 60, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("force " + std::to_string(c.force) + " walked " + std::to_string(c.movePoint));
        const auto shot =
            draw([&](mGraphics& gr) { screen.onDrawPowerBar(gr, cx, y, c.force, 0, c.movePoint); });
        EXPECT_EQ(run(shot, cx + 12, y + 5 + 6, 53, kPowerFill), c.powerPx);
        EXPECT_EQ(run(shot, cx - 64, y + 5 + 6, 53, kMoveFill), c.movePx);
    }
    // The last power used is a 0xFB7F7F mark from y + 7 to y + 14; none for 0.
    struct Mark {
        int lastForce, x;
    };
    for (const Mark m : {Mark{30, cx + 61}, Mark{15, cx + 36}, Mark{1, cx + 13}}) {
        const auto shot = draw([&](mGraphics& gr) { screen.onDrawPowerBar(gr, cx, y, 0, m.lastForce, 60); });
        // A one-pixel line may land on either side of its x.
        EXPECT_GE(run(shot, m.x - 1, y + 10, 2, 0xFB7F7F, 2), 1) << m.lastForce;
        EXPECT_EQ(GameScr::lastForceX(cx, m.lastForce), m.x);
    }
    const auto none = draw([&](mGraphics& gr) { screen.onDrawPowerBar(gr, cx, y, 0, 0, 60); });
    EXPECT_EQ(run(none, cx + 12, y + 10, 60, 0xFB7F7F, 2), 0);
    // The second bar sits 3 pixels lower, untransformed, with its own mark.
    const auto second = draw([&](mGraphics& gr) { screen.onDrawSecondPowerBar(gr, cx, y, 15, 30, 0); });
    EXPECT_EQ(run(second, cx + 12, y + 8 + 6, 53, kPowerFill), 26);
    EXPECT_GE(run(second, cx + 60, y + 12, 2, 0xFB7F7F, 2), 1);
}

TEST_F(GameScrHudTest, TheAngleDialShowsTheAngleFromTheHorizontal) {
    struct Case {
        int angle, shown;
    };
    for (const Case c : {Case{0, 0}, Case{30, 30}, Case{89, 89}, Case{90, 90}, Case{150, 30}, Case{180, 0}}) {
        EXPECT_EQ(GameScr::dialAngle(c.angle), c.shown) << c.angle;
    }
    GameScr screen;
    const auto shown = draw([&](mGraphics& gr) { screen.onDrawAngleBar(gr, 180, 600, 45); });
    int lit = 0;
    for (int x = 160; x < 200; ++x)
        for (int yy = 600; yy < 622; ++yy) lit += shown.getPixel(x, yy) != rgba(0);
    EXPECT_GT(lit, 50);
    // Nothing in free camera mode.
    Camera::mode = Camera::FREE_MODE;
    const auto hidden = draw([&](mGraphics& gr) { screen.onDrawAngleBar(gr, 180, 600, 45); });
    EXPECT_EQ(run(hidden, 160, 610, 40, 0x000000), 40);
}

TEST_F(GameScrHudTest, TheWindArrowPointsWhereTheWindBlows) {
    GameScr screen;
    struct Case {
        int8_t wx, wy;
        int dx, dy;  // the arrow's offset from the dial's centre (w/2 + 2, 22)
    };
    // Wind to the right puts the arrow right of the centre; the server's y grows downwards, so
    // (0, 10) puts it below.
    const Case cases[] = {{10, 0, 13, 0},   {-10, 0, -13, 0}, {0, 10, 0, 13},
                          {0, -10, 0, -13}, {7, 7, 9, 9},     {-7, -7, -9, -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wx) + "," + std::to_string(c.wy));
        GameScr::changeWind(c.wx, c.wy);
        const auto [ax, ay] = GameScr::windArrow(W, GameScr::windAngle);
        EXPECT_NEAR(ax - (W / 2 + 2), c.dx, 1);
        EXPECT_NEAR(ay - 22, c.dy, 1);
        const auto shot = draw([&](mGraphics& gr) { screen.drawWind(gr); });
        // The arrow head's orange is drawn at its centre.
        EXPECT_EQ(shot.getPixel(ax, ay), rgba(0xFF6A2A));
    }
    // No wind: no arrow, power 0.
    GameScr::changeWind(0, 0);
    EXPECT_EQ(GameScr::windPower, 0);
    const auto calm = draw([&](mGraphics& gr) { screen.drawWind(gr); });
    for (int dx = -14; dx <= 14; ++dx) EXPECT_NE(calm.getPixel(W / 2 + 2 + dx, 22), rgba(0xFF6A2A));
}

TEST_F(GameScrHudTest, ChatLinesAreCutToTheScreenAndExpire) {
    GameScr screen;
    const std::string longLine(200, 'W');
    const std::string cut = GameScr::fitLine(longLine, W - 10);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "..");
    EXPECT_LE(Font::borderFont.getWidth(cut), W - 10);
    EXPECT_GT(Font::borderFont.getWidth(GameScr::fitLine(longLine + "W", W - 10) + "W"), W - 10);
    EXPECT_EQ(GameScr::fitLine("ngắn", W - 10), "ngắn");
    // A single character too wide keeps its character and gets "..".
    EXPECT_EQ(GameScr::fitLine("W", 1), "W..");

    screen.addFightMsg("một");
    clock->advanceMillis(4000);
    screen.addFightMsg("hai");
    draw([&](mGraphics& gr) { screen.paintChatLines(gr); });
    EXPECT_EQ(screen.chatLines.size(), 2u);
    clock->advanceMillis(3000);
    draw([&](mGraphics& gr) { screen.paintChatLines(gr); });
    EXPECT_EQ(screen.chatLines, std::vector<std::string>{"hai"});
    clock->advanceMillis(4000);
    draw([&](mGraphics& gr) { screen.paintChatLines(gr); });
    EXPECT_TRUE(screen.chatLines.empty());

    // A hostile peer's line of 20,000 characters: fitted in one pass and only when it first shows,
    // so the frames keep coming (measuring it anew on every frame froze the battle screen).
    std::string flood;
    for (int i = 0; i < 10'000; ++i) flood += i % 2 ? "ắ" : "W";
    const std::string fitted = GameScr::fitLine(flood, W - 10);
    EXPECT_LE(Font::borderFont.getWidth(fitted), W - 10);
    EXPECT_EQ(fitted.substr(0, fitted.size() - 2), flood.substr(0, fitted.size() - 2));
    screen.addFightMsg(flood);
    for (int frame = 0; frame < 60; ++frame) draw([&](mGraphics& gr) { screen.paintChatLines(gr); });
    EXPECT_EQ(screen.chatLines.size(), 1u);
}

TEST_F(GameScrHudTest, HitEffectsBurstAndEnd) {
    GameScr screen;
    // The nuke flash grows around a fixed centre and ends in seven nukes around its point.
    GameScr::whiteEffect = true;
    GameScr::xNuke = 500;
    GameScr::yNuke = 400;
    int frames = 0;
    while (GameScr::whiteEffect && frames < 100) {
        draw([&](mGraphics& gr) { screen.paintHitEffects(gr); });
        ++frames;
    }
    EXPECT_EQ(frames, (W + 100) / 30 + 1);
    EXPECT_EQ(screen.xE, 0);
    EXPECT_EQ(screen.wE, 0);
    const auto nukes = GameScr::exs.items();
    ASSERT_EQ(nukes.size(), 7u);
    const auto [px, py] = GameScr::getPointAround(500, 400, 7);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(nukes[i]->type, Explosion::NUKE);
        EXPECT_EQ(nukes[i]->x, px[i]);
        EXPECT_EQ(nukes[i]->y, py[i]);
    }
    EXPECT_EQ(px, (std::vector<int32_t>{500, 530, 470, 500, 500, 510, 490}));
    EXPECT_EQ(py, (std::vector<int32_t>{315, 330, 330, 330, 365, 400, 400}));
    // Only the points the table holds are computed: more entries stay 0, fewer are cut.
    EXPECT_EQ(GameScr::getPointAround(0, 0, 9).second,
              (std::vector<int32_t>{-85, -70, -70, -70, -35, 0, 0, 0, 0}));
    EXPECT_EQ(GameScr::getPointAround(0, 0, 2).first.size(), 2u);

    // The bursts: one explosion on every even frame until their end count.
    struct Burst {
        bool* flag;
        int end;
        int8_t kind;
    };
    for (const Burst b : {Burst{&GameScr::electricEffect, 10, Explosion::ELECTRIC},
                          Burst{&GameScr::freezeEffect, 30, Explosion::FREEZE},
                          Burst{&GameScr::suicideEffect, 60, Explosion::EXPLODE_NORMAL},
                          Burst{&GameScr::poisonEffect, 60, Explosion::POSION_SMOKE}}) {
        GameScr::exs.clear();
        *b.flag = true;
        int n = 0;
        while (*b.flag && n < 200) {
            draw([&](mGraphics& gr) { screen.paintHitEffects(gr); });
            ++n;
        }
        EXPECT_EQ(n, b.end);
        EXPECT_EQ(screen.tE, 0);
        EXPECT_EQ(static_cast<int>(GameScr::exs.size()), b.end / 2);
        for (const auto& e : GameScr::exs.items()) EXPECT_EQ(e->type, b.kind);
    }
    // Two at once share the counter: the electric burst ends at 10 and resets it for the freeze.
    GameScr::electricEffect = GameScr::freezeEffect = true;
    int n = 0;
    while ((GameScr::electricEffect || GameScr::freezeEffect) && n < 200) {
        draw([&](mGraphics& gr) { screen.paintHitEffects(gr); });
        ++n;
    }
    EXPECT_FALSE(GameScr::electricEffect);
    EXPECT_FALSE(GameScr::freezeEffect);
}

TEST_F(GameScrHudTest, AWholeBattleFrame) {
    // Two combatants on the own turn, aiming; wind, a chat line, a result-free frame.
    const auto screen = twoSeatBattle("Lan", 500);
    const auto me = PM::getMyPlayer();
    ASSERT_TRUE(me);
    me->angle = 45;
    me->movePoint = 20;
    me->lastForcePoint = 18;
    GameScr::changeWind(6, -3);
    screen->addFightMsg("Hùng: chơi nào!");
    Camera::x = 100;
    Camera::y = 100;
    Camera::mode = Camera::PLAYER_MODE;
    gdx::Pixmap shot;
    VipFx::reached.fill(0);
    for (int i = 0; i < 3; ++i) shot = draw([&](mGraphics& gr) { screen->paint(gr); });
    shot.writePng(vk2test::CanvasShot::buildTreeFile("battle-hud.png").string());

    EXPECT_EQ(VipFx::reached[size_t(VipFx::Hook::PaintWorld)], 3u);
    EXPECT_GE(VipFx::reached[size_t(VipFx::Hook::Step)], 3u);
    // The sky of the low graphics level fills the view when no theme is loaded; the touch buttons
    // and the wind dial are drawn in screen coordinates.
    EXPECT_NE(shot.getPixel(GameScr::xF + 5, GameScr::yF + 28), rgba(0x000000));
    EXPECT_EQ(GameScr::xL, 35);
    EXPECT_EQ(GameScr::xR, 140);
    // Each piece stands where it belongs: pixels in its box that are neither the black under the
    // frame nor the sky.
    auto drawn = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(H, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(W, x0 + w); ++x) {
                const uint32_t px = shot.getPixel(x, y);
                n += px != rgba(0x000000) && px != rgba(0x62EDF2);
            }
        return n;
    };
    const int menuW = CRes::imgMenu->image->getWidth(), menuH = CRes::imgMenu->image->getHeight();
    const int camW = CRes::imgCam->image->getWidth(), camH = CRes::imgCam->image->getHeight();
    struct Piece {
        const char* what;
        int x, y, w, h, atLeast;
    };
    const Piece pieces[] = {
        {"menu button", 20, menuH + 5, menuW, menuH, menuW * menuH / 2},
        {"camera button", W - camW - 5, menuH + 5, camW, camH, camW * camH / 2},
        {"wind dial", W / 2 - 12, 10, 24, 24, 200},
        {"power bar", W / 2 + 12, H - 15, 53, 12, 300},
        {"angle dial", W / 2 - 10, H - 15, 20, 10, 50},
        // No sprites are loaded here: the own combatant shows its hit-point bar and line.
        {"own hit points", 400 - 100 - 40, 500 - 100 - 60, 80, 30, 100},
        {"the other, off the view", W - 1, 0, 1, H / 2 - 60, 0},
        {"the chat line", 5, 66, 60, 12, 60},
    };
    for (const Piece& piece : pieces)
        EXPECT_GE(drawn(piece.x, piece.y, piece.w, piece.h), piece.atLeast) << piece.what;
    // Where nothing stands, nothing is drawn.
    EXPECT_EQ(drawn(W / 2 - 60, H / 2 - 150, 40, 40), 0) << "open sky";
    // In free camera mode the wind dial, bars and buttons go and the overlay comes.
    Camera::mode = Camera::FREE_MODE;
    GameScr::xF = -1;
    shot = draw([&](mGraphics& gr) { screen->paint(gr); });
    EXPECT_EQ(GameScr::xF, -1);
    shot.writePng(vk2test::CanvasShot::buildTreeFile("battle-hud-freecam.png").string());

    // The item panel of a touch device, with the view far into the map: its "Dùng" and "Đóng"
    // labels sit with the panel at the bottom corners of the screen.
    Camera::mode = Camera::PLAYER_MODE;
    Camera::x = 1200;
    Camera::y = 700;
    me->item = {0, 3, -2, -1, 5, -2, -2, 1};
    screen->isSelectItem = true;
    GameScr::curItemSelec = 7;
    shot = draw([&](mGraphics& gr) { screen->paint(gr); });
    shot.writePng(vk2test::CanvasShot::buildTreeFile("battle-item-panel.png").string());
    const auto labels = draw([&](mGraphics& gr) { screen->paintItemPanel(gr); });
    const int ly = H - Font::normalFont.getHeight() - 4;
    auto inked = [&](int x0, int x1) {
        int n = 0;
        for (int y = ly; y < ly + Font::borderFont.getHeight(); ++y)
            for (int x = x0; x < x1; ++x) n += labels.getPixel(x, y) != rgba(0x000000);
        return n;
    };
    EXPECT_GT(inked(5, 5 + Font::borderFont.getWidth(Language::use())), 10) << "Dùng, bottom left";
    EXPECT_GT(inked(W - 5 - Font::borderFont.getWidth(Language::close()), W - 5), 10) << "Đóng, bottom right";
}

}  // namespace

namespace {

// The turn countdown and the current player's name on the game area of a 720x1280 phone held
// upright (360x489 at zoom 2 above the keypad) and of a 480x320 screen (480x192 at zoom 1): the
// countdown is seen, clear of the camera button, with nothing open, under the pause menu's frame
// and with the item panel open; the whole name stays on the screen. Pictures:
// <build>/battle-timer-<size>[-menu|-items|-name].png.
TEST(GameScrTurnTimerTest, TheCountdownAndTheNameAreSeenAtBothScreenSizes) {
    struct Size {
        const char* window;
        int w, h;
    };
    for (const Size s : {Size{"720x1280", 360, 489}, Size{"480x320", 480, 192}}) {
        SCOPED_TRACE(s.window);
        GameStatics::resetAll();
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        mGraphics::zoomLevel = 1;
        vk2test::HeadlessFixture backend(s.w, s.h);
        CCanvas::width = CScreen::w = s.w;
        CCanvas::hieght = CScreen::h = s.h;
        CCanvas::hw = s.w / 2;
        CCanvas::hh = s.h / 2;
        CRes::init();
        GameScr::loadImages();
        for (int i = 0; i < 4; ++i) backend.frame();
        ASSERT_TRUE(CCanvas::isTouch);
        ASSERT_TRUE(CRes::imgCam && CRes::imgCam->image);
        CCanvas::pausemenu = std::make_shared<PauseMenu>();
        const auto screen = twoSeatBattle("Long Lánh Nguyễn Văn", 300);
        Camera::mode = Camera::PLAYER_MODE;
        Camera::x = 100;
        Camera::y = 100;

        gdx::OrthographicCamera view;
        view.setToOrtho(true, float(s.w), float(s.h));
        gdx::SpriteBatch batch;
        mGraphics g(batch);
        // A frame as the canvas draws it: the screen, then the pause menu over it.
        auto frame = [&](int seconds, const std::string& name) {
            CTime::seconds = seconds;
            gdx::Pixmap shot;
            for (int i = 0; i < 2; ++i) {
                backend.frame([&] {
                    batch.setProjectionMatrix(view.combined);
                    g.begin();
                    g.setColor(0x000000);
                    g.fillRect(0, 0, s.w, s.h, false);
                    screen->paint(g);
                    if (CCanvas::pausemenu->isShow) CCanvas::pausemenu->paint(g);
                    g.end();
                    shot = backend.capture();
                });
            }
            if (!name.empty())
                shot.writePng(
                    vk2test::CanvasShot::buildTreeFile("battle-timer-" + std::string(s.window) + name + ".png").string());
            return shot;
        };
        auto draw1 = [&](const std::function<void()>& paint) {
            gdx::Pixmap shot;
            backend.frame([&] {
                batch.setProjectionMatrix(view.combined);
                g.begin();
                g.setColor(0x000000);
                g.fillRect(0, 0, s.w, s.h, false);
                paint();
                g.end();
                shot = backend.capture();
            });
            return shot;
        };
        // The camera button's box.
        const int camX = s.w - CRes::imgCam->image->getWidth() - 5;
        const int camY = CRes::imgMenu->image->getHeight() + 5;
        const int camBottom = camY + CRes::imgCam->image->getHeight();
        // Pixels that change with the count: all of them right of the screen's middle and none in
        // the camera button's box.
        auto countdownSeen = [&](const std::string& name) {
            const gdx::Pixmap a = frame(17, name), b = frame(88, "");
            int changed = 0, underButton = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = s.w / 2; x < s.w; ++x) {
                    if (a.getPixel(x, y) == b.getPixel(x, y)) continue;
                    ++changed;
                    underButton += x >= camX && y >= camY && y < camBottom;
                }
            EXPECT_EQ(underButton, 0) << name;
            return changed;
        };
        EXPECT_GT(countdownSeen(""), 20);
        EXPECT_GE(GameScr::countdownSpot().second, camBottom);

        // The name: centred under the countdown, or pulled in from the edge; every inked column
        // of its row lies inside the screen, clear of the last column.
        const auto withName = frame(17, "-name");
        PM::getCurPlayer()->name.clear();
        const auto without = frame(17, "");
        PM::getCurPlayer()->name = "Long Lánh Nguyễn Văn";
        auto extent = [&](const gdx::Pixmap& a, const gdx::Pixmap& b) {
            int left = s.w, right = -1;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    if (a.getPixel(x, y) != b.getPixel(x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return std::pair{left, right};
        };
        const auto [left, right] = extent(withName, without);
        // Its four words stand apart: the label font's letters share their outline column, so the
        // only columns of the name without ink are the three gaps of its spaces.
        int gaps = 0;
        for (int x = left, inGap = 0; x <= right; ++x) {
            bool ink = false;
            for (int y = 0; y < s.h && !ink; ++y) ink = withName.getPixel(x, y) != without.getPixel(x, y);
            gaps += !ink && !inGap;
            inGap = !ink;
        }
        EXPECT_EQ(gaps, 3) << "the name's words stand apart";
        // Every letter is drawn, the marked ones as their plain capitals: the name is as wide as
        // its plain form drawn alone in the middle of the screen, uncut.
        PM::getCurPlayer()->name.clear();
        const std::string upper = codec::upperCase("Long Lanh Nguyen Van");
        Font& font = PM::getCurPlayer()->team ? Font::smallFontRed : Font::smallFontYellow;
        const auto alone = draw1([&] { font.drawString(g, upper, s.w / 2, s.h / 2, Font::CENTER); });
        const auto blank = draw1([] {});
        const auto [aloneLeft, aloneRight] = extent(alone, blank);
        PM::getCurPlayer()->name = "Long Lánh Nguyễn Văn";
        EXPECT_EQ(right - left, aloneRight - aloneLeft) << "the whole name is drawn";
        EXPECT_LT(right, s.w - 1);

        // The pause menu and the item panel leave the countdown in sight.
        screen->doShowPauseMenu();
        ASSERT_TRUE(CCanvas::pausemenu->isShow);
        EXPECT_GT(countdownSeen("-menu"), 20) << "under the pause menu";
        CCanvas::pausemenu->isShow = false;
        screen->isSelectItem = true;
        EXPECT_GT(countdownSeen("-items"), 20) << "with the item panel open";
        screen->isSelectItem = false;
        GameStatics::resetAll();
    }
}

}  // namespace
