// Checks the resources the generator wrote into the build (the folder ctest passes as
// VK2_RES_DIR): every fixed-name file the client opens is there and decodes, the packs read back
// through the game's own reader, and each glyph strip agrees band by band with the width table the
// game measures with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gdx/Audio.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/Music.h"
#include "gdx/Pixmap.h"
#include "map/HoleMasks.h"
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

// The ten hole masks and the web tile of the pack "Hole", read as the terrain reads pixels (ARGB):
// a mask holds only the rim (opaque red), the cut (opaque black or 0x01000000) and values that
// leave the terrain alone; the cut lies inside the rim, so every hole gets its burnt edge.
TEST_F(ResourcesTest, HoleMasksAndTheWebTileFollowTheTerrainColourClasses) {
    FilePack holes("res/effect/Hole");
    const std::pair<int, int> sizes[HoleMasks::COUNT] = {{32, 26}, {22, 18}, {22, 18}, {36, 30}, {40, 34},
                                                         {46, 40}, {60, 30}, {44, 38}, {14, 12}, {55, 50}};
    auto argb = [](const gdx::Pixmap& p, int x, int y) {
        const uint32_t v = p.getPixel(x, y);
        return (v & 0xFF) << 24 | v >> 8;
    };
    for (int32_t k = 0; k < HoleMasks::COUNT; ++k) {
        SCOPED_TRACE(HoleMasks::fileName(k));
        const gdx::Pixmap p = gdx::Pixmap::decodePng(holes.loadFile(HoleMasks::fileName(k)));
        ASSERT_EQ(p.getWidth(), sizes[k].first);
        ASSERT_EQ(p.getHeight(), sizes[k].second);
        int rim = 0, cut = 0;
        for (int y = 0; y < p.getHeight(); ++y) {
            for (int x = 0; x < p.getWidth(); ++x) {
                const uint32_t v = argb(p, x, y);
                const bool isCut = v == HoleMasks::CUT || v == HoleMasks::CUT_FAINT;
                rim += v == HoleMasks::RIM;
                cut += isCut;
                // Anything else must leave the terrain alone: no partly transparent red or black.
                if (v != HoleMasks::RIM && !isCut) {
                    EXPECT_EQ(v >> 24, 0u) << x << "," << y;
                }
                // A cut pixel never lies on the mask's border, and has the rim or cut around it.
                if (isCut) {
                    ASSERT_TRUE(x > 0 && y > 0 && x < p.getWidth() - 1 && y < p.getHeight() - 1) << x << "," << y;
                    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                        const uint32_t n = argb(p, x + dx, y + dy);
                        EXPECT_TRUE(n == HoleMasks::RIM || n == HoleMasks::CUT || n == HoleMasks::CUT_FAINT)
                            << x << "," << y;
                    }
                }
            }
        }
        EXPECT_GT(cut, 0);
        EXPECT_GT(rim, 0);
        // The centre, where the explosion is, is cut.
        const uint32_t centre = argb(p, p.getWidth() / 2, p.getHeight() / 2);
        EXPECT_TRUE(centre == HoleMasks::CUT || centre == HoleMasks::CUT_FAINT);
    }

    // The web tile is terrain: 40 x 40, its silk opaque land and the rest clear, none of it in a
    // mask colour.
    const gdx::Pixmap web = gdx::Pixmap::decodePng(holes.loadFile(HoleMasks::WEB_FILE));
    ASSERT_EQ(web.getWidth(), 40);
    ASSERT_EQ(web.getHeight(), 40);
    int silk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint32_t v = argb(web, x, y);
            EXPECT_TRUE(v >> 24 == 0xFF || v >> 24 == 0) << x << "," << y;
            EXPECT_TRUE(v != HoleMasks::RIM && v != HoleMasks::CUT && v != HoleMasks::CUT_FAINT);
            silk += v >> 24 == 0xFF;
        }
    EXPECT_GT(silk, 100);
}

TEST_F(ResourcesTest, PacksReadBackWithTheirEntries) {
    for (const char* path : {"res/gui/gui", "res/effect/effect", "res/item/item", "res/map/bg", "res/effect/Hole"}) {
        FilePack pack(path);
        EXPECT_TRUE(pack.isLoaded()) << path;
    }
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
            // The digit font leaves its −3 spacing free; the others keep their ink inside the
            // advance, where an outlined face's right outline may stand on the advance itself: it is
            // the column the next glyph's left outline takes, so neighbours share it. A letter with
            // marks advances as its plain letter, and a tone beside a circumflex, a breve or a horn
            // may reach up to half the cell into the gap after it.
            const bool marked = f->charList[i] >= 0xC0 && f->charList[i] != U'Đ' && f->charList[i] != U'đ';
            const int limit = f->charSpace < -1 ? advance + f->charSpace + 1
                                                : advance + 1 + (marked ? (h + 1) / 2 : 0);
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

// The menu music the game opens at every start: a chain of whole MPEG-1 Layer III frames that
// SDL_mixer decodes (the tests run with SDL's dummy audio output).
TEST_F(ResourcesTest, MenuMusicIsAValidSilentMp3) {
    const std::vector<uint8_t> mp3 = readFile(res("music/0.mp3"));
    ASSERT_FALSE(mp3.empty());
    size_t frames = 0;
    for (size_t at = 0; at < mp3.size(); ++frames) {
        ASSERT_LE(at + 4, mp3.size()) << "a cut frame at " << at;
        EXPECT_EQ(mp3[at], 0xFF);
        EXPECT_EQ(mp3[at + 1] & 0xFE, 0xFA) << "MPEG-1 Layer III";
        const int bitrate = mp3[at + 2] >> 4;
        const int rate = (mp3[at + 2] >> 2) & 3;
        ASSERT_EQ(bitrate, 1);  // 32 kbit/s
        ASSERT_EQ(rate, 0);     // 44.1 kHz
        at += 144 * 32000 / 44100 + ((mp3[at + 2] >> 1) & 1);
        ASSERT_LE(at, mp3.size());
    }
    EXPECT_GE(frames, 10u);

    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a silent output is enough to decode with
    gdx::Audio audio;
    if (audio.isSilent()) GTEST_SKIP() << "no audio output to decode with";
    EXPECT_NO_THROW(audio.newMusic(gdx::Gdx::files->internal("res/music/0.mp3")));
}

// Every letter of a font (Latin, and Vietnamese with each tone mark), and every digit, is drawn by
// pixels of its own: no two letters and no two digits share a band's picture (compared within
// the advance, where the glyph is drawn). Every font that draws text holds every letter of the
// language in both cases, and a letter with marks advances as its plain letter does, so marks
// never push the next letter away; the label fonts hold the digits and the capitals, the digit
// font the digits; every font holds the space.
TEST_F(ResourcesTest, EveryLetterAndDigitOfEachFontIsDistinctWithItsPlainAdvance) {
    const std::u32string latin = U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::u32string vietnamese =
        U"áàảãạăắằẳẵặâấầẩẫậéèẻẽẹêếềểễệíìỉĩịóòỏõọôốồổỗộơớờởỡợúùủũụưứừửữựýỳỷỹỵđ"
        U"ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬÉÈẺẼẸÊẾỀỂỄỆÍÌỈĨỊÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢÚÙỦŨỤƯỨỪỬỮỰÝỲỶỸỴĐ";
    // Each marked vowel run of `vietnamese` and the plain letter it is built on.
    const std::pair<std::u32string, char32_t> families[] = {
        {U"áàảãạăắằẳẵặâấầẩẫậ", U'a'}, {U"éèẻẽẹêếềểễệ", U'e'}, {U"íìỉĩị", U'i'},
        {U"óòỏõọôốồổỗộơớờởỡợ", U'o'}, {U"úùủũụưứừửữự", U'u'}, {U"ýỳỷỹỵ", U'y'},
        {U"ÁÀẢÃẠĂẮẰẲẴẶÂẤẦẨẪẬ", U'A'}, {U"ÉÈẺẼẸÊẾỀỂỄỆ", U'E'}, {U"ÍÌỈĨỊ", U'I'},
        {U"ÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢ", U'O'}, {U"ÚÙỦŨỤƯỨỪỬỮỰ", U'U'}, {U"ÝỲỶỸỴ", U'Y'}};
    struct Case {
        const Font* font;
        std::u32string mustHold;
    };
    const std::u32string digits = U"0123456789";
    const std::u32string text = digits + latin + vietnamese;
    const std::u32string labels = digits + U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const Case cases[] = {{&Font::normalFont, text},     {&Font::normalYFont, text},     {&Font::normalGFont, text},
                          {&Font::normalRFont, text},    {&Font::borderFont, text},      {&Font::bigFont, text},
                          {&Font::numberFont, digits},   {&Font::smallFontRed, labels},  {&Font::smallFontYellow, labels},
                          {&Font::smallFont, text},      {&Font::arialFont, text},       {&Font::blackF, text}};
    auto isLetter = [](char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0xC0;
    };
    for (const Case& k : cases) {
        const Font* f = k.font;
        for (char32_t c : k.mustHold)
            EXPECT_NE(f->charList.find(c), std::u32string::npos) << f->nameFont << " lacks U+" << std::hex << uint32_t(c);
        // Every font holds the space, as a gap of its own (its band is blank: see above).
        const size_t space = f->charList.find(U' ');
        ASSERT_NE(space, std::u32string::npos) << f->nameFont << " lacks the space";
        EXPECT_GT(f->advanceOf(int32_t(space)), 0) << f->nameFont;
        for (const auto& [marked, plain] : families) {
            if (f->charList.find(plain) == std::u32string::npos) continue;
            for (char32_t c : marked) {
                if (f->charList.find(c) == std::u32string::npos) continue;
                EXPECT_EQ(f->advanceOf(f->glyphOf(c)), f->advanceOf(f->glyphOf(plain)))
                    << f->nameFont << ": U+" << std::hex << uint32_t(c) << " advances unlike " << char(plain);
            }
        }

        const gdx::Pixmap strip = gdx::Pixmap::fromFile(res("font/fontT/" + f->nameFont));
        ASSERT_GE(strip.getHeight(), int(f->charList.size()) * f->charHeight) << f->nameFont;
        std::map<std::vector<uint32_t>, char32_t> seenLetters, seenDigits;
        for (size_t i = 0; i < f->charList.size(); ++i) {
            const char32_t c = f->charList[i];
            const bool digit = c >= U'0' && c <= U'9';
            if (!digit && !isLetter(c)) continue;
            if (f->glyphOf(c) != int32_t(i)) continue;  // a repeated character draws its first glyph
            // The whole band: marks may reach past the advance, into the gap after the letter.
            std::vector<uint32_t> picture;
            for (int y = int(i) * f->charHeight; y < int(i + 1) * f->charHeight; ++y)
                for (int x = 0; x < strip.getWidth(); ++x) picture.push_back(strip.getPixel(x, y));
            auto& seen = digit ? seenDigits : seenLetters;
            const auto [it, fresh] = seen.emplace(std::move(picture), c);
            EXPECT_TRUE(fresh) << f->nameFont << ": U+" << std::hex << uint32_t(c) << " draws like U+"
                               << uint32_t(it->second);
        }
    }
}

// Capitals stand as tall as "H" in every font that holds them: none is shrunk into the look of a
// small letter (a face's "Q" whose tail finds no row below the baseline, in the 8-pixel labels).
TEST_F(ResourcesTest, CapitalsStandAsTallAsH) {
    const Font* fonts[] = {&Font::normalFont,      &Font::borderFont, &Font::bigFont,   &Font::smallFontRed,
                           &Font::smallFontYellow, &Font::smallFont,  &Font::arialFont, &Font::blackF};
    for (const Font* f : fonts) {
        const gdx::Pixmap strip = gdx::Pixmap::fromFile(res("font/fontT/" + f->nameFont));
        // The first and last rows of the glyph's band with any ink (its outline included).
        auto rows = [&](char32_t c) {
            const int band = f->glyphOf(c) * f->charHeight;
            int first = -1, last = -1;
            for (int y = 0; y < f->charHeight; ++y)
                for (int x = 0; x < strip.getWidth(); ++x)
                    if (opaqueAt(strip, x, band + y)) {
                        if (first < 0) first = y;
                        last = y;
                    }
            return std::pair{first, last};
        };
        const auto [top, bottom] = rows(U'H');
        for (char32_t c = U'A'; c <= U'Z'; ++c) {
            const auto [first, last] = rows(c);
            EXPECT_EQ(first, top) << f->nameFont << " " << char(c);
            EXPECT_GE(last, bottom) << f->nameFont << " " << char(c);
        }
    }
}
