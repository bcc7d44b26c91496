#include "network/Message.h"
#include "network/MessageHandler.h"

// Battle and shot messages: none is handled yet, so every code of the family is left to
// the dispatcher, which ignores it unread.
bool MessageHandler::onBattleMessage(Message&) {
    return false;
}
