// CCanvas: the screen, dialog, menu and popup slots, the input state, the dialog calls, the frame's
// logic step, per-frame work and drawing, and the routing of touches and keys.

#include <utility>

#include "CLib/mGraphics.h"
#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/DesktopKeyboard.h"
#include "model/Dialog.h"
#include "model/IAction.h"
#include "model/InfoPopup.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/MsgDlg.h"
#include "model/MsgPopup.h"
#include "model/PauseMenu.h"
#include "model/Popup.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "screen/CScreen.h"
#include "screen/GameScr.h"
#include "screen/ConfigScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"

std::shared_ptr<CScreen> CCanvas::curScr;
std::shared_ptr<Dialog> CCanvas::currentDialog;
// One message box serves every text: showMessage refills it, so two different messages are the
// same object. Code that must know which message is open has to compare its commands as well.
std::shared_ptr<MsgDlg> CCanvas::msgdlg = std::make_shared<MsgDlg>();
std::shared_ptr<InputDlg> CCanvas::inputDlg;
std::shared_ptr<Menu> CCanvas::menu = std::make_shared<Menu>();
std::shared_ptr<PauseMenu> CCanvas::pausemenu = std::make_shared<PauseMenu>();
mVector<std::shared_ptr<Popup>> CCanvas::arrPopups;
std::shared_ptr<MsgPopup> CCanvas::msgPopup;
std::shared_ptr<InfoPopup> CCanvas::infoPopup;
std::shared_ptr<GameScr> CCanvas::gameScr;
std::shared_ptr<MsgScreen> CCanvas::msgScr;
std::shared_ptr<MenuScr> CCanvas::menuScr;
std::shared_ptr<LoginScr> CCanvas::loginScr;
std::shared_ptr<ConfigScr> CCanvas::configScr;
bool CCanvas::isTouch = true;
int32_t CCanvas::gameTick = 0;
// Time of the last release in milliseconds; the next press measures its distance from it to detect
// a double click.
int64_t CCanvas::timeClick = 0;
bool CCanvas::isDoubleClick = false;
// Click count meant for the next press, which consumes it. At 0 the press falls back on the time
// since the last release.
int32_t CCanvas::pressClicks = 0;
// Who received the press of each pointer: set on press, then read and cleared on release.
std::array<CCanvas::Taker, CCanvas::POINTER_COUNT> CCanvas::pressTaker{};
// Weak, so remembering the pressed dialog does not keep it alive after it closes.
std::weak_ptr<Dialog> CCanvas::pressDialog_;
CCanvas::Shown CCanvas::pressShown_;
// A press sets both arrays but a release clears only keyHold, so a key tapped between two logic
// steps can still be read from keyPressed.
std::array<bool, CCanvas::KEY_COUNT> CCanvas::keyPressed{};
std::array<bool, CCanvas::KEY_COUNT> CCanvas::keyHold{};
std::array<bool, CCanvas::POINTER_COUNT> CCanvas::isPointerDown{};
std::array<bool, CCanvas::POINTER_COUNT> CCanvas::isPointerClick{};
std::array<int32_t, CCanvas::POINTER_COUNT> CCanvas::pX{};
std::array<int32_t, CCanvas::POINTER_COUNT> CCanvas::pY{};
std::array<int32_t, CCanvas::POINTER_COUNT> CCanvas::pxFirst{};
std::array<int32_t, CCanvas::POINTER_COUNT> CCanvas::pyFirst{};

namespace {

// Pointers the canvas keeps state for; the frame loop passes no other.
bool validPointer(int32_t pointer) {
    // The sign is tested before the cast: -1 as a size_t would be a huge index.
    return pointer >= 0 && static_cast<size_t>(pointer) < CCanvas::POINTER_COUNT;
}

size_t at(int32_t pointer) {
    return static_cast<size_t>(pointer);
}

// The action of a dialog command that closes the dialog: it leaves the dialog's own close alone,
// and brings the main menu's box back when the current screen hid it for the dialog.
std::shared_ptr<IAction> closeDialog(std::shared_ptr<IAction> then = nullptr) {
    // The lambda owns a copy of the follow-up action, which therefore lives as long as the command
    // does.
    return IAction::of([then] {
        if (CCanvas::curScr && CCanvas::curScr->menuScroll && CCanvas::menuScr)
            CCanvas::menuScr->startScrollDown();
        // Emptied before the follow-up runs, so that a dialog opened by the follow-up stays in the
        // slot.
        CCanvas::currentDialog.reset();
        if (then) then->perform();
    });
}

void showMessage(const std::string& text, std::shared_ptr<Command> left, std::shared_ptr<Command> center,
                 std::shared_ptr<Command> right) {
    CCanvas::msgdlg->setInfo(text, std::move(left), std::move(center), std::move(right));
    CCanvas::currentDialog = CCanvas::msgdlg;
}

}  // namespace

// The message box, menu and pause menu are replaced by new objects rather than emptied, since code
// here uses msgdlg without a null test.
void CCanvas::resetScreens() {
    curScr.reset();
    currentDialog.reset();
    msgdlg = std::make_shared<MsgDlg>();
    inputDlg.reset();
    menu = std::make_shared<Menu>();
    pausemenu = std::make_shared<PauseMenu>();
    arrPopups.removeAllElements();
    msgPopup.reset();
    infoPopup.reset();
    gameScr.reset();
    msgScr.reset();
    menuScr.reset();
    loginScr.reset();
    configScr.reset();
    isTouch = true;
    gameTick = 0;
    timeClick = 0;
    isDoubleClick = false;
    pressClicks = 0;
    pressTaker.fill(Taker::None);
    pressDialog_.reset();
    pressShown_ = {};
    keyPressed.fill(false);
    keyHold.fill(false);
    isPointerDown.fill(false);
    isPointerClick.fill(false);
    pX.fill(0);
    pY.fill(0);
    pxFirst.fill(0);
    pyFirst.fill(0);
}

bool CCanvas::isPointer(int32_t x, int32_t y, int32_t w, int32_t h, int32_t pointer) {
    if (!validPointer(pointer)) return false;
    const size_t p = at(pointer);
    if (!isPointerDown[p] && !isPointerClick[p]) return false;
    // 64-bit sums: a rectangle at the edge of the int range still has its far edge.
    const int64_t px = pX[p], py = pY[p];
    // Both edges count as inside: x = 10 with w = 20 accepts 10 to 30.
    return px >= x && px <= int64_t{x} + w && py >= y && py <= int64_t{y} + h;
}

// Maps key codes to slots of keyPressed and keyHold. Several codes may share a slot (-1 and -38
// both give 2); a result of -1 means no slot, and callers must test for it before indexing.
int32_t CCanvas::keyIndex(int32_t keyCode) {
    switch (keyCode) {
        case -1:
        case -38:
            return 2;
        case -2:
        case -39:
            return 8;
        case -3:
            return 4;
        case -4:
            return 6;
        case -5:
        case 10:
            return 5;
        case -6:
        case -21:
            return 12;
        case -7:
        case -22:
            return 13;
        case 42:
            return 10;
        case 35:
            return 11;
        default:
            return -1;
    }
}

void CCanvas::startOKDlg(const std::string& text) {
    showMessage(text, nullptr, std::make_shared<Command>("OK", closeDialog()), nullptr);
}

void CCanvas::startOKDlg(const std::string& text, std::shared_ptr<IAction> action) {
    showMessage(text, nullptr, std::make_shared<Command>("OK", closeDialog(std::move(action))), nullptr);
}

void CCanvas::startYesNoDlg(const std::string& text, std::shared_ptr<IAction> yes) {
    // The yes action sits on the left command and again on an unlabelled centre one. It is passed
    // without the closeDialog wrapper, so closing the box is not added to it here, unlike for no.
    showMessage(text, std::make_shared<Command>(Language::yes(), yes), std::make_shared<Command>("", yes),
                std::make_shared<Command>(Language::no(), closeDialog()));
}

void CCanvas::startYesNoDlg(const std::string& text, std::shared_ptr<IAction> yes,
                            std::shared_ptr<IAction> no) {
    // Here neither answer is wrapped in closeDialog; both actions run just as the caller gave
    // them.
    showMessage(text, std::make_shared<Command>(Language::yes(), yes), std::make_shared<Command>("", yes),
                std::make_shared<Command>(Language::no(), std::move(no)));
}

void CCanvas::startWaitDlg(const std::string& text) {
    showMessage(text, nullptr, std::make_shared<Command>("Cancel", closeDialog()), nullptr);
}

void CCanvas::startWaitDlgWithoutCancel(const std::string& text, int32_t id) {
    (void)id;
    // With no commands the player gets no button; the box stays until code replaces it or empties
    // the slot.
    showMessage(text, nullptr, nullptr, nullptr);
}

void CCanvas::startWaitDlgWithoutCancel(const std::string& text, int64_t time,
                                        std::shared_ptr<IAction> action) {
    msgdlg->setInfo(text, time, std::move(action), nullptr, nullptr, nullptr);
    currentDialog = msgdlg;
}

void CCanvas::endDlg() {
    // close may open nothing new, but keep the dialog alive through it all the same.
    if (const std::shared_ptr<Dialog> dialog = currentDialog) dialog->close();
    // Runs after close, so whatever close may have put into the slot is dropped too. closeDialog,
    // by contrast, empties the slot without calling close.
    currentDialog.reset();
}

// One logic step: timers and connection checks first, then the dialog, the popups and the screen.
// The counters below are in steps, except the keep-alive, which goes by the clock.
void CCanvas::update() {
    // The tick runs from 0 to 10000 and then wraps. Both ends are multiples of 50, so two
    // successive steps count at the wrap.
    if (++gameTick >= 10001) gameTick = 0;
    const bool connected = Session_ME::gI()->isConnected();
    // One count per 50 steps while connected; the 16 needed for the reconnect offer take about 800
    // steps.
    if (gameTick % 50 == 0 && connected) ++GameMidlet::pingCount;
    if (connected && TerrainMidlet::myInfo) {
        const int64_t now = mSystem::currentTimeMillis();
        if (now - lastKeepAlivePing > KEEP_ALIVE_MS) {
            lastKeepAlivePing = now;
            GameService::gI()->ping(gameTick, -1);
        }
    }
    // isReconnect keeps a further offer from being made while one is waiting for its answer.
    if (GameMidlet::server == -1 && GameMidlet::pingCount >= 16 && !isReconnect && connected)
        offerReconnect();
    if (waitSendMessage >= 1) --waitSendMessage;
    // Once lockNotify is set, tNotify goes 1, 2, 3 and the third step opens the gate again.
    if (lockNotify && ++tNotify >= 3) {
        tNotify = 0;
        lockNotify = false;
        Session_ME::receiveSynchronized = 0;
    }
    // Second way to open the gate: it counts the steps that find receiveSynchronized at 1. When
    // the block above has just cleared it, this step is not counted.
    if (Session_ME::receiveSynchronized == 1 && ++countNotify >= GATE_RELEASE_STEPS) {
        countNotify = 0;
        Session_ME::receiveSynchronized = 0;
    }
    // The local copy keeps the dialog alive even if its own update empties or replaces
    // currentDialog. The same pattern guards the popup and screen calls.
    if (const std::shared_ptr<Dialog> dialog = currentDialog) dialog->update();
    // A popup may leave the list while it updates: the size is read again for every element.
    for (int32_t i = 0; i < arrPopups.size(); ++i) {
        if (const std::shared_ptr<Popup> popup = arrPopups.elementAt(i)) popup->update();
    }
    // Read only now, so a screen switched to by the dialog or a popup is updated in this same
    // step.
    if (const std::shared_ptr<CScreen> screen = curScr) screen->update();
}

namespace {

// Yes of the reconnect offer: closes the dialog only while it is still the offer (never another
// dialog that has replaced it), and starts the count again so the offer does not come back at once.
class WaitForConnection final : public IAction, public std::enable_shared_from_this<WaitForConnection> {
public:
    void perform() override {
        const std::shared_ptr<Dialog> dialog = CCanvas::currentDialog;
        // Comparing with msgdlg is not enough, because every message shares that box; the left
        // command must still hold this very action. shared_from_this requires the object to be
        // owned by a shared_ptr, as make_shared in offerReconnect provides.
        if (dialog && dialog == CCanvas::msgdlg && dialog->left && dialog->left->action == shared_from_this())
            CCanvas::endDlg();
        // Sixteen further counts must pass before update can make the offer again.
        GameMidlet::pingCount = 0;
        CCanvas::isReconnect = false;
    }
};

}  // namespace

void CCanvas::offerReconnect() {
    // Set before the dialog opens, so the next update does not offer again on top of it.
    isReconnect = true;
    if (GameMidlet::ping) {
        // A ping answer came in this run: the connection lives. No offer, and the dialog the player
        // may have open stays as it is.
        GameMidlet::pingCount = 0;
        return;
    }
    startYesNoDlg(Language::reConnect(), std::make_shared<WaitForConnection>(), IAction::of([] {
                      GameLogicHandler::gI()->onResetGame();
                      isReconnect = false;
                  }));
}

void CCanvas::mainLoop() {
    // An open menu does not stop the screen: both get their turn in the same pass.
    if (const std::shared_ptr<Menu> m = menu; m && m->showMenu) m->update();
    if (const std::shared_ptr<CScreen> screen = curScr) screen->mainLoop();
}

// Draws back to front: screen, dialog, menu or pause menu, popups, badge, keyboard. Changing the
// order changes what covers what.
void CCanvas::paint(mGraphics& g) {
    if (const std::shared_ptr<CScreen> screen = curScr) screen->paint(g);
    if (const std::shared_ptr<Dialog> dialog = currentDialog) {
        // Left set when the dialog's paint fails: the frame loop then drops the dialog.
        MainGame::paintingDialog = true;
        dialog->paint(g);
        MainGame::paintingDialog = false;
    }
    // The menu hides the pause menu when both are open, matching the precedence that presses use.
    if (menu && menu->showMenu) {
        menu->paintMenu(g);
    } else if (pausemenu && pausemenu->isShow) {
        pausemenu->paint(g);
    }
    // The popups in list order, then the first unread-message badge on top of them (only one).
    std::shared_ptr<Popup> badge;
    for (int32_t i = 0; i < arrPopups.size(); ++i) {
        const std::shared_ptr<Popup> popup = arrPopups.elementAt(i);
        if (!popup) continue;
        if (dynamic_cast<MsgPopup*>(popup.get())) {
            if (!badge) badge = popup;
            continue;
        }
        popup->paint(g);
    }
    if (badge) badge->paint(g);
    DesktopKeyboard::paint(g);
}

void CCanvas::onPointerPressed(int32_t x, int32_t y, int32_t pointer, int32_t button) {
    (void)button;
    if (!validPointer(pointer)) return;
    const int64_t now = mSystem::currentTimeMillis();
    CRes::out("==> press " + std::to_string(now - timeClick));
    // Taken and zeroed in one go, so a count applies to one press only.
    const int32_t clicks = std::exchange(pressClicks, 0);
    // A supplied count decides alone: 1 is a single click however quick, 2 or more is a double
    // click. Without one, a press within MAX_TIME_CLICK of the last release counts as double.
    isDoubleClick = clicks > 0 ? clicks >= 2 : now - timeClick < MAX_TIME_CLICK;
    const size_t p = at(pointer);
    const Shown shown = shownNow();
    // A later click of a series is meant for what the first one hit. If that click closed a
    // dialog, for example, the second would land on whatever was underneath, so it is swallowed
    // instead.
    const bool changedSinceFirstClick = clicks >= 2 && shown != pressShown_;
    // Stored even when the press is swallowed: a third click on an unchanged view then compares
    // equal and goes through.
    pressShown_ = shown;
    if (changedSinceFirstClick) {
        // Returns before the pointer counts as down. Drags and holds of this pointer are ignored
        // until its release clears the mark.
        pressTaker[p] = Taker::Swallowed;
        return;
    }
    isPointerDown[p] = true;
    // The first position stays fixed during the press, while drags and holds move pX and pY.
    pxFirst[p] = pX[p] = x;
    pyFirst[p] = pY[p] = y;
    // Popups see each accepted press, whoever takes it. They come before the choice below, so a
    // dialog opened or closed by a popup already affects that choice.
    for (int32_t i = 0; i < arrPopups.size(); ++i) {
        if (const std::shared_ptr<Popup> popup = arrPopups.elementAt(i))
            popup->onPointerPressed(x, y, pointer);
    }
    if (menu && menu->showMenu) {
        pressTaker[p] = Taker::Menu;
        menu->onPointerPressed(x, y, pointer);
    } else if (const std::shared_ptr<Dialog> dialog = currentDialog) {
        pressTaker[p] = Taker::Dialog;
        // Remembered so that the release can tell this dialog from another that replaced it
        // meanwhile.
        pressDialog_ = dialog;
        dialog->onPointerPressed(x, y, pointer);
        if (const std::shared_ptr<InputDlg> input = inputDlg) input->onPointerPressed(x, y, pointer);
    } else if (pausemenu && pausemenu->isShow) {
        pressTaker[p] = Taker::PauseMenu;
        pausemenu->onPointerPressed(x, y, pointer);
    } else {
        pressTaker[p] = Taker::Screen;
        if (const std::shared_ptr<CScreen> screen = curScr) screen->onPointerPressed(x, y, pointer);
    }
}

// Tells whether the receiver of a press is gone by the time of the release. The screen and a
// pointer without a recorded press never count as closed.
bool CCanvas::pressTakerClosed(size_t p) {
    switch (pressTaker[p]) {
        case Taker::Menu:
            return !(menu && menu->showMenu);
        case Taker::Dialog:
            // A replaced dialog counts as closed as well. The shared message box refilled with a
            // new text is still the same object and counts as open. The null test comes first,
            // since an expired weak pointer also gives null and would compare equal.
            return currentDialog == nullptr || currentDialog != pressDialog_.lock();
        case Taker::PauseMenu:
            return !(pausemenu && pausemenu->isShow);
        case Taker::Swallowed:
            return true;
        default:
            return false;
    }
}

void CCanvas::onPointerReleased(int32_t x, int32_t y, int32_t pointer, int32_t button) {
    (void)button;
    if (!validPointer(pointer)) return;
    // Taken for swallowed releases too; it is the starting point for timing the next press.
    timeClick = mSystem::currentTimeMillis();
    const size_t p = at(pointer);
    // Cleared before the early return below, or a press that closed its dialog would leave the
    // pointer down.
    isPointerDown[p] = false;
    // The release of a press that closed a menu or a dialog (a command chosen on press, "Không")
    // belongs to that press: the screen below never sees it, neither as a release nor as a click
    // its logic step would read.
    const bool closedByPress = pressTakerClosed(p);
    // Cleared only after pressTakerClosed has read it, so the next press starts without an owner.
    pressTaker[p] = Taker::None;
    if (closedByPress) return;
    isPointerClick[p] = true;
    // The receiver is chosen by what is open now, so a menu opened by the press gets its release.
    if (menu && menu->showMenu) {
        menu->onPointerReleased(x, y, pointer);
    } else if (const std::shared_ptr<Dialog> dialog = currentDialog) {
        dialog->onPointerReleased(x, y, pointer);
    } else {
        // Of the popups only the unread-message badges take releases.
        for (int32_t i = 0; i < arrPopups.size(); ++i) {
            const std::shared_ptr<Popup> popup = arrPopups.elementAt(i);
            // The cast of an empty entry gives null, so this test also skips empty list slots.
            if (dynamic_cast<MsgPopup*>(popup.get())) popup->onPointerReleased(x, y, pointer);
        }
        if (const std::shared_ptr<CScreen> screen = curScr) screen->onPointerReleased(x, y, pointer);
    }
}

CCanvas::Shown CCanvas::shownNow() {
    // Raw addresses, used only to compare two moments; they keep nothing alive and must not be
    // dereferenced.
    return {curScr.get(), currentDialog.get(), menu && menu->showMenu, pausemenu && pausemenu->isShow};
}

void CCanvas::onPointerDragged(int32_t x, int32_t y, int32_t pointer) {
    if (!validPointer(pointer) || pressTaker[at(pointer)] == Taker::Swallowed) return;
    pX[at(pointer)] = x;
    pY[at(pointer)] = y;
    // Dialogs take no drags, and neither menu nor screen gets them underneath. The position above
    // is already updated, so isPointer follows the finger even then.
    if (currentDialog) return;
    if (menu && menu->showMenu) {
        menu->onPointerDragged(x, y, pointer);
    } else if (const std::shared_ptr<CScreen> screen = curScr) {
        screen->onPointerDragged(x, y, pointer);
    }
}

void CCanvas::onPointerHolder(int32_t x, int32_t y, int32_t pointer) {
    if (!validPointer(pointer) || pressTaker[at(pointer)] == Taker::Swallowed) return;
    const int64_t now = mSystem::currentTimeMillis();
    // One limit for all pointers: after a hold accepted at 1000 ms, those up to 1049 are dropped
    // and one at 1050 passes.
    if (now < timeHold) return;
    timeHold = now + 50;
    isPointerDown[at(pointer)] = true;
    pX[at(pointer)] = x;
    pY[at(pointer)] = y;
    if (const std::shared_ptr<CScreen> screen = curScr) screen->onPointerHold(x, y, pointer);
}

void CCanvas::mapKeyPress(int32_t keyCode) {
    if (const std::shared_ptr<Dialog> dialog = currentDialog) dialog->keyPress(keyCode);
    if (const int32_t index = keyIndex(keyCode); index >= 0) {
        // Set before the screen's keyPressed, so the screen can already read the flags there.
        keyHold[static_cast<size_t>(index)] = true;
        keyPressed[static_cast<size_t>(index)] = true;
    }
    if (const std::shared_ptr<CScreen> screen = curScr) screen->keyPressed(keyCode);
}

void CCanvas::mapKeyRelease(int32_t keyCode) {
    if (const int32_t index = keyIndex(keyCode); index >= 0) {
        // A key with a slot ends here; the screen hears of the release only for keys that have
        // none.
        keyHold[static_cast<size_t>(index)] = false;
    } else if (const std::shared_ptr<CScreen> screen = curScr) {
        screen->keyReleased(keyCode);
    }
}

void CCanvas::backAndroid() {
    const std::shared_ptr<CScreen> screen = curScr;
    // The back key acts as the screen's right command and does nothing if that command has no
    // action. Open dialogs and menus are not consulted.
    if (screen && screen->right && screen->right->action) screen->right->perform();
}
