#pragma once
// The loopback fixture of the tests that play a battle through the real battle screen, headless: a
// 360 × 640 canvas at zoom 1, the local server with one account ("lan"), and one step of the battle
// screen as the canvas runs it, whose frame comes back for a look.

#include <memory>

#include "CLib/mGraphics.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "screen/GameScr.h"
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
