/*
 * Draws the achievements page from top to bottom, centred on the canvas. Name, money and level
 * text come from the player's own record when there is one and otherwise from the fields of this
 * screen; cups, rank and experience come from the fields in either case. It keeps no state between
 * frames, so changed values show at the next paint.
 */
#include "screen/ArchivementScr.h"

#include "CLib/mGraphics.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "network/Command.h"
#include "screen/MenuScr.h"
#include "screen/ProgressBar.h"

ArchivementScr::ArchivementScr() {
    nameCScreen = "Achivement screen!";
    // The menu screen is looked up when the command runs, so it may be created after this page.
    right = std::make_shared<Command>(Language::back(), IAction::of([] {
                                          if (CCanvas::menuScr) CCanvas::menuScr->show();
                                      }));
}

void ArchivementScr::paint(mGraphics& g) {
    const int32_t mid = CCanvas::width / 2;
    const auto& me = TerrainMidlet::myInfo;
    const std::string ownName = me ? me->name : name;
    paintDefaultBg(g);
    Font::bigFont.drawString(g, "THÀNH TÍCH", mid, 10, Font::CENTER);
    // Half the name's width puts the icon left of the centred name: with the middle at 120 and a
    // name 60 wide it is drawn at x 70.
    if (imgClan)
        g.drawImage(imgClan, mid - Font::borderFont.getWidth(ownName) / 2 - 20, 41,
                    mGraphics::LEFT | mGraphics::TOP, false);
    Font::borderFont.drawString(g, ownName, mid, 40, Font::CENTER);
    g.drawImage(CScreen::cup, mid - 20, 60, mGraphics::LEFT | mGraphics::TOP, false);
    Font::borderFont.drawString(g, std::to_string(cup), mid + 3, 62, Font::LEFT);
    Font::borderFont.drawString(g, "(" + rank + ")", mid, 80, Font::CENTER);
    // The own record's 64-bit balances are the latest; the answer's only stand in without one.
    const int64_t ownXu = me ? me->xu : xu;
    const int64_t ownLuong = me ? me->luong : luong;
    Font::normalFont.drawString(
        g, CRes::getMoneys(ownXu) + Language::xu() + " - " + CRes::getMoneys(ownLuong) + Language::luong(),
        mid, 100, Font::CENTER);
    const std::string levelText = me ? me->getLevelText() : std::to_string(level);
    Font::borderFont.drawString(
        g, "Level " + levelText + (level + levelPercen >= 0 ? " +" : " ") + std::to_string(levelPercen) + "%",
        mid, 120, Font::CENTER);
    ProgressBar::paint(g, mid - 50, 145, BAR_W,
                       ProgressBar::percentWidth(me ? me->level2Percen : levelPercen, BAR_W));
    // Drawn after the bar and at the same height, so the numbers lie on top of it.
    Font::borderFont.drawString(g, std::to_string(exp) + "/" + std::to_string(nextExp), mid, 145,
                                Font::CENTER);
    CScreen::paint(g);
}
