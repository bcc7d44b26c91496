/*
 * Drives the main menu, a box of rows with up to three levels: the main rows, the list of one main
 * row, and the leaderboard kinds. Choosing a row does not act at once: doFire() starts the closing
 * animation, scrollUp() calls getMenuLevel() when the box is shut, and that opens a deeper list or
 * runs the row's action. The hide flag then decides whether the box unfolds again. mainLoop()
 * advances the animation and the scrolling, while level, selection and captions are static and so
 * outlive a single screen object.
 */
#include "screen/MenuScr.h"

#include <algorithm>
#include <exception>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "codec/Java.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "effect/Cloud.h"
#include "effect/SmokeManager.h"
#include "map/Background.h"
#include "model/CRes.h"
#include "model/Font.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/ArchivementScr.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/ClanScreen.h"
#include "screen/ConfigScr.h"
#include "screen/EquipScreen.h"
#include "screen/GameScr.h"
#include "screen/LevelScreen.h"
#include "screen/LoginScr.h"
#include "screen/LuckyGame.h"
#include "screen/MissionScreen.h"
#include "screen/MoneyScr.h"
#include "screen/MsgScreen.h"
#include "screen/PrepareScr.h"
#include "screen/QuangCao.h"
#include "shop/ShopEquipment.h"
#include "shop/ShopItem.h"

namespace {

// The lower lists before the first menu build: the options and the leaderboard kinds.
std::array<std::vector<std::string>, 10> initialLists() {
    // The remaining lists stay empty. The constructor takes an empty play list as the sign that
    // getIdMenu() has not run yet.
    std::array<std::vector<std::string>, 10> s;
    s[MenuScr::MENU_TUYCHONKHAC] = {"CẤU HÌNH", "GAME KHÁC", "ABOUT"};
    s[MenuScr::MENU_XEPHANG] = {"CAO THỦ", "ĐẠI GIA XU", "ĐẠI GIA LƯỢNG", "CAO THỦ TUẦN", "ĐẠI GIA TUẦN"};
    return s;
}

}  // namespace

std::string MenuScr::suKienStr;
std::string MenuScr::linkWapStr;
std::string MenuScr::linkTeam;
std::string MenuScr::gameContent;
std::string MenuScr::gameLink;
std::vector<std::string> MenuScr::menuString;
std::array<std::vector<std::string>, 10> MenuScr::subMenuString = initialLists();
std::vector<int32_t> MenuScr::menuX;
// -1 means the menu has no such row; getMenuLevel() tests for it before it compares rows.
int8_t MenuScr::MENU_SUKIEN = -1;
int8_t MenuScr::MENU_QUANGCAO = -1;
int32_t MenuScr::curMenuLevel = 0;
int32_t MenuScr::curMenuSelect = 0;
int32_t MenuScr::curSubMenuSelect = 0;
bool MenuScr::isTraining = false;
bool MenuScr::viewInfo = false;

namespace {

const char* const WAIT = "Xin chờ...";

// The wait box and the OK box of the menu rows; both reopen the box when dismissed.
void waitBox() {
    CCanvas::startWaitDlg(WAIT);
}
void okBox() {
    CCanvas::startOKDlg(WAIT);
}

// Gives -1 as the id when no player profile is loaded.
int32_t ownId() {
    return TerrainMidlet::myInfo ? TerrainMidlet::myInfo->IDDB : -1;
}

// Shows `screen` over the menu when it exists.
template <class S>
void showOverMenu(const std::shared_ptr<S>& screen) {
    if (screen) screen->show(std::static_pointer_cast<CScreen>(CCanvas::menuScr));
}

}  // namespace

// Rebuilds the captions and returns to the top level. Types 0 and 1 also set the main rows;
// another value, such as the constructor's -1, leaves menuString and the two row ids alone and
// fills only the lower lists.
void MenuScr::getIdMenu(int32_t type) {
    curMenuLevel = curMenuSelect = curSubMenuSelect = 0;
    if (type == 0 || type == 1) {
        // Row 2 holds the event or the advertised game; each build keeps only its own entry there.
        MENU_SUKIEN = type == 0 ? 2 : -1;
        MENU_QUANGCAO = type == 1 ? 2 : -1;
        // The third entry is kept for both types, so the rows after it have the same index either
        // way.
        menuString = {"BẮT ĐẦU", "CỬA HÀNG", type == 0 ? "SỰ KIỆN" : "", "NẠP TIỀN", "BIỆT ĐỘI", "XEM THÔNG TIN",
                      "CẤU HÌNH"};
    }
    subMenuString[MENU_CHOINGAY] = {"ĐẾN KHU VỰC", "CHỌN NHÂN VẬT", "NÂNG CẤP", "TRANG BỊ", "LUYỆN TẬP", "QUAY SỐ"};
    subMenuString[MENU_CUAHANG] = {"CỬA HÀNG ITEM", "TRANG BỊ", "ĐỒ ĐẶC BIỆT", "ITEM ĐỘI"};
    subMenuString[MENU_TINTUC] = {"BẢNG XẾP HẠNG", "BẠN BÈ", "TOP ĐỘI", "NHIỆM VỤ", "BẢN THÂN", "TIN NHẮN",
                                  "ĐỔI PASSWORD"};
    subMenuString[MENU_CHOINHANH] = {"CHỌN KHU VỰC", "1 VS 1", "2 VS 2", "3 VS 3", "4 VS 4", "ĐẤU TRÙM"};
    subMenuString[MENU_NGAUNHIEN] = {"1 VS 1", "2 VS 2", "3 VS 3", "4 VS 4", "ĐẤU TRÙM"};
}

void MenuScr::reset() {
    menuString.clear();
    // This empties the play list again, so the next MenuScr built refills the lower lists through
    // getIdMenu(-1).
    subMenuString = initialLists();
    menuX.clear();
    MENU_SUKIEN = MENU_QUANGCAO = -1;
    curMenuLevel = curMenuSelect = curSubMenuSelect = 0;
    isTraining = viewInfo = false;
    suKienStr.clear();
    linkWapStr.clear();
    linkTeam.clear();
    gameContent.clear();
    gameLink.clear();
}

MenuScr::MenuScr() {
    nameCScreen = " MenuScr screen!";
    GameScr::loadImages();
    CScreen::w = CCanvas::width;
    CScreen::h = CCanvas::hieght;
    // Has to come before activeCroll(), which sizes menuX from the caption lists.
    if (subMenuString[MENU_CHOINGAY].empty()) getIdMenu(-1);
    activeCroll(curMenuLevel, curMenuSelect);
    // activeCroll() has just set the right command from members that did not exist yet;
    // createIAction() creates them and sets right again for the current level.
    createIAction();
    if (auto& me = TerrainMidlet::myInfo) {
        me->getMyEquip(0);
        // isVip is indexed by gun, so the range 0..9 is checked first.
        if (me->gun >= 0 && me->gun < 10 && TerrainMidlet::isVip[static_cast<size_t>(me->gun)]) me->getVipEquip();
    }
    menuScroll = true;
    // The row pitch in pixels. getRectHeight() divides by it and the row hit test does too, so it
    // must not be zero.
    dis = 32;
}

void MenuScr::createIAction() {
    cmdExit = Command::of("Trở ra", [this] { stepBack(); });
    cmdExitGame = Command::of("Thoát", [this] { doExit(); });
    left = Command::of("Chọn", [this] {
        if (!moving()) doFire();
    });
    center.reset();
    // The level is static and may be above 0 when a new object is built, so the right command is
    // chosen by level: leave the game at the top, step back below it.
    right = curMenuLevel == 0 ? cmdExitGame : cmdExit;
}

void MenuScr::stepBack() {
    if (moving()) return;
    hide = false;
    // false means backwards: when the box is shut, scrollUp() goes one level up instead of running
    // the selected row.
    startScrollUp(false);
}

void MenuScr::show() {
    LoginScr::isLoadData = true;
    CRes::err("===================> show MenuScr");
    if (auto& me = TerrainMidlet::myInfo) {
        me->getMyEquip(0);
        me->getVipEquip();
    }
    hide = false;
    // Needed before activeCMTOY(), which works out the scroll from nItemShow.
    getRectHeight();
    // Back from a screen the menu opened: the highlighted row in view, the rows above it as well
    // when they fit (never a scroll left over from an earlier level).
    activeCMTOY(select, rowCount());
    // Jumps straight to the target so that the list does not glide while the box unfolds.
    cmy = cmtoY;
    startScrollDown();
    CScreen::show();
}

// Works out the box's place, the number of rows shown and its full height hBMax. On a touch screen
// of height 480 with cmdH 30 there is room for (480 - 10 - 110) / 32 = 11 rows; with seven rows in
// the list the cap leaves 6, and hBMax = 32 * 6 + 35 = 227, below the limit of 385. Call it again
// whenever the list changes.
void MenuScr::getRectHeight() {
    const int32_t t = CCanvas::isTouch ? 80 : CScreen::h / 2 - 10;
    yB = t - 25;
    yMenu = t;
    nItemShow = CCanvas::isTouch ? (CCanvas::hieght - 10 - (CScreen::cmdH + yMenu)) / dis : (CCanvas::hh - 20) / dis;
    // At most six rows show at once; the frame is sized for the rows it shows.
    nItemShow = std::min({nItemShow, rowCount(), kMaxRowsShown});
    hBMax = dis * nItemShow + 35;
    const int32_t limit = CCanvas::isTouch ? CCanvas::hieght - CScreen::cmdH + 15 - yMenu : 154;
    hBMax = std::min(hBMax, limit);
}

// Switches to a level. For level 0, sel is the main row to highlight; for level 1 it is the main
// row whose list opens, and the highlight starts at 0. For level 2 it only picks the list that
// sizes menuX: curMenuSelect, select and the scroll stay, which lets stepping back return to the
// list the player came from.
void MenuScr::activeCroll(int32_t level, int32_t sel) {
    if (level == 1 || level == 2) {
        const size_t list = static_cast<size_t>(sel);
        // An index outside the lists gives no rows instead of reading past the array.
        const size_t n = sel >= 0 && list < subMenuString.size() ? subMenuString[list].size() : 0;
        menuX.assign(n, CCanvas::width / 2);
    } else if (level == 0) {
        menuX.assign(menuString.size(), CCanvas::width / 2);
    }
    curMenuLevel = level;
    // A new list starts unscrolled; the row to highlight is then brought into view.
    if (level == 0 || level == 1) cmy = cmtoY = 0;
    if (level == 0) {
        select = sel;
        activeCMTOY(sel, rowCount());
        right = cmdExitGame;
    } else if (level == 1) {
        curMenuSelect = sel;
        select = 0;
        // With the scroll just reset and row 0 asked for, the result is 0 whatever count is
        // passed.
        activeCMTOY(0, rowCount() + 2);
        right = cmdExit;
    }
}

void MenuScr::activeCMTOY(int32_t row, int32_t count) {
    // The least scroll that shows the row: a row already in view keeps the scroll, one above or
    // below it brings it to the top or the bottom edge. (Centring it, with the box's height of the
    // moment, scrolled a row that was in view out of it when the box was closed.)
    const int32_t shown = std::max(1, std::min(nItemShow, kMaxRowsShown));
    // With six rows shown and a pitch of 32, going to row 6 of 7 from scroll 0 clamps to 32 * (6 -
    // 6 + 1) = 32; going back to row 0 then clamps to 0.
    cmtoY = std::clamp(cmtoY, dis * (row - shown + 1), dis * row);
    cmtoY = std::min(cmtoY, dis * (count - shown));
    // A list shorter than the window makes the previous limit negative, for example 32 * (3 - 6) =
    // -96, and must stay at 0.
    cmtoY = std::max(cmtoY, 0);
}

void MenuScr::startScrollDown() {
    hide = false;
    scrollDownFlag = true;
    // Opening starts from a small box, not from zero height.
    hB = 50;
}

// Starts the closing; `into` is kept in levelUp until the box is shut and then selects between
// running the row and stepping back.
void MenuScr::startScrollUp(bool into) {
    hide = false;
    scrollUpFlag = true;
    levelUp = into;
}

// One animation step, a quarter of the full height. With hBMax 227 the step is 56, so the box
// grows 50, 106, 162, 218 and then stops at 227 on the fourth step.
void MenuScr::scrollDown() {
    if (!scrollDownFlag) return;
    nItemShow = std::min(nItemShow, kMaxRowsShown);
    const int32_t full = dis * nItemShow;
    // Guards against a height that was never worked out: with 0 the first step would end the
    // animation on an empty box.
    if (hBMax <= 0) {
        const int32_t limit = CCanvas::isTouch ? CCanvas::hieght - CScreen::cmdH + 15 - yMenu : 154;
        hBMax = limit;
    }
    hB += hBMax / 4;
    hMenu = std::min(hB - 30, full);
    if (hB > hBMax) {
        hB = hBMax;
        hMenu = full;
        scrollDownFlag = false;
    }
}

// One closing step, the mirror of scrollDown(). From 227 the height goes 171, 115, 59, 3; the last
// is not above 37, so the box counts as shut, rests at 38 and the pending action runs.
void MenuScr::scrollUp() {
    if (!scrollUpFlag) return;
    hB -= hBMax / 4;
    hMenu = hB - 30 > 39 ? hB - 30 : 0;
    if (hB > 37) return;
    hMenu = 0;
    hB = 38;
    // Cleared before the action runs, because the closing is over by then and the action may
    // change the menu's state.
    scrollUpFlag = false;
    if (levelUp) {
        getMenuLevel();
    } else {
        // From a lower list this highlights the main row it belongs to; from the leaderboard kinds
        // it reopens the list above. At the top level it stays at 0.
        activeCroll(std::max(curMenuLevel - 1, 0), curMenuSelect);
        getRectHeight();
    }
    // Actions that leave the menu set hide, and the box then stays shut until something reopens
    // it. mainLoop() calls scrollDown() before scrollUp(), so the unfolding begins on the next
    // pass.
    if (!hide) scrollDownFlag = true;
}

void MenuScr::doFire() {
    if (moving()) return;
    // Checked here because getMenuLevel() later uses select without another check.
    if (select < 0 || select >= rowCount()) return;
    startScrollUp(true);
}

void MenuScr::getMenuLevel() {
    // Copied first, since activeCroll() resets select.
    const int32_t row = select;
    if (curMenuLevel == 0) {
        if (row == MENU_CHOINGAY || row == MENU_CUAHANG || row == MENU_TINTUC) {
            hide = false;
            activeCroll(1, row);
        } else if (row == MENU_SUKIEN && MENU_SUKIEN >= 0) {
            // Keeps the box shut behind the question; the refusal below clears the flag again.
            hide = true;
            CCanvas::startYesNoDlg(
                "Bạn có muốn thoát game để vào xem tin tức không?", IAction::of([] { mSystem::openUrl(linkWapStr); }),
                IAction::of([this] {
                    hide = false;
                    // The box rests at height 38, so a single closing step ends at once, re-enters
                    // the top level and unfolds it.
                    startScrollUp(false);
                    CCanvas::endDlg();
                }));
        } else if (row == MENU_QUANGCAO && MENU_QUANGCAO >= 0) {
            goToGame();
        } else if (row == MENU_NAPTIEN) {
            doChargeMoney();
        } else if (row == MENU_BANGHOI) {
            hide = true;
            doClan();
        } else if (row == MENU_CAUHINH) {
            hide = true;
            if (!CCanvas::configScr) CCanvas::configScr = std::make_shared<ConfigScr>();
            CCanvas::configScr->show();
        }
    } else if (curMenuLevel == 1) {
        // curMenuSelect names the main row whose list is open, while row counts within that list.
        if (curMenuSelect == MENU_CHOINGAY) doPlayRow(row);
        if (curMenuSelect == MENU_CUAHANG) doShopRow(row);
        if (curMenuSelect == MENU_TINTUC) doInfoRow(row);
    } else if (curMenuLevel == 2) {
        hide = true;
        // The row index is sent as it is, so the order of the leaderboard captions has to agree
        // with the server's numbering.
        GameService::gI()->bangxephang(static_cast<int8_t>(row), 0);
    }
    // The list may have changed above, so the box is measured again before it unfolds.
    getRectHeight();
}

void MenuScr::doPlayRow(int32_t row) {
    // Set for each row, so the box stays folded while the chosen screen or message is in front;
    // show() clears it on the way back.
    hide = true;
    switch (row) {
        case MENU_DENKHUVUC:
            doRequestRoomList();
            break;
        case MENU_CHONNHANVAT:
            // The screen is built on first use and kept in CCanvas for later visits.
            if (!CCanvas::changePScr) CCanvas::changePScr = std::make_shared<ChangePlayerCSr>();
            showOverMenu(CCanvas::changePScr);
            break;
        case MENU_LEVEL:
            doLevelUp();
            break;
        case MENU_TRANGBI:
            doEquip();
            break;
        case MENU_LUYENTAP:
            // Both flags are set before the request goes out, so they already hold when the answer
            // is handled.
            GameScr::trainingMode = true;
            isTraining = true;
            GameService::gI()->trainingMap();
            okBox();
            break;
        case MENU_QUAYSO:
            showOverMenu(CCanvas::luckyGame);
            break;
        default:
            break;
    }
}

void MenuScr::doShopRow(int32_t row) {
    hide = true;
    switch (row) {
        case MENU_CUAHANG_ITEM:
            // Clears the earlier purchase selection before the shop appears.
            ShopItem::resetItemBuy();
            showOverMenu(CCanvas::shopItemScr);
            break;
        case MENU_CUAHANG_TRANGBI:
            GameService::gI()->getShopEquip();
            okBox();
            break;
        case MENU_CUAHANG_LINHTINH:
            // 255 does not fit a signed byte; the cast gives -1, which has the same bits.
            GameService::gI()->getShopLinhtinh(0, static_cast<int8_t>(255), static_cast<int8_t>(255), -1);
            okBox();
            break;
        case MENU_CUAHANG_BIEDOI:
            GameService::gI()->getShopBietDoi(0, static_cast<int8_t>(255), static_cast<int8_t>(255));
            okBox();
            break;
        default:
            break;
    }
}

void MenuScr::doInfoRow(int32_t row) {
    hide = true;
    switch (row) {
        case MENU_BANXEPHANG:
            waitBox();
            GameService::gI()->requestStrongest(0);
            // Undoes the hide set above: this row opens a further list in the same box, and
            // scrollUp() unfolds it only when hide is false.
            hide = false;
            activeCroll(2, MENU_XEPHANG);
            break;
        case MENU_BANBE:
            GameService::gI()->requestFriendList();
            waitBox();
            break;
        case MENU_TOPDOI:
            doTopClan();
            break;
        case MENU_THANHTICH:
            GameService::gI()->requestInfoOf(ownId());
            waitBox();
            // Created before the mission request, so the screen exists by the time data for it can
            // arrive.
            if (!CCanvas::missionScreen) CCanvas::missionScreen = std::make_shared<MissionScreen>();
            GameService::gI()->mission(0, static_cast<int8_t>(255));
            okBox();
            break;
        case MENU_ARCHIVEMENT:
            GameService::gI()->requestInfoOf(ownId());
            okBox();
            break;
        case MENU_TINNHAN:
            showOverMenu(CCanvas::msgScr);
            break;
        case MENU_DOIMATKHAU:
            doChangePass();
            break;
        default:
            break;
    }
}

void MenuScr::goToGame() {
    if (!CCanvas::quangCaoScr) {
        CCanvas::quangCaoScr = std::make_shared<QuangCao>();
        // Runs once, right after creation; later visits reuse the same screen.
        CCanvas::quangCaoScr->getCommand();
    }
    CCanvas::quangCaoScr->show();
}

void MenuScr::doChargeMoney() {
    hide = true;
    GameService::gI()->requestChargeMoneyInfo2(0, "");
    showOverMenu(CCanvas::moneyScr);
}

void MenuScr::doRequestRoomList() {
    // The ordinary room list is wanted here, so a boss-room choice left from earlier is cleared
    // first.
    PrepareScr::isBossRoom = false;
    GameService::gI()->requestRoomList();
    waitBox();
}

void MenuScr::doLevelUp() {
    // Set before the request, so it already holds when the character data comes in.
    viewInfo = true;
    GameService::gI()->charactorInfo();
    okBox();
    if (!CCanvas::levelScreen) CCanvas::levelScreen = std::make_shared<LevelScreen>();
    showOverMenu(CCanvas::levelScreen);
}

void MenuScr::doEquip() {
    // Unlike most screens opened here, this one isn't created on demand; without it the call does
    // nothing.
    if (!CCanvas::equipScreen) return;
    CCanvas::equipScreen->init();
    showOverMenu(CCanvas::equipScreen);
}

void MenuScr::doTopClan() {
    ClanScreen::isFromMenu = false;
    okBox();
    GameService::gI()->topClan(0);
}

void MenuScr::doEquipItem() {
    if (!CCanvas::shopEquipScr) CCanvas::shopEquipScr = std::make_shared<ShopEquipment>();
    showOverMenu(CCanvas::shopEquipScr);
}

void MenuScr::doClan() {
    // A missing profile counts as clan 0, which is treated like having no clan: ids start at 1.
    const int16_t clan = TerrainMidlet::myInfo ? TerrainMidlet::myInfo->clanID : 0;
    if (clan >= 1) {
        GameService::gI()->clanInfo(clan);
        // The deadline is two seconds from now, and the action passed with it tells the player
        // that the server has not answered.
        CCanvas::startWaitDlgWithoutCancel(WAIT, mSystem::currentTimeMillis() + 2000,
                                           IAction::of([] { CCanvas::startOKDlg("Không có phản hồi từ Server"); }));
        ClanScreen::isFromMenu = true;
        // The own clan's page opened from here goes back here, whatever clan was opened from the
        // ranking earlier in the run.
        ClanScreen::backToTop = false;
        return;
    }
    CCanvas::startYesNoDlg("Bạn chưa có đội, bạn có muốn đăng kí vào đội không",
                           IAction::of([] { mSystem::openUrl(linkTeam); }), IAction::of([this] {
                               CCanvas::endDlg();
                               // getMenuLevel() hid the box before calling this method, so
                               // refusing has to bring it back.
                               startScrollDown();
                           }));
}

void MenuScr::doExit() {
    // One action object shared by two of the dialog's commands; the third only closes the dialog.
    auto quit = IAction::of([] { GameService::gI()->signOut(); });
    CCanvas::msgdlg->setInfo("Bạn có muốn thoát ra không ?", std::make_shared<Command>("Có", quit),
                             std::make_shared<Command>("", quit),
                             Command::of("Không", [] { CCanvas::endDlg(); }));
    CCanvas::msgdlg->show();
}

void MenuScr::doChangePass() {
    // Starts from blank entries so that nothing typed in an earlier attempt is carried over.
    passEntries = {};
    passStep(0);
}

// Asks one of three questions, step 0 to 2: old password, new password, new password again. Each
// accepted answer is stored under its step and calls this method for the next one, reusing the
// same dialog; only the last step compares the entries and sends the request. step indexes both
// text tables and passEntries, so it must stay within 0..2.
void MenuScr::passStep(int32_t step) {
    static const char* const prompts[] = {"Mật khẩu cũ: ", "Mật khẩu mới: ", "Nhập lại mật khẩu mới: "};
    static const char* const empties[] = {"Bạn phải nhập mật khẩu cũ.", "Bạn phải nhập mật khẩu mới.",
                                          "Bạn phải nhập lại mật khẩu mới"};
    auto dlg = CCanvas::inputDlg;
    if (!dlg) return;
    dlg->setInfo(
        prompts[step],
        IAction::of([this, step] {
            const auto& field = CCanvas::inputDlg ? CCanvas::inputDlg->tfInput : nullptr;
            const std::string entry = field ? field->getText() : "";
            if (entry.empty()) {
                // An empty answer repeats the same question once the message is confirmed; earlier
                // answers are kept.
                CCanvas::startOKDlg(empties[step], IAction::of([this, step] { passStep(step); }));
                return;
            }
            passEntries[static_cast<size_t>(step)] = entry;
            if (step < 2) {
                passStep(step + 1);
                return;
            }
            // Entry 1 is the new password and entry 2 its repetition; if they differ, nothing is
            // sent.
            if (passEntries[2] != passEntries[1]) {
                CCanvas::startOKDlg("Nhập sai mật khẩu mới");
                return;
            }
            GameService::gI()->requestChangePass(passEntries[0], passEntries[1]);
            // Has to be called before the entries are wiped, since it takes the new password from
            // them.
            GameLogicHandler::expectPasswordChange(passEntries[1]);
            passEntries = {};
            CCanvas::endDlg();
            okBox();
        }),
        IAction::of([this] {
            // Cancelling at any step forgets what was typed and unfolds the menu again.
            passEntries = {};
            startScrollDown();
            CCanvas::endDlg();
        }),
        2);
    dlg->show();
}

// Sets up the practice match: a room with two players, both using the player's own gun and the
// given equipment, then the game itself. The first entry is the player and the second the
// opponent; the code below relies on that order when it uses index 0 for the turn, the player
// object and myIndex.
void MenuScr::doTraining(int8_t first, int8_t turnTime, const std::vector<int16_t>& xs, const std::vector<int16_t>& ys,
                         const std::vector<int16_t>& hps, const std::vector<int16_t>& equip) {
    auto room = CCanvas::prepareScr;
    if (!room) room = CCanvas::prepareScr = std::make_shared<PrepareScr>();
    room->playerInfos.clear();
    // Without a profile the match is set up with gun 0.
    const int8_t gun = TerrainMidlet::myInfo ? TerrainMidlet::myInfo->gun : 0;
    for (const char* name : {"", "Enemy"}) {
        auto p = std::make_shared<PlayerInfo>();
        p->name = name;
        p->gun = gun;
        p->level2 = 1;
        p->getQuanHam();
        // equipID has a row per gun, so a gun outside 0..9 gets no equipment. At most five pieces
        // are copied, fewer when the list is shorter.
        if (gun >= 0 && gun < 10)
            for (size_t i = 0; i < 5 && i < equip.size(); ++i) p->equipID[static_cast<size_t>(gun)][i] = equip[i];
        p->getMyEquip(1);
        room->playerInfos.push_back(std::move(p));
    }
    if (!CCanvas::gameScr) CCanvas::gameScr = std::make_shared<GameScr>();
    CCanvas::gameScr->initGame(first, turnTime, xs, ys, hps);
    CCanvas::gameScr->show();
    GameScr::trainingMode = true;
    if (GameScr::cam) GameScr::cam->setPlayerMode(0);
    PM::setNextPlayer(0);
    // The player list belongs to PM and may be empty or hold a null first entry, so both are
    // checked before the player is adjusted.
    if (!PM::p.empty() && PM::p[0]) {
        CPlayer& me = *PM::p[0];
        me.isCom = false;
        me.item = PrepareScr::getStrainingItem();
        // Replaces the health set up earlier, so the player starts practice with 70 whatever `hps`
        // said.
        me.hp = 70;
    }
    GameScr::trainingStep = 0;
    GameScr::myIndex = 0;
}

void MenuScr::update() {
    if (GameScr::sm) GameScr::sm->update();
    Cloud::updateCloud();
    Cloud::balloonUpdate();
    CScreen::update();
}

// Advances what moves by frame: the shared camera drifts three units sideways, the list glides
// towards its target, then the box folds or unfolds.
void MenuScr::mainLoop() {
    CScreen::mainLoop();
    Camera::x += 3;
    moveCamera();
    scrollDown();
    scrollUp();
}

// Eases cmy towards cmtoY by about a quarter of the distance per pass, counting in sixteenths of a
// pixel. From 0 to 32 the first pass adds 32 * 4 = 128 sixteenths, so 8 pixels, and the next 24 *
// 4 = 96, so 6.
void MenuScr::moveCamera() {
    if (cmy == cmtoY) return;
    cmvy = java::mul(java::sub(cmtoY, cmy), 4);
    cmdy = java::add(cmdy, cmvy);
    cmy = java::add(cmy, cmdy >> 4);
    // Keeps the fraction for the next pass. Without it, the last pixels downwards would add fewer
    // than sixteen sixteenths each time and the list would never arrive.
    cmdy &= 15;
}

void MenuScr::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    CScreen::onPointerPressed(x, y, pointer);
}

void MenuScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    if (moving()) return;
    CScreen::onPointerReleased(x, y, pointer);
    // Ends the drag, so the next one takes a new starting scroll.
    trans = false;
    // An empty list has no valid row, and the clamp below needs rowCount() - 1 to be at least 0.
    if (hide || rowCount() == 0) return;
    if (!CCanvas::isPointer(0, yMenu, CCanvas::width, nItemShow * dis + 33, pointer)) return;
    // The scroll is added back to get from the screen to the list: y 190 with yMenu 80 and cmy 32
    // gives 142 / 32 = row 4.
    const int32_t row = std::clamp((y - yMenu + cmy) / dis, 0, rowCount() - 1);
    // Letting go after a drag must not select or open the row under the finger.
    if (MainGame::touchDrag) return;
    // The first tap only highlights a row; a tap on the highlighted row opens it.
    if (row == select) {
        doFire();
    } else {
        select = row;
    }
}

void MenuScr::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    if (moving()) return;
    CScreen::onPointerDragged(x, y, pointer);
    // pointer indexes pyFirst below, so it has to be in range.
    if (pointer < 0 || pointer >= static_cast<int32_t>(CCanvas::POINTER_COUNT)) return;
    if (!trans) {
        // The scroll at the start of the drag. The target is measured from here and not from the
        // moving cmy, which would add the distance again on each event.
        pa = cmy;
        trans = true;
    }
    if (!CCanvas::isPc()) speed = 3;
    // Only the target moves; moveCamera() follows it. A finger 10 pixels above its starting point
    // at speed 3 scrolls 30 further down the list.
    if (CCanvas::isTouch) cmtoY = pa + (CCanvas::pyFirst[static_cast<size_t>(pointer)] - y) * speed;
    // Limits the drag to the list: seven rows with six shown allow at most 32, and a list that
    // fits allows none.
    cmtoY = Clamp(cmtoY, 0, std::max(0, (rowCount() - nItemShow) * dis));
}

bool MenuScr::keypadNav(int direction) {
    // Reports the key as handled during the animation, so it is swallowed and the selection can't
    // change under a pending action.
    if (moving()) return true;
    const int32_t n = rowCount();
    if (direction == LEFT || direction == RIGHT || n == 0) return false;
    // The selection wraps at both ends: up from the first row goes to the last, and down from the
    // last to the first.
    if (direction == UP) select = select <= 0 ? n - 1 : select - 1;
    if (direction == DOWN) select = select >= n - 1 ? 0 : select + 1;
    activeCMTOY(select, n);
    return true;
}

bool MenuScr::keypadOk() {
    if (!moving()) doFire();
    return true;
}

void MenuScr::paint(mGraphics& g) {
    paintDefaultBg(g);
    Background::paintTree(g);
    Cloud::paintBalloonWithCloud(g);
    CScreen::paint(g);
    if (hide) return;
    paintBorderRect(g, yB, 3, hB, "");
    const int32_t x = CCanvas::width / 2 - W / 2;
    // Applies to the play list only; the player's details are drawn upwards from the top edge of
    // the box.
    if (curMenuLevel >= 1 && curMenuSelect == MENU_CHOINGAY) paintInformation(g, x, yB);
    if (!CCanvas::isTouch && curMenuLevel >= 1 && curMenuSelect >= 0 && curMenuSelect < static_cast<int32_t>(menuString.size()))
        Font::bigFont.drawString(g, menuString[static_cast<size_t>(curMenuSelect)], CScreen::w / 2, 5, Font::CENTER);
    const int32_t off = CCanvas::isTouch ? 5 : 0;
    // The rows' area inside the frame: no part of a row past the sixth shows below it.
    g.setClip(x + 5, yMenu, W - 10, std::min(hB, dis * nItemShow + off));
    // Shifts the rows by the scroll. The clip is set before this, so it stays fixed on the frame
    // while the rows move through it.
    g.translate(0, -cmy);
    // The highlight is left out while the box closes.
    if (!scrollUpFlag) {
        g.setColor(SELECT_COLOR);
        g.fillRect(x, yMenu + select * dis + off, W, 22, false);
        g.drawImage(GameScr::arrowMenu, x, yMenu + select * dis + off, mGraphics::TOP | mGraphics::LEFT, false);
        // The right-hand arrow is the same image turned by 180 degrees and anchored at its right
        // edge.
        g.drawRegion(GameScr::arrowMenu, 0, 0, 14, 21, mGraphics::TRANS_ROT180, x + W, yMenu + select * dis + off,
                     mGraphics::TOP | mGraphics::RIGHT, false);
    }
    const std::vector<std::string>* rows = nullptr;
    if (curMenuLevel == 1 && curMenuSelect >= 0 && curMenuSelect < static_cast<int32_t>(subMenuString.size()))
        rows = &subMenuString[static_cast<size_t>(curMenuSelect)];
    // At this level curMenuSelect still names the main row, so the leaderboard list is picked
    // directly.
    if (curMenuLevel == 2) rows = &subMenuString[MENU_XEPHANG];
    for (int32_t i = 0; i < rowCount(); ++i) {
        const int32_t y = yMenu + i * dis + off;
        if (curMenuLevel == 0) {
            if (i >= static_cast<int32_t>(menuString.size())) break;
            const std::string& caption = menuString[static_cast<size_t>(i)];
            const int32_t width = Font::normalFont.getWidth(caption);
            // A caption narrower than 86 pixels is centred; a wider one slides sideways. A width
            // of 120 passes 120 - 85 = 35 as the limit of the slide.
            if (width < 86) {
                Font::bigFont.drawString(g, caption, menuX[static_cast<size_t>(i)], y, Font::CENTER);
            } else {
                CRes::transTextLimit(transText1, width - 85);
                Font::bigFont.drawString(g, caption, x + 8 + transText1.x, y, Font::LEFT);
            }
        } else if (rows && i < static_cast<int32_t>(rows->size())) {
            Font::bigFont.drawString(g, (*rows)[static_cast<size_t>(i)], menuX[static_cast<size_t>(i)], y, Font::CENTER);
        }
    }
    // Takes back exactly the shift made above, and the clip is then widened to the whole screen;
    // otherwise the server line would be displaced and cut off.
    g.translate(0, cmy);
    g.setClip(0, 0, CCanvas::width, CCanvas::hieght);
    GameMidlet::serverInformation(Font::normalFont, g);
}

void MenuScr::paintInformation(mGraphics& g, int32_t x, int32_t y) {
    const auto& me = TerrainMidlet::myInfo;
    if (!me) return;
    const int32_t h = Font::borderFont.getHeight();
    // The three text lines stack upwards from here. With y 55 and a line height of 12, y2 is 50
    // and the lines start at 14, 26 and 38.
    const int32_t y2 = y - 5;
    Font::borderFont.drawString(g, "Tên: " + me->name, x + 20, y2 - 3 * h, Font::LEFT);
    Font::borderFont.drawString(g, "Level: " + me->getLevelText() + " Cúp: " + std::to_string(me->cup), x + 20,
                                y2 - 2 * h, Font::LEFT);
    Font::borderFont.drawString(g, CRes::getMoneys(me->xu) + " xu - " + CRes::getMoneys(me->luong) + " lượng", x + 20,
                                y2 - h, Font::LEFT);
    // The rank badges lie in one vertical strip of 12-pixel frames, so badge n begins at 12 * n.
    if (GameScr::imgQuanHam)
        g.drawRegion(GameScr::imgQuanHam, 0, 12 * me->nQuanHam2, 12, 12, 0, x + 6, y2 - 5 - 2 * h,
                     mGraphics::TOP | mGraphics::HCENTER, false);
    const bool vip = me->gun >= 0 && me->gun < 10 && TerrainMidlet::isVip[static_cast<size_t>(me->gun)];
    // Out of every ten ticks the figure shows frame 4 for three and frame 5 for seven.
    const int32_t frame = CCanvas::gameTick % 10 <= 2 ? 4 : 5;
    CPlayer::paintSimplePlayer(me->gun, frame, x + 6, y2, 0, vip ? me->myVipEquip : me->myEquip, g);
}
