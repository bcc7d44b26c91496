#pragma once
// The callbacks through which the message dispatcher and the session's connection events reach
// the game; GameLogicHandler is the one implementation. The operations that no message calls and
// that do nothing are left out. Render thread (the session posts its connection events there).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Image;
class MoneyInfo;
class MsgInfo;
class PlayerInfo;

class IGameLogicHandler {
public:
    using Players = std::vector<std::shared_ptr<PlayerInfo>>;

    virtual ~IGameLogicHandler() = default;

    // Account and connection.
    virtual void onLoginSuccess() = 0;
    virtual void onLoginFail(const std::string& reason) = 0;
    virtual void onConnectOK() = 0;
    virtual void onConnectFail() = 0;
    virtual void onDisconnect() = 0;
    virtual void onRegisterInfo2(const std::string& smsText, bool ok, const std::string& smsNumber,
                                 const std::string& question) = 0;
    virtual void onChargeMoneySms(const std::string& smsText, const std::string& smsNumber,
                                  const std::string& question) = 0;
    // The top-up options the server offers, in wire order.
    virtual void onMoneyInfo(std::vector<std::shared_ptr<MoneyInfo>> rows) = 0;

    // Boards and rooms.
    virtual void onJoinGameSuccess(int32_t ownerId, int32_t money, const Players& players, int8_t map) = 0;
    virtual void onJoinGameFail(const std::string& text) = 0;
    virtual void onSomeOneJoinBoard(int32_t seat, const std::shared_ptr<PlayerInfo>& player) = 0;
    virtual void onSomeOneReady(int32_t id, bool ready) = 0;
    virtual void onChatFromBoard(const std::string& text, int32_t fromId) = 0;
    virtual void onKicked(int32_t id, const std::string& text) = 0;
    virtual void onMapChanged(int8_t map) = 0;
    virtual void onChangeTeam(int32_t id, int8_t seat) = 0;
    virtual void onSetMoneyError(const std::string& text) = 0;

    // Lists, friends and messages.
    virtual void onStrongestList(int32_t page, const Players& players) = 0;
    virtual void onXepHanglist(int8_t type, int8_t page, const Players& players,
                               const std::string& title) = 0;
    virtual void onFriendList(const Players& players) = 0;
    virtual void onClanMemberList(int8_t page, const Players& players) = 0;
    virtual void onInviteList(const Players& players) = 0;
    virtual void onSearchResult(const Players& players) = 0;
    virtual void onAddFriendResult(int8_t result) = 0;
    virtual void onDelFriendResult(int8_t result) = 0;
    virtual void onChatFrom(const std::shared_ptr<MsgInfo>& message) = 0;

    // Server notices and links.
    virtual void onServerMessage(const std::string& text) = 0;
    virtual void onServerInfo(const std::string& text) = 0;
    virtual void onVersion(const std::string& text, const std::string& link) = 0;
    virtual void onURL(const std::string& text, const std::string& link, int8_t kind) = 0;
    virtual void onAdminCommandResponse(const std::string& text) = 0;

    // A clan icon arrived.
    virtual void onGetImage(int16_t clanId, std::shared_ptr<Image> img) = 0;
};
