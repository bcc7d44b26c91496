/*
 * Plays the local player's shot at once from a local simulation and reconciles it with the
 * server's path when that arrives. start simulates, plays the shot and marks it pending; through
 * the hooks set by install, explosions are noted and their holes held back instead of dug.
 * onServerFire then confirms the flight, moves it onto the server's paths, or discards it and
 * returns FIRE_NORMAL. tick cancels a shot left unanswered too long. All state is static, so only
 * one prediction exists at a time, and install must have run for the hooks to work.
 */
#include "model/QuickShot.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "CLib/mSystem.h"
#include "codec/DataInputStream.h"
#include "codec/InputStream.h"
#include "coreLG/CCanvas.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/QuickShotSim.h"
#include "network/Message.h"
#include "network/ShotPath.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

bool QuickShot::pending = false;
// Predicted paths, one per projectile. They also serve to recognise a bullet, since indexOf
// compares whole paths, so they must stay unchanged while the prediction flies.
std::vector<std::vector<int16_t>> QuickShot::px;
std::vector<std::vector<int16_t>> QuickShot::py;
int8_t QuickShot::pType = 0;
int8_t QuickShot::pCritical = 0;
int32_t QuickShot::pIndex = -1;
// Start point of the prediction; the server's shot must start at exactly this point to be
// reconciled.
int32_t QuickShot::pX = 0;
int32_t QuickShot::pY = 0;
int64_t QuickShot::startMs = 0;
int64_t QuickShot::lastWaitMs = -1;
// Marks, by projectile index, those that have already ended on screen.
std::vector<bool> QuickShot::fin;
std::vector<QuickShot::HeldHole> QuickShot::holes;
int32_t QuickShot::deferDepth = 0;
// Index of the projectile whose explosion began last; deferHole stores it with each hole.
int32_t QuickShot::boomK = -1;
// Last synced position per combatant index, valid only where srvKnown is set.
std::array<int32_t, QuickShot::POSITIONS> QuickShot::srvX{};
std::array<int32_t, QuickShot::POSITIONS> QuickShot::srvY{};
std::array<bool, QuickShot::POSITIONS> QuickShot::srvKnown{};
// Every combatant index (an int8) has its place in the position tables.
static_assert(QuickShot::POSITIONS > INT8_MAX);
int32_t QuickShot::started = 0;
int32_t QuickShot::matched = 0;
int32_t QuickShot::differed = 0;
int32_t QuickShot::restarted = 0;
int32_t QuickShot::cancelled = 0;
int32_t QuickShot::earlyBooms = 0;
int32_t QuickShot::continued = 0;
// Replaceable time source for the timeout and the wait measurement; resetAll puts the system clock
// back.
std::function<int64_t()> QuickShot::clock = [] { return mSystem::currentTimeMillis(); };

namespace {

using Paths = std::vector<std::vector<int16_t>>;

bool battleShowing() {
    return CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr;
}

// The combatants a bullet can meet: those that exist, are not dead and are not hidden.
bool standing(const std::shared_ptr<CPlayer>& p) {
    return p && p->state != CPlayer::PSTATE_DIE && !p->cantSee;
}

// x is the middle of the box and y its bottom edge, as inPlayer reads it. Bosses have sizes by
// gun, others are 24 by 24.
TerrainWorld::Box boxOf(const CPlayer& p) {
    const bool boss = dynamic_cast<const Boss*>(&p) != nullptr;
    return {p.x, p.y, boss ? TerrainWorld::bossW(p.gun) : 24, boss ? TerrainWorld::bossH(p.gun) : 24, true};
}

std::vector<TerrainWorld::Box> standingBoxes() {
    std::vector<TerrainWorld::Box> boxes;
    for (const auto& p : PM::p)
        if (standing(p)) boxes.push_back(boxOf(*p));
    return boxes;
}

// Gives exactly n entries so that hits line up with the paths by index; a projectile without a hit
// keeps an empty one.
Paths hitPaths(const std::vector<std::optional<std::vector<int16_t>>>& hits, size_t n) {
    Paths out(n);
    for (size_t i = 0; i < n && i < hits.size(); ++i)
        if (hits[i]) out[i] = *hits[i];
    return out;
}

std::string pt(int32_t x, int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

// The boxes of the standing combatants are gathered at construction, which is why start builds a
// new world for each shot.
QuickShot::ClientWorld::ClientWorld()
    : TerrainWorld(MM::mapWidth, MM::mapHeight, TerrainWorld::tilesOf(MM::maps), &CMap::holeIntMask, standingBoxes()) {}

void QuickShot::start(CPlayer* player, int32_t bullet, int32_t x, int32_t y, int32_t angle, int32_t force,
                      int32_t force2, int32_t nShoot, int32_t itemId) {
    // Refused while another prediction is pending or bullets are still active, since the bullet
    // manager and the state here are shared.
    if (pending || player == nullptr || !battleShowing() || !GameScr::bm || !GameScr::pm || BM::active) return;
    if (player->index != GameScr::myIndex || !PM::isYourTurn() || !QuickShotSim::supports(bullet)) return;
    try {
        const ClientWorld world;
        // In training the start point is worked out again from the last synced position and the
        // player is moved there. A start that differs from the server's would make onServerFire
        // discard the prediction.
        if (GameScr::trainingMode && player->index >= 0 && srvKnown[size_t(player->index)]) {
            const auto r = QuickShotSim::previewXY(world, srvX[size_t(player->index)], srvY[size_t(player->index)], x,
                                                   y, 0, 60, 1);
            if (r.x != x || r.y != y) {
                x = r.x;
                y = r.y;
                player->x = x;
                player->y = y;
            }
        }
        QuickShotSim::Shot shot;
        shot.bullId = bullet;
        shot.x = x;
        shot.y = y;
        shot.angle = std::clamp(angle, -360, 360);
        shot.force = std::clamp(force, 0, 30);
        // The second force counts only for double bullets.
        shot.force2 = Bullet::isDoubleBull(bullet) ? std::clamp(force2, 0, 30) : 0;
        shot.numShoot = std::max(1, nShoot);
        shot.pow = itemId == 100;
        // Items listed in NO_BULLET_ITEM go to the simulator as -1.
        shot.usedItemId =
            std::find(NO_BULLET_ITEM.begin(), NO_BULLET_ITEM.end(), itemId) != NO_BULLET_ITEM.end() ? -1 : itemId;
        shot.characterId = player->gun;
        shot.windX = GameScr::windx;
        shot.windY = GameScr::windy;
        shot.training = GameScr::trainingMode;
        const auto r = QuickShotSim::simulate(world, shot);
        // Without a simulated path no prediction begins, and pending stays false.
        if (!r || r->xs.empty()) return;

        BM::nOrbit = int32_t(r->xs.size());
        if (r->laser) {
            Bullet::dXLaser = r->dXLaser;
            Bullet::dYLaser = r->dYLaser;
        }
        px = r->xs;
        py = r->ys;
        pType = int8_t(bullet);
        pCritical = shot.pow ? 1 : 0;
        pIndex = player->index;
        pX = x;
        pY = y;
        fin.assign(px.size(), false);
        holes.clear();
        deferDepth = 0;
        // Set before player->shoot, because indexOf and deferHole ignore everything while pending
        // is false.
        pending = true;
        startMs = clock();
        ++started;

        // Played exactly as a received shot.
        ShotPath play;
        play.critical = pCritical;
        play.shooter = int8_t(pIndex);
        play.kind = pType;
        play.x = int16_t(x);
        play.y = int16_t(y);
        play.angle = int16_t(angle);
        play.force2 = int8_t(force2);
        play.numShoot = int8_t(nShoot);
        play.pathX = px;
        play.pathY = py;
        // The prediction carries no hit paths, only one empty entry per projectile.
        play.hitX.assign(px.size(), std::vector<int16_t>{});
        play.hitY.assign(px.size(), std::vector<int16_t>{});
        if (r->laser) {
            play.dXLaser = r->dXLaser;
            play.dYLaser = r->dYLaser;
        }
        play.superKind = int8_t(r->superType);
        play.superX = r->superType != 0 ? r->superX : -1;
        play.superY = r->superType != 0 ? r->superY : -1;
        player->shoot(play);
    } catch (const std::exception& e) {
        CRes::warn(std::string("QuickShot.start: ") + e.what());
        // Withdraws a shot that failed after pending was set; before that point cancel does
        // nothing.
        cancel();
    }
}

// Finds a projectile by comparing its paths with the predicted ones. Projectiles may share a path:
// if 0 and 1 are equal and 0 has ended, the result is 1; once both have ended it is 0. A bullet
// outside the prediction gives -1.
int32_t QuickShot::indexOf(const Bullet& b) {
    if (!pending) return -1;
    int32_t ended = -1;
    for (size_t k = 0; k < px.size(); ++k) {
        if (b.xPaint != px[k] || b.yPaint != py[k]) continue;
        if (!fin[k]) return int32_t(k);
        if (ended < 0) ended = int32_t(k);
    }
    return ended;
}

bool QuickShot::beginBoom(const Bullet& bullet) {
    const int32_t k = indexOf(bullet);
    if (k < 0) return false;
    // Opens the span in which deferHole holds holes back; endBoom closes it.
    ++deferDepth;
    boomK = k;
    return true;
}

void QuickShot::endBoom() {
    // onServerFire and clearBullets may zero the depth between beginBoom and endBoom, so it is
    // kept from going negative.
    deferDepth = std::max(0, deferDepth - 1);
}

// True means the hole was stored for applyHoles. Outside a pending explosion it is refused and
// nothing is stored.
bool QuickShot::deferHole(int32_t x, int32_t y, int32_t type, int32_t tag) {
    if (!pending || deferDepth <= 0) return false;
    holes.push_back({x, y, int8_t(type), tag, boomK});
    return true;
}

void QuickShot::finished(const Bullet& bullet) {
    const int32_t k = indexOf(bullet);
    // Marks and counts each projectile once, however often its end is reported.
    if (k < 0 || fin[size_t(k)]) return;
    fin[size_t(k)] = true;
    ++earlyBooms;
}

bool QuickShot::inPlayer(int32_t x, int32_t y) {
    for (const auto& p : PM::p) {
        if (!standing(p)) continue;
        const auto b = boxOf(*p);
        const int32_t left = b.x - b.w / 2;
        // Left and top edges are inside, right and bottom are not. A 24 by 24 box at (100, 200)
        // covers x 88 to 111 and y 176 to 199.
        if (left <= x && x < left + b.w && b.y - b.h <= y && y < b.y) return true;
    }
    return false;
}

void QuickShot::syncPos(int32_t index, int32_t x, int32_t y) {
    if (index < 0 || index >= POSITIONS) return;
    srvX[size_t(index)] = x;
    srvY[size_t(index)] = y;
    srvKnown[size_t(index)] = true;
}

void QuickShot::forgetPositions() {
    srvKnown.fill(false);
}

// Peeks at the shooter of a fire message without consuming it, which needs a stream held in
// memory. Anything else, or a message too short to read, gives false.
bool QuickShot::isMyFire(Message& message) {
    if (message.command != 22 && message.command != 84) return false;
    try {
        auto* in = message.reader();
        if (in == nullptr) return false;
        auto* bytes = dynamic_cast<codec::ByteArrayInputStream*>(&in->stream());
        if (bytes == nullptr) return false;
        // Read the shooter (third byte) and give the bytes back.
        bytes->mark();
        // The destructor rewinds the stream on every way out, the exception path included, so the
        // later reader sees the whole message.
        struct Back {
            codec::ByteArrayInputStream* s;
            ~Back() { s->reset(); }
        } back{bytes};
        in->readByte();
        in->readByte();
        return in->readByte() == pIndex;
    } catch (const std::exception&) {
        return false;
    }
}

void QuickShot::tick() {
    if (pending && (!battleShowing() || clock() - startMs > TIMEOUT_MS)) cancel();
}

void QuickShot::cancel() {
    if (!pending) return;
    ++cancelled;
    // Held holes are dropped, not dug: they came only from the prediction.
    holes.clear();
    clearBullets();
}

void QuickShot::clearBullets() {
    // Cleared before qsClear, so that any hook it triggers finds no prediction and is ignored.
    pending = false;
    deferDepth = 0;
    px.clear();
    py.clear();
    fin.clear();
    try {
        if (GameScr::bm) GameScr::bm->qsClear();
    } catch (const std::exception&) {
    }
}

// Digs the held holes except those of projectiles with an entry of 0 or more in keep. Those fly on
// along the server's path, so their early explosion was in the wrong place. An empty keep digs
// them all.
void QuickShot::applyHoles(const std::vector<int32_t>& keep) {
    const std::vector<HeldHole> held = std::move(holes);
    holes.clear();
    for (const HeldHole& h : held) {
        if (h.k >= 0 && size_t(h.k) < keep.size() && keep[size_t(h.k)] >= 0) continue;
        // Caught per hole, so one failure does not lose the rest.
        try {
            MM::makeHole(h.x, h.y, h.type, h.tag);
        } catch (const std::exception& e) {
            CRes::warn(std::string("QuickShot hole: ") + e.what());
        }
    }
}

int32_t QuickShot::onServerFire(const ShotPath& s) {
    if (!pending || s.shooter != pIndex) return FIRE_NORMAL;
    // Ends the prediction first; with pending false, deferHole refuses, so holes made from here on
    // are not held back again.
    pending = false;
    deferDepth = 0;
    lastWaitMs = clock() - startMs;
    syncPos(s.shooter, s.x, s.y);

    const size_t n = px.size();
    // The prediction can be kept only if type, critical flag, projectile count and start agree,
    // and each path begins at the same point. Later differences can still be repaired.
    bool sameStart = GameScr::bm && s.kind == pType && s.critical == pCritical && s.pathX.size() == n &&
                     s.pathY.size() == n && s.x == pX && s.y == pY;
    for (size_t i = 0; sameStart && i < n; ++i)
        sameStart = !s.pathX[i].empty() && !s.pathY[i].empty() && !px[i].empty() && s.pathX[i][0] == px[i][0] &&
                    s.pathY[i][0] == py[i][0];
    bool match = sameStart;
    for (size_t i = 0; match && i < n; ++i) match = s.pathX[i] == px[i] && s.pathY[i] == py[i];

    std::vector<int32_t> keep;
    // Same start but different paths: finds where each pair parts and records in keep where an
    // exploded projectile must resume, -1 meaning that it need not.
    if (sameStart && !match) {
        keep.assign(n, -1);
        std::string line = "[QuickShot] lech:";
        for (size_t i = 0; i < n; ++i) {
            if (s.pathX[i] == px[i] && s.pathY[i] == py[i]) continue;
            // j becomes the first differing point, or the shorter length when one path is the
            // beginning of the other.
            const size_t shorter = std::min(px[i].size(), s.pathX[i].size());
            size_t j = 0;
            while (j < shorter && px[i][j] == s.pathX[i][j] && py[i][j] == s.pathY[i][j]) ++j;
            line += " vien " + std::to_string(i) + " dai " + std::to_string(px[i].size()) + "/" +
                    std::to_string(s.pathX[i].size()) + " khac tu " + std::to_string(j);
            if (j < shorter) line += " (" + pt(px[i][j], py[i][j]) + " vs " + pt(s.pathX[i][j], s.pathY[i][j]) + ")";
            // A projectile still flying can simply change paths, but an exploded one must be
            // resumed at the last common point: parting at j = 12 stores 11. For types 17, 19 and
            // 49, or with no common point, the whole prediction is given up instead.
            if (fin[i]) {
                if (pType == 17 || pType == 19 || pType == 49 || j == 0)
                    sameStart = false;
                else
                    keep[i] = int32_t(std::max<size_t>(1, j) - 1);
            }
        }
        CRes::out(line);
    }

    // Also reached when the loop above withdrew sameStart. The held holes were never dug, so
    // dropping them with the bullets leaves no trace of the prediction in the terrain.
    if (!sameStart) {
        ++restarted;
        std::string line = "[QuickShot] lam lai theo server (" + std::to_string(restarted) + "): loai " +
                           std::to_string(s.kind) + "/" + std::to_string(pType) + " no " + std::to_string(s.critical) +
                           "/" + std::to_string(pCritical) + " cho " + pt(s.x, s.y) + "/" + pt(pX, pY) + " so vien " +
                           std::to_string(s.pathX.size()) + "/" + std::to_string(n);
        for (size_t i = 0; i < n && i < s.pathX.size(); ++i) {
            line += " [" + std::to_string(i) + ": " + std::to_string(s.pathX[i].size()) + "/" +
                    std::to_string(px[i].size());
            if (!s.pathX[i].empty() && !px[i].empty())
                line += " dau " + pt(s.pathX[i][0], s.pathY[i][0]) + "/" + pt(px[i][0], py[i][0]);
            if (fin[i]) line += " da no";
            line += "]";
        }
        CRes::out(line);
        holes.clear();
        clearBullets();
        CCanvas::lockNotify = false;
        CCanvas::tNotify = 0;
        return FIRE_NORMAL;
    }

    if (match)
        ++matched;
    else
        ++differed;
    // Resets Bullet::qsQuiet on leaving, even if building a bullet below throws.
    struct Quiet {
        ~Quiet() { Bullet::qsQuiet = false; }
    } quiet;
    applyHoles(keep);
    // Not null here, because sameStart begins with that test.
    BM& bm = *GameScr::bm;
    const Paths hx = hitPaths(s.hitX, n), hy = hitPaths(s.hitY, n);
    bm.qsReplacePaths(s.pathX, s.pathY, hx, hy);
    // Flying projectiles of the prediction go on along the server's paths.
    std::vector<bool> taken(n, false);
    for (const auto& b : bm.bullets.items()) {
        for (size_t i = 0; i < n; ++i) {
            // Bullets are still recognised by their predicted paths, and taken gives two bullets
            // with equal paths a different server path each.
            if (taken[i] || b->xPaint != px[i] || b->yPaint != py[i]) continue;
            taken[i] = true;
            b->xPaint = s.pathX[i];
            b->yPaint = s.pathY[i];
            const int32_t last = int32_t(b->xPaint.size()) - 1;
            // A shorter server path may end before the bullet's current point: at 45 on a path of
            // 40 points it is set back to 39, the last one.
            if (b->paintCount > last) b->paintCount = std::max(0, last);
            break;
        }
    }
    CPlayer::xSuper = s.superX;
    CPlayer::ySuper = s.superY;
    // Projectiles that already exploded short of the server's path fly on from where they parted.
    for (size_t i = 0; i < keep.size(); ++i) {
        const int32_t k = keep[i];
        // Skips projectiles with nothing to resume and those with no server point after k: with k
        // = 11 a path of 12 points is already finished.
        if (k < 0 || size_t(k) + 1 >= s.pathX[i].size()) continue;
        Bullet::qsQuiet = true;
        // The new bullet gets the server's path from point k on, so it continues from where the
        // two paths last agreed.
        auto b = std::make_shared<Bullet>(pType, std::vector<int16_t>(s.pathX[i].begin() + k, s.pathX[i].end()),
                                          std::vector<int16_t>(s.pathY[i].begin() + k, s.pathY[i].end()),
                                          int8_t(pIndex), bm.qsIdBullet());
        Bullet::qsQuiet = false;
        bm.qsContinue(b);
        ++continued;
    }
    CRes::out("[QuickShot] server tra duong sau " + std::to_string(lastWaitMs) + " ms, " + std::to_string(earlyBooms) +
              " vien da no truoc, " + (BM::active ? "dan con bay" : "phat da xong") + "; " +
              std::to_string(matched + differed) + " phat: trung " + std::to_string(matched) + " lech " +
              std::to_string(differed) + " lam lai " + std::to_string(restarted) + " bay tiep " +
              std::to_string(continued));
    // Cleared only now, since the loops above needed the predicted paths to recognise bullets.
    px.clear();
    py.clear();
    fin.clear();
    // FIRE_SWAPPED while projectiles are still in flight, FIRE_DONE when the shot is already over.
    return BM::active ? FIRE_SWAPPED : FIRE_DONE;
}

// Returns the state to its starting values, counters, clock and hooks included. Unlike cancel it
// does not touch the bullets in GameScr::bm.
void QuickShot::resetAll() {
    pending = false;
    px.clear();
    py.clear();
    pType = pCritical = 0;
    pIndex = -1;
    pX = pY = 0;
    startMs = 0;
    lastWaitMs = -1;
    fin.clear();
    holes.clear();
    deferDepth = 0;
    boomK = -1;
    srvX.fill(0);
    srvY.fill(0);
    srvKnown.fill(false);
    started = matched = differed = restarted = cancelled = earlyBooms = continued = 0;
    clock = [] { return mSystem::currentTimeMillis(); };
    install();
}

// Connects the terrain and bullet code to the functions above. They work on static state, so
// calling this again merely sets the same hooks.
void QuickShot::install() {
    MM::deferHole = [](int32_t x, int32_t y, int32_t type, int32_t tag) { return deferHole(x, y, type, tag); };
    BM::qsFinished = [](const Bullet& b) { finished(b); };
    Bullet::qsBeginBoom = [](const Bullet& b) { return beginBoom(b); };
    Bullet::qsEndBoom = [] { endBoom(); };
    Bullet::qsInPlayer = [](int32_t x, int32_t y) { return inPlayer(x, y); };
}
