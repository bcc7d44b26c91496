// End to end on loopback: the client joins a board of the local server and chooses a map; the map
// loads from the values pack the login downloaded, its tile images (held only by the server) are
// asked for with 126 and arrive as 126, and the terrain they make is land and draws on the
// headless backend.

#include <gtest/gtest.h>

#include <memory>

#include "CLib/mGraphics.h"
#include "GameServer.h"
#include "LoopbackFixture.h"
#include "coreLG/CCanvas.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/BoardInfo.h"
#include "model/RoomInfo.h"
#include "screen/BoardListScr.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"
#include "support/HeadlessFixture.h"

namespace handlertest {
namespace {

class TerrainLoopbackTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        screen = std::make_unique<vk2test::HeadlessFixture>(320, 240);
        ASSERT_NO_FATAL_FAILURE(startLocalServer({{"lan", "mật-khẩu-9"}}));
    }
    void TearDown() override {
        stopLocalServer();
        screen.reset();
        LoopbackFixture::TearDown();
    }
    // Pumps the network and runs frames, so that decoded images arrive.
    bool pumpFramesUntil(const std::function<bool()>& pred) {
        return pumpUntil([&] {
            screen->frame();
            return pred();
        });
    }

    std::unique_ptr<vk2test::HeadlessFixture> screen;
};

TEST_F(TerrainLoopbackTest, AMapsServerOnlyTilesArriveBy126AndDraw) {
    LoginScr::user = "lan";
    LoginScr::pass = "mật-khẩu-9";
    ASSERT_NO_FATAL_FAILURE(loginToMenu("lan", "mật-khẩu-9"));
    ASSERT_FALSE(MM::mapFiles.empty());
    // The map manager the canvas makes at start-up.
    GameScr::mm = std::make_shared<MM>();
    ASSERT_NO_FATAL_FAILURE(joinFirstBoard());

    // The join builds the board's map (map 0, the meadow) ahead of its battle.
    auto complete = [](int32_t id, size_t tiles) {
        if (MM::mapID != id || MM::maps.size() != tiles) return false;
        for (const auto& t : MM::maps)
            if (!t->hasPixels()) return false;
        return true;
    };
    ASSERT_TRUE(pumpFramesUntil([&] { return complete(0, 4); }));
    const size_t cached = MM::mapImages.size();

    // Map 1, the desert: two dunes and a bridge, three tiles none of which the client holds.
    GameService::gI()->mapSelect(1);
    ASSERT_TRUE(pumpFramesUntil([&] { return complete(1, 3); }));
    EXPECT_EQ(MM::mapImages.size(), cached + 2u);  // the dune (twice on the map) and the bridge
    EXPECT_EQ(GameScr::mm->count1, 2);
    EXPECT_EQ(GameScr::mm->count2, 2);

    // The bridge's deck is land, the air between its posts is not; drawn, the deck shows.
    const CMap& bridge = *MM::maps[2];
    ASSERT_EQ(bridge.id, 3);
    const int32_t deckX = bridge.x + bridge.width / 2, deckY = bridge.y + bridge.height - 10;
    EXPECT_TRUE(MM::isLand(deckX, deckY));
    EXPECT_FALSE(MM::isLand(deckX, bridge.y + 12));

    mGraphics::zoomLevel = 1;
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    gdx::OrthographicCamera camera;
    camera.setToOrtho(true, 320.0f, 240.0f);
    gdx::Pixmap shot;
    screen->frame([&] {
        gdx::gl::glClearColor(0, 0, 0, 1);
        gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
        batch.setProjectionMatrix(camera.combined);
        g.begin();
        g.translate(-(deckX - 160), -(deckY - 120));
        MM::paint(g);
        g.end();
        shot = screen->capture();
    });
    // The deck's planks at the centre of the view; black sky above the rail.
    EXPECT_NE(shot.getPixel(160, 120), 0x000000FFu);
    EXPECT_EQ(shot.getPixel(160, 120 - (deckY - bridge.y) - 5), 0x000000FFu);
}

}  // namespace
}  // namespace handlertest
