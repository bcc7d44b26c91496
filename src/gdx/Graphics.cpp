#include "gdx/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "gdx/Gl.h"
#include "gdx/Matrix4.h"

namespace gdx {

namespace {

// The live Graphics, so that textures released from any thread find the render thread's queue.
std::mutex registryMutex;
Graphics* liveGraphics = nullptr;
std::atomic<uint64_t> nextRendererId{1};

bool softwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

Graphics::Graphics(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer),
      rendererId_(nextRendererId++),
      software_(softwareRenderer(renderer)),
      width_(width),
      height_(height),
      viewport_{0, 0, width, height},
      scissor_{0, 0, width, height},
      blendSrc_(gl::GL_SRC_ALPHA),
      blendDst_(gl::GL_ONE_MINUS_SRC_ALPHA) {
    std::lock_guard lock(registryMutex);
    liveGraphics = this;
}

Graphics::~Graphics() {
    {
        std::lock_guard lock(registryMutex);
        if (liveGraphics == this) liveGraphics = nullptr;
    }
    destroyRenderer();
}

void Graphics::destroyRenderer() {
    releasePending();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void Graphics::releaseTexture(SDL_Texture* texture, uint64_t rendererId) {
    if (!texture) return;
    std::lock_guard lock(registryMutex);
    // A texture of a renderer that is gone was freed with it.
    if (!liveGraphics || liveGraphics->rendererId_ != rendererId) return;
    std::lock_guard pendingLock(liveGraphics->pendingMutex_);
    liveGraphics->pending_.push_back(texture);
}

void Graphics::releasePending() {
    std::vector<SDL_Texture*> textures;
    {
        std::lock_guard lock(pendingMutex_);
        textures.swap(pending_);
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
}

void Graphics::beginFrame(float deltaSeconds, int64_t frameId) {
    releasePending();
    delta_ = deltaSeconds;
    frameId_ = frameId;
    fpsTime_ += deltaSeconds;
    ++fpsFrames_;
    if (fpsTime_ >= 1.0f) {
        fps_ = static_cast<int>(fpsFrames_);
        fpsFrames_ = 0;
        fpsTime_ = 0;
    }
}

void Graphics::resize(int width, int height) {
    width_ = width;
    height_ = height;
    viewport_ = PixelRect{0, 0, width, height};
}

void Graphics::replaceRenderer(SDL_Renderer* renderer) {
    std::lock_guard lock(registryMutex);
    destroyRenderer();
    renderer_ = renderer;
    rendererId_ = nextRendererId++;
    software_ = softwareRenderer(renderer);
}

void Graphics::clear() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, Color::toByte(clearColor_.r), Color::toByte(clearColor_.g),
                           Color::toByte(clearColor_.b), Color::toByte(clearColor_.a));
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!scissorTest_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // The scissor test limits clearing as it limits drawing.
    const PixelRect r = intersect(glToScreen(scissor_), PixelRect{0, 0, width_, height_});
    if (r.empty()) return;
    const SDL_Rect rect{r.x, r.y, r.width, r.height};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &rect);
}

void Graphics::setViewport(const PixelRect& viewport) {
    viewport_ = viewport;
}

void Graphics::setBlendFunc(int src, int dst) {
    blendSrc_ = src;
    blendDst_ = dst;
}

void Graphics::setScissorTest(bool enabled) {
    scissorTest_ = enabled;
}

void Graphics::setScissor(const PixelRect& scissor) {
    scissor_ = scissor;
}

PixelRect Graphics::glToScreen(const PixelRect& glRect) const {
    // GL's rectangle starts at its bottom edge; the screen's at its top edge.
    return PixelRect{glRect.x, height_ - (glRect.y + glRect.height), glRect.width, glRect.height};
}

PixelMapping Graphics::mappingFor(const Matrix4& m) const {
    // World -> normalised device coordinates (an orthographic matrix has w = 1) -> GL window
    // coordinates through the viewport -> screen pixels.
    const float hw = static_cast<float>(viewport_.width) / 2.0f;
    const float hh = static_cast<float>(viewport_.height) / 2.0f;
    const auto& v = m.val;
    PixelMapping p{};
    p.a = hw * v[Matrix4::M00];
    p.b = hw * v[Matrix4::M01];
    p.c = hw * (v[Matrix4::M03] + 1.0f) + static_cast<float>(viewport_.x);
    p.d = -hh * v[Matrix4::M10];
    p.e = -hh * v[Matrix4::M11];
    p.f = toScreenY(static_cast<float>(viewport_.y) + hh * (v[Matrix4::M13] + 1.0f));
    return p;
}

SDL_Renderer* Graphics::prepareRenderer() {
    if (!renderer_) return nullptr;
    // GL clips every primitive to the viewport, and to the scissor rectangle while the test is on.
    PixelRect clip = intersect(glToScreen(viewport_), PixelRect{0, 0, width_, height_});
    if (scissorTest_) clip = intersect(clip, glToScreen(scissor_));
    if (clip.empty()) return nullptr;
    const SDL_Rect rect{clip.x, clip.y, clip.width, clip.height};
    SDL_RenderSetClipRect(renderer_, &rect);
    return renderer_;
}

int Graphics::sdlBlendMode(bool blending, int src, int dst) const {
    if (!blending) return SDL_BLENDMODE_NONE;
    if (src == gl::GL_SRC_ALPHA && dst == gl::GL_ONE) return SDL_BLENDMODE_ADD;
    if (src == gl::GL_ONE && dst == gl::GL_ONE) return SDL_BLENDMODE_ADD;
    if ((src == gl::GL_DST_COLOR && dst == gl::GL_ZERO) || (src == gl::GL_ZERO && dst == gl::GL_SRC_COLOR))
        return SDL_BLENDMODE_MOD;
    return SDL_BLENDMODE_BLEND;
}

}  // namespace gdx
