// The battle screen's head-up display (bars, angle dial, result, wind dial, free-camera overlay,
// icons, chat lines, touch buttons, item panel) and its screen-wide hit effects.

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "effect/Explosion.h"
#include "item/Item.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/FrameImage.h"
#include "model/Language.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"

namespace {

// Adds the negative of the current offset, which puts the origin at the screen's top-left corner.
// A caller that must go on in map coordinates reads getTranslateX and getTranslateY first and
// translates by them again afterwards.
void resetTranslation(mGraphics& g) {
    g.translate(-g.getTranslateX(), -g.getTranslateY());
}

}  // namespace

// Clamping comes before the division, so a value out of range can't ask for more than one frame of
// the strip. The result is rounded down: 50 gives 53 * 50 / 100 = 26 pixels, and 1 gives 0, which
// callers take as nothing to draw.
int32_t GameScr::fillWidth(int32_t percent) {
    return BAR_W * std::clamp(percent, 0, 100) / 100;
}

// The 12 is the offset at which the force bar itself is drawn, so bar and marker must move
// together. Force runs to 30 over 49 pixels: 15 gives cx + 24 + 12 = cx + 36, and 30 gives cx +
// 61.
int32_t GameScr::lastForceX(int32_t cx, int32_t lastForce) {
    return cx + lastForce * 49 / 30 + 12;
}

// The arrow circles the point (w / 2 + 2, 22) at a radius of 13 pixels. CRes::cos and CRes::sin
// return fixed-point values with 1024 as one, hence the shift by 10. The sine is subtracted
// because screen y grows downwards: angle 90 puts the arrow at y 9, above the centre.
std::pair<int32_t, int32_t> GameScr::windArrow(int32_t w, int32_t angle) {
    return {w / 2 + 2 + ((13 * CRes::cos(angle)) >> 10), 22 - ((13 * CRes::sin(angle)) >> 10)};
}

// Mirrors angles from 90 upwards, so aiming left reads like aiming right: 45 stays 45, and 120
// becomes 60.
int32_t GameScr::dialAngle(int32_t angle) {
    return angle < 90 ? angle : 180 - angle;
}

std::string GameScr::fitLine(const std::string& line, int32_t maxWidth) {
    Font& f = Font::borderFont;
    if (f.getWidth(line) <= maxWidth) return line;
    // Widths add up glyph by glyph, so one pass finds the longest prefix that fits with ".."
    // (at least one character is always kept).
    const int64_t dots = f.getWidth("..");
    const std::string_view text(line);
    int64_t width = 0;
    size_t keep = 0;
    // Steps by whole code points, as decodeCodePoint moves pos past one character. The cut
    // therefore can't fall inside a multi-byte letter, which a byte-wise loop would allow for
    // accented text.
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        codec::decodeCodePoint(line, pos);
        width += f.getWidth(text.substr(start, pos - start));
        // Room for the dots is counted at each step. With glyphs 10 wide, dots 6 wide and a limit
        // of 50, four glyphs need 46 and fit, the fifth needs 56 and ends the loop with keep still
        // after the fourth.
        if (keep != 0 && width + dots > maxWidth) break;
        keep = pos;
    }
    return line.substr(0, keep) + "..";
}

// ---- Bars and dials -----------------------------------------------------------------------------------

void GameScr::onDrawPowerBar(mGraphics& g, int32_t cx, int32_t y, int32_t force, int32_t lastForce,
                             int32_t movePoint) {
    if (!s_frBar) return;
    // Draws the left part of one strip frame. Frames are stacked vertically, so frame 2 starts 2 *
    // BAR_H = 24 pixels down. A zero width is skipped before the draw call.
    auto fill = [&](int32_t frame, int32_t percent, int32_t x, int32_t fy) {
        const int32_t fw = fillWidth(percent);
        if (fw <= 0 || !s_frBar->imgFrame) return;
        g.drawRegion(s_frBar->imgFrame, 0, frame * BAR_H, fw, BAR_H, mGraphics::TRANS_NONE, x, fy, 0, false);
    };
    // The odd frames are drawn whole as the empty bars, and the even ones are then cropped to the
    // value and laid over them. Drawn the other way round, the empty bars would cover the fills.
    s_frBar->drawFrame(1, cx - 64, y + 5, mGraphics::TRANS_ROT180, 0, g);
    s_frBar->drawFrame(3, cx + 12, y + 5, mGraphics::TRANS_ROT180, 0, g);
    // movePoint counts steps already spent, so the bar shows the remainder of 60: 15 spent gives
    // 75 percent, 39 pixels. More than 60 turns negative and is clamped to an empty bar by
    // fillWidth.
    fill(0, (60 - movePoint) * 100 / 60, cx - 64, y + 5);
    fill(2, force * 100 / 30, cx + 12, y + 5);
    s_frBar->drawFrame(5, cx - 63, y - 7, mGraphics::TRANS_ROT180, 0, g);
    const auto me = PM::getMyPlayer();
    // angryX is used directly as a percentage. Without an own player the bar stays empty.
    fill(4, me ? me->angryX : 0, cx - 64, y - 7);
    if (lastForce >= 1) {
        g.setColor(0xFB7F7F);
        const int32_t lx = lastForceX(cx, lastForce);
        g.drawLine(lx, y + 7, lx, y + 14, false);
    }
}

void GameScr::onDrawSecondPowerBar(mGraphics& g, int32_t cx, int32_t y, int32_t force, int32_t lastForce,
                                   int32_t) {
    // This variant shows just the force bar, 3 pixels lower than in onDrawPowerBar, and its marker
    // line is shifted by the same 3 pixels. The movement value is accepted but not used.
    if (!s_frBar || Camera::mode == Camera::FREE_MODE) return;
    s_frBar->drawFrame(3, cx + 12, y + 8, mGraphics::TRANS_NONE, 0, g);
    const int32_t fw = fillWidth(force * 100 / 30);
    if (fw > 0 && s_frBar->imgFrame)
        g.drawRegion(s_frBar->imgFrame, 0, 2 * BAR_H, fw, BAR_H, mGraphics::TRANS_NONE, cx + 12, y + 8, 0,
                     false);
    if (lastForce >= 1) {
        g.setColor(0xFB7F7F);
        const int32_t lx = lastForceX(cx, lastForce);
        g.drawLine(lx, y + 10, lx, y + 17, false);
    }
}

void GameScr::onDrawAngleBar(mGraphics& g, int32_t cx, int32_t y, int32_t angle) {
    if (Camera::mode == Camera::FREE_MODE) return;
    // Image and number are placed through the translation the caller has set, so cx and y must be
    // in that same coordinate system.
    g.drawImage(s_imgAngle, cx, y + 2, mGraphics::TOP | mGraphics::HCENTER, false);
    Font::smallFontYellow.drawString(g, std::to_string(dialAngle(angle)), cx, y + 4, Font::CENTER);
}

void GameScr::drawSCORE(mGraphics& g) {
    // An empty caption means the battle is still running. The money line has its own y, which
    // starts at -100, above the screen, so the caption can stand alone until moneyY is changed.
    if (res.empty()) return;
    Font::bigFont.drawString(g, res, CScreen::w / 2, 80, Font::CENTER);
    Font::borderFont.drawString(g, Language::money() + ": " + std::to_string(moneyBonus) + Language::xu(),
                                CScreen::w / 2, moneyY, Font::CENTER);
}

void GameScr::drawWind(mGraphics& g) {
    if (Camera::mode == Camera::FREE_MODE) return;
    // The dial is fixed to the screen while the view scrolls, so the map translation is saved here
    // and put back at the end for whatever is drawn next.
    const int32_t tx = g.getTranslateX(), ty = g.getTranslateY();
    resetTranslation(g);
    const int32_t w = CScreen::w;
    const int32_t centre = mGraphics::HCENTER | mGraphics::VCENTER;
    g.drawImage(wind1, w / 2, 22, centre, false);
    g.drawImage(wind2, w / 2, 22, centre, false);
    // With no wind a direction has no meaning, so the arrow is left out. The strength is written
    // after the images, otherwise they would cover it.
    if (windPower != 0) {
        const auto [ax, ay] = windArrow(w, windAngle);
        g.drawImage(wind3, ax, ay, centre, false);
    }
    Font::borderFont.drawString(g, std::to_string(windPower), w / 2, 15, Font::CENTER);
    Font::borderFont.drawString(g, Language::windAngle() + ": " + std::to_string(windAngle), w / 2, 45,
                                Font::CENTER);
    g.translate(tx, ty);
}

void GameScr::drawWhenFreeCam(mGraphics& g) {
    const int32_t tx = g.getTranslateX(), ty = g.getTranslateY();
    resetTranslation(g);
    const int32_t w = CScreen::w, h = CScreen::h;
    Font::borderFont.drawString(g, Language::cameraMode(), CCanvas::hw, CCanvas::hh - 15, Font::CENTER);
    // The offset is 0 for five ticks and 2 for the next five. It is added at the left and top and
    // subtracted at the right and bottom, so the four arrows pulse inwards together.
    const int32_t d = CCanvas::gameTick % 10 >= 5 ? 2 : 0;
    const int32_t aw = mImage::widthOf(imgArrow), ah = mImage::heightOf(imgArrow);
    // Without a usable image size the arrows are skipped and the caption alone is shown. One image
    // serves the four directions by mirroring and rotation.
    if (aw > 0 && ah > 0) {
        g.drawRegion(imgArrow, 0, 0, aw, ah, mGraphics::TRANS_NONE, d, CCanvas::hh,
                     mGraphics::LEFT | mGraphics::VCENTER, false);
        g.drawRegion(imgArrow, 0, 0, aw, ah, mGraphics::TRANS_MIRROR, w - d, CCanvas::hh,
                     mGraphics::RIGHT | mGraphics::VCENTER, false);
        g.drawRegion(imgArrow, 0, 0, aw, ah, mGraphics::TRANS_ROT90, CCanvas::hw, d + 25,
                     mGraphics::TOP | mGraphics::HCENTER, false);
        g.drawRegion(imgArrow, 0, 0, aw, ah, mGraphics::TRANS_ROT270, CCanvas::hw, h - 30 - d,
                     mGraphics::BOTTOM | mGraphics::HCENTER, false);
    }
    g.translate(tx, ty);
}

void GameScr::drawMenuCameraIcon(mGraphics& g) {
    const bool free = Camera::mode == Camera::FREE_MODE;
    // True in ticks 6 to 9 of each ten, so in the free camera mode the icon shows for four ticks
    // and is hidden for six.
    const bool blinkOn = CCanvas::gameTick % 10 >= 6;
    const int32_t w = CScreen::w, h = CScreen::h;
    if (!CCanvas::isTouch) {
        // The map translation stays in force on this path, so the camera position is added to land
        // in the bottom-right corner of the view.
        if (!free || blinkOn) g.drawImage(CRes::imgCam, Camera::x + w - 20, Camera::y + h - 18, 0, false);
        return;
    }
    const int32_t tx = g.getTranslateX(), ty = g.getTranslateY();
    resetTranslation(g);
    // countdownSpot repeats this height and the right margin of 5 to place the countdown below the
    // camera icon. A change here has to be made there too.
    const int32_t top = mImage::heightOf(CRes::imgMenu) + 5;
    const int32_t camX = w - mImage::widthOf(CRes::imgCam) - 5;
    if (!free) {
        g.drawImage(CRes::imgMenu, 20, top, 0, false);
        g.drawImage(PrepareScr::iconChat, 70, top, 0, false);
        g.drawImage(CRes::imgCam, camX, top, 0, false);
    } else if (blinkOn) {
        g.drawImage(CRes::imgCam, camX, top, 0, false);
    }
    g.translate(tx, ty);
}

// ---- Turn countdown and the current player's name ------------------------------------------------------

// On a touch device the camera button holds the top-right corner, where the countdown and the name
// were meant to stand: they would be drawn under it (the countdown hidden whenever the button shows,
// the name cut at the screen's edge). Both go just below the button, the countdown centred under it
// and the name under the countdown, kept inside the screen. Without touch the button sits at the
// bottom and the corner is theirs.
std::pair<int32_t, int32_t> GameScr::countdownSpot() {
    const int32_t w = CScreen::w;
    if (!CCanvas::isTouch) return {w - 16, 2};
    const int32_t camW = mImage::widthOf(CRes::imgCam), camH = mImage::heightOf(CRes::imgCam);
    // With a screen 480 wide, a camera icon of 30 by 24 and a menu icon 20 high, this gives x =
    // 480 - 5 - 15 = 460 and y = 20 + 5 + 24 + 2 = 51.
    return {w - 5 - camW / 2, mImage::heightOf(CRes::imgMenu) + 5 + camH + 2};
}

void GameScr::drawCurrentName(mGraphics& g) {
    const auto cur = PM::getCurPlayer();
    // Bosses and players without a name get no label, and there may be no current player at all.
    if (!cur || cur->name.empty() || dynamic_cast<const Boss*>(cur.get()) != nullptr) return;
    Font& f = cur->team ? Font::smallFontRed : Font::smallFontYellow;
    // Converted before measuring, because capitals have other widths than the name as stored.
    const std::string name = codec::upperCase(cur->name);
    const int32_t w = CScreen::w;
    const int32_t y = CCanvas::isTouch ? countdownSpot().second + Font::bigFont.getHeight() + 2 : 22;
    // Centred under the countdown, or right-aligned 3 pixels from the edge when that would cut it.
    const int32_t half = f.getWidth(name) / 2;
    // The smaller x wins. On a 480 wide screen with the countdown at 460, a name 80 wide is
    // centred at 480 - 3 - 40 = 437 and so ends at 477.
    f.drawString(g, name, std::min(countdownSpot().first, w - 3 - half), y, Font::CENTER);
}

void GameScr::paintChatLines(mGraphics& g) {
    std::lock_guard<std::mutex> lock(chatLinesLock_);
    const int64_t t = now();
    // chatLines and chatLineUntil are parallel lists, so both lose their front together. The loop
    // stops at the first line that has not expired, which relies on the end times being in
    // ascending order.
    while (!chatLineUntil.empty() && chatLineUntil.front() <= t) {
        chatLines.erase(chatLines.begin());
        chatLineUntil.erase(chatLineUntil.begin());
    }
    // Leaves before touching the translation. Once lines are drawn the origin stays at the screen
    // corner, so a caller that goes on in map coordinates has to set its own again.
    if (chatLines.empty()) return;
    resetTranslation(g);
    const int32_t y0 = CCanvas::isTouch ? 66 : 42;
    // A line is fitted once, when it is first shown at this width, not on every frame.
    const int32_t maxWidth = CScreen::w - 10;
    // The cache goes by position. When the oldest line expires the others move up one place, and
    // the comparison of the source text below then has them fitted again.
    chatLineFit_.resize(chatLines.size());
    for (size_t i = 0; i < chatLines.size(); ++i) {
        FittedLine& fit = chatLineFit_[i];
        if (fit.width != maxWidth || fit.source != chatLines[i])
            fit = {chatLines[i], maxWidth, fitLine(chatLines[i], maxWidth)};
        Font::borderFont.drawString(g, fit.shown, 5, y0 + 14 * static_cast<int32_t>(i), Font::LEFT);
    }
}

// ---- Touch buttons and the item panel ----------------------------------------------------------------

void GameScr::paintTouch(mGraphics& g) {
    const int32_t w = CScreen::w, h = CCanvas::hieght;
    // These positions are also what the touch boxes test, so they are refreshed on each draw. xL,
    // yL, xR and yR are button centres, while xF and yF are the fire button's top-left corner,
    // which is why the anchors below differ.
    xL = 35;
    xR = 140;
    yL = yR = h - mImage::heightOf(phai) - 10;
    const int32_t W = mImage::widthOf(crossHair2), H = mImage::heightOf(crossHair2);
    // One and a half button widths from the right edge: a button 40 wide starts at w - 60 and
    // leaves a margin of 20.
    xF = w - (W + W / 2);
    yF = h - (H + H / 2);
    const int32_t centre = mGraphics::HCENTER | mGraphics::VCENTER;
    // A held button is drawn 2 pixels down and to the right. The stored position doesn't change,
    // so its touch box stays where it was.
    g.drawImage(crossHair2, xF + (isPressXF ? 2 : 0), yF + (isPressXF ? 2 : 0), 0, false);
    g.drawImage(trai, xL + (isPressXL ? 2 : 0), yL + (isPressXL ? 2 : 0), centre, false);
    g.drawImage(phai, xR + (isPressXR ? 2 : 0), yR + (isPressXR ? 2 : 0), centre, false);
}

void GameScr::paintItemPanel(mGraphics& g) {
    if (CCanvas::isTouch) {
        const int32_t tx = g.getTranslateX(), ty = g.getTranslateY();
        resetTranslation(g);
        CScreen::paintBorderRect(g, CCanvas::hh - 65, 4, 130, Language::chonItem());
        // selectedItemPanelRealeased finds the slot from a grid that begins 13 pixels left of and
        // above this point, so the two must be moved together.
        onDrawItem(g, CCanvas::hw - 67, CCanvas::hh - 20);
        g.drawImage(CRes::imgMenu, 25, 5, 0, false);
        g.translate(tx, ty);
    } else {
        onDrawItem(g, Camera::x + CCanvas::hw - 27, Camera::y + CCanvas::hh);
    }
}

void GameScr::onDrawItem(mGraphics& g, int32_t x, int32_t y) {
    const int32_t w = CScreen::w, h = CScreen::h;
    if (!CCanvas::isTouch) {
        g.setColor(0xFFDB49);
        g.fillRect(Camera::x, y - 1, w, 36, false);
    }
    const auto me = PM::getMyPlayer();
    if (me) {
        // Counts are passed only in level 7, where uses are limited. An empty list stands for no
        // counts in the other levels.
        const std::vector<int8_t> counts =
            PrepareScr::currLevel == 7 ? std::vector<int8_t>(num.begin(), num.end()) : std::vector<int8_t>();
        Item::DrawSetItem(g, me->item, curItemSelec, x, y, CCanvas::isTouch, counts);
    }
    // The labels go with the panel: on a touch device it is drawn in screen coordinates, elsewhere
    // over the view in map coordinates.
    const int32_t ox = CCanvas::isTouch ? 0 : Camera::x, oy = CCanvas::isTouch ? 0 : Camera::y;
    const int32_t ly = oy + h - Font::normalFont.getHeight() - 4;
    Font::borderFont.drawString(g, Language::use(), ox + 5, ly, Font::LEFT);
    Font::borderFont.drawString(g, Language::close(), ox + w - 5, ly, Font::RIGHT);
}

// ---- Screen-wide hit effects ---------------------------------------------------------------------------

void GameScr::paintHitEffects(mGraphics& g) {
    const int32_t w = CScreen::w;
    if (whiteEffect) {
        g.setColor(0xFFFFFF);
        // wE stays twice xE, as they grow by 60 and 30, which keeps the disc centred on the same
        // point while it spreads.
        g.fillArc(Camera::x + w / 2 - xE, Camera::y + w / 2 - xE, wE, wE, 0, 360, false);
        xE += 30;
        wE += 60;
        // On a 480 wide screen the limit is 580, passed on the 20th frame when xE reaches 600. The
        // explosions around the impact are created only then, and both sizes return to zero so
        // that the next flash starts small.
        if (xE > w + 100) {
            xE = wE = 0;
            const auto [px, py] = getPointAround(xNuke, yNuke, 7);
            for (size_t i = 0; i < px.size(); ++i) Explosion::create(px[i], py[i], Explosion::NUKE);
            whiteEffect = false;
        }
    }
    // Creates an explosion at a random offset on every second frame until the counter reaches
    // `end`. An end of 10 gives five explosions, at 2, 4, 6, 8 and 10. The counter tE is shared by
    // the four effects below, so the exact comparison with `end` relies on one of them running at
    // a time.
    auto burst = [this](bool& on, int32_t x, int32_t y, int32_t spread, int8_t kind, int32_t end) {
        if (!on) return;
        ++tE;
        if (tE % 2 == 0)
            Explosion::create(x + CRes::random(-spread, spread), y + CRes::random(-spread, spread), kind);
        if (tE == end) {
            tE = 0;
            on = false;
        }
    };
    burst(electricEffect, xElectric, yElectric, 20, Explosion::ELECTRIC, 10);
    burst(freezeEffect, xFreeze, yFreeze, 50, Explosion::FREEZE, 30);
    burst(suicideEffect, xSuicide, ySuicide, 50, Explosion::EXPLODE_NORMAL, 60);
    burst(poisonEffect, xPoison, yPoison, 50, Explosion::POSION_SMOKE, 60);
}
