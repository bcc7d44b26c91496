#pragma once
// One battle at one board, from the owner's start to the result: the seats with their positions
// and hit points, whose turn it is, the wind, and the messages every step sends to the players
// seated there (start 20, wind 25, turn 24, moves 21 and fixes 53, items 26, shots 22 with the
// paths the server computed, hit points 51, then the result 50 with the rewards 52, -24, 97 and
// 119). Computer-controlled seats (a PlayerCard whose clientId is 0 or less) take their turns at
// once: they walk a little toward the nearest opponent and fire at him.
//
// Shots of the kinds the shot simulator knows fly by it over the battle terrain with every hole
// dug so far, exactly as the shooter's client predicts them, and their holes are dug into the
// terrain; other kinds fly the plain path over the battle terrain (the piercing diggers through it),
// and the server plays them back as the clients do, cutting their holes, spinning their webs and
// teleporting their shooter (ServerShots.cpp, ShotPlayback). Each explosion takes hit points from the
// combatants in its reach, falling off with distance, and a combatant whose ground is gone falls; one that
// falls off the map bottom dies. Bots aim with the simulator (BotAim.cpp).
//
// Even seats are one team, odd seats the other; the battle ends when one team has no combatant
// standing (or, should bots alone go on without end, after a bounded number of bot turns, to the
// team with more hit points left). Each call returns the messages it made, for the caller to send;
// the caller (GameServer) serialises calls under the battle's own lock, so the class has none.
//
// Money: every human who loses pays the stake in full, and the humans who win share what the losers
// paid (a bot pays and wins nothing) and each win kWinBonus on top, so the coins of all players
// change only by the bonuses (and by the stakes lost to bots). A player who leaves loses there and
// then, whatever his team does after him. Each player is settled once, through Settle, the losers
// before the winners. Amounts are 64-bit; the fields of the messages hold what they can.
//
// A battle on a boss map (BattleSetup::bosses) puts every seated player on one side and the bosses
// in the roster slots after the eight seats; the bosses take their turns in slot order like bots,
// each by its kind (BossBattle.cpp), and the battle ends when every boss or every player is down.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Lobby.h"
#include "Outbox.h"
#include "ShotSim.h"
#include "map/HoleMasks.h"
#include "map/Terrain.h"
#include "model/QuickShotSim.h"
#include "model/TerrainWorld.h"
#include "network/ShotPath.h"
#include "player/CombatantBody.h"

namespace localserver {

// A boss of a boss battle: its kind (the combatant kinds 11 to 26), name and hit points, and where
// it starts (a walker stands on the ground below x; a flier holds the height y).
struct BossSpec {
    int8_t kind = 11;
    std::string name;
    int32_t hp = 1000;
    int16_t x = 0;
    int16_t y = 0;
};

struct BattleSetup {
    int8_t map = 0;
    int8_t areaLevel = 0;
    int32_t stake = 0;
    int8_t turnTime = 30;
    std::array<std::optional<PlayerCard>, Lobby::kSeats> seats;
    Battlefield field;
    // The map's terrain, cut by the holes of the shots the server computes, and the masks it is cut
    // with.
    Terrain terrain;
    const HoleMasks* masks = nullptr;
    // The web tile the web bullets spin into the terrain (the clients' picture); none spins none.
    const TilePixels* web = nullptr;
    // Whether the start and hit points carry the 64-bit block.
    bool hp64 = true;
    // Path encoding of the shots: 0 or 1, or -1 to send steps (mode 0) whenever every step fits
    // in a byte and absolute points (mode 1) otherwise.
    int pathMode = -1;
    uint32_t seed = 1;
    // The bosses of a boss map (none for a battle between players).
    std::vector<BossSpec> bosses;
    // Pacing: the next turn waits for every player's end of the shot's playback (or its time-out
    // at the match speed, in tenths), and a bot acts botDelay after its turn began. Unpaced, the
    // next turn and the bots' turns follow at once (tests of the rules alone).
    bool paced = true;
    std::chrono::milliseconds botDelay{900};
    // How long the result stays on the players' screens before the board goes back to the room
    // (paced; 0 closes the battle at once): at least this, and long enough for the reward notices.
    std::chrono::milliseconds resultShown{5000};
    int32_t speedTenths = 10;
    // The clock turns are timed with (a test sets its own).
    std::function<std::chrono::steady_clock::time_point()> clock = [] {
        return std::chrono::steady_clock::now();
    };
};

// A fire request (22 or 84) as the client sends it.
struct FireRequest {
    int8_t kind = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t angle = 0;
    int8_t force = 0;
    int8_t force2 = 0;
    int8_t numShoot = 1;
};

// What a player may fire: his character's own bullet (`volleys` 2 with the double-shot item), or
// the bullet of the item he used this turn (one volley).
struct FireRule {
    int8_t kind = 0;
    int8_t volleys = 1;
};
FireRule allowedFire(int8_t gun, int32_t itemUsed);

// Where a combatant dropped from the top of the map at the column nearest `x` comes to rest on land
// (searching outward, `margin` pixels clear of either edge of a map `width` wide); nullopt when no
// column holds one.
std::optional<std::pair<int16_t, int16_t>> standingPlace(const Land& ground, int32_t width, int32_t x,
                                                         int32_t margin);

// The shot message's head for `request` fired by `shooter`: where and how it was fired, with the
// extra angle and force fields its kind carries; no paths yet.
ShotPath shotHead(int8_t shooter, const FireRequest& request);
// The simulator's shot for `request`: its kind and muzzle, with the angle, forces and count held to
// what a client can send. Who fires it (gun, item, wind) is the caller's to fill in.
QuickShotSim::Shot simShotOf(const FireRequest& request);
// Moves the simulator's paths out of `result` into `shot` and copies its laser and super-shot
// fields; the result's holes stay.
void takeSimulated(ShotPath& shot, QuickShotSim::Result& result);

// What the end of a battle changes in a player's record, as the caller keeps it.
struct Progress {
    int64_t xu = 0;
    int32_t cup = 0;
    int32_t exp = 0;
    int32_t nextExp = 0;
    int8_t levelPercent = 0;
};

class Battle {
public:
    static constexpr int32_t kStartHp = 1000;
    static constexpr int32_t kHp64Magic = 0x565A5531;  // "VZU1"
    // Bot turns in a row after which the battle is decided by the hit points left.
    static constexpr int kMaxBotTurns = 60;
    static constexpr std::chrono::seconds kTurnGrace{5};
    // The roster: the eight seats, then the bosses (the game configuration's roster size).
    static constexpr int kMaxBosses = 8;
    static constexpr int kSlots = Lobby::kSeats + kMaxBosses;
    // The seats are spread over the map between this many pixels from either edge.
    static constexpr int32_t kEdgeMargin = 60;

    // Applies a player's rewards (money change, cup change, experience gained; `fought` when he
    // played the battle to its result, not when he left it or opened a gift during it) to his
    // record and returns the record after it.
    using Settle = std::function<Progress(int32_t playerId, int64_t xu, int32_t cup, int32_t exp, bool fought)>;

    Battle(BattleSetup setup, Settle settle);

    // The start (20) to every player, the first wind and turn, and the bots' turns that follow.
    Outbox start();

    // Requests of the seated players; a request out of turn, or from someone not seated or out of
    // the battle, is ignored.
    Outbox move(int clientId, int16_t x, int16_t y, bool fix);
    Outbox useItem(int clientId, int8_t item);
    // Whether the player may use an item now: on his turn, the first of the turn.
    bool mayUseItem(int clientId) const;
    Outbox fire(int clientId, const FireRequest& request, int8_t command);
    Outbox skip(int clientId);
    // A player who leaves falls where he stands.
    Outbox leave(int clientId);
    // The terrain with the holes of every shot the server computed. The holes a client reports
    // (-92) never change it: the server digs its own shots' holes, so every player's terrain is the
    // one the server fights on.
    const Terrain& terrain() const { return setup_.terrain; }
    // A player who lets his turn time run out (with a few seconds' grace for the shot's flight and
    // the network) loses the turn, as if he had skipped it. Paced, it also plays a bot's turn once
    // its delay is over, and moves on from a shot whose playback time-out has passed.
    Outbox expireTurn();
    // A player's client has played the shot to its end (23 from the shooter, 79 from everyone):
    // once every player still in the battle has, the next turn comes.
    Outbox playbackOver(int clientId);
    // How long the players may take to play a shot back: its flight, one point per 33.3 ms logic
    // tick at the match speed, plus room for strikes and delays; never more than kMaxPlayback (a
    // client still playing then finds the next turn queued behind its shot).
    static std::chrono::milliseconds playbackTimeout(const ShotPath& shot, int32_t speedTenths);
    static constexpr std::chrono::milliseconds kMaxPlayback{20000};
    // Once a player has reported the end of a shot, the others have as long again as he took (a
    // machine half as fast finishes watching), and at least this; a player who missed the last
    // report has only this after the others are done.
    static constexpr std::chrono::milliseconds kLaggardWait{2000};
    // A shot fired from farther than this from where the server has the shooter is refused.
    static constexpr int32_t kFireReach = 24;
    bool awaitingPlayback() const { return waiting_; }
    bool botPending() const { return botPending_; }

    bool over() const { return over_; }
    // Over, and its result has been on the players' screens long enough: the caller sends them back
    // to the room (75). At once when nobody is left to see it.
    bool closable() const;
    bool hasHumans() const;
    int turn() const { return turn_; }
    int8_t wind() const { return windX_; }
    int8_t windY() const { return windY_; }

    // The shot message for a request at the current state, and its flights (tests and bots).
    ShotPath shotOf(int slot, const FireRequest& request) const;
    // The bot's choice for the seat whose turn it is: where it walks (with `walk` false it stays)
    // and the shot of its gun's bullet, found by a bounded search over angle and power with the
    // simulator, that lands nearest an opponent (no random error).
    FireRequest botAim(int slot, int16_t& walkX, bool walk = true) const;
    // Explosions take up to kBlastDamage hit points at the impact point, falling off linearly to
    // none at kBlastReach pixels from it (measured to the middle of the combatant's box).
    static constexpr int32_t kBlastDamage = 300;
    static constexpr int32_t kBlastReach = 50;
    // The blast damage a combatant standing at (x, y) in a w × h box takes from explosions at
    // `impacts` (measured to the middle of the box, less half of a box wider than a player's).
    static int32_t blastDamage(int32_t x, int32_t y, int32_t w, int32_t h,
                               const std::vector<std::pair<int32_t, int32_t>>& impacts,
                               int32_t damage = kBlastDamage);
    // The hit points message (51) of a slot: the 16-bit value and the bar's pixels (a boss's bar is
    // shorter), then the 64-bit block when the battle carries it.
    static std::vector<uint8_t> hitPointsPayload(int slot, int32_t hp, int32_t maxHp, bool boss, bool hp64);
    // Where a seat stands (tests), and a combatant put where a test needs him.
    std::optional<std::pair<int16_t, int16_t>> positionOf(int slot) const;
    void putAt(int slot, int16_t x, int16_t y);
    // A combatant's hit points (tests), or nullopt for an empty slot.
    std::optional<int32_t> hitPointsOf(int slot) const;
    // A boss battle's damage, at the impact, of a boss's shot (shared by its projectiles) and of a
    // ghost's bite or a spider's capture; the hit points of a gift box; a gift box comes down after
    // this many boss turns.
    static constexpr int32_t kBossShotDamage = 240;
    static constexpr int32_t kBiteDamage = 150;
    static constexpr int32_t kGiftHp = 1;
    static constexpr int kGiftEvery = 4;
    static constexpr int32_t kGiftXu = 500;

private:
    struct Seat {
        PlayerCard card;
        int16_t x = 0;
        int16_t y = 0;
        int32_t hp = kStartHp;
        int32_t maxHp = kStartHp;
        bool alive = true;
        // Walking steps spent in the current turn, and the run-speed item of this turn.
        int32_t movePoint = 0;
        bool runSpeed = false;
        // The item used this turn (-1 none); it decides the bullet set of the simulated shot.
        int32_t itemUsed = -1;
        // The server put the player back this turn (53): his later accepted moves go to him too, so
        // the last position he hears is the newest.
        bool putBack = false;
        // The player's client did not report the end of the last shot it was waited for: the next
        // shots wait for it only a short while (its client plays them behind, the turns queued).
        bool missedAck = false;
        bool bot() const { return card.clientId <= 0; }
        // A player who left: out of the battle and sent nothing.
        bool left = false;
        // The player's money, cup and experience have been settled (at his leaving or the result).
        bool settled = false;
        bool present() const { return !bot() && !left; }
        int team = 0;
        // A boss's kind (11 to 26), or -1 for a player's seat.
        int8_t boss = -1;
        bool isBoss() const { return boss >= 0; }
        // The boss kinds that fly and never fall; gift boxes, which nobody fights.
        bool flier() const;
        bool gift() const { return boss == 23 || boss == 24; }
        // Boss turns taken (the spider and the ghosts alternate their attacks).
        int32_t acted = 0;
    };

    int slotOf(int clientId) const;
    // The ground the combatants walk on: the map's terrain, or the level field of a map without
    // one. Combatants walk and fall by the client's own rules (CombatantBody), so a walk ends
    // where the client draws it.
    class FieldLand : public Land {
    public:
        explicit FieldLand(const BattleSetup& setup) : setup_(setup) {}
        bool isLand(int32_t x, int32_t y) const override;
        int32_t landHeight() const override;
        int32_t width() const;

    private:
        const BattleSetup& setup_;
    };
    // Walks a seat toward x within what is left of its allowance; the body ends where the walk ends.
    CombatantBody walk(const Seat& seat, int16_t x) const;
    // Whether the request is one the seat's character and item allow, fired from where it stands.
    bool fireAllowed(const Seat& seat, const FireRequest& request) const;
    bool isTurnOf(int clientId) const;
    // To every player still in the battle but `except` (a client id; 0 leaves nobody out).
    void toAll(Outbox& out, int8_t command, const std::vector<uint8_t>& payload, int except = 0) const;
    // Where a slot stands, as moves (21) and fixes (53) carry it.
    std::vector<uint8_t> place(int slot) const;
    // The combatants' boxes a shot of `shooter` can strike.
    std::vector<Target> targets(int shooter) const;
    std::vector<Flight> flightsOf(int slot, const FireRequest& request) const;
    ShotPath shotOf(int slot, const FireRequest& request, const std::vector<Flight>& flights) const;
    // The battle as the shot simulator sees it: the terrain with its holes and the standing seats.
    class ShotWorld;
    // `moved` (a slot, or -1) stands at (x, y) instead of its seat (a bot that is about to walk).
    std::unique_ptr<TerrainWorld> shotWorld(int moved = -1, int32_t x = 0, int32_t y = 0) const;
    QuickShotSim::Shot simShot(int slot, const FireRequest& request, bool training) const;
    // A shot computed: its message, where it exploded and the holes it cut (simulated kinds and
    // boss shots); or, for the other kinds, played back as the clients play it when it lands.
    struct Computed {
        ShotPath shot;
        std::vector<std::pair<int32_t, int32_t>> impacts;
        std::vector<QuickShotSim::Hole> holes;
        bool playedBack = false;
    };
    Computed compute(int slot, const FireRequest& request, bool training) const;
    // Digs the shot's holes (a played-back shot: cuts, spins and teleports as its playback goes),
    // takes the blast damage and lets the combatants fall.
    void land(const Computed& shot, Outbox& out, int32_t maxDamage = kBlastDamage);
    std::vector<uint8_t> hitPoints(int slot) const;
    void hurt(int slot, int32_t damage, Outbox& out);
    // After a shot or a skip: the result, or the next turn and the bots' turns.
    void advance(Outbox& out);
    void nextTurn(Outbox& out);
    // A bot's or a boss's turn; false when it fired no shot (nothing to play back).
    bool botTurn(Outbox& out);
    // Boss battles (BossBattle.cpp): the bosses in their slots, their list (89) after the start,
    // a boss's turn by its kind, a gift box brought in, and what a boss's death takes with it.
    void placeBosses();
    void announceBosses(Outbox& out, int first) const;
    bool bossTurn(int slot, Outbox& out);
    void bringGift(Outbox& out);
    void afterBossDamage(int shooter, Outbox& out);
    // A boss's shot of `kind` from its place toward (tx, ty): `paths` flights of the simulator's
    // plain shell, spread a little, relabelled with the boss's bullet kind.
    bool bossShot(int slot, int8_t kind, int paths, int32_t tx, int32_t ty, Outbox& out);
    int nearestPlayer(int slot) const;
    bool hasBosses() const { return !setup_.bosses.empty(); }
    int32_t boxW(int slot) const;
    int32_t boxH(int slot) const;
    void shoot(int slot, const FireRequest& request, int8_t command, Outbox& out);
    std::optional<int> winningTeam() const;
    // A human seat loses, at the battle's end (`fought`) or leaving it: his stake goes into the
    // pot; his record after it.
    Progress settleLoser(Seat& seat, bool fought);
    void finish(int team, Outbox& out);

    BattleSetup setup_;
    Settle settle_;
    std::array<std::optional<Seat>, kSlots> seats_;
    int bossTurns_ = 0;
    std::mt19937 random_;
    int turn_ = -1;
    int8_t windX_ = 0;
    int8_t windY_ = 0;
    std::chrono::steady_clock::time_point turnStarted_{};
    // Pacing (BattlePacing.cpp): after a shot, the players whose end of playback is awaited and
    // until when; a bot's turn due at botAt_.
    void awaitPlayback(Outbox& out);
    bool pace(Outbox& out);
    bool waiting_ = false;
    std::vector<int> pending_;
    std::chrono::steady_clock::time_point playbackDue_{};
    std::chrono::steady_clock::time_point waitStart_{};
    std::optional<std::chrono::steady_clock::time_point> lastAckAt_;
    // When the wait for the players still watching ends (the rules of kLaggardWait).
    std::chrono::steady_clock::time_point playbackDeadline() const;
    std::chrono::milliseconds lastShotTimeout_{0};
    bool botPending_ = false;
    std::chrono::steady_clock::time_point botAt_{};
    int botTurns_ = 0;
    bool over_ = false;
    // What the losers have paid so far, for the winners to share.
    int64_t pot_ = 0;
    // When the result was sent, and how many reward notices (119) each player was sent with it.
    std::chrono::steady_clock::time_point finishedAt_{};
    int notices_ = 0;
};

}  // namespace localserver
