#include "map/MM.h"

#include "map/MapFile.h"

int8_t MM::NUM_MAP = 0;
std::vector<std::string> MM::mapName;
std::vector<std::string> MM::mapFileName;
std::vector<std::shared_ptr<MapFile>> MM::mapFiles;
std::optional<std::vector<uint8_t>> MM::fullData;
std::vector<int16_t> MM::undestroyTile;

const std::vector<uint8_t>* MM::getDataByID(int32_t id) {
    for (auto it = mapFiles.rbegin(); it != mapFiles.rend(); ++it) {
        if (*it && (*it)->mapID == id) return &(*it)->data;
    }
    return nullptr;
}

void MM::reset() {
    NUM_MAP = 0;
    mapName.clear();
    mapFileName.clear();
    mapFiles.clear();
    fullData.reset();
    undestroyTile.clear();
}
