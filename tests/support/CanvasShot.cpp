/*
 * Draws a scene into the headless back buffer through one camera and sprite batch kept for the
 * object's life. take() goes through frame() and capture(), which both run paint() inside the
 * fixture's frame.
 */
#include "support/CanvasShot.h"

#include <cstdlib>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Gl.h"

namespace vk2test {

CanvasShot::CanvasShot(HeadlessFixture& screen, int width, int height, int zoom) : screen_(screen) {
    // True puts y = 0 at the top; the view spans device pixels, so 360 by 640 at zoom 2 gives 720
    // by 1280.
    camera_.setToOrtho(true, float(width * zoom), float(height * zoom));
}

void CanvasShot::paint(const Scene& draw, int32_t background) {
    // Shift 16 on 0x3A7AB8 yields 0x3A, 58 / 255, about 0.23.
    const auto channel = [background](int shift) { return float((background >> shift) & 0xFF) / 255.0f; };
    gdx::gl::glClearColor(channel(16), channel(8), channel(0), 1);
    gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
    batch_.setProjectionMatrix(camera_.combined);
    mGraphics g(batch_);
    g.begin();
    draw(g);
    g.end();
}

void CanvasShot::frame(const Scene& draw, int32_t background) {
    screen_.frame([&] { paint(draw, background); });
}

gdx::Pixmap CanvasShot::capture(const Scene& draw, int32_t background) {
    gdx::Pixmap shot;
    screen_.frame([&] {
        paint(draw, background);
        // Read only after paint() has ended the drawing, still within the same frame.
        shot = screen_.capture();
    });
    return shot;
}

gdx::Pixmap CanvasShot::take(CCanvas& canvas, int warmup) {
    const Scene draw = [&canvas](mGraphics& g) { canvas.paint(g); };
    // Only paint() runs here, without update(); zero warmup captures the first frame.
    for (int i = 0; i < warmup; ++i) frame(draw);
    return capture(draw);
}

std::filesystem::path CanvasShot::buildTreeFile(const std::string& name) {
    const char* res = std::getenv("VK2_RES_DIR");
    const std::filesystem::path dir =
        res != nullptr && *res != '\0' ? std::filesystem::path(res).parent_path() : std::filesystem::current_path();
    return dir / name;
}

}  // namespace vk2test
