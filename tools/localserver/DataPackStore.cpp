#include "DataPackStore.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "PayloadWriter.h"
#include "model/DataPackFormat.h"

namespace localserver {

namespace fs = std::filesystem;

namespace {

// File names by pack number 1 to 5: icons, values, characters, equipment, rank captions.
constexpr const char* kPackFiles[] = {"icon.pack", "values.pack", "player.pack", "equip.pack", "level.pack"};
constexpr int kEquipmentPack = 4;
constexpr int kBigImages = 10;
constexpr int8_t kBigImage = 120;
constexpr int8_t kBigImageHd = -120;

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

fs::path DataPackStore::defaultDir() {
#ifdef VK2_DEFAULT_PACKS_DIR
    return VK2_DEFAULT_PACKS_DIR;
#else
    return "server";
#endif
}

DataPackStore::DataPackStore(const fs::path& dir) {
    for (int p = 1; p <= kPacks; ++p) {
        const fs::path path = dir / kPackFiles[p - 1];
        std::vector<uint8_t> file = readFile(path);
        if (file.size() < 2) throw std::runtime_error("empty data pack " + path.string());
        const size_t limit = p == kEquipmentPack ? size_t(INT32_MAX) : 0xFFFF;
        if (file.size() - 1 > limit) throw std::runtime_error("data pack too large: " + path.string());
        versions_[size_t(p - 1)] = static_cast<int8_t>(file[0]);
        packs_[size_t(p - 1)].assign(file.begin() + 1, file.end());
    }
    for (int id = 0; id < kBigImages; ++id)
        bigImages_.push_back(readFile(dir / ("bigImage" + std::to_string(id) + ".png")));

    // The maps a board may choose are those of the values pack.
    try {
        codec::DataInputStream in(packs_[1]);
        const int32_t n = vk2data::readMapCount(in);
        for (int32_t i = 0; i < n; ++i) {
            const vk2data::MapEntry e = vk2data::readMapEntry(in);
            mapIds_.push_back(e.id);
            fields_[e.id] = fieldOf(e.file);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("malformed values pack: ") + e.what());
    }
}

Battlefield DataPackStore::fieldOf(const std::vector<uint8_t>& mapFile) {
    // A map file: width and height (unsigned 16-bit), the tile count, then (id, x, y) per tile.
    // The server's level ground lies at the lowest tile top, where every tile still has ground.
    codec::DataInputStream in(mapFile);
    Battlefield f;
    f.width = in.readUnsignedShort();
    f.height = in.readUnsignedShort();
    const int32_t tiles = in.readByte();
    f.groundY = f.height * 3 / 4;
    int32_t lowestTop = -1;
    for (int32_t t = 0; t < tiles; ++t) {
        in.readByte();
        in.readShort();
        lowestTop = std::max<int32_t>(lowestTop, in.readShort());
    }
    if (lowestTop > 0 && lowestTop < f.height) f.groundY = lowestTop;
    if (f.width < 200 || f.height < 200) throw std::runtime_error("map too small for a battle");
    return f;
}

Battlefield DataPackStore::battlefield(int8_t mapId) const {
    const auto it = fields_.find(mapId);
    if (it != fields_.end()) return it->second;
    return fields_.empty() ? Battlefield{} : fields_.begin()->second;
}

std::optional<std::vector<uint8_t>> DataPackStore::packAnswer(int pack) const {
    if (pack < 1 || pack > kPacks) return std::nullopt;
    const auto& bytes = packs_[size_t(pack - 1)];
    PayloadWriter w;
    w.byte(pack).byte(versions_[size_t(pack - 1)]);
    if (pack == kEquipmentPack)
        w.intValue(int32_t(bytes.size()));
    else
        w.shortValue(int32_t(bytes.size()));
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
        w.shortValue(int32_t(image.size())).raw(image);
        return Outgoing{clientId, kBigImage, w.bytes()};
    }
    w.intValue(int32_t(image.size())).raw(image);
    return Outgoing{clientId, kBigImageHd, w.bytes()};
}

}  // namespace localserver
