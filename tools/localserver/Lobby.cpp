/*
 * Every request from a connected player is turned into a change of board state plus a list of
 * messages for those it concerns. places_ maps a connection to its area, board and seat, and the
 * board's seat array holds the card itself, so the two must change together. Public methods take
 * the mutex, find the board through boardOf, change it and queue messages with toBoard. The mutex
 * is not recursive, so code already holding it calls the "Locked" helpers instead of the public
 * methods. startBattle marks a board as playing, and endBattle or the last human's departure
 * clears the mark.
 */
#include "Lobby.h"

#include <algorithm>
#include <charconv>

#include "PayloadWriter.h"
#include "WorldRules.h"

namespace localserver {

namespace {

constexpr int8_t kAreaList = 6;
constexpr int8_t kBoardList = 7;
constexpr int8_t kJoined = 8;
constexpr int8_t kChat = 9;
constexpr int8_t kStakeRefused = 10;
constexpr int8_t kRemoved = 11;
constexpr int8_t kSomeoneJoined = 12;
constexpr int8_t kSomeoneLeft = 14;
constexpr int8_t kReady = 16;
constexpr int8_t kStake = 19;
constexpr int8_t kServerMessage = 45;
constexpr int8_t kSeatChanged = 71;
constexpr int8_t kMapChosen = 75;
constexpr int8_t kBoardChosen = 76;
constexpr int8_t kAreaTypes = 88;
constexpr int8_t kAreaNames = -19;
constexpr int8_t kFreeBoards = -28;

// The longest board chat line passed on, in bytes.
constexpr size_t kMaxChatBytes = 300;

// An empty name makes the constructor build one from the id, such as "Khu 7" for area 7.
struct AreaDef {
    int8_t id;
    int8_t level;
    const char* name;
};
// Ids must stay consecutive from 1, because the constructor numbers further areas from the table's
// size. The last row must keep the highest level, which those further areas copy. Id 0 must stay
// free: join reads area 0 with board -1 as a request for an empty board.
constexpr AreaDef kAreas[] = {{1, 0, "Khu tân binh"},   {2, 0, "Khu luyện tập"}, {3, 1, "Khu đồng đội"},
                              {4, 1, "Khu chiến binh"}, {5, 2, "Khu cao thủ"},   {6, 2, "Khu huyền thoại"}};
// The area of the boss maps, when there are any, after the others.
constexpr const char* kBossAreaName = "Khu săn boss";

// Area type captions by level: (Vietnamese, English).
constexpr const char* kLevelText[][2] = {
    {"Sơ cấp", "Beginner"}, {"Trung cấp", "Intermediate"}, {"Cao cấp", "Advanced"}};

Outgoing to(int clientId, int8_t command, const PayloadWriter& w) {
    return {clientId, command, w.bytes()};
}

// Shared by the "someone joined" and the "room joined" messages, so a field changed here changes
// both layouts.
void writePlayerHead(PayloadWriter& w, const PlayerCard& p) {
    w.intValue(p.id).shortValue(p.clanId).text(p.name);
}

// Slots 0 to 3 go out as stored. Slot 4 is combined with the aura level first, so the card keeps
// the plain item id and the code exists only in the message.
void writeEquip(PayloadWriter& w, const PlayerCard& p) {
    for (size_t s = 0; s < p.equip.size(); ++s)
        w.shortValue(s == 4 ? WorldRules::auraCode(p.equip[s], p.aura) : p.equip[s]);
}

}  // namespace

// Bots count here, so a board's free seats are maxPlayer minus this number.
int Lobby::Board::players() const {
    return int(std::count_if(seats.begin(), seats.end(), [](const auto& s) { return s.has_value(); }));
}

// Bots have client ids of 0 or less and are left out. leaveLocked uses this count to decide
// whether anyone is left to keep the board for.
int Lobby::Board::humans() const {
    return int(std::count_if(seats.begin(), seats.end(), [](const auto& s) { return s && s->clientId > 0; }));
}

Lobby::Lobby(std::vector<int8_t> mapIds, int boardsPerArea, std::vector<int8_t> bossMaps, int areas)
    : mapIds_(std::move(mapIds)), bossMaps_(std::move(bossMaps)) {
    // The upper limit keeps board ids, and the free and waiting counts of areaList, within a
    // signed byte.
    boardsPerArea = std::clamp(boardsPerArea, 1, 127);
    std::vector<AreaDef> defs(std::begin(kAreas), std::end(kAreas));
    const int8_t highest = defs.back().level;
    // Adds the areas past the table. With areas = 8 the loop adds ids 7 and 8; with 6 or less it
    // adds none.
    for (int id = int(defs.size()) + 1; id <= std::clamp(areas, kGameAreas, kMaxAreas); ++id)
        defs.push_back({int8_t(id), highest, ""});
    // Added last, so its id follows the others: 7 with the six standard areas, 9 when there are
    // eight.
    if (!bossMaps_.empty()) defs.push_back({int8_t(defs.size() + 1), kBossLevel, kBossAreaName});
    for (const AreaDef& d : defs) {
        Area a;
        a.id = d.id;
        a.level = d.level;
        a.name = *d.name ? d.name : "Khu " + std::to_string(d.id);
        // mapsOf chooses by level, so the area's level has to be set before this call.
        const auto& maps = mapsOf(a);
        for (int b = 0; b < boardsPerArea; ++b) {
            Board board;
            // A board's id is also its index in the area's vector. boardOf, join and endBattle
            // index by id, so boards must not be reordered or removed.
            board.id = int8_t(b);
            resetBoard(board);
            // Boards start on successive maps: with maps {3, 5, 9}, boards 0 to 3 get 3, 5, 9 and
            // 3. This follows resetBoard, which leaves the map alone.
            board.map = maps.empty() ? kRandomMap : maps[size_t(b) % maps.size()];
            a.boards.push_back(std::move(board));
        }
        areas_.push_back(std::move(a));
    }
}

// Puts back what an owner or a battle changed and clears the seats, bots included. The map and
// mode are kept, so the next group finds the map the last one left. Entries in places_ are not
// touched: the caller must have erased those of seated players.
void Lobby::resetBoard(Board& b) const {
    // The game calls an area "Phòng" and a board "Khu vực" (the room's header reads "Phòng: 7" and
    // "Khu vực: " + the board's name), so a board's own name is a field's, never a room's.
    b.name = "Sân " + std::to_string(b.id + 1);
    b.password.clear();
    b.money = 0;
    b.maxPlayer = 4;
    b.ownerId = -1;
    b.playing = false;
    b.seats = {};
}

Lobby::Area* Lobby::findArea(int8_t id) {
    for (Area& a : areas_)
        if (a.id == id) return &a;
    return nullptr;
}

const Lobby::Area* Lobby::findArea(int8_t id) const {
    for (const Area& a : areas_)
        if (a.id == id) return &a;
    return nullptr;
}

// The caller must hold the mutex for as long as it uses the pointer. A non-null result means the
// player's seat is filled, because places_ and the seats are changed together; callers dereference
// the seat without a check on that ground. Bots have no entry in places_, so they are not found
// here.
Lobby::Board* Lobby::boardOf(int clientId, int* seat) {
    const auto it = places_.find(clientId);
    if (it == places_.end()) return nullptr;
    Area* area = findArea(it->second.area);
    if (!area) return nullptr;
    if (seat) *seat = it->second.seat;
    return &area->boards[size_t(it->second.board)];
}

// Returns a copy, so the result can be used after the lock is released, though the player may have
// moved by then.
std::optional<Lobby::Place> Lobby::placeOf(int clientId) const {
    std::lock_guard lock(mutex_);
    const auto it = places_.find(clientId);
    if (it == places_.end()) return std::nullopt;
    return it->second;
}

// Bots are skipped, as they have no connection. Who hears a message depends on who is seated at
// the time of the call, so callers choose whether to call it before or after they change a seat.
void Lobby::toBoard(const Board& b, Outbox& out, int8_t command, const std::vector<uint8_t>& payload) {
    for (const auto& s : b.seats)
        if (s && s->clientId > 0) out.push_back({s->clientId, command, payload});
}

// ---- lists ----

Outbox Lobby::areaList(int clientId) const {
    // The captions are constants, so they are written before the lock is taken.
    PayloadWriter types;
    types.byte(int(std::size(kLevelText)));
    for (const auto& t : kLevelText) types.text(t[0]).text(t[1]);
    PayloadWriter list;
    {
        std::lock_guard lock(mutex_);
        for (const Area& a : areas_) {
            int free = 0, waiting = 0;
            // "Waiting" means any board with someone seated, even one that is full, locked or
            // playing.
            for (const Board& b : a.boards) (b.players() == 0 ? free : waiting) += 1;
            list.byte(a.id).byte(free).byte(waiting).byte(a.level);
        }
    }
    return {to(clientId, kAreaTypes, types), to(clientId, kAreaList, list)};
}

// No lock is needed: area ids and names are set in the constructor and do not change afterwards.
// Code that renames areas later would have to lock here.
Outbox Lobby::areaNames(int clientId) const {
    PayloadWriter w;
    w.byte(int(areas_.size()));
    for (const Area& a : areas_) w.byte(a.id).text(a.name).byte(0);
    return {to(clientId, kAreaNames, w)};
}

// Appends to `out`, so several areas can follow one another in one payload. A caption row starts
// with -1 where a board row has its area id, which tells the two apart. The caption is written
// even when no board qualifies. The caller must hold the mutex.
void Lobby::freeBoardEntries(const Area& area, std::vector<uint8_t>& out, int onlyBoard) const {
    PayloadWriter w;
    w.byte(-1).text(area.name);
    for (const Board& b : area.boards) {
        const int n = b.players();
        // Joining such a board would fail or need a password, so it is not offered.
        if (n >= b.maxPlayer || !b.password.empty() || b.playing) continue;
        if (onlyBoard >= 0 && b.id != onlyBoard) continue;
        w.byte(area.id).byte(b.id).byte(b.map).byte(n).byte(b.maxPlayer).intValue(b.money);
    }
    const auto bytes = w.bytes();
    out.insert(out.end(), bytes.begin(), bytes.end());
}

Outbox Lobby::freeBoardsOfLevel(int clientId, int8_t level) const {
    std::vector<uint8_t> payload{0};
    std::lock_guard lock(mutex_);
    // Remembered for join's "create" request, which carries no level of its own. The map is
    // mutable so that this const method can write it, and the write needs the lock.
    searchLevel_[clientId] = level;
    for (const Area& a : areas_)
        if (a.level == level) freeBoardEntries(a, payload);
    return {{clientId, kFreeBoards, payload}};
}

// "3005" means board 5 of area 3. Text that is not wholly a number, or that names an unknown area,
// gives a payload of the single 0 byte. The search level is not recorded here, so a later "create"
// request still follows the last search by level.
Outbox Lobby::freeBoardsOfArea(int clientId, const std::string& id) const {
    // The number is area × 1000 + board: that board when it is free, else the area's free boards.
    std::vector<uint8_t> payload{0};
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    std::lock_guard lock(mutex_);
    // The limit of 127 comes before the cast to int8_t: without it "259005" would wrap from area
    // 259 to area 3.
    if (ec == std::errc() && end == id.data() + id.size() && value >= 0 && value / 1000 <= 127) {
        if (const Area* a = findArea(int8_t(value / 1000))) {
            const int board = int(value % 1000);
            std::vector<uint8_t> one;
            freeBoardEntries(*a, one, board);
            // The caption is written in any case, so an empty result cannot show that the board
            // was unavailable. Anything longer than the caption alone means that the board's row
            // was added.
            const size_t captionOnly = PayloadWriter().byte(-1).text(a->name).bytes().size();
            if (one.size() > captionOnly) payload.insert(payload.end(), one.begin(), one.end());
            else freeBoardEntries(*a, payload);
        }
    }
    return {{clientId, kFreeBoards, payload}};
}

// Lists all boards, including full and playing ones. A password shows only as a flag; its text is
// not sent.
Outbox Lobby::boardList(int clientId, int8_t areaId) const {
    std::lock_guard lock(mutex_);
    const Area* area = findArea(areaId);
    if (!area) return {};
    PayloadWriter w;
    w.byte(area->id);
    for (const Board& b : area->boards)
        w.byte(b.id)
            .byte(b.players())
            .byte(b.maxPlayer)
            .boolean(!b.password.empty())
            .intValue(b.money)
            .boolean(b.playing)
            .text(b.name)
            .byte(b.mode);
    return {to(clientId, kBoardList, w)};
}

// ---- room events ----

Outbox Lobby::join(const PlayerCard& player, int8_t areaId, int8_t boardId, const std::string& password) {
    std::lock_guard lock(mutex_);
    // Leaving comes first so that the player cannot hold two seats. It is not undone when the join
    // fails: he is then seated nowhere, and his old board has still been told that he left.
    Outbox out = leaveLocked(player.clientId);
    if (areaId == 0 && boardId == -1) {
        // The search list's "create" row (no area, no board): the first empty board of the level
        // searched last.
        const auto level = searchLevel_.find(player.clientId);
        for (Area& a : areas_) {
            // A client that has not searched by level gets the first empty board of any area.
            if (level != searchLevel_.end() && a.level != level->second) continue;
            for (Board& b : a.boards) {
                if (b.players() > 0 || !b.password.empty() || b.playing) continue;
                chooseLocked(player, a, b, out);
                return out;
            }
        }
        out.push_back(to(player.clientId, kServerMessage, PayloadWriter().text("Không còn phòng trống.")));
        return out;
    }
    // The id comes from the request, so the board's range is checked before it is used as an
    // index.
    Area* area = findArea(areaId);
    if (!area || boardId < 0 || size_t(boardId) >= area->boards.size()) {
        out.push_back(to(player.clientId, kServerMessage, PayloadWriter().text("Phòng không tồn tại.")));
        return out;
    }
    Outbox joined = joinLocked(player, *area, area->boards[size_t(boardId)], password);
    out.insert(out.end(), joined.begin(), joined.end());
    return out;
}

// Takes the first board with a free seat in area order, so it fills boards that already have
// players, whereas the "create" request of join wants an empty one.
Outbox Lobby::joinAny(const PlayerCard& player) {
    std::lock_guard lock(mutex_);
    Outbox out = leaveLocked(player.clientId);
    for (Area& a : areas_)
        for (Board& b : a.boards) {
            if (b.players() >= b.maxPlayer || !b.password.empty() || b.playing) continue;
            chooseLocked(player, a, b, out);
            return out;
        }
    out.push_back(to(player.clientId, kServerMessage, PayloadWriter().text("Không còn phòng trống.")));
    return out;
}

// The choice is announced before the join is tried, so the caller must already have checked that
// the board is not playing, has a free seat and has no password. The empty password passed on
// works only under that condition.
void Lobby::chooseLocked(const PlayerCard& player, Area& area, Board& board, Outbox& out) {
    out.push_back(to(player.clientId, kBoardChosen,
                     PayloadWriter().byte(area.id).byte(board.id).text(board.name).byte(area.level)));
    Outbox joined = joinLocked(player, area, board, "");
    out.insert(out.end(), joined.begin(), joined.end());
}

// The caller must hold the mutex and have taken the player off his former board. Each refusal
// returns before anything is changed and goes to the player alone.
Outbox Lobby::joinLocked(const PlayerCard& player, Area& area, Board& b, const std::string& password) {
    if (b.playing) return {to(player.clientId, kServerMessage, PayloadWriter().text("Phòng đang chơi."))};
    if (!b.password.empty() && password != b.password)
        return {to(player.clientId, kServerMessage, PayloadWriter().text("Sai mật khẩu phòng."))};
    int seat = -1;
    // The lowest free seat wins, so the first two arrivals at an empty board get seats 0 and 1 and
    // face each other.
    for (int s = 0; s < b.maxPlayer && seat < 0; ++s)
        if (!b.seats[size_t(s)]) seat = s;
    if (seat < 0) return {to(player.clientId, kServerMessage, PayloadWriter().text("Phòng đã đầy."))};

    Outbox out;
    PlayerCard p = player;
    // The card comes from the caller, so a ready flag left from an earlier room is cleared.
    p.ready = false;
    if (b.players() == 0) b.ownerId = p.id;
    // The others see the newcomer before he is seated.
    PayloadWriter joined;
    joined.byte(seat);
    writePlayerHead(joined, p);
    joined.byte(p.level).byte(p.gun);
    writeEquip(joined, p);
    toBoard(b, out, kSomeoneJoined, joined.bytes());

    b.seats[size_t(seat)] = p;
    places_[p.clientId] = {area.id, b.id, seat};

    // Built after the seating, so the newcomer finds himself in the list. Each seat up to
    // maxPlayer takes a place, and -1 stands where a player id would be when it is empty, so the
    // position gives the seat number.
    PayloadWriter room;
    room.intValue(b.ownerId).intValue(b.money).byte(b.map).byte(0);
    for (int s = 0; s < b.maxPlayer; ++s) {
        const auto& q = b.seats[size_t(s)];
        if (!q) {
            room.intValue(-1);
            continue;
        }
        writePlayerHead(room, *q);
        room.saturatedInt(q->xu).byte(q->level).byte(q->gun);
        writeEquip(room, *q);
        room.boolean(q->ready);
    }
    out.push_back(to(p.clientId, kJoined, room));
    return out;
}

Outbox Lobby::leave(int clientId) {
    std::lock_guard lock(mutex_);
    return leaveLocked(clientId);
}

// The caller must hold the mutex. Does nothing for a player who is not seated, so join and joinAny
// can call it without a check.
Outbox Lobby::leaveLocked(int clientId) {
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    // Read before the reset, which destroys the card.
    const int32_t leftId = b->seats[size_t(seat)]->id;
    b->seats[size_t(seat)].reset();
    places_.erase(clientId);
    // Bots alone do not keep a board: the reset removes them, and no one is left to tell.
    if (b->humans() == 0) {
        resetBoard(*b);
        return {};
    }
    // Ownership passes to the human in the lowest seat and skips bots, which could not start a
    // battle. The message below names the owner even when he has not changed.
    if (b->ownerId == leftId)
        for (const auto& s : b->seats)
            if (s && s->clientId > 0) {
                b->ownerId = s->id;
                break;
            }
    Outbox out;
    toBoard(*b, out, kSomeoneLeft, PayloadWriter().intValue(leftId).intValue(b->ownerId).bytes());
    return out;
}

// The sender is told too, since he is among the board's seated players.
Outbox Lobby::ready(int clientId, bool isReady) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    PlayerCard& p = *b->seats[size_t(seat)];
    p.ready = isReady;
    Outbox out;
    toBoard(*b, out, kReady, PayloadWriter().intValue(p.id).boolean(isReady).bytes());
    return out;
}

Outbox Lobby::setMoney(int clientId, int32_t money, int64_t balance) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    if (b->seats[size_t(seat)]->id != b->ownerId) return {ownerOnly(clientId)};
    // The whole balance may be staked: with 500 coins, 500 is accepted and 501 refused. The
    // comparison is made in 64 bits, so a large balance is not cut off.
    if (money < 0 || money > balance)
        return {to(clientId, kStakeRefused, PayloadWriter().text("Số tiền cược không hợp lệ."))};
    b->money = money;
    Outbox out;
    toBoard(*b, out, kStake, PayloadWriter().shortValue(0).intValue(money).bytes());
    readyAgain(*b, out);
    return out;
}

Outbox Lobby::changeTeam(int clientId) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    int target = -1;
    // Starts at the other team's first seat and steps by two: from seat 2 it tries 1, 3 and so on,
    // from seat 3 it tries 0, 2 and so on, up to maxPlayer.
    for (int s = (seat + 1) % 2; s < b->maxPlayer && target < 0; s += 2)
        if (!b->seats[size_t(s)]) target = s;
    if (target < 0) return {to(clientId, kServerMessage, PayloadWriter().text("Đội bên kia đã đủ người."))};
    b->seats[size_t(target)] = std::move(b->seats[size_t(seat)]);
    // Moving from an optional leaves it holding a value, so without the reset the old seat would
    // still count as taken.
    b->seats[size_t(seat)].reset();
    // boardOf reads the seat from here, so later requests would otherwise look at the seat just
    // emptied.
    places_[clientId].seat = target;
    Outbox out;
    toBoard(*b, out, kSeatChanged,
            PayloadWriter().intValue(b->seats[size_t(target)]->id).byte(target).bytes());
    return out;
}

Outbox Lobby::chat(int clientId, const std::string& text) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b || text.empty()) return {};
    Outbox out;
    toBoard(*b, out, kChat,
            PayloadWriter()
                .intValue(b->seats[size_t(seat)]->id)
                .text(PayloadWriter::cut(text, kMaxChatBytes))
                .bytes());
    return out;
}

Outbox Lobby::kick(int clientId, int32_t playerId) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    if (b->seats[size_t(seat)]->id != b->ownerId) return {ownerOnly(clientId)};
    if (playerId == b->ownerId) return {};
    for (auto& s : b->seats) {
        if (!s || s->id != playerId) continue;
        Outbox out;
        // Sent while the removed player is still seated, so that he hears of it too.
        toBoard(*b, out, kRemoved,
                PayloadWriter().shortValue(0).intValue(playerId).text("Bạn đã bị chủ phòng mời ra.").bytes());
        // Has to come before the seat is reset, as it reads the client id from the card. For a bot
        // it finds nothing to erase.
        places_.erase(s->clientId);
        s.reset();
        return out;
    }
    return {};
}

Outbox Lobby::selectMap(int clientId, int8_t map) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    if (b->seats[size_t(seat)]->id != b->ownerId) return {ownerOnly(clientId)};
    const Area* area = findArea(places_[clientId].area);
    const auto& maps = area ? mapsOf(*area) : mapIds_;
    // The random choice is accepted in any area; another map must be in that area's own list, so
    // boss maps stay out of ordinary areas unless both lists hold them.
    if (map != kRandomMap && std::find(maps.begin(), maps.end(), map) == maps.end())
        return {to(clientId, kServerMessage, PayloadWriter().text("Bản đồ này không có ở khu vực này."))};
    b->map = map;
    // A new map asks everyone to confirm again.
    Outbox out;
    toBoard(*b, out, kMapChosen, PayloadWriter().byte(map).bytes());
    readyAgain(*b, out);
    return out;
}

// No value means the text is not a bot request; an empty Outbox means it was one but seated
// nobody. "bot" asks for one, "bot 3" for three, while "bot 3x" and "bot " with no number are not
// requests.
std::optional<Outbox> Lobby::botRequest(int clientId, const std::string& text) {
    int count = 0;
    if (text == "bot") {
        count = 1;
    } else if (text.rfind("bot ", 0) == 0) {
        const std::string n = text.substr(4);
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
        if (ec != std::errc() || end != n.data() + n.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b || b->playing) return Outbox{};
    if (b->seats[size_t(seat)]->id != b->ownerId) return Outbox{ownerOnly(clientId)};
    const Place place = places_[clientId];
    Area* area = findArea(place.area);
    if (!area || area->level == 5 || area->level == 6) return Outbox{};
    Outbox out;
    // The request is limited to 0 to 7, so "bot 9" counts as 7 and "bot -2" as none. The loop also
    // ends once the seats are full.
    for (int i = 0; i < std::clamp(count, 0, 7); ++i) {
        PlayerCard bot;
        // The first bot gets client id 0 and player id 900000, the next -1 and 900001. The counter
        // is shared by all boards, so two bots do not get the same id. They are not entered in
        // places_.
        bot.clientId = -nextBot_;
        bot.id = kFirstBotId + nextBot_;
        ++nextBot_;
        bot.gun = 0;
        bot.level = 1;
        bot.name = "Bot " + std::to_string(bot.id - kFirstBotId + 1);
        // Bots wear VIP set 1's wings, every second one the crystal skin (set 20), and auras of every
        // level in turn, so that rooms and battles show both kinds of set and the auras of others.
        bot.equip = {0, 10, 20, 30, int16_t(i % 2 == 0 ? 1001 : 1020)};
        bot.aura = 1 + (bot.id - kFirstBotId) % WorldRules::kMaxAura;
        int free = -1;
        for (int s = 0; s < b->maxPlayer && free < 0; ++s)
            if (!b->seats[size_t(s)]) free = s;
        if (free < 0) break;
        PayloadWriter joined;
        joined.byte(free);
        writePlayerHead(joined, bot);
        joined.byte(bot.level).byte(bot.gun);
        writeEquip(joined, bot);
        // As with a human newcomer, the arrival is announced first and the ready message follows,
        // so clients know the player before they hear of his state.
        toBoard(*b, out, kSomeoneJoined, joined.bytes());
        // A bot is always ready.
        bot.ready = true;
        b->seats[size_t(free)] = bot;
        toBoard(*b, out, kReady, PayloadWriter().intValue(bot.id).boolean(true).bytes());
    }
    return out;
}

// With no board, or a battle already running, the result is empty and `refusal` stays as it was.
// The checks, the stake and the playing mark all happen under one lock, so no one can leave or
// join in between.
std::optional<Lobby::BattleStart> Lobby::startBattle(int clientId, Outbox& refusal, const StakeHolder& hold) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b || b->playing) return std::nullopt;
    auto refuse = [&](const char* text) -> std::optional<BattleStart> {
        refusal.push_back(to(clientId, kServerMessage, PayloadWriter().text(text)));
        return std::nullopt;
    };
    if (b->seats[size_t(seat)]->id != b->ownerId) return refuse("Chỉ chủ phòng mới được bắt đầu.");
    bool teams[2] = {false, false};
    // Goes through all eight seats whatever maxPlayer is; setMaxPlayer does not cut off a taken
    // seat, so none beyond it is filled.
    for (int s = 0; s < kSeats; ++s) {
        const auto& p = b->seats[size_t(s)];
        if (!p) continue;
        teams[s % 2] = true;
        // The owner need not be ready, because his start request counts as his consent.
        if (!p->ready && p->id != b->ownerId) return refuse("Còn người chơi chưa sẵn sàng.");
    }
    const Place place = places_[clientId];
    const Area& area = *findArea(place.area);
    // In a boss area the bosses are the other side.
    if ((!teams[0] || !teams[1]) && area.level != kBossLevel) return refuse("Cần người chơi ở cả hai đội.");
    BattleStart start;
    start.area = place.area;
    start.board = b->id;
    start.level = area.level;
    start.stake = b->money;
    // A copy, so the battle keeps its line-up when players leave the board later.
    start.seats = b->seats;
    start.map = b->map;
    const auto& maps = mapsOf(area);
    // Only the battle gets the real map; the board keeps the random choice for next time. The turn
    // is shared by all boards and moves on even when the stake is then refused. With no maps,
    // start.map stays kRandomMap.
    if (start.map == kRandomMap && !maps.empty()) start.map = maps[nextRandomMap_++ % maps.size()];
    if (hold) {
        // Runs with the mutex held, so the callback must not call a public method of this lobby
        // that locks.
        const std::vector<int32_t> unpaid = hold(start);
        if (!unpaid.empty()) {
            std::string names;
            bool ownerShort = false;
            for (auto& p : b->seats) {
                if (!p || std::find(unpaid.begin(), unpaid.end(), p->id) == unpaid.end()) continue;
                if (p->id == b->ownerId) {
                    ownerShort = true;
                    continue;
                }
                names += (names.empty() ? "" : ", ") + p->name;
                // Such a player has to confirm again, which keeps the owner from simply repeating
                // the start.
                p->ready = false;
                toBoard(*b, refusal, kReady, PayloadWriter().intValue(p->id).boolean(false).bytes());
                refusal.push_back(to(p->clientId, kServerMessage, PayloadWriter().text(kCannotPay)));
            }
            // With two players short, the owner reads their names joined by a comma, then
            // kOwnerCannotPay. The temporary string lives until refuse returns, and by then its
            // text is in the message.
            return refuse(ownerShort ? kCannotPay : (names + kOwnerCannotPay).c_str());
        }
    }
    b->playing = true;
    return start;
}

// Takes the board's ids and not a client's, so it works even when the player who started the
// battle has left.
Outbox Lobby::endBattle(int8_t areaId, int8_t boardId) {
    std::lock_guard lock(mutex_);
    Area* area = findArea(areaId);
    if (!area || boardId < 0 || size_t(boardId) >= area->boards.size()) return {};
    Board& b = area->boards[size_t(boardId)];
    b.playing = false;
    const auto& maps = mapsOf(*area);
    if (b.map != kRandomMap && !maps.empty()) {
        const auto it = std::find(maps.begin(), maps.end(), b.map);
        // Moves to the next map and wraps round: with {3, 5, 9}, 5 becomes 9 and 9 becomes 3. A
        // map not in the list gives the first. A board on the random choice stays on it.
        b.map = it == maps.end() || it + 1 == maps.end() ? maps.front() : *(it + 1);
    }
    Outbox out;
    toBoard(b, out, kMapChosen, PayloadWriter().byte(b.map).bytes());
    readyAgain(b, out);
    return out;
}

Outbox Lobby::setPassword(int clientId, const std::string& password) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    if (b->seats[size_t(seat)]->id != b->ownerId) return {ownerOnly(clientId)};
    // An empty text removes the password, and the board is then open to quick play and the free
    // lists again.
    b->password = PayloadWriter::cut(password, 60);
    return {};
}

Outbox Lobby::setBoardName(int clientId, const std::string& name) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    if (b->seats[size_t(seat)]->id != b->ownerId) return {ownerOnly(clientId)};
    // An empty name is ignored and the current one stays.
    if (!name.empty()) b->name = PayloadWriter::cut(name, 60);
    return {};
}

Outbox Lobby::setMaxPlayer(int clientId, int players) {
    std::lock_guard lock(mutex_);
    int seat = 0;
    Board* b = boardOf(clientId, &seat);
    if (!b) return {};
    if (b->seats[size_t(seat)]->id != b->ownerId) return {ownerOnly(clientId)};
    if (players != 2 && players != 4 && players != 6 && players != 8)
        return {to(clientId, kServerMessage, PayloadWriter().text("Số người không hợp lệ."))};
    // What matters is where people sit, not how many they are: with one player in seat 5, going
    // from 8 to 4 is refused even if the board holds just two.
    for (int s = players; s < kSeats; ++s)
        if (b->seats[size_t(s)])
            return {to(clientId, kServerMessage, PayloadWriter().text("Phòng đang có người ở chỗ bị bớt."))};
    b->maxPlayer = players;
    return {};
}

// Returns a copy, because the owner may rename the board once the lock is released.
std::string Lobby::boardNameOf(int clientId) const {
    std::lock_guard lock(mutex_);
    const auto it = places_.find(clientId);
    if (it == places_.end()) return "";
    const Area* area = findArea(it->second.area);
    if (!area || it->second.board < 0 || size_t(it->second.board) >= area->boards.size()) return "";
    return area->boards[size_t(it->second.board)].name;
}

// Call it after the message that makes clients clear their flags has been queued; bot messages
// placed before that one would be wiped out by it. The caller must hold the mutex.
void Lobby::readyAgain(Board& b, Outbox& out) {
    for (auto& s : b.seats) {
        if (!s) continue;
        s->ready = s->clientId <= 0;
        if (s->ready) toBoard(b, out, kReady, PayloadWriter().intValue(s->id).boolean(true).bytes());
    }
}

Outgoing Lobby::ownerOnly(int clientId) {
    return to(clientId, kServerMessage, PayloadWriter().text(kOwnerOnly));
}

}  // namespace localserver
