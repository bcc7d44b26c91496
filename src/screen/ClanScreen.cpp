/*
 * Shows either the clan ranking or the page of one clan, as chosen by the type given to the
 * constructor. The soft-key commands send requests through GameService; the ranking's answer
 * enters through getClanList and icons through setClanIcon. Dragging sets only the target cmtoY,
 * update eases cmy toward it, and both pages are drawn shifted by cmy. On the clan page, clan has
 * to be set before show, which sizes the countdown arrays from its items and turns the remaining
 * times into end times.
 */
#include "screen/ClanScreen.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Cloud.h"
#include "model/CRes.h"
#include "model/Clan.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/MenuScr.h"
#include "screen/ProgressBar.h"

// Static because one instance sets it and another reads it: the ranking when it opens a clan, the
// clan page when its back key is pressed.
bool ClanScreen::backToTop = false;
bool ClanScreen::isFromMenu = false;

namespace {

void showMenu() {
    if (CCanvas::menuScr) CCanvas::menuScr->show();
}

// Whole seconds, the unit in which the countdown adds and compares times.
int64_t nowSeconds() {
    return mSystem::currentTimeMillis() / 1000;
}

}  // namespace

void ClanScreen::reset() {
    backToTop = false;
    isFromMenu = false;
}

ClanScreen::ClanScreen(int32_t type_) : type(type_) {
    nameCScreen = "ClanScreen screen!";
}

void ClanScreen::show(std::shared_ptr<CScreen> previous) {
    CScreen::show(std::move(previous));
    // Run on each show, so the commands are made anew and the clan page asks for its icon again.
    commandInit();
    if (type == CLAN_INFO) {
        // With no clan set, the arrays become empty and the page has nothing to count down.
        const size_t n = clan ? clan->item.size() : 0;
        endTime.assign(n, 0);
        dieTime.assign(n, 0);
        currentTime.assign(n, 0);
        strEndTime.assign(n, std::string());
        const int64_t now = nowSeconds();
        for (size_t i = 0; i < n; ++i) {
            // An item without a time entry counts as having 0 seconds left.
            endTime[i] = i < clan->time.size() ? clan->time[i] : 0;
            // The remaining time becomes a fixed end on the local clock: 90 seconds left at second
            // 1000 ends at 1090.
            dieTime[i] = now + endTime[i];
        }
        updateCountdown();
        // The height of the content less that of the screen. Three items with a command bar of 35
        // on a screen 240 high give 90 + 190 + 35 - 240 = 75; content that fits gives 0 and cannot
        // scroll.
        cmyLim = std::max(0, 30 * static_cast<int32_t>(n) + 190 + cmdH - CCanvas::hieght);
    } else {
        // The ranking starts again at its first row. Only the target is set, so the list glides
        // back to the top; its scroll limit comes from getClanList.
        selected = 0;
        cmtoY = 0;
    }
}

void ClanScreen::commandInit() {
    if (type == TOP_CLAN) {
        left = Command::of("Menu", [this] {
            CCanvas::menu->startAt({Command::of("Cập nhật", [this] { doRefresh(); }),
                                    Command::of("Xem thêm", [this] { doNext(); })},
                                   0);
        });
        center = Command::of("Chi tiết", [this] { doDetail(); });
        right = Command::of(Language::back(), showMenu);
        return;
    }
    left = Command::of("Menu", [this] {
        std::vector<std::shared_ptr<Command>> rows = {
            Command::of(Language::topClan(), [] { GameService::gI()->topClan(0); }),
            Command::of(Language::thanhvien(), [this] {
                // The member list asks with this page's own page number (the ranking keeps its own).
                if (clan) GameService::gI()->clanMember(page, clan->id);
            })};
        // Tested when the menu opens, not when the command is built, so the two contribution rows
        // follow the player's clan at that moment.
        if (isOwnClan()) {
            rows.push_back(Command::of(Language::goptienXu(), [this] { doContribute(0); }));
            rows.push_back(Command::of(Language::goptienLuong(), [this] { doContribute(1); }));
        }
        CCanvas::menu->startAt(std::move(rows), 0);
    });
    center = nullptr;
    // The target is chosen when the key is pressed; without a ranking screen it falls back to the
    // main menu.
    right = Command::of(Language::back(), [] {
        if (backToTop && CCanvas::topClanScreen)
            CCanvas::topClanScreen->show();
        else
            showMenu();
    });
    if (clan) GameService::gI()->getClanIcon(clan->id);
}

bool ClanScreen::isOwnClan() const {
    // False while the clan or the player record is absent.
    return clan && TerrainMidlet::myInfo && clan->id == TerrainMidlet::myInfo->clanID;
}

void ClanScreen::getClanList(int32_t page_, std::vector<std::shared_ptr<Clan>> list) {
    // The page number changes only here, when a list arrives. Until then a repeated doNext asks
    // for the same page again.
    page = static_cast<int8_t>(page_);
    // selected keeps its number, so after a shorter list it can point past the end; clanSelected
    // then returns null.
    clans = std::move(list);
    for (const auto& c : clans)
        if (c) GameService::gI()->getClanIcon(c->id);
    cmyLim =
        std::max(0, ROW_H * static_cast<int32_t>(clans.size()) - (CCanvas::hieght - ITEM_HEIGHT - cmdH - 12));
}

std::shared_ptr<Clan> ClanScreen::clanSelected() const {
    if (selected < 0 || selected >= static_cast<int32_t>(clans.size())) return nullptr;
    return clans[static_cast<size_t>(selected)];
}

std::shared_ptr<Clan> ClanScreen::findClan(int32_t id) const {
    for (const auto& c : clans)
        if (c && c->id == id) return c;
    return nullptr;
}

void ClanScreen::setClanIcon(int32_t id, const std::shared_ptr<mImage>& icon) {
    if (type == TOP_CLAN) {
        // An icon whose clan is no longer in the list is dropped.
        if (auto c = findClan(id)) c->icon = icon;
    } else if (clan && clan->id == id) {
        clan->icon = icon;
    }
}

void ClanScreen::doDetail() {
    const auto c = clanSelected();
    // Without a selected clan nothing is sent, and backToTop keeps its value.
    if (!c) return;
    GameService::gI()->clanInfo(c->id);
    CCanvas::startOKDlg(Language::pleaseWait());
    backToTop = true;
}

void ClanScreen::doRefresh() {
    GameService::gI()->topClan(page);
    CCanvas::startOKDlg(Language::gettingList());
}

void ClanScreen::doNext() {
    GameService::gI()->topClan(static_cast<int8_t>(page + 1));
    CCanvas::startOKDlg(Language::gettingList());
}

std::optional<int32_t> ClanScreen::parseAmount(const std::string& text) {
    int32_t amount = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and reports a number too large for 32 bits as
    // an error. "12a" stops before the end, "-5" and "0" fail the sign test, and 2147483647 is the
    // largest amount accepted.
    const auto [at, error] = std::from_chars(text.data(), end, amount);
    if (text.empty() || error != std::errc() || at != end || amount <= 0) return std::nullopt;
    return amount;
}

void ClanScreen::doContribute(int8_t kind) {
    // The text is read when OK is pressed. The lambda holds only the currency, so it does not
    // depend on this screen still existing. CCanvas::inputDlg must exist before this method is
    // called.
    auto ok = [kind] {
        const std::string typed = CCanvas::inputDlg->tfInput ? CCanvas::inputDlg->tfInput->getText() : "";
        // Anything but a whole positive amount that fits 32 bits sends nothing; the dialog stays.
        const auto amount = parseAmount(typed);
        if (!amount) return;
        GameService::gI()->inputMoney(kind, *amount);
        CCanvas::endDlg();
    };
    CCanvas::inputDlg->setInfo(kind == 0 ? Language::nhapsoxu() : Language::nhapsoLuong(), IAction::of(ok),
                               IAction::of([] { CCanvas::endDlg(); }), TField::INPUT_TYPE_NUMERIC);
    CCanvas::inputDlg->show();
}

void ClanScreen::updateCountdown() {
    const int64_t now = nowSeconds();
    for (size_t i = 0; i < dieTime.size(); ++i) {
        // Zero marks a finished countdown, whose last text stays as it is.
        if (dieTime[i] == 0) continue;
        currentTime[i] = now;
        // Strictly greater, so the end second itself is still formatted as 0 left. With an end at
        // 1090, second 1030 shows 60, 1090 shows 0, and 1091 closes the countdown.
        if (currentTime[i] > dieTime[i]) {
            dieTime[i] = 0;
            strEndTime[i] = CRes::formatIntoDDHHMMSS(0, true);
        } else {
            strEndTime[i] = CRes::formatIntoDDHHMMSS(dieTime[i] - currentTime[i], true);
        }
    }
}

void ClanScreen::moveCamera() {
    if (cmy == cmtoY) return;
    // Moves about a quarter of the distance per step, counted in sixteenths of a pixel. From 0
    // toward 100 the first step adds 400 / 16 = 25; the next has 75 * 4 = 300, moves 18 and keeps
    // 12 in cmdy. Without that remainder a distance of 1 would add 4 sixteenths each time and
    // never become a pixel.
    cmvy = (cmtoY - cmy) * 4;
    cmdy += cmvy;
    cmy += cmdy >> 4;
    cmdy &= 15;
}

void ClanScreen::update() {
    CScreen::update();
    Cloud::updateCloud();
    moveCamera();
}

void ClanScreen::onPointerDragged(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerDragged(px, py, pointer);
    if (!trans) {
        // The camera position is taken once, at the first drag event of a touch, because the
        // distance below is measured from where the touch began.
        pa = cmy;
        trans = true;
    }
    // A touch that began at 200 and is now at 150, with the camera at 30, gives 200 - 150 + 30 =
    // 80. pointer must be a valid index of pyFirst. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires.
    cmtoY = std::clamp(CCanvas::pyFirst[static_cast<size_t>(pointer)] - py + pa, 0, std::max(0, cmyLim));
}

void ClanScreen::onPointerReleased(int32_t px, int32_t py, int32_t pointer) {
    CScreen::onPointerReleased(px, py, pointer);
    // Comes before the early returns, so the next drag on either page takes a new starting
    // position.
    trans = false;
    if (type != TOP_CLAN || clans.empty()) return;
    if (!CRes::inRect(px, py, 0, ITEM_HEIGHT, CCanvas::width, CCanvas::hieght - cmdH - ITEM_HEIGHT)) return;
    const int32_t row = (py + cmtoY - ITEM_HEIGHT) / ROW_H;
    // The row must already be selected, so a double tap opens a clan only if its first tap picked
    // that row.
    if (row == selected && CCanvas::isDoubleClick) {
        if (center)
            center->perform();
        else if (left)
            left->perform();
    }
    // A tap below the last row selects the last one; the list is known not to be empty here.
    selected = std::clamp(row, 0, static_cast<int32_t>(clans.size()) - 1);
}

void ClanScreen::paint(mGraphics& g) {
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    paintDefaultBg(g);
    Cloud::paintCloud(g);
    if (type == TOP_CLAN)
        paintRanking(g);
    else
        paintInfo(g);
    CScreen::paint(g);
}

void ClanScreen::paintRanking(mGraphics& g) {
    const int32_t w = CCanvas::width;
    Font::bigFont.drawString(g, Language::TOPCLAN(), w / 2, 3, Font::CENTER);
    const int32_t top = ITEM_HEIGHT + 5;
    const int32_t bandH = CCanvas::hieght - cmdH - top;
    // From here on y is measured from the top of the list: row i starts at ROW_H * i and the
    // visible band runs from cmy to cmy + bandH. The row test and the clip use the same
    // coordinates.
    g.translate(0, top - cmy);
    for (size_t i = 0; i < clans.size(); ++i) {
        const auto& c = clans[i];
        if (!c) continue;
        const int32_t ry = ROW_H * static_cast<int32_t>(i);
        // Rows wholly outside the band are skipped, which also keeps the clip height below from
        // being negative.
        if (ry + ROW_H < cmy || ry > cmy + bandH) continue;
        // Each row stays inside the band between the title and the command bar.
        const int32_t clipTop = std::max(ry, cmy);
        const int32_t clipBottom = std::min(ry + ROW_H, cmy + bandH);
        g.setClip(0, clipTop, w, clipBottom - clipTop);
        const bool sel = static_cast<int32_t>(i) == selected;
        if (sel) {
            g.setColor(SELECT_COLOR);
            g.fillRect(0, ry, w, ROW_H - 1, true);
        }
        g.drawImage(c->icon ? c->icon : CRes::empty, 4, ry + 1, mGraphics::LEFT | mGraphics::TOP, true);
        const std::string masterLine = Language::doitruong() + ": " + c->master;
        int32_t a = 0, b = 0;
        // Only the selected row scrolls its long texts, so one scroll state for the name and one
        // for the master line are enough for the whole list.
        if (sel) {
            const int32_t nameW = Font::normalFont.getWidth(c->name);
            if (nameW > w - 30) a = CRes::transTextLimit(transText2, nameW - (w - 30)).x;
            const int32_t masterW = Font::normalFont.getWidth(masterLine);
            if (masterW > w - 20) b = CRes::transTextLimit(transText3, masterW - (w - 20)).x;
        }
        Font::borderFont.drawString(g, c->name, 20 + a, ry, Font::LEFT, true);
        Font::normalFont.drawString(g, masterLine, 7 + b, ry + 17, Font::LEFT, true);
        Font::normalFont.drawString(
            g, "Level: " + std::to_string(c->level) + "+" + std::to_string(c->percen) + "%", 7, ry + 34,
            Font::LEFT, true);
        g.drawImage(CScreen::cup, w - 25, ry + 16, mGraphics::LEFT | mGraphics::TOP, true);
        Font::borderFont.drawString(g, std::to_string(c->cup), w - 30, ry + 17, Font::RIGHT, true);
    }
    // The shift and the clip are undone because the command bar is drawn afterwards in screen
    // coordinates.
    g.translate(0, -(top - cmy));
    g.setClip(0, 0, w, CCanvas::hieght);
}

void ClanScreen::paintInfo(mGraphics& g) {
    if (!clan) return;
    // Refreshed while drawing, so the times run on without a step in update.
    updateCountdown();
    const int32_t w = CCanvas::width;
    const int32_t mid = w / 2;
    g.translate(0, -cmy);
    const int32_t nameW = Font::normalFont.getWidth(clan->name);
    const bool nameScrolls = nameW > w - 20;
    int32_t nameOffset = 0;
    if (nameScrolls) {
        // A long name starts 20 pixels in. On a width of 240 a name 260 wide passes 260 - 200 = 60
        // as its scroll limit.
        nameOffset = CRes::transTextLimit(transText1, nameW - (w - 40)).x;
        Font::borderFont.drawString(g, clan->name, nameOffset + 20, 15, Font::LEFT);
    } else {
        Font::borderFont.drawString(g, clan->name, mid + 5, 15, Font::CENTER);
    }
    const std::string slogan = "( " + clan->slogan + " )";
    const int32_t sloganW = Font::normalFont.getWidth(slogan);
    if (sloganW > w - 20)
        Font::borderFont.drawString(g, slogan, CRes::transTextLimit(transText4, sloganW - (w - 40)).x + 20,
                                    35, Font::LEFT);
    else
        Font::borderFont.drawString(g, slogan, mid, 35, Font::CENTER);
    if (clan->icon) {
        // Both cases put the icon 15 pixels left of the name's start, so it travels along with a
        // scrolling name.
        const int32_t ix =
            nameScrolls ? nameOffset + 5 : mid - Font::borderFont.getWidth(clan->name) / 2 - 10;
        g.drawImage(clan->icon, ix, 17, mGraphics::LEFT | mGraphics::TOP, false);
    }
    g.drawImage(CScreen::cup, mid - 20, 55, mGraphics::LEFT | mGraphics::TOP, false);
    Font::borderFont.drawString(g, std::to_string(clan->cup), mid + 2, 56, Font::LEFT);
    Font::normalFont.drawString(
        g, Language::thanhvien() + ": " + std::to_string(clan->count) + "/" + std::to_string(clan->max), mid,
        75, Font::CENTER);
    Font::normalFont.drawString(g,
                                Language::ngansach() + ": " + std::to_string(clan->money) + Language::xu() +
                                    " - " + std::to_string(clan->money2) + Language::luong(),
                                mid, 90, Font::CENTER);
    Font::normalFont.drawString(
        g, "Level: " + std::to_string(clan->level) + "+" + std::to_string(clan->percen) + "%", mid, 105,
        Font::CENTER);
    ProgressBar::paint(g, mid - 54, 120, 108, ProgressBar::percentWidth(clan->percen, 108));
    Font::borderFont.drawString(g, std::to_string(clan->exp) + "/" + std::to_string(clan->nextExp), mid + 1,
                                120, Font::CENTER);
    Font::normalFont.drawString(g, Language::ngaythanhlap() + ": " + clan->date, mid, 140, Font::CENTER);
    for (size_t i = 0; i < clan->item.size(); ++i) {
        const int32_t iy = 30 * static_cast<int32_t>(i);
        Font::borderFont.drawString(g, clan->item[i], mid, 165 + iy, Font::CENTER);
        // The texts are sized in show, so an item added to the clan since then has none yet and
        // gets an empty time.
        Font::normalFont.drawString(g, Language::time() + ": " + (i < strEndTime.size() ? strEndTime[i] : ""),
                                    mid, 180 + iy, Font::CENTER);
    }
    // With no items a hint takes their place, wrapped to the width less 50; if the split yields
    // nothing, nothing is drawn.
    if (clan->item.empty()) {
        const auto lines = Font::borderFont.splitFontBStrInLine(Language::clanItem(), w - 50)
                               .value_or(std::vector<std::string>{});
        for (size_t i = 0; i < lines.size(); ++i)
            Font::borderFont.drawString(g, lines[i], mid, 185 + 15 * static_cast<int32_t>(i), Font::CENTER);
    }
    // Balances the shift made above; the return for a missing clan comes before that shift and
    // needs no undoing.
    g.translate(0, cmy);
}
