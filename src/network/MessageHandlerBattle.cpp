#include "network/BattleMessages.h"
#include "network/Message.h"
#include "network/MessageHandler.h"

// Battle and shot messages (BattleMessages); false for a code of another family.
bool MessageHandler::onBattleMessage(Message& message) {
    return BattleMessages::handle(message);
}
