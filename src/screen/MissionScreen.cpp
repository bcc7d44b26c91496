/*
 * Draws the missions as a scrolling list and sends the server the claim for a completed one.
 * setMission installs a list and has getCommand rebuild the centre command; a press picks a row
 * and rebuilds it again, and a double click performs it. Two offsets drive the scrolling: dragging
 * sets the target cmtoY, which the hit test reads, and update moves the drawn offset cmy towards
 * it frame by frame.
 */
#include "screen/MissionScreen.h"

#include <algorithm>
#include <utility>

#include "CLib/mGraphics.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "effect/Cloud.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/Mission.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/PrepareScr.h"
#include "screen/ProgressBar.h"

namespace {

constexpr int32_t CENTRE = mGraphics::HCENTER | mGraphics::VCENTER;

}  // namespace

MissionScreen::MissionScreen() {
    nameCScreen = " MissionScreen screen!";
    right = std::make_shared<Command>(Language::back(), IAction::of([] {
                                          if (CCanvas::menuScr) CCanvas::menuScr->show();
                                      }));
}

void MissionScreen::setMission(std::vector<std::shared_ptr<Mission>> list) {
    mission = std::move(list);
    disY = ROW_H;
    // The limit is the part of the list that does not fit: 10 missions are 650 pixels, so a
    // visible height of 250 gives 400. A list that fits gives 0 and cannot be dragged.
    cmyLim = std::max(
        0, static_cast<int32_t>(mission.size()) * ROW_H - (CCanvas::hieght - 2 * ITEM_HEIGHT - cmdH - 10));
    // The old centre command holds a mission of the replaced list, so it is rebuilt from the new
    // one.
    getCommand();
}

std::shared_ptr<Mission> MissionScreen::getCurrMiss() const {
    // A new list may be shorter than the old selection, and a press stores its row unclamped for a
    // moment; both end here as "no mission".
    if (selected < 0 || selected >= static_cast<int32_t>(mission.size())) return nullptr;
    return mission[static_cast<size_t>(selected)];
}

void MissionScreen::getCommand() {
    const auto m = getCurrMiss();
    if (m && m->isComplete)
        center = std::make_shared<Command>(Language::nhanthuong(), IAction::of([this, m] { doClaim(m); }));
    else
        center = nullptr;
}

void MissionScreen::doClaim(const std::shared_ptr<Mission>& m) {
    GameService::gI()->mission(1, static_cast<int8_t>(m->id));
    CCanvas::startOKDlg(Language::pleaseWait());
}

void MissionScreen::moveCamera() {
    // Each frame covers a quarter of the remaining distance, so the list slows as it arrives: from
    // 0 to 100 it steps to 25, then 43.
    if (cmy == cmtoY) return;
    cmvy = (cmtoY - cmy) >> 2;
    cmy += (cmtoY - cmy) >> 2;
}

void MissionScreen::update() {
    moveCamera();
    Cloud::updateCloud();
    CScreen::update();
}

int32_t MissionScreen::rowAt(int32_t py) const {
    // Uses the target offset, not the drawn one, so a touch during the easing counts for where the
    // list will come to rest.
    return (cmtoY + py - 2 * ITEM_HEIGHT) / disY;
}

void MissionScreen::onPointerPressed(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerPressed(px, py, pointer);
    // A press on the command bar is for its soft keys: it picks no row, so "Nhận thưởng" stays the
    // selected mission's until its release runs it.
    if (!CRes::inRect(px, py, 0, 0, CCanvas::width, CCanvas::hieght - cmdH)) return;
    // The claim is decided from the pressed row before it is clamped to the list.
    selected = rowAt(py);
    // With 3 missions, a press at row 5 finds no mission and clears the centre command, although
    // the selection then settles on row 2.
    getCommand();
    // The inner max keeps the upper bound at 0 for an empty list; std::clamp needs its bounds in
    // order.
    selected = std::clamp(selected, 0, std::max(0, static_cast<int32_t>(mission.size()) - 1));
}

void MissionScreen::onPointerDragged(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerDragged(px, py, pointer);
    // The first drag event fixes the starting offset; later ones measure from it, so the movement
    // does not add up twice.
    if (!trans) {
        pa = cmy;
        trans = true;
    }
    // Moving the finger up scrolls down: from offset 40, a press at 200 dragged to 150 gives 90.
    cmtoY = CCanvas::pyFirst[static_cast<size_t>(pointer)] - py + pa;
    cmtoY = std::max(0, std::min(cmtoY, cmyLim));
}

void MissionScreen::onPointerReleased(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerReleased(px, py, pointer);
    // Cleared before the command bar test, so a drag that ends on the bar is finished too.
    trans = false;
    if (!CRes::inRect(px, py, 0, 0, CCanvas::width, CCanvas::hieght - cmdH)) return;
    const int32_t row = rowAt(py);
    if (row == selected && CCanvas::isDoubleClick) {
        if (center)
            center->perform();
        else if (left)
            left->perform();
    }
    selected = std::clamp(row, 0, std::max(0, static_cast<int32_t>(mission.size()) - 1));
}

void MissionScreen::paint(mGraphics& g) {
    const int32_t w = CCanvas::width, h = CCanvas::hieght;
    g.setClip(0, 0, w, h);
    paintDefaultBg(g);
    Cloud::paintCloud(g);
    for (int32_t bx = 0; bx <= w; bx += 32)
        g.drawImage(PrepareScr::imgBack, bx, h - 62, mGraphics::LEFT | mGraphics::TOP, false);
    g.setColor(BAND_COLOR);
    g.fillRect(0, 25, w, ITEM_HEIGHT, false);
    Font::bigFont.drawString(g, codec::upperCase(Language::mission()), w / 2, 3, Font::CENTER);
    Font::normalYFont.drawString(g, Language::mission(), 10, 28, Font::LEFT);
    Font::normalYFont.drawString(g, Language::missionComplete(), w - 10, 28, Font::RIGHT);

    const int32_t top = ITEM_HEIGHT + 25;
    g.translate(0, top);
    // The clip is set before the scroll is applied, so the window stays put while the rows move
    // through it.
    g.setClip(0, 1, w, h - 46 - ITEM_HEIGHT);
    g.translate(0, -cmy);
    const int32_t t = top - cmy;
    for (size_t i = 0; i < mission.size(); ++i) {
        const auto& m = mission[i];
        const int32_t ry = ROW_H * static_cast<int32_t>(i);
        if (static_cast<int32_t>(i) == selected) {
            g.setColor(SELECT_COLOR);
            g.fillRect(0, ry, w, ROW_H, true);
        }
        // t is where the list's origin lies on the screen, so ry + t is the row's screen height;
        // rows wholly above or below the screen are skipped.
        if (!m || ry + ROW_H <= -t || ry >= h - t) continue;
        Font::borderFont.drawString(g, m->name, 7, ry + 10, Font::LEFT, true);
        ProgressBar::paint(g, 5, ry + 26, BAR_W, ProgressBar::fillWidth(m->have, m->require, BAR_W));
        Font::borderFont.drawString(g, std::to_string(m->have) + "/" + std::to_string(m->require), 56,
                                    ry + 26, Font::CENTER, true);
        Font::borderFont.drawString(g, m->reward, 7, ry + 43, Font::LEFT, true);
        g.drawImage(m->isComplete ? CScreen::no : CScreen::yes, w - 20, ry + 32, CENTRE, true);
    }
    // Takes back both translations at once (top and -cmy), so the base class paints in screen
    // coordinates.
    g.translate(0, -t);
    g.setClip(0, 0, w, h);
    CScreen::paint(g);
}
