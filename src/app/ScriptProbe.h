#pragma once
// What an input script driving the headless client may ask about the game, and the game's part of
// its status line. It looks at the game once a frame (the frame loop calls frame()), so it also
// counts what begins and ends between two of the script's waits: the own turns and the battles'
// results.
//
// Conditions of the script's `wait`:
//   screen NAME  the screen on show is of class NAME (e.g. PrepareScr)
//   dialog       a dialog is open
//   nodialog     no dialog is open
//   turn         an own turn has begun since the last `wait turn`, and the player can act now;
//                skipped once a battle has shown a result that no `wait result` has seen
//   result       a battle has shown its result since the last `wait result`
//   text TEXT    the last frame drew a text containing TEXT
//   ready N      the room on show seats at least N other players, and every one of them is ready
//   xu N         the own record holds N xu (luong N: N lượng)
//   wornnot KEYS the own record's five worn keys are no longer KEYS (comma-separated)
//   got C        a server message of command C (-128..127) has been handled since the last wait the
//                game answered ended: the answer to what the steps between the two waits asked
//   vipshot S    a projectile of a player showing VIP set S (its pack loaded) flies in the battle on
//                show and has drawn its ribbon over at least 8 steps
//   vipboom S    such a projectile has ended its flight since the last wait the game answered ended
//   vippack S    the pack of VIP set S is loaded (its record or its fetch matches the index)
// Status fields: screen=<class or -> dialog=<0|1> hp=<own hit points in a battle, or -> result=<the
// last battle's: win|lose|draw, or none> turns=<own turns begun>; once logged in, the own account as
// the client holds it: xu=<n> luong=<n> gun=<class in use> owned=<ten 0|1, one per class>
// points=<free ability points> ab=<the five abilities, comma-separated> worn=<the five worn keys>
// vip=<0|1, the VIP outfit of the class in use>; with a clan page loaded, clan=<id> clanxu=<funds>
// clanluong=<funds>; with VIP packs loaded, vippacks=<set:CRC of the index, comma-separated>; while
// the lucky wheel is on show, wheel=<its charged power>; while a VIP projectile flies,
// vipshot=<set:x,y>, and once one has ended, vipboom=<set:x,y> where it burst (game pixels of the
// view: the map point less the camera's); mats=<id:count of each material held>; while the gift
// boxes are being chosen, gifts=<box:type:text of each box the server filled, ';'-separated, '_' for
// blanks>; then bag=<entries of the inventory>; last, fps=<frames drawn in the last second>.
//
// One instance, owned by the application listener; render thread only.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gdx/ApplicationListener.h"

class ScriptProbe {
public:
    ScriptProbe() = default;
    ~ScriptProbe();
    ScriptProbe(const ScriptProbe&) = delete;
    ScriptProbe& operator=(const ScriptProbe&) = delete;

    // Once a frame, after the game's logic and drawing.
    void frame();

    gdx::ScriptWait wait(const std::string& condition, const std::vector<std::string>& args);
    std::string statusLine() const;

    // The class name of the screen on show; "-" when none.
    static std::string screenName();

private:
    // The conditions themselves; wait() also notes what had been handled when a wait ends.
    gdx::ScriptWait answer(const std::string& condition, const std::vector<std::string>& args);
    // Installs the watches of drawn texts and handled messages, and again each frame once a wait
    // has been asked (a game reset drops them).
    void watch();

    // The own combatant may act in the battle on show: its turn, alive, nothing flying, no dialog.
    static bool ownTurnReady();
    // The room on show seats at least `wanted` other players, all of them ready.
    static bool othersReady(int wanted);
    // The result the battle on show displays: "win", "lose", "draw", or empty while it runs.
    static std::string shownResult();
    // The account, clan and VIP fields of the status line (empty before login).
    static std::string accountFields();

    // A projectile of a VIP set in flight: which, its set, its map point and the steps it has drawn.
    struct VipShot {
        const void* bullet = nullptr;
        int32_t set = -1;
        int32_t x = 0, y = 0;
        int32_t steps = 0;
    };
    // Notes the VIP projectiles of this frame; one of the last frame that no longer flies has ended.
    void trackVipShots();

    int ownTurns_ = 0;
    int turnsWaited_ = 0;
    bool turnWasMine_ = false;
    int results_ = 0;
    int resultsWaited_ = 0;
    bool resultWasShown_ = false;
    std::string lastResult_ = "none";
    // The text a `wait text` looks for, and whether the frame being drawn and the last one drew it.
    std::string wantedText_;
    bool textDrawn_ = false;
    bool textWasDrawn_ = false;
    bool hookInstalled_ = false;
    // Messages handled by command (index: the command byte as unsigned), all told and when the
    // last answered wait ended.
    std::array<int64_t, 256> handled_{};
    std::array<int64_t, 256> handledAtWait_{};
    bool handledInstalled_ = false;
    bool watching_ = false;
    std::vector<VipShot> vipShots_;
    // Ended VIP projectiles by set, all told and when the last answered wait ended; the last one.
    std::map<int32_t, int64_t> vipBooms_, vipBoomsAtWait_;
    std::optional<VipShot> lastBoom_;
};
