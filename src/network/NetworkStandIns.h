#pragma once
// Members of classes of other subsystems that the session, the request API and the connection
// callbacks use, kept here until those classes are built; each group names the class it moves to.
// Behaviour is reached through hooks that default to doing nothing (the canvas and the battle code
// install the real calls; tests install their own). `HoleInfo` is the terrain's hole record.
//
// Render thread, like the classes they stand in for; reset() restores the defaults (tests).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Image;
class Message;
class IAction;

// The terrain's record of one hole (moves to the map manager's HoleInfo).
struct HoleInfo {
    int16_t mapID = 0;
    int16_t x = 0;
    int16_t y = 0;
    int8_t holeType = 0;
};

class NetworkStandIns {
public:
    // CCanvas: the wait and OK dialogs, closing the dialog, the notify lock of the dispatch gate.
    static std::function<void(const std::string& text, int32_t id)> startWaitDlgWithoutCancel;
    static std::function<void(const std::string& text, std::shared_ptr<IAction> action)> startOKDlg;
    static std::function<void()> endDlg;
    static bool lockNotify;
    static int32_t tNotify;
    // CCanvas.iconMn: the cached icon of a clan, or null.
    static std::function<std::shared_ptr<Image>(int16_t clanId)> cachedClanIcon;
    // CCanvas: the screen part of the game reset (drop the screens, rebuild them, show the server
    // list), run by GameLogicHandler::onResetGame.
    static std::function<void()> rebuildScreens;

    // QuickShot: the local shot prediction.
    static bool quickShotPending;
    static std::function<void()> quickShotTick;
    static std::function<bool(Message& head)> quickShotIsMyFire;

    // GameScr: true while a local training battle runs.
    static bool trainingMode;

    // GameSpeed: the local player fired.
    static std::function<void()> gameSpeedOnFire;

    // GameMidlet: the build code reported to the server, and the keep-alive state.
    static constexpr int8_t versioncode = 11;
    static int32_t timePingPaint;
    static int32_t pingCount;
    static bool ping;
    // CCanvas: a reconnection offer is pending.
    static bool isReconnect;

    // GameLogicHandler.onGetImage's work on the screens (clan icon arrival).
    static std::function<void(int16_t clanId, std::shared_ptr<Image> img)> onGetImage;

    // CrashLog: records a caught failure with a short context text.
    static std::function<void(const std::string& what, const std::string& context)> crashRecord;

    // Bullet: the bullet kinds 17 and 19 send a second power byte.
    static bool isDoubleBull(int32_t bullet) { return (bullet & ~2) == 17; }

    static void reset();
};
