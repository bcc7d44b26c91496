#pragma once
// Draws textured triangles and rectangles straight into the pixels of a software renderer's surface,
// as SDL's software renderer draws them: the same pixels covered, the same texels picked (nearest,
// or mixed as SDL's linear scaler mixes them for a smoothed texture's copies), the same colour
// modulation and blending sums. SDL's own path costs a temporary surface per copy (two for a smooth
// one) and, for triangles, a test and two 64-bit divisions for every pixel of the bounding box; here
// each row is cut to its covered span and the texel coordinates are stepped along it. The sprite
// batch's scaled and turned sprites (a battle's particles) are the bulk of what it draws.
//
// One deliberate difference: an upright scaled copy cut by the clip rectangle keeps its picture in
// place, cut, as SDL keeps its flipped and turned copies; SDL scales such a copy to the part the
// clip leaves, squeezing the picture.
//
// Shapes are drawn at once, or kept and then drawn together in horizontal bands of the surface, the
// bands shared out between threads: a pixel's texels, sums and blending depend on nothing but the
// shape and the pixels beneath, so that bands drawn apart make the very same picture, and each band
// takes its shapes in the order they came.
//
// Owned by the draw list, which points it at the surface and the clip rectangle in force before each
// call and flushes what the renderer has queued first, so that the draw order stays. Render thread
// (and, while drawKept runs, the band workers, each on its own rows).

#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

namespace gdx {

class BandWorkers;
class Pixmap;
struct DrawVertex;

class SoftwareRasteriser {
public:
    // The surface drawn on and the clip rectangle within it (nullptr: none). False for a surface
    // this class does not draw on (not 32 bits with 8-bit channels): the draws then return false.
    // Shapes kept for another surface are drawn first.
    bool setTarget(SDL_Surface* surface, const SDL_Rect* clip);

    SoftwareRasteriser();
    ~SoftwareRasteriser();
    SoftwareRasteriser(const SoftwareRasteriser&) = delete;
    SoftwareRasteriser& operator=(const SoftwareRasteriser&) = delete;

    // Triangles of texture coordinates in [0, 1] over `texels`, each of one colour, in an SDL blend
    // mode (none, blend, add or modulate): the vertices in threes, or as `indices` (nullptr: none)
    // name them. SDL's rules: corners truncated to whole pixels, a pixel drawn when its centre lies
    // inside (the top and left edges included), texel corners at u * width truncated and the
    // triangle's largest texel column and row taken one less. False, with nothing drawn, when a
    // triangle is beyond these rules (a far corner, a texel outside the image, corners of different
    // colours, a corner not among the vertices) or the blend mode is another: the caller then asks
    // the renderer.
    bool triangles(const Pixmap& texels, const DrawVertex* vertices, int vertexCount, const int* indices,
                   int cornerCount, int blend);

    // SDL's copy with flips and a turn: the texels of `src` (flipped as the SDL flip bits say, then
    // turned a quarter clockwise when `turned`) scaled onto the whole pixels of `dst` (its sides
    // already swapped for a turn: the cells it covers), tinted and blended as `triangles`. Each
    // pixel takes the texel SDL's nearest scaler picks (at (2k + 1) / 2 steps of 16.16 fixed
    // point) or, `linear`, the mix of four that its linear scaler makes (weights in 128ths, the
    // edge texels of `src` held beyond their middles). False as there, and for a linear copy wider
    // or taller than SDL scales.
    bool copy(const Pixmap& texels, const SDL_Rect& src, const SDL_Rect& dst, bool turned, int flip,
              uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend, bool linear = false);

    // The same, kept to be drawn by drawKept after the shapes kept before: nothing is drawn yet, and
    // `texels` must live until then. False, with nothing kept, where the drawing calls refuse.
    bool keepTriangles(const Pixmap& texels, const DrawVertex* vertices, int vertexCount, const int* indices,
                       int cornerCount, int blend);
    bool keepCopy(const Pixmap& texels, const SDL_Rect& src, const SDL_Rect& dst, bool turned, int flip,
                  uint8_t r, uint8_t g, uint8_t b, uint8_t a, int blend, bool linear = false);
    // Draws the kept shapes in order and forgets them: in bands of rows shared out on `workers` when
    // they cover enough pixels to be worth it (nullptr: all here). False when the surface cannot be
    // locked (nothing drawn).
    bool drawKept(BandWorkers* workers);
    bool hasKept() const { return !items_.empty(); }

private:
    // Where the channels of a surface pixel lie in its 32-bit word.
    struct Format {
        int r = 0, g = 0, b = 0, a = 0;
        bool alpha = false;
    };
    struct Tint {
        uint32_t r, g, b, a;
    };
    // A triangle ready to draw: corners in half pixels, texel corners, twice its area.
    struct Triangle;
    // Where a pixel of a copy takes its texels along one of the texture's axes: the byte offsets of
    // the two texels it lies between and the weight of the second in 128ths (nearest: one texel).
    struct Mix {
        uint32_t first, second, weight;
    };
    // A kept copy: its tint and how its columns and rows run over the texels.
    struct CopyShape;
    // A kept triangle or copy: the pixels it may touch, [x0, x1) x [y0, y1) within the clip (the
    // copy's own cells), and the triangle or copy in triangles_ or copies_.
    struct Item {
        const Pixmap* texels;
        int blend;
        bool copy, linear;
        int x0, y0, x1, y1;
        uint32_t index;
    };

    static bool knownBlend(int blend);
    // Sets a triangle up by SDL's rules; false when it is beyond them.
    bool setUp(const Pixmap& texels, const DrawVertex* (&corners)[3], Triangle& t) const;
    template <int Blend>
    // Inlined into every pixel loop: a call per pixel costs as much as the sums.
    [[gnu::always_inline]] static inline void plot(uint32_t& pixel, const uint8_t* texel, const Tint& tint,
                                                   const Format& format);
    // Draws the kept items on the locked surface, in bands on `workers` when worth it.
    void drawItems(BandWorkers* workers);
    // Draws an item's rows from `top` to `bottom` (exclusive).
    void drawItem(const Item& item, int top, int bottom) const;
    template <int Blend>
    void drawTriangle(const Item& item, const Triangle& t, int top, int bottom) const;
    template <int Blend, bool Linear>
    void drawCopy(const Item& item, int top, int bottom) const;
    uint32_t* row(int y) const;

    SDL_Surface* surface_ = nullptr;
    Format format_;
    // The clip rectangle within the surface: [x0, x1) x [y0, y1).
    int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;

    // The kept shapes, in order, with their triangles and copies. Their memory is kept from one
    // drawing to the next.
    std::vector<Item> items_;
    std::vector<Triangle> triangles_;
    std::vector<CopyShape> copies_;
    // Each band's items, in order, while drawKept shares the bands out.
    std::vector<std::vector<uint32_t>> bands_;
};

}  // namespace gdx
