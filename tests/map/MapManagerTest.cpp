// The map manager on the headless backend: loading a map from the map list, requesting the tile
// images it lacks (126) and installing them when they arrive, the tile-image cache and its limits,
// the hole cut into drawn tiles with the texture refreshed in place, the hole report, the map list
// of the values pack and the splash cap.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "app/GameStatics.h"
#include "codec/DataInputStream.h"
#include "coreLG/CCanvas.h"
#include "effect/Explosion.h"
#include "gdx/Pixmap.h"
#include "gdx/Texture.h"
#include "map/Background.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "map/MapFile.h"
#include "map/MapImage.h"
#include "model/DataPackFormat.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "network/GameService.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingSession.h"

namespace {

constexpr uint32_t kGround = 0xFF8B5A2Bu;

// A w x h tile image: land below row h / 2, clear above.
std::vector<uint8_t> tilePng(int w, int h, uint32_t colour = kGround) {
    gdx::Pixmap p(w, h);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.drawPixel(x, y, (colour << 8) | 0xFF);
    return p.encodePng();
}

class MapManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStatics::resetAll();
        GameService::gI()->setSession(&session);
        mm = std::make_shared<MM>();
        // One kind-3 mask for the cuts (bullet type 0): 4 x 4, rim around a 2 x 2 cut.
        std::vector<int32_t> mask(16, int32_t(HoleMasks::RIM));
        for (int i : {5, 6, 9, 10}) mask[size_t(i)] = int32_t(HoleMasks::CUT);
        CMap::holeIntMask.set(HoleMasks::HOLE_Cannon, 4, 4, mask);
    }
    void TearDown() override {
        GameService::gI()->setSession(nullptr);
        GameStatics::resetAll();
    }

    // A map of the list: size 400 x 200 and tiles (id, x, y).
    void addMapFile(int8_t mapId, const std::vector<vk2data::MapTile>& tiles) {
        MM::mapFiles.push_back(
            std::make_shared<MapFile>(vk2data::writeMapFile(400, 200, tiles), mapId, std::array<int16_t, 5>{0, -1, -1, -1, -1}));
    }
    // The tile ids requested so far (126, type 2), in order; forgets them.
    std::vector<int32_t> takeRequests() {
        std::vector<int32_t> ids;
        for (const auto& m : session.sent) {
            if (m->command != 126) continue;
            codec::DataInputStream in(m->getData());
            EXPECT_EQ(in.readByte(), 2);
            ids.push_back(in.readByte());
        }
        session.sent.clear();
        return ids;
    }
    // Delivers a tile image as message 126 does and lets the decoding run.
    void deliver(int32_t id, int w = 40, int h = 20) {
        const auto png = tilePng(w, h);
        mm->addImage(id, png, int32_t(png.size()));
        screen.frame();
    }

    vk2test::HeadlessFixture screen{32, 32};
    vk2test::RecordingSession session;
    std::shared_ptr<MM> mm;
};

TEST_F(MapManagerTest, MissingTilesAreRequestedOnceAndEachTileGetsItsOwnPixels) {
    // Ids 3 twice, then 4, then -2 (254 on the wire).
    addMapFile(7, {{3, 0, 100}, {3, 50, 100}, {4, 120, 100}, {-2, 200, 100}});
    mm->createMap(7);
    EXPECT_EQ(takeRequests(), (std::vector<int32_t>{3, 4, -2}));
    EXPECT_EQ(mm->count1, 3);
    ASSERT_EQ(MM::maps.size(), 4u);
    EXPECT_EQ(MM::mapWidth, 400);
    EXPECT_FALSE(MM::isLand(10, 115));  // no image yet: never land

    deliver(3);
    deliver(254);
    EXPECT_EQ(mm->count2, 2);
    EXPECT_TRUE(MM::isLand(10, 115));
    EXPECT_TRUE(MM::isLand(60, 115));
    EXPECT_TRUE(MM::isLand(210, 115));  // 254 matched the tile of id -2
    EXPECT_FALSE(MM::isLand(130, 115));
    // The two tiles of id 3 hold separate pixels: a hole in one leaves the other whole.
    EXPECT_NE(MM::maps[0]->aMap.data(), MM::maps[1]->aMap.data());
    MM::makeHole(10, 115, 0, 0);
    EXPECT_FALSE(MM::isLand(10, 115));
    EXPECT_TRUE(MM::isLand(60, 115));
    EXPECT_EQ(MM::vHoleInfo, (std::vector<HoleInfo>{{0, 10, 115, 0}}));

    // A later map with the same ids builds from the cache without asking again.
    MM::clearMaps();
    addMapFile(8, {{3, 0, 0}, {-2, 100, 0}});
    mm->createMap(8);
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_EQ(mm->count1, 0);
    EXPECT_TRUE(MM::isLand(10, 15));
}

TEST_F(MapManagerTest, DamagedMapFilesBuildNothingButEndTheSetUp) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case cases[] = {
        {"negative_count", {0, 1, 0, 1, 0x90, 1, 0, 0, 0, 0}},
        {"overlong_count", {0, 1, 0, 1, 5, 1, 0, 0, 0, 0}},
        {"shorter_than_the_header", {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MM::mapFiles.clear();
        MM::mapFiles.push_back(std::make_shared<MapFile>(c.file, 5, std::array<int16_t, 5>{}));
        // The training's set-up waits on the wait box for the map.
        MenuScr::isTraining = true;
        CCanvas::startWaitDlg("Xin chờ...");
        mm->createMap(5);
        EXPECT_TRUE(MM::maps.empty());
        EXPECT_FALSE(CCanvas::currentDialog) << "the wait box closes";
        EXPECT_FALSE(MenuScr::isTraining);
        ASSERT_EQ(session.sent.size(), 1u);
        EXPECT_EQ(session.sent[0]->command, 83) << "the training is told to start";
        EXPECT_EQ(session.sent[0]->getData(), std::vector<uint8_t>{0});
        session.sent.clear();
    }
    // A map id missing from the list builds nothing and leaves the dialog to its caller.
    CCanvas::startWaitDlg("Xin chờ...");
    mm->createMap(6);
    EXPECT_TRUE(MM::maps.empty());
    EXPECT_TRUE(session.sent.empty());
    EXPECT_TRUE(CCanvas::currentDialog);
    EXPECT_EQ(MM::mapID, 6);
}

TEST_F(MapManagerTest, ATileImageThatDoesNotDecodeIsAskedForAgainThenGivenUp) {
    addMapFile(7, {{3, 0, 100}, {4, 120, 100}});
    CCanvas::startWaitDlg("Xin chờ...");
    mm->createMap(7);
    EXPECT_EQ(takeRequests(), (std::vector<int32_t>{3, 4}));
    deliver(4);
    const std::vector<uint8_t> broken = {0x89, 'P', 'N', 'G', 0, 1, 2};
    // Each failed decode asks for the image again, a bounded number of times.
    for (int i = 0; i < MM::IMAGE_RETRIES; ++i) {
        mm->addImage(3, broken, int32_t(broken.size()));
        screen.frame();
        EXPECT_EQ(takeRequests(), std::vector<int32_t>{3}) << "retry " << i;
        EXPECT_TRUE(CCanvas::currentDialog) << "still waiting";
    }
    // Then the set-up ends without it: no more requests, and the player is told.
    mm->addImage(3, broken, int32_t(broken.size()));
    screen.frame();
    EXPECT_TRUE(session.sent.empty());
    ASSERT_TRUE(CCanvas::currentDialog && CCanvas::msgdlg->info);
    // The dialog wraps the text into lines (without their breaking blanks).
    std::string shown, said;
    for (const auto& line : *CCanvas::msgdlg->info) shown += line;
    for (char ch : Language::mapImageFail())
        if (ch != ' ') said += ch;
    shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
    EXPECT_EQ(shown, said);
    EXPECT_TRUE(MM::isLand(130, 115)) << "the tiles that arrived stand";
}

struct CacheCase {
    int8_t level;
    size_t limit;
};

class MapManagerCache : public MapManagerTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(MapManagerCache, KeepsTheLimitButNeverDropsAnImageTheMapDraws) {
    const CacheCase c = GetParam();
    GameScr::curGRAPHIC_LEVEL = c.level;
    EXPECT_EQ(MM::cacheLimit(), c.limit);
    // Map 1 uses limit + 3 distinct images: all are drawn, so all stay.
    const int32_t n = int32_t(c.limit) + 3;
    std::vector<vk2data::MapTile> tiles;
    for (int32_t i = 0; i < n; ++i) tiles.push_back({int8_t(i), uint16_t(i * 10), 0});
    addMapFile(1, tiles);
    mm->createMap(1);
    EXPECT_EQ(int32_t(takeRequests().size()), n);
    for (int32_t i = 0; i < n; ++i) deliver(i, 8, 8);
    EXPECT_EQ(MM::mapImages.size(), size_t(n));
    for (const auto& t : MM::maps) EXPECT_TRUE(t->hasPixels());

    // Map 2 brings one new image: the cache drops its oldest entries down to the limit.
    MM::clearMaps();
    addMapFile(2, {{100, 0, 0}});
    mm->createMap(2);
    EXPECT_EQ(takeRequests(), (std::vector<int32_t>{100}));
    deliver(100, 8, 8);
    ASSERT_EQ(MM::mapImages.size(), c.limit);
    EXPECT_EQ(MM::mapImages.back()->id, 100);
    EXPECT_EQ(MM::mapImages.front()->id, n - int32_t(c.limit) + 1);

    // Loading map 1 again asks for exactly the images dropped.
    MM::clearMaps();
    mm->createMap(1);
    std::vector<int32_t> expected;
    for (int32_t i = 0; i <= n - int32_t(c.limit); ++i) expected.push_back(i);
    EXPECT_EQ(takeRequests(), expected);
}

INSTANTIATE_TEST_SUITE_P(GraphicsLevels, MapManagerCache,
                         ::testing::Values(CacheCase{0, 30}, CacheCase{1, 30}, CacheCase{2, 5}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

TEST_F(MapManagerTest, ACutRefreshesTheTileTextureInPlace) {
    addMapFile(1, {{9, 0, 0}});
    mm->createMap(1);
    deliver(9, 16, 8);
    CMap& tile = *MM::maps[0];
    const auto source = tile.map;
    ASSERT_TRUE(source && source->image && source->image->texture);

    // The first cut gives the tile an image of its own, made from its pixels.
    MM::makeHole(4, 6, 0, 0);
    MM::update();
    ASSERT_TRUE(tile.ownTexture);
    ASSERT_NE(tile.map, source);
    const auto own = tile.map;
    const gdx::Texture& texture = *own->image->texture;
    EXPECT_EQ(texture.getTextureData().getPixel(4, 6) & 0xFF, 0u);  // the cut: clear

    // Later cuts rewrite that image: same texture, the new hole in it, the source image untouched.
    MM::makeHole(12, 6, 0, 0);
    EXPECT_TRUE(tile.changed);
    MM::update();
    EXPECT_FALSE(tile.changed);
    EXPECT_EQ(tile.map, own);
    EXPECT_EQ(texture.getTextureData().getPixel(12, 6) & 0xFF, 0u);
    EXPECT_EQ(texture.getTextureData().getPixel(10, 5), 0x000000FFu);  // burnt rim: opaque black
    EXPECT_EQ(texture.getTextureData().getPixel(8, 7), (kGround << 8) | 0xFFu);
    EXPECT_EQ(source->image->texture->getTextureData().getPixel(12, 6), (kGround << 8) | 0xFFu);
}

TEST_F(MapManagerTest, TheHoleReportSendsTheRecordsOnceAndForgetsThem) {
    addMapFile(1, {{9, 0, 0}, {9, 16, 0}});
    mm->createMap(1);
    deliver(9, 16, 8);
    session.sent.clear();
    MM::makeHole(16, 6, 0, 0);  // over both tiles
    MM::sendHoleReport();
    MM::sendHoleReport();
    ASSERT_EQ(session.sent.size(), 2u);
    codec::DataInputStream first(session.sent[0]->getData());
    EXPECT_EQ(first.readByte(), 2);
    codec::DataInputStream second(session.sent[1]->getData());
    EXPECT_EQ(second.readByte(), 0);
    EXPECT_TRUE(MM::vHoleInfo.empty());
}

TEST_F(MapManagerTest, AValuesPackReadAgainReplacesTheMapList) {
    std::vector<vk2data::MapEntry> maps(2);
    for (int8_t i = 0; i < 2; ++i) {
        maps[size_t(i)].id = i;
        maps[size_t(i)].file = vk2data::writeMapFile(100, 100, {});
        maps[size_t(i)].name = "m";
        maps[size_t(i)].fileName = "f";
    }
    const auto pack = vk2data::writeValuesPack(maps);
    ASSERT_TRUE(CCanvas::readMess(pack, CCanvas::TYPE_VALUES));
    ASSERT_TRUE(CCanvas::readMess(pack, CCanvas::TYPE_VALUES));
    EXPECT_EQ(MM::mapFiles.size(), 2u);
    EXPECT_EQ(MM::NUM_MAP, 2);
}

TEST_F(MapManagerTest, SplashesStopAtTheEffectCap) {
    MM::curWaterType = MM::WATER;
    Background::waterY = 100;
    struct Case {
        int8_t level;
        int live;
        int32_t y;
        int8_t size;
        bool result;
        size_t added;
    } cases[] = {
        {2, 4, 200, 2, true, 0},    // low graphics, four live: nothing, but true
        {1, 7, 200, 2, true, 0},    // medium, more than six
        {1, 6, 200, 2, true, 3},    // medium, six: the big splash's three
        {0, 9, 200, 1, true, 2},    // high: no cap
        {0, 0, 147, 0, false, 0},   // above the water line (waterY + 48)
        {0, 0, 148, 0, true, 1},
        {0, 0, 200, 3, false, 0},   // no such size
    };
    for (const Case& c : cases) {
        GameScr::exs.clear();
        GameScr::curGRAPHIC_LEVEL = c.level;
        for (int i = 0; i < c.live; ++i) Explosion::create(0, 0, Explosion::WATER_BUM);
        EXPECT_EQ(MM::checkWaterBum(50, c.y, c.size), c.result) << int(c.level) << " " << c.live << " " << c.y;
        EXPECT_EQ(GameScr::exs.size(), size_t(c.live) + c.added);
    }
}

}  // namespace
