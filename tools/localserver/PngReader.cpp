/*
 * Decodes with libpng's simplified API in two steps: the first reads the header and size, the
 * second fills a buffer in the format chosen between them, which is then packed into one integer
 * per pixel.
 */
#include "PngReader.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace localserver {

TilePixels PngReader::decode(const std::vector<uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw std::runtime_error(std::string("PNG: ") + image.message);
    image.format = PNG_FORMAT_ARGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        // The message is an array inside `image`, so it can still be read after this.
        png_image_free(&image);
        throw std::runtime_error(std::string("PNG: ") + image.message);
    }
    TilePixels t{int32_t(image.width), int32_t(image.height), {}};
    t.argb.resize(size_t(t.width) * size_t(t.height));
    const uint8_t* p = bytes.data();
    for (auto& v : t.argb) {
        // Bytes FF FF 00 00 become 0xFFFF0000, opaque red.
        v = p[0] == 0 ? int32_t(0x00FFFFFF)
                      : int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        p += 4;
    }
    return t;
}

}  // namespace localserver
