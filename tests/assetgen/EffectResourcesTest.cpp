// The generated pictures of the battle effects and scenery: every name the effect, particle,
// weather and background classes open exists in its pack or folder, decodes, is as wide as a frame
// and holds the frames the code plays.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/Pixmap.h"
#include "model/FilePack.h"

namespace fs = std::filesystem;

namespace {

// One expected picture. A zero size switches off the check that belongs to it, so such a row asks
// only that the file exists, decodes and passes the remaining checks.
struct Picture {
    const char* pack;  // "" for a loose file under res/
    const char* name;
    int width;         // frame width; 0 when any width is right
    int frameHeight;   // 0 when the picture is drawn whole
    // A lower bound, since a strip may hold more frames than the code plays. It is tested only
    // when frameHeight is above zero.
    int minFrames;
};

// Each row goes the same way: get the bytes from a pack or a loose file, decode them as PNG, then
// compare the width and the stacked frames.
TEST(EffectResourcesTest, EveryPictureExistsWithItsFrames) {
    const char* env = std::getenv("VK2_RES_DIR");
    // An empty variable counts as unset and falls back to the folder compiled into the test.
    const fs::path root = env != nullptr && *env != '\0' ? fs::path(env) : fs::path(VK2_DEFAULT_RES_DIR);
    gdx::Files files(root, root / "local-unused", root / "external-unused");
    // Has to be set before the first pack is opened, because the packs are named by a path
    // relative to the resource root.
    gdx::Gdx::files = &files;
    // A row gives the place, name, frame width, frame height and least number of frames. For
    // ex3.png that means exactly 59 pixels wide and a height that is a multiple of 64 and at least
    // 5 * 64 = 320.
    const Picture pictures[] = {
        // Explosion strips and the two single pictures of the effect pack.
        {"effect/effect", "ex3.png", 59, 64, 5}, {"effect/effect", "teleport_eff.png", 32, 32, 4},
        {"effect/effect", "waterBum.png", 32, 48, 4}, {"effect/effect", "Eff.png", 40, 40, 4},
        {"effect/effect", "tangHinhEffect.png", 24, 32, 4}, {"effect/effect", "mua.png", 13, 7, 2},
        {"effect/effect", "bomnguyentu.png", 48, 62, 3}, {"effect/effect", "electric.png", 59, 64, 7},
        {"effect/effect", "electric2.png", 59, 64, 7}, {"effect/effect", "freeze.png", 40, 40, 4},
        {"effect/effect", "khoidoc.png", 32, 32, 4}, {"effect/effect", "thuocno.png", 28, 15, 2},
        {"effect/effect", "dongbang.png", 0, 0, 1},
        // Particle strips.
        {"effect/effect", "smoke.png", 14, 15, 3}, {"effect/effect", "blacksmoke.png", 12, 13, 3},
        {"effect/effect", "blueSmoke.png", 10, 10, 3}, {"effect/effect", "longga.png", 16, 10, 4},
        {"effect/effect", "chuotbay.png", 22, 18, 1}, {"effect/effect", "gatruilong.png", 19, 17, 1},
        {"effect/effect", "water.png", 3, 3, 3}, {"effect/effect", "lacay.png", 8, 5, 4},
        {"effect/effect", "blueSmoke2.png", 10, 10, 3}, {"effect/effect", "lacay2.png", 16, 10, 4},
        {"effect/effect", "khoi.png", 27, 27, 5}, {"effect/effect", "smoke2.png", 14, 15, 7},
        {"effect/effect", "smokeFire.png", 14, 15, 7}, {"effect/effect", "locxoay.png", 40, 32, 3},
        {"effect/effect", "lua.png", 41, 47, 4},
        {"", "effect/poison-attack.png", 12, 12, 3}, {"", "effect/star.png", 0, 0, 1},
        {"", "effect/locxoay.png", 32, 32, 3}, {"", "effect/bat.png", 19, 19, 2}, {"", "tuyet.png", 0, 0, 1},
        // The shared scenery block and the pieces of the "bg" pack.
        {"map/bg", "rock1.png", 0, 0, 1}, {"map/bg", "rock2.png", 12, 12, 4}, {"map/bg", "cobay.png", 16, 10, 4},
        {"map/bg", "cloud1.png", 0, 0, 1}, {"map/bg", "cl1.png", 0, 0, 1}, {"map/bg", "cl2.png", 0, 0, 1},
        {"map/bg", "cl3.png", 0, 0, 1}, {"map/bg", "sun0.png", 0, 0, 1}, {"map/bg", "sun1.png", 0, 0, 1},
        {"map/bg", "wts.png", 24, 24, 2}, {"map/bg", "co.png", 64, 0, 1}, {"map/bg", "co2.png", 64, 0, 1},
        {"map/bg", "inWater.png", 24, 0, 1}, {"map/bg", "web.png", 0, 0, 1}, {"map/bg", "miniballoon.png", 0, 0, 1},
        {"map/bg", "a.png", 0, 21, 1}, {"map/bg", "b.png", 0, 0, 1}, {"map/bg", "bigballoon.png", 0, 0, 1},
        {"map/bg", "mocxich.png", 0, 0, 1}, {"gui/gui", "menubg.png", 32, 62, 1},
        // Theme strips: as wide as the tile the background steps by.
        {"", "map/bgItem/halongkaka.png", 128, 0, 1}, {"", "map/bgItem/canhdong.png", 64, 0, 1},
        {"", "map/bgItem/bang.png", 64, 0, 1}, {"", "map/bgItem/rungRam.png", 72, 0, 1},
        {"", "map/bgItem/back1.png", 226, 0, 1}, {"", "map/bgItem/back2.png", 241, 0, 1},
        {"", "map/bgItem/back3.png", 241, 0, 1}, {"", "map/bgItem/back4.png", 241, 0, 1},
        {"", "map/bgItem/back5.png", 225, 0, 1}, {"", "map/bgItem/back6.png", 238, 0, 1},
        {"", "map/bgItem/back7.png", 368, 0, 1}, {"", "map/bgItem/back8.png", 269, 0, 1},
        {"", "map/bgItem/back11.png", 225, 0, 1}, {"", "map/bgItem/back12.png", 238, 0, 1},
        {"", "map/bgItem/back14.png", 108, 0, 1}, {"", "map/bgItem/back15.png", 108, 0, 1},
        {"", "map/bgItem/rock_up.png", 176, 0, 1}, {"", "map/bgItem/map_spider_layout.png", 69, 0, 1},
        {"", "map/bgItem/rock_down.png", 144, 0, 1}, {"", "map/bgItem/bg-cloud.png", 128, 0, 1},
        {"", "map/bgItem/bg_cloud1.png", 128, 0, 1}, {"", "map/bgItem/back16.png", 241, 0, 1},
        {"", "map/bgItem/back17.png", 241, 0, 1},
    };
    for (const Picture& p : pictures) {
        // Adds the pack and file name to any failure below, which would otherwise not tell which
        // row it came from.
        SCOPED_TRACE(std::string(p.pack) + " " + p.name);
        std::vector<uint8_t> bytes;
        // Loose files are read straight from disk. A missing one gives no exception here, just an
        // empty buffer that the check after the branches catches.
        if (*p.pack == '\0') {
            std::ifstream f(root / "res" / p.name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(f), {});
        } else {
            // The path carries no file extension. The pack is opened again for each row, so no
            // state passes from one picture to the next.
            FilePack pack("res/" + std::string(p.pack));
            ASSERT_TRUE(pack.isLoaded());
            bytes = pack.loadFile(p.name);
        }
        // Stops before decoding, so a missing picture is reported as missing and not as a broken
        // PNG.
        ASSERT_FALSE(bytes.empty());
        const gdx::Pixmap picture = gdx::Pixmap::decodePng(bytes);
        if (p.width > 0) {
            // The whole picture must be one frame wide, since frames are stacked downwards and
            // never side by side.
            EXPECT_EQ(picture.getWidth(), p.width);
        }
        if (p.frameHeight > 0) {
            // A remainder would mean a cut frame or a wrong frame height. For mua.png, 7 high with
            // two frames, a height of 14 passes, 15 fails here and 7 fails the count below.
            EXPECT_EQ(picture.getHeight() % p.frameHeight, 0);
            EXPECT_GE(picture.getHeight() / p.frameHeight, p.minFrames);
        }
    }
    // The file access object is local to this test, so the global pointer is cleared once the
    // table is done.
    gdx::Gdx::files = nullptr;
}

}  // namespace
