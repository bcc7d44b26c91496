#pragma once
// The state the battle, player-data and shop handlers of the message dispatcher share with the
// battle screen, the shot prediction, the wait for the big images and the shops, clan, gift and
// formula screens, grouped by the class each belongs to; those screens keep it here and draw
// nothing yet.
//
// This holder keeps the little state the handlers read and write (the result, the lists); calls
// whose behaviour belongs to those classes (animations, screens shown, notices) are recorded in
// `events`, one "Class.call args" line each, in order, so that the tests see what
// the server asked for. Render thread; reset() restores the defaults.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IAction;
class ShotPath;
class mImage;

class DispatchStandIns {
public:
    // The calls recorded so far (the most recent MAX_EVENTS at most).
    static constexpr size_t MAX_EVENTS = 512;
    static std::vector<std::string> events;
    static void event(std::string line);

    // GameScr: the battle screen exists / is the current screen; the result.
    static bool gameScrExists;
    static bool battleCurrent;
    struct Result {
        int8_t result = 0;
        int8_t exBonus = 0;
        int32_t money = 0;
    };
    static std::optional<Result> result;
    // The battle start's bonus.
    static int32_t startBonus;

    // QuickShot.onServerFire: 0 replay with CPlayer.shoot, 1 adopted, 2 already over (default 0).
    static std::function<int32_t(const ShotPath& shot)> onServerFire;
    // The last shot replayed by its shooter (CPlayer.shoot).
    static std::shared_ptr<ShotPath> lastShot;

    // The login waits for the big images it requested.
    static bool bigImagesPending;

    // The leaderboard kinds of the ranking message, upper-cased.
    static std::vector<std::string> rankingCategories;

    static void reset();
};
