#pragma once
// The state and calls the session, the request API and the connection callbacks share with the
// battle and message screens and the local shot prediction, grouped by the class
// each belongs to. Those screens draw nothing yet: their calls go through hooks that do nothing by
// default (tests install their own).
//
// Render thread, like the classes they stand in for; reset() restores the defaults (tests).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map/HoleInfo.h"

class Image;
class Message;
class IAction;
class mImage;

class NetworkStandIns {
public:
    // GameLogicHandler.onGetImage's work on the screens (clan icon arrival).
    static std::function<void(int16_t clanId, std::shared_ptr<Image> img)> onGetImage;

    // Bullet: the bullet kinds 17 and 19 send a second power byte.
    static bool isDoubleBull(int32_t bullet) { return (bullet & ~2) == 17; }

    static void reset();
};
