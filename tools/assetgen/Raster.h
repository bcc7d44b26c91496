#pragma once
// An RGBA picture in memory with the few drawing operations the generated art needs (flat fills,
// outlines, discs, polygons, lines), all pixel-exact with no anti-aliasing so that the art stays
// crisp when the game zooms it. Colours are 0xAARRGGBB.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

using Argb = uint32_t;

inline constexpr Argb kClear = 0x00000000;
inline constexpr Argb opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

class Raster {
public:
    Raster() = default;
    Raster(int width, int height, Argb fill = kClear);

    int width() const { return w_; }
    int height() const { return h_; }
    Argb at(int x, int y) const;
    const std::vector<Argb>& pixels() const { return px_; }

    // Writes one pixel; points outside the picture are ignored.
    void set(int x, int y, Argb c);
    // Source-over blending of one pixel (used for translucent overlays).
    void blend(int x, int y, Argb c);

    void fillRect(int x, int y, int w, int h, Argb c);
    // A one-pixel frame whose outer edge is the rectangle (x, y, w, h).
    void frameRect(int x, int y, int w, int h, Argb c);
    void fillRoundRect(int x, int y, int w, int h, int r, Argb c);
    void fillEllipse(int cx, int cy, int rx, int ry, Argb c);
    void fillDisc(int cx, int cy, int r, Argb c) { fillEllipse(cx, cy, r, r, c); }
    void line(int x0, int y0, int x1, int y1, Argb c, int thickness = 1);
    void fillPolygon(const std::vector<std::pair<int, int>>& pts, Argb c);

    // Paints `c` on every clear pixel that touches (8-neighbourhood) an opaque pixel: a
    // one-pixel outline around everything drawn so far.
    void outline(Argb c);
    // Copies `src` onto this picture at (x, y), blending.
    void draw(const Raster& src, int x, int y);

    // Writes an 8-bit RGBA PNG; throws std::runtime_error on failure.
    void writePng(const std::string& path) const;
    std::vector<uint8_t> encodePng() const;

private:
    int w_ = 0;
    int h_ = 0;
    std::vector<Argb> px_;
};

}  // namespace assetgen
