// Checks the resources the generator wrote into the build (the folder ctest passes as
// VK2_RES_DIR): every fixed-name file the client opens is there and decodes, the packs read back
// through the game's own reader, and each glyph strip agrees band by band with the width table the
// game measures with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/Pixmap.h"
#include "model/FilePack.h"
#include "model/Font.h"

namespace fs = std::filesystem;

namespace {

fs::path resourceRoot() {
    const char* env = std::getenv("VK2_RES_DIR");
    return env != nullptr && *env != '\0' ? fs::path(env) : fs::path(VK2_DEFAULT_RES_DIR);
}

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

bool opaqueAt(const gdx::Pixmap& p, int x, int y) { return (p.getPixel(x, y) & 0xFF) != 0; }

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = resourceRoot();
        files_ = std::make_unique<gdx::Files>(root_, root_ / "local-unused", root_ / "external-unused");
        gdx::Gdx::files = files_.get();
    }
    void TearDown() override { gdx::Gdx::files = nullptr; }

    fs::path res(const std::string& path) const { return root_ / "res" / path; }

    fs::path root_;
    std::unique_ptr<gdx::Files> files_;
};

}  // namespace

TEST_F(ResourcesTest, FixedNameImagesDecode) {
    struct Case {
        const char* path;
        int width;  // 0: any size
        int height;
    };
    const Case cases[] = {
        {"map/tab_1.png", 23, 0}, {"map/tab_2.png", 32, 0},  {"map/tab_3.png", 33, 0}, {"map/tab_4.png", 23, 0},
        {"map/tab_5.png", 23, 0}, {"map/corner.png", 14, 14}, {"cup.png", 0, 0},        {"x.png", 0, 0},
        {"v.png", 0, 0},          {"iconmenu.png", 0, 0},     {"iconcam.png", 0, 0},    {"er.png", 0, 0},
        {"gui/nothing.png", 0, 0},
    };
    for (const Case& c : cases) {
        const gdx::Pixmap p = gdx::Pixmap::fromFile(res(c.path));
        EXPECT_FALSE(p.empty()) << c.path;
        if (c.width != 0) {
            EXPECT_EQ(p.getWidth(), c.width) << c.path;
        }
        if (c.height != 0) {
            EXPECT_EQ(p.getHeight(), c.height) << c.path;
        }
    }
}

// The seven equipment icon strips: 16 pixels wide, 64 icons of 16 x 16 stacked, every cell drawn
// so any icon number of the catalogue shows something.
TEST_F(ResourcesTest, EquipmentIconStripsHoldSixtyFourDrawnIcons) {
    for (int strip = 1; strip <= 7; ++strip) {
        const std::string path = "equip/0" + std::to_string(strip) + ".png";
        const gdx::Pixmap p = gdx::Pixmap::fromFile(res(path));
        ASSERT_FALSE(p.empty()) << path;
        ASSERT_EQ(p.getWidth(), 16) << path;
        ASSERT_EQ(p.getHeight(), 64 * 16) << path;
        for (int icon = 0; icon < 64; ++icon) {
            int drawn = 0;
            for (int y = icon * 16; y < (icon + 1) * 16; ++y)
                for (int x = 0; x < 16; ++x) drawn += opaqueAt(p, x, y) ? 1 : 0;
            EXPECT_GT(drawn, 16 * 16 / 8) << path << " icon " << icon;
        }
    }
}

TEST_F(ResourcesTest, PacksReadBackWithTheirEntries) {
    for (const char* path : {"res/gui/gui", "res/effect/effect", "res/item/item", "res/map/bg", "res/effect/Hole"}) {
        FilePack pack(path);
        EXPECT_TRUE(pack.isLoaded()) << path;
    }

    // The hole masks: a hole is as large as its mask; red marks the rim, black the cut.
    FilePack holes("res/effect/Hole");
    const std::pair<const char*, std::pair<int, int>> masks[] = {
        {"h32x26.png", {32, 26}}, {"smallhole.png", {0, 0}}, {"h36x30.png", {36, 30}}, {"rocket.png", {0, 0}},
        {"rangehole.png", {0, 0}}, {"hrangcua.png", {0, 0}}, {"hgrenade.png", {0, 0}}, {"h14x12.png", {14, 12}},
        {"h55x50.png", {55, 50}},
    };
    for (const auto& [name, size] : masks) {
        const gdx::Pixmap p = gdx::Pixmap::decodePng(holes.loadFile(name));
        if (size.first != 0) {
            EXPECT_EQ(p.getWidth(), size.first) << name;
            EXPECT_EQ(p.getHeight(), size.second) << name;
        }
        bool cut = false;
        for (int y = 0; y < p.getHeight(); ++y)
            for (int x = 0; x < p.getWidth(); ++x) {
                const uint32_t px = p.getPixel(x, y);
                EXPECT_TRUE(px == 0xFF0000FFu || px == 0x000000FFu || (px & 0xFF) == 0) << name << " " << x << "," << y;
                cut = cut || px == 0x000000FFu;
            }
        EXPECT_TRUE(cut) << name;
    }
    EXPECT_NO_THROW(holes.loadFile("mangnhen.png"));
}

TEST_F(ResourcesTest, GlyphStripsAgreeWithTheWidthTables) {
    const Font* fonts[] = {&Font::normalFont, &Font::normalYFont,    &Font::normalGFont, &Font::normalRFont,
                           &Font::borderFont, &Font::bigFont,        &Font::numberFont,  &Font::smallFontRed,
                           &Font::smallFontYellow, &Font::smallFont, &Font::arialFont,   &Font::blackF};
    for (const Font* f : fonts) {
        const gdx::Pixmap strip = gdx::Pixmap::fromFile(res("font/fontT/" + f->nameFont));
        const int h = f->charHeight;
        ASSERT_GE(strip.getHeight(), int(f->charList.size()) * h) << f->nameFont;
        for (size_t i = 0; i < f->charList.size(); ++i) {
            const int advance = f->advanceOf(int32_t(i));
            // The digit font leaves its −3 spacing free; the others keep their ink inside the advance.
            const int limit = f->charSpace < -1 ? advance + f->charSpace : advance;
            bool ink = false;
            for (int y = int(i) * h; y < int(i + 1) * h; ++y)
                for (int x = 0; x < strip.getWidth(); ++x) {
                    if (!opaqueAt(strip, x, y)) continue;
                    ink = true;
                    EXPECT_LT(x, limit) << f->nameFont << " glyph " << i;
                }
            // Every character but the space has a visible glyph, Vietnamese letters included.
            EXPECT_EQ(ink, f->charList[i] != U' ') << f->nameFont << " glyph " << i;
        }
    }
}

TEST_F(ResourcesTest, SoundsAndProviderNumber) {
    for (const char* name : {"sound/0.wav", "sound/1.wav", "sound/2.wav"}) {
        const std::vector<uint8_t> wav = readFile(res(name));
        ASSERT_GT(wav.size(), 44u + 1000u) << name;
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE") << name;
    }
    std::ifstream provider(res("provider.txt"));
    int value = 1000;
    provider >> value;
    EXPECT_GE(value, -128);
    EXPECT_LE(value, 127);
}
