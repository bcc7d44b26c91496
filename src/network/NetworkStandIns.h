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
class MsgInfo;
class mImage;

class NetworkStandIns {
public:
    // QuickShot: the local shot prediction.
    static bool quickShotPending;
    static std::function<void()> quickShotTick;
    static std::function<bool(Message& head)> quickShotIsMyFire;

    // GameLogicHandler.onGetImage's work on the screens (clan icon arrival).
    static std::function<void(int16_t clanId, std::shared_ptr<Image> img)> onGetImage;

    // GameScr: the last battle's result text (empty while a battle runs), the battle's chat bubble
    // and log line, the name of a combatant, and the release of a finished
    // battle's terrain; the battle screen is showing.
    static std::string gameRes;
    static std::function<bool()> isGameScrShowing;
    static std::function<void(int32_t id, const std::string& text, int32_t time)> gameShowChat;
    static std::function<void(const std::string& line)> addFightMsg;
    static std::function<std::string(int32_t id)> nameOf;
    static std::function<void()> releaseBattle;
    // PM / CPlayer: someone left during a battle (empty the seat in level-7 areas, else mark the
    // combatant dead), the camera follows the current player, the kicked player's combatant loses
    // its id, the bosses of a board take their places.
    static std::function<void(int32_t id, bool emptySeat)> battlePlayerLeft;
    static std::function<void()> followCurrentPlayer;
    static std::function<void(int32_t id)> battlePlayerKicked;
    static std::function<void(const std::vector<int16_t>& x, const std::vector<int16_t>& y)> initBoss;

    // MsgScreen: the private messages received; the inbox is the current screen.
    static std::vector<std::shared_ptr<MsgInfo>> inbox;
    static std::function<bool()> isInboxCurrent;

    // MainGame / ConfigScr: vibrates the device for the chosen setting.
    static std::function<void()> vibrate;

    // Bullet: the bullet kinds 17 and 19 send a second power byte.
    static bool isDoubleBull(int32_t bullet) { return (bullet & ~2) == 17; }

    static void reset();
};
