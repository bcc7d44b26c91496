#pragma once
// A seat's player card for battle tests: a player ("p<id>") for a client id above 0, a bot ("Bot")
// for 0 or less.

#include <cstdint>
#include <string>

#include "Battle.h"

namespace testing_client {

inline localserver::PlayerCard card(int clientId, int32_t id) {
    localserver::PlayerCard p;
    p.clientId = clientId;
    p.id = id;
    p.name = clientId > 0 ? "p" + std::to_string(id) : "Bot";
    return p;
}

}  // namespace testing_client
