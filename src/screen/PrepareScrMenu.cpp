// The room menu of PrepareScr: which rows it shows to whom, what each row asks and sends.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/GameSpeed.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/KeGoc.h"
#include "model/Language.h"
#include "model/Menu.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "screen/AutoVipMenu.h"
#include "screen/BoardListScr.h"
#include "screen/MenuScr.h"
#include "screen/MsgScreen.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr.h"

namespace {

using Rows = std::vector<std::shared_ptr<Command>>;

// Ties a caption to the code run when the row is chosen. Most callbacks in these menus capture a
// raw `this`, so the screen has to outlive any menu still holding its rows.
std::shared_ptr<Command> row(const std::string& caption, std::function<void()> fn) {
    return std::make_shared<Command>(caption, IAction::of(std::move(fn)));
}

// The input dialog's text.
std::string typed() {
    // A missing dialog or field reads as an empty text, so callers handle it the same way as a
    // blank entry.
    return CCanvas::inputDlg && CCanvas::inputDlg->tfInput ? CCanvas::inputDlg->tfInput->getText() : "";
}

// Cancel closes the dialog, but OK only runs `ok`: each callback has to close or replace the
// dialog itself. One that returns early leaves it open for another try. The shared inputDlg must
// already exist, as it is used here without a test.
void ask(const std::string& title, int32_t type, std::function<void()> ok) {
    CCanvas::inputDlg->setInfo(title, IAction::of(std::move(ok)), IAction::of([] { CCanvas::endDlg(); }),
                               type);
    CCanvas::inputDlg->show();
}

// A text of decimal digits only, as a 64-bit number; none for an empty text, a sign or a number
// too long for 64 bits.
std::optional<int64_t> wholeNumber(const std::string& text) {
    int64_t v = 0;
    if (text.empty()) return std::nullopt;
    // from_chars stops at the first character it can't use, so "12a" ends short of the text's end
    // and is refused. Twenty nines set an out-of-range error, and "-5" parses but falls to the v <
    // 0 test.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

// The rows are rebuilt at each opening, so ownership, ready state and the captions showing a
// current setting are those of that moment.
void PrepareScr::doShowMenuPrepare() {
    const bool owner = isOwner();
    const bool othersIn = othersSeated();
    const auto mine = me();
    // Without a local player entry this is false, and the change-team row stays.
    const bool readyGuest = mine && mine->isReady && !owner;
    Rows rows;
    rows.push_back(row(Language::findArea(), [this] { doFindRoom(); }));
    if (owner) {
        rows.push_back(row(Language::selectMap(), [this] { doSelectMap(); }));
        rows.push_back(row(Language::findFriend(), [this] { doInvite(); }));
    }
    if (!readyGuest) rows.push_back(row(Language::changeTeam(), [this] { doChangeTeam(); }));
    if (owner) rows.push_back(row(Language::setting(), [this] { doShowSettings(); }));
    // Level 5, for which doSelectMap opens the boss choice, and level 6 get no bot row, even for
    // the owner.
    if (owner && currLevel != 5 && currLevel != 6) rows.push_back(row("Gọi bot", [this] { doCallBot(); }));
    // Friend, kick and record rows all lead to playerMenu, which lists the other players, so they
    // are left out when nobody else is seated.
    if (othersIn) rows.push_back(row(Language::makeFriend(), [this] { doAddFriend(); }));
    if (owner && othersIn) rows.push_back(row("Kick..", [this] { doKick(); }));
    if (othersIn) rows.push_back(row(Language::viewScore(), [this] { doViewMessage(); }));
    rows.push_back(row("Tự đánh (auto)", [] { openAutoFight(); }));
    rows.push_back(row(GameSpeed::label(), [this] { doShowSpeed(); }));
    rows.push_back(row(angleGuideLabel(), [this] { doShowKeGoc(); }));
    rows.push_back(row(Language::friends(), [this] { doShowFriend(); }));
    rows.push_back(row(Language::message(), [this] { doViewTinNhan(); }));
    rows.push_back(row(Language::leaveBattle(), [this] { doExit(); }));
    CCanvas::menu->startAt(std::move(rows), 0);
}

// Two dialogs run in a chain, room first and then zone. The callbacks capture nothing: the room
// number reaches the second one through the static roomID.
void PrepareScr::doFindRoom() {
    ask(Language::nhapSoPhong(), TField::INPUT_TYPE_NUMERIC, [] {
        const std::string room = typed();
        // The empty test must come first: typed() is also empty when the dialog or its field is
        // missing, and isNotNumber() would then be called through a null pointer.
        if (room.empty() || CCanvas::inputDlg->tfInput->isNotNumber()) return;
        roomID = std::stoi(room);
        ask(Language::nhapKhuVuc(), TField::INPUT_TYPE_NUMERIC, [] {
            const std::string zone = typed();
            if (zone.empty() || CCanvas::inputDlg->tfInput->isNotNumber()) return;
            zoneID = std::stoi(zone);
            // The zone takes the last three digits: room 12 with zone 3 gives 12003. The product
            // is made in 64 bits because a large room number times 1000 can pass the 32-bit range.
            const int64_t id = int64_t{roomID} * 1000 + zoneID;
            GameService::gI()->requestEmptyRoom(2, 0, std::to_string(id));
            CCanvas::endDlg();
            CCanvas::startOKDlg(Language::pleaseWait());
        });
    });
}

void PrepareScr::doSelectMap() {
    openMapChoice(currLevel == 5);
}

void PrepareScr::doInvite() {
    GameService::gI()->inviteFriend(true, -1);
    CCanvas::startOKDlg(Language::pleaseWait());
}

void PrepareScr::doChangeTeam() {
    GameService::gI()->changeTeam();
    CCanvas::startWaitDlg(Language::pleaseWait());
}

void PrepareScr::doShowSettings() {
    CCanvas::menu->startAt({row(Language::setMoney(), [this] { doSettingMoney(); }),
                            row(Language::setPass(), [this] { doSettingPassword(); }),
                            row(Language::setPerson(), [this] { doSetMaxPlayer(); }),
                            row(Language::setBoardName(), [this] { doSettingBoardName(); })},
                           0);
}

void PrepareScr::doSettingMoney() {
    ask(Language::totalstakes(), TField::INPUT_TYPE_NUMERIC, [this] { applyStake(typed()); });
}

// Takes a stake through parsing, the 32-bit limit and the balance before sending it. A text that
// isn't a whole number returns before endDlg(), so the entry dialog stays open; the two later
// refusals replace it with a message.
void PrepareScr::applyStake(const std::string& text) {
    const auto stake = wholeNumber(text);
    if (!stake) return;
    CCanvas::endDlg();
    const int64_t balance = TerrainMidlet::balance(0);
    // The request carries a 32-bit stake: a larger one is refused here rather than cut.
    if (*stake > std::numeric_limits<int32_t>::max()) {
        CCanvas::startOKDlg(MAX_STAKE_TEXT + std::to_string(std::numeric_limits<int32_t>::max()) +
                            Language::xu());
        return;
    }
    if (*stake > balance) {
        CCanvas::startOKDlg(Language::onlyHave() + std::to_string(balance));
        return;
    }
    // The stake is now between 0 and the 32-bit maximum, so the cast keeps its value.
    GameService::gI()->setMoney(static_cast<int32_t>(*stake));
    // Everybody's ready mark, the owner's included, is dropped locally as soon as the request is
    // made, without waiting for a reply.
    for (auto& p : playerInfos) p->isReady = false;
}

void PrepareScr::doSettingPassword() {
    ask(Language::setPass(), TField::INPUT_ALPHA_NUMBER_ONLY, [] {
        // An empty text is sent as well, unlike an empty board name, which is ignored.
        GameService::gI()->setPassword(typed());
        CCanvas::startOKDlg(Language::setPassed());
    });
}

void PrepareScr::doSetMaxPlayer() {
    Rows rows;
    // The rows count players per side while the request counts both sides: "4 vs 4" sends 8 and "1
    // vs 1" sends 2. `n` is captured by value because the callback runs after the loop has ended.
    for (int32_t n : {4, 3, 2, 1})
        rows.push_back(row(std::to_string(n) + " vs " + std::to_string(n),
                           [n] { GameService::gI()->setMaxPlayer(n * 2); }));
    CCanvas::menu->startAt(std::move(rows), 0);
}

void PrepareScr::doSettingBoardName() {
    ask(Language::setBoardName(), TField::INPUT_TYPE_ANY, [] {
        const std::string name = typed();
        if (name.empty()) return;
        GameService::gI()->setBoardName(name);
        // paintMap draws this static name, so the new one shows without waiting for a reply.
        BoardListScr::boardName = name;
        CCanvas::startOKDlg(Language::setBoardNamefinish());
    });
}

// Builds the chat line that asks for bots, picking the digits out of whatever was typed. With no
// digit there is no line, and doCallBot then just closes its dialog.
std::optional<std::string> PrepareScr::botChat(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return std::nullopt;
    // Three or more digits go straight to 7, which also keeps long input away from stoi, where it
    // could overflow and throw. "0" is raised to 1 and gives "bot", "3" gives "bot 3", and "12" is
    // cut to "bot 7".
    int32_t count = digits.size() >= 3 ? 7 : std::clamp(std::stoi(digits), 1, 7);
    return count == 1 ? std::string("bot") : "bot " + std::to_string(count);
}

void PrepareScr::doCallBot() {
    ask("Gọi mấy bot vào phòng (1 - 7)?", TField::INPUT_TYPE_NUMERIC, [] {
        const auto line = botChat(typed());
        CCanvas::endDlg();
        if (line) GameService::gI()->chatToBoard(*line);
    });
}

// Lists the other players and runs one member function on the chosen one, so the friend, kick and
// record menus differ only in `action`. Each row holds its own shared_ptr, which keeps the entry
// alive if the roster changes while the menu is open.
void PrepareScr::playerMenu(void (PrepareScr::*action)(const std::shared_ptr<PlayerInfo>&)) {
    Rows rows;
    for (const auto& p : others()) rows.push_back(row(p->name, [this, action, p] { (this->*action)(p); }));
    CCanvas::menu->startAt(std::move(rows), 0);
}

void PrepareScr::doAddFriend() {
    playerMenu(&PrepareScr::addFriendOf);
}
void PrepareScr::doKick() {
    playerMenu(&PrepareScr::kickOf);
}
void PrepareScr::doViewMessage() {
    playerMenu(&PrepareScr::viewRecordOf);
}

void PrepareScr::addFriendOf(const std::shared_ptr<PlayerInfo>& p) {
    GameService::gI()->addFriend(p->IDDB);
    CCanvas::startWaitDlg(Language::adding() + " " + p->name);
}

void PrepareScr::kickOf(const std::shared_ptr<PlayerInfo>& p) {
    if (p->isReady) {
        CCanvas::startOKDlg(Language::cannotKick());
        return;
    }
    GameService::gI()->kick(p->IDDB);
    // The id is overwritten only after the request has used it. The entry stays in the roster with
    // -1 as its empty mark, so players after it keep their index and thus their seat and side.
    p->IDDB = -1;
    p->name = "";
}

void PrepareScr::viewRecordOf(const std::shared_ptr<PlayerInfo>& p) {
    GameService::gI()->requestInfoOf(p->IDDB);
    CCanvas::startWaitDlg(Language::pleaseWait());
}

void PrepareScr::doShowSpeed() {
    CCanvas::menu->startAt(
        GameSpeed::menu(false, IAction::of([] {
                            // The text is put together when the callback runs, so it reads the
                            // speed in force then and not the one at the menu's opening.
                            CCanvas::startOKDlg("Tốc độ trận x" + GameSpeed::text() +
                                                ". Đạn bay, nổ, rơi, chuyển lượt trên máy bạn chạy "
                                                "theo mức này (x1 tới x20).");
                        })),
        0);
}

void PrepareScr::doShowFriend() {
    GameService::gI()->requestFriendList();
    CCanvas::startWaitDlg(Language::pleaseWait());
}

void PrepareScr::doViewTinNhan() {
    if (CCanvas::msgScr) CCanvas::msgScr->show(CCanvas::prepareScr);
}

void PrepareScr::doExit() {
    const auto mine = me();
    // A guest who is ready has to cancel that before leaving; the owner may leave in either state.
    if (mine && mine->isReady && !isOwner()) {
        CCanvas::startOKDlg(Language::cannotLeave());
        return;
    }
    doLeaveBoard();
}

void PrepareScr::doLeaveBoard() {
    GameService::gI()->leaveBoard();
    // With a board list already received the player goes back to it, otherwise to the main menu.
    // Either screen is created on first use and then kept.
    if (BoardListScr::boardList) {
        if (!CCanvas::boardListScr) CCanvas::boardListScr = std::make_shared<BoardListScr>();
        CCanvas::boardListScr->show();
    } else {
        if (!CCanvas::menuScr) CCanvas::menuScr = std::make_shared<MenuScr>();
        CCanvas::menuScr->show();
    }
}

void PrepareScr::openMapChoice(bool boss) {
    if (!CCanvas::roomListScr) CCanvas::roomListScr = std::make_shared<RoomListScr>();
    // The room list screen is shared and keeps its last mode, so the flag is set at every opening,
    // before show().
    CCanvas::roomListScr->isBoss = boss;
    CCanvas::roomListScr->show();
}

void PrepareScr::openAutoFight() {
    AutoVipMenu::open();
}

std::string PrepareScr::angleGuideLabel() {
    return KeGoc::label();
}

void PrepareScr::doShowKeGoc() {
    CCanvas::menu->startAt(KeGoc::menu(false, nullptr), 0);
}
