#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/PlayerMessages.h"

// Own player data, equipment and bulk data messages (PlayerMessages); false for a code of another
// family.
bool MessageHandler::onPlayerMessage(Message& message) {
    return PlayerMessages::handle(message, callbacks());
}
