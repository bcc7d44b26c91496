#include "BattleRecording.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "GameServer.h"
#include "codec/DataInputStream.h"
#include "support/ScriptedClient.h"

namespace vk2bench {

namespace {

using testing_client::ScriptedClient;

std::unique_ptr<ScriptedClient> enter(localserver::GameServer& game, const std::string& name) {
    auto c = std::make_unique<ScriptedClient>(game.server().port());
    c->registerAndLogIn(name);
    c->joinBoard(2, 5);
    return c;
}

// Reads one player's frames until a turn begins (returns its slot) or the result comes (-1); each
// frame is appended to `log` when given. A shot is played to its end at once: `c` and `watcher`
// (the other player, read after c) report it, and the server then moves on.
int untilTurn(ScriptedClient& c, std::vector<codec::Frame>* log, ScriptedClient* watcher) {
    while (auto f = c.next()) {
        if (log) log->push_back(*f);
        if (f->command == 22 && watcher)
            for (ScriptedClient* p : {&c, watcher}) p->send(79, [](codec::DataOutputStream& o) { o.writeByte(0); });
        if (f->command == 24) return codec::DataInputStream(f->payload).readByte();
        if (f->command == 50) return -1;
    }
    throw std::runtime_error("the recorded battle stalled");
}

std::vector<codec::Frame> record() {
    localserver::ServerConfig config;
    config.port = 0;
    config.httpPort = -1;
    config.quiet = true;
    config.botDelayMs = 0;
    localserver::GameServer game(config);
    game.server().setLogSink([](const std::string&) {});
    game.start();

    auto a = enter(game, "Vorq");
    auto b = enter(game, "Lina");
    a->send(9, [](codec::DataOutputStream& o) { o.writeUTF("bot"); });
    b->waitFor(12);
    b->send(16, [](codec::DataOutputStream& o) { o.writeBoolean(true); });
    while (codec::DataInputStream(a->waitFor(16).payload).readInt() >= 900000) {
    }
    a->send(20);

    std::vector<codec::Frame> log;
    log.push_back(a->waitFor(20));
    b->waitFor(20);
    codec::DataInputStream start(log.back().payload);
    start.skipBytes(4);
    const int16_t ax = start.readShort(), ay = start.readShort();

    for (int turn = 0; turn < 60; ++turn) {
        const int slot = untilTurn(*a, &log, b.get());
        if (untilTurn(*b, nullptr, nullptr) < 0 || slot < 0) break;
        // A fires every turn, at angles that sweep the field; B passes; the bot fires by itself.
        if (slot == 0)
            a->send(22, [&](codec::DataOutputStream& o) {
                o.writeByte(0);
                o.writeShort(ax);
                o.writeShort(ay);
                o.writeShort(static_cast<int16_t>(30 + turn * 7 % 120));
                o.writeByte(static_cast<int8_t>(10 + turn * 3 % 20));
                o.writeByte(1);
            });
        else if (slot == 1)
            b->send(49);
    }
    // The rewards, up to the next map that takes the players back to the room.
    for (auto f = a->next(); f && f->command != 75; f = a->next()) log.push_back(*f);
    return log;
}

}  // namespace

const std::vector<codec::Frame>& recordedBattle() {
    static const std::vector<codec::Frame> frames = record();
    return frames;
}

}  // namespace vk2bench
