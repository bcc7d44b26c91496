#include "model/CTime.h"

#include <string>

#include "CLib/mSystem.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "model/Font.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/LuckyGifrScreen.h"

int32_t CTime::seconds = 0;

namespace {

bool battleCurrent() {
    return CCanvas::curScr && CCanvas::curScr == CCanvas::gameScr;
}

}  // namespace

CTime::CTime() {
    cur = last = mSystem::currentTimeMillis();
}

void CTime::resetTime() {
    seconds = timeInterval;
    visible = true;
}

void CTime::skipTurn() {
    if (!PM::isYourTurn()) return;
    if (const auto me = PM::getMyPlayer()) me->active = false;
    GameService::gI()->skipTurn();
    visible = false;
}

void CTime::update() {
    if (!visible || GameScr::trainingMode) return;
    cur = mSystem::currentTimeMillis();
    if (cur - last < 1000) return;
    --seconds;
    if (seconds <= -10 && seconds % 10 == 0) {
        --seconds;
        Session_ME::receiveSynchronized = 0;
        if (const auto c = PM::getCurPlayer()) {
            c->x = c->xToNow;
            c->y = c->yToNow;
        }
    }
    if (battleCurrent() && seconds <= 0) {
        if (const auto c = PM::getCurPlayer()) {
            // The count stays at 0 until the server changes the turn: `last` is not advanced, so
            // every later check takes a second off and puts it back.
            seconds = 0;
            if (c->itemUsed != -1) c->itemUsed = -1;
            return;
        }
    }
    last = cur;
}

void CTime::paint(mGraphics& g) {
    if (!visible) return;
    const std::string text = std::to_string(seconds);
    if (battleCurrent()) {
        // Near the top-right corner of the view, clear of the camera button.
        const auto [x, y] = GameScr::countdownSpot();
        Font::bigFont.drawString(g, text, Camera::x + x, Camera::y + y, Font::CENTER);
    } else if (CCanvas::luckyGifrScreen && CCanvas::curScr == CCanvas::luckyGifrScreen) {
        Font::bigFont.drawString(g, text, CScreen::w - 16, 2, Font::CENTER);
    }
}

void CTime::reset() {
    seconds = 0;
}
