#pragma once
// The match speed and the pacing of the game logic. Outside battle, and in battle at x1.0, the
// frame loop runs at most one logic step per frame; in battle at a higher speed, or while server
// messages pile up, it runs fixed ticks of 100/3 ms of game time scaled by the speed in force,
// several per frame if needed. This class holds the chosen speed (saved in the record store and
// reported to the server), builds the speed menu and its captions, decides each frame which
// pacing applies and how many ticks run, and gives the per-tick factors of the power bar and the
// battle camera. Static only; render thread (the shot flag is atomic all the same).

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Command;
class IAction;

class GameSpeed {
public:
    // The selectable speeds in tenths (x1.0 to x20.0).
    static constexpr std::array<int32_t, 12> PRESETS = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200};
    static constexpr int32_t MIN = 10;
    static constexpr int32_t MAX = 200;
    static constexpr int32_t STEP = 10;
    // Game time of one logic tick at x1.0, in milliseconds.
    static constexpr double BASE_MS = 100.0 / 3.0;
    // Most ticks one frame runs, and the longest frame gap still counted (a longer one restarts).
    static constexpr int32_t MAX_TICKS = 40;
    static constexpr int64_t MAX_GAP_MS = 250;
    static constexpr const char* RMS_KEY = "gamespeed2";

    // The chosen speed in tenths; the saved value has been read.
    static int32_t tenths;
    static bool loaded;
    // The tick clock: the previous reading (0 = stopped) and the fraction of a tick carried over.
    static int64_t lastMs;
    static double acc;
    // The local player has fired during the current turn.
    static std::atomic<bool> shotThisTurn;
    // Fractions carried by the power-bar and camera factors.
    static double powerAcc;
    static double camAcc;

    // The speed in tenths (loads the saved one first).
    static int32_t get();
    // Chooses a speed: snapped to the nearest preset (the smaller on a tie), saved, the tick clock
    // stopped, and reported to the server.
    static void set(int32_t v);
    // One preset up (direction >= 1) or down, within the list.
    static void step(int32_t direction);
    // "2", "1,5": the whole part, then "," and the tenth digit when it is not 0.
    static std::string text();
    static std::string text(int32_t v);
    // "Tốc độ trận: x" and the speed.
    static std::string label();
    // The twelve rows of the speed menu; each sets its preset and then performs `after`.
    static std::vector<std::shared_ptr<Command>> menu(bool upper, std::shared_ptr<IAction> after);
    // Position of the current speed among the presets; 0 when it is none of them.
    static int32_t menuIndex();
    // Tells the server the chosen speed (auto-play configuration 5).
    static void report();

    // Turn events: the local player fired; a new turn began.
    static void onFire();
    static void onNextTurn();

    // This frame runs paced ticks.
    static bool scaling();
    // Paced ticks to run in a frame read at `now`, 0 to MAX_TICKS.
    static int32_t ticks(int64_t now);
    // Stops the tick clock.
    static void resetClock();
    // Power-bar steps for one logic tick (at least 1); extra battle-camera updates after an unpaced
    // battle step (0 to 40).
    static int32_t powerSteps();
    static int32_t camExtra();
    // The speed forced by the receive queue's length (0 when short), and the speed in force.
    static int32_t catchUpTenths();
    static int32_t effective();

    // The preset nearest to v.
    static int32_t clamp(int32_t v);

    static void reset();

private:
    static void load();
    static bool battleIsCurrent();
};
