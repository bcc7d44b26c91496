#pragma once
// The single receiver of server messages. The session hands it each received message on the
// render thread, one at a time; onMessage reads the command byte, runs the handler of that code
// inside one failure guard (a failure ends that message only: the effects already made stay, the
// failure is logged with the command as its context, and the next message is handled normally),
// and the handler reads the payload field by field into the shared records, the screens and the
// dialogs, or calls the game-logic callbacks. Codes outside -120..126 and codes without a handler
// are ignored unread.
//
// The handlers are split by family: connection, account (MessageHandler.cpp), lobby and room
// (MessageHandlerLobby.cpp), battle (MessageHandlerBattle.cpp), own player data, equipment and bulk
// data (MessageHandlerPlayer.cpp), shops, clans, friends and rewards (MessageHandlerShop.cpp).
//
// Counts and lengths that come from the server are checked before use: a negative one, or one
// that asks for more entries than the payload still holds, fails the message.
//
// Singleton (gI()). The three connection events are posted to the render thread by the session and
// only forwarded to the game-logic callbacks.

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
    // Wall-clock milliseconds at which the last keep-alive ping left (set by GameService::ping).
    static int64_t timePing;
    static void setTimePing(int64_t millis) { timePing = millis; }

    // A server count checked against what the payload still holds: each entry takes at least
    // `minEntryBytes` bytes. Negative or larger counts throw std::length_error.
    static int32_t checkedCount(codec::DataInputStream& in, int32_t count, int32_t minEntryBytes = 1);

    // Builds a seated player's outfit (PlayerInfo::getMyEquip with the log tag); a seam that lets
    // tests make one seat's outfit fail.
    static std::function<void(PlayerInfo& player, int32_t tag)> buildOutfit;

    static void reset();

private:
    // One family of handlers each; false when the code is not theirs (nothing was read).
    bool onConnectionAndAccount(int8_t command, codec::DataInputStream& in);
    bool onLobbyAndRoom(int8_t command, codec::DataInputStream& in);
    bool onBattleMessage(Message& message);
    bool onPlayerMessage(Message& message);
    bool onShopMessage(Message& message);

    // Account.
    void onLoginAnswer(codec::DataInputStream& in);
    // Lobby.
    void onZonedAreaList(codec::DataInputStream& in);
    void onAreaList(codec::DataInputStream& in);
    void onBoardList(codec::DataInputStream& in);
    // Room.
    void onBoardJoined(codec::DataInputStream& in);
    void onSomeoneJoined(codec::DataInputStream& in);
    void onSomeoneLeft(codec::DataInputStream& in);
    void onInvitations(codec::DataInputStream& in);
    void onBosses(codec::DataInputStream& in);
    void onMapChosen(codec::DataInputStream& in);

    // The callback object; GameLogicHandler until start-up sets it.
    IGameLogicHandler& callbacks();

    IGameLogicHandler* gameLogicHandler = nullptr;
};
