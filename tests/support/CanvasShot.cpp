#include "support/CanvasShot.h"

#include <cstdlib>

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "gdx/Gl.h"

namespace vk2test {

CanvasShot::CanvasShot(HeadlessFixture& screen, int width, int height, int zoom) : screen_(screen) {
    camera_.setToOrtho(true, float(width * zoom), float(height * zoom));
}

void CanvasShot::paint(CCanvas& canvas) {
    gdx::gl::glClearColor(0, 0, 0, 1);
    gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
    batch_.setProjectionMatrix(camera_.combined);
    mGraphics g(batch_);
    g.begin();
    canvas.paint(g);
    g.end();
}

gdx::Pixmap CanvasShot::take(CCanvas& canvas, int warmup) {
    for (int i = 0; i < warmup; ++i) screen_.frame([&] { paint(canvas); });
    gdx::Pixmap shot;
    screen_.frame([&] {
        paint(canvas);
        shot = screen_.capture();
    });
    return shot;
}

std::filesystem::path CanvasShot::buildTreeFile(const std::string& name) {
    const char* res = std::getenv("VK2_RES_DIR");
    const std::filesystem::path dir =
        res != nullptr && *res != '\0' ? std::filesystem::path(res).parent_path() : std::filesystem::current_path();
    return dir / name;
}

}  // namespace vk2test
