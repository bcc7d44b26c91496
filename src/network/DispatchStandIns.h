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

    // The last shot replayed by its shooter (CPlayer.shoot).
    static std::shared_ptr<ShotPath> lastShot;

    // The login waits for the big images it requested.
    static bool bigImagesPending;

    static void reset();
};
