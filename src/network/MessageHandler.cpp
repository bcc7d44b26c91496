/*
 * Turns received messages into game state: onMessage finds a handler in a table indexed by the
 * command byte, and the handler reads the payload in wire order, then updates shared state such as
 * TerrainMidlet::myInfo and the dialogs or calls the game-logic interface. Connection events
 * bypass the table and go straight to that interface. A standard exception from a handler ends
 * that one message, but whatever was stored before it stays. The login answer publishes a new
 * player record before filling it, and the display name message needs that record to exist.
 */
#include "network/MessageHandler.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include "CLib/mSystem.h"
#include "app/GameMidlet.h"
#include "app/ServerList.h"
#include "codec/DataInputStream.h"
#include "codec/Utf.h"
#include "coreLG/CCanvas.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/IAction.h"
#include "model/InputDlg.h"
#include "model/Language.h"
#include "model/MsgDlg.h"
#include "model/PlayerInfo.h"
#include "model/TField.h"
#include "network/Command.h"
#include "network/GameLogicHandler.h"
#include "network/GameService.h"
#include "network/IGameLogicHandler.h"
#include "network/Message.h"
#include "screen/ChangePlayerCSr.h"
#include "screen/LoginScr.h"
#include "screen/MenuScr.h"
#include "screen/QuangCao.h"
#include "item/Item.h"
#include "shop/ShopItem.h"

namespace {
using codec::DataInputStream;

// Made by the first gI() call and destroyed by reset(), so a pointer from gI() must not be kept
// across a reset.
std::unique_ptr<MessageHandler> instance;

std::shared_ptr<IAction> closeDialog() {
    return IAction::of([] { CCanvas::endDlg(); });
}

// The server asks for a new character name: the input dialog sends what is typed, unless empty.
void askForNewName() {
    if (!CCanvas::inputDlg) CCanvas::inputDlg = std::make_shared<InputDlg>();
    // The action captures the dialog weakly because the dialog is given the action: a strong
    // pointer held there would form a cycle and keep the dialog alive for good.
    std::weak_ptr<InputDlg> dialog = CCanvas::inputDlg;
    CCanvas::inputDlg->setInfo(Language::createCharName(), IAction::of([dialog] {
                                   const auto d = dialog.lock();
                                   // A dialog that is already gone counts as empty input, so
                                   // nothing is sent.
                                   const std::string name = d ? d->tfInput->getText() : "";
                                   if (!name.empty()) GameService::gI()->onSendChangeRequest(name);
                               }),
                               nullptr, 1);
    CCanvas::inputDlg->show();
}
}  // namespace

namespace {
// The default for buildOutfit, named so that the initial value and reset() use the same function.
void dressWithOutfit(PlayerInfo& player, int32_t tag) {
    player.getMyEquip(tag);
}

// True when no two rows of the table share a command code.
template <size_t N, typename Row>
constexpr bool distinctCodes(const Row (&rows)[N]) {
    // Compares each row with the rows after it, at compile time. Without this check a repeated
    // code would build quietly, and the later row would replace the earlier one in the lookup
    // table.
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (rows[i].command == rows[j].command) return false;
    return true;
}
}  // namespace

bool MessageHandler::nextTurnFlag = false;
bool MessageHandler::bigImagesPending = false;
// Replaceable hook that dresses a player from a tag; it must hold a callable, so reset() puts the
// default back instead of clearing it.
std::function<void(PlayerInfo&, int32_t)> MessageHandler::buildOutfit = dressWithOutfit;
// Optional observer, empty by default; onMessage calls it with the command once a handler has run,
// even if that handler failed.
std::function<void(int8_t)> MessageHandler::handled;
// Start time in milliseconds from which onPong measures the round trip.
int64_t MessageHandler::timePing = 0;

MessageHandler* MessageHandler::gI() {
    if (!instance) instance = std::make_unique<MessageHandler>();
    return instance.get();
}

// Puts the static state back to its initial values along with the instance, since destroying the
// object alone would leave the flags and hooks as they were.
void MessageHandler::reset() {
    instance.reset();
    nextTurnFlag = false;
    bigImagesPending = false;
    timePing = 0;
    buildOutfit = dressWithOutfit;
    handled = nullptr;
}

// The three connection events do nothing while gameLogicHandler is null; unlike callbacks(), they
// do not fall back to the game's own handler.
void MessageHandler::onConnectOK() {
    if (gameLogicHandler) gameLogicHandler->onConnectOK();
}

void MessageHandler::onConnectionFail() {
    if (gameLogicHandler) gameLogicHandler->onConnectFail();
}

void MessageHandler::onDisconnected() {
    if (gameLogicHandler) gameLogicHandler->onDisconnect();
}

// Picks the target passed to each message handler: the one set on this object, or the game's
// singleton when none is set.
IGameLogicHandler& MessageHandler::callbacks() {
    return gameLogicHandler ? *gameLogicHandler : *GameLogicHandler::gI();
}

// Checks an entry count from the wire before it is used for a loop or an allocation. The count
// itself must already have been read, so that available() covers just what follows it. With 6-byte
// entries, a count of 10 needs 60 bytes left: 59 throws, 60 passes. Zero always passes. The
// exception ends up in onMessage, which logs it and drops the rest of the message.
int32_t MessageHandler::checkedCount(codec::DataInputStream& in, int32_t count, int32_t minEntryBytes) {
    if (count < 0) throw std::length_error("negative count " + std::to_string(count));
    // The product is taken in 64 bits because a large count would overflow 32: 600000000 entries
    // of 8 bytes make 4800000000.
    if (static_cast<int64_t>(count) * minEntryBytes > static_cast<int64_t>(in.available()))
        throw std::length_error("count " + std::to_string(count) + " beyond the payload");
    return count;
}

// Returns the command lookup table, built from the rows on the first call and constant afterwards.
// A new command needs one row here, and its code must lie within the range that onMessage lets
// through.
const MessageHandler::Table& MessageHandler::table() {
    // One row per command code: the code and its handler.
    static constexpr Row rows[] = {
        // Connection and account.
        {42, onPong},
        {-26, onProviderAndAgent},
        {3, onLoginAnswer},
        {4, onLoginRefused},
        {-101, onRegisterResult},
        {121, onFreeNickRegisterResult},
        {-93, onSmsRegisterOffer},
        {-103, onChangeRequest},
        {45, onServerMessage},
        {46, onServerNotice},
        {47, onAdminAnswer},
        {48, onNewVersion},
        {86, onLinkNotice},
        {87, onDisplayName},
        {10, onStakeRefused},
        {63, onSmsChargeOffer},
        {-100, onAdvert},
        {-92, onIgnored},
        {70, onIgnored},
        // Lobby and room.
        {-28, onZonedAreaList},
        {6, onAreaList},
        {-19, onAreaNames},
        {88, onAreaTypeCaptions},
        {7, onBoardList},
        {76, onBoardChosen},
        {8, onBoardJoined},
        {12, onSomeoneJoined},
        {14, onSomeoneLeft},
        {16, onReadyFlag},
        {19, onStakeChanged},
        {11, onRemovedFromBoard},
        {71, onSeatChanged},
        {94, onItemsRequested},
        {9, onBoardChat},
        {5, onPrivateMessage},
        {123, onTeamChat},
        {78, onInvitations},
        {89, onBosses},
        {75, onMapChosen},
        // Battle.
        {64, onConfig},
        {-10, onItemLimits},
        {20, onBattleStart},
        {-6, onTrainingMap},
        {83, onTrainingLeft},
        {21, onMove},
        {53, onPositionFix},
        {93, onFlight},
        {24, onNextTurn},
        {25, onWind},
        {26, onItemUsed},
        {51, onHitPoints},
        {50, onBattleOver},
        {52, onMoneyReward},
        {-24, onCupChange},
        {119, onGift},
        {59, onStatusCheck},
        {80, onStatusCheck},
        {100, onStatusCheck},
        {108, onStatusCheck},
        {95, onCapture},
        {96, onPoison},
        {106, onEyeSmokeOrFreeze},
        {107, onEyeSmokeOrFreeze},
        {113, onAngry},
        {124, onGhostHit},
        {92, onIndestructibleTiles},
        {109, onTimeBomb},
        {-69, onAimPreview},
        {-68, onAutoFight},
        {22, onShot},
        {84, onShot},
        // Own player data, equipment and data packs.
        {90, onDataPack},
        {120, onBigImage},
        {-120, onBigImage},
        {-67, onVipEffectPack},
        {126, onIcon},
        {115, onClanIcon},
        {-74, onAura},
        {-66, onMoney64},
        {105, onMoney},
        {-61, onLevelText},
        {-7, onWornKeys},
        {-2, onVipOutfit},
        {97, onExperience},
        {99, onCharacterInfo},
        {69, onCharacterChosen},
        {74, onCharacterUnlocked},
        {-72, onEquipStatsCatalog},
        {-71, onEquipStats},
        {101, onInventory},
        {102, onOutfitSaved},
        {104, onEquipBought},
        {27, onInventoryUpdate},
        {17, onCombineQuestion},
        {125, onMaterials},
        // Shops, clans, friends, rankings, missions and rewards.
        {103, onEquipShop},
        {-3, onMiscShop},
        {-12, onClanShop},
        {-70, onFightItemLimits},
        {72, onItemsBought},
        {112, onSlotItemCounts},
        {122, onTopUpOptions},
        {116, onTopClans},
        {117, onClanInfo},
        {118, onClanMembers},
        {-22, onClanMoney},
        {29, onFriends},
        {32, onAddFriendResult},
        {33, onDelFriendResult},
        {36, onSearchResult},
        {34, onPlayerInfo},
        {-14, onRanking},
        {30, onClanRequestDone},
        {-23, onMissions},
        {-25, onExtendOffer},
        {-18, onFomulas},
        {-17, onLuckyGift},
        {110, onLuckyWheel},
    };
    // Stops the build when a code is listed twice.
    static_assert(distinctCodes(rows), "a command code has two rows");
    static const Table byCode = [] {
        Table t{};
        // The cast maps negative codes to the upper half of the table: -26 goes to index 230,
        // while 42 stays at 42. onMessage must use the same cast. Slots without a row stay null
        // from the value initialisation.
        for (const Row& row : rows) t[static_cast<uint8_t>(row.command)] = row.handler;
        return t;
    }();
    return byCode;
}

// Dispatches one message. A message without a reader, out of range or without a handler is dropped
// silently, and the handled hook is not called for it.
void MessageHandler::onMessage(Message& message) {
    const int8_t command = message.command;
    codec::DataInputStream* reader = message.reader();
    if (!reader) return;
    // -121..-128 and 127 have no meaning here.
    if (command < -120 || command > 126) return;
    Handler* handler = table()[static_cast<uint8_t>(command)];
    if (!handler) return;
    try {
        // The handler gets the original signed command, which lets one function serve several
        // codes, such as 22 and 84 for onShot.
        handler(command, *reader, callbacks());
    } catch (const std::exception& e) {
        // Payload errors stop here, so one malformed message cannot break the caller's update
        // loop. Nothing is rolled back.
        CRes::warn("MessageHandler: command " + std::to_string(command) + " failed: " + e.what());
    }
    if (handled) handled(command);
}

void MessageHandler::onPong(int8_t, DataInputStream&, IGameLogicHandler&) {
    // The keep-alive answer: half the round trip is shown as the ping.
    const int64_t now = mSystem::currentTimeMillis();
    // With timePing at 1000 and the answer handled at 1300, the value shown is 150.
    GameMidlet::timePingPaint = static_cast<int32_t>((now - timePing) / 2);
    GameMidlet::ping = true;
    CCanvas::isReconnect = false;
}

// Reads both fields before storing either, so a short payload leaves the old pair in place. Each
// value is kept in memory and also saved.
void MessageHandler::onProviderAndAgent(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const std::string agent = in.readUTF();
    const int8_t provider = in.readByte();
    CRes::out("==============> agent= " + agent + " provider= " + std::to_string(provider));
    TerrainMidlet::PROVIDER = provider;
    CRes::saveRMSInt("provider", provider);
    TerrainMidlet::AGENT = agent;
    CRes::saveRMS_String("agent", agent);
}

void MessageHandler::onLoginRefused(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    logic.onLoginFail(in.readUTF());
}

// A refusal text is read only when the flag is false; on success the message shown is local.
void MessageHandler::onRegisterResult(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const bool ok = in.readBoolean();
    if (ok) {
        CCanvas::msgdlg->setInfo(
            "Đăng ký thành công! Bấm OK để vào game.", nullptr,
            std::make_shared<Command>("OK", IAction::of([] {
                                          // The dialog is closed before the login starts, so that
                                          // a dialog opened by the login is not the one closed.
                                          CCanvas::endDlg();
                                          LoginScr::loginAfterRegister();
                                      })),
            nullptr);
    } else {
        CCanvas::msgdlg->setInfo(in.readUTF(), nullptr,
                                 std::make_shared<Command>("OK", closeDialog()), nullptr);
    }
    CCanvas::msgdlg->show();
}

void MessageHandler::onFreeNickRegisterResult(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const bool ok = in.readBoolean();
    if (ok) {
        CCanvas::startOKDlg(Language::dangkySucceed(), IAction::of([] {
                                // This runs when OK is pressed, possibly much later, so it checks
                                // again that the login screen exists and is still the current one.
                                const auto& login = CCanvas::loginScr;
                                if (login && CCanvas::curScr == login) login->setLogin();
                            }));
    } else {
        CCanvas::startOKDlg(in.readUTF());
    }
}

// The fields are read into locals first because C++ does not fix the order in which call arguments
// are evaluated; reading inside the call could take the texts in the wrong order. The callback
// also takes the flag second, although it comes first on the wire.
void MessageHandler::onSmsRegisterOffer(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const bool ok = in.readBoolean();
    const std::string smsText = in.readUTF();
    const std::string smsNumber = in.readUTF();
    const std::string question = in.readUTF();
    logic.onRegisterInfo2(smsText, ok, smsNumber, question);
}

// Kind 0 leads from the notice to the name input once it is confirmed; any other kind just shows
// the text.
void MessageHandler::onChangeRequest(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const int8_t kind = in.readByte();
    const std::string text = in.readUTF();
    if (kind != 0) {
        CCanvas::startOKDlg(text);
        return;
    }
    CCanvas::startOKDlg(text, IAction::of(askForNewName));
}

void MessageHandler::onServerMessage(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    logic.onServerMessage(in.readUTF());
}

void MessageHandler::onServerNotice(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    logic.onServerInfo(in.readUTF());
}

void MessageHandler::onAdminAnswer(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    logic.onAdminCommandResponse(in.readUTF());
}

void MessageHandler::onNewVersion(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    // A new client version is offered as a courtesy: any failure is dropped silently.
    try {
        // Both texts must be read before the callback runs, so a truncated offer shows nothing.
        // The local catch also keeps the failure out of onMessage's warning log.
        const std::string text = in.readUTF();
        const std::string link = in.readUTF();
        logic.onVersion(text, link);
    } catch (const std::exception&) {
    }
}

void MessageHandler::onLinkNotice(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    const std::string text = in.readUTF();
    const std::string link = in.readUTF();
    // The single read left inside the call is safe for ordering, as both texts are already in
    // locals.
    logic.onURL(text, link, in.readByte());
}

void MessageHandler::onDisplayName(int8_t, DataInputStream& in, IGameLogicHandler&) {
    // The record is created by onLoginAnswer. Without one the throw skips the message, and
    // onMessage logs it, instead of a null pointer being dereferenced.
    if (!TerrainMidlet::myInfo) throw std::logic_error("display name before login");
    TerrainMidlet::myInfo->name = in.readUTF();
}

void MessageHandler::onStakeRefused(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    logic.onSetMoneyError(in.readUTF());
}

// The question comes first on the wire here, whereas the register offer sends it last.
void MessageHandler::onSmsChargeOffer(int8_t, DataInputStream& in, IGameLogicHandler&) {
    const std::string question = in.readUTF();
    const std::string smsText = in.readUTF();
    const std::string smsNumber = in.readUTF();
    CRes::out(smsText);
    CRes::out("sms://" + smsNumber);
    // The texts are captured by value because the answer comes after this handler has returned and
    // its locals are gone.
    CCanvas::startYesNoDlg(question, IAction::of([smsText, smsNumber] {
                               TerrainMidlet::sendSMS(
                                   smsText, "sms://" + smsNumber,
                                   IAction::of([] { CCanvas::startOKDlg(Language::sendSuccess()); }),
                                   IAction::of([] { CCanvas::startOKDlg(Language::sendFail()); }));
                           }),
                           closeDialog());
}

// All three texts are read before anything is stored, so a short payload leaves the previous
// advert untouched.
void MessageHandler::onAdvert(int8_t, DataInputStream& in, IGameLogicHandler&) {
    CRes::out("Quang cao" + std::string(83, '-'));
    const std::string game = in.readUTF();
    const std::string content = in.readUTF();
    const std::string link = in.readUTF();
    MenuScr::getIdMenu(1);
    MenuScr::menuString[static_cast<size_t>(MenuScr::MENU_QUANGCAO)] = codec::upperCase(game);
    MenuScr::gameContent = content;
    MenuScr::gameLink = link;
    if (!CCanvas::quangCaoScr) CCanvas::quangCaoScr = std::make_shared<QuangCao>();
    // The screen keeps its own copy of the text and link besides the menu's; both are set before
    // getCommand() is called.
    QuangCao::content = content;
    QuangCao::link = link;
    CCanvas::quangCaoScr->getCommand();
    CRes::out("game = " + game + " strContent= " + content + " linkGame= " + link);
}

void MessageHandler::onIgnored(int8_t, DataInputStream&, IGameLogicHandler&) {
    // Accepted and ignored.
}

// Reads the login payload in one pass. Several parts carry no length or count, so the number of
// characters, equipment slots and items here must match what the server sends; one extra or
// missing field shifts everything after it.
void MessageHandler::onLoginAnswer(int8_t, DataInputStream& in, IGameLogicHandler& logic) {
    CRes::out("=========> Cmd_Server2Client.LOGIN_SUCESS:");
    // Both requests are queued before the payload is read, so they go out even if parsing fails
    // later.
    GameService::gI()->platform_request();
    GameService::gI()->bangxephang(-1, -1);
    auto me = std::make_shared<PlayerInfo>();
    // Published while still empty: if a later read throws, myInfo stays set to a partly filled
    // record.
    TerrainMidlet::myInfo = me;
    // Server row 2 sends the display name first; elsewhere the login form's name is used.
    if (ServerList::server == 2) me->name = in.readUTF();
    me->IDDB = in.readInt();
    me->xu = in.readInt();
    me->luong = in.readInt();
    // Read into a local so that the range check can reject it; the byte is consumed either way and
    // the next fields stay aligned. A rejected index leaves the record's initial gun.
    const int8_t gun = in.readByte();
    CRes::out(" TerrainMidlet.myInfo.gun " + std::to_string(gun));
    // A character index outside the ten characters is not taken.
    if (gun >= 0 && gun < static_cast<int8_t>(me->equipID.size())) me->gun = gun;
    me->clanID = in.readShort();
    me->isMaster = in.readByte();

    // For each character the wire holds a flag, then the VIP ids only if it is set, then the
    // ordinary ids in both cases. With the flag clear, equipVipID keeps its initial values.
    for (size_t c = 0; c < me->equipID.size(); ++c) {
        const bool vip = in.readBoolean();
        TerrainMidlet::isVip[c] = vip;
        if (vip) {
            for (auto& id : me->equipVipID[c]) id = in.readShort();
        }
        for (auto& id : me->equipID[c]) id = in.readShort();
    }

    // Collected locally and handed over whole, so a payload that ends inside the list does not
    // replace the shop's current items. An item's id is its position, not a wire field; each entry
    // takes 9 bytes, one for the number held and four for each price.
    std::vector<std::shared_ptr<Item>> items;
    for (int32_t t = 0; t < Item::numItem; ++t) {
        const int8_t num = in.readByte();
        const int32_t price = in.readInt();
        const int32_t price2 = in.readInt();
        items.push_back(std::make_shared<Item>(static_cast<int8_t>(t), num, price, price2));
    }
    ShopItem::setItemVector(std::move(items));

    for (size_t c = 0; c < ChangePlayerCSr::isUnlock.size(); ++c) {
        // Characters 0 to 2 are unlocked and free, and send no bytes. Reading for them would
        // consume the data of character 3.
        if (c <= 2) {
            ChangePlayerCSr::isUnlock[c] = 1;
            ChangePlayerCSr::gunXu[c] = 0;
            ChangePlayerCSr::gunLuong[c] = 0;
            continue;
        }
        ChangePlayerCSr::isUnlock[c] = in.readByte();
        // This price travels in thousands: 25 on the wire becomes 25000. The other price is used
        // as sent.
        ChangePlayerCSr::gunXu[c] = in.readShort() * 1000;
        ChangePlayerCSr::gunLuong[c] = in.readShort();
    }

    MenuScr::suKienStr = codec::upperCase(in.readUTF());
    // Web links are kept as sent: upper-casing a link's path or query breaks it.
    MenuScr::linkWapStr = in.readUTF();
    MenuScr::linkTeam = in.readUTF();
    MenuScr::getIdMenu(0);
    MenuScr::menuString[static_cast<size_t>(MenuScr::MENU_SUKIEN)] = MenuScr::suKienStr;

    // With the data already loaded, login completes at once. Otherwise sendMapData() is called
    // instead, and onLoginSuccess() is not called from here.
    if (LoginScr::isLoadData) {
        GameService::gI()->sendVersion(5, 0);
        logic.onLoginSuccess();
    } else {
        CCanvas::sendMapData();
    }
}
