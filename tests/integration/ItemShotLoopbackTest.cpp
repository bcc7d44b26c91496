// Item bullets end to end on loopback, through the real battle screen: the client buys two battle
// items (the underground bullet and the web), chooses them in the room and starts a battle against
// a computer player on the desert map; on its first turns it uses each and fires. Whenever the turn
// comes back, the client's terrain (every tile, pixel for pixel, the web tile included) is the
// server's, and every combatant stands where the server has him. The battle screen as each item's
// shot ends is written to the build tree: <build>/item-shot-1-underground.png and -2-web.png.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleScreenFixture.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/SpriteBatch.h"
#include "item/BM.h"
#include "map/CMap.h"
#include "map/HoleMasks.h"
#include "map/MM.h"
#include "model/PlayerInfo.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace handlertest {
namespace {

constexpr int8_t kUnderground = 20;
constexpr int8_t kWeb = 9;
// The only connection of the test, so the server's first client.
constexpr int kClientId = 1;

class ItemShotLoopbackTest : public BattleScreenFixture {
protected:
    // The client's ground and combatants against the server's, between two steps of the battle.
    void expectClientAsServer() {
        struct Tile {
            int32_t id, x, y;
            std::vector<int32_t> pixels;
        };
        std::vector<Tile> tiles;
        std::vector<std::pair<int, std::pair<int16_t, int16_t>>> standing;
        ASSERT_TRUE(gameServer->inspectBattle(kClientId, [&](const localserver::Battle& b) {
            for (const auto& t : b.terrain().tiles) tiles.push_back({t->id, t->x, t->y, t->aMap});
            for (int s = 0; s < localserver::Battle::kSlots; ++s)
                if (b.hitPointsOf(s).value_or(0) > 0) standing.emplace_back(s, *b.positionOf(s));
        }));
        ASSERT_EQ(MM::maps.size(), tiles.size()) << "tiles";
        for (size_t i = 0; i < tiles.size(); ++i) {
            const CMap& mine = *MM::maps[i];
            EXPECT_EQ(std::tie(mine.id, mine.x, mine.y), std::tie(tiles[i].id, tiles[i].x, tiles[i].y)) << i;
            ASSERT_EQ(mine.aMap.size(), tiles[i].pixels.size()) << "tile " << i;
            size_t differ = 0;
            for (size_t p = 0; p < mine.aMap.size(); ++p) differ += mine.aMap[p] != tiles[i].pixels[p];
            EXPECT_EQ(differ, 0u) << "pixels of tile " << i << " that differ";
        }
        for (const auto& [slot, at] : standing) {
            const auto p = PM::at(slot);
            ASSERT_TRUE(p) << "slot " << slot;
            EXPECT_EQ(std::make_pair(int16_t(p->x), int16_t(p->y)), at) << "slot " << slot;
        }
    }
};

TEST_F(ItemShotLoopbackTest, ItemBulletsLeaveTheClientsGroundAsTheServers) {
    pumpLimit = 3 * vk2test::kThreadWait;
    loginToMenu("lan", "mật-khẩu-9");
    const int32_t me = TerrainMidlet::myInfo->IDDB;
    // One of each, bought for coins.
    for (const int8_t item : {kUnderground, kWeb}) {
        GameService::gI()->requestBuyItem(0, item, 1);
        ASSERT_TRUE(
            pumpUntil([&] { return gameServer->accounts().find(me)->world.items[size_t(item)] == 1; }));
    }
    ASSERT_NO_FATAL_FAILURE(toTheDesertWithABot());
    auto& room = *PrepareScr::instance;

    // The two items in the room's first slots, sent as the room sends its choice; the owner starts.
    room.itemCur.assign(PrepareScr::numCurItemSlot, -1);
    room.itemCur[0] = kUnderground;
    room.itemCur[1] = kWeb;
    GameService::gI()->changeItem(room.itemCur);
    room.doStartGame();
    ASSERT_TRUE(pumpUntil(
        [] { return CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr && PM::getMyPlayer(); }));

    const std::vector<std::pair<int8_t, std::string>> uses = {{kUnderground, "underground"}, {kWeb, "web"}};
    size_t fired = 0, compared = 0;
    bool using_ = false, charging = false;
    ASSERT_TRUE(pumpUntil([&] {
        const auto battle = CCanvas::gameScr;
        if (!battle || CCanvas::curScr != battle || GameScr::res.size() > 0) return true;
        const auto me = PM::getMyPlayer();
        const bool myQuietTurn = me && PM::isYourTurn() && me->active && !CPlayer::isShooting &&
                                 !BM::active && GameScr::bm->bullets.empty();
        if (myQuietTurn && !using_ && compared < fired) {
            // The turn is back after the item's shot (and the computer player's): both sides agree.
            for (int i = 0; i < 5; ++i) step();
            expectClientAsServer();
            ++compared;
        }

        if (myQuietTurn && fired < uses.size() && compared == fired) {
            if (!using_) {
                me->UseItem(uses[fired].first, false, int32_t(fired));
                using_ = true;
            } else if (me->itemUsed == uses[fired].first) {
                // Confirmed by the server: charge to a middling power and let go.
                if (!charging) {
                    me->keypadFireDown();
                    charging = true;
                }
                me->keypadFireHold();
                if (me->force >= 14) {
                    me->keypadFireUp();
                    charging = using_ = false;
                    ++fired;
                }
            }
        }
        // The item's shot seen as it ends, the camera still over where it ended.
        const bool mine = fired > compared && BM::active && GameScr::bm->whoShot == GameScr::myIndex;
        step();
        if (mine && !BM::active) {
            gdx::Pixmap shot;
            for (int i = 0; i < 12; ++i) shot = step();
            const std::string name =
                "item-shot-" + std::to_string(fired) + "-" + uses[fired - 1].second + ".png";
            shot.writePng(vk2test::CanvasShot::buildTreeFile(name).string());
        }
        return compared == uses.size();
    }));
    EXPECT_EQ(compared, uses.size());
    EXPECT_GT(MM::maps.size(), 3u) << "the web spun a tile";
}

}  // namespace
}  // namespace handlertest
