// GameServer: the account services besides login and registration. The forgotten-password and
// hotline requests (85) come before any login and are answered with a server message (45) only:
// this server sends no mail and no text message, and says the same whatever name is asked about,
// so that nobody learns from it which accounts exist. A logged-in player changes his password
// (81) by giving the old one; the answer is a server message as well.

#include "GameServer.h"
#include "PayloadWriter.h"
#include "ServerConnection.h"
#include "network/Message.h"

namespace localserver {

namespace {

constexpr int8_t kService = 85;
constexpr int8_t kChangePassword = 81;
constexpr int8_t kServerMessage = 45;
constexpr int8_t kServiceForgotPassword = 4;
constexpr int8_t kServiceHotline = 5;

}  // namespace

const char* GameServer::forgotPasswordText() {
    return "Máy chủ thử nghiệm không gửi thư hay tin nhắn nên không cấp lại mật khẩu. Hãy đăng nhập "
           "bằng mật khẩu đã chọn khi đăng ký, hoặc đăng ký một tài khoản mới.";
}

const char* GameServer::hotlineText() {
    return "Máy chủ thử nghiệm không có tổng đài hỗ trợ.";
}

const char* GameServer::passwordChangedText() {
    return "Đổi mật khẩu thành công.";
}

void GameServer::installAccountServices() {
    server_.setHandler(kService, [this](ServerConnection& c, Message& m) {
        auto* in = m.reader();
        const int8_t service = in->readByte();
        in->readUTF();  // the account name (forgotten password) or nothing (hotline); not kept
        const char* answer = service == kServiceForgotPassword ? forgotPasswordText()
                             : service == kServiceHotline      ? hotlineText()
                                                               : nullptr;
        if (!answer) return;
        c.send(kServerMessage, PayloadWriter().text(answer).bytes());
        server_.log("client " + std::to_string(c.id()) + ": service " + std::to_string(service));
    });
    lobbyHandler(
        kChangePassword,
        [this](int clientId, Message& m) -> Outbox {
            auto* in = m.reader();
            const std::string oldPassword = in->readUTF();
            const std::string newPassword = in->readUTF();
            int32_t playerId = 0;
            {
                std::lock_guard lock(sessionsMutex_);
                const auto it = sessions_.find(clientId);
                if (it == sessions_.end()) return {};
                playerId = it->second.id;
            }
            const auto refusal = accounts_.changePassword(playerId, oldPassword, newPassword);
            server_.log("client " + std::to_string(clientId) +
                        (refusal ? ": password change refused" : ": password changed"));
            return {{clientId, kServerMessage, PayloadWriter().text(refusal ? *refusal : passwordChangedText()).bytes()}};
        },
        false);
}

}  // namespace localserver
