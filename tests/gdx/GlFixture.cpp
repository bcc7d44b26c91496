#include "GlFixture.h"

#include <SDL.h>

#include <cstring>

#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/ScreenUtils.h"

namespace vk2test {

GlFixture::GlFixture(int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot_ = std::string("no offscreen video: ") + SDL_GetError();
        return;
    }
    window_ = SDL_CreateWindow("gl test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, "opengl") == 0)
            index = i;
    }
    SDL_Renderer* renderer = window_ && index >= 0 ? SDL_CreateRenderer(window_, index, 0) : nullptr;
    if (!renderer) {
        whyNot_ = std::string("no opengl renderer: ") + SDL_GetError();
        return;
    }
    graphics_ = std::make_unique<gdx::Graphics>(renderer, width, height);
    graphics_->setDeferred(true);
    gdx::Gdx::graphics = graphics_.get();
}

GlFixture::~GlFixture() {
    if (gdx::Gdx::graphics == graphics_.get()) gdx::Gdx::graphics = nullptr;
    graphics_.reset();
    // The window and the video subsystem stay to the process's end (a test is a process of its own):
    // closing them unloads the GL driver, whose own allocations would then be reported as leaks of
    // an unknown module.
}

void GlFixture::frame(const std::function<void()>& draws) {
    graphics_->beginFrame(1.0f / 60.0f, frameId_++);
    gdx::gl::glClearColor(0, 0, 0, 1);
    gdx::gl::glClear(gdx::gl::GL_COLOR_BUFFER_BIT);
    draws();
    graphics_->finishFrame();
}

gdx::Pixmap GlFixture::capture() const {
    return gdx::ScreenUtils::getFrameBufferPixmap();
}

}  // namespace vk2test
