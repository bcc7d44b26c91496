#pragma once
// Feeds arbitrary bytes to the message dispatcher as a run of server messages: each message is a
// command byte, a 16-bit length and that many payload bytes (cut at the end of the input). Before
// the run the handlers' statics are reset and a small battle and own record are set up, so that
// the deeper paths of the battle, player-data and shop handlers are reached. Used by the libFuzzer
// target and by the replay test (g++). Header-only; links vk2game.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Equipment/PlayerEquip.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/EquipStats64.h"
#include "model/MaterialIconMn.h"
#include "model/PlayerInfo.h"
#include "network/DispatchStandIns.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/NetworkStandIns.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/EquipScreen.h"
#include "screen/LoginScr.h"
#include "screen/PrepareScr.h"
#include "shop/ShopItem.h"

namespace nettest {

inline void resetDispatchState() {
    Session_ME::reset();
    NetworkStandIns::reset();
    DispatchStandIns::reset();
    MessageHandler::reset();
    GameLogicHandler::reset();
    GameService::reset();
    PM::reset();
    PrepareScr::reset();
    ShopItem::reset();
    EquipScreen::reset();
    PlayerEquip::reset();
    EquipStats64::reset();
    MaterialIconMn::reset();
    CCanvas::resetData();
    CPlayer::reset();
    LoginScr::reset();
    TerrainMidlet::reset();
    PlayerInfo::reset();
}

// Returns the number of messages dispatched.
inline size_t replayDispatch(const uint8_t* data, size_t size) {
    resetDispatchState();
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    TerrainMidlet::myInfo->IDDB = 1;
    PrepareScr::instance = std::make_shared<PrepareScr>();
    for (size_t i = 0; i < DispatchStandIns::ROSTER; i += 2)
        DispatchStandIns::roster[i] = DispatchStandIns::Combatant{};
    DispatchStandIns::gameScrExists = DispatchStandIns::battleCurrent = true;
    PM::inBattle = true;

    size_t pos = 0, count = 0;
    while (pos < size) {
        const auto command = static_cast<int8_t>(data[pos++]);
        size_t len = 0;
        if (pos + 2 <= size) len = static_cast<size_t>(data[pos]) << 8 | data[pos + 1];
        pos = pos + 2 <= size ? pos + 2 : size;
        len = len < size - pos ? len : size - pos;
        Message m(command, std::vector<uint8_t>(data + pos, data + pos + len));
        pos += len;
        MessageHandler::gI()->onMessage(m);
        ++count;
    }
    resetDispatchState();
    return count;
}

}  // namespace nettest
