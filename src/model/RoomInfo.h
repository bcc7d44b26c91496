#pragma once
// One row of an area list or of a zone list, as the lobby messages describe it. Owned by the list
// that shows it (std::shared_ptr); render thread.

#include <cstdint>
#include <string>
#include <vector>

class RoomInfo {
public:
    RoomInfo() = default;
    // Not used by the messages; kept for the lobby screens.
    RoomInfo(int8_t id, int8_t roomFree, int8_t roomWait, int8_t lv)
        : id(id), roomFree(roomFree), roomWait(roomWait), lv(lv) {}

    // Area id; -1 marks a group header row.
    int8_t id = 0;
    int8_t roomFree = 0;
    int8_t roomWait = 0;
    // Board id of a zone row; -1 marks the row that offers to create a zone.
    int8_t boardID = 0;
    std::vector<std::string> roomName;
    // Area level (room type); in zone lists the zone's number.
    int8_t lv = 0;
    // Map of a zone; 100 means a random map.
    int8_t mapID = 0;
    int32_t stat = 0;
    std::string name;
    std::string playerMax;
    // Stake money of a zone.
    int32_t money = 0;

    int32_t getStat() const { return stat; }
};
