#pragma once
// A local game server for tests: on free ports, without its server list, quiet, its log dropped.

#include <memory>
#include <string>
#include <utility>

#include "GameServer.h"
#include "ServerConfig.h"

namespace testing_client {

// Starts a game server with `config`'s other settings; `observe`, when given, sees every frame a
// client sends (set before the server starts).
inline std::unique_ptr<localserver::GameServer> startQuietServer(localserver::ServerConfig config = {},
                                                                 localserver::LocalServer::Observer observe = {}) {
    config.port = 0;
    config.httpPort = -1;
    config.quiet = true;
    auto game = std::make_unique<localserver::GameServer>(config);
    game->server().setLogSink([](const std::string&) {});
    if (observe) game->server().setObserver(std::move(observe));
    game->start();
    return game;
}

}  // namespace testing_client
