#pragma once
// The battle family of server messages: configuration tables, the battle start and training, moves
// and position fixes, turns and wind, item use, hit points, results and rewards, status effects,
// time bombs, the aim preview and the auto-fight settings, and the shot (22, 84) with its paths.
// handle() reads one message and acts on the battle objects; it returns false for a command that
// is not of this family. The battle start sets MessageHandler::nextTurnFlag and the 64-bit blocks
// carry MessageHandler::HP64_MAGIC. A bad slot, seat or count throws (the dispatcher's guard logs it and ends
// the message). Render thread.

#include <cstdint>

class Message;
namespace codec {
class DataInputStream;
}

class BattleMessages {
public:
    static bool handle(int8_t command, codec::DataInputStream& in);
    static bool handle(Message& message);
};
