#pragma once
// The server messages that show a player his own world, built from his Account: the character
// information (99), the bag with the worn keys (101), the worn keys alone (-7), the materials
// (125), the money (105, and -66 when a balance does not fit 32 bits), one piece as a purchase
// (104 kind 0) or as an update (27 action 2), the equipment ids of every class (104 and 102 kind
// 2), the missions (-23) and the player card of the achievements page (34). `now` (seconds since
// the epoch) turns the expiry of rented pieces into the days the client shows.
//
// Pure functions building payloads; any thread.

#include <cstdint>
#include <vector>

#include "AccountStore.h"
#include "Outbox.h"

namespace localserver {

class WorldMessages {
public:
    using Bytes = std::vector<uint8_t>;

    static Bytes characterInfo(const Account& a);                 // 99, with the 64-bit block
    static Bytes inventory(const Account& a, int64_t now);        // 101
    static Bytes wornKeys(const Account& a);                      // -7
    static Bytes materials(const Account& a);                     // 125 kind 0
    static Bytes boughtPiece(const OwnedPiece& p, int64_t now);   // 104 kind 0
    static Bytes updatedPiece(const OwnedPiece& p, int64_t now);  // 27, one action-2 entry
    static Bytes equipIds(int8_t kind, const Account& a);         // 104 or 102 kind 2
    static Bytes missions(const Account& a);                      // -23
    static Bytes playerCard(const Account& a);                    // 34
    // The money messages: 105, then -66 when either balance needs 64 bits.
    static Outbox money(int clientId, const Account& a);
    // What a login shows at once: the character information (the level the menu and the room show)
    // and the worn keys. The bag waits for the end of the data-pack exchange: before the client
    // holds the equipment catalogue it skips every piece, and the bag's message closes the
    // download's dialog.
    static Outbox login(int clientId, const Account& a);
    // The whole world: the character information, the bag, the worn keys and the materials.
    static Outbox world(int clientId, const Account& a, int64_t now);
};

}  // namespace localserver
