/*
 * Builds the PNG in memory: rows are laid out with their filter bytes, compressed as one zlib
 * stream, and wrapped in chunks after the signature. PNG integers are big-endian, so sizes,
 * checksums and pixels all go through one helper.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// One chunk: length, type, data, and the CRC of type and data.
void chunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, while the CRC below starts at the type and so leaves the
    // length out.
    put32(out, uint32_t(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, uInt(out.size() - typeAt));
    put32(out, uint32_t(crc));
}

}  // namespace

namespace localserver {

std::vector<uint8_t> PngWriter::encodeRgba(int width, int height, const std::vector<uint32_t>& rgba) {
    // Widening before multiplying keeps the product from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height))
        throw std::invalid_argument("PngWriter: pixel count does not match the size");

    // Each row starts with its filter byte (0, none).
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (1 + size_t(width) * 4));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // Most significant byte first turns 0xRRGGBBAA into R, G, B, A, the order PNG stores.
        for (int x = 0; x < width; ++x) put32(raw, rgba[size_t(y) * size_t(width) + size_t(x)]);
    }
    // The worst-case size goes in, and compress2 replaces it with the actual size, to which the
    // buffer is then trimmed.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("PngWriter: compression failed");
    packed.resize(packedSize);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, uint32_t(width));
    put32(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace localserver
