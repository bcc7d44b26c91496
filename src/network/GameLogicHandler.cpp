/*
 * Carries out the server's answers on the client: each handler updates shared state, opens or
 * closes a dialog, or brings up a screen held by CCanvas. Screens are built on first need, so an
 * answer may arrive before its screen was ever opened. Most list handlers close the open dialog,
 * fill the one shared list screen and show it over a parent. A password change spans two calls:
 * expectPasswordChange() keeps the new password and the next onServerMessage() settles it. Lost
 * and failed connections both end in onResetGame(), which closes the session and rebuilds the
 * screens.
 */
#include "network/GameLogicHandler.h"

#include <exception>
#include <memory>

#include "CLib/RMS.h"
#include "CLib/mImage.h"
#include "CLib/mSound.h"
#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "app/MainGame.h"
#include "app/ServerList.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "gdx/Credentials.h"
#include "model/CRes.h"
#include "model/IAction.h"
#include "model/InfoPopup.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/MsgInfo.h"
#include "model/MoneyInfo.h"
#include "model/MsgPopup.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "network/Session_ME.h"
#include "screen/BoardListScr.h"
#include "screen/ClanScreen.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/ConfigScr.h"
#include "screen/GameScr.h"
#include "screen/ListScr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/MoneyScr.h"
#include "screen/MsgScreen.h"
#include "screen/PrepareScr.h"
#include "screen/QuangCao.h"
#include "screen/RoomListScr2.h"

namespace {
// The one handler, built by the first gI() and destroyed by reset(). A pointer taken from gI()
// must not be kept across a reset.
std::unique_ptr<GameLogicHandler> instance;

std::shared_ptr<IAction> closeDialog() {
    return IAction::of([] { CCanvas::endDlg(); });
}

std::shared_ptr<Command> command(const std::string& caption, std::shared_ptr<IAction> action) {
    return std::make_shared<Command>(caption, std::move(action));
}

// Fills and shows the one shared message dialog, so a second message replaces the text and
// commands of the first. CCanvas::msgdlg must exist by then; callers pass nullptr for a soft key
// they do not use.
void showMessage(const std::string& text, std::shared_ptr<Command> left, std::shared_ptr<Command> center,
                 std::shared_ptr<Command> right) {
    CCanvas::msgdlg->setInfo(text, std::move(left), std::move(center), std::move(right));
    CCanvas::msgdlg->show();
}

// An absent screen is not current, even while curScr is absent too; a plain comparison would call
// two null pointers equal.
bool isCurrent(const std::shared_ptr<CScreen>& screen) {
    return screen && CCanvas::curScr == screen;
}

std::shared_ptr<MenuScr> menuScreen() {
    if (!CCanvas::menuScr) CCanvas::menuScr = std::make_shared<MenuScr>();
    return CCanvas::menuScr;
}

// The room screen, built when the canvas has not built it yet.
std::shared_ptr<PrepareScr> roomScreen() {
    if (!CCanvas::prepareScr) CCanvas::prepareScr = std::make_shared<PrepareScr>();
    return CCanvas::prepareScr;
}

// The strongest, ranking, friend, clan member and invitation lists share this one screen, so each
// handler sets the type and rows anew before showing it.
std::shared_ptr<ListScr> listScreen() {
    if (!CCanvas::listScr) CCanvas::listScr = std::make_shared<ListScr>();
    return CCanvas::listScr;
}

// The friend and invitation lists show over the room or the main menu, whichever is current; over
// any other screen the list is only installed.
void showOverRoomOrMenu(const std::shared_ptr<ListScr>& list) {
    if (isCurrent(CCanvas::prepareScr)) {
        list->show(CCanvas::prepareScr);
    } else if (isCurrent(CCanvas::menuScr)) {
        list->show(CCanvas::menuScr);
    }
}

// False as long as myInfo is absent, so an answer that comes before it is treated as being about
// somebody else.
bool isOwnId(int32_t id) {
    return TerrainMidlet::myInfo && TerrainMidlet::myInfo->IDDB == id;
}
}  // namespace

bool GameLogicHandler::isServerThongBao = false;
std::optional<std::string> GameLogicHandler::pendingPass;

GameLogicHandler* GameLogicHandler::gI() {
    if (!instance) instance = std::make_unique<GameLogicHandler>();
    return instance.get();
}

void GameLogicHandler::reset() {
    instance.reset();
    isServerThongBao = false;
    pendingPass.reset();
}

// Account and connection.

void GameLogicHandler::onLoginSuccess() {
    CRes::out("========> Login thangh cong nha ae!!!!!!!");
    // On server row 2 the name came with the login answer; elsewhere it is the typed user name.
    if (ServerList::server != 2 && TerrainMidlet::myInfo) TerrainMidlet::myInfo->name = LoginScr::user;
    gdx::Credentials& store = gdx::Credentials::instance();
    // The user name goes to the record store and the password to the credential store. A refused
    // password is only logged: the login goes on and the name stays remembered.
    if (LoginScr::remember == 1) {
        CRes::saveRMS_String(USER_RECORD, LoginScr::user);
        if (!store.set(PASSWORD_ENTRY, LoginScr::pass))
            CRes::warn("GameLogicHandler: the credential store refused the remembered password");
    } else {
        // Logging in without "remember" also wipes what an earlier login had stored.
        CRes::saveRMS_String(USER_RECORD, "");
        store.remove(PASSWORD_ENTRY);
    }
    menuScreen()->show();
    // The inbox comes second because it takes the menu as the screen it was opened from; it shows
    // only when messages are already waiting.
    if (CCanvas::msgScr && !CCanvas::msgScr->list.empty()) CCanvas::msgScr->show(CCanvas::menuScr);
}

void GameLogicHandler::onLoginFail(const std::string& reason) {
    CCanvas::startOKDlg(reason);
}

void GameLogicHandler::onConnectOK() {
    CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(), 10000);
}

void GameLogicHandler::onConnectFail() {
    // The reset waits for the dialog's action, so the reason can be read first; onDisconnect()
    // resets at once.
    CCanvas::startOKDlg(Language::connectFail(), IAction::of([] { GameLogicHandler::gI()->onResetGame(); }));
}

void GameLogicHandler::onDisconnect() {
    onResetGame();
}

void GameLogicHandler::onRegisterInfo2(const std::string& smsText, bool ok, const std::string& smsNumber,
                                       const std::string& question) {
    // A refusal ends here with a fixed notice. Only an accepted registration goes on to the
    // question and the SMS, by the same path as a money charge.
    if (!ok) {
        CCanvas::startOKDlg(Language::ExistsNick());
        return;
    }
    onChargeMoneySms(smsText, smsNumber, question);
}

void GameLogicHandler::onChargeMoneySms(const std::string& smsText, const std::string& smsNumber,
                                        const std::string& question) {
    // The message is sent only from the "yes" action. That action runs after this call has
    // returned, so it holds its own copies of the text and number; capturing the references would
    // leave them dangling.
    CCanvas::startYesNoDlg(question, IAction::of([smsText, smsNumber] {
                               TerrainMidlet::sendSMS(smsText, "sms://" + smsNumber, IAction::of([] {}),
                                                      IAction::of([] {}));
                           }),
                           closeDialog());
}

void GameLogicHandler::onMoneyInfo(std::vector<std::shared_ptr<MoneyInfo>> rows) {
    CCanvas::endDlg();
    if (!CCanvas::moneyScr) CCanvas::moneyScr = std::make_shared<MoneyScr>();
    CCanvas::moneyScr->setAvatarList(std::move(rows));
}

// Boards and rooms.

void GameLogicHandler::onJoinGameSuccess(int32_t ownerId, int32_t money, const Players&, int8_t map) {
    // Joining is only logged here: the player list is ignored and no screen changes.
    CRes::out("GameLogicHandler onJoinGameSuccess ownerID/money/map  " + std::to_string(ownerId) + "/" +
              std::to_string(money) + "/" + std::to_string(map));
}

void GameLogicHandler::onJoinGameFail(const std::string& text) {
    // The room list is requested when OK fires, not when the failure arrives. The message is
    // closed before the wait dialog opens, so that endDlg() does not act on the new dialog.
    showMessage(text, nullptr, command("OK", IAction::of([] {
                                           CCanvas::endDlg();
                                           CCanvas::startWaitDlg(Language::getRoomlist());
                                           GameService::gI()->requestRoomList();
                                       })),
                nullptr);
}

void GameLogicHandler::onSomeOneJoinBoard(int32_t, const std::shared_ptr<PlayerInfo>&) {
    // A failed sound leaves the vibration out; neither ends the message.
    try {
        mSound::playSound(3, mSound::volumeSound, 1);
        if (MainGame::me) MainGame::me->vibrate(ConfigScr::vibrate);
    } catch (const std::exception&) {
    }
}

void GameLogicHandler::onSomeOneReady(int32_t id, bool ready) {
    // Only the answer about the player's own seat closes the dialog; a change by someone else must
    // not take away what the player has open.
    if (isOwnId(id)) CCanvas::endDlg();
    roomScreen()->setReady(id, ready);
}

void GameLogicHandler::onChatFromBoard(const std::string& text, int32_t fromId) {
    const auto& room = CCanvas::prepareScr;
    // A showing room takes the chat and ends the matter. At level 7 the line is dropped there, and
    // it does not fall through to the battle.
    if (room && room->isShowing()) {
        if (PrepareScr::currLevel != 7) room->showChat(fromId, text, 90);
        return;
    }
    const auto& battle = CCanvas::gameScr;
    // In battle the player's own lines are skipped; lines of others appear both as a chat bubble
    // and in the fight log.
    if (battle && CCanvas::curScr == battle && !isOwnId(fromId)) {
        battle->showChat(fromId, text, 90);
        battle->addFightMsg(battle->nameOf(fromId) + ": " + text);
    }
}

void GameLogicHandler::onKicked(int32_t id, const std::string& text) {
    // The seat is emptied first, for the player and for others alike, before the code decides
    // whether a screen must change.
    roomScreen()->playerLeave(id);
    if (isOwnId(id)) {
        if (!CCanvas::boardListScr) CCanvas::boardListScr = std::make_shared<BoardListScr>();
        // At level 7 the player goes back to the board list without seeing the server's text.
        if (PrepareScr::currLevel == 7) {
            CCanvas::boardListScr->show();
            return;
        }
        // Without a loaded board list there is nothing to go back to, so the main menu shows
        // instead. The message comes after either screen, to lie over it.
        if (BoardListScr::boardList) {
            CCanvas::boardListScr->show();
        } else {
            menuScreen()->show();
        }
        showMessage(text, nullptr, command("OK", closeDialog()), nullptr);
    } else if (const auto c = PM::getPlayerByIDDB(id)) {
        // The combatant stays in the roster but gives up the id, so it no longer answers to the
        // player who left.
        c->IDDB = -1;
    }
}

void GameLogicHandler::onMapChanged(int8_t map) {
    CCanvas::endDlg();
    PrepareScr::onMapChanged(map);
}

void GameLogicHandler::onChangeTeam(int32_t id, int8_t seat) {
    CCanvas::endDlg();
    roomScreen()->onChangeTeam(id, seat);
}

void GameLogicHandler::onSetMoneyError(const std::string& text) {
    // Stays set while the notice is open and is cleared by the dialog's action, not by this call.
    isServerThongBao = true;
    CCanvas::startOKDlg(text, IAction::of([] { isServerThongBao = false; }));
}

// Lists, friends and messages.

void GameLogicHandler::onStrongestList(int32_t page, const Players& players) {
    auto list = listScreen();
    CCanvas::endDlg();
    list->setList(1, players);
    list->isVorq2 = true;
    list->page = page;
    list->show(menuScreen());
}

void GameLogicHandler::onXepHanglist(int8_t type, int8_t page, const Players& players,
                                     const std::string& title) {
    auto list = listScreen();
    CCanvas::endDlg();
    // Here the server picks the list type and the title, while the other list handlers pass a
    // fixed type.
    list->setList(type, players);
    list->isVorq2 = true;
    list->typeList = title;
    list->page = page;
    list->show(menuScreen());
}

void GameLogicHandler::onFriendList(const Players& players) {
    auto list = listScreen();
    CCanvas::endDlg();
    // onAddFriendResult() compares the list's type with this 2 to decide whether the friend list
    // on screen needs fetching again.
    list->setList(2, players);
    list->isVorq2 = true;
    showOverRoomOrMenu(list);
}

void GameLogicHandler::onClanMemberList(int8_t page, const Players& players) {
    auto list = listScreen();
    CCanvas::endDlg();
    list->setList(5, players);
    list->isVorq2 = true;
    list->page = page;
    // Going back from the list leads to the clan's page it was asked from.
    if (CCanvas::clanScreen)
        list->show(std::static_pointer_cast<CScreen>(CCanvas::clanScreen));
    else
        list->show(menuScreen());
}

void GameLogicHandler::onInviteList(const Players& players) {
    auto list = listScreen();
    CCanvas::endDlg();
    list->setInviteList(3, players);
    list->isVorq2 = true;
    showOverRoomOrMenu(list);
}

void GameLogicHandler::onSearchResult(const Players& players) {
    if (players.empty()) {
        CCanvas::startOKDlg(Language::notFindID());
        return;
    }
    // The answer is matched against what still stands in the input dialog, so that text must not
    // be emptied between the search and its result. Without the dialog the typed name counts as
    // empty.
    const std::string typed =
        CCanvas::inputDlg && CCanvas::inputDlg->tfInput ? CCanvas::inputDlg->tfInput->getText() : "";
    for (const auto& p : players) {
        // The whole name must match, byte for byte: "an" finds "an" but neither "An" nor "anh".
        // The loop does not stop at a match, and when no name matches nothing is sent or shown.
        if (p && p->name == typed) {
            CCanvas::startWaitDlg(Language::them() + " " + p->name + " " + Language::vao());
            GameService::gI()->addFriend(p->IDDB);
        }
    }
}

void GameLogicHandler::onAddFriendResult(int8_t result) {
    auto list = listScreen();
    // 0 is success and 2 a refusal; every other value is reported as already being a friend.
    if (result == 2) {
        CCanvas::startOKDlg(Language::cannotaddFriend());
    } else if (result == 0) {
        CCanvas::startOKDlg(Language::addFriendSuccess());
        // The friends are fetched again only while their list is on screen.
        if (isCurrent(list) && list->type == 2) GameService::gI()->requestFriendList();
    } else {
        CCanvas::startOKDlg(Language::isExist());
    }
}

void GameLogicHandler::onDelFriendResult(int8_t result) {
    if (result != 0) {
        CCanvas::startOKDlg(Language::cannotdelete());
        return;
    }
    CCanvas::startOKDlg(Language::deleteFriendSc());
    // Unlike after an addition, the list is requested whatever screen is current, and
    // onFriendList() then decides whether to show it.
    GameService::gI()->requestFriendList();
}

void GameLogicHandler::onChatFrom(const std::shared_ptr<MsgInfo>& message) {
    // Someone already reading the inbox gets no popup and no higher count.
    const bool inboxShowing = CCanvas::msgScr && CCanvas::msgScr->isShowing();
    if (!inboxShowing && CCanvas::msgPopup) {
        CCanvas::msgPopup->nMessage += 1;
        CCanvas::msgPopup->show();
    }
    if (!CCanvas::msgScr) CCanvas::msgScr = std::make_shared<MsgScreen>();
    // The message is stored in every case, which is why the inbox is built even if it was never
    // opened; onLoginSuccess() later shows an inbox that is not empty.
    CCanvas::msgScr->addMsg(message);
    // In battle the message also goes to the fight log and raises that screen's own unread count,
    // apart from the popup's.
    if (CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr) {
        CCanvas::gameScr->addFightMsg("Thư " + message->fromName + ": " + message->message);
        GameScr::fightPmUnread += 1;
    }
}

// Server notices and links.

void GameLogicHandler::onServerMessage(const std::string& text) {
    // The first server message after a change request settles it, whatever it says. The password
    // is moved out and the optional reset before the text is judged, since a moved-from optional
    // still holds a value and the next message would be taken for an answer too.
    if (pendingPass) {
        const std::string newPass = std::move(*pendingPass);
        pendingPass.reset();
        if (confirmsChange(text)) LoginScr::onPasswordChanged(newPass);
    }
    CCanvas::startOKDlg(text);
}

void GameLogicHandler::expectPasswordChange(const std::string& newPass) {
    // A second request before the answer replaces the first password.
    pendingPass = newPass;
}

bool GameLogicHandler::confirmsChange(const std::string& text) {
    // The failure phrase contains the success phrase, so finding "thành công" alone would accept
    // "không thành công" as well. A text with neither phrase confirms nothing.
    return text.find("thành công") != std::string::npos && text.find("không thành công") == std::string::npos;
}

void GameLogicHandler::onServerInfo(const std::string& text) {
    if (!CCanvas::infoPopup) CCanvas::infoPopup = std::make_shared<InfoPopup>();
    CCanvas::infoPopup->setInfo(text);
    CCanvas::infoPopup->show();
}

void GameLogicHandler::onVersion(const std::string& text, const std::string& link) {
    // The download starts in the background and the dialog stays open.
    auto download = IAction::of([link] { mSystem::connectHTTP(link); });
    // The left and centre keys share one download action, and only the right key closes the
    // dialog.
    showMessage(text, command("Download", download), command("", download),
                command(Language::close(), closeDialog()));
}

void GameLogicHandler::onURL(const std::string& text, const std::string&, int8_t kind) {
    // kind is copied because the action runs later. Kind 2 closes the dialog, kind 0 puts a second
    // question into the same dialog, and for any other kind the action does nothing.
    auto onKind = IAction::of([kind] {
        if (kind == 2) {
            CCanvas::endDlg();
        } else if (kind == 0) {
            auto nothing = IAction::of([] {});
            showMessage(Language::Question(), command(Language::exit(), nothing), command("", nothing),
                        command(Language::no(), closeDialog()));
        }
    });
    showMessage(text, command("OK", onKind), command("", onKind), command(Language::no(), closeDialog()));
}

void GameLogicHandler::onAdminCommandResponse(const std::string&) {}

void GameLogicHandler::onGetImage(int16_t clanId, std::shared_ptr<Image> img) {
    // An absent image is still passed on to the room and the list, wrapped for the room and bare
    // for the list; the clan pages are told only of a real one.
    if (CCanvas::prepareScr && isCurrent(CCanvas::prepareScr))
        CCanvas::prepareScr->getPlayerIcon(clanId, std::make_shared<mImage>(img));
    // The clan pages take the icon of a clan they show.
    if (img) {
        // The loop runs over copies of the two pointers, so a page cannot be destroyed while it
        // takes its icon.
        for (const auto& page : {CCanvas::topClanScreen, CCanvas::clanScreen})
            if (page && isCurrent(page)) page->setClanIcon(clanId, std::make_shared<mImage>(img));
    }
    if (CCanvas::listScr && isCurrent(CCanvas::listScr)) CCanvas::listScr->getPlayerIcon(clanId, img);
}

// Reset and records.

void GameLogicHandler::onResetGame() {
    // A failure while closing is logged and not passed on, so the steps after the block run
    // regardless and the player still gets rebuilt screens.
    try {
        // The lobby and advert screens go with the others.
        CCanvas::roomListScr2.reset();
        CCanvas::boardListScr.reset();
        CCanvas::quangCaoScr.reset();
        Session_ME::gI()->close(1534);
        Session_ME::gI()->start = true;
        CCanvas::endDlg();
        mSystem::my_Gc();
    } catch (const std::exception& e) {
        CRes::warn(std::string("onResetGame: ") + e.what());
    }
    Session_ME::gI()->connected = false;
    GameMidlet::pingCount = 0;
    // A change still unanswered when the connection went is not known to have taken.
    pendingPass.reset();
    // Comes last, so the new screens start with the connection marked as down, the ping count at 0
    // and no password pending.
    CCanvas::rebuildAfterReset();
}

std::optional<std::string> GameLogicHandler::loadIP() {
    const auto data = loadRMS(SERVER_RECORD);
    // A missing record gives an absent result, while an empty record gives an empty string;
    // callers can tell them apart.
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

void GameLogicHandler::saveIP(const std::string& text) {
    saveRMS(SERVER_RECORD, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> GameLogicHandler::loadRMS(const std::string& name) {
    return RMS::loadRMS(name);
}

void GameLogicHandler::saveRMS(const std::string& name, const std::vector<uint8_t>& data) {
    // A failed save is logged and swallowed, so the caller is not told; loadRMS() has no such
    // guard and lets exceptions through.
    try {
        RMS::saveRMS(name, data);
    } catch (const std::exception& e) {
        CRes::warn("GameLogicHandler: saving " + name + ": " + e.what());
    }
}
