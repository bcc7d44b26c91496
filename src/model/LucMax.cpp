/*
 * Keeps two shot-power settings, each in a static slot that stays negative until its first read
 * takes the stored number. After that, reads are answered from the slot, while every set clamps
 * the value and writes it to both slot and store. The questions share one input dialog whose OK
 * action passes the typed text to onAnswer, which may open the second question after the first.
 */
#include "model/LucMax.h"

#include <algorithm>
#include <string>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"

int32_t LucMax::value = -1;
int32_t LucMax::value2 = -1;

int32_t LucMax::load(const char* key, int32_t& slot) {
    // A stored 0 or 45 becomes 30, so one read settles the slot and the store isn't asked again
    // until reset.
    if (slot < 0) {
        const int32_t stored = CRes::loadRMSInt(key);
        slot = stored >= MIN && stored <= MAX ? stored : MAX;
    }
    return slot;
}

int32_t LucMax::get() {
    return load(RMS_KEY, value);
}

int32_t LucMax::get2() {
    return load(RMS_KEY2, value2);
}

void LucMax::set(int32_t v) {
    value = std::clamp(v, MIN, MAX);
    CRes::saveRMSInt(RMS_KEY, value);
}

void LucMax::set2(int32_t v) {
    value2 = std::clamp(v, MIN, MAX);
    CRes::saveRMSInt(RMS_KEY2, value2);
}

int32_t LucMax::myGun() {
    try {
        if (CCanvas::curScr && CCanvas::curScr == CCanvas::gameScr) {
            // With no combatant yet, control falls through to the logged-in player's figure.
            if (const auto me = PM::getMyPlayer()) return me->gun;
        }
        return TerrainMidlet::myInfo ? TerrainMidlet::myInfo->gun : -1;
    } catch (const std::exception&) {
        return TerrainMidlet::myInfo ? TerrainMidlet::myInfo->gun : -1;
    }
}

bool LucMax::hasForce2(int32_t kind) {
    return kind == CPlayer::GUN_CHICKEN || kind == CPlayer::GUN_HAMMER;
}

void LucMax::onAnswer(const std::string& text, bool second) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // Closes the input before a notice or the second question can open.
    CCanvas::endDlg();
    if (digits.empty()) return;
    const std::string capped = second ? "Lực cao nhất của game là 30, đã đặt lực bắn 2 là 30."
                                      : "Lực cao nhất của game là 30, đã đặt lực max 30.";
    const auto store = second ? set2 : set;
    // Long input never reaches std::stoi, which throws beyond the int range; 999 is clamped to 30.
    // By length alone "0005" also gives 30, while "005" gives 5.
    if (digits.size() >= 4) {
        store(999);
        CCanvas::startOKDlg(capped);
        return;
    }
    const int32_t n = std::stoi(digits);
    store(n);
    if (n >= 31) {
        CCanvas::startOKDlg(capped);
    } else if (!second && hasForce2(myGun())) {
        ask2();
    }
}

namespace {

void openDialog(const std::string& title, bool second) {
    auto& dlg = CCanvas::inputDlg;
    if (!dlg) return;
    // Held weakly, so an action stored in the dialog does not keep that dialog alive.
    std::weak_ptr<InputDlg> weak = dlg;
    dlg->setInfo(
        title,
        IAction::of([weak, second] {
            const auto d = weak.lock();
            LucMax::onAnswer(d && d->tfInput ? d->tfInput->getText() : std::string(), second);
        }),
        IAction::of([] { CCanvas::endDlg(); }), 1);
    dlg->show();
}

}  // namespace

void LucMax::ask() {
    openDialog("Lực max (1 - 30), đang " + std::to_string(get()), false);
}

void LucMax::ask2() {
    openDialog("Lực bắn 2 (1 - 30), đang " + std::to_string(get2()), true);
}

void LucMax::reset() {
    value = -1;
    value2 = -1;
}
