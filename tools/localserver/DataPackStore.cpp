/*
 * Loads a resource folder into memory in the constructor, then answers requests from that memory
 * without reading the folder again. The load order matters: the packs come first, the VIP index is
 * appended to the equipment pack, and only then are the versions computed from the final bytes.
 * The values pack is parsed for its maps, whose files are kept so that terrains can be built later
 * from the decoded tiles. A failed read or decode escapes the constructor, so a half-loaded store
 * never exists. Afterwards an unknown id gives nullopt, except in battlefield, which falls back to
 * another field.
 */
#include "DataPackStore.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "PayloadWriter.h"
#include "PngReader.h"
#include "model/DataPackFormat.h"
#include "model/VipPackFormat.h"

namespace localserver {

namespace fs = std::filesystem;

namespace {

// File names by pack number 1 to 5: icons, values, characters, equipment, rank captions.
constexpr const char* kPackFiles[] = {"icon.pack", "values.pack", "player.pack", "equip.pack", "level.pack"};
// Pack numbers count from 1, so the equipment pack sits at index 3 of packs_ and versions_.
constexpr int kEquipmentPack = 4;
constexpr int kBigImages = 10;
constexpr int8_t kBigImage = 120;
constexpr int8_t kBigImageHd = -120;

// Binary mode keeps the bytes exact on platforms that translate line ends. An empty file gives an
// empty vector; only a failed open throws.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void DataPackStore::addVipIndex(const fs::path& dir, bool vipAlt) {
    if (!fs::is_directory(dir)) return;
    std::vector<vk2vip::IndexEntry> sets;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        int set = -1;
        char tail[8] = {};
        // An alternate pack is not taken for a set of its own: "set12-alt.vpk" scans as 12 with
        // the tail "-alt.vp", which matches neither ending.
        if (std::sscanf(name.c_str(), "set%4d%7s", &set, tail) != 2 || (std::string(tail) != ".vpk" && std::string(tail) != ".skr") || set < 0 ||
            set > 999)
            continue;
        // The alternate is looked up only from a plain set file, so an alternate standing alone is
        // not served.
        const fs::path alt = dir / ("set" + std::to_string(set) + "-alt.vpk");
        vipPacks_[int16_t(set)] = readFile(vipAlt && fs::exists(alt) ? alt : entry.path());
    }
    // vipPacks_ is sorted by set number, so the index does not depend on the order in which the
    // directory lists its files.
    for (const auto& [set, pack] : vipPacks_) sets.push_back({set, pack});
    // Once the folder exists, both of these files are required: readFile throws if either is
    // missing, and the store is not built.
    const std::vector<uint8_t> index =
        vk2vip::writeIndex(readFile(dir / "base.vpk"), readFile(dir / "icons.png"), sets);
    auto& equip = packs_[size_t(kEquipmentPack - 1)];
    equip.insert(equip.end(), index.begin(), index.end());
}

int8_t DataPackStore::contentVersion(const std::vector<uint8_t>& pack) {
    // 1 to 253: a client holding no pack reports 0, and a stored -1 reads back as no record.
    const uLong crc = crc32(0L, pack.data(), uInt(pack.size()));
    // The remainder is 0 to 252, so adding 1 skips 0 and stops short of 255, the byte of -1. A
    // remainder of 199 gives 200, which is -56 as a signed byte.
    return static_cast<int8_t>(static_cast<uint8_t>(1 + crc % 253));
}

std::optional<std::vector<uint8_t>> DataPackStore::vipPackAnswer(int32_t set) const {
    // The narrowing can wrap, 65537 becoming 1, so the range test on the full value below is what
    // rejects such a request.
    const auto it = vipPacks_.find(int16_t(set));
    if (set < 0 || set > 999 || it == vipPacks_.end()) return std::nullopt;
    PayloadWriter w;
    w.shortValue(int16_t(set)).intValue(int32_t(it->second.size()));
    std::vector<uint8_t> payload = w.bytes();
    payload.insert(payload.end(), it->second.begin(), it->second.end());
    return payload;
}

std::vector<int16_t> DataPackStore::vipSets() const {
    std::vector<int16_t> out;
    for (const auto& [set, pack] : vipPacks_) out.push_back(set);
    return out;
}

fs::path DataPackStore::defaultDir() {
#ifdef VK2_DEFAULT_PACKS_DIR
    return VK2_DEFAULT_PACKS_DIR;
#else
    // Relative, so it resolves against the working directory of the process.
    return "server";
#endif
}

DataPackStore::DataPackStore(const fs::path& dir, bool vipAlt) {
    for (int p = 1; p <= kPacks; ++p) {
        const fs::path path = dir / kPackFiles[p - 1];
        std::vector<uint8_t> file = readFile(path);
        if (file.size() < 2) throw std::runtime_error("empty data pack " + path.string());
        // Checked against the length field packAnswer writes: without its leading version byte, a
        // pack other than the equipment pack may hold at most 65535 bytes.
        const size_t limit = p == kEquipmentPack ? size_t(INT32_MAX) : 0xFFFF;
        if (file.size() - 1 > limit) throw std::runtime_error("data pack too large: " + path.string());
        packs_[size_t(p - 1)].assign(file.begin() + 1, file.end());
    }
    addVipIndex(dir / "vip", vipAlt);
    // The version of each pack follows what the server serves (the file's byte is the generator's
    // and never moves): a client that cached another catalogue or VIP index reads the new one.
    for (int p = 1; p <= kPacks; ++p) versions_[size_t(p - 1)] = contentVersion(packs_[size_t(p - 1)]);
    // Ids 0 to 9 must all be present, and each image's position in the vector is its id.
    for (int id = 0; id < kBigImages; ++id)
        bigImages_.push_back(readFile(dir / ("bigImage" + std::to_string(id) + ".png")));

    // The maps a board may choose are those of the values pack.
    try {
        // Index 1 is pack 2, the values pack. The try block also covers fieldOf, so a map that is
        // too small is reported as a malformed values pack.
        codec::DataInputStream in(packs_[1]);
        const int32_t n = vk2data::readMapCount(in);
        for (int32_t i = 0; i < n; ++i) {
            const vk2data::MapEntry e = vk2data::readMapEntry(in);
            mapIds_.push_back(e.id);
            fields_[e.id] = fieldOf(e.file);
            mapFiles_[e.id] = e.file;
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("malformed values pack: ") + e.what());
    }

    // The terrain tile images and the hole masks (a folder without them serves no tiles).
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        int id = -1;
        char tail[8] = {};
        if (std::sscanf(name.c_str(), "tile%3d%7s", &id, tail) != 2 || std::string(tail) != ".png" || id < 0 ||
            id > 255)
            continue;
        std::vector<uint8_t> png = readFile(entry.path());
        // Decoded before the PNG bytes are moved away on the next line. The two maps key the same
        // id differently: tile 200 is -56 in tilePixels_ and 200 in tilePng_, and each lookup
        // casts to match.
        tilePixels_[int8_t(id)] = pixelsOf(png, entry.path());
        tilePng_[uint8_t(id)] = std::move(png);
    }
    for (int32_t k = 0; k < HoleMasks::COUNT; ++k) {
        const fs::path path = dir / "hole" / HoleMasks::fileName(k);
        if (!fs::exists(path)) continue;
        TilePixels mask = pixelsOf(readFile(path), path);
        masks_.set(k, mask.width, mask.height, std::move(mask.argb));
    }
    if (const fs::path web = dir / "hole" / HoleMasks::WEB_FILE; fs::exists(web))
        web_ = pixelsOf(readFile(web), web);
}

TilePixels DataPackStore::pixelsOf(const std::vector<uint8_t>& png, const fs::path& path) {
    try {
        return PngReader::decode(png);
    } catch (const std::exception& e) {
        throw std::runtime_error("bad image " + path.string() + ": " + e.what());
    }
}

std::optional<std::vector<uint8_t>> DataPackStore::tileAnswer(int32_t id) const {
    const auto it = tilePng_.find(uint8_t(id));
    if (it == tilePng_.end()) return std::nullopt;
    PayloadWriter w;
    w.byte(2).byte(int8_t(id)).length16(it->second.size()).raw(it->second);
    return w.bytes();
}

std::optional<Terrain> DataPackStore::terrain(int8_t mapId) const {
    const auto file = mapFiles_.find(mapId);
    if (file == mapFiles_.end()) return std::nullopt;
    // The callback hands out pointers into tilePixels_, which the store keeps owning; a tile
    // without an image yields nullptr.
    return Terrain::fromMapFile(file->second, [this](int32_t id) -> const TilePixels* {
        const auto it = tilePixels_.find(int8_t(id));
        return it == tilePixels_.end() ? nullptr : &it->second;
    });
}

Battlefield DataPackStore::fieldOf(const std::vector<uint8_t>& mapFile) {
    // A map file: width and height (unsigned 16-bit), the tile count, then (id, x, y) per tile.
    // The server's level ground lies at the lowest tile top, where every tile still has ground.
    codec::DataInputStream in(mapFile);
    Battlefield f;
    f.width = in.readUnsignedShort();
    f.height = in.readUnsignedShort();
    const int32_t tiles = in.readByte();
    // The fallback when no tile top lies inside the map: a height of 1000 gives 750.
    f.groundY = f.height * 3 / 4;
    int32_t lowestTop = -1;
    for (int32_t t = 0; t < tiles; ++t) {
        in.readByte();
        in.readShort();
        // y grows downward, so the lowest top is the largest y: tops at 600 and 820 give 820. The
        // id and x are read only to advance the stream.
        lowestTop = std::max<int32_t>(lowestTop, in.readShort());
    }
    if (lowestTop > 0 && lowestTop < f.height) f.groundY = lowestTop;
    if (f.width < 200 || f.height < 200) throw std::runtime_error("map too small for a battle");
    return f;
}

Battlefield DataPackStore::battlefield(int8_t mapId) const {
    const auto it = fields_.find(mapId);
    if (it != fields_.end()) return it->second;
    // The fallback is the map with the smallest signed id, which need not be the first in the
    // pack's list. With no maps at all it is a default Battlefield.
    return fields_.empty() ? Battlefield{} : fields_.begin()->second;
}

std::optional<std::vector<uint8_t>> DataPackStore::packAnswer(int pack) const {
    if (pack < 1 || pack > kPacks) return std::nullopt;
    const auto& bytes = packs_[size_t(pack - 1)];
    PayloadWriter w;
    w.byte(pack).byte(versions_[size_t(pack - 1)]);
    // The length's width must agree with the limit the constructor enforced for this pack.
    if (pack == kEquipmentPack)
        w.intValue(int32_t(bytes.size()));
    else
        w.length16(bytes.size());
    w.raw(bytes);
    return w.bytes();
}

std::optional<Outgoing> DataPackStore::bigImageAnswer(int clientId, int id) const {
    if (id < 0 || size_t(id) >= bigImages_.size()) return std::nullopt;
    const auto& image = bigImages_[size_t(id)];
    PayloadWriter w;
    w.byte(id);
    // An ordinary frame holds 65535 payload bytes: the id and a 16-bit length take three.
    if (image.size() <= 0xFFFF - 3) {
        // 65532 bytes still fit here, since 1 + 2 + 65532 is 65535; one byte more takes the other
        // message, with its 32-bit length.
        w.length16(image.size()).raw(image);
        return Outgoing{clientId, kBigImage, w.bytes()};
    }
    w.intValue(int32_t(image.size())).raw(image);
    return Outgoing{clientId, kBigImageHd, w.bytes()};
}

}  // namespace localserver
