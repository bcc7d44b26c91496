#pragma once
// The layout a map file describes: the map's size and its tile entries (tile image id, top-left
// corner), all big-endian: [u16 width][u16 height][signed B n], then n times [signed B id][u16 x]
// [u16 y]. Bytes after the last entry are ignored. A file shorter than its header or its entries,
// or with a negative count, is refused before anything is allocated for it.

#include <cstdint>
#include <optional>
#include <vector>

class MapLayout {
public:
    struct Entry {
        int8_t id = 0;
        uint16_t x = 0;
        uint16_t y = 0;
        bool operator==(const Entry&) const = default;
    };

    static constexpr size_t HEADER_SIZE = 5;
    static constexpr size_t ENTRY_SIZE = 5;

    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<Entry> tiles;

    static std::optional<MapLayout> parse(const std::vector<uint8_t>& data);
};
