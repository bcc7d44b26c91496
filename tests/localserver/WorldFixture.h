#pragma once
// A fixture for the tests of a player's world on the local server: a server keeping its accounts in
// a temporary folder, on a fixed clock, with one registered and logged-in player; a restart that
// keeps the folder; and request and answer bytes written field by field as the protocol gives them
// (Wire), so that the tests do not share the server's writer. Steps run in order: each sends its
// request and expects its answers, exactly or through a check, then looks at the account.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameServer.h"
#include "PlayerWorld.h"
#include "codec/DataInputStream.h"
#include "support/QuietServer.h"
#include "support/ScriptedClient.h"

namespace testing_client {

// Big-endian fields as the protocol writes them; texts as a 16-bit byte count and the UTF-8 bytes
// (which modified UTF-8 equals for every text these tests use).
struct Wire {
    std::vector<uint8_t> bytes;
    Wire& b(int32_t v) {
        bytes.push_back(uint8_t(v));
        return *this;
    }
    Wire& z(bool v) { return b(v ? 1 : 0); }
    Wire& s(int32_t v) { return b(v >> 8).b(v); }
    Wire& i(int32_t v) { return s(v >> 16).s(v); }
    Wire& l(int64_t v) { return i(int32_t(v >> 32)).i(int32_t(v)); }
    Wire& u(const std::string& text) {
        s(int32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// One expected answer: its command and either its exact bytes or a check that reads it all.
struct Answer {
    int8_t command;
    std::vector<uint8_t> bytes;
    std::function<void(codec::DataInputStream&)> check = {};
};

inline Answer exact(int8_t command, const Wire& w) {
    return {command, w.bytes};
}
inline Answer checked(int8_t command, std::function<void(codec::DataInputStream&)> check) {
    return {command, {}, std::move(check)};
}
// The server message (45) with this text.
inline Answer says(const std::string& text) {
    return exact(45, Wire().u(text));
}

// The key of the n-th piece an account was given (the starter outfits take the first fifteen).
constexpr int32_t key(int32_t n) {
    return localserver::PlayerWorld::kFirstKey - 1 + n;
}

// The money (105): xu, then lượng.
inline Answer money(int32_t xu, int32_t luong) {
    return exact(105, Wire().i(xu).i(luong));
}
// The bag (101): n pieces, then the worn keys.
inline Answer bag(size_t pieces) {
    return checked(101, [pieces](codec::DataInputStream& in) {
        const size_t n = in.readUnsignedByte();
        EXPECT_EQ(n, pieces);
        for (size_t i = 0; i < n; ++i) {
            in.skipBytes(4 + 1 + 1 + 2);
            in.readUTF();
            in.skipBytes(in.readByte() + 4);
        }
        in.skipBytes(5 * 4);
    });
}
// The materials (125): each id with its count, in order.
inline Answer materials(std::vector<std::pair<int, int32_t>> expected) {
    return checked(125, [expected](codec::DataInputStream& in) {
        EXPECT_EQ(in.readByte(), 0);
        ASSERT_EQ(in.readByte(), int(expected.size()));
        for (const auto& [id, n] : expected) {
            EXPECT_EQ(in.readByte(), id);
            EXPECT_EQ(in.readInt(), n);
            in.readUTF();
            in.readUTF();
        }
    });
}
// The materials (125), whatever they hold.
inline Answer anyMaterials() {
    return checked(125, [](codec::DataInputStream& in) { in.skipBytes(in.available()); });
}

struct Step {
    const char* what;
    int8_t request;
    Wire payload;
    std::vector<Answer> answers;
    std::function<void(const localserver::Account&)> after = {};
};

class WorldFixture : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1'800'000'000;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("vk2-world-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        start();
        id = client->registerAndLogIn(kName);
        client->waitFor(-7);  // the last of what a login shows
    }
    void TearDown() override {
        client.reset();
        game.reset();
        std::filesystem::remove_all(dir);
    }

    // A server on free ports over the folder, its clock at `now`, and a client connected to it.
    void start() {
        localserver::ServerConfig config;
        config.httpPort = 0;
        config.quiet = true;
        config.dataDir = dir.string();
        game = makeTestServer(config);
        game->setClock([this] { return now; });
        game->start();
        client = std::make_unique<ScriptedClient>(game->server().port());
    }
    // Stops the server and starts a new one over the same folder; the player logs in again and
    // the login answer (3) is returned.
    codec::Frame restart() {
        client.reset();
        game.reset();
        start();
        client->sendLogin(kName, std::string("pw-") + kName);
        const codec::Frame login = client->waitFor(3);
        client->waitFor(-7);
        return login;
    }

    localserver::Account account() { return *game->accounts().find(id); }

    void run(const Step& step) {
        SCOPED_TRACE(step.what);
        client->send(step.request, [&](codec::DataOutputStream& o) {
            for (uint8_t b : step.payload.bytes) o.writeByte(int8_t(b));
        });
        for (const Answer& a : step.answers) {
            const auto f = client->next();
            ASSERT_TRUE(f) << "no answer " << int(a.command);
            ASSERT_EQ(f->command, a.command);
            if (a.check) {
                codec::DataInputStream in(f->payload);
                a.check(in);
                EXPECT_EQ(in.available(), 0);
            } else {
                EXPECT_EQ(f->payload, a.bytes);
            }
        }
        if (step.after) step.after(account());
    }
    void run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            run(s);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    static constexpr const char* kName = "Vorq";
    std::filesystem::path dir;
    int64_t now = kNow;
    std::unique_ptr<localserver::GameServer> game;
    std::unique_ptr<ScriptedClient> client;
    int32_t id = 0;
};

}  // namespace testing_client
