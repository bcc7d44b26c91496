#include "model/GameSpeed.h"

#include <algorithm>
#include <cstdlib>

#include "coreLG/CCanvas.h"
#include "item/BM.h"
#include "model/CRes.h"
#include "model/IAction.h"
#include "model/Keypad.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "player/PM.h"
#include "screen/GameScr.h"

int32_t GameSpeed::tenths = 10;
bool GameSpeed::loaded = false;
int64_t GameSpeed::lastMs = 0;
double GameSpeed::acc = 0;
std::atomic<bool> GameSpeed::shotThisTurn{false};
double GameSpeed::powerAcc = 0;
double GameSpeed::camAcc = 0;

namespace {

// A row of the speed menu: sets its preset, then runs what the menu's owner asked for.
class SpeedAction final : public IAction {
public:
    SpeedAction(int32_t preset, std::shared_ptr<IAction> then) : p(preset), after(std::move(then)) {}
    void perform() override {
        GameSpeed::set(p);
        if (after) after->perform();
    }

private:
    int32_t p;
    std::shared_ptr<IAction> after;
};

// The upper case of a letter of the Latin and Vietnamese ranges the captions use; others unchanged.
char32_t upperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && (c & 1)) return c - 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !(c & 1)) return c - 1;
    if (c == 0x1A1 || c == 0x1B0) return c - 1;  // ơ, ư
    if (c >= 0x1EA0 && c <= 0x1EF9 && (c & 1)) return c - 1;
    return c;
}

// Upper case without regard to locale, code point by code point (the text is valid UTF-8).
std::string upperCase(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (i + len > text.size()) {
            out.append(text, i, std::string::npos);
            break;
        }
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        c = upperOf(c);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        i += len;
    }
    return out;
}

bool isPreset(int32_t v) {
    return std::find(GameSpeed::PRESETS.begin(), GameSpeed::PRESETS.end(), v) != GameSpeed::PRESETS.end();
}

}  // namespace

void GameSpeed::load() {
    if (loaded) return;
    loaded = true;
    int32_t v = CRes::loadRMSInt(RMS_KEY);
    if (v != -1) v &= 0xFF;
    tenths = isPreset(v) ? v : 10;
}

int32_t GameSpeed::get() {
    load();
    return tenths;
}

int32_t GameSpeed::clamp(int32_t v) {
    int32_t best = PRESETS[0];
    int64_t bestDistance = INT64_MAX;
    for (int32_t p : PRESETS) {
        const int64_t d = std::llabs(int64_t{p} - v);
        if (d < bestDistance) {  // strictly nearer: on a tie the earlier preset stays
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void GameSpeed::set(int32_t v) {
    load();
    tenths = clamp(v);
    try {
        CRes::saveRMSInt(RMS_KEY, tenths);
    } catch (const std::exception&) {
        // The speed still applies for this run.
    }
    resetClock();
    report();
}

void GameSpeed::step(int32_t direction) {
    const int32_t index =
        std::clamp(menuIndex() + (direction >= 1 ? 1 : -1), 0, static_cast<int32_t>(PRESETS.size()) - 1);
    set(PRESETS[static_cast<size_t>(index)]);
}

std::string GameSpeed::text() {
    return text(get());
}

std::string GameSpeed::text(int32_t v) {
    const int32_t whole = v / 10, tenth = v % 10;
    return tenth != 0 ? std::to_string(whole) + "," + std::to_string(std::abs(tenth)) : std::to_string(whole);
}

std::string GameSpeed::label() {
    return "Tốc độ trận: x" + text();
}

std::vector<std::shared_ptr<Command>> GameSpeed::menu(bool upper, std::shared_ptr<IAction> after) {
    const int32_t current = get();
    std::vector<std::shared_ptr<Command>> rows;
    for (int32_t p : PRESETS) {
        std::string caption = "x" + text(p);
        if (p == current) {
            caption += " (đang dùng)";
        } else if (p == 10) {
            caption += " (thường)";
        }
        if (upper) caption = upperCase(caption);
        rows.push_back(std::make_shared<Command>(caption, std::make_shared<SpeedAction>(p, after)));
    }
    return rows;
}

int32_t GameSpeed::menuIndex() {
    load();
    const auto it = std::find(PRESETS.begin(), PRESETS.end(), tenths);
    return it == PRESETS.end() ? 0 : static_cast<int32_t>(it - PRESETS.begin());
}

void GameSpeed::report() {
    load();
    try {
        GameService::gI()->autoCfg(5, {static_cast<int8_t>(tenths), 1});
    } catch (const std::exception&) {
        // Not reported: the server keeps the previous speed.
    }
}

void GameSpeed::onFire() {
    shotThisTurn = true;
}

void GameSpeed::onNextTurn() {
    shotThisTurn = false;
    powerAcc = 0;
}

int32_t GameSpeed::catchUpTenths() {
    try {
        const size_t q = Session_ME::recieveMsg.size();
        if (q >= 30) return 150;
        if (q >= 15) return 80;
        if (q >= 6) return 40;
    } catch (const std::exception&) {
    }
    return 0;
}

int32_t GameSpeed::effective() {
    return std::max(tenths, catchUpTenths());
}

bool GameSpeed::battleIsCurrent() {
    return CCanvas::gameScr != nullptr && CCanvas::curScr.get() == CCanvas::gameScr.get();
}

bool GameSpeed::scaling() {
    load();
    if (!battleIsCurrent()) {
        shotThisTurn = false;
        return false;
    }
    if (catchUpTenths() >= 1) return true;
    if (tenths == 10) return false;
    try {
        if (BM::active || shotThisTurn || !PM::inBattle || !PM::isYourTurn()) return true;
        // The player's own aim: paced only where the on-screen keypad drives it.
        return Keypad::enabled;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t GameSpeed::ticks(int64_t now) {
    if (lastMs == 0 || now - lastMs > MAX_GAP_MS || now < lastMs) {
        lastMs = now - 33;
        acc = 0;
    }
    acc += (effective() / 10.0) * static_cast<double>(now - lastMs) / BASE_MS;
    lastMs = now;
    int32_t n = static_cast<int32_t>(acc);
    if (n > MAX_TICKS) {
        n = MAX_TICKS;
        acc = 0;
    } else {
        acc -= n;
    }
    return n;
}

void GameSpeed::resetClock() {
    lastMs = 0;
    acc = 0;
}

int32_t GameSpeed::powerSteps() {
    load();
    if (tenths > 10) {
        powerAcc += tenths / 10.0;
        const int32_t n = static_cast<int32_t>(powerAcc);
        powerAcc -= n;
        return std::max(1, n);
    }
    powerAcc = 0;
    return 1;
}

int32_t GameSpeed::camExtra() {
    load();
    if (tenths < 11 || !battleIsCurrent()) {
        camAcc = 0;
        return 0;
    }
    camAcc += (tenths - 10) / 10.0;
    const int32_t n = static_cast<int32_t>(camAcc);
    camAcc -= n;
    return std::min(n, MAX_TICKS);
}

void GameSpeed::reset() {
    tenths = 10;
    loaded = false;
    resetClock();
    shotThisTurn = false;
    powerAcc = 0;
    camAcc = 0;
}
