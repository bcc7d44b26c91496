// GameServer: what players do with each other outside battles — friend lists (29, 32, 33) and the
// name search (36), leaderboards from the accounts' money, cups and experience (-14), the list of
// players who can be invited and the invitations (78), and private messages between accounts (5, held for offline
// players and handed over at their next login).

#include <algorithm>

#include "GameServer.h"
#include "PayloadWriter.h"
#include "network/Message.h"

namespace localserver {

namespace {

// Answers social requests by joining three sources: the sessions say who is online, the account
// store gives names, money and levels, and social_ keeps friendships and held messages. Handlers
// usually resolve the caller with playerOf first and return nothing when he has no session.
// onlinePlayers maps account ids to client ids, which is how an invitation or private message
// reaches another client: the reply is addressed to the receiver, not the sender. A message to an
// offline account is held, and heldMessages later sends it in the same layout as a live one.
constexpr int8_t kPrivateMessage = 5;
constexpr int8_t kFriendList = 29;
constexpr int8_t kAddFriend = 32;
constexpr int8_t kDeleteFriend = 33;
constexpr int8_t kSearch = 36;
constexpr int8_t kRanking = -14;
constexpr int8_t kInvite = 78;
constexpr int8_t kServerMessage = 45;

// Rows of a leaderboard page, of a search answer, of the invitation list.
constexpr size_t kPageRows = 10;
constexpr size_t kSearchRows = 20;
constexpr size_t kInviteRows = 20;

// The leaderboard kinds: caption of the kind and of its value column.
struct Board {
    // The row's index is the kind sent over the wire, so the order of kBoards must stay in step
    // with the switch in the ranking handler that picks the value.
    const char* name;
    const char* column;
};
constexpr Board kBoards[] = {{"Cao thủ", "Cúp"},
                             {"Đại gia xu", "Xu"},
                             {"Đại gia lượng", "Lượng"},
                             {"Cao thủ tuần", "Kinh nghiệm"},
                             {"Đại gia tuần", "Xu"}};
// Taken from the array, so a new row widens the range check and the list of names by itself.
constexpr int kBoardCount = int(std::size(kBoards));

// Changes the letters A to Z alone. The bytes of accented UTF-8 letters stay as they are, so "Đ"
// and "đ" do not match in a search.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The outfit a player wears in his class in use.
void writeOutfit(PayloadWriter& w, const Account& a) {
    for (int16_t e : a.world.outfitIds(a.gun)) w.shortValue(e);
}

}  // namespace

// Returns a copy made under the session lock, so callers can go on to query accounts and battles
// without holding it. The copy may be out of date by then. It is ordered by account id, and an
// account with two sessions keeps the one visited last.
std::map<int32_t, int> GameServer::onlinePlayers() {
    std::lock_guard lock(sessionsMutex_);
    std::map<int32_t, int> online;
    for (const auto& [clientId, a] : sessions_) online[a.id] = clientId;
    return online;
}

// The two ids differ in kind: playerId is the account whose messages are taken, clientId the
// connection they are sent to.
Outbox GameServer::heldMessages(int clientId, int32_t playerId) {
    Outbox out;
    for (const HeldMessage& m : social_.takeHeld(playerId))
        out.push_back({clientId, kPrivateMessage, PayloadWriter().intValue(m.fromId).text(m.fromName).text(m.text).bytes()});
    return out;
}

Outbox GameServer::inviteList(int clientId) {
    const auto me = playerOf(clientId);
    // Rows are collected first because their count goes before them, and skipped players must not
    // be counted.
    std::vector<PayloadWriter> rows;
    for (const auto& [id, other] : onlinePlayers()) {
        if (rows.size() >= kInviteRows) break;
        // Leaves out the asker and anyone in a battle, the same players the invitation itself
        // refuses.
        if (other == clientId || inBattle(other)) continue;
        const auto a = accounts_.find(id);
        if (!a) continue;
        PayloadWriter w;
        w.text(a->name).intValue(a->id).byte(a->gun).saturatedInt(a->xu).byte(a->level).byte(PlayerWorld::percentOf(a->world.exp));
        writeOutfit(w, *a);
        rows.push_back(std::move(w));
    }
    PayloadWriter w;
    // The leading true marks a list; an invitation under the same command starts with false. At
    // most 20 rows are kept, so the count fits its byte.
    w.boolean(true).byte(int32_t(rows.size()));
    for (auto& r : rows) w.raw(r.bytes());
    return {{clientId, kInvite, w.bytes()}};
}

void GameServer::installSocial() {
    lobbyHandler(kFriendList, [this](int clientId, Message&) -> Outbox {
        const auto me = playerOf(clientId);
        if (!me) return {};
        const auto online = onlinePlayers();
        PayloadWriter w;
        for (int32_t id : social_.friendsOf(me->id)) {
            const auto a = accounts_.find(id);
            // A friend whose account is not found is left out. No count is written, so nothing
            // else has to be adjusted.
            if (!a) continue;
            w.intValue(a->id).text(a->name).saturatedInt(a->xu).byte(a->gun).shortValue(a->clanId);
            w.byte(online.count(id) ? 1 : 0).byte(a->level).byte(PlayerWorld::percentOf(a->world.exp));
            writeOutfit(w, *a);
        }
        return {{clientId, kFriendList, w.bytes()}};
    });
    lobbyHandler(kAddFriend, [this](int clientId, Message& m) -> Outbox {
        const int32_t id = m.reader()->readInt();
        const auto me = playerOf(clientId);
        if (!me) return {};
        // The account is checked first, so an id nobody has never reaches the friend store and
        // gets kRefused.
        const int8_t result = accounts_.find(id) ? social_.addFriend(me->id, id) : SocialStore::kRefused;
        return {{clientId, kAddFriend, PayloadWriter().byte(result).bytes()}};
    });
    lobbyHandler(kDeleteFriend, [this](int clientId, Message& m) -> Outbox {
        const int32_t id = m.reader()->readInt();
        const auto me = playerOf(clientId);
        if (!me) return {};
        // 0 reports a removal and 1 that nothing was removed.
        return {{clientId, kDeleteFriend, PayloadWriter().byte(social_.removeFriend(me->id, id) ? 0 : 1).bytes()}};
    });
    lobbyHandler(kSearch, [this](int clientId, Message& m) -> Outbox {
        const std::string wanted = lowerAscii(m.reader()->readUTF());
        PayloadWriter w;
        size_t found = 0;
        // An empty string is found in every name, so an empty search is answered with no rows
        // instead of the first 20 accounts.
        if (!wanted.empty())
            for (const Account& a : accounts_.all()) {
                if (found == kSearchRows) break;
                // The text may stand anywhere in the name: "an" finds "Lan".
                if (lowerAscii(a.name).find(wanted) == std::string::npos) continue;
                w.intValue(a.id).text(a.name);
                ++found;
            }
        return {{clientId, kSearch, w.bytes()}};
    });
    lobbyHandler(kRanking, [this](int clientId, Message& m) -> Outbox {
        const int8_t kind = m.reader()->readByte();
        const int8_t page = m.reader()->readByte();
        PayloadWriter w;
        // Kind -1 asks for the board names rather than a page. It is handled before the range
        // check, which would treat it as unknown.
        if (kind == -1) {
            w.byte(-1).byte(kBoardCount);
            for (const Board& b : kBoards) w.text(b.name);
            return {{clientId, kRanking, w.bytes()}};
        }
        // Guards the index into kBoards. An unknown kind or a negative page gets the header alone,
        // with kind and page echoed; a negative page would otherwise turn into a huge unsigned
        // offset.
        const bool known = kind >= 0 && kind < kBoardCount;
        w.byte(kind).byte(page).text(known ? kBoards[kind].column : "");
        if (!known || page < 0) return {{clientId, kRanking, w.bytes()}};
        // The value a kind ranks by.
        auto value = [kind](const Account& a) -> int64_t {
            switch (kind) {
                case 0: return a.world.cup;
                case 2: return a.luong;
                case 3: return a.world.exp;
                // Kinds 1 and 4 come here and rank by xu.
                default: return a.xu;
            }
        };
        std::vector<Account> all = accounts_.all();
        // Accounts with equal values keep the order accounts_.all() gave them, so ties do not swap
        // places between pages while that order stands.
        std::stable_sort(all.begin(), all.end(),
                         [&](const Account& a, const Account& b) { return value(a) > value(b); });
        // Page 2 starts at index 20 and shows indexes 20 to 29, ranked 21 to 30. A page past the
        // end has no rows.
        const size_t first = size_t(page) * kPageRows;
        for (size_t i = first; i < all.size() && i < first + kPageRows; ++i) {
            const Account& a = all[i];
            w.intValue(a.id).text(a.name).byte(a.gun).shortValue(a.clanId).byte(a.level);
            // The rank is one byte, so places after 255 are sent as 255.
            w.byte(PlayerWorld::percentOf(a.world.exp)).byte(int32_t(std::min<size_t>(i + 1, 255)));
            writeOutfit(w, a);
            w.text(std::to_string(value(a)) + " " + kBoards[kind].column);
        }
        return {{clientId, kRanking, w.bytes()}};
    });
    // 78 [Z true][I -1] asks for the list; [Z false][I id] invites that player to the inviter's board:
    // he gets [Z false][U text][B area][B board][U board name] while he is online and not in a battle.
    lobbyHandler(kInvite, [this](int clientId, Message& m) -> Outbox {
        // The id is left unread when the list is asked for.
        if (m.reader()->readBoolean()) return inviteList(clientId);
        const int32_t id = m.reader()->readInt();
        const auto me = playerOf(clientId);
        const auto place = lobby_.placeOf(clientId);
        // An inviter without a board has nowhere to invite to, so nothing is sent.
        if (!me || !place) return {};
        const auto online = onlinePlayers();
        const auto there = online.find(id);
        // An offline or fighting player, or the inviter himself, ends the request without an
        // answer.
        if (there == online.end() || there->second == clientId || inBattle(there->second)) return {};
        PayloadWriter w;
        w.boolean(false).text(me->name + " mời bạn vào chơi.").byte(place->area).byte(place->board);
        w.text(lobby_.boardNameOf(clientId));
        return {{there->second, kInvite, w.bytes()}};
    });
    lobbyHandler(kPrivateMessage, [this](int clientId, Message& m) -> Outbox {
        const int32_t to = m.reader()->readInt();
        const std::string text = SocialStore::clip(m.reader()->readUTF());
        const auto me = playerOf(clientId);
        // Emptiness is tested after clipping. Empty messages and messages to oneself are dropped
        // without an answer.
        if (!me || text.empty() || to == me->id) return {};
        // This comes before the online lookup so that no message is held for an account that does
        // not exist.
        if (!accounts_.find(to))
            return {{clientId, kServerMessage, PayloadWriter().text("Người nhận không tồn tại.").bytes()}};
        const auto online = onlinePlayers();
        const auto there = online.find(to);
        if (there == online.end()) {
            // A held message gets no answer; the sender hears back only when it could not be
            // stored.
            if (social_.hold(to, {me->id, me->name, text})) return {};
            return {{clientId, kServerMessage, PayloadWriter().text(AccountStore::notSavedText()).bytes()}};
        }
        return {{there->second, kPrivateMessage, PayloadWriter().intValue(me->id).text(me->name).text(text).bytes()}};
    });
    // Training, installed after the battle's handlers: its shot handler (84) takes that command over.
    installTraining();
}

}  // namespace localserver
