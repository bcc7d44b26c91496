#pragma once
// Draws the canvas (its screen, dialog, menu and popups) into a headless back buffer as a frame of
// the running client does, at a zoom, and captures the result for a screenshot test.

#include <filesystem>
#include <string>

#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/SpriteBatch.h"
#include "support/HeadlessFixture.h"

class CCanvas;

namespace vk2test {

class CanvasShot {
public:
    // `screen` is width × zoom by height × zoom device pixels.
    CanvasShot(HeadlessFixture& screen, int width, int height, int zoom);

    // Paints `warmup` frames (the image and font loads they start land between frames), then one
    // more, whose back buffer is returned.
    gdx::Pixmap take(CCanvas& canvas, int warmup = 4);

    // Where a screenshot named `name` goes: the build tree (beside the resource folder
    // VK2_RES_DIR), else the current folder.
    static std::filesystem::path buildTreeFile(const std::string& name);

private:
    void paint(CCanvas& canvas);

    HeadlessFixture& screen_;
    gdx::OrthographicCamera camera_;
    gdx::SpriteBatch batch_;
};

}  // namespace vk2test
