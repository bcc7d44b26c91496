#pragma once
// A rectangle of a texture, in texture coordinates (u, v from 0 to 1, v = 0 at the top row of the
// image), with optional flips. A value type holding a shared reference to its texture; render thread.

#include <memory>

namespace gdx {

class Texture;

class TextureRegion {
public:
    TextureRegion() = default;
    // The whole texture.
    explicit TextureRegion(std::shared_ptr<Texture> texture);
    // A rectangle in texels; a negative width or height flips the region.
    TextureRegion(std::shared_ptr<Texture> texture, int x, int y, int width, int height);
    TextureRegion(std::shared_ptr<Texture> texture, float u, float v, float u2, float v2);

    void setRegion(int x, int y, int width, int height);
    void setRegion(float u, float v, float u2, float v2);

    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    float getU() const { return u_; }
    float getV() const { return v_; }
    float getU2() const { return u2_; }
    float getV2() const { return v2_; }
    int getRegionX() const;
    int getRegionY() const;
    // Width and height in texels (always positive).
    int getRegionWidth() const { return regionWidth_; }
    int getRegionHeight() const { return regionHeight_; }

    // Flips the region in place (swaps u with u2, or v with v2).
    void flip(bool x, bool y);
    bool isFlipX() const { return u_ > u2_; }
    bool isFlipY() const { return v_ > v2_; }

private:
    std::shared_ptr<Texture> texture_;
    float u_ = 0, v_ = 0, u2_ = 1, v2_ = 1;
    int regionWidth_ = 0, regionHeight_ = 0;
};

}  // namespace gdx
