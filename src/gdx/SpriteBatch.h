#pragma once
// Draws textured quads in batches. Each draw computes the quad's four corners in world coordinates
// (scale about the origin, then rotate counter-clockwise about it, in y-up maths), tints it with the
// batch colour and queues it; the queue is sent to the renderer when the texture or a drawing state
// changes, when it is full, on flush() and on end(). Axis-aligned quads (any flip, any quarter turn)
// are drawn pixel-exact; other quads as two textured triangles.
//
// World coordinates go through the transform and projection matrices to GL's normalised device
// coordinates and then through the current viewport (Gdx::graphics) to pixels. Blending is on by
// default with (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA). Owned by its user; render thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdx/Color.h"
#include "gdx/Matrix4.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace gdx {

class Pixmap;
class Texture;
class TextureRegion;

class SpriteBatch {
public:
    // size: the number of quads one batch holds before it is sent.
    explicit SpriteBatch(int size = 1000);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Drawing happens between begin and end; calling begin twice, or end without begin, throws
    // std::logic_error.
    void begin();
    void end();
    void flush();
    bool isDrawing() const { return drawing_; }

    // The tint: each texel's colour is multiplied by it.
    void setColor(const Color& color) { color_ = color; }
    void setColor(float r, float g, float b, float a) { color_ = Color(r, g, b, a); }
    const Color& getColor() const { return color_; }

    // Setting a matrix while drawing flushes first.
    void setProjectionMatrix(const Matrix4& projection);
    void setTransformMatrix(const Matrix4& transform);
    const Matrix4& getProjectionMatrix() const { return projection_; }
    const Matrix4& getTransformMatrix() const { return transform_; }

    void enableBlending();
    void disableBlending();
    bool isBlendingEnabled() const { return blending_; }
    // GL blend factors (gdx/Gl.h); flushes when they change.
    void setBlendFunction(int srcFunc, int dstFunc);
    int getBlendSrcFunc() const { return blendSrc_; }
    int getBlendDstFunc() const { return blendDst_; }

    // The full form: the quad spans (x, y) to (x + width, y + height) before scale and rotation about
    // (x + originX, y + originY); (srcX, srcY, srcWidth, srcHeight) is in texels, row 0 of the image at
    // the top; the flips swap the texture coordinates.
    void draw(Texture& texture, float x, float y, float originX, float originY, float width, float height,
              float scaleX, float scaleY, float rotation, int srcX, int srcY, int srcWidth, int srcHeight,
              bool flipX, bool flipY);
    // Texture shortcuts: the whole texture at its size, or stretched to width x height.
    void draw(Texture& texture, float x, float y);
    void draw(Texture& texture, float x, float y, float width, float height);
    // A part of the texture at its size.
    void draw(Texture& texture, float x, float y, int srcX, int srcY, int srcWidth, int srcHeight);
    // Explicit texture coordinates.
    void draw(Texture& texture, float x, float y, float width, float height, float u, float v, float u2,
              float v2);

    // Regions: at their size, stretched, or with origin, scale and rotation.
    void draw(const TextureRegion& region, float x, float y);
    void draw(const TextureRegion& region, float x, float y, float width, float height);
    void draw(const TextureRegion& region, float x, float y, float originX, float originY, float width,
              float height, float scaleX, float scaleY, float rotation);

    // Renderer submissions since begin() and in total; the most quads sent at once.
    int renderCalls = 0;
    int totalRenderCalls = 0;
    int maxSpritesInBatch = 0;

private:
    // One queued quad: corners 1 to 4 in world coordinates (1 at the quad's own (0, 0), 2 at
    // (0, height), 3 at (width, height), 4 at (width, 0)) and its texture coordinates: corner 1 takes
    // (u, v), 2 (u, v2), 3 (u2, v2), 4 (u2, v).
    struct Quad {
        float x[4], y[4];
        float u, v, u2, v2;
        uint8_t r, g, b, a;
    };

    void checkDrawing() const;
    void switchTexture(Texture& texture);
    void addQuad(const float (&x)[4], const float (&y)[4], float u, float v, float u2, float v2);
    // Where an exact copy lands: the pixels [x0, x1) x [y0, y1), the screen directions of the
    // texture's +u and +v axes, and SDL's flip bits and turn that put them there.
    struct Placement {
        int x0, y0, x1, y1;
        int uxDir, uyDir, vxDir, vyDir;
        int flip;
        double angle;
    };
    // Draws one axis-aligned quad exactly; false when it is not axis-aligned.
    bool drawExact(const Quad& quad, const float (&sx)[4], const float (&sy)[4]);
    // A blended copy of a partly transparent source whose runs of wholly opaque rows are worth it:
    // those rows copied unblended (the same pixels: an opaque texel at full alpha blends to itself,
    // and the renderer need not read what lies under it), the rest blended. False when it does not
    // apply (another blend, a tint with alpha, a magnification that is not whole, a small copy).
    bool copyOpaqueRowsApart(const Quad& quad, const SDL_Rect& src, const Placement& at);
    // One exact copy of src with the given SDL blend mode.
    void copyExact(const Quad& quad, const SDL_Rect& src, const Placement& at, int blend);
    // One texel stretched over a rectangle, drawn as a fill of the texel tinted as the copy would
    // tint it and blended with the same formulas: the same pixels, and on a GL renderer no change of
    // texture between the fills of a frame (a software GL rasteriser keeps tens of kilobytes of
    // state per change until the frame is drawn). False for a smoothed texel a GL renderer would mix
    // with its neighbours.
    bool drawTexelAsFill(const Quad& quad, const SDL_Rect& src, const Placement& at);
    // The software renderer's exact draw without a scaling copy: a 1:1 copy from a laid-out variant
    // for whole magnifications; false when it does not apply.
    bool drawSoftware(const Quad& quad, const SDL_Rect& src, const Placement& at, int blend);
    void submitGeometry();
    // The blend mode of one exact copy: none for opaque texels at full alpha under normal blending.
    int copyBlend(const Quad& quad, const SDL_Rect& src) const;

    // Opaque runs are copied apart when the copy covers at least this many pixels, the run at least
    // this many texel rows; at most this many runs per copy.
    static constexpr int kMinOpaqueArea = 4096;
    static constexpr int kMinOpaqueRows = 4;
    static constexpr size_t kMaxOpaquePieces = 4;

    int capacity_;
    std::vector<Quad> quads_;
    // Laid out as the renderer's triangle vertex: position, colour bytes, texture coordinates.
    struct GeometryVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<GeometryVertex> geometry_;
    std::vector<int> indices_;
    bool drawing_ = false;
    bool blending_ = true;
    int blendSrc_;
    int blendDst_;
    Color color_ = Color::White;
    Matrix4 projection_;
    Matrix4 transform_;
    Texture* texture_ = nullptr;
    SDL_Texture* handle_ = nullptr;
    // During flush: the renderer, its kind and id, and the SDL blend mode of the batch.
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    uint64_t rendererId_ = 0;
    int blendMode_ = 0;
    // During flush on the software renderer: the texture's pixels, handed with its scaled and turned
    // draws so that they are drawn without the renderer (gdx/DrawList.h).
    std::shared_ptr<const Pixmap> texels_;
    float invTexWidth_ = 0, invTexHeight_ = 0;
    int texWidth_ = 0, texHeight_ = 0;
};

}  // namespace gdx
