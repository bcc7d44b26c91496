/*
 * Runs the battle's sprite effects, each steered by its kind number. The constructor picks a strip
 * from the shared images, and create() also puts the effect into GameScr::exs, from where
 * updateAll() and paintAll() drive it. In update() the kind's own step comes first (follow a
 * combatant, climb, end early), then the test for the end frame, then the frame advance. paint()
 * draws from that state, except that kind 12 counts its life there. Each ending goes through
 * removeSelf(), whose flag makes later update() and paint() calls return at once.
 */
#include "effect/Explosion.h"

#include <exception>
#include <string>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "effect/LateStrip.h"
#include "effect/Smoke.h"
#include "item/Item.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

std::shared_ptr<mImage> Explosion::explode;
std::shared_ptr<mImage> Explosion::teleport;
std::shared_ptr<mImage> Explosion::waterBum;
std::shared_ptr<mImage> Explosion::itemEffImg;
std::shared_ptr<mImage> Explosion::invisibleEff;
std::shared_ptr<mImage> Explosion::imgRain;
std::shared_ptr<mImage> Explosion::imgNuke;
std::shared_ptr<mImage> Explosion::electric;
std::shared_ptr<mImage> Explosion::electric2;
std::shared_ptr<mImage> Explosion::freeze;
std::shared_ptr<mImage> Explosion::khoidoc;
std::shared_ptr<mImage> Explosion::dongbang;
std::shared_ptr<mImage> Explosion::timeBomb;
std::shared_ptr<mImage> Explosion::poison_attack;
bool Explosion::loaded_ = false;

namespace {

constexpr int32_t CENTRED = mGraphics::HCENTER | mGraphics::VCENTER;

// The nine blasts of the suicide effect, offsets from the effect's point, in drawing order.
constexpr int32_t kSuicideOffsets[9][2] = {{0, -12}, {10, -2}, {-10, -2}, {10, -22}, {-10, -22},
                                           {0, 8},   {0, -32}, {20, -12}, {-20, -12}};

bool isInvisibilityItem(int8_t item) {
    return item == Explosion::ITEM_INVISIBLE || item == Explosion::ITEM_INVISIBLE_2;
}

}  // namespace

void Explosion::loadImages() {
    if (loaded_) return;
    // Set before loading, so missing images are not looked for again with every new effect; only
    // reset() allows another attempt.
    loaded_ = true;
    // Pack images in the stated order; a failure leaves that image and the later ones absent.
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_EFFECT + "effect"));
        explode = pack.loadImage("ex3.png");
        teleport = pack.loadImage("teleport_eff.png");
        waterBum = pack.loadImage("waterBum.png");
        itemEffImg = pack.loadImage("Eff.png");
        invisibleEff = pack.loadImage("tangHinhEffect.png");
        imgRain = pack.loadImage("mua.png");
        imgNuke = pack.loadImage("bomnguyentu.png");
        electric = pack.loadImage("electric.png");
        electric2 = pack.loadImage("electric2.png");
        freeze = pack.loadImage("freeze.png");
        khoidoc = pack.loadImage("khoidoc.png");
        dongbang = pack.loadImage("dongbang.png");
        timeBomb = pack.loadImage("thuocno.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("Explosion images: ") + e.what());
    }
    try {
        // Has a try block of its own because it does not come from the pack: a failure there must
        // not cost this image too.
        poison_attack = mImage::createImage("/effect/poison-attack.png");
    } catch (const std::exception& e) {
        CRes::warn(std::string("Explosion poison image: ") + e.what());
    }
}

void Explosion::reset() {
    explode = teleport = waterBum = itemEffImg = invisibleEff = imgRain = imgNuke = nullptr;
    electric = electric2 = freeze = khoidoc = dongbang = timeBomb = poison_attack = nullptr;
    loaded_ = false;
}

// Leaves whoUseEffect and itemID at 0, so a kind that follows a combatant would follow slot 0;
// such kinds need the longer constructor.
Explosion::Explosion(int32_t x, int32_t y, int8_t type) : type(type), x(x), y(y) {
    loadImages();
    takeStrip();
}

Explosion::Explosion(int32_t x, int32_t y, int8_t type, int8_t whoUseEffect, int8_t itemID)
    : type(type), x(x), y(y), whoUseEffect(whoUseEffect), itemID(itemID) {
    loadImages();
    // Both heights come from the parameter y, not from the member just moved. For y = 200 the icon
    // starts at 176 and endY is 126; it climbs 1 px per update and is removed by the 51st, which
    // brings it to 125.
    if (type == ITEM_ICON_FLY) {
        this->y = y - 24;
        endY = y - 74;
    }
    takeStrip();
}

void Explosion::takeStrip() {
    // Tested ahead of the switch because the invisibility items replace the usual strip of kind 3
    // and give one to kinds 4 and 5, which otherwise have none.
    if (isInvisibilityItem(itemID) && (type == ITEM_USE_EFFECT || type == ITEM_BLINK || type == ITEM_ICON_FLY)) {
        frmImg.emplace(invisibleEff, 24, 32);
        return;
    }
    switch (type) {
        case EXPLODE_NORMAL:
        case SUICIDE: frmImg.emplace(explode, 59, 64); break;
        case TELEPORT: frmImg.emplace(teleport, 32, 32); break;
        case WATER_BUM: frmImg.emplace(waterBum, 32, 48); break;
        case ITEM_USE_EFFECT: frmImg.emplace(itemEffImg, 40, 40); break;
        case RAIN_EFFECT: frmImg.emplace(imgRain, 13, 7); break;
        case NUKE: frmImg.emplace(imgNuke, 48, 62); break;
        case ELECTRIC: frmImg.emplace(electric, 59, 64); break;
        case ELECTRIC_2: frmImg.emplace(electric2, 59, 64); break;
        case POISON: frmImg.emplace(poison_attack, 12, 12); break;
        case EXPLORE_NORMAL_2:
            // The strip belongs to Smoke, so its images must be loaded before the pointer is
            // taken.
            Smoke::loadImages();
            frmImg.emplace(Smoke::smokeNuke, 27, 27);
            break;
        case FREEZE: frmImg.emplace(freeze, 40, 40); break;
        case POSION_SMOKE: frmImg.emplace(khoidoc, 32, 32); break;
        default: break;  // 4 (other items), 5 and 12 draw no strip
    }
}

std::shared_ptr<Explosion> Explosion::create(int32_t x, int32_t y, int8_t type) {
    auto e = std::make_shared<Explosion>(x, y, type);
    // An effect created while updateAll() is walking the list is appended and gets its first
    // update in that same walk.
    GameScr::exs.add(e);
    return e;
}

std::shared_ptr<Explosion> Explosion::create(int32_t x, int32_t y, int8_t type, int8_t whoUseEffect,
                                             int8_t itemID) {
    auto e = std::make_shared<Explosion>(x, y, type, whoUseEffect, itemID);
    GameScr::exs.add(e);
    return e;
}

void Explosion::updateAll() {
    GameScr::exs.forEach([](Explosion& e) { e.update(); });
}

void Explosion::paintAll(mGraphics& g) {
    GameScr::exs.forEach([&g](Explosion& e) { e.paint(g); });
}

// With framePeriod() this sets the lifetime: the effect is removed by update number end * period +
// 1. A normal blast (5, 2) reaches frame 5 on update 10 and goes on update 11; a NUKE (3, 4) goes
// on update 13.
std::optional<int32_t> Explosion::endFrame(int8_t type) {
    switch (type) {
        case EXPLODE_NORMAL:
        case EXPLORE_NORMAL_2:
        case SUICIDE: return 5;
        case TELEPORT:
        case WATER_BUM:
        case ITEM_USE_EFFECT:
        case FREEZE:
        case POSION_SMOKE: return 4;
        case RAIN_EFFECT: return 2;
        case NUKE:
        case POISON: return 3;
        case ELECTRIC:
        case ELECTRIC_2: return 7;
        default: return std::nullopt;
    }
}

int32_t Explosion::framePeriod(int8_t type) {
    switch (type) {
        case NUKE: return 4;
        case ELECTRIC:
        case ELECTRIC_2:
        case FREEZE:
        case POSION_SMOKE: return 3;
        default: return 2;
    }
}

// Looked up afresh on each call instead of being stored, so a slot emptied in the meantime gives
// null and not a stale pointer.
CPlayer* Explosion::user() const {
    if (whoUseEffect < 0 || whoUseEffect >= int32_t(PM::p.size())) return nullptr;
    return PM::p[size_t(whoUseEffect)].get();
}

// Outside a walk the list drops its reference at once, which may destroy this object, so callers
// must not touch any member afterwards. During a walk the walker's own copy keeps it alive.
void Explosion::removeSelf() {
    removed = true;
    GameScr::exs.remove(this);
}

void Explosion::update() {
    if (removed) return;
    const std::optional<int32_t> end = endFrame(type);
    switch (type) {
        case ITEM_USE_EFFECT:
            if (CPlayer* p = user()) {
                x = p->x;
                y = p->y;
            }
            break;
        case NUKE:
        case ELECTRIC:
        case ELECTRIC_2:
        case FREEZE:
        case POSION_SMOKE:
            // The longer periods take effect from the first tick on.
            if (end && curFrame != *end) maxDelay = framePeriod(type) - 1;
            break;
        case ITEM_BLINK:
            if (CPlayer* p = user()) {
                x = p->x;
                y = p->y - 13;
                if (isInvisibilityItem(itemID)) {
                    if (!p->isInvisible) {
                        removeSelf();
                        return;
                    }
                    // Kind 4 has no end frame, so without this wrap curFrame would keep counting
                    // up.
                    if (curFrame == 4) curFrame = 0;  // the strip loops while the invisibility lasts
                } else if (itemID == 3 && !p->isRunSpeed) {
                    removeSelf();
                    return;
                }
            }
            break;
        case ITEM_ICON_FLY:
            if (CPlayer* p = user()) x = p->x;
            --y;
            if (y < endY) {
                removeSelf();
                return;
            }
            break;
        default: break;
    }
    // Must come before the advance, so that the end frame, once reached, stays until the next
    // update.
    if (end && curFrame == *end) {
        removeSelf();
        return;
    }
    if (++delay > maxDelay) {
        ++curFrame;
        delay = 0;
    }
}

void Explosion::paint(mGraphics& g) {
    if (removed) return;
    switch (type) {
        case ITEM_BLINK: {
            CPlayer* p = user();
            if (p == nullptr) return;
            if (isInvisibilityItem(itemID)) {
                refreshStrip(frmImg);
                CPlayer* me = (GameScr::myIndex >= 0 && GameScr::myIndex < int32_t(PM::p.size()))
                                  ? PM::p[size_t(GameScr::myIndex)].get()
                                  : nullptr;
                // An invisible combatant's mark is drawn only for the player himself and his team;
                // to the other side it would give the position away.
                const bool friendly = p == me || (me != nullptr && p->team == me->team);
                if (!friendly) return;
                if (frmImg) frmImg->drawFrame(curFrame, x, y - 2, mGraphics::TRANS_NONE, CENTRED, g);
                // Blinks the icon: hidden for ticks 0 to 2 of every ten, shown for 3 to 9.
                if (CCanvas::gameTick % 10 >= 3) Item::DrawItem(g, itemID, x - 8, y - 37);
            } else if (!p->isInvisible && CCanvas::gameTick % 10 >= 3) {
                Item::DrawItem(g, itemID, x - 8, y - 37);
            }
            return;
        }
        case ITEM_ICON_FLY: Item::DrawItem(g, itemID, x - 8, y); return;
        case EYE_SMOKE:
            g.setColor(0xFFFFFF);
            // Counted per paint, not per tick: 16 paints give 960, and the 17th gives 1020 and
            // ends the effect.
            wE += 60;
            if (wE >= 1001) {
                x = 0;
                wE = 0;
                removeSelf();
            }
            return;
        default: break;
    }
    refreshStrip(frmImg);
    // A kind that takeStrip() does not know has no strip and draws nothing.
    if (!frmImg) return;
    switch (type) {
        case WATER_BUM:
            frmImg->drawFrame(curFrame, x, y + 6, mGraphics::TRANS_NONE, mGraphics::HCENTER | mGraphics::BOTTOM, g);
            break;
        case RAIN_EFFECT: frmImg->drawFrame(curFrame, x, y - 5, mGraphics::TRANS_NONE, CENTRED, g); break;
        case POISON: frmImg->drawFrame(curFrame, x, y - 6, mGraphics::TRANS_NONE, CENTRED, g); break;
        case SUICIDE:
            // All nine blasts show the same frame. The offsets already contain the usual 12 px
            // lift: at (100, 200) the first lands on (100, 188), just where a single blast would.
            for (const auto& o : kSuicideOffsets)
                frmImg->drawFrame(curFrame, x + o[0], y + o[1], mGraphics::TRANS_NONE, CENTRED, g);
            break;
        default: frmImg->drawFrame(curFrame, x, y - 12, mGraphics::TRANS_NONE, CENTRED, g); break;
    }
}
