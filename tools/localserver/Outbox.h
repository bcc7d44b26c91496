#pragma once
// Messages a piece of the server's game state decided to send, collected while its lock is held
// and sent by the caller after the lock is released (so that no socket write ever happens under a
// game-state lock). Plain values.

#include <cstdint>
#include <vector>

namespace localserver {

struct Outgoing {
    int clientId = 0;
    int8_t command = 0;
    std::vector<uint8_t> payload;
};

using Outbox = std::vector<Outgoing>;

}  // namespace localserver
