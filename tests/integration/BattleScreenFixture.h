#pragma once
// The loopback fixture of the tests that play a battle through the real battle screen, headless: a
// 360 × 640 canvas at zoom 1, the local server with one account ("lan"), the way into a room with a
// bot on the desert map, and one step of the battle screen as the canvas runs it, whose frame comes
// back for a look.

#include <memory>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "map/CMap.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "network/GameService.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "support/HeadlessFixture.h"

namespace handlertest {

class BattleScreenFixture : public LoopbackFixture {
protected:
    static constexpr int W = 360;
    static constexpr int H = 640;

    void SetUp() override {
        LoopbackFixture::SetUp();
        screen = std::make_unique<vk2test::HeadlessFixture>(W, H);
        CCanvas::width = CScreen::w = W;
        CCanvas::hieght = CScreen::h = H;
        CCanvas::hw = W / 2;
        CCanvas::hh = H / 2;
        mGraphics::zoomLevel = 1;
        camera.setToOrtho(true, W, H);
        startLocalServer({{"lan", "mật-khẩu-9"}});
    }
    void TearDown() override {
        stopLocalServer();
        screen.reset();
        LoopbackFixture::TearDown();
    }

    // From the menu into the first board's room on the desert map (its tiles, the hole masks and
    // the web loaded as the game loads them at start-up), with a bot seated.
    void toTheDesertWithABot() {
        GameScr::mm = std::make_shared<MM>();
        joinFirstBoard();
        GameService::gI()->mapSelect(1);
        ASSERT_TRUE(waitForMapTiles(1, [&] { screen->frame(); }));
        CMap::onInitCmap();
        for (int i = 0; i < 5 && (CMap::holeIntMask[HoleMasks::COUNT - 1].empty() || !CMap::MANGNHEN->image);
             ++i)
            screen->frame();
        ASSERT_FALSE(CMap::holeIntMask[HoleMasks::COUNT - 1].empty());
        GameService::gI()->chatToBoard("bot");
        const auto& room = *PrepareScr::instance;
        ASSERT_TRUE(pumpUntil([&] { return room.playerInfos.size() >= 2 && room.playerInfos[1]; }));
    }

    // One step of the battle screen as the canvas runs it, then its frame; returns the frame.
    gdx::Pixmap step() {
        gdx::Pixmap shot;
        screen->frame([&] {
            const auto battle = CCanvas::gameScr;
            if (!battle || CCanvas::curScr != battle) return;
            battle->mainLoop();
            battle->update();
            gdx::gl::glClearColor(0, 0, 0, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            batch.setProjectionMatrix(camera.combined);
            g.begin();
            battle->paint(g);
            g.end();
            shot = screen->capture();
        });
        return shot;
    }

    std::unique_ptr<vk2test::HeadlessFixture> screen;
    gdx::OrthographicCamera camera;
    gdx::SpriteBatch batch;
    mGraphics g{batch};
};

}  // namespace handlertest
