// The battle screen's input: touches, the on-screen keypad's battle hooks, the pause menu, the item
// panel, chat entry, the battle log dialog, the camera modes and the training tutorial.
//
// The guards compare the wall clock with stamps set when a menu or the item panel closes, so that
// the touch that closed them does not also walk, aim or fire.

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "app/MainGame.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Camera.h"
#include "item/BM.h"
#include "item/Bullet.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/CTime.h"
#include "model/GameSpeed.h"
#include "model/IAction.h"
#include "model/KeGoc.h"
#include "model/Language.h"
#include "model/LucMax.h"
#include "model/MsgDlg.h"
#include "model/MsgPopup.h"
#include "model/PauseMenu.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "player/Boss.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"
#include "screen/PrepareScr.h"

namespace {

// The box of a button of `img` centred on (x, y), grown by 15 pixels on every side.
bool inCentredBox(const std::shared_ptr<mImage>& img, int32_t x, int32_t y, int32_t pointer) {
    // A button of 40 by 30 centred on (35, 200) gives a box from (0, 170) that is 70 wide and 60
    // high.
    const int32_t w = mImage::widthOf(img), h = mImage::heightOf(img);
    return CCanvas::isPointer(x - w / 2 - 15, y - h / 2 - 15, w + 30, h + 30, pointer);
}

// Asks the menu itself. isShowPausemenu is the screen's own copy and is set from this again after
// calls that may have opened or closed the menu.
bool pauseShowing() {
    return CCanvas::pausemenu && CCanvas::pausemenu->isShow;
}

bool currentIsBoss() {
    // Without a current player the answer is false, so callers that need one must check for it
    // separately.
    const auto cur = PM::getCurPlayer();
    return cur && dynamic_cast<const Boss*>(cur.get()) != nullptr;
}

std::shared_ptr<Command> row(std::string caption, std::function<void()> action) {
    return std::make_shared<Command>(std::move(caption), IAction::of(std::move(action)));
}

}  // namespace

bool GameScr::inLeftBox(int32_t pointer) const {
    return inCentredBox(trai, xL, yL, pointer);
}

bool GameScr::inRightBox(int32_t pointer) const {
    return inCentredBox(phai, xR, yR, pointer);
}

bool GameScr::inFireBox(int32_t pointer) const {
    // xF and yF are the corner of the button, not its centre, so no half size is subtracted as it
    // is for the other two buttons.
    return CCanvas::isPointer(xF - 15, yF - 15, mImage::widthOf(crossHair2) + 30,
                              mImage::heightOf(crossHair2) + 30, pointer);
}

// ---- Touches -------------------------------------------------------------------------------------------

void GameScr::onPointerPressed(int32_t x, int32_t y, int32_t pointer) {
    // The stamp lies in the future when it is set, so the waits add up: a panel closed with a
    // guard of 550 blocks presses for 1100 ms. The base class gets the press in either case.
    if (Camera::mode == Camera::PLAYER_MODE && now() - timeDelayClosePauseMenu > 550)
        PM::onPointerPressed(x, y, pointer);
    CScreen::onPointerPressed(x, y, pointer);
}

void GameScr::onPointerHold(int32_t x, int32_t y, int32_t pointer) {
    // After closePauseMenu the stamp is 300 ms ahead and another 300 must pass, so a hold is
    // ignored for 600 ms. Without this the finger that chose a menu row would go on to walk or
    // fire.
    if (isSelectItem || isShowPausemenu || now() - timeShowPauseMenu < 300 ||
        now() - timeDelayClosePauseMenu < 300 || Camera::mode != Camera::PLAYER_MODE)
        return;
    PM::onPointerHold(x, y, pointer);
    // PM has already received the hold, whoever's turn it is. Only the button flags need the own
    // turn. They are cleared on release, so a finger sliding off a button leaves its flag set
    // until then.
    if (!PM::isYourTurn()) return;
    if (inLeftBox(pointer))
        isPressXL = true;
    else if (inRightBox(pointer))
        isPressXR = true;
    else if (inFireBox(pointer))
        isPressXF = true;
}

void GameScr::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    // An exception from the drag handling is logged here, so the base class still receives the
    // event below.
    try {
        // Outside the own turn dragging is still allowed, except while a boss is playing.
        if (!isSelectItem && !isShowPausemenu && now() - timeShowPauseMenu >= 300 &&
            now() - timeDelayClosePauseMenu >= 300 && (PM::isYourTurn() || !currentIsBoss())) {
            // One finger aims in the player mode or pans in the free mode. With two fingers down,
            // only pointer 1 is passed on, and only in the player mode.
            if (MainGame::getNumberFingerOnScreen() < 2) {
                if (Camera::mode == Camera::PLAYER_MODE) PM::onPointerDrag(x, y, pointer);
                if (Camera::mode == Camera::FREE_MODE) onDragCamera(x, y, pointer);
            } else if (Camera::mode == Camera::PLAYER_MODE && pointer == 1) {
                PM::onPointerDragRighCorner(x, y, pointer);
            }
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("GameScr drag: ") + e.what());
    }
    CScreen::onPointerDragged(x, y, pointer);
}

void GameScr::onDragCamera(int32_t x, int32_t y, int32_t pointer) {
    // The pointer number is checked before it is used as an index into the arrays of first
    // positions.
    if (Camera::mode != Camera::FREE_MODE || pointer < 0 ||
        pointer >= static_cast<int32_t>(CCanvas::POINTER_COUNT))
        return;
    const int32_t dx = x - CCanvas::pxFirst[static_cast<size_t>(pointer)];
    const int32_t dy = y - CCanvas::pyFirst[static_cast<size_t>(pointer)];
    // The view moves against the finger by a quarter of the distance from the first position,
    // added on each drag event. A drag of 20 to the right takes 5 from dx2. Distances of 2 or 3
    // round down to no change.
    if (dx >= 2) Camera::dx2 -= std::abs(dx) / 4;
    if (dx <= -2) Camera::dx2 += std::abs(dx) / 4;
    if (dy >= 2) Camera::dy2 -= std::abs(dy) / 4;
    if (dy <= -2) Camera::dy2 += std::abs(dy) / 4;
}

void GameScr::onPointerReleased(int32_t x, int32_t y, int32_t pointer) {
    isPressXF = isPressXR = isPressXL = false;
    // PM gets the release before the camera button below can change the mode, so an aim begun in
    // the player mode is also ended there. With the item panel open the release belongs to the
    // panel.
    if (Camera::mode == Camera::PLAYER_MODE && !isSelectItem) PM::onPointerReleased(x, y, pointer);
    if (isSelectItem) {
        // The guard is set before the panel handles the release, so it also covers paths that
        // close the panel without a stamp of their own.
        timeDelayClosePauseMenu = now() + 550;
        selectedItemPanelRealeased(x, y, pointer);
        return;
    }
    // An open menu takes the release. Otherwise the 50 by 50 corner at the top left opens it.
    if (pauseShowing())
        CCanvas::pausemenu->onPointerRealeased(x, y, pointer);
    else if (CCanvas::isPointer(0, 0, 50, 50, pointer))
        doShowPauseMenu();
    // The call above may have opened or closed the menu, so the flag is read back from it before
    // deciding whether the chat and camera buttons may react.
    isShowPausemenu = pauseShowing();
    if (isShowPausemenu) return;
    if (CCanvas::isPointer(60, 0, 60, 60, pointer)) openChat();
    if (PM::getCurPlayer() && CCanvas::isPointer(CCanvas::width - 50, 0, 50, 50, pointer)) {
        if (Camera::mode != Camera::FREE_MODE) {
            // A touch can't enter the free camera during a boss's turn, while leaving it is
            // possible at any turn.
            if (!currentIsBoss()) {
                Camera::mode = Camera::FREE_MODE;
                CScreen::clearKey();
            }
        } else {
            keypadCameraBack();
        }
    }
}

// ---- Item panel ----------------------------------------------------------------------------------------

void GameScr::selectedItemPanelRealeased(int32_t x, int32_t y, int32_t pointer) {
    // The panel's soft keys, drawn over the command bar's zones: "Dùng" uses the selected item as
    // OK does, "Đóng" closes the panel.
    if (CScreen::getCmdPointerLast(CMD_LEFT, pointer)) {
        keypadItemUse();
        // If using the item closed the panel, the shorter stamp of 300 ms set by useSelectedItem
        // is replaced by one of 550, as for the other touches that close it.
        if (!isSelectItem) timeDelayClosePauseMenu = now() + 550;
        return;
    }
    if (CScreen::getCmdPointerLast(CMD_RIGHT, pointer)) {
        closeItemPanel(550);
        return;
    }
    const int32_t left = CCanvas::hw - 80, top = CCanvas::hh - 33;
    if (CCanvas::isPointer(left, top, 170, 90, pointer)) {
        // Cells are 40 by 40, four to a row: an offset of (95, 50) gives 1 * 4 + 2 = slot 6. The
        // box is 90 high, so an offset of (10, 85) gives 8, which the range check drops.
        const int32_t slot = ((y - top) / 40) * 4 + (x - left) / 40;
        if (slot >= 0 && slot <= 7) {
            // A tap on another slot only selects it. Using an item takes a double click on the
            // slot already selected.
            if (slot == curItemSelec) {
                if (CCanvas::isDoubleClick) useSelectedItem();
            } else {
                curItemSelec = slot;
            }
        }
    }
    // This outer box is larger than the grid, so a near miss doesn't close the panel. isSelectItem
    // is tested again because the double click above may have closed it already, and closing twice
    // would overwrite the stamp.
    if (!CCanvas::isPointer(CCanvas::hw - 130, CCanvas::hh - 83, 210, 130, pointer) && isSelectItem)
        closeItemPanel(550);
}

// The stamp is set ahead of the clock and readers wait for a further margin after it. A guard of
// 550 therefore keeps onPointerHold quiet for 850 ms.
void GameScr::closeItemPanel(int32_t guardMs) {
    isSelectItem = false;
    timeDelayClosePauseMenu = now() + guardMs;
}

void GameScr::useSelectedItem() {
    const auto me = PM::getMyPlayer();
    if (!me || curItemSelec < 0 || curItemSelec >= static_cast<int32_t>(me->item.size())) return;
    const size_t slot = static_cast<size_t>(curItemSelec);
    // Training takes its own path, without the checks for turn, earlier use or remaining count.
    // Item 0 adds 30 hit points to seat 0 right here.
    if (trainingMode) {
        CScreen::clearKey();
        me->UseItem(me->item[slot], true, curItemSelec);
        if (me->item[slot] == 0)
            if (const auto trainee = PM::at(0)) trainee->hp += 30;
        closeItemPanel(300);
        return;
    }
    // An itemUsed other than -1, or a slot holding -1 or -2, closes the panel without using
    // anything.
    if (me->itemUsed != -1 || me->item[slot] == -2 || me->item[slot] == -1) {
        isSelectItem = false;
        return;
    }
    // Outside the own turn, or with no uses left in level 7, the panel stays open so that the
    // player can choose again or wait.
    if (!PM::isYourTurn() || (PrepareScr::currLevel == 7 && num[slot] == 0)) {
        CScreen::clearKey();
        return;
    }
    me->UseItem(me->item[slot], false, curItemSelec);
    closeItemPanel(300);
    CScreen::clearKey();
}

// ---- Pause menu -----------------------------------------------------------------------------------------

void GameScr::closePauseMenu() {
    isShowPausemenu = false;
    timeShowPauseMenu = now() + 300;
}

// The list is built anew at each opening, so captions and the choice of rows show the state of
// that moment. The actions run later, when the turn may have passed on, so those that depend on it
// look the state up again.
std::vector<std::shared_ptr<Command>> GameScr::pauseRows() {
    std::vector<std::shared_ptr<Command>> rows;
    const bool ownTurn = PM::isYourTurn();
    const auto me = PM::getMyPlayer();
    const auto cur = PM::getCurPlayer();
    auto up = [](const std::string& s) { return codec::upperCase(s); };

    rows.push_back(row(Language::CONTINUE(), [this] { closePauseMenu(); }));
    if (ownTurn)
        rows.push_back(row(Language::USEITEM(), [this] {
            closePauseMenu();
            // The turn can end while the menu is open, so it is tested again before the item panel
            // opens.
            if (PM::isYourTurn()) {
                isSelectItem = true;
                curItemSelec = 7;
            }
        }));
    if (ownTurn && cur && cur->isAngry && !cur->isUsedItem)
        rows.push_back(row(Language::SPECIAL(), [this] {
            closePauseMenu();
            GameService::gI()->useItem(100);
            // The current player is marked at once, without waiting for an answer to useItem.
            // isUsedItem also keeps this row out of the menu when it is next opened in the same
            // state.
            if (const auto c = PM::getCurPlayer()) {
                c->isUsedItem = true;
                c->itemUsed = 100;
                c->angryX = 0;
                c->currAngry = 0;
                c->is2TurnItem = true;
            }
        }));
    rows.push_back(row(Language::battaticon(), [this] {
        closePauseMenu();
        iconOnOf = !iconOnOf;
    }));
    // Skipping needs the own turn in a real battle, no projectiles in play and a skip left.
    // nBoLuot starts at 3 and each use takes one, so the row disappears at 0.
    if (ownTurn && !trainingMode && !BM::active && me && me->active && nBoLuot >= 1)
        rows.push_back(row(Language::SKIP(), [this] {
            closePauseMenu();
            if (time) time->skipTurn();
            --nBoLuot;
        }));
    const int32_t p = CCanvas::msgPopup ? CCanvas::msgPopup->nMessage : 0;
    // Private messages received in battle are in both counts, so they are taken off once. With 4
    // unread entries, 3 pop-up messages and 2 private ones the caption shows 4 + 3 - 2 = 5. The
    // minimum keeps the subtraction from exceeding the pop-up count.
    const int32_t n = fightMsgUnread + p - std::min(fightPmUnread, p);
    std::string messages = "Tin nhắn";
    if (n >= 1) messages += " (" + std::to_string(n) + ")";
    rows.push_back(row(up(messages), [this] {
        closePauseMenu();
        showFightMsgs();
    }));
    rows.push_back(row("CHAT", [this] {
        closePauseMenu();
        // Hidden explicitly, because closePauseMenu leaves the menu object as it is and the chat
        // entry opens next.
        if (CCanvas::pausemenu) CCanvas::pausemenu->isShow = false;
        openChat();
    }));
    rows.push_back(row(up(Camera::mode == Camera::FREE_MODE ? "Thôi quan sát" : "Quan sát"), [this] {
        closePauseMenu();
        keypadToggleCamera();
    }));
    auto back = IAction::of([this] { closePauseMenu(); });
    rows.push_back(row(up(std::string("Căn góc: ") + (KeGoc::isOn() ? "bật" : "tắt")), [this, back] {
        closePauseMenu();
        // The submenu takes the place of the rows in the same menu object. closePauseMenu has just
        // cleared the flag, so it is set again afterwards, otherwise input would reach the battle
        // behind the submenu.
        if (CCanvas::pausemenu) CCanvas::pausemenu->startAt(KeGoc::menu(true, back), 0);
        isShowPausemenu = true;
    }));
    rows.push_back(row(up("Tốc độ trận: x" + GameSpeed::text()), [this, back] {
        closePauseMenu();
        if (CCanvas::pausemenu)
            CCanvas::pausemenu->startAt(GameSpeed::menu(true, back), GameSpeed::menuIndex());
        isShowPausemenu = true;
    }));
    rows.push_back(row(up("Lực max: " + std::to_string(LucMax::get())), [this] {
        closePauseMenu();
        LucMax::ask();
    }));
    rows.push_back(row(Language::LEAVEBATTLE(), [this] {
        // Training ends at once without a question. A real battle asks first, and exitGiuaChung
        // runs only when the dialog is confirmed.
        if (trainingMode) {
            GameService::gI()->training(1);
            trainingMode = false;
            closePauseMenu();
            CScreen::isSetClip = true;
            return;
        }
        const auto mine = PM::getMyPlayer();
        const bool dead = mine && mine->getState() == CPlayer::PSTATE_DIE;
        CCanvas::startYesNoDlg(dead ? Language::youWillLose() : Language::wantExit(), IAction::of([this] {
                                   exitGiuaChung();
                                   CCanvas::endDlg();
                                   closePauseMenu();
                               }));
    }));
    return rows;
}

void GameScr::doShowPauseMenu() {
    // The flag is set even if there is no menu object. The touch and keypad paths correct it from
    // pauseShowing right after this call.
    isShowPausemenu = true;
    if (CCanvas::pausemenu) CCanvas::pausemenu->startAt(pauseRows(), 0);
}

void GameScr::showFightMsgs() {
    std::string text;
    {
        // The lock covers just the counters and the copying of text. The dialog is built after it
        // is released, so handlers that append entries don't wait for it.
        std::lock_guard<std::mutex> lock(fightMsgsLock_);
        fightMsgUnread = 0;
        fightPmUnread = 0;
        // Shows the last ten entries, oldest first: with 14 in the log it starts at index 4. Both
        // unread counts are cleared even when older entries are left out.
        const size_t from = fightMsgs.size() > 10 ? fightMsgs.size() - 10 : 0;
        for (size_t i = from; i < fightMsgs.size(); ++i) {
            if (i > from) text += "\n";
            text += fightMsgs[i];
        }
    }
    if (text.empty()) text = "Chưa có tin nhắn nào trong trận.";
    if (!CCanvas::msgdlg) return;
    auto inbox = std::make_shared<Command>("Hộp thư", IAction::of([this] {
                                               CCanvas::endDlg();
                                               // This screen is handed to the inbox, so that it
                                               // knows where to return to.
                                               if (CCanvas::msgScr) CCanvas::msgScr->show(self());
                                           }));
    auto close = std::make_shared<Command>(Language::close(), IAction::of([] { CCanvas::endDlg(); }));
    CCanvas::msgdlg->setInfo(text, inbox, nullptr, close);
    CCanvas::msgdlg->show();
}

void GameScr::openChat() {
    isChat = true;
    if (tfChat) tfChat->doChangeToTextBox();
}

// ---- Keypad hooks ---------------------------------------------------------------------------------------

bool GameScr::keypadReady() {
    // Applies the same waits as onPointerHold. It also asks the menu directly, which covers a menu
    // that is showing while the screen's flag is not set.
    return !isSelectItem && !isShowPausemenu && !pauseShowing() && Camera::mode == Camera::PLAYER_MODE &&
           now() - timeShowPauseMenu >= 300 && now() - timeDelayClosePauseMenu >= 300;
}

void GameScr::keypadFollowMe() {
    // On the own turn curP is the own seat, so the camera leaves the free mode and returns to the
    // player who is about to act.
    if (Camera::mode == Camera::FREE_MODE && PM::isYourTurn()) followPlayer(PM::curP);
}

bool GameScr::keypadFreeCam() {
    return Camera::mode == Camera::FREE_MODE;
}

void GameScr::keypadToggleCamera() {
    if (Camera::mode != Camera::FREE_MODE) {
        Camera::mode = Camera::FREE_MODE;
        CScreen::clearKey();
    } else {
        keypadCameraBack();
    }
}

void GameScr::keypadCameraBack() {
    if (Camera::mode != Camera::FREE_MODE || !cam) return;
    // While projectiles are in play the camera goes to the first of them. The list is checked too,
    // since the active flag alone doesn't promise an entry, and an empty list falls through to the
    // current player.
    if (BM::active && bm) {
        const auto flying = bm->bullets.items();
        if (!flying.empty()) {
            cam->setBulletMode(flying.front());
            return;
        }
    }
    cam->setPlayerMode(PM::curP);
}

void GameScr::keypadPanCamera(int dx, int dy) {
    if (Camera::mode != Camera::FREE_MODE) return;
    // Adds to the same values as onDragCamera, so keys and fingers pan through one path.
    Camera::dx2 += dx;
    Camera::dy2 += dy;
}

bool GameScr::keypadItemsOpen() {
    return isSelectItem;
}

void GameScr::keypadOpenMenu() {
    if (pauseShowing() || isSelectItem) return;
    doShowPauseMenu();
    isShowPausemenu = pauseShowing();
}

void GameScr::keypadCloseMenu() {
    if (CCanvas::pausemenu) CCanvas::pausemenu->isShow = false;
    closePauseMenu();
}

void GameScr::keypadPauseMove(int step) {
    if (!CCanvas::pausemenu) return;
    const int32_t n = static_cast<int32_t>(CCanvas::pausemenu->menuItems.size());
    if (n == 0) return;
    auto& sel = CCanvas::pausemenu->menuSelectedItem;
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder. With 5 rows, row 0 and a step of -1 this gives -1, then 4, the last row.
    sel = ((sel + step) % n + n) % n;
}

void GameScr::keypadPauseSelect() {
    if (!CCanvas::pausemenu) return;
    const auto& items = CCanvas::pausemenu->menuItems;
    const int32_t sel = CCanvas::pausemenu->menuSelectedItem;
    if (sel < 0 || sel >= static_cast<int32_t>(items.size()) || !items[static_cast<size_t>(sel)]) return;
    // Holds its own reference to the command, because its action may fill the same menu with a
    // submenu and so replace the list it came from.
    const auto command = items[static_cast<size_t>(sel)];
    // Hidden before the action runs, so a submenu opened by the action stays visible. The flag is
    // then read back from the menu, which tells the two outcomes apart.
    CCanvas::pausemenu->isShow = false;
    command->perform();
    isShowPausemenu = pauseShowing();
}

void GameScr::keypadCloseItems() {
    closeItemPanel(300);
}

void GameScr::keypadItemMove(int step) {
    // Wraps over the eight slots in both directions: from 0 a step of -1 gives 7, and from 7 a
    // step of 1 gives 0.
    curItemSelec = ((curItemSelec + step) % 8 + 8) % 8;
}

void GameScr::keypadItemUse() {
    const auto me = PM::getMyPlayer();
    // Does nothing when the panel is closed, there is no own player or the slot lies outside the
    // item list.
    if (isSelectItem && me && curItemSelec >= 0 && curItemSelec < static_cast<int32_t>(me->item.size()))
        useSelectedItem();
}

// ---- Training tutorial
// -------------------------------------------------------------------------------------

void GameScr::doTraining() {
    // A chain of OK dialogs; the last one's OK moves to `next` (or ends the training).
    auto chain = [](std::vector<std::string> texts, std::function<void()> last) {
        // While the dialogs are open the step matches no case of the switch below, so repeated
        // calls don't start the same chain again. The last OK sets the next step.
        trainingStep = -1;
        // The function refers to itself through a weak pointer, as a strong one would form a cycle
        // and never be freed. Each OK action that leads to a further dialog holds a strong one,
        // which keeps the chain alive between dialogs.
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [texts = std::move(texts), last = std::move(last), weak = std::weak_ptr(next)](size_t i) {
            const auto self = weak.lock();
            // With two texts, index 0 shows the first and its OK calls index 1, which shows the
            // second and whose OK runs `last`. The list must hold at least one text, since index 0
            // is read without a check.
            if (i + 1 < texts.size())
                CCanvas::startOKDlg(texts[i], IAction::of([self, i] { (*self)(i + 1); }));
            else
                CCanvas::startOKDlg(texts[i], IAction::of([last] { last(); }));
        };
        (*next)(0);
    };
    const auto seat0 = PM::at(0);
    const auto seat1 = PM::at(1);
    const auto me = PM::getMyPlayer();
    switch (trainingStep) {
        case 0:
            // Waits until the player of seat 0 has stopped falling before the first dialogs
            // appear.
            if (seat0 && !seat0->falling)
                chain({Language::training1(), Language::training2()}, [] { trainingStep = 1; });
            break;
        case 1:
            // Goes on once the trainee has spent at least 21 movement points, which shows that
            // walking was tried.
            if (seat0 && seat0->movePoint >= 21)
                chain({Language::trainin3(), Language::training4(), Language::training5()},
                      [] { trainingStep = 2; });
            break;
        case 2:
            if (seat1 && seat1->y >= 515) chain({Language::training6()}, [] { trainingStep = 3; });
            break;
        case 3:
            // Ends when the own hit points are exactly 100 or when either combatant has dropped
            // below the map.
            if ((me && me->hp == 100) || (seat1 && seat1->y > MM::mapHeight) || (me && me->y > MM::mapHeight))
                chain({Language::training7()}, [] {
                    // The step goes back to 0 so that the next training starts from the beginning,
                    // and the mode is cleared before the menu screen is shown.
                    trainingStep = 0;
                    trainingMode = false;
                    GameService::gI()->training(1);
                    if (CCanvas::menuScr) CCanvas::menuScr->show();
                });
            break;
        default:
            break;
    }
}
