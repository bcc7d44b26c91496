#pragma once
// SDL's "opengl" renderer for one test, in a hidden window of SDL's offscreen video driver (no
// display needed; Mesa draws it on the processor), installed as Gdx::graphics for the fixture's
// lifetime. Tests of what a GL renderer does differently from the software one skip when the
// renderer cannot be made here (ready() false).

#include <functional>
#include <memory>
#include <string>

#include "gdx/Pixmap.h"

struct SDL_Window;

namespace gdx {
class Graphics;
}

namespace vk2test {

class GlFixture {
public:
    explicit GlFixture(int width = 16, int height = 16);
    ~GlFixture();
    GlFixture(const GlFixture&) = delete;
    GlFixture& operator=(const GlFixture&) = delete;

    // Whether the GL renderer was made, and why not.
    bool ready() const { return graphics_ != nullptr; }
    const std::string& whyNot() const { return whyNot_; }
    gdx::Graphics& graphics() { return *graphics_; }

    // One frame: cleared to black, then `draws`, then finished as the window finishes its frames
    // (the kept calls sent).
    void frame(const std::function<void()>& draws);
    // The back buffer as it is now.
    gdx::Pixmap capture() const;

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<gdx::Graphics> graphics_;
    std::string whyNot_;
    int frameId_ = 0;
};

}  // namespace vk2test
