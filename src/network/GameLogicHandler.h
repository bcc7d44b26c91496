#pragma once
// The game's answer to connection events and parsed server results: dialogs, screen changes, the
// saved login, the list screens, and the full reset after a failed or lost connection. The
// connection events arrive posted to the render thread by the session, so the reset runs there in
// step with the frame loop; every other callback runs inside the message dispatcher or a dialog
// action. Singleton (gI()); render thread.
//
// The remembered login: the user name goes to the record "pelkun", the password only to the
// platform's credential store under "pelkpass" (never to a record, never to a log).

#include <optional>
#include <string>
#include <vector>

#include "network/IGameLogicHandler.h"

class GameLogicHandler : public IGameLogicHandler {
public:
    static GameLogicHandler* gI();

    // Saved-login names.
    static constexpr const char* USER_RECORD = "pelkun";
    static constexpr const char* PASSWORD_ENTRY = "pelkpass";
    // The record of the last server's "host:port", written and read under this one name.
    static constexpr const char* SERVER_RECORD = "VORQ2";

    // True while the stake-refused dialog is open (the login screen reads it when it paints).
    static bool isServerThongBao;
    static bool getServerThongBao() { return isServerThongBao; }
    static void setServerThongBao(bool value) { isServerThongBao = value; }

    void onLoginSuccess() override;
    void onLoginFail(const std::string& reason) override;
    void onConnectOK() override;
    void onConnectFail() override;
    void onDisconnect() override;
    void onRegisterInfo2(const std::string& smsText, bool ok, const std::string& smsNumber,
                         const std::string& question) override;
    void onChargeMoneySms(const std::string& smsText, const std::string& smsNumber,
                          const std::string& question) override;
    void onMoneyInfo(std::vector<std::shared_ptr<MoneyInfo>> rows) override;

    void onJoinGameSuccess(int32_t ownerId, int32_t money, const Players& players, int8_t map) override;
    void onJoinGameFail(const std::string& text) override;
    void onSomeOneJoinBoard(int32_t seat, const std::shared_ptr<PlayerInfo>& player) override;
    void onSomeOneReady(int32_t id, bool ready) override;
    void onChatFromBoard(const std::string& text, int32_t fromId) override;
    void onKicked(int32_t id, const std::string& text) override;
    void onMapChanged(int8_t map) override;
    void onChangeTeam(int32_t id, int8_t seat) override;
    void onSetMoneyError(const std::string& text) override;

    void onStrongestList(int32_t page, const Players& players) override;
    void onXepHanglist(int8_t type, int8_t page, const Players& players, const std::string& title) override;
    void onFriendList(const Players& players) override;
    void onClanMemberList(int8_t page, const Players& players) override;
    void onInviteList(const Players& players) override;
    void onSearchResult(const Players& players) override;
    void onAddFriendResult(int8_t result) override;
    void onDelFriendResult(int8_t result) override;
    void onChatFrom(const std::shared_ptr<MsgInfo>& message) override;

    // A server's text in an OK dialog; when a password change is pending it is that change's answer.
    void onServerMessage(const std::string& text) override;
    void onServerInfo(const std::string& text) override;
    void onVersion(const std::string& text, const std::string& link) override;
    void onURL(const std::string& text, const std::string& link, int8_t kind) override;
    void onAdminCommandResponse(const std::string& text) override;
    void onGetImage(int16_t clanId, std::shared_ptr<Image> img) override;

    // The full reset after a failed or lost connection: the session closes (reason 1534), the
    // screens are rebuilt and the server list is shown.
    void onResetGame();

    // The last server's "host:port" record, or nothing when it is absent.
    static std::optional<std::string> loadIP();
    static void saveIP(const std::string& text);
    static std::optional<std::vector<uint8_t>> loadRMS(const std::string& name);
    // Writes a record; a failure is logged and dropped.
    static void saveRMS(const std::string& name, const std::vector<uint8_t>& data);

    // A password change (81) was sent with `newPass`. The server answers it with a plain text (45),
    // the next one to come: a confirmation makes `newPass` the remembered password, where one is
    // kept, so that the login form holds what works; a refusal leaves the old one.
    static void expectPasswordChange(const std::string& newPass);
    // Whether the server's text reports a success ("... thành công") rather than a failure ("...
    // không thành công", or any reason for a refusal).
    static bool confirmsChange(const std::string& text);

    static void reset();

private:
    // The new password of the change awaiting its answer.
    static std::optional<std::string> pendingPass;
};
