/*
 * Assembles PNG files in memory: the signature, then length-prefixed chunks with checksums, with
 * zlib packing the pixel data. Both builders append through put32() and chunk(), and the order of
 * those calls is the order in the file. buildPng() insists that the rows fit the stated size,
 * while pngClaiming() writes a header and data that disagree.
 */
#include "support/PngBuilder.h"

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace vk2test {

namespace {

// Most significant byte first, as PNG stores integers: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // Marks the place after the length field, because the checksum covers the type and the data
    // but not the length.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

int channels(int colorType) {
    switch (colorType) {
        case 0:
        case 3:
            return 1;
        case 4:
            return 2;
        case 2:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

std::vector<uint8_t> buildPng(const PngSpec& spec) {
    // Rounded up to whole bytes, since each row starts on a new byte: 5 gray pixels of 1 bit take
    // (5 + 7) / 8 = 1 byte, 3 RGB pixels of 8 bits take (72 + 7) / 8 = 9.
    const size_t rowBytes =
        (static_cast<size_t>(spec.width) * channels(spec.colorType) * spec.bitDepth + 7) / 8;
    if (spec.rows.size() != rowBytes * static_cast<size_t>(spec.height))
        throw std::invalid_argument("bad PNG rows");

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(spec.width));
    put32(ihdr, static_cast<uint32_t>(spec.height));
    ihdr.insert(ihdr.end(),
                {static_cast<uint8_t>(spec.bitDepth), static_cast<uint8_t>(spec.colorType), 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    // PNG requires the palette before the transparency chunk, and both before the image data.
    if (!spec.palette.empty()) chunk(out, "PLTE", spec.palette);
    if (!spec.transparency.empty()) chunk(out, "tRNS", spec.transparency);

    std::vector<uint8_t> raw;
    for (int y = 0; y < spec.height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), spec.rows.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                   spec.rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    // compressBound gives the worst case for the buffer; compress then overwrites `size` with the
    // length used, and the resize drops the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    if (compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(size);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace vk2test

namespace vk2test {

// Writes its chunks directly because buildPng() would reject a row this short for larger sizes.
// The five bytes of data are one filter byte and one RGBA pixel.
std::vector<uint8_t> pngClaiming(int width, int height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    chunk(out, "IHDR", header);
    // One compressed row of a single transparent pixel: far too little for the size claimed.
    const std::vector<uint8_t> row = {0, 0, 0, 0, 0};
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(row.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace vk2test
