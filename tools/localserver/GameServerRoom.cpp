// The owner's room settings that answer only with a refusal: the board password (18), the board
// name (54) and the player count (56).

#include "GameServer.h"
#include "network/Message.h"

namespace localserver {

void GameServer::installRoom() {
    lobbyHandler(
        18, [this](int clientId, Message& m) { return lobby_.setPassword(clientId, m.reader()->readUTF()); });
    lobbyHandler(54, [this](int clientId, Message& m) {
        return lobby_.setBoardName(clientId, m.reader()->readUTF());
    });
    lobbyHandler(56, [this](int clientId, Message& m) {
        return lobby_.setMaxPlayer(clientId, m.reader()->readByte());
    });
}

}  // namespace localserver
