/*
 * Draws shapes into a block of 32-bit pixels and turns the result into PNG bytes. Rectangles,
 * ellipses and pasted pictures go through blend, so a translucent colour mixes with what lies
 * below, while lines and polygons go through set and replace it. Both drop points outside the
 * picture, so shapes may hang over an edge. The outline step surrounds whatever has been drawn by
 * then, so it belongs after the shapes.
 */
#include "Raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace assetgen {

Raster::Raster(int width, int height, Argb fill) : w_(width), h_(height), px_(size_t(width) * height, fill) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("Raster: empty size");
}

Argb Raster::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return kClear;
    return px_[size_t(y) * w_ + x];
}

void Raster::set(int x, int y, Argb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[size_t(y) * w_ + x] = c;
}

// The alphas combine first, then weight each channel. White at alpha 128 over opaque black gives
// oa = 128 + 255 * 127 / 255 = 255 and channels of 255 * 128 / 255 = 128. A fully transparent
// colour changes nothing, so blending cannot erase.
void Raster::blend(int x, int y, Argb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const uint32_t sa = c >> 24;
    if (sa == 255) {
        set(x, y, c);
        return;
    }
    if (sa == 0) return;
    Argb& d = px_[size_t(y) * w_ + x];
    const uint32_t da = d >> 24;
    const uint32_t oa = sa + da * (255 - sa) / 255;
    if (oa == 0) return;
    auto channel = [&](int shift) {
        const uint32_t s = (c >> shift) & 0xFF;
        const uint32_t t = (d >> shift) & 0xFF;
        return (s * sa + t * da * (255 - sa) / 255) / oa;
    };
    d = (oa << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void Raster::fillRect(int x, int y, int w, int h, Argb c) {
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) blend(i, j, c);
}

// The side columns leave out the first and last rows, so that a translucent frame at least two
// pixels each way does not blend its corners twice.
void Raster::frameRect(int x, int y, int w, int h, Argb c) {
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    fillRect(x, y + 1, 1, h - 2, c);
    fillRect(x + w - 1, y + 1, 1, h - 2, c);
}

void Raster::fillRoundRect(int x, int y, int w, int h, int r, Argb c) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Distance from the nearest corner centre decides the rounded corners.
            const int cx = i < r ? r : (i >= w - r ? w - r - 1 : i);
            // Along the straight parts dx or dy is 0, so only corners are trimmed. With r = 4 the
            // limit is 18: pixel (0, 2) gives 16 + 4 = 20 and is skipped, (0, 3) gives 17 and is
            // painted.
            const int cy = j < r ? r : (j >= h - r ? h - r - 1 : j);
            const int dx = i - cx, dy = j - cy;
            if (dx * dx + dy * dy <= r * r + r / 2) blend(x + i, y + j, c);
        }
    }
}

void Raster::fillEllipse(int cx, int cy, int rx, int ry, Argb c) {
    if (rx <= 0 || ry <= 0) return;
    for (int j = -ry; j <= ry; ++j) {
        for (int i = -rx; i <= rx; ++i) {
            // Pixel centres inside the ellipse (a small bias rounds the silhouette nicely).
            const double v = double(i * i) / (rx * rx + 0.5 * rx) + double(j * j) / (ry * ry + 0.5 * ry);
            if (v <= 1.0) blend(cx + i, cy + j, c);
        }
    }
}

void Raster::line(int x0, int y0, int x1, int y1, Argb c, int thickness) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // Even thicknesses lean right and down: 2 covers offsets 0 to 1, 4 covers -1 to 2, while 3 is
    // centred on -1 to 1.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (;;) {
        for (int a = lo; a <= hi; ++a)
            for (int b = lo; b <= hi; ++b) set(x0 + a, y0 + b, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Raster::fillPolygon(const std::vector<std::pair<int, int>>& pts, Argb c) {
    if (pts.size() < 3) return;
    int minY = h_, maxY = -1;
    for (auto& p : pts) {
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    // Even-odd scanline fill sampled at pixel centres.
    for (int y = std::max(0, minY); y <= std::min(h_ - 1, maxY); ++y) {
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t k = 0; k < pts.size(); ++k) {
            auto [ax, ay] = pts[k];
            auto [bx, by] = pts[(k + 1) % pts.size()];
            // Corners are whole numbers and sy ends in .5, so no scanline meets a corner and
            // horizontal edges never count, which keeps by - ay from being 0. A square from 0 to 4
            // fills pixels 0 to 3 each way.
            if ((ay <= sy) != (by <= sy)) xs.push_back(ax + (sy - ay) * (bx - ax) / double(by - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            for (int x = int(std::ceil(xs[k] - 0.5)); x <= int(std::floor(xs[k + 1] - 0.5)); ++x) set(x, y, c);
        }
    }
}

void Raster::outline(Argb c) {
    // Results go into a copy, because the test must see only the picture as it was; painting in
    // place would let fresh outline pixels trigger further ones and the outline would spread.
    std::vector<Argb> out = px_;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if ((at(x, y) >> 24) != 0) continue;
            bool touch = false;
            for (int dy = -1; dy <= 1 && !touch; ++dy)
                for (int dx = -1; dx <= 1 && !touch; ++dx) touch = (at(x + dx, y + dy) >> 24) >= 128;
            if (touch) out[size_t(y) * w_ + x] = c;
        }
    }
    px_ = std::move(out);
}

void Raster::draw(const Raster& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) blend(x + i, y + j, src.at(i, j));
}

namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A real function is needed here: given a null flush, libpng falls back to its stdio one, which
// would take the vector for a FILE.
void flushNothing(png_structp) {}

}  // namespace

std::vector<uint8_t> Raster::encodePng() const {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("png: cannot create writer");
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this setjmp, so the cleanup and the throw here also
    // serve failures in the calls below.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: encoding failed");
    }
    png_set_write_fn(png, &out, appendToVector, flushNothing);
    png_set_IHDR(png, info, png_uint_32(w_), png_uint_32(h_), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(w_) * 4);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const Argb c = px_[size_t(y) * w_ + x];
            // Colour left under zero alpha is written as 0, so pictures that look the same encode
            // the same.
            const bool clear = (c >> 24) == 0;
            row[size_t(x) * 4 + 0] = clear ? 0 : uint8_t(c >> 16);
            row[size_t(x) * 4 + 1] = clear ? 0 : uint8_t(c >> 8);
            row[size_t(x) * 4 + 2] = clear ? 0 : uint8_t(c);
            row[size_t(x) * 4 + 3] = uint8_t(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void Raster::writePng(const std::string& path) const {
    // Encoding comes before opening, so if it throws, a file already at the path is left
    // untouched.
    const std::vector<uint8_t> bytes = encodePng();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace assetgen
