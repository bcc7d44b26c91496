#include "gdx/SoftwareRasteriser.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "gdx/BandWorkers.h"
#include "gdx/DrawList.h"
#include "gdx/Pixmap.h"

namespace gdx {

namespace {

// Corners this far from the surface's origin or farther are left to the renderer: nearer, every
// edge and texel sum below stays well inside 64 bits (corners below 2^16 half pixels, texel
// coordinates below 2^20, as a pixmap's sides are).
constexpr float kMaxCorner = 32768.0f;
// Texel sides up to this keep SDL's 16.16 scaling steps inside 32 bits.
constexpr int kMaxCopySide = 32767;
// SDL's linear scaler scales to rectangles up to this wide and high.
constexpr int kMaxLinearSide = 65535;
// Kept shapes are drawn in bands of this many rows, shared out between threads when they cover at
// least kSharedPixels pixels (fewer are drawn sooner than the threads are woken).
constexpr int kBandRows = 32;
constexpr int64_t kSharedPixels = 128 * 1024;

// Floor and ceiling of a / b for b > 0.
int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) {
    return -floorDiv(-a, b);
}

struct Point {
    int64_t x, y;
};

// Twice the signed area of the triangle (a, b, p), positive when p lies to the right of a -> b on
// screen (y down): the edge function of the edge a -> b at p.
int64_t edge(const Point& a, const Point& b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// SDL's top-left rule: pixel centres on a top or left edge are inside, on the others outside, so
// that triangles sharing an edge never both draw a pixel.
bool topLeft(const Point& a, const Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Where pixel k of a row scaled from `side` texels to `length` pixels takes its texels, as SDL's
// scalers pick them. Nearest: the texel under the middle of the pixel, in 16.16 steps. Linear: the
// middle of the pixel falls between the middles of two texels, mixed by the weight of the second
// in 128ths; before the first texel's middle and after the last's, the edge texel is taken alone
// (the row is not wrapped nor blended with its neighbours on the sheet). The step is worked out
// once for the row.
struct TexelPair {
    uint32_t first, second, weight;
};

class RowScale {
public:
    RowScale(uint32_t side, uint32_t length, bool linear)
        : side_(side),
          linear_(linear),
          step_(linear ? (int64_t{side} << 16) / length : (side << 16) / length) {}

    TexelPair at(uint32_t k) const {
        if (!linear_) {
            const auto texel =
                static_cast<uint32_t>((uint64_t(step_ / 2) + uint64_t{k} * uint64_t(step_)) >> 16);
            return TexelPair{texel, texel, 0};
        }
        // The middle of pixel 0 in texel units, less half a texel: (step + 1) / 2 - 1/2, in 16.16.
        const int64_t at = (step_ + 1) / 2 - 0x8000 + static_cast<int64_t>(k) * step_;
        if (at < 0) return TexelPair{0, 0, 0};
        const auto texel = static_cast<uint32_t>(at >> 16);
        if (texel + 1 >= side_) return TexelPair{side_ - 1, side_ - 1, 0};
        return TexelPair{texel, texel + 1, static_cast<uint32_t>(at >> 9) & 127};
    }

private:
    uint32_t side_;
    bool linear_;
    int64_t step_;
};

}  // namespace

struct SoftwareRasteriser::Triangle {
    Point d[3];  // corners in half pixels (whole pixels doubled)
    Point s[3];  // texels
    int64_t area = 0;
    bool clockwise = false;
    Tint tint{};
};

struct SoftwareRasteriser::CopyShape {
    // One axis of the screen (across: the columns; down: the rows) over the texture's axis it runs
    // along: pixel `start` of the screen is pixel 0 of the scaled picture, counted from its far end
    // when `back`; texels are `stride` bytes apart from `origin` on.
    struct Axis {
        RowScale scale;
        int start;
        uint32_t length, origin, stride;
        bool back;

        Mix at(int screen) const {
            const int k = screen - start;
            const TexelPair m = scale.at(static_cast<uint32_t>(back ? int(length) - 1 - k : k));
            return Mix{(origin + m.first) * stride, (origin + m.second) * stride, m.weight};
        }
    };
    Tint tint;
    Axis across, down;
};

SoftwareRasteriser::SoftwareRasteriser() = default;
SoftwareRasteriser::~SoftwareRasteriser() = default;

bool SoftwareRasteriser::setTarget(SDL_Surface* surface, const SDL_Rect* clip) {
    if (surface != surface_ && hasKept()) drawKept(nullptr);
    surface_ = nullptr;
    if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat& f = *surface->format;
    const auto byteChannel = [](uint32_t mask, int shift) { return mask == 0xFFu << shift; };
    if (!byteChannel(f.Rmask, f.Rshift) || !byteChannel(f.Gmask, f.Gshift) ||
        !byteChannel(f.Bmask, f.Bshift) || (f.Amask != 0 && !byteChannel(f.Amask, f.Ashift)))
        return false;
    format_ = Format{f.Rshift, f.Gshift, f.Bshift, f.Ashift, f.Amask != 0};
    x0_ = 0, y0_ = 0, x1_ = surface->w, y1_ = surface->h;
    if (clip) {
        x0_ = std::max(x0_, clip->x), y0_ = std::max(y0_, clip->y);
        x1_ = std::min(x1_, clip->x + clip->w), y1_ = std::min(y1_, clip->y + clip->h);
    }
    surface_ = surface;
    return true;
}

bool SoftwareRasteriser::knownBlend(int blend) {
    return blend == SDL_BLENDMODE_NONE || blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD ||
           blend == SDL_BLENDMODE_MOD;
}

uint32_t* SoftwareRasteriser::row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface_->pitch);
}

template <int Blend>
void SoftwareRasteriser::plot(uint32_t& pixel, const uint8_t* texel, const Tint& tint, const Format& f) {
    // SDL's blitter: the texel times the tint, premultiplied by its alpha when blended or added,
    // then the blend mode's sum with the pixel there, every product divided by 255 and truncated.
    uint32_t sa = texel[3] * tint.a / 255;
    if constexpr (Blend == SDL_BLENDMODE_BLEND || Blend == SDL_BLENDMODE_ADD) {
        if (sa == 0) return;  // the sums leave the pixel as it is
    }
    uint32_t sr = texel[0] * tint.r / 255, sg = texel[1] * tint.g / 255, sb = texel[2] * tint.b / 255;
    const auto pack = [&f](uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        return (r << f.r) | (g << f.g) | (b << f.b) | (f.alpha ? a << f.a : 0);
    };
    if constexpr (Blend == SDL_BLENDMODE_NONE) {
        pixel = pack(sr, sg, sb, sa);
        return;
    }
    if constexpr (Blend == SDL_BLENDMODE_BLEND) {
        if (sa == 255) {
            pixel = pack(sr, sg, sb, 255);
            return;
        }
    }
    const uint32_t p = pixel;
    uint32_t dr = (p >> f.r) & 0xFF, dg = (p >> f.g) & 0xFF, db = (p >> f.b) & 0xFF;
    uint32_t da = f.alpha ? (p >> f.a) & 0xFF : 0xFF;
    if constexpr (Blend == SDL_BLENDMODE_MOD) {
        dr = sr * dr / 255, dg = sg * dg / 255, db = sb * db / 255;
    } else {
        sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        if constexpr (Blend == SDL_BLENDMODE_BLEND) {
            const uint32_t k = 255 - sa;
            dr = sr + k * dr / 255, dg = sg + k * dg / 255, db = sb + k * db / 255;
            da = sa + k * da / 255;
        } else {
            dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
        }
    }
    pixel = pack(dr, dg, db, da);
}

// Calls draw with the blend mode as a constant, so that each mode's pixel loop is compiled apart.
template <typename Draw>
static void byBlend(int blend, Draw&& draw) {
    switch (blend) {
        case SDL_BLENDMODE_NONE:
            draw(std::integral_constant<int, SDL_BLENDMODE_NONE>{});
            break;
        case SDL_BLENDMODE_BLEND:
            draw(std::integral_constant<int, SDL_BLENDMODE_BLEND>{});
            break;
        case SDL_BLENDMODE_ADD:
            draw(std::integral_constant<int, SDL_BLENDMODE_ADD>{});
            break;
        default:
            draw(std::integral_constant<int, SDL_BLENDMODE_MOD>{});
            break;
    }
}

// Locks a surface that needs it for the time of a draw.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* s) : s_(SDL_MUSTLOCK(s) ? s : nullptr) {
        if (s_ && SDL_LockSurface(s_) != 0) s_ = nullptr, failed_ = true;
    }
    ~SurfaceLock() {
        if (s_) SDL_UnlockSurface(s_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool failed() const { return failed_; }

private:
    SDL_Surface* s_;
    bool failed_ = false;
};

bool SoftwareRasteriser::setUp(const Pixmap& texels, const DrawVertex* (&c)[3], Triangle& t) const {
    const DrawVertex& first = *c[0];
    const int w = texels.getWidth(), h = texels.getHeight();
    for (int i = 0; i < 3; ++i) {
        const DrawVertex& v = *c[i];
        if (v.r != first.r || v.g != first.g || v.b != first.b || v.a != first.a) return false;
        if (!(std::fabs(v.x) < kMaxCorner && std::fabs(v.y) < kMaxCorner)) return false;
        if (!(std::fabs(v.u) <= 2 && std::fabs(v.v) <= 2)) return false;
        // SDL keeps whole pixels in fixed point with one fraction bit, and whole texels.
        t.d[i] = Point{int64_t{static_cast<int>(v.x)} * 2, int64_t{static_cast<int>(v.y)} * 2};
        t.s[i] = Point{static_cast<int>(v.u * static_cast<float>(w)),
                       static_cast<int>(v.v * static_cast<float>(h))};
    }
    // The texel at the far edge of the triangle's texels is not part of it (as GL samples).
    const auto lastTexelIn = [&t](int64_t Point::*axis) {
        const int64_t lo = std::min({t.s[0].*axis, t.s[1].*axis, t.s[2].*axis});
        const int64_t hi = std::max({t.s[0].*axis, t.s[1].*axis, t.s[2].*axis});
        if (hi > lo)
            for (Point& p : t.s)
                if (p.*axis == hi) --(p.*axis);
    };
    lastTexelIn(&Point::x);
    lastTexelIn(&Point::y);
    for (const Point& p : t.s)
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return false;
    t.area = edge(t.d[0], t.d[1], t.d[2].x, t.d[2].y);
    t.clockwise = t.area > 0;
    t.area = t.area < 0 ? -t.area : t.area;
    t.tint = Tint{first.r, first.g, first.b, first.a};
    return true;
}

bool SoftwareRasteriser::triangles(const Pixmap& texels, const DrawVertex* vertices, int vertexCount,
                                   const int* indices, int cornerCount, int blend) {
    if (hasKept()) drawKept(nullptr);
    return keepTriangles(texels, vertices, vertexCount, indices, cornerCount, blend) && drawKept(nullptr);
}

bool SoftwareRasteriser::keepTriangles(const Pixmap& texels, const DrawVertex* vertices, int vertexCount,
                                       const int* indices, int cornerCount, int blend) {
    if (!surface_ || !knownBlend(blend) || cornerCount < 0 || texels.empty()) return false;
    // Every triangle is checked before any is kept, so that a refusal keeps none of the call's.
    const size_t first = triangles_.size(), count = static_cast<size_t>(cornerCount / 3);
    triangles_.resize(first + count);
    bool good = true;
    for (size_t k = 0; good && k < count; ++k) {
        const DrawVertex* corners[3];
        for (int j = 0; good && j < 3; ++j) {
            const int n = static_cast<int>(k) * 3 + j;
            const int index = indices ? indices[n] : n;
            good = index >= 0 && index < vertexCount;
            corners[j] = good ? vertices + index : nullptr;
        }
        good = good && setUp(texels, corners, triangles_[first + k]);
    }
    if (!good) {
        triangles_.resize(first);
        return false;
    }
    for (size_t k = first; k < first + count; ++k) {
        const Triangle& t = triangles_[k];
        if (t.area == 0) continue;
        // The pixels whose centres the bounding box holds, within the clip.
        const int64_t minX = std::min({t.d[0].x, t.d[1].x, t.d[2].x}) >> 1;
        const int64_t maxX = std::max({t.d[0].x, t.d[1].x, t.d[2].x}) >> 1;
        const int64_t minY = std::min({t.d[0].y, t.d[1].y, t.d[2].y}) >> 1;
        const int64_t maxY = std::max({t.d[0].y, t.d[1].y, t.d[2].y}) >> 1;
        const int64_t xa = std::max<int64_t>(minX, x0_), xb = std::min<int64_t>(maxX + 1, x1_);
        const int64_t ya = std::max<int64_t>(minY, y0_), yb = std::min<int64_t>(maxY + 1, y1_);
        if (xa >= xb || ya >= yb) continue;
        items_.push_back(Item{&texels, blend, false, false, static_cast<int>(xa), static_cast<int>(ya),
                              static_cast<int>(xb), static_cast<int>(yb), static_cast<uint32_t>(k)});
    }
    return true;
}

template <int Blend>
void SoftwareRasteriser::drawTriangle(const Item& item, const Triangle& t, int top, int bottom) const {
    // Every row's span is found from the left of the bounding box, whichever rows are drawn.
    const int64_t xa = item.x0, xb = item.x1, ya = top, yb = bottom;

    // Edge i faces corner i; its function grows by stepX[i] a pixel to the right. A pixel is inside
    // when every edge function reaches its threshold (0 on a top or left edge, else 1).
    const int64_t sign = t.clockwise ? 1 : -1;
    int64_t stepX[3], least[3];
    const Point* from[3] = {&t.d[1], &t.d[2], &t.d[0]};
    const Point* to[3] = {&t.d[2], &t.d[0], &t.d[1]};
    for (int i = 0; i < 3; ++i) {
        stepX[i] = sign * (from[i]->y - to[i]->y) * 2;
        least[i] = topLeft(*from[i], *to[i], t.clockwise) ? 0 : 1;
    }
    // The texel sums (each edge function times its corner's texel) grow by these a pixel.
    const int64_t sumStepX = stepX[0] * t.s[0].x + stepX[1] * t.s[1].x + stepX[2] * t.s[2].x;
    const int64_t sumStepY = stepX[0] * t.s[0].y + stepX[1] * t.s[1].y + stepX[2] * t.s[2].y;
    const int64_t wholeX = floorDiv(sumStepX, t.area), partX = sumStepX - wholeX * t.area;
    const int64_t wholeY = floorDiv(sumStepY, t.area), partY = sumStepY - wholeY * t.area;

    const uint8_t* base = item.texels->getPixels();
    const int64_t pitch = item.texels->getWidth();
    for (int64_t y = ya; y < yb; ++y) {
        // The span of the row inside all three edges.
        int64_t lo = xa, hi = xb - 1;
        int64_t e[3];
        for (int i = 0; i < 3 && lo <= hi; ++i) {
            e[i] = sign * edge(*from[i], *to[i], 2 * xa + 1, 2 * y + 1);
            if (stepX[i] > 0)
                lo = std::max(lo, xa + ceilDiv(least[i] - e[i], stepX[i]));
            else if (stepX[i] < 0)
                hi = std::min(hi, xa + floorDiv(e[i] - least[i], -stepX[i]));
            else if (e[i] < least[i])
                hi = lo - 1;
        }
        if (lo > hi) continue;
        for (int i = 0; i < 3; ++i) e[i] += (lo - xa) * stepX[i];
        // The texel of the first pixel, then stepped exactly: whole texels and the remainder.
        const int64_t sumX = e[0] * t.s[0].x + e[1] * t.s[1].x + e[2] * t.s[2].x;
        const int64_t sumY = e[0] * t.s[0].y + e[1] * t.s[1].y + e[2] * t.s[2].y;
        int64_t tx = sumX / t.area, rx = sumX % t.area;
        int64_t ty = sumY / t.area, ry = sumY % t.area;
        uint32_t* out = row(static_cast<int>(y)) + lo;
        // The next row's pixels are asked for while this row is drawn: small sprites scattered over
        // a frame read rows that no cache holds yet.
        if (y + 1 < yb) __builtin_prefetch(row(static_cast<int>(y) + 1) + lo, 1);
        for (int64_t n = hi - lo + 1; n > 0; --n, ++out) {
            plot<Blend>(*out, base + (ty * pitch + tx) * 4, t.tint, format_);
            tx += wholeX, rx += partX;
            if (rx >= t.area) rx -= t.area, ++tx;
            ty += wholeY, ry += partY;
            if (ry >= t.area) ry -= t.area, ++ty;
        }
    }
}

bool SoftwareRasteriser::copy(const Pixmap& texels, const SDL_Rect& src, const SDL_Rect& dst, bool turned,
                              int flip, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend, bool linear) {
    if (hasKept()) drawKept(nullptr);
    return keepCopy(texels, src, dst, turned, flip, r, g, b, a, blend, linear) && drawKept(nullptr);
}

bool SoftwareRasteriser::keepCopy(const Pixmap& texels, const SDL_Rect& src, const SDL_Rect& dst, bool turned,
                                  int flip, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend,
                                  bool linear) {
    if (!surface_ || !knownBlend(blend)) return false;
    if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.w > kMaxCopySide || src.h > kMaxCopySide ||
        src.x + src.w > texels.getWidth() || src.y + src.h > texels.getHeight())
        return false;
    // SDL's linear scaler refuses larger rectangles.
    if (linear && (dst.w > kMaxLinearSide || dst.h > kMaxLinearSide)) return false;
    if (dst.w <= 0 || dst.h <= 0) return true;
    const int cx0 = std::max(dst.x, x0_), cx1 = std::min(dst.x + dst.w, x1_);
    const int cy0 = std::max(dst.y, y0_), cy1 = std::min(dst.y + dst.h, y1_);
    if (cx0 >= cx1 || cy0 >= cy1) return true;

    // SDL scales the texels to the rectangle first, then flips and turns the scaled picture. Which
    // way the texture's axes then run on screen: a quarter turn clockwise lays its x axis down the
    // screen and its y axis from right to left, undone again by a vertical flip.
    const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    const bool backX = flipX, backY = turned ? !flipY : flipY;
    const int alongX = turned ? dst.h : dst.w, alongY = turned ? dst.w : dst.h;
    const uint32_t rowBytes = static_cast<uint32_t>(texels.getWidth()) * 4;
    // How the screen's columns or rows run along the texture's x or y axis.
    const auto axis = [&](bool xAxis, int start) {
        const auto length = static_cast<uint32_t>(xAxis ? alongX : alongY);
        return CopyShape::Axis{RowScale(static_cast<uint32_t>(xAxis ? src.w : src.h), length, linear),
                               start,
                               length,
                               static_cast<uint32_t>(xAxis ? src.x : src.y),
                               xAxis ? 4 : rowBytes,
                               xAxis ? backX : backY};
    };
    copies_.push_back(CopyShape{Tint{r, g, b, a}, axis(!turned, dst.x), axis(turned, dst.y)});
    items_.push_back(
        Item{&texels, blend, true, linear, cx0, cy0, cx1, cy1, static_cast<uint32_t>(copies_.size() - 1)});
    return true;
}

bool SoftwareRasteriser::drawKept(BandWorkers* workers) {
    bool drawn = items_.empty();
    if (!drawn && surface_) {
        const SurfaceLock lock(surface_);
        drawn = !lock.failed();
        if (drawn) drawItems(workers);
    }
    items_.clear();
    triangles_.clear();
    copies_.clear();
    return drawn;
}

void SoftwareRasteriser::drawItems(BandWorkers* workers) {
    int64_t pixels = 0;
    int top = surface_->h, bottom = 0;
    for (const Item& item : items_) {
        pixels += int64_t{item.x1 - item.x0} * (item.y1 - item.y0);
        top = std::min(top, item.y0), bottom = std::max(bottom, item.y1);
    }
    if (!workers || workers->helpers() == 0 || pixels < kSharedPixels) {
        for (const Item& item : items_) drawItem(item, item.y0, item.y1);
        return;
    }
    // Each band's items in order; a band draws only its own rows of them.
    const int first = top / kBandRows, count = (bottom - 1) / kBandRows - first + 1;
    if (bands_.size() < size_t(count)) bands_.resize(size_t(count));
    for (int i = 0; i < count; ++i) bands_[size_t(i)].clear();
    for (size_t k = 0; k < items_.size(); ++k)
        for (int band = items_[k].y0 / kBandRows; band <= (items_[k].y1 - 1) / kBandRows; ++band)
            bands_[size_t(band - first)].push_back(static_cast<uint32_t>(k));
    workers->run(count, [this, first](int i) {
        const int bandTop = (first + i) * kBandRows, bandBottom = bandTop + kBandRows;
        for (const uint32_t k : bands_[size_t(i)]) {
            const Item& item = items_[k];
            drawItem(item, std::max(item.y0, bandTop), std::min(item.y1, bandBottom));
        }
    });
}

void SoftwareRasteriser::drawItem(const Item& item, int top, int bottom) const {
    byBlend(item.blend, [&](auto mode) {
        constexpr int kBlend = decltype(mode)::value;
        if (!item.copy)
            drawTriangle<kBlend>(item, triangles_[item.index], top, bottom);
        else if (item.linear)
            drawCopy<kBlend, true>(item, top, bottom);
        else
            drawCopy<kBlend, false>(item, top, bottom);
    });
}

template <int Blend, bool Linear>
void SoftwareRasteriser::drawCopy(const Item& item, int top, int bottom) const {
    const CopyShape& shape = copies_[item.index];
    const Tint& tint = shape.tint;
    const uint8_t* base = item.texels->getPixels();
    const auto width = static_cast<size_t>(item.x1 - item.x0);
    // The texels of the visible columns, worked out by the thread that draws these rows.
    thread_local std::vector<Mix> columns;
    columns.resize(width);
    for (size_t i = 0; i < width; ++i) columns[i] = shape.across.at(item.x0 + static_cast<int>(i));
    for (int y = top; y < bottom; ++y) {
        const Mix down = shape.down.at(y);
        uint32_t* out = row(y) + item.x0;
        if (y + 1 < bottom) __builtin_prefetch(row(y + 1) + item.x0, 1);  // as drawTriangle
        for (size_t i = 0; i < width; ++i) {
            const Mix& across = columns[i];
            if constexpr (Linear) {
                // SDL's linear sums: the four texels around the pixel's middle weighted in 128ths
                // along each axis, the sum truncated once.
                const uint32_t w11 = down.weight * across.weight;
                const uint32_t w10 = down.weight * 128 - w11, w01 = across.weight * 128 - w11;
                const uint32_t w00 = 128 * 128 - w10 - w01 - w11;
                const uint8_t* near = base + down.first;
                const uint8_t* far = base + down.second;
                // Four clear texels mix to a clear one, which blending and adding leave out.
                if constexpr (Blend == SDL_BLENDMODE_BLEND || Blend == SDL_BLENDMODE_ADD) {
                    if ((near[across.first + 3] | near[across.second + 3] | far[across.first + 3] |
                         far[across.second + 3]) == 0)
                        continue;
                }
                uint8_t texel[4];
                for (uint32_t c = 0; c < 4; ++c)
                    texel[c] =
                        static_cast<uint8_t>((w00 * near[across.first + c] + w01 * near[across.second + c] +
                                              w10 * far[across.first + c] + w11 * far[across.second + c]) >>
                                             14);
                plot<Blend>(out[i], texel, tint, format_);
            } else {
                plot<Blend>(out[i], base + down.first + across.first, tint, format_);
            }
        }
    }
}

}  // namespace gdx
