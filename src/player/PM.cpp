/*
 * Keeps the battle's combatants in one slot table and applies turn changes, positions and per-tick
 * work to them. `init` sizes the table, `initPlayer` fills the seats from the room's records, and
 * `initBoss` then appends bosses from `allCount` on, so the three must run in that order.
 * `setNextPlayer` moves `curP`, while `GameScr::myIndex`, set when the own seat is built, marks
 * the local combatant for input, painting and position reports. `update` runs the combatants first
 * and then decides whether the shot's closing reports can go out.
 */
#include "player/PM.h"

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "item/BM.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "model/PlayerInfo.h"
#include "model/QuickShot.h"
#include "network/GameService.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

int32_t PM::MAX_PLAYER = 0;
int32_t PM::NUMB_PLAYER = 0;
std::vector<std::shared_ptr<CPlayer>> PM::p;
int8_t PM::curP = 0;
int32_t PM::curUpdateP = 0;
int32_t PM::endShootWait = 0;
int32_t PM::tKC = 0;
int32_t PM::deltaYKC = 0;
std::vector<int16_t> PM::xPResult;
std::vector<int16_t> PM::yPResult;
int32_t PM::playerCount = 0;
int32_t PM::allCount = 0;

namespace {

// Null covers a missing room, a seat outside the chosen list and an empty entry, so callers need a
// single check.
std::shared_ptr<PlayerInfo> seatRecord(int32_t seat, bool boss) {
    const auto& room = PrepareScr::instance;
    if (!room) return nullptr;
    const auto& list = boss ? room->bossInfos : room->playerInfos;
    if (seat < 0 || static_cast<size_t>(seat) >= list.size()) return nullptr;
    return list[static_cast<size_t>(seat)];
}

int32_t myIDDB() {
    return TerrainMidlet::myInfo ? TerrainMidlet::myInfo->IDDB : -1;
}

}  // namespace

bool PM::slotOk(int32_t slot, const char* what) {
    // The sign is tested before the cast, because a negative slot would become a huge unsigned
    // index.
    if (slot >= 0 && static_cast<size_t>(slot) < p.size()) return true;
    CRes::warn(std::string("PM.") + what + ": slot " + std::to_string(slot) + " outside the roster of " +
               std::to_string(p.size()) + "; ignored");
    return false;
}

void PM::place(int32_t slot, std::shared_ptr<CPlayer> c) {
    if (slotOk(slot, "place")) p[static_cast<size_t>(slot)] = std::move(c);
}

void PM::init() {
    // A negative size counts as 0; cast directly to size_t it would ask for an enormous table.
    const size_t n = static_cast<size_t>(std::max(0, MAX_PLAYER));
    p.assign(n, nullptr);
    xPResult.assign(n, 0);
    yPResult.assign(n, 0);
}

void PM::initPlayer(const std::vector<int16_t>& x, const std::vector<int16_t>& y, const std::vector<int16_t>& hp) {
    playerCount = 0;
    allCount = 0;
    const int32_t n = PrepareScr::currLevel == 7 ? NUMB_PLAYER : 8;
    for (int32_t i = 0; i < n; ++i) {
        // Counted before the checks for empty seats, so this is the number of seats and not of
        // combatants. With 8 seats and 3 players, `allCount` becomes 8 and the first boss goes to
        // slot 8.
        ++playerCount;
        // The old occupant goes first, so a seat skipped by one of the checks below ends up empty
        // rather than holding a combatant of the last battle.
        if (static_cast<size_t>(i) < p.size()) p[static_cast<size_t>(i)] = nullptr;
        if (static_cast<size_t>(i) >= x.size() || x[static_cast<size_t>(i)] == -1) continue;
        const size_t s = static_cast<size_t>(i);
        const auto rec = seatRecord(i, false);
        if (!rec) {
            CRes::warn("PM.initPlayer: no room record for seat " + std::to_string(i) + "; left empty");
            continue;
        }
        if (!slotOk(i, "initPlayer")) continue;
        const bool other = rec->IDDB != myIDDB();
        const int32_t look = i % 2 == 0 ? CPlayer::RIGHT : CPlayer::LEFT;
        // Shorter y or hp lists are tolerated: the missing value becomes 0.
        const int16_t sy = s < y.size() ? y[s] : 0;
        const int16_t shp = s < hp.size() ? hp[s] : 0;
        if (rec->isBoss && !Boss::isBossKind(rec->gun)) {
            CRes::warn("PM.initPlayer: seat " + std::to_string(i) + " holds a boss of kind " +
                       std::to_string(rec->gun) + "; left empty");
            continue;
        }
        std::shared_ptr<CPlayer> c;
        if (rec->isBoss) {
            c = std::make_shared<Boss>(rec->IDDB, static_cast<int8_t>(i), x[s], sy, other, look, rec->gun, shp);
        } else {
            c = std::make_shared<CPlayer>(rec->IDDB, static_cast<int8_t>(i), x[s], sy, other, look, rec->gun,
                                          rec->myEquip, shp);
            c->clanIcon = rec->clanIcon;
            c->equip = rec->myEquip;
        }
        c->name = rec->name;
        c->nQuanHam = rec->nQuanHam2;
        c->maxhp = shp;
        // The own seat also receives the items chosen in the room and sets `myIndex`, on which
        // `getMyPlayer`, the touch routing and the turn change depend.
        if (!other) {
            if (PrepareScr::instance) {
                const auto& chosen = PrepareScr::instance->itemCur;
                c->item.assign(chosen.begin(), chosen.end());
            }
            GameScr::myIndex = static_cast<int8_t>(i);
        }
        p[s] = std::move(c);
    }
    allCount = playerCount;
}

void PM::applyMaxHp64(const std::vector<int64_t>& values) {
    for (size_t i = 0; i < values.size() && i < p.size(); ++i) {
        // Current and maximum hit points are set together, so the combatant starts full. Empty
        // slots are skipped, so this has an effect only on combatants that are already built; 0 or
        // a negative value keeps the 16-bit start value.
        if (p[i] && values[i] > 0) p[i]->maxhp = p[i]->hp = values[i];
    }
}

void PM::initBoss(const std::vector<int16_t>& x, const std::vector<int16_t>& y) {
    const auto& room = PrepareScr::instance;
    const size_t records = room ? room->bossInfos.size() : 0;
    for (size_t i = 0; i < x.size(); ++i) {
        // `allCount` stays fixed during the loop, so the boss's place in the list gives its slot:
        // with `allCount` 8, entry 2 goes to slot 10. An entry of x -1 still uses up its number
        // and leaves the slot empty.
        const int32_t slot = allCount + static_cast<int32_t>(i);
        if (!slotOk(slot, "initBoss")) continue;
        p[static_cast<size_t>(slot)] = nullptr;
        if (x[i] == -1) continue;
        const auto rec = seatRecord(static_cast<int32_t>(i), true);
        if (!rec) continue;
        if (!Boss::isBossKind(rec->gun)) {
            CRes::warn("PM.initBoss: boss " + std::to_string(i) + " of kind " + std::to_string(rec->gun) +
                       " is no boss kind; slot " + std::to_string(slot) + " left empty");
            continue;
        }
        auto b = std::make_shared<Boss>(rec->IDDB, 1, x[i], i < y.size() ? y[i] : 0, rec->IDDB != myIDDB(),
                                        CPlayer::RIGHT, rec->gun, rec->maxHP);
        b->name = rec->name;
        b->hp = b->maxhp = rec->maxHP;
        b->team = CPlayer::TEAM_YELLOW;
        b->index = rec->index;
        p[static_cast<size_t>(slot)] = std::move(b);
    }
    // Grows by the number of room records, read before the list is cleared, so bosses of a later
    // call are placed after these. Without a room it stays unchanged.
    allCount += static_cast<int32_t>(records);
    if (room) room->bossInfos.clear();
}

void PM::setNextPlayer(int8_t slot) {
    // While `GameScr::res` holds anything the turn change is dropped as a whole, and `curP` keeps
    // its value.
    if (!GameScr::res.empty()) return;
    const auto c = at(slot);
    if (!c) {
        CRes::warn("PM.setNextPlayer: no combatant in slot " + std::to_string(slot) + "; ignored");
        return;
    }
    // Clearing the flag everywhere first leaves the countdown on one combatant at most.
    for (auto& q : p)
        if (q) q->isPaintCountDown = false;
    c->isPaintCountDown = true;
    c->active = true;
    // A combatant in the hurt state keeps it; other states are replaced by standing.
    if (c->state != CPlayer::PSTATE_HURT) {
        c->setState(CPlayer::PSTATE_STAND);
        c->checkAngleForSprite();
    }
    c->movePoint = 0;
    c->itemUsed = -1;
    c->isUsedItem = false;
    if (c->gun != CPlayer::GUN_BIG_ROBOT) c->falling = true;
    if (c->isStopWind) GameScr::changeWind(0, 0);
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& q = p[i];
        if (!q) continue;
        q->shootFrame = false;
        if (q->state != CPlayer::PSTATE_DIE) q->isAllowSendPosAfterShoot = false;
        BM::nBum = 0;
        if (static_cast<int32_t>(i) == GameScr::myIndex) {
            q->resetXYwhenNEXTTURN();
            // The own position is sent once and the flag then blocks further sends on later turn
            // changes until it is cleared elsewhere.
            if (!q->chophepGuiUpdateXY) {
                GameService::gI()->move(static_cast<int16_t>(q->x), static_cast<int16_t>(q->y));
                q->chophepGuiUpdateXY = true;
            }
        }
    }
    if (GameScr::time) GameScr::time->resetTime();
    // The calls above run with the old `curP`, so `isYourTurn` and `getCurPlayer` answer for the
    // previous turn until this line.
    curP = slot;
    if (slot == GameScr::myIndex) {
        // Blindness is taken over when the own turn starts; `paint` then hides the other
        // combatants while it is set.
        GameScr::cantSee = c->cantSee;
        CPlayer::isShooting = false;
    }
    GameScr::followPlayer(slot);
}

void PM::movePlayer(int32_t slot, int16_t x, int16_t y) {
    // Runs before the lookup, so `QuickShot` gets the position even when the slot is empty here.
    QuickShot::syncPos(slot, x, y);
    const auto c = at(slot);
    if (!c) return;
    // Just the target changes: x and y stay where they are, and the combatant has yet to walk
    // there.
    c->nextx = x;
    c->nexty = y;
    c->isMove = true;
    c->tMove = 0;
    if (slot == GameScr::myIndex) c->resetLastUpdateXY(x, y);
}

void PM::updatePlayerXY(int32_t slot, int16_t x, int16_t y) {
    QuickShot::syncPos(slot, x, y);
    const auto c = at(slot);
    if (!c) return;
    // Position and target are set together, so no distance to the target is left to walk, unlike
    // after `movePlayer`.
    c->x = c->nextx = x;
    c->lastx = x;
    c->y = c->nexty = y;
    if (slot == GameScr::myIndex) c->resetLastUpdateXY(x, y);
}

void PM::flyTo(int32_t slot, int16_t x, int16_t y) {
    if (const auto c = at(slot)) c->flyToPoint(x, y);
}

void PM::update() {
    bool someoneFalling = false;
    for (size_t i = 0; i < p.size(); ++i) {
        // The copied pointer keeps the combatant alive through its own update, even if that update
        // empties or refills the slot.
        const auto c = p[i];
        if (!c) continue;
        curUpdateP = static_cast<int32_t>(i);
        c->update();
        // Dead combatants do not hold back the end-of-shot reports, even while they fall.
        if (c->falling && c->state != CPlayer::PSTATE_DIE) someoneFalling = true;
    }
    // The bob advances every second tick. After the first round `deltaYKC` runs 1, 2, 3, 4, 5, 6,
    // 5, 4, 3, 2 and starts again: on the tenth count both values return to 0 and the line below
    // adds 1 at once. A round takes 20 ticks.
    if (CCanvas::gameTick % 2 == 0) {
        if (++tKC >= 10) {
            tKC = 0;
            deltaYKC = 0;
        }
        deltaYKC += tKC <= 5 ? 1 : -1;
    }
    if (!BM::allSendENDSHOOT) return;
    // A fall delays the reports for at most END_SHOOT_WAIT ticks; after that they go out although
    // someone is still falling, so an endless fall cannot block the battle.
    if (someoneFalling && endShootWait < END_SHOOT_WAIT) {
        ++endShootWait;
        return;
    }
    endShootWait = 0;
    GameService::gI()->shootResult();
    if (const auto cur = getCurPlayer()) cur->shootFrame = false;
    // Clearing the flag keeps the next tick from sending the same reports again. The shot result
    // goes out before the hole report.
    BM::allSendENDSHOOT = false;
    MM::sendHoleReport();
}

bool PM::isYourTurn() {
    return curP == GameScr::myIndex;
}

std::shared_ptr<CPlayer> PM::at(int32_t slot) {
    // Unlike `slotOk` this logs nothing, because an absent combatant is an ordinary answer here:
    // before `init` the table is empty and `curP` 0 already lies outside it.
    if (slot < 0 || static_cast<size_t>(slot) >= p.size()) return nullptr;
    return p[static_cast<size_t>(slot)];
}

std::shared_ptr<CPlayer> PM::getCurPlayer() {
    return at(curP);
}

std::shared_ptr<CPlayer> PM::getMyPlayer() {
    return at(GameScr::myIndex);
}

std::shared_ptr<CPlayer> PM::getPlayerByIDDB(int32_t id) {
    // Searched in slot order, so if two combatants share an id the lower slot wins.
    for (const auto& c : p)
        if (c && c->IDDB == id) return c;
    return nullptr;
}

void PM::paint(mGraphics& g) {
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& c = p[i];
        if (!c) continue;
        if (GameScr::cantSee && static_cast<int32_t>(i) != GameScr::myIndex) continue;
        // Only the horizontal distance culls: gift boxes drop in from above the view, others rise
        // from below it, and floating texts climb far above their owner.
        const int64_t cx = c->x;
        // The 64-bit sum cannot overflow for positions near the int32 limits. With the camera at
        // 100 and a view 400 wide, combatants at x 26 to 574 are drawn.
        if (!(cx + 75 > Camera::x && cx - 75 < int64_t(Camera::x) + CScreen::w)) continue;
        c->paint(g);
    }
}

void PM::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    if (const auto me = getMyPlayer()) me->onPointerPressed(x, y, pointer);
}

void PM::onPointerHold(int32_t x, int32_t y, int32_t pointer) {
    if (const auto me = getMyPlayer()) me->onPointerHold(x, y, pointer);
}

void PM::onPointerDrag(int32_t x, int32_t y, int32_t pointer) {
    if (const auto me = getMyPlayer()) me->onPointerDrag(x, y, pointer);
}

void PM::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    if (const auto me = getMyPlayer()) me->onPointerReleased(x, y, pointer);
}

std::string PM::getPlayerNameFromID(int32_t id) {
    const auto c = getPlayerByIDDB(id);
    return c ? c->name : "";
}

std::shared_ptr<CPlayer> PM::findPlayerByIndex(int32_t index) {
    for (const auto& c : p)
        if (c && c->index == index) return c;
    return nullptr;
}

int32_t PM::getIndexByIDDB(int32_t id) {
    // Searches the room's seat records and not the table, so a seat is found even if its combatant
    // was never built. Records in the boss list are not covered.
    for (int32_t i = 0; i < 8; ++i) {
        const auto rec = seatRecord(i, false);
        if (rec && rec->IDDB == id) return i;
    }
    return -1;
}

void PM::getXYResult() {
    // Sized from the table as it is now, so a result's index is the slot. Positions are cut to 16
    // bits when copied.
    xPResult.assign(p.size(), -1);
    yPResult.assign(p.size(), -1);
    for (size_t i = 0; i < p.size(); ++i) {
        if (!p[i]) continue;
        xPResult[i] = static_cast<int16_t>(p[i]->x);
        yPResult[i] = static_cast<int16_t>(p[i]->y);
    }
}

void PM::setPlayerAfterSetWin(bool team) {
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& c = p[i];
        if (!c) continue;
        c->active = false;
        // The win pose needs hit points above 0: dead members of the winning team are made
        // inactive like the rest but do not play it.
        if (c->hp > 0 && c->team == team) c->setWin();
        if (static_cast<int32_t>(i) == GameScr::myIndex) CRes::out("After Set Win");
    }
}

void PM::setPlayerAfterDraw() {
    for (size_t i = 0; i < p.size(); ++i) {
        if (!p[i]) continue;
        p[i]->active = false;
        if (static_cast<int32_t>(i) == GameScr::myIndex) CRes::out("After Draw");
    }
}

void PM::reset() {
    // The size goes back to 0 too, so `MAX_PLAYER` must be set again before the next `init`, or
    // the table stays empty and slots are refused.
    MAX_PLAYER = 0;
    NUMB_PLAYER = 0;
    p.clear();
    curP = 0;
    curUpdateP = 0;
    endShootWait = 0;
    tKC = 0;
    deltaYKC = 0;
    xPResult.clear();
    yPResult.clear();
    playerCount = 0;
    allCount = 0;
}
