#pragma once
// The data the local server sends at login: the five versioned data packs and the big equipment
// images, read once from a folder the resource generator filled ("<name>.pack": the version byte,
// then the pack; "bigImage<id>.png"). Builds the exact payloads of the data-pack answer (90) and
// the big-image answers (120, or -120 for an image too large for an ordinary frame). Immutable
// after construction, so any thread may read it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "Outbox.h"
#include "ShotSim.h"
#include "map/HoleMasks.h"
#include "map/Terrain.h"

namespace localserver {

class DataPackStore {
public:
    static constexpr int kPacks = 5;

    // Reads every pack and big image of `dir`; throws std::runtime_error naming the file when one
    // is missing, unreadable or too large for its length field.
    // The VIP effect packs come from its folder "vip" ("base.vpk", "icons.png", "set<k>.vpk", and
    // with `vipAlt` "set<k>-alt.vpk" in place of "set<k>.vpk" where there is one); the equipment
    // pack gets the VIP index built from them. Each pack's version is made from the pack as served
    // (contentVersion), so that clients holding another catalogue or index read the new one. A
    // folder without "vip" serves no sets.
    explicit DataPackStore(const std::filesystem::path& dir, bool vipAlt = false);
    // The build's generated folder.
    static std::filesystem::path defaultDir();

    // The answer to a data-pack request for pack 1 to 5: [B pack][B version][length][pack], the
    // length 32-bit for pack 4 and unsigned 16-bit for the others. Every answer carries its pack:
    // the client reads it only when the version differs from the one it holds, and the version
    // byte of the request is not reliably that pack's (the rank captions are read every time).
    // nullopt for any other pack number.
    std::optional<std::vector<uint8_t>> packAnswer(int pack) const;
    // The answer to a big-image request, or nullopt for an unknown id.
    std::optional<Outgoing> bigImageAnswer(int clientId, int id) const;

    int8_t version(int pack) const { return versions_.at(size_t(pack - 1)); }
    // The version byte of a pack's content: 1 to 253, the same for the same bytes.
    static int8_t contentVersion(const std::vector<uint8_t>& pack);
    const std::vector<uint8_t>& pack(int pack) const { return packs_.at(size_t(pack - 1)); }
    size_t bigImageCount() const { return bigImages_.size(); }
    // The map ids of the values pack.
    const std::vector<int8_t>& mapIds() const { return mapIds_; }
    // The battlefield of a map of the values pack (its size and level ground); an unknown id gets
    // the first map's.
    Battlefield battlefield(int8_t mapId) const;

    // The answer to a terrain tile image request (126, type 2): [B 2][B id][S length][PNG], or
    // nullopt for an id the server holds no image of. Ids match by their low 8 bits.
    std::optional<std::vector<uint8_t>> tileAnswer(int32_t id) const;
    size_t tileCount() const { return tilePng_.size(); }
    // The answer to a VIP pack request (-67): [S set][I length][pack], or nullopt for a set the
    // server has no pack of.
    std::optional<std::vector<uint8_t>> vipPackAnswer(int32_t set) const;
    // The sets served, in set order.
    std::vector<int16_t> vipSets() const;

    // A new terrain of a map of the values pack, from its map file and the tile images ("tile<id>.png",
    // the id's unsigned byte); nullopt for an unknown map or a damaged map file.
    std::optional<Terrain> terrain(int8_t mapId) const;
    // The hole masks ("hole/<mask picture>"); a kind whose picture is missing cuts nothing.
    const HoleMasks& holeMasks() const { return masks_; }
    // The spider-web tile ("hole/" + HoleMasks::WEB_FILE) the web bullets spin, or nullptr when the
    // folder has none.
    const TilePixels* webTile() const { return web_ ? &*web_ : nullptr; }

private:
    std::array<int8_t, kPacks> versions_{};
    std::array<std::vector<uint8_t>, kPacks> packs_;
    std::vector<std::vector<uint8_t>> bigImages_;
    std::map<int16_t, std::vector<uint8_t>> vipPacks_;
    std::vector<int8_t> mapIds_;
    std::map<int8_t, Battlefield> fields_;
    std::map<int8_t, std::vector<uint8_t>> mapFiles_;
    std::map<uint8_t, std::vector<uint8_t>> tilePng_;
    std::map<int8_t, TilePixels> tilePixels_;
    HoleMasks masks_;
    std::optional<TilePixels> web_;

    // Reads the VIP packs of `dir` and appends their index to the equipment pack.
    void addVipIndex(const std::filesystem::path& dir, bool vipAlt);
    static Battlefield fieldOf(const std::vector<uint8_t>& mapFile);
    // Decoded ARGB pixels of a PNG; throws std::runtime_error naming the file.
    static TilePixels pixelsOf(const std::vector<uint8_t>& png, const std::filesystem::path& path);
};

}  // namespace localserver
