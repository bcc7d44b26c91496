/*
 * Turns taps and key presses into changes of six settings and draws their current values.
 * initClass loads what the whole class shares once, and show copies the stored records into the
 * working values, so the rows match the records only after show has run. onPointerReleased and
 * keypadNav both end in change, which acts on the row in `selected` and passes the new value on to
 * the record store or to the class that owns the setting. paint reads the working values afresh,
 * so a change needs no further call to appear.
 */
#include "screen/ConfigScr.h"

#include <algorithm>
#include <exception>

#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "CLib/mSound.h"
#include "app/GameMidlet.h"
#include "coreLG/CCanvas.h"
#include "effect/Cloud.h"
#include "map/CMap.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/GameSpeed.h"
#include "model/IAction.h"
#include "model/KeGoc.h"
#include "model/Language.h"
#include "network/Command.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"

int32_t ConfigScr::vibrate = 0;
std::vector<std::string> ConfigScr::graphicText;
std::array<std::shared_ptr<mImage>, 2> ConfigScr::imgTick;
bool ConfigScr::classReady_ = false;

void ConfigScr::initClass() {
    if (classReady_) return;
    // Set before the work, so a failed load is not repeated by the next constructor or graphicName
    // call; only reset allows another run.
    classReady_ = true;
    try {
        imgTick = {mImage::createImage("/tick0.png"), mImage::createImage("/tick1.png")};
        vibrate = CRes::loadRMSInt(VIBRATE_RECORD);
        // -1 stands for a record that does not exist yet: the strongest step, 10, becomes the
        // setting and is stored, so show finds a value from 0 to 10.
        if (vibrate == -1) {
            vibrate = 10;
            CRes::saveRMSInt(VIBRATE_RECORD, 10);
        }
        const int32_t sound = CRes::loadRMSInt(SOUND_RECORD);
        if (sound != -1) {
            // The record holds a percentage and the sound layer takes a fraction: 70 becomes 0.7.
            mSound::volumeSound = static_cast<float>(sound) / 100.0f;
        } else {
            CRes::saveRMSInt(SOUND_RECORD, 100);
            mSound::volumeSound = 1.0f;
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("ConfigScr: ") + e.what());
    }
    // Outside the try block, so the quality names are filled even when an image or a record
    // failed.
    graphicText = Language::quality();
}

void ConfigScr::reset() {
    classReady_ = false;
    vibrate = 0;
    graphicText.clear();
    imgTick = {};
}

std::string ConfigScr::graphicName(int32_t level) {
    initClass();
    if (level < 0 || static_cast<size_t>(level) >= graphicText.size()) return "";
    return graphicText[static_cast<size_t>(level)];
}

int32_t ConfigScr::top() {
    // The rows start 105 pixels above hh, but not higher than 28, which leaves room for the title:
    // hh = 200 gives 95, hh = 120 gives 28 instead of 15.
    return std::max(28, CCanvas::hh - 105);
}

ConfigScr::ConfigScr() {
    initClass();
    curDrawRGBType = CMap::isDrawRGB;
    center = std::make_shared<Command>("OK", IAction::of([] {
                                           if (CCanvas::menuScr) CCanvas::menuScr->show();
                                       }));
    nameCScreen = "ConfigScr screen!";
}

void ConfigScr::show() {
    // Percent to steps by whole division, so 75 shows as 7 filled steps.
    level[0] = CRes::loadRMSInt(SOUND_RECORD) / 10;
    level[1] = CRes::loadRMSInt(VIBRATE_RECORD);
    if (GameScr::curGRAPHIC_LEVEL == -1) GameScr::curGRAPHIC_LEVEL = 1;
    // The record is inverted: 0 means the terrain is drawn from its pixels, and any other value,
    // -1 included, means it is not. saveGraphicAndDrawRGB_RMS writes it the same way round.
    curDrawRGBType = CRes::loadRMSInt(DRAW_RGB_RECORD) == 0;
    if (selected < 0 || selected >= ROWS) selected = 0;
    CScreen::show();
}

void ConfigScr::update() {
    CScreen::update();
    Cloud::updateCloud();
}

void ConfigScr::paint(mGraphics& g) {
    const int32_t w = CCanvas::width;
    const int32_t h = CCanvas::hieght;
    const int32_t hw = CCanvas::hw;
    const int32_t t = top();
    g.setClip(0, 0, w, h);
    paintDefaultBg(g);
    Cloud::paintCloud(g);
    for (int32_t x = 0; x <= w; x += 32) g.drawImage(PrepareScr::imgBack, x, h - 62, 0, false);
    Font::bigFont.drawString(g, Language::option(), CScreen::w / 2, 5, Font::CENTER);
    // The marks blink: they are drawn in 7 of every 10 ticks.
    if (CCanvas::gameTick % 10 > 2) {
        // The selection marks: arrows pointing in at the selected row from both sides (the font's
        // "$" and "#" would show as the characters themselves).
        const int32_t y = t + 14 + ROW_H * selected;
        paintMarker(g, hw - 65, y, true);
        paintMarker(g, hw + 53, y, false);
    }
    const std::string labels[ROWS] = {
        Language::amthanh() + ":",    Language::vibrate() + ":",        Language::imageQuality() + ":",
        Language::graphicQuality() + ":", "Tốc độ trận:", "Vẽ căn góc (như bản mav):",
    };
    for (int32_t r = 0; r < ROWS; ++r) {
        const int32_t y = t + ROW_H * r;
        Font::borderFont.drawString(g, labels[r], hw - 50, y, Font::LEFT);
        if (r <= 1) {
            // Step k is filled while k is below the level: level 3 fills steps 0, 1 and 2 and
            // leaves the other seven empty.
            for (int32_t k = 0; k < 10; ++k)
                g.drawImage(imgTick[k < level[static_cast<size_t>(r)] ? 0 : 1], hw - 50 + 10 * k, y + 16, 0, false);
            continue;
        }
        Font::normalFont.drawString(g, valueText(r), hw, y + 15, Font::CENTER);
    }
    // Six rows of 33 pixels end at t + 198, so the label follows 6 pixels below; on a low screen
    // it moves up to stay 16 pixels above the command bar.
    Font::borderFont.drawString(g, GameMidlet::BUILD_LABEL, hw,
                                std::min(h - CScreen::cmdH - 16, t + 204), Font::CENTER);
    CScreen::paint(g);
}

void ConfigScr::paintMarker(mGraphics& g, int32_t x, int32_t y, bool pointsRight) {
    // A triangle 6 pixels wide and 11 high in the focus colour, outlined in dark ink.
    constexpr int32_t kW = 6, kH = 11;
    // The first pass draws each column one pixel larger on all sides in ink, the second covers its
    // middle with the focus colour. Swapping the passes would hide the fill.
    for (int32_t pass = 0; pass < 2; ++pass) {
        g.setColor(pass == 0 ? MARKER_INK : CRes::COLOR_FOCUS_MENU);
        const int32_t grow = pass == 0 ? 1 : 0;
        for (int32_t i = 0; i < kW; ++i) {
            const int32_t column = pointsRight ? x + 1 + i : x + kW - i;
            // Half heights run 5, 4, 3, 2, 1, 0, giving columns of 11, 9, 7, 5, 3 and 1 pixels
            // from the base to the tip.
            const int32_t half = (kH - 1) / 2 - i;
            g.fillRect(column - grow, y + 2 + (kH - 1) / 2 - half - grow, 1 + 2 * grow, 2 * half + 1 + 2 * grow, false);
        }
    }
}

std::string ConfigScr::valueText(int32_t row) const {
    switch (row) {
        case 2: return graphicName(GameScr::curGRAPHIC_LEVEL);
        case 3: return curDrawRGBType ? Language::macdinh() : Language::khac();
        case ROW_SPEED: return "x" + GameSpeed::text() + (GameSpeed::get() == 10 ? " (thường)" : "");
        case ROW_AIM: return KeGoc::isOn() ? "Bật" : "Tắt";
        default: return "";
    }
}

void ConfigScr::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void ConfigScr::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerDragged(x, y, pointer);
}

void ConfigScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerReleased(x, y, pointer);
    const int32_t t = top();
    if (y >= CCanvas::hieght - CScreen::cmdH || y < t - 4) return;
    const int32_t r = y - t;
    // A row's touch area starts 4 pixels above its label. With r from -4 to 193 the division below
    // gives 0 to 5, while 194 would already give row 6, which does not exist.
    if (r < -4 || r > 193) return;
    const int32_t row = (r + 4) / ROW_H;
    // The first tap on a row only selects it. A tap on the selected row steps its value, down in
    // the left half of the screen and up in the right half.
    if (row == selected) {
        change(x < CCanvas::hw ? -1 : 1);
    } else {
        selected = row;
    }
}

bool ConfigScr::keypadNav(int direction) {
    if (direction == KeypadNav::UP || direction == KeypadNav::DOWN) {
        const int32_t d = direction == KeypadNav::UP ? -1 : 1;
        // ROWS is added because the remainder of -1 is negative in C++: up from row 0 gives (-1 +
        // 6) % 6 = 5.
        selected = ((selected + d) % ROWS + ROWS) % ROWS;
    } else {
        change(direction == KeypadNav::LEFT ? -1 : 1);
    }
    return true;
}

void ConfigScr::change(int32_t d) {
    // Only the sound, vibration and speed rows use the direction d; the other three switch between
    // two values, so left and right do the same there.
    switch (selected) {
        case 0:
            level[0] = std::clamp(level[0] + d, 0, 10);
            // The step goes out as a percentage, so step 7 sets 70.
            mSound::setVolume(10 * level[0]);
            break;
        case 1:
            level[1] = std::clamp(level[1] + d, 0, 10);
            CRes::saveRMSInt(VIBRATE_RECORD, level[1]);
            vibrate = level[1];
            break;
        case 2:
            // "Thấp" is chosen only in the login screen's first-run question: from it, as from
            // "Vừa", a change here gives "Cao".
            GameScr::curGRAPHIC_LEVEL = GameScr::curGRAPHIC_LEVEL == 0 ? 1 : 0;
            saveGraphicAndDrawRGB_RMS();
            break;
        case 3:
            curDrawRGBType = !curDrawRGBType;
            saveGraphicAndDrawRGB_RMS();
            break;
        case ROW_SPEED: GameSpeed::step(d); break;
        case ROW_AIM: KeGoc::set(!KeGoc::isOn()); break;
        default: break;
    }
}

void ConfigScr::saveGraphicAndDrawRGB_RMS() {
    CRes::saveRMSInt(GRAPHIC_RECORD, GameScr::curGRAPHIC_LEVEL);
    CMap::isDrawRGB = curDrawRGBType;
    CRes::saveRMSInt(DRAW_RGB_RECORD, curDrawRGBType ? 0 : 1);
    // Without a battle map there is no background to rebuild; the settings are stored by then.
    // CMap::isDrawRGB is set before the rebuild, and level 2 drops the background instead of
    // creating it.
    if (!GameScr::mm) return;
    if (GameScr::curGRAPHIC_LEVEL == 2) {
        MM::clearBackGround();
    } else {
        MM::createBackGround();
    }
}
