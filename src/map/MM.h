#pragma once
// The map manager of a battle. Stand-in: only the map list the data-pack parser fills; the terrain
// subsystem completes the class later. Render thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MapFile;

class MM {
public:
    // The map list of the values pack: count, names and preview picture names by list position.
    static int8_t NUM_MAP;
    static std::vector<std::string> mapName;
    static std::vector<std::string> mapFileName;
    // Every map file read this run; a later pack appends, and lookups take the last match.
    static std::vector<std::shared_ptr<MapFile>> mapFiles;
    // The cached "tiledata2" record, kept and not read.
    static std::optional<std::vector<uint8_t>> fullData;

    // The map-file bytes of the last entry with that id, or null.
    static const std::vector<uint8_t>* getDataByID(int32_t id);

    // The ids of the tiles that holes cannot destroy.
    static std::vector<int16_t> undestroyTile;

    static void reset();
};
