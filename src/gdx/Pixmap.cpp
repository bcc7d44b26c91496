/*
 * Converts PNG bytes to RGBA8888 pixels and back through libpng, and draws single pixels or
 * rectangles of one pixmap into another. decodePng and encodePng own the buffers and the error
 * text and lend them to decodeInto and encodeInto, which run the libpng calls in order and return
 * false on failure; the public methods turn that into a PixmapError. The libpng callbacks find
 * their data through the pointers registered on the png struct. drawPixel and drawPixmap clip to
 * the image before they index pixels_ and share blendOver when the blending is SourceOver.
 */
#include "gdx/Pixmap.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gdx/Color.h"
#include "gdx/Files.h"

namespace gdx {

namespace {

// Images larger than this are refused rather than allocated (PNG bytes come from packs and servers).
constexpr png_uint_32 kMaxSide = 16384;

// A plain array rather than a string, so pngError can fill it and jump away without leaving a
// destructor to run.
struct PngErrorState {
    char message[256] = "";
};

// libpng requires an error handler that does not return. The text is copied because the png struct
// is destroyed before decodePng or encodePng builds its exception; the jump lands at the setjmp of
// decodeInto or encodeInto.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

// Installed so that warnings are dropped instead of going to stderr, libpng's default.
void pngWarning(png_structp, png_const_charp) {}

// A read position in bytes it does not own. offset never passes size, which the length check in
// readFromMemory relies on.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to offset, so a huge length cannot wrap around.
    // png_error does not return, so the copy below runs only when enough bytes remain.
    if (length > reader->size - reader->offset) png_error(png, "PNG data ends early");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

void writeToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passing null instead would select libpng's stdio flush, which takes the io pointer for a FILE*.
void flushNothing(png_structp) {}

// The decoding proper. Everything that must survive a longjmp out of libpng lives in the caller's
// objects; this function holds no local with a destructor.
bool decodeInto(MemoryReader& reader, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows, int& width,
                int& height, PngErrorState& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    if (!png) {
        std::snprintf(error.message, sizeof error.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(error.message, sizeof error.message, "out of memory");
        return false;
    }
    // Returns 0 when first called and non-zero when pngError jumps back here. It must come before
    // the calls below, since they report errors by jumping; png and info are released on this
    // path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_read_fn(png, &reader, readFromMemory);
    png_read_info(png, info);

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // kMaxSide bounds each side, this bounds the area: 16384 x 64 is exactly 1,048,576 and passes,
    // 16384 x 65 is refused. The return is an ordinary one, not a jump, so the structs are
    // destroyed here as well.
    if (static_cast<int64_t>(w) * h > Pixmap::kMaxPixels) {
        std::snprintf(error.message, sizeof error.message, "%u x %u pixels, above the %lld an image may have",
                      static_cast<unsigned>(w), static_cast<unsigned>(h), static_cast<long long>(Pixmap::kMaxPixels));
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);

    // Everything becomes 8-bit RGBA, without gamma or premultiplication: values pass through as stored.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (bitDepth < 8) png_set_packing(png);
    // Turns a transparent colour or palette transparency into a real alpha channel. Such images
    // already get their fourth byte here, so the filler step below leaves them out.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Images with no transparency of either kind get an opaque fourth byte. Two 8-bit gray pixels
    // grow from 2 bytes to 6 as RGB and to 8 here, the width * 4 checked below.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the conversions requested above to info. Before this call png_get_rowbytes would
    // still describe the stored format.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "unexpected PNG row layout");

    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // The row pointers below point into this buffer, so it must have its final size before they
    // are taken and must not be resized until reading ends.
    pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encodeInto(const Pixmap& pixmap, std::vector<uint8_t>& out, std::vector<png_bytep>& rows,
                PngErrorState& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixmap.getWidth()),
                 static_cast<png_uint_32>(pixmap.getHeight()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    rows.resize(static_cast<size_t>(pixmap.getHeight()));
    // libpng wants non-const row pointers, though writing only reads the rows; the const_cast does
    // not lead to changes in the pixmap.
    for (int y = 0; y < pixmap.getHeight(); ++y)
        rows[y] = const_cast<png_bytep>(pixmap.getPixels() + static_cast<size_t>(y) * pixmap.getWidth() * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Source over destination by the source alpha, non-premultiplied, rounded to nearest. A transparent
// destination takes the source unchanged; an opaque source replaces the destination.
void blendOver(uint8_t* dst, uint32_t src) {
    // Worked example: half-transparent red 0xFF000080 over opaque blue gives outA255 = 128*255 +
    // 255*127 = 65025, red 128, blue 127 and alpha 255. The largest numerator is 255 * 65025,
    // about 16.6 million, so 32 bits suffice.
    const uint32_t sa = src & 0xFF;
    if (sa == 0) return;
    const uint32_t da = dst[3];
    if (sa == 255 || da == 0) {
        dst[0] = static_cast<uint8_t>(src >> 24), dst[1] = static_cast<uint8_t>(src >> 16);
        dst[2] = static_cast<uint8_t>(src >> 8), dst[3] = static_cast<uint8_t>(sa);
        return;
    }
    // Alpha of the result, times 255: sa*255 + da*(255 - sa).
    const uint32_t outA255 = sa * 255 + da * (255 - sa);
    // Dividing by the result's alpha keeps the colour non-premultiplied. outA255 cannot be zero,
    // because a source alpha of 0 has already returned; adding half of it rounds to nearest.
    for (int i = 0; i < 3; ++i) {
        const uint32_t sc = (src >> (24 - 8 * i)) & 0xFF;
        const uint32_t num = sc * sa * 255 + dst[i] * da * (255 - sa);
        dst[i] = static_cast<uint8_t>((num + outA255 / 2) / outA255);
    }
    dst[3] = static_cast<uint8_t>((outA255 + 127) / 255);
}

}  // namespace

// A size of 0 is accepted and gives an empty pixmap. Sides above kMaxSide throw like negative
// ones; kMaxPixels applies to decoding only.
Pixmap::Pixmap(int width, int height, Format) {
    if (width < 0 || height < 0 || width > static_cast<int>(kMaxSide) || height > static_cast<int>(kMaxSide))
        throw PixmapError("bad pixmap size " + std::to_string(width) + "x" + std::to_string(height));
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

std::optional<std::pair<int64_t, int64_t>> Pixmap::pngSize(const uint8_t* data, size_t size) {
    // The signature, then the first chunk, which must be the header: its length (13), "IHDR", the
    // width and the height as big-endian 32-bit values.
    static constexpr uint8_t kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 24 bytes are needed: the 16 fixed ones and two 4-byte sizes. The length is tested before
    // memcmp reads anything.
    if (data == nullptr || size < sizeof kStart + 8 || std::memcmp(data, kStart, sizeof kStart) != 0)
        return std::nullopt;
    // Widened to 64 bits before shifting, so a top byte of 0x80 or more stays positive. The values
    // are returned as found, without a limit.
    const auto be32 = [data](size_t at) {
        return int64_t(data[at]) << 24 | int64_t(data[at + 1]) << 16 | int64_t(data[at + 2]) << 8 |
               int64_t(data[at + 3]);
    };
    return std::pair{be32(sizeof kStart), be32(sizeof kStart + 4)};
}

Pixmap Pixmap::decodePng(const uint8_t* data, size_t size) {
    // The signature is only peeked at: the reader still starts at offset 0, because libpng reads
    // those 8 bytes itself.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) throw PixmapError("not a PNG image");
    MemoryReader reader{data, size, 0};
    PngErrorState error;
    Pixmap result;
    std::vector<png_bytep> rows;
    // On failure result may be partly filled, but the throw discards it, so callers get a complete
    // image or none.
    if (!decodeInto(reader, result.pixels_, rows, result.width_, result.height_, error))
        throw PixmapError(std::string("bad PNG image: ") + error.message);
    return result;
}

Pixmap Pixmap::fromFile(const FileHandle& file) {
    const std::vector<uint8_t> bytes = file.readBytes();
    return decodePng(bytes);
}

Pixmap Pixmap::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PixmapError("cannot open " + path.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes);
}

std::vector<uint8_t> Pixmap::encodePng() const {
    // PNG does not allow a width or height of 0.
    if (empty()) throw PixmapError("cannot encode an empty pixmap");
    std::vector<uint8_t> out;
    std::vector<png_bytep> rows;
    PngErrorState error;
    if (!encodeInto(*this, out, rows, error))
        throw PixmapError(std::string("PNG encoding failed: ") + error.message);
    return out;
}

void Pixmap::writePng(const std::filesystem::path& path) const {
    // Encoded before the file is opened, so a failure to encode leaves an existing file untouched.
    const std::vector<uint8_t> bytes = encodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors in buffered bytes; a failed open or write also shows here,
    // as the stream stays in its failed state.
    if (!out.flush()) throw PixmapError("cannot write " + path.string());
}

void Pixmap::setColor(float r, float g, float b, float a) {
    color_ = Color(r, g, b, a).toRgba8888();
}

uint32_t Pixmap::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Row-major offset: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void Pixmap::drawPixel(int x, int y, uint32_t rgba8888) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    if (blending_ == Blending::SourceOver) {
        blendOver(p, rgba8888);
        return;
    }
    p[0] = static_cast<uint8_t>(rgba8888 >> 24), p[1] = static_cast<uint8_t>(rgba8888 >> 16);
    p[2] = static_cast<uint8_t>(rgba8888 >> 8), p[3] = static_cast<uint8_t>(rgba8888);
}

void Pixmap::fill() {
    // Split by shifts into red, green, blue, alpha, so the result does not depend on the
    // processor's byte order.
    const uint8_t c[4] = {static_cast<uint8_t>(color_ >> 24), static_cast<uint8_t>(color_ >> 16),
                          static_cast<uint8_t>(color_ >> 8), static_cast<uint8_t>(color_)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], c, 4);
}

void Pixmap::drawPixmap(const Pixmap& src, int x, int y) {
    drawPixmap(src, 0, 0, src.width_, src.height_, x, y);
}

void Pixmap::drawPixmap(const Pixmap& src, int srcX, int srcY, int srcWidth, int srcHeight, int dstX,
                        int dstY) {
    // Clip the source rectangle to the source, then the destination to this pixmap.
    if (srcX < 0) srcWidth += srcX, dstX -= srcX, srcX = 0;
    if (srcY < 0) srcHeight += srcY, dstY -= srcY, srcY = 0;
    srcWidth = std::min(srcWidth, src.width_ - srcX);
    srcHeight = std::min(srcHeight, src.height_ - srcY);
    // Cutting the left or top of the destination moves the source start by the same amount. An 8x8
    // source drawn at (-3, 5) on a 10x10 pixmap becomes 5x5, read from (3, 0) and written at (0,
    // 5).
    if (dstX < 0) srcWidth += dstX, srcX -= dstX, dstX = 0;
    if (dstY < 0) srcHeight += dstY, srcY -= dstY, dstY = 0;
    srcWidth = std::min(srcWidth, width_ - dstX);
    srcHeight = std::min(srcHeight, height_ - dstY);
    // Clipping can leave negative sizes, which would turn into huge counts when cast to size_t
    // below.
    if (srcWidth <= 0 || srcHeight <= 0) return;

    // Drawing a pixmap onto itself reads from a copy, since overlapping areas would otherwise read
    // pixels already overwritten and memcpy forbids overlap.
    const bool self = &src == this;
    const Pixmap copy = self ? src : Pixmap();
    const Pixmap& from = self ? copy : src;
    for (int row = 0; row < srcHeight; ++row) {
        const uint8_t* s = &from.pixels_[(static_cast<size_t>(srcY + row) * from.width_ + srcX) * 4];
        uint8_t* d = &pixels_[(static_cast<size_t>(dstY + row) * width_ + dstX) * 4];
        if (blending_ == Blending::None) {
            std::memcpy(d, s, static_cast<size_t>(srcWidth) * 4);
            continue;
        }
        for (int col = 0; col < srcWidth; ++col, s += 4, d += 4) {
            const uint32_t rgba = static_cast<uint32_t>(s[0]) << 24 | static_cast<uint32_t>(s[1]) << 16 |
                                  static_cast<uint32_t>(s[2]) << 8 | s[3];
            blendOver(d, rgba);
        }
    }
}

}  // namespace gdx
