/*
 * Keeps a battle room's roster, item slots and buttons, and sends the local player's ready, start
 * and chat requests. The roster methods look players up by id and edit the seat records in place,
 * while update() derives the buttons from those records on each step, so a changed flag shows
 * without further calls. An id of -1 means nobody and also marks an empty seat, which is why
 * lookups refuse it before comparing. Seat indices rather than record pointers identify positions,
 * and indexOfMe has to follow the local player's moves.
 */
#include "screen/PrepareScr.h"

#include <algorithm>

#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "effect/Cloud.h"
#include "model/ChatPopup.h"
#include "model/GameSpeed.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameService.h"
#include "player/CPlayer.h"
#include "screen/GameScr.h"
#include "shop/MyItemIcon.h"
#include "shop/ShopItem.h"

std::optional<std::vector<uint8_t>> PrepareScr::fileData;
int8_t PrepareScr::currentRoom = 0;
int8_t PrepareScr::currLevel = 0;
int8_t PrepareScr::curMap = 0;
std::vector<int8_t> PrepareScr::mapBossID;
std::vector<int8_t> PrepareScr::bossID;
int32_t PrepareScr::roomID = -1;
int32_t PrepareScr::zoneID = -1;
std::shared_ptr<MyItemIcon> PrepareScr::prepareScrItemIcon;
std::shared_ptr<TField> PrepareScr::tfChat;
bool PrepareScr::isBossRoom = false;
const std::array<std::string, 12> PrepareScr::GUN_NAME = {"GUNNER",   "MISS 6",  "ELECTICIAN", "KING KONG",
                                                          "ROCKETER", "GRANOS",  "CHICKY",     "TARZAN",
                                                          "APACHE",   "MAGENTA", "LASER GIRL", "COW GIRL"};

namespace {

// Makes a new record on each call, because seats are edited in place and a shared one would change
// several seats at once.
std::shared_ptr<PlayerInfo> emptySeat() {
    return std::make_shared<PlayerInfo>();
}

// Gives -1 before a profile is loaded, which the roster lookups treat as nobody.
int32_t myId() {
    return TerrainMidlet::myInfo ? TerrainMidlet::myInfo->IDDB : -1;
}

// How many of that item the local player owns (0 when the shop does not list it).
int32_t stockOf(int32_t type) {
    return ShopItem::countOf(type);
}

// The starting item choice: the two free items twice, the rest empty.
std::vector<int32_t> defaultItems() {
    return {0, 0, 1, 1, -2, -2, -2, -2};
}

}  // namespace

PrepareScr::PrepareScr() : itemCur(defaultItems()) {
    initPosPlayers();
    placeItemBar();
    xPaintMap = CCanvas::width / 2;

    // The field is static, so constructing another room replaces the one in use.
    tfChat = std::make_shared<TField>();
    tfChat->composeOnDesktop = true;
    tfChat->title = "Chat trong phòng";
    tfChat->x = 2;
    tfChat->width = CCanvas::width - 4;
    tfChat->height = CScreen::ITEM_HEIGHT + 2;
    tfChat->y = CCanvas::isTouch ? CCanvas::hieght - CScreen::cmdH - CScreen::ITEM_HEIGHT
                                 : CCanvas::hieght - CScreen::ITEM_HEIGHT - 25;
    tfChat->setisFocus(true);

    // Turns a member function into an action that holds this room by raw pointer, so the commands
    // must not run after the room is gone. `cmd` takes `act` by reference, which is fine only
    // because it is used within the constructor.
    auto act = [this](void (PrepareScr::*fn)()) { return IAction::of([this, fn] { (this->*fn)(); }); };
    auto cmd = [&](const std::string& caption, void (PrepareScr::*fn)()) {
        return std::make_shared<Command>(caption, act(fn));
    };
    cmdMenu = cmd("Menu", &PrepareScr::doShowMenuPrepare);
    cmdChangeTeam = cmd(Language::changeTeam(), &PrepareScr::doChangeTeam);
    cmdAddFriend = cmd(Language::makeFriend(), &PrepareScr::doAddFriend);
    findRoom = cmd(Language::findArea(), &PrepareScr::doFindRoom);
    cmdMap = cmd(Language::selectMap(), &PrepareScr::doSelectMap);
    cmdInvite = cmd(Language::findFriend(), &PrepareScr::doInvite);
    cmdReady = cmd(Language::ready(), &PrepareScr::doReady);
    cmdStart = cmd(Language::begin(), &PrepareScr::doStartGame);
    cmdExit = cmd(Language::leaveBattle(), &PrepareScr::doExit);
    // Only the flags are cleared; update() puts the usual buttons back on its next step.
    cmdBack = std::make_shared<Command>(Language::back(), IAction::of([this] {
                                            isTouchItem = false;
                                            isChooseItem = false;
                                        }));
    cmdBanBe = cmd(Language::friends(), &PrepareScr::doShowFriend);
    cmdTinNhan = cmd(Language::message(), &PrepareScr::doViewTinNhan);
    left = cmdMenu;
    right = cmdExit;
    center = nullptr;
}

std::vector<int32_t> PrepareScr::getStrainingItem() {
    return std::vector<int32_t>(numCurItemSlot, 0);
}

void PrepareScr::onMapChanged(int8_t map) {
    CCanvas::endDlg();
    curMap = map;
}

// ---- roster ----

void PrepareScr::setPlayers(int32_t owner, int32_t stake,
                            const std::vector<std::shared_ptr<PlayerInfo>>& players) {
    money = stake;
    playerInfos = players;
    // Null entries become empty seats here because the loops over the roster dereference its
    // records without a check. This has to come before setOwner().
    for (auto& p : playerInfos)
        if (!p) p = emptySeat();
    setOwner(owner);
    indexOfMe = getNumberByID(myId());
}

void PrepareScr::setAt(int32_t seat, std::shared_ptr<PlayerInfo> player) {
    // The server's seat index is taken only within the board's eight seats; a roster sent shorter
    // (a board of fewer players) grows with empty seats to reach it.
    if (!player || !growTo(seat)) return;
    playerInfos[static_cast<size_t>(seat)] = std::move(player);
}

bool PrepareScr::growTo(int32_t seat) {
    // A roster of 4 asked for seat 6 gains three empty seats and ends with 7, so the index is
    // valid once this returns true.
    if (seat < 0 || seat >= numPlayer) return false;
    while (static_cast<int32_t>(playerInfos.size()) <= seat) playerInfos.push_back(emptySeat());
    return true;
}

void PrepareScr::setOwner(int32_t id) {
    ownerID = id;
    // Without this return, -1 would match the empty seats and mark them ready.
    if (id == -1) return;
    for (auto& p : playerInfos)
        if (p->IDDB == id) p->isReady = true;
}

// The record stays in its place as an empty seat, so the seat numbers of the remaining players do
// not shift.
void PrepareScr::playerLeave(int32_t id) {
    if (id == -1) return;
    for (auto& p : playerInfos) {
        if (p->IDDB != id) continue;
        p->IDDB = -1;
        p->name = "";
        p->isReady = false;
    }
}

void PrepareScr::setReady(int32_t id, bool ready) {
    if (id == -1) return;
    for (auto& p : playerInfos)
        if (p->IDDB == id) p->isReady = ready;
}

void PrepareScr::resetReady() {
    // The test for -1 matters when there is no owner: ownerID is then -1 too and would match the
    // empty seats.
    for (auto& p : playerInfos) p->isReady = p->IDDB != -1 && p->IDDB == ownerID;
}

void PrepareScr::setMoney(int32_t stake) {
    money = stake;
    // Clears the owner's flag as well, unlike resetReady(), so a ready given for the old stake
    // does not carry over.
    for (auto& p : playerInfos) p->isReady = false;
}

void PrepareScr::onChangeTeam(int32_t id, int32_t seat) {
    // An index is kept rather than a reference, since growTo() may reallocate the roster. Moving
    // from seat 1 to 4 in a roster of 3 grows it to 5, puts the record in seat 4 and leaves seat 1
    // empty; a record already in the target seat is replaced.
    const int32_t from = getNumberByID(id);
    if (from < 0 || !growTo(seat)) return;
    // A move to the seat the player already holds leaves him there (the empty record would
    // otherwise overwrite him).
    if (seat != from) {
        playerInfos[static_cast<size_t>(seat)] = playerInfos[static_cast<size_t>(from)];
        playerInfos[static_cast<size_t>(from)] = emptySeat();
    }
    if (id == myId()) indexOfMe = seat;
}

void PrepareScr::onResetPrepare() {
    resetItemEquip();
}

void PrepareScr::resetItemEquip() {
    ShopItem::checkSetItem(itemCur);
}

// Pairs the slots with items from the end: with eight slots, slot 7 needs item 15, slot 6 item 14,
// slot 5 item 13 and slot 4 item 12. It only locks; a slot whose item is owned keeps its content.
void PrepareScr::lockSlotItems() {
    const int32_t n = static_cast<int32_t>(itemCur.size());
    for (int32_t k = 0; k < 4 && n - 1 - k >= 0; ++k)
        if (stockOf(15 - k) <= 0) itemCur[static_cast<size_t>(n - 1 - k)] = -1;
}

void PrepareScr::getIcon() {
    for (const auto& p : playerInfos) GameService::gI()->getClanIcon(p->clanID);
}

void PrepareScr::getPlayerIcon(int16_t clanId, std::shared_ptr<mImage> img) {
    // Matched by clan rather than by seat, so players of one clan share one image.
    for (auto& p : playerInfos)
        if (p->clanID == clanId) p->clanIcon = img;
}

void PrepareScr::showChat(int32_t id, const std::string& text, int32_t time) {
    const int32_t seat = getNumberByID(id);
    if (seat < 0) return;
    // The anchors cover eight seats while setPlayers() takes a roster of whatever length, so the
    // remainder keeps the index in range: seat 9 would use anchor 1.
    const size_t s = static_cast<size_t>(seat % numPlayer);
    auto popup = std::make_shared<ChatPopup>();
    popup->show(time, x_pos[s], y_pos[s] - 30, text);
    CCanvas::arrPopups.addElement(popup);
}

// ---- queries ----

int32_t PrepareScr::getNumberByID(int32_t id) const {
    // Otherwise a search for -1 would return the first empty seat as if it were a player.
    if (id == -1) return -1;
    for (size_t i = 0; i < playerInfos.size(); ++i)
        if (playerInfos[i]->IDDB == id) return static_cast<int32_t>(i);
    return -1;
}

std::shared_ptr<PlayerInfo> PrepareScr::getPlayerFromID(int32_t id) const {
    const int32_t i = getNumberByID(id);
    return i < 0 ? nullptr : playerInfos[static_cast<size_t>(i)];
}

std::string PrepareScr::getPlayerNameFromID(int32_t id) const {
    const auto p = getPlayerFromID(id);
    return p ? p->name : "";
}

std::shared_ptr<PlayerInfo> PrepareScr::me() const {
    // indexOfMe is -1 until the local player is found in a roster, so callers have to expect null.
    if (indexOfMe < 0 || indexOfMe >= static_cast<int32_t>(playerInfos.size())) return nullptr;
    return playerInfos[static_cast<size_t>(indexOfMe)];
}

std::vector<int32_t> PrepareScr::copyItemCurrent() const {
    return itemCur;
}

bool PrepareScr::isOwner() const {
    // Both ids can be -1 at once, and without the first test a missing profile would count as
    // owner of a room without one.
    return myId() != -1 && myId() == ownerID;
}

bool PrepareScr::othersSeated() const {
    return !others().empty();
}

std::vector<std::shared_ptr<PlayerInfo>> PrepareScr::others() const {
    std::vector<std::shared_ptr<PlayerInfo>> list;
    for (const auto& p : playerInfos)
        if (p->IDDB != -1 && p->IDDB != myId()) list.push_back(p);
    return list;
}

// ---- ready, start, chat ----

void PrepareScr::doReady() {
    const auto mine = me();
    if (!mine) {
        CCanvas::startOKDlg("Phòng đang tải, bạn đợi một chút rồi bấm lại.");
        return;
    }
    if (readyDelay > 0) return;
    const bool wasReady = mine->isReady;
    if (!wasReady) {
        if (TerrainMidlet::balance(0) < money) {
            CCanvas::startOKDlg(Language::cannotReady());
            return;
        }
        readyDelay = 30;
    }
    CCanvas::startWaitDlg(Language::areReady());
    if (!wasReady) {
        // The slots are locked and the items sent before the ready request, so the choice is
        // already on its way when the player is declared ready.
        lockSlotItems();
        GameService::gI()->changeItem(itemCur);
    }
    GameService::gI()->ready(!wasReady);
    resetItemEquip();
}

void PrepareScr::doStartGame() {
    int32_t ready = 0;
    int32_t notReady = 0;
    // The conditional picks which of the two counters is increased.
    for (const auto& p : others()) (p->isReady ? ready : notReady) += 1;
    // Level 5 may start with nobody else seated; elsewhere at least one other player must be
    // there, and one who is not ready blocks both. Two ready and one not ready lead to the
    // notReady message. With no others outside level 5, the last branch sends the bare start
    // request, without items or a stake check.
    if ((currLevel == 5 && notReady == 0) || (notReady == 0 && ready >= 1)) {
        if (money > TerrainMidlet::balance(0)) {
            CCanvas::startOKDlg(Language::notEnoughMoney());
            return;
        }
        CCanvas::startWaitDlg(Language::loading());
        lockSlotItems();
        GameService::gI()->changeItem(itemCur);
        GameService::gI()->startGame();
    } else if (ready > 0 || notReady > 0) {
        CCanvas::startOKDlg(Language::notReady());
    } else {
        GameService::gI()->startGame();
    }
}

void PrepareScr::doChat() {
    // Called on each update, so text entered during the pause is not lost: it stays in the field
    // and goes out once chatDelay reaches 0. A text of spaces alone is not sent.
    if (chatDelay > 0 || !tfChat) return;
    const std::string text = tfChat->getText();
    if (text.find_first_not_of(' ') == std::string::npos) return;
    // Emptied as the text is taken, or the next call after the pause would send the same line
    // again.
    tfChat->setText("");
    GameService::gI()->chatToBoard(text);
    showChat(myId(), text, 90);
    chatDelay = 30;
}

// ---- screen ----

void PrepareScr::show() {
    CScreen::show();
    GameSpeed::report();
    CPlayer::isShooting = false;
    if (CCanvas::gameScr) {
        // The map is cleared while the battle screen is still held; the reset after it may destroy
        // the screen.
        CCanvas::gameScr->onClearMap();
        CCanvas::gameScr.reset();
    }
    placeItemBar();
    // The grid outlives a room screen the game reset replaces: its action holds the room weakly.
    if (prepareScrItemIcon) {
        std::weak_ptr<CScreen> room = self();
        prepareScrItemIcon->setIAction(IAction::of([room] {
            if (const auto r = std::static_pointer_cast<PrepareScr>(room.lock())) r->doChooseItemEquip();
        }));
    }
    // The ready flags stay as the server last gave them: the end of a battle clears them where
    // the server says so (the result, the next map), and a return to the room from a screen shown
    // over it (the gift boxes, the map list, the messages) must not drop the ready messages that
    // arrived meanwhile.
    resetItemEquip();
    if (prepareScrItemIcon) prepareScrItemIcon->titleTem = Language::chonItem();
}

void PrepareScr::update() {
    if (readyDelay > 0) --readyDelay;
    if (chatDelay > 0) --chatDelay;
    // While the chooser is open only the right button is replaced, and leaving it lets the other
    // branch set the rest again.
    if (isChooseItem) {
        right = cmdBack;
    } else {
        left = cmdMenu;
        if (isOwner()) {
            right = cmdStart;
            cmdStart->caption = Language::begin();
        } else {
            // On level 7 a player who is not the owner gets cmdStart until his ready flag is set;
            // then cmdReady takes its place with the caption for cancelling.
            right = currLevel == 7 ? cmdStart : cmdReady;
            cmdReady->caption = Language::ready();
            const auto mine = me();
            if (mine && mine->isReady) {
                cmdReady->caption = Language::noReady();
                center = nullptr;
                right = cmdReady;
            }
        }
    }
    doChat();
    if (tfChat) tfChat->update();
    if (isChooseItem && prepareScrItemIcon) prepareScrItemIcon->update();
    Cloud::updateCloud();
}

void PrepareScr::reset() {
    fileData.reset();
    // `instance` is a reference to the canvas's own pointer, so this releases the canvas's room as
    // well.
    instance.reset();
    currentRoom = 0;
    currLevel = 0;
    curMap = 0;
    mapBossID.clear();
    bossID.clear();
    roomID = -1;
    zoneID = -1;
    prepareScrItemIcon.reset();
    tfChat.reset();
    isBossRoom = false;
    imgMap.clear();
    khungMap.reset();
    randomMap.reset();
    line.reset();
    iconChat.reset();
    imgQuanHam.reset();
    imgBack.reset();
    imgReady = {};
    imgSun.reset();
    imgCloud = {};
    cloud1.reset();
    // Has to go back to false together with the released images, or they would still count as
    // loaded.
    imagesLoaded_ = false;
}
