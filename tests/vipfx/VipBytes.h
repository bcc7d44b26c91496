#pragma once
// VIP index and "VPK" pack bytes written field by field as the formats give them, independent of
// the generator's writer, and small PNG atlases for them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/PngBuilder.h"

namespace viptest {

using Bytes = std::vector<uint8_t>;

inline void be16(Bytes& b, int32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

inline void be32(Bytes& b, int32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(uint32_t(v) >> s));
}

inline void append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

// A w x h RGBA image of one colour (0xRRGGBB, opaque).
inline Bytes png(int w, int h, uint32_t rgb) {
    vk2test::PngSpec s;
    s.width = w;
    s.height = h;
    for (int i = 0; i < w * h; ++i) {
        s.rows.push_back(uint8_t(rgb >> 16));
        s.rows.push_back(uint8_t(rgb >> 8));
        s.rows.push_back(uint8_t(rgb));
        s.rows.push_back(0xFF);
    }
    return vk2test::buildPng(s);
}

// "VPK", a free byte, a free 16-bit value, the description (already in modified UTF-8), the atlas
// and, when given, the costume.
inline Bytes vpk(const std::string& json, const Bytes& atlas,
                 const std::optional<Bytes>& costume = std::nullopt) {
    Bytes b = {'V', 'P', 'K', 7, 0, 1};
    be16(b, int32_t(json.size()));
    b.insert(b.end(), json.begin(), json.end());
    be32(b, int32_t(atlas.size()));
    append(b, atlas);
    if (costume) {
        be32(b, int32_t(costume->size()));
        append(b, *costume);
    }
    return b;
}

struct Entry {
    int16_t set;
    int32_t crc;
};

// The VIP index: magic, free byte, base pack, icon strip, set entries (size field 0).
inline Bytes index(const Bytes& base, const Bytes& icons, const std::vector<Entry>& sets) {
    Bytes b = {0x56, 0};
    be32(b, int32_t(base.size()));
    append(b, base);
    be32(b, int32_t(icons.size()));
    append(b, icons);
    be16(b, int32_t(sets.size()));
    for (const Entry& e : sets) {
        be16(b, e.set);
        be32(b, e.crc);
        be32(b, 0);
    }
    return b;
}

// One element "e" of four 4 x 4 frames side by side on a 16 x 4 atlas.
inline const std::string kFourFrames =
    R"({"el":{"e":{"f":[[0,0,4,4,2,2],[4,0,4,4,2,2],[8,0,4,4,2,2],[12,0,4,4,2,2]]}}})";

// A skin pack: "SKR3", two free bytes, the chunk table and the bodies in its order.
struct Chunk {
    int id;
    Bytes body;
    std::optional<int32_t> length = std::nullopt;  // the length the table claims, when not the body's
};
inline Bytes skr(const std::vector<Chunk>& chunks) {
    Bytes b = {'S', 'K', 'R', '3', 0x12, 0x34, uint8_t(chunks.size())};
    for (const Chunk& c : chunks) {
        b.push_back(uint8_t(c.id));
        be32(b, c.length.value_or(int32_t(c.body.size())));
    }
    for (const Chunk& c : chunks) append(b, c.body);
    return b;
}
// Chunk 0: the count and the signed 16-bit values.
inline Bytes partTable(const std::vector<int16_t>& values) {
    Bytes b;
    be16(b, int32_t(values.size()));
    for (int16_t v : values) be16(b, v);
    return b;
}
// One 27-byte layer record: kind, image, flags and the twelve parameters [3] to [14].
inline Bytes layerRow(int kind, int image, int flags, std::vector<int16_t> params) {
    params.resize(12);
    Bytes b = {uint8_t(kind), uint8_t(image), uint8_t(flags)};
    for (int16_t v : params) be16(b, v);
    return b;
}
// Chunk 6: 'F', 3, the row count and the rows.
inline Bytes layerTable(const std::vector<Bytes>& rows) {
    Bytes b = {0x46, 3, uint8_t(rows.size())};
    for (const Bytes& r : rows) append(b, r);
    return b;
}

}  // namespace viptest
