// A screen with its soft keys, a focused text field, an open message dialog and the command menu,
// drawn through the canvas at zoom 2 on the headless backend. The frame is saved as
// <build>/toolkit-screenshot.png for a look by eye; a few pixels are checked: the command bar, the
// dialog's frame and the field's caret.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameMidlet.h"
#include "gdx/Gl.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "model/Font.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "screen/UiTestCanvas.h"
#include "support/GoldenImage.h"
#include "support/HeadlessFixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kZoom = 2;
constexpr int kWidth = 360;
constexpr int kHeight = 640;

fs::path screenshotPath() {
    const char* res = std::getenv("VK2_RES_DIR");
    const fs::path dir = res != nullptr && *res != '\0' ? fs::path(res).parent_path() : fs::current_path();
    return dir / "toolkit-screenshot.png";
}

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

TEST(ToolkitScreenshotTest, SoftKeysDialogMenuAndFieldAtZoomTwo) {
    Font::reset();
    mGraphics::reset();
    GameMidlet::DEVICE = GameMidlet::DEVICE_IOS;  // resources are internal, as the launcher sets it
    vk2test::HeadlessFixture screen(kWidth * kZoom, kHeight * kZoom);
    vk2test::UiTestCanvas ui(kWidth, kHeight);
    mGraphics::zoomLevel = kZoom;

    auto sample = std::make_shared<SampleScreen>();
    sample->left = std::make_shared<Command>("Menu", nullptr);
    sample->center = std::make_shared<Command>("Chọn", nullptr);
    sample->right = std::make_shared<Command>("Thoát", nullptr);
    sample->show();
    CCanvas::startOKDlg("Chào mừng đến với đấu trường!");
    CCanvas::menu->startAt({ui.command("Trang bị"), ui.command("Cửa hàng"), ui.command("Bạn bè")}, 0);
    ui.canvas->mainLoop();

    gdx::OrthographicCamera camera;
    camera.setToOrtho(true, float(kWidth * kZoom), float(kHeight * kZoom));
    gdx::SpriteBatch batch;
    mGraphics g(batch);
    auto paint = [&] {
        gdx::gl::glClearColor(0, 0, 0, 1);
        gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
        batch.setProjectionMatrix(camera.combined);
        g.begin();
        ui.canvas->paint(g);
        g.end();
    };
    // The first frames start the image and font loads; they arrive before the following frame.
    for (int i = 0; i < 4; ++i) screen.frame(paint);
    gdx::Pixmap shot;
    screen.frame([&] {
        paint();
        shot = screen.capture();
    });
    shot.writePng(screenshotPath());

    const vk2test::Legend legend{{'b', drawn(0xC5D6EE)},
                                 {'d', drawn(0x303030)},
                                 {'w', drawn(0xFFFFFF)},
                                 {'e', drawn(0x6288BB)},
                                 {'f', drawn(0x3F6C9B)}};
    auto at = [](int logical) { return logical * kZoom; };
    // Command bar at the right (the menu's frame covers its left end): the dark line at the top of
    // the bar, the white one below it, then the bar's fill.
    EXPECT_TRUE(
        vk2test::matchesPixels(shot, at(300), at(605), {"dd", "dd", "ww", "ww", "bb", "bb"}, legend, 2));
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(300), at(630), {"bb", "bb"}, legend, 2));
    // The dialog's frame (one line: box 8, 528, 344 x 69): inside its top edge and its right edge.
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(300), at(530), {"ee", "ee"}, legend, 2));
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(348), at(560), {"ee", "ee"}, legend, 2));
    // The caret: a white bar one logical pixel wide right after the text, on the focus fill.
    const TField& f = *sample->field;
    const int32_t caretX = f.x + 4 + TField::curFont->getWidth("Vk2");
    const int32_t caretMid = f.y + (f.height - TField::CARET_HEIGHT) / 2 - 1 + TField::CARET_HEIGHT / 2;
    EXPECT_TRUE(vk2test::matchesPixels(shot, at(caretX), at(caretMid), {"wwff"}, legend, 2))
        << "screenshot: " << screenshotPath();
}

}  // namespace
