// GameServer: the battle requests and their life at a board.

#include <algorithm>

#include "BossMaps.h"
#include "GameServer.h"
#include "ServerConnection.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kStart = 20;
constexpr int8_t kMove = 21;
constexpr int8_t kFire = 22;
constexpr int8_t kShotOver = 23;
constexpr int8_t kUseItem = 26;
constexpr int8_t kSkip = 49;
constexpr int8_t kFix = 53;
constexpr int8_t kHoles = -92;
constexpr int8_t kCrossCheck = 79;
// The item slots that need a slot item, and the first slot item's kind.
constexpr size_t kFirstBagSlot = 4;
constexpr int8_t kFirstBag = 12;

int boardKey(int8_t area, int8_t board) {
    return (int(area) << 8) | uint8_t(board);
}

}  // namespace

std::shared_ptr<GameServer::Running> GameServer::battleOf(int clientId) {
    std::lock_guard lock(battlesMutex_);
    const auto it = battleOfClient_.find(clientId);
    if (it == battleOfClient_.end()) return nullptr;
    const auto b = battles_.find(it->second);
    return b == battles_.end() ? nullptr : b->second;
}

bool GameServer::inBattle(int clientId) {
    std::lock_guard lock(battlesMutex_);
    return battleOfClient_.count(clientId) != 0;
}

Progress GameServer::settle(int32_t playerId, int64_t xu, int32_t cup, int32_t exp, bool fought) {
    Progress p;
    const auto a = accounts_.addBattle(playerId, xu, cup, exp, fought);
    if (!a) return p;
    p.xu = a->xu;
    p.cup = a->world.cup;
    p.exp = a->world.exp;
    p.nextExp = PlayerWorld::nextLevelExp(a->world.exp);
    p.levelPercent = PlayerWorld::percentOf(a->world.exp);
    return p;
}

std::vector<int32_t> GameServer::holdStakes(const Lobby::BattleStart& start) {
    std::vector<int32_t> unpaid, held;
    if (start.stake <= 0) return unpaid;
    const int64_t stake = start.stake;
    for (const auto& seat : start.seats) {
        if (!seat || seat->clientId <= 0) continue;
        const auto c = accounts_.change(seat->id, [stake](Account& a) -> std::optional<std::string> {
            if (a.xu < stake) return std::string(Lobby::kCannotPay);
            a.xu -= stake;
            a.world.stakeHeld = AccountStore::credit(a.world.stakeHeld, stake);
            return std::nullopt;
        });
        (c.done() ? held : unpaid).push_back(seat->id);
    }
    if (!unpaid.empty())
        for (const int32_t id : held) releaseStake(id);
    return unpaid;
}

void GameServer::releaseStake(int32_t playerId) {
    accounts_.change(playerId, [](Account& a) -> std::optional<std::string> {
        if (a.world.stakeHeld == 0) return std::string("nothing held");
        a.xu = AccountStore::credit(a.xu, a.world.stakeHeld);
        a.world.stakeHeld = 0;
        return std::nullopt;
    });
}

void GameServer::releaseHeldStakes() {
    for (const Account& a : accounts_.all()) {
        if (a.world.stakeHeld == 0) continue;
        releaseStake(a.id);
        server_.log("the stake of " + std::to_string(a.world.stakeHeld) + " xu held for " + a.name +
                    " in a battle that never ended is given back");
    }
}

void GameServer::carryItems(const Lobby::BattleStart& start) {
    std::lock_guard lock(itemsMutex_);
    for (const auto& seat : start.seats) {
        if (!seat || seat->clientId <= 0) continue;
        const auto chosen = chosenItems_.find(seat->clientId);
        std::vector<int8_t> slots = chosen == chosenItems_.end() ? std::vector<int8_t>{} : chosen->second;
        // Each of the last four slots is open only with its slot item (kinds 12 to 15), of which a
        // battle takes one, as the client's own start does; without it the slot stays locked.
        for (size_t k = kFirstBagSlot; k < slots.size(); ++k)
            if (slots[k] >= 0 && !shop_.take(seat->id, int8_t(kFirstBag + (k - kFirstBagSlot))))
                slots[k] = -1;
        battleItems_[seat->clientId] = std::move(slots);
    }
}

Outbox GameServer::useItem(Battle& battle, int clientId, int8_t item) {
    const auto account = accountOf(clientId);
    if (!account || item < 0 || item >= ItemShop::kKinds) return {};
    std::lock_guard lock(itemsMutex_);
    const auto carried = battleItems_.find(clientId);
    if (carried == battleItems_.end()) return {};
    const auto slot = std::find(carried->second.begin(), carried->second.end(), item);
    if (slot == carried->second.end()) return {};
    // The free kinds count as unlimited; every other use takes one from the stock, saved before the
    // battle hears of it.
    const bool free = ItemShop::xuPrice(item) == 0;
    if (!battle.mayUseItem(clientId) || (!free && !shop_.take(account->id, item))) return {};
    *slot = -1;
    return battle.useItem(clientId, item);
}

void GameServer::startBattle(int clientId, Outbox& out) {
    const auto start =
        lobby_.startBattle(clientId, out, [this](const Lobby::BattleStart& s) { return holdStakes(s); });
    if (!start) return;
    carryItems(*start);
    BattleSetup setup;
    setup.map = start->map;
    setup.areaLevel = start->level;
    setup.stake = start->stake;
    setup.seats = start->seats;
    setup.field = packs_.battlefield(start->map);
    if (auto terrain = packs_.terrain(start->map)) setup.terrain = std::move(*terrain);
    setup.masks = &packs_.holeMasks();
    setup.web = packs_.webTile();
    setup.hp64 = config_.hp64;
    setup.pathMode = config_.pathMode;
    setup.botDelay = std::chrono::milliseconds(config_.botDelayMs);
    setup.resultShown = std::chrono::milliseconds(config_.resultMs);
    setup.seed = battleSeed_++;
    // A boss map's battle is fought against its bosses.
    if (const auto* bossMap = BossMaps::of(start->map)) setup.bosses = bossMap->bosses;
    auto r = std::make_shared<Running>();
    r->key = boardKey(start->area, start->board);
    r->area = start->area;
    r->board = start->board;
    r->battle = std::make_unique<Battle>(
        setup, [this](int32_t id, int64_t xu, int32_t cup, int32_t exp, bool fought) {
            return settle(id, xu, cup, exp, fought);
        });
    server_.log("battle at area " + std::to_string(start->area) + " board " + std::to_string(start->board) +
                " on map " + std::to_string(start->map));
    {
        // Held from before the battle can be found until its start is sent: no step of it (a
        // bot's turn on the watch) goes out ahead of the start.
        std::lock_guard steps(r->steps);
        {
            std::lock_guard lock(battlesMutex_);
            battles_[r->key] = r;
            for (const auto& s : start->seats)
                if (s && s->clientId > 0) battleOfClient_[s->clientId] = r->key;
        }
        const Outbox started = r->battle->start();
        out.insert(out.end(), started.begin(), started.end());
        send(out);
        out.clear();
    }
    closeBattle(r->key, out);
}

bool GameServer::inspectBattle(int clientId, const std::function<void(const Battle&)>& look) {
    const auto running = battleOf(clientId);
    if (!running) return false;
    std::lock_guard steps(running->steps);
    look(*running->battle);
    return true;
}

void GameServer::battleStep(int clientId, const std::function<Outbox(Battle&)>& step) {
    const auto running = battleOf(clientId);
    if (!running) return;
    {
        std::lock_guard steps(running->steps);
        send(step(*running->battle));
        if (!running->battle->closable()) return;
    }
    closeIfOver(running);
}

// A battle whose result has been shown long enough is forgotten, and its board goes back to the
// room with its next map (the turn watch closes the others when their time has come).
void GameServer::closeIfOver(const std::shared_ptr<Running>& running) {
    std::lock_guard order(eventOrder_);
    Outbox out;
    closeBattle(running->key, out);
    send(out);
}

void GameServer::closeBattle(int key, Outbox& out) {
    std::shared_ptr<Running> running;
    {
        std::lock_guard lock(battlesMutex_);
        const auto it = battles_.find(key);
        if (it == battles_.end()) return;
        running = it->second;
    }
    std::lock_guard steps(running->steps);
    if (!running->battle->closable()) return;
    const Outbox back = lobby_.endBattle(running->area, running->board);
    out.insert(out.end(), back.begin(), back.end());
    std::lock_guard lock(battlesMutex_);
    for (auto c = battleOfClient_.begin(); c != battleOfClient_.end();)
        c = c->second == key ? battleOfClient_.erase(c) : std::next(c);
    battles_.erase(key);
}

Outbox GameServer::leaveBoard(int clientId) {
    const auto running = battleOf(clientId);
    if (running) {
        std::lock_guard steps(running->steps);
        send(running->battle->leave(clientId));
        std::lock_guard lock(battlesMutex_);
        battleOfClient_.erase(clientId);
    }
    // He is out of the room before the room hears the battle is over.
    Outbox out = lobby_.leave(clientId);
    if (running) closeBattle(running->key, out);
    return out;
}

void GameServer::watchTurns() {
    std::unique_lock lock(watchMutex_);
    while (!watchWake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return !watching_; })) {
        lock.unlock();
        std::vector<std::shared_ptr<Running>> running;
        {
            std::lock_guard tables(battlesMutex_);
            for (const auto& [key, r] : battles_) running.push_back(r);
        }
        for (const auto& r : running) {
            {
                std::lock_guard steps(r->steps);
                send(r->battle->expireTurn());
                if (!r->battle->closable()) continue;
            }
            closeIfOver(r);
        }
        lock.lock();
    }
}

void GameServer::installBattle() {
    lobbyHandler(kStart, [this](int clientId, Message&) {
        Outbox out;
        if (!battleOf(clientId)) startBattle(clientId, out);
        return out;
    });
    // Every battle request goes to the player's battle under its own lock, then a finished battle
    // is closed.
    auto battleHandler = [this](int8_t command, std::function<Outbox(Battle&, int, Message&)> step) {
        lobbyHandler(
            command,
            [this, step = std::move(step)](int clientId, Message& m) {
                battleStep(clientId, [&](Battle& b) { return step(b, clientId, m); });
                return Outbox{};
            },
            false);
    };
    for (const int8_t command : {kMove, kFix})
        battleHandler(command, [command](Battle& b, int clientId, Message& m) {
            const int16_t x = m.reader()->readShort();
            const int16_t y = m.reader()->readShort();
            return b.move(clientId, x, y, command == kFix);
        });
    battleHandler(kUseItem, [this](Battle& b, int clientId, Message& m) {
        return useItem(b, clientId, m.reader()->readByte());
    });
    // The training shot (84) is routed in installTraining.
    battleHandler(
        kFire, [](Battle& b, int clientId, Message& m) { return b.fire(clientId, fireRequestOf(m), kFire); });
    battleHandler(kSkip, [](Battle& b, int clientId, Message&) { return b.skip(clientId); });
    // The holes a client's shot cut (-92): the acknowledgement of a shot played, nothing more. The
    // server digs every shot's holes itself, and a report never changes its terrain.
    server_.setHandler(kHoles, [](ServerConnection&, Message&) {});
    // The end of a shot's playback: the shooter's shot result (23) and everyone's cross-check
    // report (79); the next turn waits for them.
    for (const int8_t command : {kShotOver, kCrossCheck})
        battleHandler(command, [](Battle& b, int clientId, Message&) { return b.playbackOver(clientId); });
}

}  // namespace localserver
