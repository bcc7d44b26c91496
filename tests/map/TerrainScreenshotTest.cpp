// Every sample map of the local server's data drawn whole through the real drawing path: the map
// list from the values pack, the tile images delivered as message 126 delivers them, the hole masks
// from the client's pack "Hole", then a row of holes of every kind cut along the ground. The frames
// are saved as <build>/terrain-map<id>.png for a look by eye; the checks read the frame back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "DataPackStore.h"
#include "app/GameMidlet.h"
#include "app/GameStatics.h"
#include "codec/DataInputStream.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "map/MapFile.h"
#include "model/DataPackFormat.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSky = 0x9FD3F5FF;
// One bullet type per hole kind 0..9.
constexpr int8_t kBulletOfKind[] = {2, 1, 11, 0, 10, 9, 6, 7, 25, 3};

// The first land row at x, from the top of the map; -1 when the column is all air.
int32_t surfaceAt(int32_t x) {
    for (int32_t y = 0; y < MM::mapHeight; ++y)
        if (MM::isLand(x, y)) return y;
    return -1;
}

}  // namespace

TEST(TerrainScreenshotTest, EverySampleMapDrawsWholeWithARowOfHoles) {
    GameStatics::resetAll();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // as the launcher sets it: resources are internal
    mGraphics::zoomLevel = 1;
    const localserver::DataPackStore store(localserver::DataPackStore::defaultDir());
    codec::DataInputStream values(store.pack(2));
    const int32_t n = vk2data::readMapCount(values);
    ASSERT_GE(n, 5);
    std::vector<int8_t> ids;
    for (int32_t i = 0; i < n; ++i) {
        auto e = vk2data::readMapEntry(values);
        ids.push_back(e.id);
        MM::mapFiles.push_back(std::make_shared<MapFile>(std::move(e.file), e.id, e.values));
    }

    vk2test::HeadlessFixture screen(1200, 560);
    CMap::onInitCmap();
    for (int i = 0; i < 5 && CMap::holeIntMask[HoleMasks::COUNT - 1].empty(); ++i) screen.frame();
    for (int32_t k = 0; k < HoleMasks::COUNT; ++k) ASSERT_FALSE(CMap::holeIntMask[k].empty()) << "mask " << k;

    gdx::SpriteBatch batch;
    mGraphics g(batch);
    auto mm = std::make_shared<MM>();
    for (const int8_t id : ids) {
        SCOPED_TRACE("map " + std::to_string(id));
        MM::clearMaps();
        mm->createMap(id);
        ASSERT_FALSE(MM::maps.empty());
        // Deliver every tile the map lacks, as the answer to its requests would.
        for (const auto& tile : MM::maps) {
            if (tile->hasPixels() || MM::containsImage(tile->id)) continue;
            const auto answer = store.tileAnswer(tile->id);
            ASSERT_TRUE(answer);
            const std::vector<uint8_t> png(answer->begin() + 4, answer->end());
            mm->addImage(uint8_t(tile->id), png, int32_t(png.size()));
            screen.frame();
        }
        for (const auto& tile : MM::maps) ASSERT_TRUE(tile->hasPixels()) << "tile " << tile->id;

        // A row of holes, one of each kind, 20 px into the ground.
        std::vector<std::pair<int32_t, int32_t>> holes;
        for (int32_t k = 0; k < HoleMasks::COUNT; ++k) {
            const int32_t x = MM::mapWidth * (k + 1) / (HoleMasks::COUNT + 1);
            const int32_t top = surfaceAt(x);
            if (top < 0) continue;
            holes.emplace_back(x, top + 20);
            MM::makeHole(x, top + 20, kBulletOfKind[k], 0);
        }
        EXPECT_GE(holes.size(), 8u);
        MM::update();

        gdx::OrthographicCamera camera;
        camera.setToOrtho(true, 1200.0f, 560.0f);
        gdx::Pixmap shot;
        screen.frame([&] {
            gdx::gl::glClearColor(float(0x9F) / 255, float(0xD3) / 255, float(0xF5) / 255, 1);
            gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
            batch.setProjectionMatrix(camera.combined);
            g.begin();
            MM::paint(g);
            g.end();
            shot = screen.capture();
        });
        shot.writePng(vk2test::CanvasShot::buildTreeFile("terrain-map" + std::to_string(id) + ".png"));

        // Each hole shows the sky through its centre; ground away from the row shows ground.
        for (const auto& [x, y] : holes) {
            EXPECT_FALSE(MM::isLand(x, y));
            EXPECT_EQ(shot.getPixel(x, y), kSky) << x << "," << y;
        }
        const int32_t x = MM::maps[0]->x + MM::maps[0]->width / 4;
        const int32_t ground = surfaceAt(x);
        ASSERT_GE(ground, 0);
        EXPECT_NE(shot.getPixel(x, ground + 30), kSky);
        EXPECT_EQ(shot.getPixel(x, ground - 2), kSky);
    }
    GameStatics::resetAll();
}
