#include "CLib/mGraphics.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "CLib/mSystem.h"
#include "base/DeviceFacts.h"
#include "base/Log.h"
#include "codec/Java.h"
#include "gdx/Gdx.h"
#include "gdx/Graphics.h"
#include "gdx/OrthographicCamera.h"
#include "gdx/Pixmap.h"
#include "gdx/Rectangle.h"
#include "gdx/ScissorStack.h"
#include "gdx/SpriteBatch.h"
#include "gdx/Texture.h"
#include "gdx/TextureRegion.h"

int32_t mGraphics::zoomLevel = 1;
mHashtable<std::shared_ptr<gdx::Texture>> mGraphics::cachedTextures;
bool mGraphics::isTrue = true;
bool mGraphics::isFalse = false;
std::vector<std::shared_ptr<gdx::Texture>> mGraphics::retired_;
bool mGraphics::loggedAbsentHandle_ = false;
bool mGraphics::loggedAbsentImage_ = false;

namespace {

// Colour components are scaled by 1/256, not 1/255 (see setColor in the header).
constexpr float kComponentScale = 1.0f / 256.0f;

// Where the anchor puts the image relative to (x, y), in box units: the offset subtracted from the
// destination. Only the nine combinations of one horizontal and one vertical bit are known; any other
// value (none, a single bit, BOTTOM | VCENTER ...) places the box by its top-left corner.
void anchorOffset(int32_t anchor, int32_t boxW, int32_t boxH, int32_t& dx, int32_t& dy) {
    using G = mGraphics;
    dx = 0;
    dy = 0;
    switch (anchor) {
        case G::TOP | G::HCENTER:
            dx = boxW / 2;
            break;
        case G::TOP | G::RIGHT:
            dx = boxW;
            break;
        case G::VCENTER | G::LEFT:
            dy = boxH / 2;
            break;
        case G::VCENTER | G::HCENTER:
            dx = boxW / 2;
            dy = boxH / 2;
            break;
        case G::VCENTER | G::RIGHT:
            dx = boxW;
            dy = boxH / 2;
            break;
        case G::BOTTOM | G::LEFT:
            dy = boxH;
            break;
        case G::BOTTOM | G::HCENTER:
            dx = boxW / 2;
            dy = boxH;
            break;
        case G::BOTTOM | G::RIGHT:
            dx = boxW;
            dy = boxH;
            break;
        default:
            break;
    }
}

// How each transform maps onto a batch draw under the y-down camera: flips, a rotation, the signs of
// the scale and a shift (in source units, w = 1 and h = 2 standing for the source width and height)
// that brings the rotated quad back to the destination corner.
struct TransformDraw {
    bool flipX, flipY;
    float rotation;
    int signX, signY;
    int shiftX, shiftY;  // 0 none, 1 source width, 2 source height
};
constexpr TransformDraw kTransforms[8] = {
    {false, true, 0, +1, +1, 0, 0},    // TRANS_NONE
    {false, false, 0, +1, +1, 0, 0},   // TRANS_MIRROR_ROT180
    {true, true, 0, +1, +1, 0, 0},     // TRANS_MIRROR
    {false, true, 180, +1, +1, 1, 2},  // TRANS_ROT180
    {true, false, 90, -1, +1, 2, 1},   // TRANS_MIRROR_ROT270
    {true, true, 90, -1, +1, 2, 1},    // TRANS_ROT90
    {true, true, 90, +1, -1, 0, 0},    // TRANS_ROT270
    {true, false, 270, -1, +1, 0, 0},  // TRANS_MIRROR_ROT90
};

int32_t scaled(int32_t v) {
    return java::mul(v, mGraphics::zoomLevel);
}

void appendFloat(std::string& out, float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

}  // namespace

mGraphics::mGraphics(gdx::SpriteBatch& batch) : g(&batch) {}

void mGraphics::begin() {
    g->begin();
}

void mGraphics::end() {
    translateX = 0;
    translateY = 0;
    isTranslate = false;
    isClip = false;
    g->end();
    retired_.clear();
}

void mGraphics::translate(int32_t x, int32_t y) {
    translateX = java::add(translateX, scaled(x));
    translateY = java::add(translateY, scaled(y));
    isTranslate = translateX != 0 || translateY != 0;
}

int32_t mGraphics::getTranslateX() const {
    return translateX / zoomLevel;
}
int32_t mGraphics::getTranslateY() const {
    return translateY / zoomLevel;
}

void mGraphics::setClip(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    clipX = scaled(x);
    clipY = scaled(y);
    if (isTranslate) {
        clipX = java::add(clipX, translateX);
        clipY = java::add(clipY, translateY);
    }
    clipW = scaled(w);
    clipH = scaled(h);
    isClip = true;
}

// The game never asks where the clip lies, only how large the drawable area is; 0 is what it was
// written against.
int32_t mGraphics::getClipX() const {
    return 0;
}
int32_t mGraphics::getClipY() const {
    return 0;
}
int32_t mGraphics::getClipWidth() const {
    return isClip ? base::DeviceFacts::width : 0;
}
int32_t mGraphics::getClipHeight() const {
    return isClip ? base::DeviceFacts::height : 0;
}

bool mGraphics::beginClip() {
    // Draws still queued must not fall under the new scissor.
    if (g->isDrawing()) g->flush();
    if (gdx::Gdx::graphics == nullptr) {
        clipPushed_.push_back(false);
        return false;
    }
    // The batch's projection is the camera's combined matrix (set on it every frame), and the GL
    // viewport is the game area the frame was set up for; together they map the clip rectangle onto
    // the window exactly as the camera would.
    gdx::OrthographicCamera camera;
    camera.combined = g->getProjectionMatrix();
    const gdx::PixelRect& vp = gdx::Gdx::graphics->getViewport();
    const gdx::Rectangle area(static_cast<float>(clipX), static_cast<float>(clipY), static_cast<float>(clipW),
                              static_cast<float>(clipH));
    gdx::Rectangle scissor;
    gdx::ScissorStack::calculateScissors(camera, static_cast<float>(vp.x), static_cast<float>(vp.y),
                                         static_cast<float>(vp.width), static_cast<float>(vp.height),
                                         g->getTransformMatrix(), area, scissor);
    // A scissor that rounds to nothing is not pushed; drawing unclipped would be wrong and popping
    // would take someone else's scissor, so the caller skips the draw instead.
    clipPushed_.push_back(gdx::ScissorStack::pushScissors(scissor));
    return clipPushed_.back();
}

void mGraphics::endClip0() {
    if (g->isDrawing()) g->flush();
    if (clipPushed_.empty()) return;
    if (clipPushed_.back()) gdx::ScissorStack::popScissors();
    clipPushed_.pop_back();
}

void mGraphics::setColor(int32_t rgb) {
    setColor(rgb, 1.0f);
}

void mGraphics::setColor(int32_t rgb, float alpha) {
    r = static_cast<float>((rgb >> 16) & 0xFF) * kComponentScale;
    b = static_cast<float>((rgb >> 8) & 0xFF) * kComponentScale;
    gl = static_cast<float>(rgb & 0xFF) * kComponentScale;
    a = alpha;
}

void mGraphics::setColor(int32_t red, int32_t green, int32_t blue) {
    r = static_cast<float>(red) * kComponentScale;
    b = static_cast<float>(green) * kComponentScale;
    gl = static_cast<float>(blue) * kComponentScale;
    a = 1.0f;
}

void mGraphics::rotate(float angle, int32_t px, int32_t py) {
    if (angle == 0) return;
    isRorate = true;
    rotation = angle;
    xRotate = px;
    yRotate = py;
}

void mGraphics::resetRotate() {
    isRorate = false;
    xRotate = 0;
    yRotate = 0;
}

bool mGraphics::absent(const mImage* img) {
    bool& logged = img == nullptr ? loggedAbsentHandle_ : loggedAbsentImage_;
    if (img != nullptr && img->image != nullptr) return false;
    if (!logged) {
        logged = true;
        base::Log::warn(img == nullptr
                            ? "mGraphics: draw of an absent image handle skipped (further ones not logged)"
                            : "mGraphics: draw of a handle without image skipped (further ones not logged)");
    }
    return true;
}

void mGraphics::drawImage(const mImage* img, int32_t x, int32_t y, int32_t anchor, bool clip, bool unzoomed) {
    if (absent(img)) return;
    const Image& image = *img->image;
    _drawRegion(image.texture.get(), 0, 0, image.width, image.height, TRANS_NONE, scaled(x), scaled(y),
                anchor, clip, unzoomed);
}

void mGraphics::drawRegion(const mImage* img, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t transform,
                           int32_t x, int32_t y, int32_t anchor, bool clip) {
    if (absent(img)) return;
    _drawRegion(img->image->texture.get(), sx, sy, w, h, transform, scaled(x), scaled(y), anchor, clip,
                false);
}

void mGraphics::_drawRegion(gdx::Texture* texture, int32_t sx, int32_t sy, int32_t w, int32_t h,
                            int32_t transform, int32_t x, int32_t y, int32_t anchor, bool clip,
                            bool unzoomed) {
    if (texture == nullptr) return;
    const int32_t z = zoomLevel;
    if (isTranslate) {
        x = java::add(x, translateX);
        y = java::add(y, translateY);
    }
    const bool quarterTurn = transform >= TRANS_MIRROR_ROT270 && transform <= TRANS_MIRROR_ROT90;
    int32_t dx, dy;
    anchorOffset(anchor, quarterTurn ? h : w, quarterTurn ? w : h, dx, dy);
    x = java::sub(x, java::mul(dx, z));
    y = java::sub(y, java::mul(dy, z));

    // Codes outside 0..7 draw untransformed.
    const TransformDraw& t = kTransforms[transform >= 0 && transform < 8 ? transform : TRANS_NONE];
    const auto shift = [&](int which) { return which == 1 ? w : which == 2 ? h : 0; };
    x = java::add(x, java::mul(shift(t.shiftX), z));
    y = java::add(y, java::mul(shift(t.shiftY), z));

    float scaleX = static_cast<float>(t.signX * z);
    float scaleY = static_cast<float>(t.signY * z);
    if (unzoomed) {
        scaleX = static_cast<float>(t.signX);
        scaleY = static_cast<float>(t.signY) + 0.05f;
    }
    float originX = 0, originY = 0;
    float degrees = t.rotation;
    float px = static_cast<float>(x), py = static_cast<float>(y);
    if (isRorate) {
        originX = static_cast<float>(xRotate);
        originY = static_cast<float>(yRotate);
        degrees = std::trunc(degrees + rotation);
        // The batch puts the pivot at (x + originX, y + originY) without scaling the origin, so at a
        // zoom above 1 the image would jump by the pivot times (zoom - 1) as soon as it rotates. Move
        // the draw by that amount: a rotated draw at any zoom is then the zoom-1 draw magnified.
        px += originX * (std::fabs(scaleX) - 1);
        py += originY * (std::fabs(scaleY) - 1);
    }

    if (isClip && clip && !beginClip()) {
        endClip0();
        return;
    }
    g->draw(*texture, px, py, originX, originY, static_cast<float>(w), static_cast<float>(h), scaleX, scaleY,
            degrees, sx, sy, w, h, t.flipX, t.flipY);
    if (isClip && clip) endClip0();
}

std::string mGraphics::colorKey(const char* prefix, bool withAlpha) const {
    std::string key(prefix);
    appendFloat(key, r);
    key += ',';
    appendFloat(key, b);
    key += ',';
    appendFloat(key, gl);
    if (withAlpha) {
        key += ',';
        appendFloat(key, a);
    }
    return key;
}

std::shared_ptr<gdx::Texture> mGraphics::colorTexture(const std::string& key) {
    std::shared_ptr<gdx::Texture> texture = cachedTextures.get(key);
    if (texture != nullptr) return texture;
    gdx::Pixmap pixel(1, 1);
    pixel.setColor(r, b, gl, a);
    pixel.fill();
    texture = std::make_shared<gdx::Texture>(std::move(pixel));
    cache(key, texture);
    return texture;
}

void mGraphics::cache(const std::string& key, std::shared_ptr<gdx::Texture> texture) {
    if (cachedTextures.size() > MAX_CACHED_TEXTURES) {
        // Quads queued in the batch may still use a cached texture: send them before disposing. The
        // batch also knows its current texture by address, so the disposed ones stay allocated until
        // the frame ends; a new texture can then never take a freed address mid-frame.
        if (g->isDrawing()) g->flush();
        for (const std::string& k : cachedTextures.keys()) {
            if (auto old = cachedTextures.get(k)) {
                old->dispose();
                retired_.push_back(std::move(old));
            }
        }
        cachedTextures.clear();
        mSystem::my_Gc();
    }
    cachedTextures.put(key, std::move(texture));
}

void mGraphics::fillRect(int32_t x, int32_t y, int32_t w, int32_t h, bool clip) {
    x = scaled(x);
    y = scaled(y);
    w = scaled(w);
    h = scaled(h);
    if (w < 0 || h < 0) return;
    if (isTranslate) {
        x = java::add(x, translateX);
        y = java::add(y, translateY);
    }
    const std::shared_ptr<gdx::Texture> texture = colorTexture(colorKey("fr", true));
    if (isClip && clip && !beginClip()) {
        endClip0();
        return;
    }
    g->draw(*texture, static_cast<float>(x), static_cast<float>(y), 0, 0, 1, 1, static_cast<float>(w),
            static_cast<float>(h), 0, 0, 0, 1, 1, false, false);
    if (isClip && clip) endClip0();
}

void mGraphics::drawRect(int32_t x, int32_t y, int32_t w, int32_t h, bool clip) {
    fillRect(x, y, w, 1, clip);
    fillRect(x, y, 1, h, clip);
    fillRect(java::add(x, w), y, 1, java::add(h, 1), clip);
    fillRect(x, java::add(y, h), java::add(w, 1), 1, clip);
}

void mGraphics::drawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, int32_t, bool clip) {
    drawRect(x, y, w, h, clip);
}

void mGraphics::fillRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, int32_t, bool clip) {
    fillRect(x, y, w, h, clip);
}

void mGraphics::fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, int32_t, bool clip) {
    fillRect(x, y, w, h, clip);
}

float mGraphics::getAngle(float x1, float y1, float x2, float y2) {
    float angle = static_cast<float>(std::atan2(y2 - y1, x2 - x1) * 180.0 / std::numbers::pi);
    if (angle < 0) angle += 360;
    return angle;
}

void mGraphics::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool clip) {
    x1 = scaled(x1);
    y1 = scaled(y1);
    x2 = scaled(x2);
    y2 = scaled(y2);
    if (isTranslate) {
        x1 = java::add(x1, translateX);
        y1 = java::add(y1, translateY);
        x2 = java::add(x2, translateX);
        y2 = java::add(y2, translateY);
    }
    // The key includes the alpha: a line's texture is made with the alpha of its first use, and a
    // key without it would hand that texture to lines of every other alpha in the same colour.
    const std::shared_ptr<gdx::Texture> texture = colorTexture(colorKey("dl", true));
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const float length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    const float angle = getAngle(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                                 static_cast<float>(y2));
    if (isClip && clip && !beginClip()) {
        endClip0();
        return;
    }
    g->draw(*texture, static_cast<float>(x1), static_cast<float>(y1), 0, 0, 1, 1, length,
            static_cast<float>(zoomLevel), angle, 0, 0, 1, 1, false, false);
    if (isClip && clip) endClip0();
}

void mGraphics::drawRGB(const std::vector<int32_t>&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        bool) {}

bool mGraphics::fxBegin() {
    if (!isClip) return false;
    beginClip();
    // Even an empty clip counts as begun: fxDraw then draws nothing and fxEnd closes it.
    return true;
}

void mGraphics::fxDraw(const gdx::TextureRegion* region, float x, float y, float ox, float oy, float sx,
                       float sy, float rotation, bool flip, float red, float green, float blue, float alpha) {
    if (region == nullptr || region->getTexture() == nullptr || alpha <= 0.003f) return;
    // Inside an fxBegin whose clip left nothing visible.
    if (!clipPushed_.empty() && !clipPushed_.back()) return;
    const auto z = static_cast<float>(zoomLevel);
    float px = x * z;
    float py = y * z;
    if (isTranslate) {
        px += static_cast<float>(translateX);
        py += static_cast<float>(translateY);
    }
    g->setColor(red, green, blue, std::min(alpha, 1.0f));
    g->draw(*region, px - ox * sx, py - oy * sy, ox * sx, oy * sy,
            static_cast<float>(region->getRegionWidth()) * sx,
            static_cast<float>(region->getRegionHeight()) * sy, flip ? -1.0f : 1.0f, 1.0f,
            flip ? -rotation : rotation);
}

void mGraphics::fxEnd(bool begun) {
    g->setColor(1, 1, 1, 1);
    if (begun) endClip0();
}

void mGraphics::reset() {
    zoomLevel = 1;
    cachedTextures.clear();
    retired_.clear();
    isTrue = true;
    isFalse = false;
    loggedAbsentHandle_ = false;
    loggedAbsentImage_ = false;
}
