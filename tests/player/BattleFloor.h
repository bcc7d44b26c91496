#pragma once
// A small battle for the combatant tests: one terrain tile of 400 x 300 whose ground starts at
// y 200 (except where `hole` says air), a roster of eight slots with the local player in slot 0
// on its turn, and every kind's angle limit set to `lock`.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "map/CMap.h"
#include "map/MM.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

namespace combatanttest {

inline void layBattleFloor(int16_t lock, const std::function<bool(int32_t x)>& hole = {}) {
    auto tile = std::make_shared<CMap>(0, 0, 0, nullptr, true);
    std::vector<int32_t> px(400 * 300, 0);
    for (int32_t y = 200; y < 300; ++y)
        for (int32_t x = 0; x < 400; ++x)
            if (!hole || !hole(x)) px[size_t(y * 400 + x)] = static_cast<int32_t>(0xFF806040);
    tile->setPixels(400, 300, px);
    MM::maps.push_back(tile);
    MM::mapWidth = 400;
    MM::mapHeight = 300;
    CPlayer::angleLock.assign(11, lock);
    PM::MAX_PLAYER = 8;
    PM::init();
    GameScr::myIndex = 0;
    PM::curP = 0;
}

}  // namespace combatanttest
