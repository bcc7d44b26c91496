#pragma once
// The single receiver of server messages. The session hands it each received message on the
// render thread, one at a time; onMessage reads the command byte, runs the handler of that code
// inside one failure guard (a failure ends that message only: the effects already made stay, the
// failure is logged with the command as its context, and the next message is handled normally),
// and the handler reads the payload field by field into the shared records, the screens and the
// dialogs, or calls the game-logic callbacks. Codes outside -120..126 and codes without a handler
// are ignored unread.
//
// One table (MessageHandler::table, its rows in MessageHandler.cpp) maps each command code to one
// handler function; every handler has the same signature and reaches the game-logic callbacks only
// through the `logic` it is given. Adding a message is one row and one function. The handlers are
// split by family: connection and account (MessageHandler.cpp), lobby and room
// (MessageHandlerLobby.cpp), battle (MessageHandlerBattle.cpp), own player data, equipment and bulk
// data (MessageHandlerPlayer.cpp), shops, clans, friends and rewards (MessageHandlerShop.cpp).
//
// Counts and lengths that come from the server are checked before use: a negative one, or one
// that asks for more entries than the payload still holds, fails the message.
//
// Singleton (gI()). The three connection events are posted to the render thread by the session and
// only forwarded to the game-logic callbacks.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "network/IMessageHandler.h"

class IGameLogicHandler;
class PlayerInfo;

namespace codec {
class DataInputStream;
}

class MessageHandler : public IMessageHandler {
public:
    static MessageHandler* gI();

    void onConnectOK() override;
    void onConnectionFail() override;
    void onDisconnected() override;
    void onMessage(Message& message) override;
    void setGameLogicHandler(IGameLogicHandler* handler) { gameLogicHandler = handler; }

    // The tag "VZU1" as one big-endian int: marks the optional 64-bit blocks of the battle-start and
    // hit-point messages.
    static constexpr int32_t HP64_MAGIC = 0x565A5531;

    // Set by the battle-start message, read and cleared by the next-turn message, read by the boss
    // logic.
    static bool nextTurnFlag;
    static bool getNextTurnFlag() { return nextTurnFlag; }
    // Set while the login waits for the big equipment images it requested (data pack 5): the login
    // completes when the last of them is stored, and a big image arriving at any other time only
    // refreshes its picture.
    static bool bigImagesPending;
    // Wall-clock milliseconds at which the last keep-alive ping left (set by GameService::ping).
    static int64_t timePing;
    static void setTimePing(int64_t millis) { timePing = millis; }

    // A server count checked against what the payload still holds: each entry takes at least
    // `minEntryBytes` bytes. Negative or larger counts throw std::length_error.
    static int32_t checkedCount(codec::DataInputStream& in, int32_t count, int32_t minEntryBytes = 1);

    // Builds a seated player's outfit (PlayerInfo::getMyEquip with the log tag); a seam that lets
    // tests make one seat's outfit fail.
    static std::function<void(PlayerInfo& player, int32_t tag)> buildOutfit;

    // When set, sees the command of every message once its handler has run (a scripted run's watch
    // for the server's answers). Forgotten by reset().
    static std::function<void(int8_t command)> handled;

    // The top-up options (122) in the layout of the given client build: 240 and later send a single
    // web row, older builds a kind byte and SMS rows.
    static void onMoneyInfo(codec::DataInputStream& in, int32_t versionByte, IGameLogicHandler& logic);

    static void reset();

private:
    // One message's handler: reads the payload field by field and acts on it. `command` tells apart
    // the codes that share a handler; `logic` receives the game-logic callbacks.
    using Handler = void(int8_t command, codec::DataInputStream& in, IGameLogicHandler& logic);
    struct Row {
        int8_t command;
        Handler* handler;
    };
    // The handler of each of the 256 command bytes (null: none), built once from the table of
    // rows in MessageHandler.cpp.
    using Table = std::array<Handler*, 256>;
    static const Table& table();

    // Connection and account (MessageHandler.cpp).
    static Handler onPong, onProviderAndAgent, onLoginAnswer, onLoginRefused, onRegisterResult,
        onFreeNickRegisterResult, onSmsRegisterOffer, onChangeRequest, onServerMessage,
        onServerNotice, onAdminAnswer, onNewVersion, onLinkNotice, onDisplayName, onStakeRefused,
        onSmsChargeOffer, onAdvert, onIgnored;
    // Lobby and room (MessageHandlerLobby.cpp).
    static Handler onZonedAreaList, onAreaList, onAreaNames, onAreaTypeCaptions, onBoardList,
        onBoardChosen, onBoardJoined, onSomeoneJoined, onSomeoneLeft, onReadyFlag, onStakeChanged,
        onRemovedFromBoard, onSeatChanged, onItemsRequested, onBoardChat, onPrivateMessage,
        onTeamChat, onInvitations, onBosses, onMapChosen;
    // Battle: configuration, start, moves, turns, hit points, results, status effects and shots
    // (MessageHandlerBattle.cpp).
    static Handler onConfig, onItemLimits, onBattleStart, onTrainingMap, onTrainingLeft, onMove,
        onPositionFix, onFlight, onNextTurn, onWind, onItemUsed, onHitPoints, onBattleOver,
        onMoneyReward, onCupChange, onGift, onStatusCheck, onCapture, onPoison, onEyeSmokeOrFreeze,
        onAngry, onGhostHit, onIndestructibleTiles, onTimeBomb, onAimPreview, onAutoFight, onShot;
    // Own player data, equipment and data packs (MessageHandlerPlayer.cpp).
    static Handler onDataPack, onBigImage, onVipEffectPack, onIcon, onClanIcon, onAura, onMoney64,
        onMoney, onLevelText, onWornKeys, onVipOutfit, onExperience, onCharacterInfo,
        onCharacterChosen, onCharacterUnlocked, onEquipStatsCatalog, onEquipStats, onInventory,
        onOutfitSaved, onEquipBought, onInventoryUpdate, onCombineQuestion, onMaterials;
    // Shops, clans, friends, rankings, missions and rewards (MessageHandlerShop.cpp).
    static Handler onEquipShop, onMiscShop, onClanShop, onFightItemLimits, onItemsBought,
        onSlotItemCounts, onTopUpOptions, onTopClans, onClanInfo, onClanMembers, onClanMoney,
        onFriends, onAddFriendResult, onDelFriendResult, onSearchResult, onPlayerInfo, onRanking,
        onClanRequestDone, onMissions, onExtendOffer, onFomulas, onLuckyGift, onLuckyWheel;

    // The callback object; GameLogicHandler until start-up sets it.
    IGameLogicHandler& callbacks();

    IGameLogicHandler* gameLogicHandler = nullptr;
};
