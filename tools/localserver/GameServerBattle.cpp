// GameServer: the battle requests and their life at a board.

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

Progress GameServer::settle(int32_t playerId, int64_t xu, int32_t cup, int32_t exp) {
    Progress p;
    const auto a = accounts_.addBattle(playerId, xu, cup, exp);
    if (!a) return p;
    p.xu = a->xu;
    p.cup = a->world.cup;
    p.exp = a->world.exp;
    p.nextExp = PlayerWorld::nextLevelExp(a->world.exp);
    p.levelPercent = PlayerWorld::percentOf(a->world.exp);
    return p;
}

void GameServer::startBattle(int clientId, Outbox& out) {
    const auto start = lobby_.startBattle(clientId, out);
    if (!start) return;
    BattleSetup setup;
    setup.map = start->map;
    setup.areaLevel = start->level;
    setup.stake = start->stake;
    setup.seats = start->seats;
    setup.field = packs_.battlefield(start->map);
    if (auto terrain = packs_.terrain(start->map)) setup.terrain = std::move(*terrain);
    setup.masks = &packs_.holeMasks();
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
        setup, [this](int32_t id, int64_t xu, int32_t cup, int32_t exp) { return settle(id, xu, cup, exp); });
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
        const int8_t item = m.reader()->readByte();
        if (!mayUseItem(b, clientId, item)) return Outbox{};
        Outbox out = b.useItem(clientId, item);
        if (!out.empty()) itemUsed(b, clientId, item);
        return out;
    });
    // The training shot (84) is routed in installTraining.
    battleHandler(
        kFire, [](Battle& b, int clientId, Message& m) { return b.fire(clientId, fireRequestOf(m), kFire); });
    battleHandler(kSkip, [](Battle& b, int clientId, Message&) { return b.skip(clientId); });
    // The holes a shot cut: [B n], then n times [S tile index][S x][S y][B bullet type].
    battleHandler(kHoles, [](Battle& b, int clientId, Message& m) {
        auto* in = m.reader();
        const int32_t n = in->readByte();
        std::vector<HoleInfo> records;
        for (int32_t i = 0; i < n && in->available() >= 7; ++i) {
            HoleInfo h;
            h.mapID = in->readShort();
            h.x = in->readShort();
            h.y = in->readShort();
            h.holeType = in->readByte();
            records.push_back(h);
        }
        return b.holes(clientId, records);
    });
    // The end of a shot's playback: the shooter's shot result (23) and everyone's cross-check
    // report (79); the next turn waits for them.
    for (const int8_t command : {kShotOver, kCrossCheck})
        battleHandler(command, [](Battle& b, int clientId, Message&) { return b.playbackOver(clientId); });
}

}  // namespace localserver
