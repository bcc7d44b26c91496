#pragma once
// The cache of the data packs the game server sends (room icons, values with the map list,
// character sprites, equipment catalogue, rank captions) and the parser of the three the client
// reads itself. Each pack is kept in the record store with its one-byte version; the first login of
// a run hands the cached packs to their users and reports the versions (the server then sends the
// packs that changed), and the data-pack messages replace a pack when a newer one arrives.
//
// These are the canvas's data-pack operations and fields, kept in a class of their own. Never
// instantiated; render thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace codec {
class DataInputStream;
}

class DataPack {
public:
    // Record names: each pack's data and version.
    static constexpr const char* ICON_DATA = "icondata2";
    static constexpr const char* ICON_VERSION = "iconversion2";
    static constexpr const char* VALUES_DATA = "valuesdata2";
    static constexpr const char* VALUES_VERSION = "valuesversion2";
    static constexpr const char* TILE_DATA = "tiledata2";
    static constexpr const char* PLAYER_DATA = "playerdata2";
    static constexpr const char* PLAYER_VERSION = "playerVersion2";
    static constexpr const char* EQUIP_DATA = "equipdata2";
    static constexpr const char* EQUIP_VERSION = "equipVersion2";
    static constexpr const char* LEVEL_DATA = "levelCData2";
    static constexpr const char* LEVEL_VERSION = "levelCVersion2";

    // readMess pack types.
    static constexpr int8_t TYPE_VALUES = 0;
    static constexpr int8_t TYPE_EQUIP = 1;
    static constexpr int8_t TYPE_LEVEL = 2;

    // The version of the pack of each kind in the cache (0: none). The tile data has no version
    // record; its field stays 0.
    static int8_t mapIconVersion;
    static int8_t mapValuesVersion;
    static int8_t tileMapVersion;
    static int8_t playerVersion;
    static int8_t equipVersion;
    static int8_t levelCVersion;
    // Character classes of the last equipment pack read: one big equipment image each.
    static int32_t nBigImage;

    // Told when no values pack is cached, so that the login screen shows the download progress
    // (the login screen's wait flag).
    static std::function<void()> onWaitForValues;
    // Hands the cached character sprite pack (or none) to the player code, which keeps it and
    // loads the sprite sheets from it.
    static std::function<void(std::optional<std::vector<uint8_t>>)> onPlayerPack;

    // Whole records; failures are logged and otherwise ignored (a load gives nothing).
    static void saveData(const std::string& name, const std::vector<uint8_t>& data);
    static std::optional<std::vector<uint8_t>> loadData(const std::string& name);
    // One-byte records: the stored byte sign-extended, -1 when missing, empty or unreadable.
    static void saveVersion(const std::string& name, int8_t version);
    static int32_t loadVersion(const std::string& name);

    // First login of a run: loads the versions, starts the exchange with the values pack's version,
    // and hands every cached pack to its user. A cached values, equipment or rank-caption pack that
    // fails to parse is held as version 0, so that the exchange fetches the server's copy again.
    static void sendMapData();
    // Parses a values (0), equipment (1) or rank-caption (2) pack; any other type does nothing.
    // False when the pack is cut or malformed: the data-pack messages then store neither the pack
    // nor its version, so that a broken pack is never cached as current.
    static bool readMess(const std::vector<uint8_t>& data, int8_t type);

    static void reset();

private:
    // A version record under the version rule: missing (or 255) counts as 0.
    static int8_t versionOf(const char* record);
    static void readValues(codec::DataInputStream& in);
    static void readEquip(codec::DataInputStream& in);
};
