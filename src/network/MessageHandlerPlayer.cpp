#include "network/Message.h"
#include "network/MessageHandler.h"

// Own player data, equipment and bulk data messages: none is handled yet, so every code of the family is left
// to the dispatcher, which ignores it unread.
bool MessageHandler::onPlayerMessage(Message&) {
    return false;
}
