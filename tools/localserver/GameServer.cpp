#include "GameServer.h"

#include <algorithm>
#include <chrono>

#include "BossMaps.h"
#include "PayloadWriter.h"
#include "ServerConnection.h"
#include "WorldMessages.h"
#include "WorldRules.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kLogin = 1;
constexpr int8_t kLoginOk = 3;
constexpr int8_t kLoginRefused = 4;
constexpr int8_t kRegister = 121;
constexpr int8_t kRegisterResult = -101;
constexpr int8_t kGameConfiguration = 64;
constexpr int8_t kDataPack = 90;
constexpr int8_t kBigImage = 120;
constexpr int8_t kVipPack = -67;
constexpr int8_t kSignOut = -4;
// The own aura level and its progress in cups (the last byte, the aura step, is the client's
// default).
constexpr int8_t kAura = -74;
constexpr int8_t kItemStock = -70;
constexpr int kPackExchangeEnd = 6;

// Battle items of the login answer: 36 kinds, (count held, price in coins, price in gold).
constexpr int kItemKinds = 36;
constexpr int kClasses = 10;

}  // namespace

GameServer::GameServer(ServerConfig config)
    : config_(std::move(config)),
      accounts_(config_.dataDir),
      social_(config_.dataDir),
      shop_(accounts_),
      packs_(config_.packsDir.empty() ? DataPackStore::defaultDir() : std::filesystem::path(config_.packsDir),
             config_.vipAlt),
      lobby_(BossMaps::otherMapsAmong(packs_.mapIds()), config_.boardsPerArea,
             BossMaps::bossMapsAmong(packs_.mapIds()), config_.areas),
      server_(config_) {
    draws_.seed(config_.seed != 0 ? config_.seed : std::random_device{}());
    install();
}

void GameServer::addSampleAccounts() {
    struct Sample {
        const char* name;
        const char* password;
        int32_t set;
    };
    const auto sets = packs_.vipSets();
    for (const Sample& sample : {Sample{kVipSampleName, kVipSamplePassword, kVipSampleSet},
                                 Sample{kSkinSampleName, kSkinSamplePassword, kSkinSampleSet}}) {
        std::optional<Account> account;
        for (const Account& a : accounts_.all())
            if (a.name == sample.name) account = a;
        if (!account) {
            accounts_.registerAccount(sample.name, "", sample.password);
            account = accounts_.login(sample.name, sample.password);
        }
        if (!account || std::find(sets.begin(), sets.end(), sample.set) == sets.end()) continue;
        // The set's wings in the bag of every class the account owns, switched on; an account that
        // has VIP pieces already keeps them as they are.
        const int32_t set = sample.set;
        accounts_.change(account->id, [set](Account& a) -> std::optional<std::string> {
            for (const OwnedPiece& p : a.world.pieces)
                if (p.vip) return "has its pieces";
            for (int c = 0; c < kClasses; ++c) {
                if (!a.world.owns(c)) continue;
                const OwnedPiece* wings =
                    a.world.addPiece(int8_t(c), 4, int16_t(kVipMarker + set), PlayerWorld::kPermanent);
                if (!wings) break;
                a.world.vipKey[size_t(c)] = wings->key;
                a.world.pieces.back().vip = true;
            }
            return std::nullopt;
        });
    }
}

WorldRules::Aura GameServer::auraOf(const Account& a) const {
    // The VIP sample account shows a golden aura from the start; others earn theirs with cups.
    if (a.name == kVipSampleName) return {kVipSampleAura, 3, WorldRules::kCupsPerAura};
    return WorldRules::auraOfCups(a.world.cup);
}

int64_t GameServer::now() const {
    return clock_ ? clock_()
                  : std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
}

GameServer::~GameServer() {
    stop();
}

void GameServer::start() {
    // What the stores did at start (an earlier server's files imported and renamed aside): the
    // operator reads it on the terminal.
    for (const auto* notes : {&accounts_.startNotes(), &social_.startNotes()})
        for (const std::string& note : *notes) server_.warn(note);
    // Stakes still held were held for battles a server killed outright never ended.
    releaseHeldStakes();
    server_.start();
    std::lock_guard lock(watchMutex_);
    if (watching_) return;
    watching_ = true;
    turnWatch_ = std::thread([this] { watchTurns(); });
}

void GameServer::stop() {
    {
        std::lock_guard lock(watchMutex_);
        watching_ = false;
    }
    watchWake_.notify_all();
    if (turnWatch_.joinable()) turnWatch_.join();
    // The players the stop disconnects are not leavers: the battles it cuts short are void, and
    // the stakes held for them go back.
    stopping_ = true;
    server_.stop();
    releaseHeldStakes();
}

std::array<int16_t, 5> GameServer::starterEquip(int8_t gun) {
    // The equipment pack numbers pieces class × 100 + type × 10 + piece.
    std::array<int16_t, 5> e{};
    for (size_t t = 0; t < e.size(); ++t) e[t] = int16_t(gun * 100 + int(t) * 10);
    return e;
}

std::vector<uint8_t> GameServer::loginAnswer(const Account& a, bool withName, const ItemShop::Stock* stock) {
    PayloadWriter w;
    if (withName) w.text(a.name);
    w.intValue(a.id).saturatedInt(a.xu).saturatedInt(a.luong).byte(a.gun).shortValue(a.clanId).byte(0);
    for (int c = 0; c < kClasses; ++c) {
        // The VIP outfit, when a VIP piece is switched on, then the worn one.
        const auto vip = a.world.vipOutfitIds(c);
        w.boolean(vip.has_value());
        if (vip)
            for (int16_t e : *vip) w.shortValue(e);
        for (int16_t e : a.world.outfitIds(c)) w.shortValue(e);
    }
    for (int t = 0; t < kItemKinds; ++t) {
        // One byte per stock: a larger stock follows in the stock message (-70).
        const int32_t held = stock ? std::min((*stock)[size_t(t)], 127) : (t < 4 ? 1 : 0);
        w.byte(held).intValue(ItemShop::xuPrice(t)).intValue(ItemShop::luongPrice(t));
    }
    // Characters 3 to 9 are bought: (unlocked, price in thousands of coins, price in gold).
    for (int c = 3; c < kClasses; ++c)
        w.byte(a.world.owns(c) ? 1 : 0)
            .shortValue(int32_t(WorldRules::classXu(c) / 1000))
            .shortValue(int32_t(WorldRules::classLuong(c)));
    w.text("Sự kiện").text("").text("");
    return w.bytes();
}

std::vector<uint8_t> GameServer::gameConfiguration() {
    PayloadWriter w;
    w.byte(kClasses);
    for (int c = 0; c < kClasses; ++c) w.byte(5 + c % 4);  // wind influence
    w.byte(kClasses);
    for (int c = 0; c < kClasses; ++c) w.shortValue(c % 3 == 0 ? 0 : 10 * (c % 3));  // lowest aiming angle
    w.byte(kClasses);
    for (int c = 0; c < kClasses; ++c) w.byte(60 + 4 * c);  // power
    w.byte(kClasses);
    for (int c = 0; c < kClasses; ++c) w.byte(1 + c % 2);  // shots per turn
    w.byte(Battle::kSlots);                                // roster size: the seats, then the bosses
    // The boss maps (the last of the map list) and the boss each one's room shows.
    const auto& bossMaps = BossMaps::all();
    w.byte(int32_t(bossMaps.size()));
    for (const auto& m : bossMaps) w.byte(m.id);
    for (const auto& m : bossMaps) w.byte(m.shownKind);
    w.byte(8);
    return w.bytes();
}

void GameServer::send(const Outbox& out) {
    for (const Outgoing& o : out) server_.sendTo(o.clientId, o.command, o.payload);
}

std::optional<PlayerCard> GameServer::playerOf(int clientId) {
    const auto account = accountOf(clientId);
    if (!account) return std::nullopt;
    const Account& a = *account;
    PlayerCard p;
    p.clientId = clientId;
    p.id = a.id;
    p.clanId = a.clanId;
    p.name = a.name;
    p.xu = a.xu;
    p.level = a.level;
    p.gun = a.gun;
    p.equip = a.world.vipOutfitIds(a.gun).value_or(a.world.outfitIds(a.gun));
    p.aura = auraOf(a).level;
    return p;
}

void GameServer::onRegister(ServerConnection& c, Message& m) {
    auto* in = m.reader();
    const std::string name = in->readUTF();
    const std::string contact = in->readUTF();
    const std::string password = in->readUTF();
    const auto refusal = accounts_.registerAccount(name, contact, password);
    PayloadWriter w;
    w.boolean(!refusal);
    if (refusal) w.text(*refusal);
    c.send(kRegisterResult, w.bytes());
    server_.log("client " + std::to_string(c.id()) +
                (refusal ? ": registration refused" : ": registered " + name));
}

void GameServer::onLogin(ServerConnection& c, Message& m) {
    auto* in = m.reader();
    const std::string name = in->readUTF();
    const std::string password = in->readUTF();
    in->readUTF();  // the client's version text
    const auto account = accounts_.login(name, password);
    if (!account) {
        c.send(kLoginRefused, PayloadWriter().text(AccountStore::wrongLoginText()).bytes());
        server_.log("client " + std::to_string(c.id()) + ": login refused");
        return;
    }
    std::vector<int> others;
    {
        std::lock_guard lock(sessionsMutex_);
        for (const auto& [id, a] : sessions_)
            if (a.id == account->id && id != c.id()) others.push_back(id);
        sessions_[c.id()] = *account;
    }
    // One connection per account: an earlier one is ended (its leave handler cleans up).
    for (int other : others) server_.closeClient(other);
    {
        std::lock_guard order(eventOrder_);
        send(lobby_.leave(c.id()));
    }
    const ItemShop::Stock stock = shop_.stockOf(account->id);
    c.send(kLoginOk, loginAnswer(*account, c.row() == 2, &stock));
    // The stock with the limits of a purchase, which the equipment shop's quantity question uses too.
    c.send(kItemStock, ItemShop::stockMessage(stock));
    c.send(kGameConfiguration, gameConfiguration());
    {
        const WorldRules::Aura aura = auraOf(*account);
        c.send(kAura, PayloadWriter().byte(aura.level).byte(aura.have).byte(aura.need).byte(12).bytes());
    }
    // The player's level, so that the menu and the room show it, and his worn keys.
    for (const Outgoing& o : WorldMessages::login(c.id(), *account)) c.send(o.command, o.payload);
    // Private messages sent while the player was away.
    for (const Outgoing& o : heldMessages(c.id(), account->id)) c.send(o.command, o.payload);
    server_.log("client " + std::to_string(c.id()) + ": logged in as " + account->name);
}

void GameServer::onSignOut(int clientId) {
    if (stopping_) return;
    {
        std::lock_guard order(eventOrder_);
        send(leaveBoard(clientId));
        pendingSale_.erase(clientId);
        pendingCombine_.erase(clientId);
    }
    {
        std::lock_guard items(itemsMutex_);
        chosenItems_.erase(clientId);
        battleItems_.erase(clientId);
    }
    std::lock_guard lock(sessionsMutex_);
    sessions_.erase(clientId);
}

AccountStore::Change GameServer::changeOf(int clientId,
                                          const std::function<std::optional<std::string>(Account&)>& edit) {
    int32_t id = 0;
    {
        std::lock_guard lock(sessionsMutex_);
        const auto it = sessions_.find(clientId);
        if (it == sessions_.end()) return {};
        id = it->second.id;
    }
    return accounts_.change(id, edit);
}

void GameServer::lobbyHandler(int8_t command, std::function<Outbox(int clientId, Message&)> handler,
                              bool ordered) {
    server_.setHandler(command,
                       [this, ordered, handler = std::move(handler)](ServerConnection& c, Message& m) {
                           {
                               std::lock_guard lock(sessionsMutex_);
                               if (!sessions_.count(c.id())) return;
                           }
                           if (!ordered) {
                               send(handler(c.id(), m));
                               return;
                           }
                           std::lock_guard order(eventOrder_);
                           send(handler(c.id(), m));
                       });
}

void GameServer::install() {
    server_.setHandler(kRegister, [this](ServerConnection& c, Message& m) { onRegister(c, m); });
    server_.setHandler(kLogin, [this](ServerConnection& c, Message& m) { onLogin(c, m); });
    // Signing out ends the connection: the client opens a new one for its next login.
    server_.setHandler(kSignOut, [this](ServerConnection& c, Message&) {
        onSignOut(c.id());
        server_.log("client " + std::to_string(c.id()) + ": signed out");
        server_.closeClient(c.id());
    });
    installAccountServices();
    // What a client tells about itself (its agent text 127, provider 58, platform 114) and the text
    // it types when a server asks for a change (-103, which this server never asks): noted only.
    for (const int8_t command : {int8_t(127), int8_t(58), int8_t(114), int8_t(-103)})
        server_.setHandler(command, [this, command](ServerConnection& c, Message&) {
            server_.log("client " + std::to_string(c.id()) + ": cmd " + std::to_string(command) +
                        " noted, not answered");
        });
    server_.setLeaveHandler([this](int clientId) { onSignOut(clientId); });

    // The data-pack exchange: each request names the pack wanted; 6 ends the exchange, and is
    // answered with the player's world again, since the bag's pieces can only be read once the
    // client holds the equipment catalogue.
    lobbyHandler(
        kDataPack,
        [this](int clientId, Message& m) -> Outbox {
            const int pack = m.reader()->readByte();
            m.reader()->readByte();  // the version the client holds (see DataPackStore::packAnswer)
            if (pack == kPackExchangeEnd) {
                const auto account = accountOf(clientId);
                return account ? WorldMessages::world(clientId, *account, now()) : Outbox{};
            }
            const auto answer = packs_.packAnswer(pack);
            if (!answer) return {};
            return {{clientId, kDataPack, *answer}};
        },
        false);
    // A VIP effect pack, as a bulk frame; a set the server has no pack of gets no answer.
    lobbyHandler(
        kVipPack,
        [this](int clientId, Message& m) -> Outbox {
            const auto answer = packs_.vipPackAnswer(m.reader()->readShort());
            if (!answer) return {};
            return {{clientId, kVipPack, *answer}};
        },
        false);
    lobbyHandler(
        kBigImage,
        [this](int clientId, Message& m) -> Outbox {
            const auto answer = packs_.bigImageAnswer(clientId, m.reader()->readByte());
            if (!answer) return {};
            return {*answer};
        },
        false);

    // Areas and boards. The lists go to the asker alone and read the lobby under its own lock, so
    // they are not ordered with the room events and never wait behind a battle's start or end.
    lobbyHandler(
        6,
        [this](int clientId, Message& m) -> Outbox {
            const int8_t type = m.reader()->readByte();
            if (type == 1) return lobby_.freeBoardsOfLevel(clientId, m.reader()->readByte());
            if (type == 2) return lobby_.freeBoardsOfArea(clientId, m.reader()->readUTF());
            return lobby_.areaList(clientId);
        },
        false);
    lobbyHandler(
        -19, [this](int clientId, Message&) { return lobby_.areaNames(clientId); }, false);
    lobbyHandler(
        7, [this](int clientId, Message& m) { return lobby_.boardList(clientId, m.reader()->readByte()); },
        false);

    // Rooms.
    lobbyHandler(8, [this](int clientId, Message& m) -> Outbox {
        const int8_t area = m.reader()->readByte();
        const int8_t board = m.reader()->readByte();
        const std::string password = m.reader()->readUTF();
        const auto player = playerOf(clientId);
        return player ? lobby_.join(*player, area, board, password) : Outbox{};
    });
    lobbyHandler(28, [this](int clientId, Message& m) -> Outbox {
        m.reader()->readByte();  // the game mode: every board plays the one mode there is
        const auto player = playerOf(clientId);
        return player ? lobby_.joinAny(*player) : Outbox{};
    });
    lobbyHandler(15, [this](int clientId, Message&) { return leaveBoard(clientId); });
    lobbyHandler(
        16, [this](int clientId, Message& m) { return lobby_.ready(clientId, m.reader()->readBoolean()); });
    lobbyHandler(19, [this](int clientId, Message& m) -> Outbox {
        const int32_t stake = m.reader()->readInt();
        const auto account = accountOf(clientId);
        return account ? lobby_.setMoney(clientId, stake, account->xu) : Outbox{};
    });
    lobbyHandler(71, [this](int clientId, Message&) { return lobby_.changeTeam(clientId); });
    lobbyHandler(9, [this](int clientId, Message& m) {
        const std::string text = m.reader()->readUTF();
        if (auto bots = lobby_.botRequest(clientId, text)) return *bots;
        return lobby_.chat(clientId, text);
    });
    lobbyHandler(11,
                 [this](int clientId, Message& m) { return lobby_.kick(clientId, m.reader()->readInt()); });
    lobbyHandler(
        75, [this](int clientId, Message& m) { return lobby_.selectMap(clientId, m.reader()->readByte()); });
    installRoom();
    installBattle();
    installCharacter();
    installBag();
    installRewards();
    installSocial();
    installShop();
}

}  // namespace localserver
