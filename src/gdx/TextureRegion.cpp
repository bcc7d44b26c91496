/*
 * Converts texel rectangles to texture coordinates and back. For a texture with a size, the texel
 * form of setRegion goes through the float form, which stores the corners in the order given, so a
 * flip is nothing but u above u2 or v above v2. Sizes are stored when a region is set, while the
 * texel position is worked out from the coordinates at each call.
 */
#include "gdx/TextureRegion.h"

#include <cmath>
#include <utility>

#include "gdx/Texture.h"

namespace gdx {

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
    if (texture_) setRegion(0, 0, texture_->getWidth(), texture_->getHeight());
}

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture, int x, int y, int width, int height)
    : texture_(std::move(texture)) {
    setRegion(x, y, width, height);
}

TextureRegion::TextureRegion(std::shared_ptr<Texture> texture, float u, float v, float u2, float v2)
    : texture_(std::move(texture)) {
    setRegion(u, v, u2, v2);
}

void TextureRegion::setRegion(int x, int y, int width, int height) {
    // Avoids dividing by a zero size; the coordinates collapse to 0 but the requested size is
    // kept.
    if (!texture_ || texture_->getWidth() == 0 || texture_->getHeight() == 0) {
        u_ = v_ = u2_ = v2_ = 0;
        regionWidth_ = std::abs(width), regionHeight_ = std::abs(height);
        return;
    }
    const float invW = 1.0f / static_cast<float>(texture_->getWidth());
    const float invH = 1.0f / static_cast<float>(texture_->getHeight());
    setRegion(static_cast<float>(x) * invW, static_cast<float>(y) * invH,
              static_cast<float>(x + width) * invW, static_cast<float>(y + height) * invH);
    // Replaces the size the float form rounded with the exact one. On a 16-texel width, x = 10 and
    // width = -4 give u = 0.625, u2 = 0.375 and a stored width of 4.
    regionWidth_ = std::abs(width);
    regionHeight_ = std::abs(height);
}

void TextureRegion::setRegion(float u, float v, float u2, float v2) {
    u_ = u, v_ = v, u2_ = u2, v2_ = v2;
    if (texture_) {
        regionWidth_ =
            static_cast<int>(std::lround(std::fabs(u2 - u) * static_cast<float>(texture_->getWidth())));
        regionHeight_ =
            static_cast<int>(std::lround(std::fabs(v2 - v) * static_cast<float>(texture_->getHeight())));
    }
}

int TextureRegion::getRegionX() const {
    // The smaller coordinate is the left edge even when flipped: 0.625 and 0.375 of 16 texels give
    // 6.
    return texture_
               ? static_cast<int>(std::lround(std::fmin(u_, u2_) * static_cast<float>(texture_->getWidth())))
               : 0;
}

int TextureRegion::getRegionY() const {
    return texture_
               ? static_cast<int>(std::lround(std::fmin(v_, v2_) * static_cast<float>(texture_->getHeight())))
               : 0;
}

void TextureRegion::flip(bool x, bool y) {
    if (x) std::swap(u_, u2_);
    if (y) std::swap(v_, v2_);
}

}  // namespace gdx
