#pragma once
// The battle screen. Only the shared images the popups copy, the training flag, the count of
// private messages received during the battle, the item limits and the wind are kept here; it
// draws nothing yet. Render thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effect/DeferredList.h"
#include "screen/CScreen.h"

class Camera;
class CTime;
class Explosion;
class MM;
class GiftEffect;
class SmokeManager;
class Snow;
class mImage;

class GameScr : public CScreen {
public:
    // The pointer image of speech bubbles, and the message images of the unread-message badge.
    static std::shared_ptr<mImage> imgChat;
    // The aiming cross drawn in front of the local combatant.
    static std::shared_ptr<mImage> crosshair;
    static std::array<std::shared_ptr<mImage>, 2> imgMsg;
    // True while a local training battle runs: the request API then sends no battle moves.
    static bool trainingMode;
    // Private messages received during the battle.
    static int32_t fightPmUnread;
    // Remaining uses per item slot in limited-item areas.
    static std::array<int8_t, 8> num;
    // The current wind, as the wind message sets it through changeWind.
    static int32_t windx;
    static int32_t windy;
    static void changeWind(int32_t x, int32_t y);

    // The live explosion effects, walked by the battle screen's tick and paint (and by the login and
    // gift-box screens for their own animations).
    static DeferredList<Explosion> exs;
    // The end-of-battle gift notices, and the ticks counted toward launching the next one.
    static DeferredList<GiftEffect> vGift;
    static int32_t tFly;
    // The current particle manager.
    static std::shared_ptr<SmokeManager> sm;
    // The battle's weather layer, or none.
    static std::shared_ptr<Snow> snow;
    // Graphics level: 0 high, 1 medium (the default), 2 low.
    static int8_t curGRAPHIC_LEVEL;
    // The battle's map manager (made at start-up and anew for each battle) and camera (absent
    // outside a battle).
    static std::shared_ptr<MM> mm;
    static std::shared_ptr<Camera> cam;
    // The local player cannot see: neither the background nor the water layer is drawn.
    static bool cantSee;
    // The local player's roster slot, the battle's result text (empty until a result is shown) and
    // the turn countdown.
    static int8_t myIndex;
    static std::string res;
    static std::shared_ptr<CTime> time;
    // The camera, when there is one, follows the combatant of that slot.
    static void followPlayer(int32_t slot);
    // A battle starts: a new roster with a combatant in every taken seat (x -1: empty seat), and a
    // new turn countdown of `turnTime` seconds; nobody is blinded.
    static void initGame(int8_t map, int8_t turnTime, const std::vector<int16_t>& x, const std::vector<int16_t>& y,
                         const std::vector<int16_t>& hp);

    static void reset();
};
