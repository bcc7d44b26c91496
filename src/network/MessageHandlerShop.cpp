#include "network/Message.h"
#include "network/MessageHandler.h"

// Shop, clan, friend, ranking and reward messages: none is handled yet, so every code of the family is left
// to the dispatcher, which ignores it unread.
bool MessageHandler::onShopMessage(Message&) {
    return false;
}
