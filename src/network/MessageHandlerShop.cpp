#include "network/Message.h"
#include "network/MessageHandler.h"
#include "network/ShopMessages.h"

// Shop, clan, friend, ranking and reward messages (ShopMessages); false for a code of another
// family.
bool MessageHandler::onShopMessage(Message& message) {
    return ShopMessages::handle(message, callbacks());
}
