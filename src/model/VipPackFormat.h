#pragma once
// The formats of the VIP effects: the VIP index at the end of the equipment data pack and the
// "VPK" effect pack. Header-only writers, so that the resource generator (which makes the packs)
// and the local server (which builds the index it serves) write the same bytes; the client reads
// them with its own reader.
//
// VIP index, big-endian:
//   u8 0x56, u8 free; i32 n + n bytes base pack (a VPK); i32 m + m bytes icon strip (a PNG of
//   square icons stacked from the top); i16 c + c x {i16 set, i32 CRC-32 (zlib) of the set's pack,
//   i32 pack size}.
// VPK pack, big-endian:
//   "VPK" + 1 free byte; u16 free (a version); u16 L + L bytes of JSON in modified UTF-8;
//   i32 n + n bytes atlas PNG; optionally i32 m + m bytes costume PNG.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"
#include "codec/Utf.h"

namespace vk2vip {

inline constexpr uint8_t kIndexMagic = 0x56;
inline constexpr uint16_t kPackVersion = 1;

// One set announced by the index.
struct IndexEntry {
    int16_t set = 0;
    std::vector<uint8_t> pack;
};

// CRC-32 of a pack as zlib computes it, taken as a signed 32-bit value.
inline int32_t crc32Of(const std::vector<uint8_t>& bytes) {
    uLong c = crc32(0L, Z_NULL, 0);
    if (!bytes.empty()) c = crc32(c, bytes.data(), uInt(bytes.size()));
    return int32_t(uint32_t(c));
}

inline std::vector<uint8_t> writeIndex(const std::vector<uint8_t>& basePack,
                                       const std::vector<uint8_t>& iconStrip,
                                       const std::vector<IndexEntry>& sets) {
    auto sink = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream out(sink);
    out.writeByte(kIndexMagic);
    out.writeByte(0);
    out.writeInt(int32_t(basePack.size()));
    out.write(basePack);
    out.writeInt(int32_t(iconStrip.size()));
    out.write(iconStrip);
    out.writeShort(int16_t(sets.size()));
    for (const IndexEntry& e : sets) {
        out.writeShort(e.set);
        out.writeInt(crc32Of(e.pack));
        out.writeInt(int32_t(e.pack.size()));
    }
    return sink->toByteArray();
}

// A VPK pack from its description (UTF-8 JSON text), its atlas and, when given, a costume image.
inline std::vector<uint8_t> writePack(const std::string& json, const std::vector<uint8_t>& atlasPng,
                                      const std::optional<std::vector<uint8_t>>& costumePng = std::nullopt) {
    const std::string text = codec::toModifiedUtf8(json);
    if (text.size() > 0xFFFF) throw std::length_error("VPK description longer than 65535 bytes");
    auto sink = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream out(sink);
    for (uint8_t b : {uint8_t('V'), uint8_t('P'), uint8_t('K'), uint8_t(0)}) out.writeByte(int8_t(b));
    out.writeShort(int16_t(kPackVersion));
    out.writeShort(int16_t(uint16_t(text.size())));
    out.write(std::vector<uint8_t>(text.begin(), text.end()));
    out.writeInt(int32_t(atlasPng.size()));
    out.write(atlasPng);
    if (costumePng) {
        out.writeInt(int32_t(costumePng->size()));
        out.write(*costumePng);
    }
    return sink->toByteArray();
}

}  // namespace vk2vip
