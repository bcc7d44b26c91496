// vk2server: the loopback game server for local play and tests. Runs until SIGINT or SIGTERM.

#include <pthread.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "GameServer.h"
#include "PasswordHash.h"

int main(int argc, char** argv) {
    localserver::ServerConfig config;
    try {
        config = localserver::ServerConfig::fromArgs({argv + 1, argv + argc},
                                                     localserver::ServerConfig::fromEnvironment());
    } catch (const std::invalid_argument& e) {
        std::cerr << "vk2server: " << e.what() << "\n" << localserver::ServerConfig::usage();
        return 2;
    }
    if (config.help) {
        std::cout << localserver::ServerConfig::usage();
        return 0;
    }

    // Block the stop signals in every thread; main waits for them below, so they end the server
    // cleanly instead of killing it mid-write.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (config.lightHashes) localserver::PasswordHash::setCost(localserver::PasswordHash::Cost::Minimum);
    std::unique_ptr<localserver::GameServer> game;
    try {
        game = std::make_unique<localserver::GameServer>(config);
        game->addSampleAccounts();
        game->start();
    } catch (const std::exception& e) {
        std::cerr << "vk2server: " << e.what() << "\n";
        return 1;
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    game->server().log(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
    game->stop();
    return 0;
}
