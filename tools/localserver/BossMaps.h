#pragma once
// The boss maps of the local server: the maps at the end of the values pack's list that a boss
// area's boards play, each with the boss kind its room shows and the bosses its battle starts with
// (kinds 11 to 26: walking bombs and robots, the big robot, the UFO, the balloon with its gun, bomb,
// fan and eye, the spider, the ghosts). The game configuration (64) names them; a battle on one of
// them is a boss battle (Battle). Constant data; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Battle.h"

namespace localserver {

class BossMaps {
public:
    struct Map {
        int8_t id = 0;
        // The boss kind the room draws for this map.
        int8_t shownKind = 0;
        std::vector<BossSpec> bosses;
    };

    // Every boss map, in the order of the map list.
    static const std::vector<Map>& all();
    // The boss map of that id, if it is one.
    static const Map* of(int8_t mapId);
    // The boss map ids among `mapIds` (those of the values pack), and the other maps.
    static std::vector<int8_t> bossMapsAmong(const std::vector<int8_t>& mapIds);
    static std::vector<int8_t> otherMapsAmong(const std::vector<int8_t>& mapIds);
};

}  // namespace localserver
