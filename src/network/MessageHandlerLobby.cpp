#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "codec/DataInputStream.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "map/MM.h"
#include "model/BoardInfo.h"
#include "model/CRes.h"
#include "model/CrashLog.h"
#include "model/IAction.h"
#include "model/Language.h"
#include "model/MsgInfo.h"
#include "model/PlayerInfo.h"
#include "model/RoomInfo.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/IGameLogicHandler.h"
#include "network/MessageHandler.h"
#include "network/Session_ME.h"
#include "screen/BoardListScr.h"
#include "player/CPlayer.h"
#include "player/PM.h"
#include "screen/GameScr.h"
#include "screen/PrepareScr.h"
#include "screen/RoomListScr2.h"

namespace {

using codec::DataInputStream;

using Players = std::vector<std::shared_ptr<PlayerInfo>>;

std::shared_ptr<RoomListScr2> areaList() {
    if (!CCanvas::roomListScr2) CCanvas::roomListScr2 = std::make_shared<RoomListScr2>();
    return CCanvas::roomListScr2;
}

std::shared_ptr<PrepareScr> room() {
    if (!CCanvas::prepareScr) CCanvas::prepareScr = std::make_shared<PrepareScr>();
    return CCanvas::prepareScr;
}

// Leaving a finished battle for the lobby releases its terrain and drops the battle screen.
void releaseFinishedBattle() {
    if (!CCanvas::gameScr) return;
    CCanvas::gameScr->onClearMap();
    CCanvas::gameScr.reset();
}

// The room's map becomes `map`, and its terrain is built ahead of the battle behind a wait dialog
// (maps 27 and 100 have none to build); a failure only closes the dialog.
void buildRoomMap(int8_t map) {
    PrepareScr::curMap = map;
    if (map == 27 || map == 100) return;
    try {
        CCanvas::startWaitDlgWithoutCancel(Language::pleaseWait(), 3);
        MM::clearMaps();
        if (GameScr::mm) GameScr::mm->createMap(map);
        CCanvas::endDlg();
    } catch (const std::exception& e) {
        CRes::warn(std::string("MessageHandler: building map failed: ") + e.what());
        CCanvas::endDlg();
    }
}

// One step of a seat's set-up that may fail on its own: the failure is recorded with a context that
// names the player, and the rest of the message is still read.
template <typename Step>
void guarded(const std::string& context, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        CrashLog::record(e, context);
    }
}

bool isCharacter(int8_t gun, const PlayerInfo& p) {
    return gun >= 0 && static_cast<size_t>(gun) < p.equipID.size();
}

std::array<int16_t, 5> readEquipIds(codec::DataInputStream& in) {
    std::array<int16_t, 5> ids{};
    for (auto& id : ids) id = in.readShort();
    return ids;
}

// The rank and the outfit of a seated player, each under its own guard. A character index outside
// the ten characters is not taken and builds no outfit.
void dressSeat(PlayerInfo& p, int8_t gun, const std::array<int16_t, 5>& ids, const std::string& rankContext,
               const std::string& outfitContext, int32_t tag) {
    guarded(rankContext, [&] { p.getQuanHam(); });
    if (!isCharacter(gun, p)) return;
    p.gun = gun;
    guarded(outfitContext, [&] {
        p.equipID[static_cast<size_t>(gun)] = ids;
        MessageHandler::buildOutfit(p, tag);
    });
}

}  // namespace

void MessageHandler::onAreaNames(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t n = checkedCount(in, in.readByte(), 4);
    auto list = areaList();
    for (int32_t i = 0; i < n; ++i) {
        const int8_t id = in.readByte();
        const std::string name = in.readUTF();
        in.readByte();
        list->changeName(id, name);
    }
}

void MessageHandler::onAreaTypeCaptions(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t n = checkedCount(in, in.readByte(), 4);
    std::vector<std::string> captions;
    for (int32_t i = 0; i < n; ++i) {
        std::string vietnamese = in.readUTF();
        std::string english = in.readUTF();
        captions.push_back(Language::language != 0 ? std::move(english) : std::move(vietnamese));
    }
    RoomListScr2::roomLevelText = std::move(captions);
}

void MessageHandler::onBoardChosen(int8_t, DataInputStream& in, IGameLogicHandler&) {
    PrepareScr::currentRoom = in.readByte();
    const int8_t board = in.readByte();
    const std::string name = in.readUTF();
    PrepareScr::currLevel = in.readByte();
    BoardListScr::setBoardName(board, name);
}

void MessageHandler::onReadyFlag(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int32_t id = in.readInt();
    logic.onSomeOneReady(id, in.readBoolean());
}

void MessageHandler::onStakeChanged(int8_t, DataInputStream& in, IGameLogicHandler&) {
    in.readShort();
    room()->setMoney(in.readInt());
}

void MessageHandler::onRemovedFromBoard(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    in.readShort();
    const int32_t id = in.readInt();
    logic.onKicked(id, in.readUTF());
    CRes::out("NHAN M KICK id: " + std::to_string(id));
}

void MessageHandler::onSeatChanged(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int32_t id = in.readInt();
    logic.onChangeTeam(id, in.readByte());
}

void MessageHandler::onItemsRequested(int8_t, DataInputStream&, IGameLogicHandler&) {
    GameService::gI()->changeItem(room()->itemCur);
}

void MessageHandler::onBoardChat(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int32_t from = in.readInt();
    logic.onChatFromBoard(in.readUTF(), from);
}

void MessageHandler::onPrivateMessage(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    auto msg = std::make_shared<MsgInfo>();
    msg->fromID = in.readInt();
    msg->fromName = in.readUTF();
    msg->message = in.readUTF();
    logic.onChatFrom(msg);
}

void MessageHandler::onTeamChat(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    CRes::out("CHAT TO TEAM");
    auto msg = std::make_shared<MsgInfo>();
    msg->fromName = in.readUTF() + " " + Language::chatAll();
    msg->message = in.readUTF();
    logic.onChatFrom(msg);
}

void MessageHandler::onZonedAreaList(int8_t, DataInputStream& in, IGameLogicHandler&) {
    in.readByte();
    std::vector<std::shared_ptr<RoomInfo>> rows;
    int8_t zone = -1;
    while (in.available() > 0) {
        const int8_t id = in.readByte();
        if (id == -1) {
            auto header = std::make_shared<RoomInfo>();
            header->id = -1;
            header->name = in.readUTF();
            rows.push_back(header);
            zone = static_cast<int8_t>(zone + 1);
            auto create = std::make_shared<RoomInfo>();
            create->name = Language::createZone();
            create->lv = zone;
            create->boardID = -1;
            rows.push_back(create);
            continue;
        }
        auto row = std::make_shared<RoomInfo>();
        row->id = id;
        row->boardID = in.readByte();
        row->mapID = in.readByte();
        const int8_t players = in.readByte();
        const int8_t maxPlayers = in.readByte();
        row->money = in.readInt();
        row->playerMax = std::to_string(players) + "/" + std::to_string(maxPlayers);
        // A map the list does not know has no name to show: its caption is left out.
        std::optional<std::string> map;
        if (row->mapID == 100) map = Language::random();
        else if (row->mapID >= 0 && static_cast<size_t>(row->mapID) < MM::mapName.size())
            map = MM::mapName[static_cast<size_t>(row->mapID)];
        row->name = "P" + std::to_string(id) + "-" + std::to_string(row->boardID) + " ";
        // Narrow screens leave the map caption out.
        if (CCanvas::width >= 201 && map) row->name += "(" + *map + ")";
        row->lv = zone;
        rows.push_back(row);
    }
    CCanvas::endDlg();
    auto list = areaList();
    list->isEmptyRoom = true;
    list->setRoomList(std::move(rows));
    list->show();
    releaseFinishedBattle();
}

void MessageHandler::onAreaList(int8_t, DataInputStream& in, IGameLogicHandler&) {
    std::vector<std::shared_ptr<RoomInfo>> rows;
    bool first = true;
    int8_t previousLevel = 0;
    while (in.available() > 0) {
        auto row = std::make_shared<RoomInfo>();
        row->id = in.readByte();
        row->roomFree = in.readByte();
        row->roomWait = in.readByte();
        row->lv = in.readByte();
        // A caption row starts every run of one type; a type that comes back gets another.
        if (first || row->lv != previousLevel) {
            auto header = std::make_shared<RoomInfo>();
            header->id = -1;
            header->lv = row->lv;
            header->name = RoomListScr2::roomTypeName(row->lv);
            rows.push_back(header);
        }
        first = false;
        previousLevel = row->lv;
        rows.push_back(row);
    }
    CCanvas::endDlg();
    auto list = areaList();
    list->isEmptyRoom = false;
    CRes::out("area list: " + std::to_string(rows.size()) + " rows");
    list->setRoomList(std::move(rows));
    list->show();
    releaseFinishedBattle();
    GameService::gI()->changeRoomName();
}

void MessageHandler::onBoardList(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // A board list arriving in the room is stale: the player has already joined a board.
    if (CCanvas::prepareScr && CCanvas::curScr == CCanvas::prepareScr) return;
    const int8_t area = in.readByte();
    std::vector<std::shared_ptr<BoardInfo>> boards;
    while (in.available() > 0) {
        auto b = std::make_shared<BoardInfo>();
        b->boardID = in.readByte();
        b->nPlayer = in.readByte();
        b->maxPlayer = in.readByte();
        b->isPass = in.readBoolean();
        b->money = in.readInt();
        b->isPlaying = in.readBoolean();
        b->name = in.readUTF();
        b->mode = in.readByte();
        boards.push_back(b);
    }
    CCanvas::endDlg();
    if (!CCanvas::boardListScr) CCanvas::boardListScr = std::make_shared<BoardListScr>();
    CCanvas::boardListScr->roomID = area;
    BoardListScr::setBoardList(std::move(boards));
    CCanvas::boardListScr->show();
    releaseFinishedBattle();
}

void MessageHandler::onBoardJoined(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int32_t ownerId = in.readInt();
    const int32_t money = in.readInt();
    const int8_t map = in.readByte();
    in.readByte();
    Players seats;
    while (in.available() > 0) {
        auto p = std::make_shared<PlayerInfo>();
        p->IDDB = in.readInt();
        seats.push_back(p);
        if (p->IDDB == -1) {
            // An empty seat carries nothing more.
            p->name = "";
            continue;
        }
        p->clanID = in.readShort();
        p->name = in.readUTF();
        p->xu = in.readInt();
        p->level2 = in.readUnsignedByte();
        const int8_t gun = in.readByte();
        const auto ids = readEquipIds(in);
        p->isReady = in.readBoolean();
        dressSeat(*p, gun, ids, "Vào phòng (quân hàm của " + p->name + ")",
                  "Vào phòng (đồ của " + p->name + ")", 1);
    }
    CCanvas::endDlg();
    GameScr::trainingMode = false;
    auto prepare = room();
    prepare->setPlayers(ownerId, money, seats);
    prepare->show();
    prepare->onResetPrepare();
    prepare->getIcon();
    // The join names the board's map: the room shows it and its terrain is built ahead, as when the
    // server names the next map (otherwise the previous room's map would stand until then).
    buildRoomMap(map);
    logic.onJoinGameSuccess(ownerId, money, seats, map);
}

void MessageHandler::onSomeoneJoined(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const int8_t seat = in.readByte();
    auto p = std::make_shared<PlayerInfo>();
    p->IDDB = in.readInt();
    p->clanID = in.readShort();
    p->name = in.readUTF();
    p->level2 = in.readUnsignedByte();
    const int8_t gun = in.readByte();
    const auto ids = readEquipIds(in);
    dressSeat(*p, gun, ids, "Người vào phòng (quân hàm của " + p->name + ")",
              "Người vào phòng (" + p->name + ")", 2);
    p->isReady = false;
    room()->setAt(seat, p);
    GameService::gI()->getClanIcon(p->clanID);
    logic.onSomeOneJoinBoard(seat, p);
}

void MessageHandler::onSomeoneLeft(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t leftId = in.readInt();
    const int32_t newOwner = in.readInt();
    auto prepare = room();
    prepare->playerLeave(leftId);
    prepare->setOwner(newOwner);
    const bool inBattle = CCanvas::gameScr && CCanvas::curScr == CCanvas::gameScr;
    if (inBattle) {
        // The first seat of the leaver is emptied in level-7 areas; elsewhere its combatant dies.
        for (auto& c : PM::p) {
            if (!c || c->IDDB != leftId) continue;
            if (PrepareScr::currLevel == 7)
                c.reset();
            else
                c->setState(CPlayer::PSTATE_DIE);
            break;
        }
    }
    if (PrepareScr::currLevel != 7) GameScr::followPlayer(PM::curP);
    Session_ME::receiveSynchronized = 0;
}

void MessageHandler::onInvitations(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const bool isList = in.readBoolean();
    if (!isList) {
        CRes::out("Someone invite ");
        const std::string text = in.readUTF();
        const int8_t area = in.readByte();
        const int8_t board = in.readByte();
        const std::string boardName = in.readUTF();
        CCanvas::startYesNoDlg(text, IAction::of([area, board, boardName] {
                                   PrepareScr::currentRoom = area;
                                   BoardListScr::setBoardName(board, boardName);
                                   GameService::gI()->joinBoard(area, board, "");
                               }),
                               IAction::of([] { CCanvas::endDlg(); }));
        return;
    }
    const int32_t n = checkedCount(in, in.readByte(), 23);
    Players players;
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_shared<PlayerInfo>();
        p->name = in.readUTF();
        p->IDDB = in.readInt();
        const int8_t gun = in.readByte();
        p->xu = in.readInt();
        p->level2 = in.readUnsignedByte();
        p->level2Percen = in.readUnsignedByte();
        const auto ids = readEquipIds(in);
        p->getQuanHam();
        if (isCharacter(gun, *p)) {
            p->gun = gun;
            p->equipID[static_cast<size_t>(gun)] = ids;
            p->getMyEquip(4);
        }
        p->isReady = true;
        players.push_back(p);
    }
    CCanvas::endDlg();
    logic.onInviteList(players);
}

void MessageHandler::onBosses(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int32_t n = checkedCount(in, in.readByte(), 15);
    std::vector<int16_t> x(static_cast<size_t>(n));
    std::vector<int16_t> y(static_cast<size_t>(n));
    auto prepare = room();
    int8_t lastGun = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        auto boss = std::make_shared<PlayerInfo>();
        boss->IDDB = in.readInt();
        boss->name = in.readUTF();
        boss->maxHP = in.readInt();
        // A boss's kind lies beyond the ten characters; it is kept as sent.
        boss->gun = in.readByte();
        boss->isBoss = true;
        x[i] = in.readShort();
        y[i] = in.readShort();
        if (PrepareScr::currLevel == 7) boss->index = in.readByte();
        prepare->bossInfos.push_back(boss);
        lastGun = boss->gun;
    }
    const int32_t firstSlot = PM::allCount;
    PM::initBoss(x, y);
    // A gift box announced last holds later messages until it has arrived (the box releases the
    // gate); one the roster left out would hold them for nothing.
    if (n > 0 && (lastGun == CPlayer::GIFT_1 || lastGun == CPlayer::GIFT_2)) {
        const auto box = PM::at(firstSlot + n - 1);
        if (box && box->gun == lastGun) Session_ME::receiveSynchronized = 1;
    }
}

void MessageHandler::onMapChosen(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t map = in.readByte();
    auto prepare = room();
    // The lucky-gift screen keeps the player where it is (it has no screen of its own).
    CCanvas::curScr = prepare;
    prepare->resetReady();
    prepare->show();
    buildRoomMap(map);
    // A battle's result asks for the gift boxes once: the map choices that follow it in the same
    // room must not ask again.
    if (!GameScr::res.empty()) {
        GameService::gI()->luckGift(-3);
        GameScr::res.clear();
    }
}
