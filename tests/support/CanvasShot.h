#pragma once
// Draws the canvas (its screen, dialog, menu and popups) into a headless back buffer as a frame of
// the running client does, at a zoom, and captures the result for a screenshot test. A test that
// draws a scene of its own (combatants on a strip of ground, say) hands its drawing instead.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "support/HeadlessFixture.h"

class CCanvas;
class mGraphics;

namespace vk2test {

class CanvasShot {
public:
    // `screen` is width × zoom by height × zoom device pixels.
    CanvasShot(HeadlessFixture& screen, int width, int height, int zoom);

    // Paints `warmup` frames (the image and font loads they start land between frames), then one
    // more, whose back buffer is returned.
    gdx::Pixmap take(CCanvas& canvas, int warmup = 4);

    // One frame of a test's own scene: the back buffer is cleared to `background` (0xRRGGBB) and
    // `draw` paints between the drawing object's begin and end. capture() returns that frame.
    using Scene = std::function<void(mGraphics& g)>;
    void frame(const Scene& draw, int32_t background = 0);
    gdx::Pixmap capture(const Scene& draw, int32_t background = 0);

    // Where a screenshot named `name` goes: the build tree (beside the resource folder
    // VK2_RES_DIR), else the current folder.
    static std::filesystem::path buildTreeFile(const std::string& name);

private:
    void paint(const Scene& draw, int32_t background);

    HeadlessFixture& screen_;
    gdx::OrthographicCamera camera_;
    gdx::SpriteBatch batch_;
};

}  // namespace vk2test
