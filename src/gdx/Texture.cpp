#include "gdx/Texture.h"

#include <SDL.h>

#include <algorithm>

#include "gdx/Graphics.h"

namespace gdx {

Texture::Texture(const Pixmap& pixmap) : pixels_(pixmap) {}

Texture::Texture(Pixmap&& pixmap) : pixels_(std::move(pixmap)) {}

Texture::Texture(const FileHandle& file) : pixels_(Pixmap::fromFile(file)) {}

Texture::Texture(const std::filesystem::path& path) : pixels_(Pixmap::fromFile(path)) {}

Texture::~Texture() {
    releaseHandle();
}

void Texture::setFilter(TextureFilter minFilter, TextureFilter magFilter) {
    minFilter_ = minFilter;
    magFilter_ = magFilter;
    if (handle_)
        SDL_SetTextureScaleMode(
            handle_, magFilter_ == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture::draw(const Pixmap& pixmap, int x, int y) {
    Pixmap::Blending previous = pixels_.getBlending();
    pixels_.setBlending(Pixmap::Blending::None);
    pixels_.drawPixmap(pixmap, x, y);
    pixels_.setBlending(previous);

    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(getWidth(), x + pixmap.getWidth()),
              y1 = std::min(getHeight(), y + pixmap.getHeight());
    if (x0 >= x1 || y0 >= y1) return;
    if (!dirty_) {
        dirty_ = true;
        dirtyX0_ = x0, dirtyY0_ = y0, dirtyX1_ = x1, dirtyY1_ = y1;
    } else {
        dirtyX0_ = std::min(dirtyX0_, x0), dirtyY0_ = std::min(dirtyY0_, y0);
        dirtyX1_ = std::max(dirtyX1_, x1), dirtyY1_ = std::max(dirtyY1_, y1);
    }
}

void Texture::dispose() {
    releaseHandle();
    disposed_ = true;
}

void Texture::releaseHandle() {
    if (handle_) Graphics::releaseTexture(handle_, rendererId_);
    handle_ = nullptr;
    rendererId_ = 0;
}

SDL_Texture* Texture::handleFor(SDL_Renderer* renderer, uint64_t rendererId) {
    if (disposed_ || pixels_.empty() || !renderer) return nullptr;
    if (handle_ && rendererId_ != rendererId) {
        // Made for a renderer that is gone (it freed its textures): start over.
        handle_ = nullptr;
    }
    if (!handle_) {
        handle_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, getWidth(),
                                    getHeight());
        if (!handle_) return nullptr;
        rendererId_ = rendererId;
        SDL_SetTextureScaleMode(
            handle_, magFilter_ == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_UpdateTexture(handle_, nullptr, pixels_.getPixels(), getWidth() * 4);
        dirty_ = false;
        return handle_;
    }
    if (dirty_) {
        const SDL_Rect rect{dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_};
        const uint8_t* first =
            pixels_.getPixels() + (static_cast<size_t>(dirtyY0_) * getWidth() + dirtyX0_) * 4;
        SDL_UpdateTexture(handle_, &rect, first, getWidth() * 4);
        dirty_ = false;
    }
    return handle_;
}

}  // namespace gdx
