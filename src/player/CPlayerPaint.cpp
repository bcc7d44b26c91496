// Drawing of a combatant on the battle field (body in its outfit, rage flame, clan icon, health
// bar, name, floating texts, aiming cross) and of a character outside battles.

#include <string>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "Equipment/PlayerEquip.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "effect/Explosion.h"
#include "effect/Smoke.h"
#include "map/Background.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/KeGoc.h"
#include "model/FrameImage.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "vipfx/VipFx.h"

// These counters are shared by all characters and advance when one is drawn, so two robots drawn
// in the same frame bob twice as fast as one.
int32_t CPlayer::tB = 0;
int32_t CPlayer::deltaY = 0;
int32_t CPlayer::deltaX = 0;
int32_t CPlayer::tBalloon = 0;
int32_t CPlayer::deltaBalloon = 0;
bool CPlayer::isMirror = false;
bool CPlayer::closeMirror = false;
int32_t CPlayer::tCl = 0;

namespace {

constexpr int32_t HC_BOTTOM = mGraphics::HCENTER | mGraphics::BOTTOM;
constexpr int32_t HC_VCENTER = mGraphics::HCENTER | mGraphics::VCENTER;

bool isBoss(const CPlayer& p) {
    return dynamic_cast<const Boss*>(&p) != nullptr;
}

bool onBossLevel() {
    return PrepareScr::currLevel == 7;
}

// One floating text: rises a pixel per drawn frame from its start height and ends at `end`.
void floatText(mGraphics& g, Font& font, const std::string& text, int32_t x, int32_t y, int32_t& dy, bool& shown,
               std::string& textSlot, int32_t end) {
    // The callers pass the same string as text and textSlot, so it has to be drawn before it is
    // cleared. A health text starts at 25 and ends at 51, which makes 26 draws.
    if (!shown) return;
    font.drawString(g, text, x, y - dy, Font::CENTER);
    if (++dy >= end) {
        shown = false;
        textSlot.clear();
    }
}

// The robot poses' one-pixel bob, advanced once per draw: ten draws a period.
void bob() {
    // Draws that bring the counter to 5 through 9 use an offset of 1, and those at 0 through 4 use
    // 0.
    if (++CPlayer::tB >= 10) CPlayer::tB = 0;
    if (CPlayer::tB == 5) CPlayer::deltaY = 1;
    if (CPlayer::tB == 0) CPlayer::deltaY = 0;
}

}  // namespace

void CPlayer::paint(mGraphics& g) {
    if (!isPaint) return;
    // The effects advance before the tests below, so they also run for a dead combatant on the
    // boss level and for a hidden enemy.
    VipFx::step(*this, x, y, !isFly && !isJump);
    if (onBossLevel() && (state == PSTATE_DIE || hp <= 0)) return;
    const auto me = PM::getMyPlayer();
    // Invisibility hides a combatant from the other team while GameScr::res is empty. If the local
    // player cannot be found, an invisible combatant counts as an enemy and stays hidden.
    const bool hiddenEnemy = GameScr::res.empty() && isInvisible && index != GameScr::myIndex &&
                             (!me || me->team != team);
    if (!hiddenEnemy) {
        paintPlayer(g);
        painthp(g);
        paintName(g);
    }
    // The floating texts are drawn even for a hidden enemy. They rise and end by being drawn, so
    // skipping them would freeze them until the enemy reappears.
    painthpChange(g);
    paintExpChange(g);
    paintCup(g);
    if (index == GameScr::myIndex && PM::isYourTurn()) {
        if (state != PSTATE_HURT) paintCrosshair(g);
        KeGoc::paint(g, *this);
    }
}

void CPlayer::paintPlayer(mGraphics& g) {
    if (gun >= 0 && gun <= 10 && state != PSTATE_DIE && isAngry && Smoke::lua) {
        // Each of the four flame frames, 47 high, lasts two draws, so the cycle takes eight. It is
        // drawn before the body and therefore lies behind it.
        if (++ta >= 2) {
            ta = 0;
            if (++fa >= 4) fa = 0;
        }
        g.drawRegion(Smoke::lua, 0, 47 * fa, 41, 47, 0, x, y, HC_BOTTOM, false);
    }
    switch (gun) {
        case 15: case 16: case 17: case 19: case 21: case 22: case 23: case 24:
            // Leaving here also skips the clan icon, the mirror countdown and the poison puffs
            // further down.
            return;
        default:
            break;
    }
    const int32_t facing = state == PSTATE_HURT ? hurtLook : look;
    if (onBossLevel() && hp <= 0) return;
    if (equip) {
        equip->paint(g, facing, curFrame, x, y);
    } else if (pFrameImg) {
        pFrameImg->drawFrame(curFrame, x, y, facing, HC_BOTTOM, g);
    }
    if (clanIcon && GameScr::iconOnOf) g.drawImage(clanIcon, x, y - 47, HC_BOTTOM, false);
    // The mirror ends ten draws after closeMirror was set, and the counter is cleared for the next
    // time.
    if (closeMirror && ++tCl >= 10) {
        tCl = 0;
        isMirror = false;
        closeMirror = false;
    }
    if (isPoison && CCanvas::gameTick % 5 == 0)
        Explosion::create(CRes::random(x - 10, x + 10), CRes::random(y - 20, y + 2), Explosion::POISON);
}

void CPlayer::painthp(mGraphics& g) {
    if (!GameScr::res.empty() || state == PSTATE_DIE || hp <= 0 || gun == GUN_BIG_ROBOT) return;
    const int32_t h = gun == GUN_PINGPONG ? 46 : 40;
    // The bar's top lies at y - 35, or at y - 41 for GUN_PINGPONG.
    const int32_t top = y + 5 - h;
    g.setColor(0xFFFFFF);
    g.fillRect(x - 15, top, 25, 4, false);
    // The width comes from the server through updateHP and is cut to the frame's 25. From 17 up it
    // is green, from 9 to 16 orange, and below that red.
    if (hpRectW >= 26) hpRectW = 25;
    g.setColor(hpRectW >= 17 ? 0x00FF00 : hpRectW >= 9 ? 0xFF8040 : 0xFF0000);
    g.fillRect(x - 15, top, hpRectW, 4, false);
    g.setColor(0x000000);
    g.drawRect(x - 15, top, 25, 4, false);
    paintHpText(g, x - 3, top);
}

void CPlayer::paintHpText(mGraphics& g, int32_t px, int32_t py) {
    if (state == PSTATE_DIE || hp <= 0) return;
    // A boss shows its health number regardless of the setting; others follow KeGoc::hpTextOn.
    if (!isBoss(*this) && !KeGoc::hpTextOn()) return;
    Font::borderFont.drawString(g, KeGoc::hpString(hp, maxhp), px, py - 26, Font::CENTER);
}

void CPlayer::paintName(mGraphics& g) {
    if (isBoss(*this)) return;
    const bool turnBlink = PM::curP == index;
    // The combatant whose turn it is has a blinking name, drawn in ticks 6 to 9 of each ten. The
    // call below stands outside this test and does not blink.
    if (!turnBlink || CCanvas::gameTick % 10 >= 6) {
        Font& font = team ? Font::smallFontRed : Font::smallFontYellow;
        font.drawString(g, codec::upperCase(name), x, y - 44, Font::CENTER);
    }
    PrepareScr::paintQuanHam(nQuanHam, x, y - (gun == GUN_PINGPONG ? 35 : 27), HC_VCENTER, g);
}

void CPlayer::painthpChange(mGraphics& g) {
    floatText(g, Font::bigFont, hpText, x, y, dyhp, hpChangeVisible, hpText, 51);
}

void CPlayer::paintExpChange(mGraphics& g) {
    floatText(g, Font::borderFont, expText, x, y, dyExp, addExp, expText, 201);
}

void CPlayer::paintCup(mGraphics& g) {
    // The icon uses dyCup before floatText raises it, so icon and text move together. The test
    // keeps the icon from outliving its text.
    if (!addCup) return;
    if (CScreen::cup) g.drawImage(CScreen::cup, x + 20, y - dyCup + 10, HC_VCENTER, false);
    floatText(g, Font::borderFont, cupText, x, y, dyCup, addCup, cupText, 201);
}

void CPlayer::paintCrosshair(mGraphics& g) {
    if (isBoss(*this) || !crosshair) return;
    g.drawImage(crosshair, x + dx, y - 11 - dy, HC_VCENTER, false);
}

void CPlayer::paintSimplePlayer(int32_t kind, int32_t frame, int32_t px, int32_t py, int32_t look,
                                const std::shared_ptr<PlayerEquip>& equip, mGraphics& g) {
    // The height of one frame in the kind's sheet, used at the end to find the row: kind 3 at
    // frame 2 starts at 64. Kind 14 always shows its first row.
    int32_t fh = 24;
    if (kind == 3 || kind == 7) fh = 32;
    if (kind == 12) fh = 28;
    if (kind == 10) fh = 22;
    if (kind == 14) {
        fh = 30;
        frame = 0;
    }
    switch (kind) {
        case GUN_BUG_ROBOT:
            // The body and gun take the offset while the legs do not, so the robot sways on feet
            // that stand still.
            bob();
            g.drawRegion(bugbody, 0, 0, 42, 30, mGraphics::TRANS_MIRROR, px + 4, py + deltaY - 10, HC_BOTTOM, false);
            g.drawRegion(bugleg, 0, 0, 44, 25, mGraphics::TRANS_MIRROR, px, py, HC_BOTTOM, false);
            g.drawRegion(buggun, 0, 15, 15, 15, 0, px - 15, py + deltaY - 15, HC_BOTTOM, false);
            return;
        case GUN_BIG_ROBOT:
            bob();
            deltaX = -20;
            g.drawImage(robotLeg, px, py, HC_BOTTOM, false);
            // One arm is drawn before the body and the other after it, which puts one behind and
            // one in front.
            g.drawRegion(robotArm, 0, 0, 35, 40, 0, px - 20, py + deltaY - 22, HC_VCENTER, false);
            g.drawImage(robotBody, px - 1, py + deltaY - 10, HC_BOTTOM, false);
            g.drawRegion(robotArm, 0, 0, 35, 40, 0, px, py + deltaY - 20, HC_VCENTER, false);
            return;
        case GUN_UFO:
            g.drawRegion(imgUFO, 0, 0, 51, 46, 0, px, py, HC_BOTTOM, false);
            g.drawRegion(imgUFOFire, 0, CCanvas::gameTick % 3 == 0 ? 0 : 11, 16, 11, 0, px, py - 5,
                         mGraphics::HCENTER | mGraphics::TOP, false);
            return;
        case GUN_BOSS_KHICAU:
            // The balloon's cycle is 20 draws: one pixel higher for counts 0 to 10, then back down
            // for 11 to 19.
            if (++tBalloon > 19) tBalloon = 0;
            deltaBalloon = tBalloon < 11 ? -1 : 0;
            g.drawImage(Background::balloon, px, py + deltaBalloon, HC_BOTTOM, false);
            return;
        case GUN_BOSS_SPIDER:
            g.drawRegion(spider, 0, 0, 41, 22, mGraphics::TRANS_MIRROR_ROT180, px + 1, py, HC_BOTTOM, false);
            g.drawRegion(spider, 0, 0, 41, 22, 0, px, py - 22, HC_BOTTOM, false);
            return;
        case GHOST:
        case GHOST_2:
            g.drawRegion(kind == GHOST ? ghost : ghost2, 0, 0, 35, 32, 0, px, py, HC_BOTTOM, false);
            return;
        default:
            break;
    }
    // An outfit without a glass piece is not used; the character then comes from the kind's plain
    // sheet.
    if (equip && equip->glassOf() >= 0) {
        equip->paint(g, look, frame, px, py);
        return;
    }
    // A kind without a loaded sheet draws nothing.
    if (kind < 0 || static_cast<size_t>(kind) >= pImg.size()) return;
    const auto& sheet = pImg[static_cast<size_t>(kind)];
    if (!sheet || !sheet->image) return;
    g.drawRegion(sheet, 0, frame * fh, sheet->image->getWidth(), fh, look, px, py, HC_BOTTOM, false);
}
