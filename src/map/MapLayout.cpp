/*
 * Turns map file bytes into a size and tile list, with both length checks made before the entry
 * loop so that no read runs past the end.
 */
#include "map/MapLayout.h"

#include "codec/DataInputStream.h"

std::optional<MapLayout> MapLayout::parse(const std::vector<uint8_t>& data) {
    if (data.size() < HEADER_SIZE) return std::nullopt;
    codec::DataInputStream in(data);
    MapLayout m;
    m.width = uint16_t(in.readUnsignedShort());
    m.height = uint16_t(in.readUnsignedShort());
    const int32_t n = in.readByte();
    // For n = 3, 15 bytes must follow the header; the first size check keeps this subtraction from
    // wrapping.
    if (n < 0 || size_t(n) * ENTRY_SIZE > data.size() - HEADER_SIZE) return std::nullopt;
    m.tiles.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        Entry e;
        e.id = int8_t(in.readByte());
        e.x = uint16_t(in.readUnsignedShort());
        e.y = uint16_t(in.readUnsignedShort());
        m.tiles.push_back(e);
    }
    return m;
}
