#pragma once
// The local game server as players meet it: a LocalServer whose dispatch table is filled with the
// game's handlers. It registers and logs in accounts (121, 1: answers -101, 3 or 4, then the game
// configuration 64), runs the data-pack exchange (90) and serves the big equipment images (120),
// and lets logged-in players list areas and boards and meet in rooms (6, -19, 7, 8, 28, 15, 16,
// 19, 71, 9, 11, 75, 18, 54, 56), through the Lobby. The owner's start (20) begins a Battle at his
// board, which then takes the players' moves, items, shots and skips (21, 53, 26, 22, 84, 49);
// "bot" in the room chat seats computer-controlled players. A player's training (-6, 83) is a
// TrainingBattle that answers his shots (84). Friends, leaderboards, invitation lists and private
// messages come from the accounts (SocialStore keeps friends and held messages); SampleData
// answers the requests for player data, shops, clans, missions, formulas, lucky games and top-up.
// A client that
// signs out (-4) or whose connection ends leaves its board. A second login to an account ends the first one's
// connection.
//
// Started and stopped by one owner thread; handlers run on the client threads, so the session
// table has its own mutex, taken only briefly and never while another lock is held, and lobby
// events are made and sent one at a time. Each running battle has a lock of its own for its steps
// and their messages, so battles of different boards never wait for each other or for the lobby.
// Locks are taken in one order: eventOrder_, then a battle's steps lock, then the short-lived
// table locks (sessions, battles, battle items), then the stores' own. Passwords and the payloads
// of 1 and 121 are never logged.

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "AccountStore.h"
#include "Battle.h"
#include "DataPackStore.h"
#include "ItemShop.h"
#include "Lobby.h"
#include "LocalServer.h"
#include "ServerConfig.h"
#include "SocialStore.h"
#include "TrainingBattle.h"
#include "WorldRules.h"

namespace localserver {

class GameServer {
public:
    // Loads the data packs (from config.packsDir, else the build's folder) and the accounts (from
    // config.dataDir when set). Throws std::runtime_error when the packs cannot be read.
    explicit GameServer(ServerConfig config);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Starts serving, and the watch over turn times; stop() ends both and is safe to call twice.
    // The battles a stop cuts short are void: their players keep their stakes.
    void start();
    void stop();

    LocalServer& server() { return server_; }
    AccountStore& accounts() { return accounts_; }
    const DataPackStore& packs() const { return packs_; }
    const Lobby& lobby() const { return lobby_; }
    // Looks at the battle a client plays in, under its lock, between two of its steps (tests);
    // false when he plays in none.
    bool inspectBattle(int clientId, const std::function<void(const Battle&)>& look);

    // The login answer (3) for an account; `withName` puts the display name first, as clients of
    // server row 2 expect.
    // `stock`: the player's battle items (a sample stock without one).
    // Each class's VIP outfit is sent when a VIP piece of the class is switched on.
    static std::vector<uint8_t> loginAnswer(const Account& account, bool withName,
                                            const ItemShop::Stock* stock = nullptr);
    // The game configuration (64): per-character tables, roster sizes, boss maps.
    static std::vector<uint8_t> gameConfiguration();
    // The outfit a character class starts with: the first piece of each equipment type.
    static std::array<int16_t, 5> starterEquip(int8_t gun);
    // The sample VIP accounts: "vip" owns the wings of VIP set 2, "skin" those of the crystal skin,
    // set 20 (equipment id kVipMarker + set, a VIP piece), for each of its classes and wears them.
    // The server program makes them at start when missing, and gives them the wings when they have
    // no VIP piece (addSampleAccounts).
    static constexpr const char* kVipSampleName = "vip";
    static constexpr const char* kVipSamplePassword = "vip123";
    static constexpr int32_t kVipSampleSet = 2;
    static constexpr const char* kSkinSampleName = "skin";
    static constexpr const char* kSkinSamplePassword = "skin123";
    static constexpr int32_t kSkinSampleSet = 20;
    static constexpr int32_t kVipMarker = WorldRules::kVipPieceFirst;
    // The aura an account shows (sent to its player as -74, carried to the others in the room
    // messages); the sample VIP account's is kVipSampleAura.
    static constexpr int32_t kVipSampleAura = 5;
    WorldRules::Aura auraOf(const Account& account) const;
    void addSampleAccounts();
    // The server messages (45) that answer a forgotten password, a hotline request and a password
    // change.
    static const char* forgotPasswordText();
    static const char* hotlineText();
    static const char* passwordChangedText();

    // The clock of rented pieces and clan goods (seconds since the epoch); the system clock unless
    // set before start().
    void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
    int64_t now() const;

private:
    void install();
    void send(const Outbox& out);
    // The player card of a logged-in client.
    std::optional<PlayerCard> playerOf(int clientId);
    void onLogin(ServerConnection& c, Message& m);
    void onRegister(ServerConnection& c, Message& m);
    void onSignOut(int clientId);
    // Installs a handler that runs only for logged-in clients; an ordered one makes and sends its
    // messages under eventOrder_ (everything but the data-pack answers and the battle steps).
    // Battles. A battle running at a board, with the lock that orders its steps.
    struct Running {
        int key = 0;
        int8_t area = 0;
        int8_t board = 0;
        std::mutex steps;
        std::unique_ptr<Battle> battle;
    };
    // The battle a client plays in, if any (battlesMutex_ is taken inside).
    std::shared_ptr<Running> battleOf(int clientId);
    bool inBattle(int clientId);
    // Under eventOrder_: starts the battle at the client's board and sends its start.
    void startBattle(int clientId, Outbox& out);
    // One step of the client's battle, made and sent under the battle's lock; a battle it leaves
    // closable is then closed under eventOrder_. Nothing happens for a client in no battle.
    void battleStep(int clientId, const std::function<Outbox(Battle&)>& step);
    // Under eventOrder_: a battle whose result has been shown long enough is forgotten and its
    // board goes back to the room.
    void closeBattle(int key, Outbox& out);
    void closeIfOver(const std::shared_ptr<Running>& running);
    // A player leaves his board, falling in its battle if one is running (the battle's messages are
    // sent here, under its lock; the room's are returned). Under eventOrder_.
    Outbox leaveBoard(int clientId);
    // A player's battle result (or a gift of coins in a battle) into his account, in one change;
    // with a result, the stake held for the battle is given back with it.
    Progress settle(int32_t playerId, int64_t xu, int32_t cup, int32_t exp, bool fought);
    // The stakes of a starting battle, each player's taken from his coins and held in his saved world
    // in one change of his account: the ids of those who cannot pay (nothing is held then).
    std::vector<int32_t> holdStakes(const Lobby::BattleStart& start);
    // Gives a player back the stake held for him.
    void releaseStake(int32_t playerId);
    // The stakes of battles that never ended go back to their players (at the start and the stop).
    void releaseHeldStakes();
    void installBattle();
    // The owner's settings answered with refusals only (password, board name, player count).
    void installRoom();
    // Every second, a turn whose time ran out is skipped.
    void watchTurns();
    // The character and outfit (99, 69, 74, 98, 102, -2, -25).
    void installCharacter();
    // The bag, crafting and shops (104, 17, -18, 103, -3, -12, 126, 115, 68).
    void installBag();
    // Clans, player cards, missions, the lucky games and top-up (116, 117, 118, -21, 30, 34, -23,
    // -17, 110, 122, 77).
    void installRewards();
    // The gift boxes after a battle (-17): handed out for the last battle fought, one box opened
    // and paid into the account, then every box shown. Under eventOrder_.
    Outbox giftBoxes(int clientId, uint8_t box);
    // One change of a logged-in client's account (AccountStore::change).
    AccountStore::Change changeOf(int clientId,
                                  const std::function<std::optional<std::string>(Account&)>& edit);
    // `done` when the change was made; else the refusal's text (45), or nothing for a client not
    // logged in.
    Outbox refusedOr(int clientId, const AccountStore::Change& change, Outbox done);
    // The whole bag: the pieces with the worn keys (101), then the materials (125).
    Outbox bagOf(int clientId, const Account& a);
    // Battle items. At the start each player carries the items he chose in the room (68; none when
    // he chose none), the last four slots only with their slot items, one of each taken. In the
    // battle (under its lock) a use empties one slot holding the item, and takes one from the stock,
    // which must hold it (the free kinds excepted); the battle allows one item a turn.
    void carryItems(const Lobby::BattleStart& start);
    Outbox useItem(Battle& battle, int clientId, int8_t item);
    // Friends, the name search, leaderboards, the invitation list, private messages.
    void installSocial();
    // The training map (-6), the training battle's start and end (83) and its shots (84).
    void installTraining();
    // A fire request (22 or 84) as the client writes it.
    static FireRequest fireRequestOf(Message& m);
    // Drops the trainings of clients no longer logged in (under eventOrder_).
    void forgetLeftTrainings();
    // Logged-in players: their client by player id.
    std::map<int32_t, int> onlinePlayers();
    // The messages held for a player, to his new connection (they leave the store).
    Outbox heldMessages(int clientId, int32_t playerId);
    // The invitation list (78) for a client: online players not in a battle. Under eventOrder_.
    Outbox inviteList(int clientId);
    // The battle-item shop (72) and the automatic-fight settings (-68), paid from the accounts.
    void installShop();
    // The account of a logged-in client, as the store holds it now.
    std::optional<Account> accountOf(int clientId);
    // The forgotten-password and hotline answers (85) and the password change (81).
    void installAccountServices();
    void lobbyHandler(int8_t command, std::function<Outbox(int clientId, Message&)> handler,
                      bool ordered = true);

    ServerConfig config_;
    AccountStore accounts_;
    SocialStore social_;
    ItemShop shop_;
    DataPackStore packs_;
    Lobby lobby_;
    std::mutex sessionsMutex_;
    std::map<int, Account> sessions_;  // logged-in clients by connection id
    // Held while a lobby change is made and its messages are sent, so that every client receives
    // the room events in the order they happened (a join before the ready flags that follow it).
    std::mutex eventOrder_;
    // Battles by board (area << 8 | board) and the board of every player in one, under
    // battlesMutex_ (the tables only: a battle itself is under its own steps lock).
    std::mutex battlesMutex_;
    std::map<int, std::shared_ptr<Running>> battles_;
    std::map<int, int> battleOfClient_;
    // The map of each client's training, then its training battle (under eventOrder_).
    std::map<int, int8_t> trainingMap_;
    std::map<int, TrainingBattle> trainings_;
    uint32_t battleSeed_ = 1;
    std::thread turnWatch_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool watching_ = false;
    std::atomic<bool> stopping_{false};
    std::function<int64_t()> clock_;
    // Per client, under eventOrder_: the sale and the combination asked about and waiting for the
    // player's yes.
    std::map<int, std::vector<int32_t>> pendingSale_;
    std::map<int, std::vector<std::pair<int8_t, int32_t>>> pendingCombine_;
    // Per client, under itemsMutex_ (a table lock): the battle items chosen in the room (68), and
    // the slots carried into the battle he is in, a used one emptied.
    std::mutex itemsMutex_;
    std::map<int, std::vector<int8_t>> chosenItems_;
    std::map<int, std::vector<int8_t>> battleItems_;
    // The server's draws (under eventOrder_): the lucky wheel's prizes and the seeds of the gift
    // boxes' layouts, from ServerConfig::seed when one is set.
    std::mt19937 draws_;
    // Declared last: stopped and destroyed first, so no handler outlives the state above.
    LocalServer server_;
};

}  // namespace localserver
