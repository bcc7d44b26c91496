#include "gdx/SpriteBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "gdx/Gdx.h"
#include "gdx/Gl.h"
#include "gdx/Graphics.h"
#include "gdx/RasterRules.h"
#include "gdx/Texture.h"
#include "gdx/TextureRegion.h"

namespace gdx {

namespace {

// Cosine and sine of an angle in degrees, exact for the quarter turns so that rotated sprites stay
// on whole pixels.
void cosSinDeg(float degrees, float& c, float& s) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r == 0) {
        c = 1, s = 0;
        return;
    }
    if (r == 90) {
        c = 0, s = 1;
        return;
    }
    if (r == 180) {
        c = -1, s = 0;
        return;
    }
    if (r == 270) {
        c = 0, s = -1;
        return;
    }
    const double rad = static_cast<double>(r) * 3.14159265358979323846 / 180.0;
    c = static_cast<float>(std::cos(rad));
    s = static_cast<float>(std::sin(rad));
}

int signOf(float v) {
    return v > 1e-6f ? 1 : (v < -1e-6f ? -1 : 0);
}

// How SDL's copy with flips and a clockwise turn on screen (y down) moves the source's +x and +y
// axes; the exact draw looks the quad's orientation up here.
struct Orientation {
    int flip;
    double angle;
    int uxDir, uyDir, vxDir, vyDir;
};

constexpr Orientation kOrientations[] = {
    {SDL_FLIP_NONE, 0, 1, 0, 0, 1},      {SDL_FLIP_HORIZONTAL, 0, -1, 0, 0, 1},
    {SDL_FLIP_VERTICAL, 0, 1, 0, 0, -1}, {SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, 0, -1, 0, 0, -1},
    {SDL_FLIP_NONE, 90, 0, 1, -1, 0},    {SDL_FLIP_HORIZONTAL, 90, 0, -1, -1, 0},
    {SDL_FLIP_VERTICAL, 90, 0, 1, 1, 0}, {SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL, 90, 0, -1, 1, 0},
};

}  // namespace

static_assert(sizeof(SDL_Vertex) == 20, "SpriteBatch's geometry vertex must match SDL_Vertex");

SpriteBatch::SpriteBatch(int size)
    : capacity_(std::max(1, size)), blendSrc_(gl::GL_SRC_ALPHA), blendDst_(gl::GL_ONE_MINUS_SRC_ALPHA) {
    quads_.reserve(static_cast<size_t>(capacity_));
    geometry_.reserve(static_cast<size_t>(capacity_) * 4);
    indices_.reserve(static_cast<size_t>(capacity_) * 6);
    for (int i = 0; i < capacity_; ++i) {
        const int b = i * 4;
        for (int k : {b, b + 1, b + 2, b + 2, b + 3, b}) indices_.push_back(k);
    }
    if (Gdx::graphics)
        projection_.setToOrtho2D(0, 0, static_cast<float>(Gdx::graphics->getWidth()),
                                 static_cast<float>(Gdx::graphics->getHeight()));
}

SpriteBatch::~SpriteBatch() = default;

void SpriteBatch::begin() {
    if (drawing_) throw std::logic_error("SpriteBatch.end must be called before begin");
    renderCalls = 0;
    drawing_ = true;
}

void SpriteBatch::end() {
    if (!drawing_) throw std::logic_error("SpriteBatch.begin must be called before end");
    flush();
    texture_ = nullptr;
    handle_ = nullptr;
    drawing_ = false;
    // Like the GL batch, leave blending off behind us (shapes drawn next set it themselves).
    if (blending_ && Gdx::graphics) Gdx::graphics->setBlending(false);
}

void SpriteBatch::checkDrawing() const {
    if (!drawing_) throw std::logic_error("SpriteBatch.begin must be called before draw");
}

void SpriteBatch::setProjectionMatrix(const Matrix4& projection) {
    if (drawing_) flush();
    projection_ = projection;
}

void SpriteBatch::setTransformMatrix(const Matrix4& transform) {
    if (drawing_) flush();
    transform_ = transform;
}

void SpriteBatch::enableBlending() {
    if (blending_) return;
    flush();
    blending_ = true;
}

void SpriteBatch::disableBlending() {
    if (!blending_) return;
    flush();
    blending_ = false;
}

void SpriteBatch::setBlendFunction(int srcFunc, int dstFunc) {
    if (blendSrc_ == srcFunc && blendDst_ == dstFunc) return;
    flush();
    blendSrc_ = srcFunc;
    blendDst_ = dstFunc;
}

void SpriteBatch::switchTexture(Texture& texture) {
    flush();
    texture_ = &texture;
    texWidth_ = texture.getWidth();
    texHeight_ = texture.getHeight();
    invTexWidth_ = texWidth_ > 0 ? 1.0f / static_cast<float>(texWidth_) : 0;
    invTexHeight_ = texHeight_ > 0 ? 1.0f / static_cast<float>(texHeight_) : 0;
    Graphics* g = Gdx::graphics;
    handle_ = g ? texture.handleFor(g->getRenderer(), g->getRendererId()) : nullptr;
}

void SpriteBatch::addQuad(const float (&x)[4], const float (&y)[4], float u, float v, float u2, float v2) {
    if (static_cast<int>(quads_.size()) >= capacity_) flush();
    Quad& q = quads_.emplace_back();
    for (int i = 0; i < 4; ++i) q.x[i] = x[i], q.y[i] = y[i];
    q.u = u, q.v = v, q.u2 = u2, q.v2 = v2;
    q.r = Color::toByte(color_.r), q.g = Color::toByte(color_.g);
    q.b = Color::toByte(color_.b), q.a = Color::toByte(color_.a);
}

void SpriteBatch::draw(Texture& texture, float x, float y, float originX, float originY, float width,
                       float height, float scaleX, float scaleY, float rotation, int srcX, int srcY,
                       int srcWidth, int srcHeight, bool flipX, bool flipY) {
    checkDrawing();
    if (&texture != texture_) switchTexture(texture);

    // Corners relative to the origin, scaled about it.
    const float worldOriginX = x + originX, worldOriginY = y + originY;
    float fx = -originX, fy = -originY, fx2 = width - originX, fy2 = height - originY;
    if (scaleX != 1 || scaleY != 1) fx *= scaleX, fy *= scaleY, fx2 *= scaleX, fy2 *= scaleY;

    float px[4], py[4];
    if (rotation != 0) {
        float c, s;
        cosSinDeg(rotation, c, s);
        // Counter-clockwise in y-up coordinates.
        px[0] = c * fx - s * fy, py[0] = s * fx + c * fy;
        px[1] = c * fx - s * fy2, py[1] = s * fx + c * fy2;
        px[2] = c * fx2 - s * fy2, py[2] = s * fx2 + c * fy2;
        px[3] = px[0] + (px[2] - px[1]), py[3] = py[2] - (py[1] - py[0]);
    } else {
        px[0] = fx, py[0] = fy;
        px[1] = fx, py[1] = fy2;
        px[2] = fx2, py[2] = fy2;
        px[3] = fx2, py[3] = fy;
    }
    for (int i = 0; i < 4; ++i) px[i] += worldOriginX, py[i] += worldOriginY;

    // Corner 1 takes the bottom row of the source (the image's row 0 is at v = 0).
    float u = static_cast<float>(srcX) * invTexWidth_;
    float v = static_cast<float>(srcY + srcHeight) * invTexHeight_;
    float u2 = static_cast<float>(srcX + srcWidth) * invTexWidth_;
    float v2 = static_cast<float>(srcY) * invTexHeight_;
    if (flipX) std::swap(u, u2);
    if (flipY) std::swap(v, v2);
    addQuad(px, py, u, v, u2, v2);
}

void SpriteBatch::draw(Texture& texture, float x, float y) {
    draw(texture, x, y, static_cast<float>(texture.getWidth()), static_cast<float>(texture.getHeight()));
}

void SpriteBatch::draw(Texture& texture, float x, float y, float width, float height) {
    draw(texture, x, y, width, height, 0, 1, 1, 0);
}

void SpriteBatch::draw(Texture& texture, float x, float y, int srcX, int srcY, int srcWidth, int srcHeight) {
    checkDrawing();
    if (&texture != texture_) switchTexture(texture);
    const float u = static_cast<float>(srcX) * invTexWidth_;
    const float v = static_cast<float>(srcY + srcHeight) * invTexHeight_;
    const float u2 = static_cast<float>(srcX + srcWidth) * invTexWidth_;
    const float v2 = static_cast<float>(srcY) * invTexHeight_;
    draw(texture, x, y, static_cast<float>(srcWidth), static_cast<float>(srcHeight), u, v, u2, v2);
}

void SpriteBatch::draw(Texture& texture, float x, float y, float width, float height, float u, float v,
                       float u2, float v2) {
    checkDrawing();
    if (&texture != texture_) switchTexture(texture);
    const float fx2 = x + width, fy2 = y + height;
    const float px[4] = {x, x, fx2, fx2};
    const float py[4] = {y, fy2, fy2, y};
    addQuad(px, py, u, v, u2, v2);
}

void SpriteBatch::draw(const TextureRegion& region, float x, float y) {
    draw(region, x, y, static_cast<float>(region.getRegionWidth()),
         static_cast<float>(region.getRegionHeight()));
}

void SpriteBatch::draw(const TextureRegion& region, float x, float y, float width, float height) {
    checkDrawing();
    if (!region.getTexture()) return;
    draw(*region.getTexture(), x, y, width, height, region.getU(), region.getV2(), region.getU2(),
         region.getV());
}

void SpriteBatch::draw(const TextureRegion& region, float x, float y, float originX, float originY,
                       float width, float height, float scaleX, float scaleY, float rotation) {
    checkDrawing();
    if (!region.getTexture()) return;
    Texture& texture = *region.getTexture();
    if (&texture != texture_) switchTexture(texture);

    const float worldOriginX = x + originX, worldOriginY = y + originY;
    float fx = -originX, fy = -originY, fx2 = width - originX, fy2 = height - originY;
    if (scaleX != 1 || scaleY != 1) fx *= scaleX, fy *= scaleY, fx2 *= scaleX, fy2 *= scaleY;
    float px[4], py[4];
    float c = 1, s = 0;
    if (rotation != 0) cosSinDeg(rotation, c, s);
    px[0] = c * fx - s * fy, py[0] = s * fx + c * fy;
    px[1] = c * fx - s * fy2, py[1] = s * fx + c * fy2;
    px[2] = c * fx2 - s * fy2, py[2] = s * fx2 + c * fy2;
    px[3] = px[0] + (px[2] - px[1]), py[3] = py[2] - (py[1] - py[0]);
    for (int i = 0; i < 4; ++i) px[i] += worldOriginX, py[i] += worldOriginY;
    addQuad(px, py, region.getU(), region.getV2(), region.getU2(), region.getV());
}

void SpriteBatch::flush() {
    if (quads_.empty()) return;
    ++renderCalls;
    ++totalRenderCalls;
    maxSpritesInBatch = std::max(maxSpritesInBatch, static_cast<int>(quads_.size()));

    Graphics* g = Gdx::graphics;
    if (g) {
        // The batch's blending becomes the GL state, as a GL batch leaves it.
        g->setBlending(blending_);
        if (blending_) g->setBlendFunc(blendSrc_, blendDst_);
    }
    renderer_ = g && handle_ ? g->prepareRenderer() : nullptr;
    if (renderer_) {
        Matrix4 combined = projection_;
        combined.mul(transform_);
        const PixelMapping m = g->mappingFor(combined);
        blendMode_ = g->sdlBlendMode(blending_, blendSrc_, blendDst_);
        software_ = g->isSoftwareRenderer();
        // The software renderer's scaled and turned draws are drawn from the texture's own pixels
        // (its triangles always take the nearest texel, its scaling copies as the texture's
        // filter says).
        texels_ = software_ ? texture_->sharedTextureData() : nullptr;
        rendererId_ = g->getRendererId();
        geometry_.clear();
        for (const Quad& q : quads_) {
            float sx[4], sy[4];
            for (int i = 0; i < 4; ++i) {
                sx[i] = m.a * q.x[i] + m.b * q.y[i] + m.c;
                sy[i] = m.d * q.x[i] + m.e * q.y[i] + m.f;
            }
            if (drawExact(q, sx, sy)) continue;
            const float us[4] = {q.u, q.u, q.u2, q.u2};
            const float vs[4] = {q.v, q.v2, q.v2, q.v};
            for (int i = 0; i < 4; ++i) geometry_.push_back({sx[i], sy[i], q.r, q.g, q.b, q.a, us[i], vs[i]});
        }
        submitGeometry();
    }
    renderer_ = nullptr;
    texels_.reset();
    quads_.clear();
    // Forget the texture: once its quads are drawn it may be freed, and a new texture made at the same
    // address must not be taken for it (its SDL handle would be stale).
    texture_ = nullptr;
    handle_ = nullptr;
}

bool SpriteBatch::drawExact(const Quad& q, const float (&sx)[4], const float (&sy)[4]) {
    if (!raster::axisAligned(sx, sy)) return false;

    const float minX = std::min({sx[0], sx[1], sx[2], sx[3]}), maxX = std::max({sx[0], sx[1], sx[2], sx[3]});
    const float minY = std::min({sy[0], sy[1], sy[2], sy[3]}), maxY = std::max({sy[0], sy[1], sy[2], sy[3]});
    const int x0 = raster::firstCovered(minX), x1 = raster::firstCovered(maxX);
    const int y0 = raster::firstCovered(minY), y1 = raster::firstCovered(maxY);
    if (x1 <= x0 || y1 <= y0) return true;  // covers no pixel centre

    // Screen directions of the texture's +u axis (corner 1 to 4) and +v axis (corner 1 to 2).
    const int du = signOf(q.u2 - q.u), dv = signOf(q.v2 - q.v);
    if (du == 0 || dv == 0) return true;  // an empty source rectangle
    const int uxDir = signOf(sx[3] - sx[0]) * du, uyDir = signOf(sy[3] - sy[0]) * du;
    const int vxDir = signOf(sx[1] - sx[0]) * dv, vyDir = signOf(sy[1] - sy[0]) * dv;
    const Orientation* o = nullptr;
    for (const Orientation& c : kOrientations)
        if (c.uxDir == uxDir && c.uyDir == uyDir && c.vxDir == vxDir && c.vyDir == vyDir) o = &c;
    if (!o) return false;

    const int srcX = static_cast<int>(std::lround(std::min(q.u, q.u2) * static_cast<float>(texWidth_)));
    const int srcY = static_cast<int>(std::lround(std::min(q.v, q.v2) * static_cast<float>(texHeight_)));
    const int srcX2 = static_cast<int>(std::lround(std::max(q.u, q.u2) * static_cast<float>(texWidth_)));
    const int srcY2 = static_cast<int>(std::lround(std::max(q.v, q.v2) * static_cast<float>(texHeight_)));
    if (srcX2 <= srcX || srcY2 <= srcY) return true;
    const SDL_Rect src{srcX, srcY, srcX2 - srcX, srcY2 - srcY};
    const Placement at{x0, y0, x1, y1, uxDir, uyDir, vxDir, vyDir, o->flip, o->angle};
    if (!copyOpaqueRowsApart(q, src, at)) copyExact(q, src, at, copyBlend(q, src));
    return true;
}

bool SpriteBatch::copyOpaqueRowsApart(const Quad& q, const SDL_Rect& src, const Placement& at) {
    // Only on the software renderer, where an unblended row is a plain copy: a GL driver blends every
    // copy alike, and each piece is one more draw and driver state (Mesa's rasteriser keeps one until
    // the frame is drawn), so there the pieces cost time and memory.
    if (!software_ || blendMode_ != SDL_BLENDMODE_BLEND || q.a != 255) return false;
    // Only whole magnifications: every texel row then covers whole pixel rows, so the pieces cover
    // exactly the pixels the whole copy would, each with the same texel.
    const bool turned = at.uxDir == 0;
    const int dw = at.x1 - at.x0, dh = at.y1 - at.y0;
    const int across = turned ? src.h : src.w, down = turned ? src.w : src.h;
    if (dw % across != 0 || dh % down != 0) return false;
    const int k = turned ? dw / across : dh / down;  // pixels per texel row
    if (dw * dh < kMinOpaqueArea) return false;

    const std::vector<Texture::RowRun>& runs = texture_->opaqueRows(src.x, src.y, src.w, src.h);
    // Short runs are not worth a call of their own; the whole rectangle opaque is copyBlend's case.
    std::vector<Texture::RowRun> kept;
    for (const Texture::RowRun& r : runs)
        if (r.end - r.first >= kMinOpaqueRows && kept.size() < kMaxOpaquePieces) kept.push_back(r);
    if (kept.empty() || (kept.size() == 1 && kept[0] == Texture::RowRun{src.y, src.y + src.h})) return false;

    // Texture rows run along the screen's y (or its x when turned), downwards or upwards.
    const int dir = turned ? at.vxDir : at.vyDir;
    const auto piece = [&](int first, int end, int blend) {
        if (end <= first) return;
        Placement p = at;
        const int t0 = first - src.y, t1 = end - src.y;
        int& lo = turned ? p.x0 : p.y0;
        int& hi = turned ? p.x1 : p.y1;
        const int base = lo, last = hi;
        lo = dir > 0 ? base + t0 * k : last - t1 * k;
        hi = dir > 0 ? base + t1 * k : last - t0 * k;
        copyExact(q, SDL_Rect{src.x, first, src.w, end - first}, p, blend);
    };
    int row = src.y;
    for (const Texture::RowRun& r : kept) {
        piece(row, r.first, blendMode_);
        piece(r.first, r.end, SDL_BLENDMODE_NONE);
        row = r.end;
    }
    piece(row, src.y + src.h, blendMode_);
    return true;
}

void SpriteBatch::copyExact(const Quad& q, const SDL_Rect& src, const Placement& at, int blend) {
    const int x0 = at.x0, y0 = at.y0, x1 = at.x1, y1 = at.y1;
    if (src.w == 1 && src.h == 1 && drawTexelAsFill(q, src, at)) return;
    if (software_ && drawSoftware(q, src, at, blend)) return;

    // SDL turns the destination rectangle about its centre; a quarter turn swaps its sides.
    const float w = static_cast<float>(x1 - x0), h = static_cast<float>(y1 - y0);
    // Keep the destination on whole pixels: for a quarter turn, lay the h x w rectangle at the corner
    // and turn it about (w/2, w/2), which lands it exactly on the w x h cells (a centre turn would put
    // it on half pixels whenever w and h differ by an odd number, and SDL would round it off by one).
    SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), w, h};
    SDL_FPoint centre{w / 2, h / 2};
    if (at.angle != 0) {
        dst = SDL_FRect{static_cast<float>(x0), static_cast<float>(y0), h, w};
        centre = SDL_FPoint{w / 2, w / 2};
    }

    submitGeometry();
    DrawCall call;
    call.kind = DrawCall::Kind::CopyEx;
    call.blend = blend;
    call.r = q.r, call.g = q.g, call.b = q.b, call.a = q.a;
    call.texture = handle_;
    call.rect[0] = src.x, call.rect[1] = src.y, call.rect[2] = src.w, call.rect[3] = src.h;
    call.dstF[0] = dst.x, call.dstF[1] = dst.y, call.dstF[2] = dst.w, call.dstF[3] = dst.h;
    call.angle = at.angle;
    call.centreX = centre.x, call.centreY = centre.y;
    call.flip = at.flip;
    call.texels = texels_;
    call.dst[0] = at.x0, call.dst[1] = at.y0, call.dst[2] = at.x1 - at.x0, call.dst[3] = at.y1 - at.y0;
    Gdx::graphics->draw(call);
}

bool SpriteBatch::drawTexelAsFill(const Quad& q, const SDL_Rect& src, const Placement& at) {
    // A smoothed texel is mixed with its neighbours in the texture (a GL renderer samples across the
    // source rectangle's edge); the software renderer stretches the rectangle alone.
    const bool smoothed = texture_->getMinFilter() != TextureFilter::Nearest ||
                          texture_->getMagFilter() != TextureFilter::Nearest;
    if (!software_ && smoothed && (texWidth_ != 1 || texHeight_ != 1)) return false;
    // A texel of a large texture whose copy only the renderer holds stays a copy.
    uint8_t t[4];
    if (!texture_->keptTexel(src.x, src.y, t)) return false;
    // The texel tinted as the renderer's copy tints it: SDL's software blitter drops the fraction of
    // each channel times the tint / 255, a GL renderer rounds it.
    const bool round = !software_;
    const auto tint = [round](uint8_t c, uint8_t m) {
        return static_cast<uint8_t>((c * m + (round ? 127 : 0)) / 255);
    };
    const uint8_t a = tint(t[3], q.a);
    if (a == 0 && (blendMode_ == SDL_BLENDMODE_BLEND || blendMode_ == SDL_BLENDMODE_ADD)) return true;
    // Blending an opaque colour gives the colour itself: a plain fill, without the per-pixel sums.
    const int mode = a == 255 && blendMode_ == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blendMode_;
    submitGeometry();
    DrawCall call;
    call.kind = DrawCall::Kind::Fill;
    call.blend = mode;
    call.r = tint(t[0], q.r), call.g = tint(t[1], q.g), call.b = tint(t[2], q.b), call.a = a;
    call.rect[0] = at.x0, call.rect[1] = at.y0, call.rect[2] = at.x1 - at.x0, call.rect[3] = at.y1 - at.y0;
    Gdx::graphics->draw(call);
    return true;
}

bool SpriteBatch::drawSoftware(const Quad& q, const SDL_Rect& src, const Placement& at, int blend) {
    const int x0 = at.x0, y0 = at.y0, dw = at.x1 - at.x0, dh = at.y1 - at.y0;
    const int uxDir = at.uxDir, uyDir = at.uyDir, vxDir = at.vxDir, vyDir = at.vyDir;
    const SDL_Rect dst{x0, y0, dw, dh};

    // A whole magnification in each direction: copy 1:1 from a texture laid out as the draw shows it.
    Texture::Layout layout;
    layout.turned = uxDir == 0;  // the texture's x axis runs along the screen's y
    layout.flipX = (layout.turned ? uyDir : uxDir) < 0;
    layout.flipY = (layout.turned ? vxDir : vyDir) < 0;
    const int across = layout.turned ? src.h : src.w, down = layout.turned ? src.w : src.h;
    if (dw % across != 0 || dh % down != 0) return false;
    layout.kx = dw / across;
    layout.ky = dh / down;
    if (layout == Texture::Layout{}) return false;  // already 1:1
    const bool piece = Texture::holdsAPiece(texWidth_, texHeight_, src.w, src.h, layout);
    if (piece) layout.pieceX = src.x, layout.pieceY = src.y, layout.pieceW = src.w, layout.pieceH = src.h;
    SDL_Texture* variant = texture_->variantFor(renderer_, rendererId_, layout);
    if (!variant) return false;

    // Where the source's laid-out texels begin in the variant: its corner for a piece's own.
    const int fx0 = piece ? 0 : layout.flipX ? texWidth_ - (src.x + src.w) : src.x;
    const int fy0 = piece ? 0 : layout.flipY ? texHeight_ - (src.y + src.h) : src.y;
    const SDL_Rect from = layout.turned ? SDL_Rect{fy0 * layout.kx, fx0 * layout.ky, dw, dh}
                                        : SDL_Rect{fx0 * layout.kx, fy0 * layout.ky, dw, dh};
    submitGeometry();
    DrawCall call;
    call.kind = DrawCall::Kind::Copy;
    call.blend = blend;
    call.r = q.r, call.g = q.g, call.b = q.b, call.a = q.a;
    call.texture = variant;
    call.rect[0] = from.x, call.rect[1] = from.y, call.rect[2] = from.w, call.rect[3] = from.h;
    call.dst[0] = dst.x, call.dst[1] = dst.y, call.dst[2] = dst.w, call.dst[3] = dst.h;
    Gdx::graphics->draw(call);
    return true;
}

int SpriteBatch::copyBlend(const Quad& q, const SDL_Rect& src) const {
    // Blending opaque texels at full alpha gives the texels themselves: a plain copy, which spares
    // the renderer reading every pixel under it.
    if (blendMode_ == SDL_BLENDMODE_BLEND && q.a == 255 && texture_->isOpaque(src.x, src.y, src.w, src.h))
        return SDL_BLENDMODE_NONE;
    return blendMode_;
}

void SpriteBatch::submitGeometry() {
    if (geometry_.empty()) return;
    DrawCall call;
    call.kind = DrawCall::Kind::Geometry;
    call.blend = blendMode_;
    call.texture = handle_;
    call.texels = texels_;
    call.vertices = static_cast<uint32_t>(geometry_.size());
    call.indices = call.vertices / 4 * 6;
    Gdx::graphics->draw(call, reinterpret_cast<const DrawVertex*>(geometry_.data()), indices_.data());
    geometry_.clear();
}

}  // namespace gdx
