#pragma once
// The formats of the data packs the game server sends and the client caches: the values pack (the
// map list with its map files), the equipment catalogue and the rank captions, and the map file
// inside the values pack. Header-only, so that the data-pack parser, the resource generator (which
// builds the local server's packs) and the tests read and write the very same bytes.
//
// Everything is big-endian; text is a 16-bit byte count followed by modified UTF-8. The readers
// read one entry at a time, so that a caller can keep what it read before a failure; they throw a
// codec::CodecError on a cut pack and PackFormatError on a count or length no valid pack holds
// (negative, or more bytes than are left), before anything is allocated for it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codec/CodecError.h"
#include "codec/DataInputStream.h"
#include "codec/DataOutputStream.h"
#include "codec/OutputStream.h"

namespace vk2data {

// A count or length that no valid pack holds.
class PackFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One map of the values pack.
struct MapEntry {
    int8_t id = 0;
    std::vector<uint8_t> file;
    // Background id, background y, cloud y, water y, water class (-1: no water).
    std::array<int16_t, 5> values{};
    std::string name;
    // The preview picture's name inside the room icon pack, without ".png".
    std::string fileName;
};

// One piece of the equipment catalogue; `bullet` is present in the pack only for type 0 (guns).
struct EquipPiece {
    int16_t id = 0;
    int8_t bullet = 0;
    int16_t icon = 0;
    int8_t level = 0;
    std::array<int16_t, 6> x{}, y{};
    std::array<int8_t, 6> w{}, h{}, dx{}, dy{};
    // Five (value, percent) pairs.
    std::array<int8_t, 10> attributes{};
};

struct EquipType {
    int8_t id = 0;
    std::vector<EquipPiece> pieces;
};

struct EquipClass {
    int8_t id = 0;
    int16_t maxDamage = 0;
    std::vector<EquipType> types;
};

// What follows the classes in an equipment pack.
struct EquipTail {
    // A block the client skips.
    std::vector<uint8_t> blob;
    // The encoded bullet picture of class slot 0 to 9.
    std::array<std::vector<uint8_t>, 10> bullets;
    // The VIP effect index (absent when empty).
    std::vector<uint8_t> vipIndex;
};

// One rank of the rank-caption pack, highest rank first.
struct Rank {
    std::string caption;
    int32_t level = 0;
};

// One tile of a map file.
struct MapTile {
    int8_t id = 0;
    uint16_t x = 0, y = 0;
};

// Size of one map-entry value and one tile entry, fixed parts of the formats.
inline constexpr size_t kMapTileSize = 5;
inline constexpr size_t kEquipFramesSize = 6 * 8;

// ---- reading ----

// A signed-byte count of a pack; negative counts and counts of more entries than the bytes left
// can hold (each at least `minEntrySize` bytes) are rejected.
inline int32_t readCount(codec::DataInputStream& in, size_t minEntrySize, const char* what) {
    const int32_t n = in.readByte();
    if (n < 0) throw PackFormatError(std::string("negative count of ") + what);
    if (size_t(n) * minEntrySize > in.available())
        throw PackFormatError(std::string("count past the end: ") + what);
    return n;
}

// A signed 16-bit length followed by that many bytes.
inline std::vector<uint8_t> readBlock(codec::DataInputStream& in, const char* what) {
    const int32_t len = in.readShort();
    if (len < 0) throw PackFormatError(std::string("negative length of ") + what);
    if (size_t(len) > in.available()) throw codec::EndOfStream(std::string("cut ") + what);
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    in.readFully(bytes);
    return bytes;
}

// Values pack: the map count, then one entry at a time.
inline int32_t readMapCount(codec::DataInputStream& in) {
    // id, length, five values and two text lengths: at least 17 bytes per map.
    return readCount(in, 17, "maps");
}

inline MapEntry readMapEntry(codec::DataInputStream& in) {
    MapEntry m;
    m.id = in.readByte();
    m.file = readBlock(in, "map file");
    for (auto& v : m.values) v = in.readShort();
    m.name = in.readUTF();
    m.fileName = in.readUTF();
    return m;
}

// Equipment pack: the class count, then per class its head and types, per type its pieces.
inline int32_t readClassCount(codec::DataInputStream& in) {
    return readCount(in, 4, "classes");
}

inline void readClassHead(codec::DataInputStream& in, EquipClass& c) {
    c.id = in.readByte();
    c.maxDamage = in.readShort();
}

inline int32_t readTypeCount(codec::DataInputStream& in) {
    return readCount(in, 2, "types");
}

inline int32_t readPieceCount(codec::DataInputStream& in) {
    return readCount(in, 2 + 2 + 1 + kEquipFramesSize + 10, "pieces");
}

inline EquipPiece readPiece(codec::DataInputStream& in, int8_t typeId) {
    EquipPiece p;
    p.id = in.readShort();
    if (typeId == 0) p.bullet = in.readByte();
    p.icon = in.readShort();
    p.level = in.readByte();
    for (size_t f = 0; f < 6; ++f) {
        p.x[f] = in.readShort();
        p.y[f] = in.readShort();
        p.w[f] = in.readByte();
        p.h[f] = in.readByte();
        p.dx[f] = in.readByte();
        p.dy[f] = in.readByte();
    }
    for (auto& a : p.attributes) a = in.readByte();
    return p;
}

// The skipped block (an unsigned 16-bit length) before the bullet images.
inline void skipBlob(codec::DataInputStream& in) {
    const int32_t len = in.readUnsignedShort();
    in.skipBytes(size_t(len));
}

// Rank captions of a whole pack: none (nullopt) when the pack is cut or malformed; an empty table
// when its count is 0 or less (a pack without a table).
inline std::optional<std::vector<Rank>> readRanks(const std::vector<uint8_t>& data) {
    try {
        codec::DataInputStream in(data);
        const int32_t n = in.readByte();
        std::vector<Rank> ranks;
        if (n <= 0) return ranks;
        // A caption's length and a level: at least 3 bytes per rank.
        if (size_t(n) * 3 > in.available()) return std::nullopt;
        ranks.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            Rank r;
            r.caption = in.readUTF();
            r.level = in.readUnsignedByte();
            ranks.push_back(std::move(r));
        }
        return ranks;
    } catch (const codec::CodecError&) {
        return std::nullopt;
    }
}

// ---- writing (the resource generator and the tests) ----

namespace detail {
struct Writer {
    std::shared_ptr<codec::ByteArrayOutputStream> bytes = std::make_shared<codec::ByteArrayOutputStream>();
    codec::DataOutputStream out{bytes};
    std::vector<uint8_t> result() const { return bytes->toByteArray(); }
};

inline void checkCount(size_t n, size_t max, const char* what) {
    if (n > max) throw std::invalid_argument(std::string("data pack: too many ") + what);
}

inline void writeBlock(codec::DataOutputStream& out, const std::vector<uint8_t>& bytes, const char* what) {
    checkCount(bytes.size(), 0x7FFF, what);
    out.writeShort(int32_t(bytes.size()));
    out.write(bytes);
}
}  // namespace detail

// A map file: width, height (unsigned 16-bit), the tile count (signed byte) and the tiles.
inline std::vector<uint8_t> writeMapFile(uint16_t width, uint16_t height, const std::vector<MapTile>& tiles) {
    detail::checkCount(tiles.size(), 127, "tiles");
    detail::Writer w;
    w.out.writeShort(width);
    w.out.writeShort(height);
    w.out.writeByte(int32_t(tiles.size()));
    for (const auto& t : tiles) {
        w.out.writeByte(t.id);
        w.out.writeShort(t.x);
        w.out.writeShort(t.y);
    }
    return w.result();
}

inline std::vector<uint8_t> writeValuesPack(const std::vector<MapEntry>& maps) {
    detail::checkCount(maps.size(), 127, "maps");
    detail::Writer w;
    w.out.writeByte(int32_t(maps.size()));
    for (const auto& m : maps) {
        w.out.writeByte(m.id);
        detail::writeBlock(w.out, m.file, "map file bytes");
        for (int16_t v : m.values) w.out.writeShort(v);
        w.out.writeUTF(m.name);
        w.out.writeUTF(m.fileName);
    }
    return w.result();
}

inline std::vector<uint8_t> writeEquipPack(const std::vector<EquipClass>& classes, const EquipTail& tail) {
    detail::checkCount(classes.size(), 127, "classes");
    detail::checkCount(tail.blob.size(), 0xFFFF, "blob bytes");
    detail::Writer w;
    w.out.writeByte(int32_t(classes.size()));
    for (const auto& c : classes) {
        detail::checkCount(c.types.size(), 127, "types");
        w.out.writeByte(c.id);
        w.out.writeShort(c.maxDamage);
        w.out.writeByte(int32_t(c.types.size()));
        for (const auto& t : c.types) {
            detail::checkCount(t.pieces.size(), 127, "pieces");
            w.out.writeByte(t.id);
            w.out.writeByte(int32_t(t.pieces.size()));
            for (const auto& p : t.pieces) {
                w.out.writeShort(p.id);
                if (t.id == 0) w.out.writeByte(p.bullet);
                w.out.writeShort(p.icon);
                w.out.writeByte(p.level);
                for (size_t f = 0; f < 6; ++f) {
                    w.out.writeShort(p.x[f]);
                    w.out.writeShort(p.y[f]);
                    w.out.writeByte(p.w[f]);
                    w.out.writeByte(p.h[f]);
                    w.out.writeByte(p.dx[f]);
                    w.out.writeByte(p.dy[f]);
                }
                for (int8_t a : p.attributes) w.out.writeByte(a);
            }
        }
    }
    w.out.writeShort(int32_t(tail.blob.size()));
    w.out.write(tail.blob);
    for (const auto& b : tail.bullets) detail::writeBlock(w.out, b, "bullet image bytes");
    w.out.write(tail.vipIndex);
    return w.result();
}

inline std::vector<uint8_t> writeRanks(const std::vector<Rank>& ranks) {
    detail::checkCount(ranks.size(), 127, "ranks");
    detail::Writer w;
    w.out.writeByte(int32_t(ranks.size()));
    for (const auto& r : ranks) {
        w.out.writeUTF(r.caption);
        w.out.writeByte(r.level);
    }
    return w.result();
}

}  // namespace vk2data
