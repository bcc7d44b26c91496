#pragma once
// Feeds arbitrary bytes to the message dispatcher as a run of server messages: each message is a
// command byte, a 16-bit length and that many payload bytes (cut at the end of the input). Before
// the run the game's statics are reset and a small battle and own record are set up, so that
// the deeper paths of the battle, player-data and shop handlers are reached. Used by the libFuzzer
// target and by the replay test (g++). Header-only; links vk2game.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/GameStatics.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/PlayerInfo.h"
#include "network/Message.h"
#include "network/MessageHandler.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

namespace nettest {

// Returns the number of messages dispatched.
inline size_t replayDispatch(const uint8_t* data, size_t size) {
    GameStatics::resetAll();
    TerrainMidlet::myInfo = std::make_shared<PlayerInfo>();
    TerrainMidlet::myInfo->IDDB = 1;
    PrepareScr::instance = std::make_shared<PrepareScr>();
    PM::MAX_PLAYER = 8;
    PM::init();
    for (size_t i = 0; i < PM::p.size(); i += 2)
        PM::p[i] = std::make_shared<CPlayer>(static_cast<int32_t>(i), static_cast<int8_t>(i), 0, 0, i != 0,
                                             CPlayer::RIGHT, 0, nullptr, 100);
    // The battle screen is showing.
    CCanvas::gameScr = std::make_shared<GameScr>();
    CCanvas::curScr = CCanvas::gameScr;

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
    GameStatics::resetAll();
    return count;
}

}  // namespace nettest
