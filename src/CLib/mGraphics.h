#pragma once
// The drawing object every paint routine receives: the calls of a classic handset graphics
// interface (anchored images, image regions with eight orientation transforms, translation, a clip
// rectangle, a current colour, rectangles and lines) turned into draws on one gdx::SpriteBatch. Game
// code works in logical pixels; every destination coordinate and size is multiplied by zoomLevel
// (device pixels per logical pixel), while image sources stay in texels (one texel per logical
// pixel). The batch's camera is y-down, so image draws flip their source vertically to stay upright.
//
// Two instances exist, one per sprite batch: the game's (owned by the application object) and the
// on-screen keypad's. They share the statics (zoom level, one-pixel texture cache). Render thread
// only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CLib/mHashtable.h"

namespace gdx {
class SpriteBatch;
class Texture;
class TextureRegion;
}  // namespace gdx

class mImage;

class mGraphics {
public:
    // Anchor bits and transform codes, with the classic handset values.
    static constexpr int32_t HCENTER = 1;
    static constexpr int32_t VCENTER = 2;
    static constexpr int32_t LEFT = 4;
    static constexpr int32_t RIGHT = 8;
    static constexpr int32_t TOP = 16;
    static constexpr int32_t BOTTOM = 32;

    static constexpr int32_t TRANS_NONE = 0;
    static constexpr int32_t TRANS_MIRROR_ROT180 = 1;
    static constexpr int32_t TRANS_MIRROR = 2;
    static constexpr int32_t TRANS_ROT180 = 3;
    static constexpr int32_t TRANS_MIRROR_ROT270 = 4;
    static constexpr int32_t TRANS_ROT90 = 5;
    static constexpr int32_t TRANS_ROT270 = 6;
    static constexpr int32_t TRANS_MIRROR_ROT90 = 7;

    // Device pixels per logical pixel (1 to 6), chosen at start-up by the canvas.
    static int32_t zoomLevel;
    // One-pixel textures of the colours used by fillRect and drawLine, by colour key.
    static mHashtable<std::shared_ptr<gdx::Texture>> cachedTextures;
    // More entries than this empty the cache before a new texture is stored.
    static constexpr int32_t MAX_CACHED_TEXTURES = 500;
    // The clip flags callers pass.
    static bool isTrue;
    static bool isFalse;

    explicit mGraphics(gdx::SpriteBatch& batch);

    // The batch every draw goes to.
    gdx::SpriteBatch* g;
    // The current colour, 0 to 1. `b` holds green and `gl` blue (the names are historical).
    float r = 0;
    float b = 0;
    float gl = 0;
    float a = 1;
    // Translation and clip, in device pixels; the clip includes the translation of the moment it was
    // set.
    int32_t translateX = 0;
    int32_t translateY = 0;
    bool isTranslate = false;
    int32_t clipX = 0;
    int32_t clipY = 0;
    int32_t clipW = 0;
    int32_t clipH = 0;
    bool isClip = false;
    // A rotation applied to image draws until resetRotate; the pivot is in image pixels from the draw
    // position.
    bool isRorate = false;
    float rotation = 0;
    int32_t xRotate = 0;
    int32_t yRotate = 0;

    // Frame bracket. end() drops the translation and the clip; colour and rotation stay.
    void begin();
    void end();

    // Translation (accumulates until end) and its value in logical pixels.
    void translate(int32_t x, int32_t y);
    int32_t getTranslateX() const;
    int32_t getTranslateY() const;

    // The clip rectangle for clip-respecting draws, until end(); a size of 0 or less becomes 1.
    void setClip(int32_t x, int32_t y, int32_t w, int32_t h);
    // 0 always; the clip size is the logical screen size while a clip is set, else 0.
    int32_t getClipX() const;
    int32_t getClipY() const;
    int32_t getClipWidth() const;
    int32_t getClipHeight() const;
    // Flushes and pushes the clip as a scissor (beginClip), flushes and pops it (endClip0). An empty
    // scissor is not pushed: beginClip returns false and the draws it guards are skipped.
    bool beginClip();
    void endClip0();

    // The current colour from 0xRRGGBB (alpha 1 or the given one) or from three components 0..255.
    // Each component is scaled by 1/256, so 0xFF gives 0.99609375: long-standing behaviour the
    // palette was tuned with.
    void setColor(int32_t rgb);
    void setColor(int32_t rgb, float alpha);
    void setColor(int32_t red, int32_t green, int32_t blue);

    // Rotation of later image draws by `angle` degrees about (px, py); an angle of 0 changes nothing.
    void rotate(float angle, int32_t px, int32_t py);
    void resetRotate();

    // Image draws. An absent handle or image draws nothing (and is logged); an image whose texture
    // is not made yet draws nothing. `clip` says whether the clip rectangle applies.
    void drawImage(const mImage* img, int32_t x, int32_t y, int32_t anchor, bool clip, bool unzoomed = false);
    void drawImage(const std::shared_ptr<mImage>& img, int32_t x, int32_t y, int32_t anchor, bool clip,
                   bool unzoomed = false) {
        drawImage(img.get(), x, y, anchor, clip, unzoomed);
    }
    void drawRegion(const mImage* img, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t transform,
                    int32_t x, int32_t y, int32_t anchor, bool clip);
    void drawRegion(const std::shared_ptr<mImage>& img, int32_t sx, int32_t sy, int32_t w, int32_t h,
                    int32_t transform, int32_t x, int32_t y, int32_t anchor, bool clip) {
        drawRegion(img.get(), sx, sy, w, h, transform, x, y, anchor, clip);
    }
    // The region draw every image draw ends in: source (sx, sy, w, h) in texels, destination (x, y)
    // already in device pixels.
    void _drawRegion(gdx::Texture* texture, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t transform,
                     int32_t x, int32_t y, int32_t anchor, bool clip, bool unzoomed);

    // Shapes in the current colour, in logical pixels. drawRect's outline covers w + 1 by h + 1;
    // the round and arc forms draw their plain bounding rectangles.
    void fillRect(int32_t x, int32_t y, int32_t w, int32_t h, bool clip);
    void drawRect(int32_t x, int32_t y, int32_t w, int32_t h, bool clip);
    void drawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcWidth, int32_t arcHeight,
                       bool clip);
    void fillRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcWidth, int32_t arcHeight,
                       bool clip);
    void fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t startAngle, int32_t arcAngle, bool clip);
    // A strip one logical pixel thick from the start point toward the end point (the end point itself
    // is not covered).
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool clip);
    // Raw pixel blits are not supported by this drawing object: nothing is drawn.
    void drawRGB(const std::vector<int32_t>& rgbData, int32_t offset, int32_t scanLength, int32_t x,
                 int32_t y, int32_t width, int32_t height, bool processAlpha);
    // Direction from (x1, y1) to (x2, y2) in degrees, within [0, 360).
    static float getAngle(float x1, float y1, float x2, float y2);

    // The one-pixel texture cache: stores a texture, first emptying the cache when it is full.
    void cache(const std::string& key, std::shared_ptr<gdx::Texture> texture);

    // Effect draws (VIP effects). fxBegin starts the clip when one is set and tells whether it did;
    // fxDraw draws a region tinted, scaled, rotated about (ox, oy) and optionally mirrored; fxEnd
    // restores the batch colour and ends the clip that fxBegin started.
    bool fxBegin();
    void fxDraw(const gdx::TextureRegion* region, float x, float y, float ox, float oy, float sx, float sy,
                float rotation, bool flip, float red, float green, float blue, float alpha);
    void fxEnd(bool begun);

    // Restores the statics: zoom level 1, cache emptied. Not called while a batch draws.
    static void reset();

private:
    // The one-pixel texture of the current colour under `key`, made and cached when missing.
    std::shared_ptr<gdx::Texture> colorTexture(const std::string& key);
    std::string colorKey(const char* prefix, bool withAlpha) const;
    // True for an absent handle or a handle without image. The first of each kind is logged, so a
    // missing asset shows in the log without flooding it every frame.
    static bool absent(const mImage* img);

    // Textures dropped from the cache during this frame, kept allocated until end().
    static std::vector<std::shared_ptr<gdx::Texture>> retired_;
    static bool loggedAbsentHandle_;
    static bool loggedAbsentImage_;
    // One entry per clip begun and not yet ended (fxBegin can hold one around clipped draws): whether
    // its scissor was pushed.
    std::vector<bool> clipPushed_;
};
