// One whole battle against a bot of the local server, on loopback, through the real battle screen:
// the client logs in, joins a board, loads the map, adds a bot and starts; the battle screen is
// updated and painted headless every pumped step, the own turns aim and fire through the
// combatant's keypad controls, and five moments are written to the build tree for a look by eye:
// <build>/battle-1-start.png, -2-aiming, -3-flight, -4-explosion and -5-result.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BattleScreenFixture.h"
#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "item/BM.h"
#include "map/CMap.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "model/BoardInfo.h"
#include "model/RoomInfo.h"
#include "screen/BoardListScr.h"
#include "screen/GameScr.h"
#include "screen/LoginScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace handlertest {
namespace {

namespace fs = std::filesystem;

// Passes every server message on, and lets the test look right after the result message (the
// return to the room may follow in the same batch and release the battle).
class AfterResult : public IMessageHandler {
public:
    void onMessage(Message& m) override {
        MessageHandler::gI()->onMessage(m);
        if (m.command == 50 && onResult) onResult();
    }
    void onConnectionFail() override { MessageHandler::gI()->onConnectionFail(); }
    void onDisconnected() override { MessageHandler::gI()->onDisconnected(); }
    void onConnectOK() override { MessageHandler::gI()->onConnectOK(); }
    std::function<void()> onResult;
};

class BattleScreenLoopbackTest : public BattleScreenFixture {
protected:
    void SetUp() override {
        BattleScreenFixture::SetUp();
        Session_ME::gI()->setHandler(&handler);
    }
    void save(const gdx::Pixmap& shot, const std::string& name) {
        shot.writePng(vk2test::CanvasShot::buildTreeFile(name).string());
    }

    AfterResult handler;
};

TEST_F(BattleScreenLoopbackTest, AWholeBattleAgainstABotInFiveScreenshots) {
    pumpLimit = 3 * vk2test::kThreadWait;  // the whole battle is one wait
    loginToMenu("lan", "mật-khẩu-9");
    // The desert map with its tiles, and a bot to fight.
    ASSERT_NO_FATAL_FAILURE(toTheDesertWithABot());

    // Land samples every 4 pixels over the map: the battle's craters take some away.
    auto landSamples = [] {
        int n = 0;
        for (int32_t y = 0; y < MM::mapHeight; y += 4)
            for (int32_t x = 0; x < MM::mapWidth; x += 4) n += MM::isLand(x, y);
        return n;
    };
    const int landBefore = landSamples();
    int landAtResult = 0;

    // The result is looked at as soon as it arrives, over a few steps of its money line.
    bool sawResult = false;
    handler.onResult = [&] {
        ASSERT_TRUE(CCanvas::gameScr);
        EXPECT_FALSE(GameScr::res.empty());
        gdx::Pixmap shot;
        for (int i = 0; i < 30; ++i) shot = step();
        save(shot, "battle-5-result.png");
        landAtResult = landSamples();
        sawResult = true;
    };

    GameService::gI()->startGame();
    ASSERT_TRUE(pumpUntil(
        [] { return CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr && PM::getMyPlayer(); }));
    for (int i = 0; i < 3; ++i) step();
    save(step(), "battle-1-start.png");

    bool savedAim = false, savedFlight = false, savedBoom = false;
    int charging = 0;
    ASSERT_TRUE(pumpUntil([&] {
        if (sawResult) return true;
        const auto battle = CCanvas::gameScr;
        if (!battle || CCanvas::curScr != battle) return false;
        const auto me = PM::getMyPlayer();
        // The own turn: aim up a little, then hold fire until the power reaches 20 and let go.
        if (me && PM::isYourTurn() && me->active && !CPlayer::isShooting && !BM::active) {
            if (charging == 0) {
                for (int i = 0; i < 10; ++i) me->keypadAngle(1);
                me->keypadFireDown();
            }
            ++charging;
            me->keypadFireHold();
            if (me->force >= 20 || charging > 60) {
                if (!savedAim) {
                    save(step(), "battle-2-aiming.png");
                    savedAim = true;
                }
                me->keypadFireUp();
                charging = 0;
            }
        }
        const gdx::Pixmap shot = step();
        if (!savedFlight && BM::active && GameScr::bm && !GameScr::bm->bullets.empty()) {
            save(shot, "battle-3-flight.png");
            savedFlight = true;
        }
        if (savedFlight && !savedBoom && !GameScr::exs.empty()) {
            // Ten steps into the blast, when the crater shows under the fading fire.
            gdx::Pixmap later = shot;
            for (int i = 0; i < 10; ++i) later = step();
            save(later, "battle-4-explosion.png");
            savedBoom = true;
        }
        return false;
    }));
    EXPECT_TRUE(savedAim);
    EXPECT_TRUE(savedFlight);
    EXPECT_TRUE(savedBoom);
    EXPECT_TRUE(sawResult);
    EXPECT_LT(landAtResult, landBefore);
    // The return to the room releases the battle.
    EXPECT_TRUE(pumpUntil([] { return !CCanvas::gameScr && CCanvas::curScr == PrepareScr::instance; }));
}

}  // namespace
}  // namespace handlertest
