// Draws a sample line in each of the twelve shared fonts through the real drawing path (strips
// loaded from the generated resources, glyph regions through mGraphics at zoom 2, the headless
// backend's software renderer), saves the frame as <build>/font-screenshot.png for a look by eye,
// and checks that every glyph of every sample left ink inside its own advance.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CLib/mGraphics.h"
#include "app/GameMidlet.h"
#include "gdx/Pixmap.h"
#include "model/Font.h"
#include "model/FontTables.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 340;   // logical pixels
constexpr int kHeight = 200;
constexpr int32_t kGround = 0x2A5C9A;
constexpr uint32_t kBackground = uint32_t(kGround) << 8 | 0xFF;

struct Sample {
    Font* font;
    std::string text;
};

std::vector<Sample> samples() {
    const std::string family = "Chào bạn! đấu 1234 xu, LMAX Đ";
    return {
        {&Font::normalFont, family},
        {&Font::normalYFont, family + " @"},
        {&Font::normalGFont, "Chào bạn! LỰC MAX ĐẤU Ệ Ỹ"},
        {&Font::normalRFont, family},
        {&Font::borderFont, family},
        {&Font::bigFont, "LỰC MAX 12:30 ĐÃ XONG!"},
        {&Font::numberFont, "0123456789+-$"},
        {&Font::smallFontRed, "0123456789+-%$:ABCXYZ"},
        {&Font::smallFontYellow, "0123456789+-%$:ABCXYZ"},
        {&Font::smallFont, "Version 2.0 (quick fox jumps)"},
        {&Font::arialFont, "Chào bạn! trận đấu 99, ỹ"},
        {&Font::blackF, "Chào bạn! trận đấu 99, ỹ"},
    };
}

fs::path screenshotPath() {
    const char* res = std::getenv("VK2_RES_DIR");
    const fs::path dir = res != nullptr && *res != '\0' ? fs::path(res).parent_path() : fs::current_path();
    return dir / "font-screenshot.png";
}

}  // namespace

TEST(FontScreenshotTest, EveryGlyphOfEachSampleShows) {
    Font::reset();
    mGraphics::reset();
    mGraphics::zoomLevel = kZoom;
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // as the launcher sets it: resources are internal
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    vk2test::CanvasShot shots(screen, kWidth, kHeight, kZoom);

    const std::vector<Sample> lines = samples();
    const vk2test::CanvasShot::Scene paint = [&](mGraphics& g) {
        int y = 2;
        for (const Sample& s : lines) {
            s.font->drawString(g, s.text, 2, y, Font::LEFT);
            y += s.font->getHeight() + 3;
        }
    };
    // The first draw starts the strip loads; they arrive before the next frame. Frames run until
    // they have (the backend's first step may only create the application).
    for (int i = 0; i < 5 && Font::blackF.imgFont == nullptr; ++i) shots.frame(paint, kGround);
    const gdx::Pixmap shot = shots.capture(paint, kGround);
    shot.writePng(screenshotPath());

    int y = 2;
    for (const Sample& s : lines) {
        const Font& f = *s.font;
        ASSERT_NE(f.imgFont, nullptr) << f.nameFont;
        int pen = 2;
        // Walk the sample the way drawString does and look inside each glyph's own advance.
        std::u32string text;
        for (size_t i = 0; i < s.text.size();) {
            const auto b = static_cast<unsigned char>(s.text[i]);
            const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
            char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
            for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s.text[i + k]) & 0x3F);
            text.push_back(cp);
            i += size_t(n);
        }
        for (char32_t c : text) {
            const int glyph = f.glyphOf(c);
            const int visible = f.advanceOf(glyph) + std::min(0, f.charSpace);
            if (c != U' ') {
                ASSERT_NE(f.charList[size_t(glyph)], U' ') << f.nameFont << ": sample character missing from the list";
                bool ink = false;
                for (int yy = y * kZoom; yy < (y + f.charHeight) * kZoom && !ink; ++yy)
                    for (int xx = pen * kZoom; xx < (pen + visible) * kZoom && !ink; ++xx)
                        ink = shot.getPixel(xx, yy) != kBackground;
                EXPECT_TRUE(ink) << f.nameFont << ": glyph " << glyph << " at x " << pen << " is empty";
            }
            pen += f.advanceOf(glyph) + f.charSpace;
        }
        EXPECT_LE(pen, kWidth) << f.nameFont << ": sample wider than the screen";
        y += f.getHeight() + 3;
    }
    mGraphics::reset();
    Font::reset();
}

namespace {

// The characters a chart shows for a font: its Vietnamese letters (every tone mark of every vowel)
// and its digits, or its whole list when it holds no Vietnamese.
std::u32string chartOf(const Font& f) {
    std::u32string out;
    for (char32_t c : f.charList)
        if (c >= 0xC0 || (c >= U'0' && c <= U'9')) out.push_back(c);
    bool vietnamese = false;
    for (char32_t c : out) vietnamese = vietnamese || c >= 0xC0;
    if (!vietnamese) {
        out.clear();
        for (char32_t c : f.charList)
            if (c != U' ') out.push_back(c);
    }
    return out;
}

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

// Every Vietnamese letter with every tone mark, and the digits, in each of the twelve fonts, at
// zoom 1 and 2, through the real drawing path; saved as <build>/font-chart-z1.png and -z2.png
// for a look by eye. Each character stands one pixel apart from the next, on a mid-blue ground on
// the left half and a pale one on the right, so both kinds of background are seen.
TEST(FontScreenshotTest, ChartOfEveryVietnameseLetterInEveryFont) {
    Font* fonts[] = {&Font::normalFont, &Font::normalYFont, &Font::normalGFont,     &Font::normalRFont,
                     &Font::borderFont, &Font::bigFont,     &Font::numberFont,      &Font::smallFontRed,
                     &Font::smallFontYellow, &Font::smallFont, &Font::arialFont,    &Font::blackF};
    constexpr int kChartWidth = 520;
    for (const int zoom : {1, 2}) {
        Font::reset();
        mGraphics::reset();
        mGraphics::zoomLevel = zoom;
        GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
        // Lay the chart out once to learn its height: each font's characters wrap at the width.
        struct Placed {
            Font* font;
            std::string text;
            int x, y;
        };
        std::vector<Placed> glyphs;
        int y = 2;
        for (Font* f : fonts) {
            int x = 2;
            glyphs.push_back({&Font::smallFont, f->nameFont, x, y});
            y += Font::smallFont.getHeight() + 1;
            for (char32_t c : chartOf(*f)) {
                const std::string t = utf8(c);
                const int w = f->getWidth(t) + std::max(0, int(f->charSpace)) + 2;
                if (x + w > kChartWidth - 2) {
                    x = 2;
                    y += f->getHeight() + 2;
                }
                glyphs.push_back({f, t, x, y});
                x += w;
            }
            y += f->getHeight() + 6;
        }
        const int height = y;
        vk2test::HeadlessFixture screen(kChartWidth * zoom, height * zoom);
        vk2test::CanvasShot shots(screen, kChartWidth, height, zoom);
        const vk2test::CanvasShot::Scene paint = [&](mGraphics& g) {
            g.setColor(0xC5D6EE);
            g.fillRect(kChartWidth / 2, 0, kChartWidth / 2, height, false);
            for (const Placed& p : glyphs) p.font->drawString(g, p.text, p.x, p.y, Font::LEFT);
        };
        for (int i = 0; i < 5 && Font::blackF.imgFont == nullptr; ++i) shots.frame(paint, kGround);
        const gdx::Pixmap shot = shots.capture(paint, kGround);
        const fs::path file = screenshotPath().replace_filename("font-chart-z" + std::to_string(zoom) + ".png");
        shot.writePng(file);

        // Every character left ink in its cell (the ground is one of the two plain colours there).
        for (const Placed& p : glyphs) {
            ASSERT_NE(p.font->imgFont, nullptr) << p.font->nameFont;
            bool ink = false;
            for (int yy = p.y * zoom; yy < (p.y + p.font->getHeight()) * zoom && !ink; ++yy)
                for (int xx = p.x * zoom; xx < (p.x + p.font->getWidth(p.text)) * zoom && !ink; ++xx) {
                    const uint32_t c = shot.getPixel(xx, yy);
                    ink = c != kBackground && c != 0xC5D6EEFF;
                }
            EXPECT_TRUE(ink) << p.font->nameFont << " \"" << p.text << "\" at zoom " << zoom;
        }
    }
    mGraphics::reset();
    Font::reset();
}
