#pragma once
// A CPU image of RGBA8888 pixels: four bytes per pixel in the order red, green, blue, alpha, rows from
// the top, never premultiplied. Pixel values as ints are 0xRRGGBBAA. Decodes and encodes PNG exactly
// (an alpha of 1 or a colour under alpha 0 survives a round trip). A value type owned by its user;
// any thread may use its own pixmaps.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace gdx {

class FileHandle;

class PixmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Pixmap {
public:
    enum class Format { RGBA8888 };
    // How drawPixel and drawPixmap combine with what is there: None overwrites, SourceOver blends
    // the source over the destination by the source alpha. fill() always overwrites.
    enum class Blending { None, SourceOver };

    Pixmap() = default;
    // A transparent black image; sizes below 0 throw PixmapError.
    Pixmap(int width, int height, Format format = Format::RGBA8888);

    // The most pixels a decoded image may have: 1,048,576 (4 MiB of pixels). Nothing the game
    // draws needs more: its largest pictures are a whole screen (720 x 1280 by default, 921,600
    // pixels) and its map tiles and backgrounds are far smaller. A PNG whose header claims more is
    // refused before any pixel is allocated, so a few hundred bytes cannot cost gigabytes.
    static constexpr int64_t kMaxPixels = int64_t{1} << 20;

    // PNG decoding (any PNG colour type and depth, converted to RGBA8888); throws PixmapError,
    // also for an image above kMaxPixels.
    static Pixmap decodePng(const uint8_t* data, size_t size);
    static Pixmap decodePng(const std::vector<uint8_t>& data) { return decodePng(data.data(), data.size()); }
    // The width and height a PNG's header gives, read without decoding anything (what decodePng
    // would allocate); nullopt when the bytes do not start with a PNG signature and header.
    static std::optional<std::pair<int64_t, int64_t>> pngSize(const uint8_t* data, size_t size);
    static std::optional<std::pair<int64_t, int64_t>> pngSize(const std::vector<uint8_t>& data) {
        return pngSize(data.data(), data.size());
    }
    static Pixmap fromFile(const FileHandle& file);
    static Pixmap fromFile(const std::filesystem::path& path);

    // PNG encoding (RGBA, 8 bits per channel); throws PixmapError.
    std::vector<uint8_t> encodePng() const;
    void writePng(const std::filesystem::path& path) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Format getFormat() const { return Format::RGBA8888; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // The drawing colour of fill and drawPixel(x, y).
    void setColor(float r, float g, float b, float a);
    void setColor(uint32_t rgba8888) { color_ = rgba8888; }
    uint32_t getColor() const { return color_; }
    void setBlending(Blending blending) { blending_ = blending; }
    Blending getBlending() const { return blending_; }

    // 0xRRGGBBAA of one pixel; 0 outside the image.
    uint32_t getPixel(int x, int y) const;
    // Writes one pixel (combined per the blending); outside the image nothing happens.
    void drawPixel(int x, int y) { drawPixel(x, y, color_); }
    void drawPixel(int x, int y, uint32_t rgba8888);
    // Sets every pixel to the drawing colour.
    void fill();
    // Copies (or blends) another pixmap, or a part of it, with its top-left corner at (x, y); clipped.
    void drawPixmap(const Pixmap& src, int x, int y);
    void drawPixmap(const Pixmap& src, int srcX, int srcY, int srcWidth, int srcHeight, int dstX, int dstY);

    // Raw access: width * height * 4 bytes, row-major from the top.
    uint8_t* getPixels() { return pixels_.data(); }
    const uint8_t* getPixels() const { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

private:
    int width_ = 0;
    int height_ = 0;
    uint32_t color_ = 0;
    Blending blending_ = Blending::SourceOver;
    std::vector<uint8_t> pixels_;
};

}  // namespace gdx
