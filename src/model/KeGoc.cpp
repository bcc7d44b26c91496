/*
 * Draws the predicted flight of the player's shot and manages the settings behind it. paint hands
 * the player's position, angle, gun and item to plot, which picks wind and gravity values and
 * launches one or more calls of path; path simulates the flight into segments and labels, and
 * paint draws them. The settings are statics read from the record store on first use, changed
 * through the menu and its dialogs and saved at once. plot and path read them without loading, so
 * load has to run first, as paint does.
 */
#include "model/KeGoc.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "CLib/mGraphics.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "effect/Camera.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/LucMax.h"
#include "model/TField.h"
#include "network/Command.h"
#include "player/CPlayer.h"
#include "screen/GameScr.h"

bool KeGoc::enabled = true;
// A negative value means no limit in path; setFrames turns 0 and below into -1.
int32_t KeGoc::frames = -1;
// path takes i % frame2, so this has to stay at 1 or more; load and setFrame2 see to it.
int32_t KeGoc::frame2 = 1;
bool KeGoc::hpText = true;
bool KeGoc::loaded = false;

namespace {

constexpr const char* REC_ON = "kegoc_on";
constexpr const char* REC_FRAMES = "kegoc_frames";
constexpr const char* REC_FRAME2 = "kegoc_frame2";
constexpr const char* REC_HP = "vehp_on";
constexpr int32_t LONG_NUMBER = 999999;

// Guide of an item: paths (1 or 3), wind percentage, gravity, colour; paths 0 draws nothing.
struct ItemGuide {
    int32_t paths, wind, gravity, colour;
};

// Null and an empty guide differ for plot: null (ids outside 1 to 31, rows with paths -1) falls
// back to the gun's guide, while paths 0 returns `none` and nothing is drawn.
const ItemGuide* itemGuide(int32_t item) {
    static const ItemGuide none{0, 0, 0, 0};
    static const ItemGuide table[32] = {
        {-1, 0, 0, 0},                  // 0: not an item of the guide
        {1, 0, 80, KeGoc::GREEN},       // 1 teleport
        {-1, 0, 0, 0},  {-1, 0, 0, 0},  {-1, 0, 0, 0}, {-1, 0, 0, 0},
        {1, 70, 90, KeGoc::RED},        // 6 crab
        {1, 70, 80, KeGoc::RED},        // 7 grenade
        {1, 0, 80, KeGoc::RED},         // 8 bomb bay
        {1, 70, 70, KeGoc::YELLOW},     // 9 web
        {-1, 0, 0, 0},
        {1, 0, 100, KeGoc::RED},        // 11 piercing shell
        {-1, 0, 0, 0},  {-1, 0, 0, 0},  {-1, 0, 0, 0}, {-1, 0, 0, 0},
        {1, 10, 50, KeGoc::RED},        // 16 laser
        {1, 50, 120, KeGoc::YELLOW},    // 17 tornado
        {0, 0, 0, 0},                   // 18 mouse: nothing
        {1, 30, 60, KeGoc::YELLOW},     // 19 four missiles
        {1, 0, -50, KeGoc::RED},        // 20 underground
        {1, 20, 100, KeGoc::YELLOW},    // 21 meteor
        {1, 0, 20, KeGoc::YELLOW},      // 22 missile rain (half the climb)
        {0, 0, 0, 0},                   // 23 hole: nothing
        {-1, 0, 0, 0},
        {1, 5, 60, KeGoc::YELLOW},      // 25 smoke
        {1, 10, 100, KeGoc::RED},       // 26 big hole
        {-1, 0, 0, 0},
        {1, 0, 80, KeGoc::YELLOW},      // 28 freeze
        {1, 6, 60, KeGoc::YELLOW},      // 29 poison
        {3, 70, 70, KeGoc::YELLOW},     // 30 triple web
        {1, 0, 120, KeGoc::YELLOW},     // 31 time bomb
    };
    if (item < 1 || item > 31) return nullptr;
    const ItemGuide& g = table[item];
    if (g.paths < 0) return nullptr;
    return g.paths == 0 ? &none : &g;
}

// Guides of guns 0..9: wind percentage and gravity.
constexpr int32_t GUN_WIND[10] = {80, 50, 80, 40, 50, 30, 20, 10, 30, 40};
// In hundredths of a pixel added to the downward speed per step: 50 adds 1 on every second step.
constexpr int32_t GUN_GRAVITY[10] = {100, 50, 60, 90, 80, 90, 50, 50, 100, 70};

int32_t windOf(int32_t wind, int32_t percent) {
    return wind * percent / 100;
}

std::string digitsToNumber(const std::string& digits) {
    return digits.size() > 6 ? std::to_string(LONG_NUMBER) : digits;
}

}  // namespace

void KeGoc::resetAll() {
    enabled = true;
    frames = -1;
    frame2 = 1;
    hpText = true;
    loaded = false;
}

void KeGoc::load() {
    if (loaded) return;
    // Set before reading, so a failed read is not tried again; settings after the failing one keep
    // their current values.
    loaded = true;
    try {
        enabled = CRes::loadRMSInt(REC_ON) != 2;
        const int32_t f = CRes::loadRMSInt(REC_FRAMES);
        // Undoes the +1 of save: a stored 31 is a limit of 30, and 0 is the saved form of -1.
        frames = f == -1 || f == 0 ? -1 : f - 1;
        const int32_t f2 = CRes::loadRMSInt(REC_FRAME2);
        frame2 = f2 >= 1 ? f2 : 1;
        hpText = CRes::loadRMSInt(REC_HP) != 2;
    } catch (const std::exception& e) {
        CRes::warn(std::string("KeGoc.load: ") + e.what());
    }
}

// Writes the four settings together, so callers run load first; otherwise defaults would replace
// the stored choices.
void KeGoc::save() {
    try {
        CRes::saveRMSInt(REC_ON, enabled ? 1 : 2);
        CRes::saveRMSInt(REC_FRAMES, frames + 1);
        CRes::saveRMSInt(REC_FRAME2, frame2);
        CRes::saveRMSInt(REC_HP, hpText ? 1 : 2);
    } catch (const std::exception& e) {
        CRes::warn(std::string("KeGoc.save: ") + e.what());
    }
}

bool KeGoc::isOn() {
    load();
    return enabled;
}

void KeGoc::set(bool on) {
    load();
    enabled = on;
    save();
}

void KeGoc::setFrames(int32_t n) {
    load();
    frames = n > 0 ? n : -1;
    save();
}

void KeGoc::setFrame2(int32_t n) {
    load();
    frame2 = std::max(1, n);
    save();
}

std::string KeGoc::label() {
    load();
    return std::string("Vẽ căn góc: ") + (enabled ? "bật" : "tắt");
}

std::string KeGoc::framesText() {
    load();
    return frames >= 0 ? std::to_string(frames) : "hết map";
}

bool KeGoc::hpTextOn() {
    load();
    return hpText;
}

std::string KeGoc::hpString(int64_t hp, int64_t maxHp) {
    std::string s = "HP:" + CRes::getMoneys(std::max<int64_t>(0, hp));
    if (maxHp > 0 && maxHp < 10000000) s += "/" + CRes::getMoneys(maxHp);
    return s;
}

bool KeGoc::parseFrames(const std::string& text, int32_t& out) {
    static const std::regex number("-?[0-9]+");
    std::smatch m;
    // Takes the first number anywhere in the text: "a-12b 7" gives -12. Without a digit, `out`
    // stays unchanged.
    if (!std::regex_search(text, m, number)) return false;
    const std::string found = m.str();
    const bool negative = found[0] == '-';
    const std::string digits = negative ? found.substr(1) : found;
    // Seven digits or more skip stoi, which could overflow; a negative number of that length
    // becomes -1, which setFrames takes as no limit.
    if (digits.size() >= 7)
        out = negative ? -1 : LONG_NUMBER;
    else
        out = std::stoi(found);
    return true;
}

bool KeGoc::parseFrame2(const std::string& text, int32_t& out) {
    std::string digits;
    // Joins the digits of the whole text and drops the rest, a minus sign included: "-1a2" gives
    // 12.
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return false;
    out = std::stoi(digitsToNumber(digits));
    return true;
}

// Captions are fixed when the rows are built, so a toggled setting shows only in a newly built
// menu; the toggles read the setting when performed.
std::vector<std::shared_ptr<Command>> KeGoc::menu(bool upper, std::shared_ptr<IAction> close) {
    load();
    auto caption = [upper](const std::string& s) { return upper ? codec::upperCase(s) : s; };
    // Runs at the start of each row's action, before a dialog opens, so `close` cannot act on the
    // new dialog.
    auto closeFirst = [close] {
        if (close) close->perform();
    };
    std::vector<std::shared_ptr<Command>> rows;
    rows.push_back(std::make_shared<Command>(
        caption(std::string(enabled ? "Tắt" : "Bật") + " vẽ căn góc"), IAction::of([closeFirst] {
            closeFirst();
            set(!enabled);
            CCanvas::startOKDlg(enabled ? "Đã bật vẽ căn góc: tới lượt bạn sẽ thấy đường kẻ theo góc đang ngắm và "
                                          "LỰC MAX (như bản mav)."
                                        : "Đã tắt vẽ căn góc.");
        })));
    rows.push_back(std::make_shared<Command>(
        caption(std::string(hpText ? "Tắt" : "Bật") + " vẽ HP"), IAction::of([closeFirst] {
            closeFirst();
            hpText = !hpText;
            save();
            CCanvas::startOKDlg(hpText ? "Đã bật vẽ HP: chữ HP hiện trên đầu mọi nhân vật và trùm (như bản mav)."
                                       : "Đã tắt vẽ HP.");
        })));
    rows.push_back(std::make_shared<Command>(caption("Cài số frame: " + framesText()), IAction::of([closeFirst] {
                                                 closeFirst();
                                                 askFrames();
                                             })));
    if (LucMax::hasForce2(LucMax::myGun()))
        rows.push_back(std::make_shared<Command>(caption("Cài frame 2: " + std::to_string(frame2)),
                                                 IAction::of([closeFirst] {
                                                     closeFirst();
                                                     askFrame2();
                                                 })));
    rows.push_back(std::make_shared<Command>(caption("Trở lại"), IAction::of(closeFirst)));
    return rows;
}

void KeGoc::askFrames() {
    load();
    auto dlg = CCanvas::inputDlg;
    if (!dlg) return;
    dlg->setInfo("Số frame max (-1 hoặc 0 để vẽ full map), đang: " + framesText(), IAction::of([] {
                     auto d = CCanvas::inputDlg;
                     std::string text = d && d->tfInput ? d->tfInput->getText() : std::string();
                     text.erase(0, text.find_first_not_of(" \t\r\n"));
                     // A blank text is already empty here: find_last_not_of returns npos, the + 1
                     // wraps to 0, and erase(0) removes nothing.
                     text.erase(text.find_last_not_of(" \t\r\n") + 1);
                     CCanvas::endDlg();
                     int32_t n = 0;
                     if (!parseFrames(text, n)) return;
                     setFrames(n);
                     CCanvas::startOKDlg(frames >= 0 ? "Vẽ căn góc tối đa " + std::to_string(frames) + " frame."
                                                     : std::string("Vẽ căn góc tới hết map."));
                 }),
                 IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_TYPE_ANY);
    dlg->show();
}

void KeGoc::askFrame2() {
    load();
    auto dlg = CCanvas::inputDlg;
    if (!dlg) return;
    dlg->setInfo("Số frame 2 (số frame để vẽ số), đang: " + std::to_string(frame2), IAction::of([] {
                     auto d = CCanvas::inputDlg;
                     const std::string text = d && d->tfInput ? d->tfInput->getText() : std::string();
                     CCanvas::endDlg();
                     int32_t n = 0;
                     if (parseFrame2(text, n)) setFrame2(n);
                 }),
                 IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_TYPE_NUMERIC);
    dlg->show();
}

// Integrates the flight in whole pixels, with y growing downward. A pass records its segment first
// and then adds wind and gravity, so they bend the next one. `kind` is the gun number for gun
// shots, with special behaviour for 6 to 9; item guides and the pieces started in here use 0, so a
// piece cannot split again.
void KeGoc::path(Plot& out, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t wx, int32_t wy, int32_t g,
                 int32_t colour, int32_t kind, int32_t px, int32_t py, int32_t angle) {
    const int32_t startX = x, startY = y;
    int32_t a1 = 0, a2 = 0, a3 = 0, phase = -1;
    const int32_t bottom = Camera::y + CCanvas::hieght;
    const int32_t turn1 = vx >= 1 ? -1 : 1, turn2 = vx >= 1 ? -2 : 2;
    // Without a frame count nothing else may end a path (a beam whose step is (0, 0), or one that
    // climbs for ever), so every path stops after MAX_STEPS steps.
    for (int32_t i = 1; i <= MAX_STEPS; ++i) {
        // Tested before recording, so a limit of 30 draws 29 segments. Pieces started below count
        // from 1 again.
        if (frames >= 0 && i >= frames) return;
        const int32_t nx = x + vx, ny = y + vy;
        out.steps.push_back({x, y, nx, ny, colour});
        // The number is the count of steps flown to reach (x, y). With frame2 at 5, i = 5, 10 up
        // to 30 gives labels 4, 9 up to 29.
        if ((kind == 6 || kind == 8) && i >= 2 && i <= 31 && i % frame2 == 0)
            out.labels.push_back({i - 1, x, y - 5, i - 1 == LucMax::get2()});
        a1 += wx;
        a2 += wy;
        a3 += g;
        // Whole hundreds move into the speed and the signed rest is kept: with wx -70 the second
        // step reaches -140, so vx drops by 1 and -40 is carried on.
        if (std::abs(a1) >= 100) {
            vx += a1 / 100;
            a1 %= 100;
        }
        if (std::abs(a2) >= 100) {
            vy += a2 / 100;
            a2 %= 100;
        }
        if (std::abs(a3) >= 100) {
            vy += a3 / 100;
            a3 %= 100;
        }
        // A shot still climbing goes on even when it is below the view, since it may rise into it.
        if ((vy >= 1 && ny > bottom) || nx < -100 || nx > MM::mapWidth + 100) return;
        if (kind == 8 && i == LucMax::get2()) {
            // The split: three pieces fanned around the way back to the thrower.
            const int32_t b = CRes::fixangle(CRes::angle(px - x, py - y));
            const int32_t centre = angle > 89 ? angle + b : 180 - (angle + b);
            for (const int32_t c : {centre - 15, centre, centre + 15}) {
                const int32_t cs = CRes::cos(c), sn = CRes::sin(c);
                // Shifting by 11 instead of 10 halves the power, as sine and cosine are scaled by
                // 1024.
                path(out, x + ((cs * 20) >> 10), y - 12 - ((sn * 20) >> 10), (LucMax::get() * cs) >> 11,
                     -((LucMax::get() * sn) >> 11), wx, wy, g, YELLOW, 0, px, py, angle);
            }
            return;
        }
        // Kind 7 turns back once it falls: without wind, a vx of 5 becomes 4 on the step after
        // phase 0, then 2, 0, -2 and so on.
        if (kind == 7) {
            if (phase == 0) {
                vx += turn1;
                phase = 1;
            } else if (phase >= 1) {
                vx += turn2;
            } else if (vy >= 1) {
                phase = 0;
            }
        }
        // The second path drops from rest with half the wind while the main one goes on. Gravity
        // 30 adds up to 120 on its fourth step, when it first adds speed.
        if (kind == 6 && i == LucMax::get2())
            path(out, nx, ny + 8, 0, 0, wx / 2, wy / 2, 30, YELLOW, 0, px, py, angle);
        // Where the climb ends, the curve becomes a straight beam. b is taken from the start to
        // this point with y flipped; the unflipped positive sine then sends the beam down as
        // steeply as the line to here rose.
        if (kind == 9 && phase == -1 && vy >= 0) {
            const int32_t b = CRes::angle(nx - startX, startY - ny);
            vx = (LucMax::get() * CRes::cos(b)) >> 10;
            vy = (LucMax::get() * CRes::sin(b)) >> 10;
            // Doubling both keeps the direction: (4, 3) becomes (8, 6), then (16, 12). Without the
            // test for 0, a vertical beam would loop for ever.
            while (vx != 0 && std::abs(vx) <= 14) {
                vx *= 2;
                vy *= 2;
            }
            wx = wy = g = 0;
            a1 = a2 = a3 = 0;
            colour = RED;
            phase = 0;
        }
        x = nx;
        y = ny;
    }
}

// An active item with a guide of its own replaces the gun's; otherwise guns 0 to 9 decide, and
// another number gives an empty plot.
KeGoc::Plot KeGoc::plot(int32_t x, int32_t y, int32_t angle, int32_t gun, bool usedItem, int32_t item) {
    Plot out;
    const int32_t f = LucMax::get();
    // One path at angle a with power `power`, launched from the player.
    auto launch = [&](int32_t a, int32_t power, int32_t windPercent, int32_t gravity, int32_t colour, int32_t kind,
                      bool halfClimb) {
        const int32_t c = CRes::cos(a), s = CRes::sin(a);
        // The start lies 20 pixels along the aim and 12 higher: at 90 degrees, with cosine 0 and
        // sine 1024, it is (x, y - 32).
        const int32_t x0 = x + ((c * 20) >> 10), y0 = y - 12 - ((s * 20) >> 10);
        const int32_t vx = (power * c) >> 10;
        int32_t vy = -((power * s) >> 10);
        if (halfClimb) vy /= 2;
        path(out, x0, y0, vx, vy, windOf(GameScr::windx, windPercent), windOf(GameScr::windy, windPercent), gravity,
             colour, kind, x, y, angle);
    };
    if (usedItem && item >= 1 && item <= 31) {
        if (const ItemGuide* g = itemGuide(item)) {
            if (g->paths == 3) {
                for (const int32_t a : {angle - 5, angle, angle + 5}) launch(a, f, g->wind, g->gravity, g->colour, 0, false);
            } else if (g->paths == 1) {
                launch(angle, f, g->wind, g->gravity, g->colour, 0, item == 22);
            }
            return out;
        }
    }
    if (gun < 0 || gun > 9) return out;
    const int32_t wind = GUN_WIND[gun], gravity = GUN_GRAVITY[gun];
    switch (gun) {
        case 2:
            for (const int32_t a : {angle - 5, angle, angle + 5}) launch(a, f, wind, gravity, BLUE, gun, false);
            break;
        case 3:
            for (const int32_t a : {angle - 6, angle - 2, angle + 2, angle + 6}) launch(a, f, wind, gravity, BLUE, gun, false);
            break;
        case 9:
            // Only the launch gets the extra 5; the beam in path reads LucMax::get() again.
            launch(angle, GameScr::trainingMode ? f : f + 5, wind, gravity, BLUE, gun, false);
            break;
        default:
            launch(angle, f, wind, gravity, BLUE, gun, false);
    }
    return out;
}

void KeGoc::paint(mGraphics& g, const CPlayer& player) {
    load();
    // The cast turns -1 into 255, so it is rejected like a gun from 10 up; item guides are not
    // drawn then either.
    if (!enabled || uint8_t(player.gun) >= 10) return;
    const Plot p = plot(player.x, player.y, player.angle, uint8_t(player.gun), player.isUsedItem, player.itemUsed);
    // Only what the view shows is drawn (the guide runs on far past its edges).
    const int32_t left = Camera::x - 2, top = Camera::y - 2, right = Camera::x + CCanvas::width + 2,
                  bottom = Camera::y + CCanvas::hieght + 2;
    int32_t colour = -1;
    for (const Step& s : p.steps) {
        if (std::max(s.x0, s.x1) < left || std::min(s.x0, s.x1) > right || std::max(s.y0, s.y1) < top ||
            std::min(s.y0, s.y1) > bottom)
            continue;
        if (s.colour != colour) {
            colour = s.colour;
            g.setColor(colour);
        }
        // Two pixels thick: the line again one pixel across its run.
        g.drawLine(s.x0, s.y0, s.x1, s.y1, false);
        if (std::abs(s.y1 - s.y0) > std::abs(s.x1 - s.x0))
            g.drawLine(s.x0 + 1, s.y0, s.x1 + 1, s.y1, false);
        else
            g.drawLine(s.x0, s.y0 + 1, s.x1, s.y1 + 1, false);
    }
    // Drawn after the segments, so the numbers lie on top of the lines.
    for (const Label& l : p.labels)
        (l.highlighted ? Font::normalFont : Font::normalRFont)
            .drawString(g, std::to_string(l.number), l.x, l.y, Font::CENTER);
}
