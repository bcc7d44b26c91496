#pragma once
// The local server's sample answers for everything around battles: the player's own data and
// equipment (99, 101, 102, 104, 27, 125, the icons 126 and clan icons 115), the shops (103, -3,
// -12, 72 with 112 and -70), the clans (116, 117, 118, -22), the strongest list and player cards
// (30, 34), missions (-23), crafting formulas (-18), the lucky games (-17, 110) and
// the top-up options (122). Each family draws from one small table in SampleData.cpp, so that the
// screens show believable, consistent lists; nothing here is stored, except what the caller keeps.
//
// Pure functions building payloads; any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Lobby.h"
#include "Outbox.h"

namespace localserver {

class SampleData {
public:
    using Bytes = std::vector<uint8_t>;

    // Player data and equipment.
    static Bytes characterInfo(uint8_t level, int32_t exp, int32_t cup);  // 99, with the 64-bit block
    static Bytes inventory(int8_t gun);                                   // 101
    static Bytes outfitSaved(size_t ids);                                 // 102: saved when 5 ids came
    static Bytes boughtPiece(int32_t dbKey, int16_t equipId);   // 104 kind 0, or kind 1 when unknown
    static Bytes allEquipIds();                                 // 104 kind 2
    static Bytes soldPieces(const std::vector<int32_t>& keys);  // 27, one removal per key
    static Bytes materials(int8_t id, int32_t count);           // 125 kind 0
    static Bytes icon(int8_t kind, int32_t id, int8_t extra);   // 126
    static Bytes clanIcon(int16_t clanId);                      // 115
    static Bytes money(int64_t xu, int64_t luong);              // 105

    // Shops.
    static Bytes equipmentShop();                                                     // 103
    static Bytes miscShop();                                                          // -3
    static Bytes clanShop();                                                          // -12
    static int32_t miscPrice(int8_t id);  // price in coins of a misc-shop good, -1 if none

    // Clans.
    static Bytes topClans(int8_t page);                 // 116
    static Bytes clanInfo(int16_t id);                  // 117
    static Bytes clanMembers(int8_t page, int16_t id);  // 118
    static Bytes clanFunds(int32_t added);              // -22

    // Player cards.
    static Bytes playerInfo(int32_t id);  // 34

    // Missions, formulas, lucky games, top-up.
    static Bytes missions();                                 // -23
    static Bytes formulas(int8_t item);                      // -18
    static Bytes luckyGift(int8_t action);                   // -17
    static Bytes luckyWheel(uint32_t spin);                  // 110
    static Bytes topUp(int8_t type, const std::string& id);  // 122
};

}  // namespace localserver
