#include "gdx/Graphics.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

#include "gdx/Gl.h"
#include "gdx/Matrix4.h"
#include "gdx/Texture.h"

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

Graphics::Graphics(SDL_Renderer* renderer, int width, int height, SDL_Surface* surface)
    : renderer_(renderer),
      rendererId_(nextRendererId++),
      software_(softwareRenderer(renderer)),
      width_(width),
      height_(height),
      viewport_{0, 0, width, height},
      scissor_{0, 0, width, height},
      blendSrc_(gl::GL_SRC_ALPHA),
      blendDst_(gl::GL_ONE_MINUS_SRC_ALPHA) {
    drawList_.setSoftwareTarget(software_, surface);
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
    // A texture made later may take a freed one's address: the next frame counts as changed.
    if (!textures.empty()) texturesChanged_ = true;
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
}

void Graphics::sendDrawCalls() {
    if (drawList_.empty()) return;
    if (renderer_) drawList_.send(renderer_);
    drawList_.drop();
    sentThisFrame_ = true;
}

void Graphics::noteTextureChange() {
    texturesChanged_ = true;
    sendDrawCalls();
}

bool Graphics::finishFrame() {
    if (!drawList_.isDeferred()) return true;
    const bool repeat = !sentThisFrame_ && !texturesChanged_ && !screenLost_ && shownCalls_ != 0 &&
                        drawList_.size() == shownCalls_ && drawList_.digest() == shownDigest_;
    const bool drawn = sentThisFrame_ || !drawList_.empty();
    // A frame sent in parts has no digest of the whole: the next one is shown whatever it draws.
    shownCalls_ = sentThisFrame_ ? 0 : drawList_.size();
    shownDigest_ = drawList_.digest();
    if (repeat) {
        drawList_.drop();
    } else {
        sendDrawCalls();
        if (drawn) screenLost_ = false;
    }
    sentThisFrame_ = false;
    texturesChanged_ = false;
    return drawn && !repeat;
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
    // Pixels that only the old renderer holds come back before it goes.
    Texture::keepAllPixels();
    std::lock_guard lock(registryMutex);
    drawList_.drop();
    destroyRenderer();
    renderer_ = renderer;
    screenLost_ = true;
    rendererId_ = nextRendererId++;
    software_ = softwareRenderer(renderer);
    drawList_.setSoftwareTarget(software_, nullptr);
}

void Graphics::clear() {
    if (!renderer_) return;
    DrawCall call;
    call.r = Color::toByte(clearColor_.r);
    call.g = Color::toByte(clearColor_.g);
    call.b = Color::toByte(clearColor_.b);
    call.a = Color::toByte(clearColor_.a);
    draw(DrawCall{});  // no clip
    if (!scissorTest_) {
        call.kind = DrawCall::Kind::Clear;
        draw(call);
        return;
    }
    // The scissor test limits clearing as it limits drawing.
    const PixelRect r = intersect(glToScreen(scissor_), PixelRect{0, 0, width_, height_});
    if (r.empty()) return;
    call.kind = DrawCall::Kind::Fill;
    call.blend = SDL_BLENDMODE_NONE;
    call.rect[0] = r.x, call.rect[1] = r.y, call.rect[2] = r.width, call.rect[3] = r.height;
    draw(call);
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
    DrawCall call;
    call.rect[0] = clip.x, call.rect[1] = clip.y, call.rect[2] = clip.width, call.rect[3] = clip.height;
    draw(call);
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
