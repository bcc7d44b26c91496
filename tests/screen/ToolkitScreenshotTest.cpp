// A screen with its soft keys, a focused text field, an open message dialog and the command menu,
// drawn through the canvas at zoom 2 on the headless backend. The frame is saved as
// <build>/toolkit-screenshot.png for a look by eye; a few pixels are checked: the command bar, the
// dialog's frame, the texts drawn in the player's fonts and the field's caret.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameMidlet.h"
#include "gdx/Pixmap.h"
#include "model/Font.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "screen/UiTestCanvas.h"
#include "support/CanvasShot.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// A screen with a background, a focused name field and its three soft keys.
class SampleScreen : public CScreen {
public:
    SampleScreen() {
        field = std::make_shared<TField>();
        field->x = 20;
        field->y = 100;
        field->width = 200;
        field->height = CScreen::ITEM_HEIGHT + 2;
        field->setisFocus(true);
        field->setText("Vk2");
    }
    void paint(mGraphics& g) override {
        paintDefaultBg(g);
        field->paint(g);
        CScreen::paint(g);
    }
    std::shared_ptr<TField> field;
};

// The colour the drawing object gives 0xRRGGBB (components scaled by 1/256), opaque.
uint32_t drawn(uint32_t rgb) {
    auto c = [](uint32_t v) { return static_cast<uint32_t>(static_cast<float>(v) / 256.0f * 255.0f + 0.5f); };
    return c((rgb >> 16) & 0xFF) << 24 | c((rgb >> 8) & 0xFF) << 16 | c(rgb & 0xFF) << 8 | 0xFF;
}

// Colours of the font images themselves: the glyphs' outline, the white and the yellow fills.
constexpr uint32_t kGlyphOutline = 0x10203AFF;
constexpr uint32_t kGlyphWhite = 0xFFFFFFFF;
constexpr uint32_t kGlyphYellow = 0xFFDB49FF;

// Device pixels of `rgba` in the logical box (x, y, w, h).
int countOf(const gdx::Pixmap& shot, int x, int y, int w, int h, uint32_t rgba) {
    int n = 0;
    for (int py = y * kZoom; py < (y + h) * kZoom; ++py)
        for (int px = x * kZoom; px < (x + w) * kZoom; ++px) n += vk2test::sameColor(shot.getPixel(px, py), rgba, 2);
    return n;
}

TEST(ToolkitScreenshotTest, SoftKeysDialogMenuAndFieldAtZoomTwo) {
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    vk2test::UiTestCanvas ui(kWidth, kHeight);
    // After the canvas's reset of every static: resources are internal, as the launcher sets it, so
    // the fonts a player sees load.
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;
    Font::reset();
    mGraphics::reset();
    mGraphics::zoomLevel = kZoom;

    auto sample = std::make_shared<SampleScreen>();
    sample->left = std::make_shared<Command>("Menu", nullptr);
    sample->center = std::make_shared<Command>("Chọn", nullptr);
    sample->right = std::make_shared<Command>("Thoát", nullptr);
    sample->show();
    CCanvas::startOKDlg("Chào mừng đến với đấu trường!");
    CCanvas::menu->startAt({ui.command("Trang bị"), ui.command("Cửa hàng"), ui.command("Bạn bè")}, 0);
    ui.canvas->mainLoop();

    const gdx::Pixmap shot = vk2test::CanvasShot(screen, kWidth, kHeight, kZoom).take(*ui.canvas);
    const auto path = vk2test::CanvasShot::buildTreeFile("toolkit-screenshot.png");
    shot.writePng(path);

    const vk2test::Legend legend{{'b', drawn(0xC5D6EE)},
                                 {'d', drawn(0x303030)},
                                 {'w', drawn(0xFFFFFF)},
                                 {'e', drawn(0x6288BB)},
                                 {'f', drawn(0x3F6C9B)},
                                 {'o', kGlyphOutline}};
    auto at = [](int logical) { return logical * kZoom; };
    // Command bar at the right (the menu's frame covers its left end): the dark line at the top of
    // the bar, the white one below it, then the bar's fill.
    EXPECT_TRUE(
        vk2test::matchesPixels(shot, at(300), at(605), {"dd", "dd", "ww", "ww", "bb", "bb"}, legend, 2));
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(300), at(630), {"bb", "bb"}, legend, 2));
    // The dialog's frame (one line: box 8, 528, 344 x 69): inside its top edge and its right edge.
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(300), at(530), {"ee", "ee"}, legend, 2));
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(348), at(560), {"ee", "ee"}, legend, 2));
    // The texts are drawn with the fonts: the field's in yellow, the dialog's and the menu's in
    // white, each glyph outlined.
    const TField& f = *sample->field;
    EXPECT_GT(countOf(shot, f.x, f.y, f.width, f.height, kGlyphYellow), 100);
    EXPECT_GT(countOf(shot, f.x, f.y, f.width, f.height, kGlyphOutline), 300);
    EXPECT_GT(countOf(shot, 112, 540, 230, 40, kGlyphWhite), 800) << "dialog";
    EXPECT_GT(countOf(shot, 8, 515, 100, 90, kGlyphWhite), 800) << "menu";
    // The caret: a white bar one logical pixel wide right after the text, over the last glyph's
    // outline, then the focus fill.
    const int32_t caretX = f.x + 4 + TField::curFont->getWidth("Vk2");
    const int32_t caretMid = f.y + (f.height - TField::CARET_HEIGHT) / 2 - 1 + TField::CARET_HEIGHT / 2;
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(caretX), at(caretMid), {"wwooff"}, legend, 2))
        << "screenshot: " << path;
}

}  // namespace
