/*
 * Decides how many game updates to run for the time that has passed, from a saved speed preset in
 * tenths (10 is normal) and the backlog of received messages. scaling tells whether pacing applies
 * now, and ticks turns elapsed time into whole updates; powerSteps and camExtra do the same per
 * call, each with its own remainder. A new preset passes through set, which saves it, restarts the
 * clock and reports it. effective and ticks read tenths without loading it, so a call such as
 * scaling or get must come first.
 */
#include "model/GameSpeed.h"

#include <algorithm>
#include <cstdlib>

#include "codec/Utf.h"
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
// The unused fraction of an update, carried to the next call so that uneven speeds average out.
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

bool isPreset(int32_t v) {
    return std::find(GameSpeed::PRESETS.begin(), GameSpeed::PRESETS.end(), v) != GameSpeed::PRESETS.end();
}

}  // namespace

void GameSpeed::load() {
    if (loaded) return;
    // Set before reading, so a failed read is not repeated and the normal speed stays.
    loaded = true;
    int32_t v = CRes::loadRMSInt(RMS_KEY);
    // Undoes the sign of a stored byte: -106 becomes 150. -1 skips the mask, which would turn it
    // into 255. Whatever is not a preset falls back to 10.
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
        // Subtracted in 64 bits, so extreme values of v cannot overflow.
        const int64_t d = std::llabs(int64_t{p} - v);
        if (d < bestDistance) {  // strictly nearer: on a tie the earlier preset stays
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void GameSpeed::set(int32_t v) {
    // Matters when the save below fails: a later first load would replace the new choice with the
    // stored one.
    load();
    tenths = clamp(v);
    try {
        CRes::saveRMSInt(RMS_KEY, tenths);
    } catch (const std::exception&) {
        // The speed still applies for this run.
    }
    // Drops the remainder gathered at the old speed.
    resetClock();
    report();
}

void GameSpeed::step(int32_t direction) {
    // Stops at the first and last preset instead of wrapping round. Any direction below 1, zero
    // included, steps down.
    const int32_t index =
        std::clamp(menuIndex() + (direction >= 1 ? 1 : -1), 0, static_cast<int32_t>(PRESETS.size()) - 1);
    set(PRESETS[static_cast<size_t>(index)]);
}

std::string GameSpeed::text() {
    return text(get());
}

std::string GameSpeed::text(int32_t v) {
    // Uses a decimal comma: 15 gives "1,5" and 20 gives "2".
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
        // Tested first, so the normal speed carries the in-use mark when it is the current one.
        if (p == current) {
            caption += " (đang dùng)";
        } else if (p == 10) {
            caption += " (thường)";
        }
        if (upper) caption = codec::upperCase(caption);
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
    // A fraction left from one turn must not add a step to the next.
    powerAcc = 0;
}

int32_t GameSpeed::catchUpTenths() {
    try {
        const size_t q = Session_ME::recieveMsg.size();
        // Largest threshold first: 30 waiting messages give 15 times normal speed, 15 give 8
        // times, 6 give 4 times. Below that, 0 leaves the preset in charge in effective.
        if (q >= 30) return 150;
        if (q >= 15) return 80;
        if (q >= 6) return 40;
    } catch (const std::exception&) {
    }
    return 0;
}

int32_t GameSpeed::effective() {
    // A backlog can only speed things up: preset 20 with 6 messages gives 40, while preset 50
    // stays 50.
    return std::max(tenths, catchUpTenths());
}

bool GameSpeed::battleIsCurrent() {
    return CCanvas::gameScr != nullptr && CCanvas::curScr.get() == CCanvas::gameScr.get();
}

bool GameSpeed::scaling() {
    load();
    if (!battleIsCurrent()) {
        // Leaving the battle clears the flag, so an old shot does not affect the next one.
        shotThisTurn = false;
        return false;
    }
    // Comes before the test for normal speed, because a backlog needs pacing at that speed too.
    if (catchUpTenths() >= 1) return true;
    if (tenths == 10) return false;
    try {
        if (BM::active || shotThisTurn || !PM::getMyPlayer() || !PM::isYourTurn()) return true;
        // The player's own aim: paced only where the on-screen keypad drives it.
        return Keypad::enabled;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t GameSpeed::ticks(int64_t now) {
    // On the first call, after a long gap or when the clock runs backwards, the real difference is
    // useless; 33 ms is assumed instead.
    if (lastMs == 0 || now - lastMs > MAX_GAP_MS || now < lastMs) {
        lastMs = now - 33;
        acc = 0;
    }
    // BASE_MS is the time of one update at normal speed, so at preset 20 that much time adds 2.
    acc += (effective() / 10.0) * static_cast<double>(now - lastMs) / BASE_MS;
    lastMs = now;
    int32_t n = static_cast<int32_t>(acc);
    if (n > MAX_TICKS) {
        n = MAX_TICKS;
        // Work beyond the cap is dropped, not postponed; otherwise a slow device would fall
        // further behind. Below the cap the fraction stays: 2.6 runs 2 and keeps 0.6.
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
    // Preset 15 gives 1, 2, 1, 2. Slower presets still give one step per call, and the backlog
    // plays no part.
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
    // Counts only the steps beyond the normal one: preset 15 gives 0, 1, 0, 1.
    camAcc += (tenths - 10) / 10.0;
    const int32_t n = static_cast<int32_t>(camAcc);
    camAcc -= n;
    return std::min(n, MAX_TICKS);
}

void GameSpeed::reset() {
    tenths = 10;
    // Makes the next access read the saved preset again.
    loaded = false;
    resetClock();
    shotThisTurn = false;
    powerAcc = 0;
    camAcc = 0;
}
