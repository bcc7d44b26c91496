#pragma once
// The game's answer to connection events and parsed server results. This first version covers
// the connection events and the full game reset they lead to: connected shows the wait box (the
// session closes it again at once), a failed connection shows the connection-failed dialog whose
// OK resets the game, a lost one resets at once. Singleton (gI()); render thread.

#include "network/IGameLogicHandler.h"

class GameLogicHandler : public IGameLogicHandler {
public:
    static GameLogicHandler* gI();

    void onConnectOK() override;
    void onConnectFail() override;
    void onDisconnect() override;
    void onGetImage(int16_t clanId, std::shared_ptr<Image> img) override;

    // The full reset after a failed or lost connection: the session closes (reason 1534), the
    // screens are rebuilt and the server list is shown.
    void onResetGame();

    static void reset();
};
