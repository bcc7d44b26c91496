/*
 * Turns a held button or touch into walking steps. keyDown and touchHold make the first step at
 * once and start the delay, frame() converts elapsed time into owed steps, beginTicks() says how
 * many ticks share them and tick() hands them out, so a frame must call these three in that order.
 * A held key wins over a held touch.
 */
#include "model/Walk.h"

#include <algorithm>
#include <cmath>

#include "CLib/mSystem.h"
#include "coreLG/CCanvas.h"
#include "model/GameSpeed.h"
#include "model/Keypad.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/KeypadBattle.h"

int32_t Walk::keyDir = -1;
int32_t Walk::touchDir = -1;
int64_t Walk::touchSeen = 0;
int64_t Walk::from = 0;
int64_t Walk::last = 0;
double Walk::acc = 0;
int32_t Walk::due = 0;
int32_t Walk::ticksLeft = 1;
std::shared_ptr<CPlayer> Walk::walker;
int32_t Walk::walkDir = 0;

void Walk::keyDown(CPlayer* pl, int32_t dir) {
    if (pl) pl->keypadMove(dir);
    keyDir = dir;
    start(mSystem::currentTimeMillis());
}

void Walk::keyUp() {
    keyDir = -1;
}

void Walk::touchHold(CPlayer* pl, int32_t dir) {
    const int64_t now = mSystem::currentTimeMillis();
    // A repeat in the same direction within the gap only refreshes touchSeen, so a continuing
    // touch does not restart the delay.
    if (dir != touchDir || now - touchSeen > TOUCH_RESTART) {
        if (pl) pl->keypadMove(dir);
        start(now);
    }
    touchDir = dir;
    touchSeen = now;
}

void Walk::touchUp() {
    touchDir = -1;
}

void Walk::start(int64_t t) {
    from = t + HOLD_DELAY;
    last = 0;
    acc = 0;
}

void Walk::frame() {
    const int64_t now = mSystem::currentTimeMillis();
    if (keyDir >= 0 && !Keypad::walkHeld(keyDir)) keyDir = -1;
    int32_t dir = -1;
    if (keyDir >= 0)
        dir = keyDir;
    else if (touchDir >= 0 && now - touchSeen <= HOLD_DELAY)
        dir = touchDir;
    walker = nullptr;
    if (dir < 0 || now < from) {
        last = 0;
        due = 0;
        return;
    }
    int64_t elapsed = last != 0 ? now - last : 16;
    last = now;
    if (elapsed <= 0) return;
    // A gap over 100 ms, as after a stall, counts as one 16 ms frame, so the combatant does not
    // leap.
    if (elapsed > 100) elapsed = 16;
    CScreen* screen = CCanvas::curScr.get();
    auto* battle = screen != nullptr && screen == CCanvas::gameScr.get() ? dynamic_cast<KeypadBattle*>(screen)
                                                                         : nullptr;
    if (screen == nullptr || screen != CCanvas::gameScr.get() || PM::p.empty() || !PM::isYourTurn() ||
        (battle != nullptr && !battle->keypadReady())) {
        due = 0;
        return;
    }
    const auto me = PM::getMyPlayer();
    if (!me) return;
    const double rate = 60.0 * std::sqrt(std::max(10, GameSpeed::tenths) / 10.0);
    // At tenths 40 the rate is 120 steps a second: from an empty acc, 16 ms give 1.92 steps, of
    // which one is owed now and 0.92 is carried.
    acc += static_cast<double>(elapsed) * rate / 1000.0;
    const auto n = static_cast<int32_t>(acc);
    acc -= n;
    due = std::min(due + n, MAX_DUE);
    walker = me;
    walkDir = dir;
}

void Walk::beginTicks(int32_t n) {
    ticksLeft = std::max(1, n);
}

void Walk::tick() {
    if (walker == nullptr || due < 1) {
        --ticksLeft;
        return;
    }
    // Rounding up gives the early ticks the larger share: 5 steps over 3 ticks go 2, 2, 1.
    const int32_t k = ticksLeft <= 1 ? due : (due + ticksLeft - 1) / ticksLeft;
    --ticksLeft;
    due -= k;
    for (int32_t i = 0; i < k; ++i) walker->keypadMove(walkDir);
}

void Walk::reset() {
    keyDir = touchDir = -1;
    touchSeen = from = last = 0;
    acc = 0;
    due = 0;
    ticksLeft = 1;
    walker = nullptr;
    walkDir = 0;
}
