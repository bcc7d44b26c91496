#pragma once
// The screen tests' screenshots of the canvas: the canvas runs some logic steps, then its frame
// (a logical screen of width × height at a zoom) is taken and saved in the build tree under a
// name; pixels are read back in logical units. Test thread.

#include <cstdint>
#include <string>

#include "coreLG/CCanvas.h"
#include "gdx/Pixmap.h"
#include "support/CanvasShot.h"
#include "support/HeadlessFixture.h"
#include "support/PixelColour.h"

namespace vk2test {

class ScreenCamera {
public:
    ScreenCamera(HeadlessFixture& screen, int width, int height, int zoom)
        : screen_(screen), width_(width), height_(height), zoom_(zoom) {}

    // `steps` logic steps of the canvas (its update() before each main loop when `update`), then
    // the frame, saved as `name`.
    gdx::Pixmap shoot(CCanvas& canvas, const std::string& name, int steps, bool update = false) const {
        for (int i = 0; i < steps; ++i) {
            if (update) canvas.update();
            canvas.mainLoop();
        }
        gdx::Pixmap shot = CanvasShot(screen_, width_, height_, zoom_).take(canvas);
        shot.writePng(CanvasShot::buildTreeFile(name));
        return shot;
    }
    // A logical coordinate in the shot's pixels.
    int at(int logical) const { return logical * zoom_; }
    // Whether the logical pixel (x, y) of `shot` is `rgb` (0xRRGGBB) as drawn.
    bool near(const gdx::Pixmap& shot, int x, int y, uint32_t rgb) const {
        return nearColour(shot.getPixel(at(x), at(y)) >> 8, rgb);
    }

private:
    HeadlessFixture& screen_;
    int width_, height_, zoom_;
};

}  // namespace vk2test
