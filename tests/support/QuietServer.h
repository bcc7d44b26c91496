#pragma once
// The local game server as the tests start it: in this process, on free ports, its log dropped (a
// test that reads the log sets its own sink before the start). Its web side (the server list and
// the top-up page) is off unless the config's httpPort is 0, which puts it on a free port too.

#include <memory>
#include <string>
#include <utility>

#include "GameServer.h"
#include "ServerConfig.h"

namespace testing_client {

// A game server with `config`'s other settings, not started yet: the test may set its clock, its
// log sink or its observer first.
inline std::unique_ptr<localserver::GameServer> makeTestServer(localserver::ServerConfig config = {}) {
    config.port = 0;
    if (config.httpPort != 0) config.httpPort = -1;
    auto game = std::make_unique<localserver::GameServer>(config);
    game->server().setLogSink([](const std::string&) {});
    return game;
}

// Starts a quiet game server (no per-request log lines) with `config`'s other settings; `observe`,
// when given, sees every frame a client sends (set before the server starts).
inline std::unique_ptr<localserver::GameServer> startQuietServer(
    localserver::ServerConfig config = {}, localserver::LocalServer::Observer observe = {}) {
    config.quiet = true;
    auto game = makeTestServer(config);
    if (observe) game->server().setObserver(std::move(observe));
    game->start();
    return game;
}

}  // namespace testing_client
