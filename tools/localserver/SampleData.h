#pragma once
// The local server's sample world around the players: the icons of materials and clans (126, 115),
// the sample clans and their members (116, 117, 118, -22), the sample players' cards (34) and the
// top-up options (122). Each family draws from one small table in
// SampleData.cpp, so that the screens show believable, consistent lists; the accounts that joined a
// clan are counted in with it. Nothing here is stored.
//
// Pure functions building payloads; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "Outbox.h"

namespace localserver {

class SampleData {
public:
    using Bytes = std::vector<uint8_t>;

    // Icons.
    static Bytes icon(int8_t kind, int32_t id, int8_t extra);  // 126
    static Bytes clanIcon(int16_t clanId);                     // 115

    // Clans: the sample clans with the accounts that joined them, their contributions and the clan
    // goods they bought (still running at `now`). An unknown clan gives an empty answer.
    static Bytes topClans(int8_t page, const std::vector<Account>& accounts);                 // 116
    static Bytes clanInfo(int16_t id, const std::vector<Account>& accounts, int64_t now);     // 117
    // The members come kMembersPerPage to a page (page 0 first); a page past the last is empty.
    static constexpr size_t kMembersPerPage = 10;
    static Bytes clanMembers(int8_t page, int16_t id, const std::vector<Account>& accounts);  // 118
    static Bytes clanFunds(int16_t id, const std::vector<Account>& accounts);                 // -22
    // A clan's level, or -1 when there is no such clan.
    static int clanLevel(int16_t id);

    // The sample players' cards (34); nullopt for another id.
    static std::optional<Bytes> playerInfo(int32_t id);

    // Top-up. `webLink` is the web top-up row's address.
    static Bytes topUp(int8_t type, const std::string& id, const std::string& webLink);  // 122
};

}  // namespace localserver
