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
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "model/Font.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 340;   // logical pixels
constexpr int kHeight = 200;
constexpr uint32_t kBackground = 0x2A5C9AFF;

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
    gdx::OrthographicCamera camera;
    camera.setToOrtho(true, float(kWidth * kZoom), float(kHeight * kZoom));
    gdx::SpriteBatch batch;
    mGraphics g(batch);

    const std::vector<Sample> lines = samples();
    auto paint = [&] {
        gdx::gl::glClearColor(float(0x2A) / 255, float(0x5C) / 255, float(0x9A) / 255, 1);
        gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
        batch.setProjectionMatrix(camera.combined);
        g.begin();
        int y = 2;
        for (const Sample& s : lines) {
            s.font->drawString(g, s.text, 2, y, Font::LEFT);
            y += s.font->getHeight() + 3;
        }
        g.end();
    };
    // The first draw starts the strip loads; they arrive before the next frame. Frames run until
    // they have (the backend's first step may only create the application).
    for (int i = 0; i < 5 && Font::blackF.imgFont == nullptr; ++i) screen.frame(paint);
    gdx::Pixmap shot;
    screen.frame([&] {
        paint();
        shot = screen.capture();
    });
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
