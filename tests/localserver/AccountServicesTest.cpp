// The local server's account services over loopback: the forgotten-password and hotline answers
// (a server message, the same for any name, before any login) and the password change of a
// logged-in player, after which only the new password opens the account.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameServer.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace {

using localserver::GameServer;
using testing_client::ScriptedClient;

class AccountServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = testing_client::startQuietServer();
        ASSERT_FALSE(game->accounts().registerAccount("alice", "", "PassWord1"));
    }
    void TearDown() override { game.reset(); }

    std::unique_ptr<ScriptedClient> connect() { return std::make_unique<ScriptedClient>(game->server().port()); }

    static std::string serviceAnswer(ScriptedClient& c, int8_t service, const std::string& text) {
        c.send(85, [&](codec::DataOutputStream& o) {
            o.writeByte(service);
            o.writeUTF(text);
        });
        codec::DataInputStream in(c.waitFor(45).payload);
        return in.readUTF();
    }

    // The command the login is answered with: 3 accepted, 4 refused.
    static int8_t loginAnswer(ScriptedClient& c, const std::string& name, const std::string& password) {
        c.sendLogin(name, password, "2.3.0-zu12");
        while (auto f = c.next())
            if (f->command == 3 || f->command == 4) return f->command;
        return 0;
    }

    std::unique_ptr<GameServer> game;
};

TEST_F(AccountServicesTest, ForgottenPasswordAndHotlineAnswerWithATextBeforeAnyLogin) {
    auto c = connect();
    // A known and an unknown name get the same answer: the server tells nobody which accounts exist.
    EXPECT_EQ(serviceAnswer(*c, 4, "alice"), GameServer::forgotPasswordText());
    EXPECT_EQ(serviceAnswer(*c, 4, "nobody"), GameServer::forgotPasswordText());
    EXPECT_EQ(serviceAnswer(*c, 5, ""), GameServer::hotlineText());
    // The password is left as it was.
    EXPECT_EQ(loginAnswer(*c, "alice", "PassWord1"), 3);
}

TEST_F(AccountServicesTest, PasswordChangeNeedsTheOldPasswordAndThenOnlyTheNewOneOpens) {
    auto c = connect();
    ASSERT_EQ(loginAnswer(*c, "alice", "PassWord1"), 3);
    auto change = [&](const std::string& oldPass, const std::string& newPass) {
        c->send(81, [&](codec::DataOutputStream& o) {
            o.writeUTF(oldPass);
            o.writeUTF(newPass);
        });
        codec::DataInputStream in(c->waitFor(45).payload);
        return in.readUTF();
    };
    EXPECT_EQ(change("wrong", "NewPass2"), "Mật khẩu cũ không đúng.");
    EXPECT_EQ(change("PassWord1", "x"), "Mật khẩu phải dài từ 4 đến 64 ký tự.");
    EXPECT_EQ(change("PassWord1", "NewPass2"), GameServer::passwordChangedText());

    auto later = connect();
    EXPECT_EQ(loginAnswer(*later, "alice", "PassWord1"), 4);
    EXPECT_EQ(loginAnswer(*later, "alice", "NewPass2"), 3);
}

TEST_F(AccountServicesTest, APasswordChangeBeforeLoginIsIgnored) {
    auto c = connect();
    c->send(81, [&](codec::DataOutputStream& o) {
        o.writeUTF("PassWord1");
        o.writeUTF("Hijacked9");
    });
    EXPECT_EQ(loginAnswer(*c, "alice", "PassWord1"), 3);
}

}  // namespace
