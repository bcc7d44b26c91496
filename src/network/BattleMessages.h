#pragma once
// The battle family of server messages: configuration tables, the battle start and training, moves
// and position fixes, turns and wind, item use, hit points, results and rewards, status effects,
// time bombs, the aim preview and the auto-fight settings, and the shot (22, 84) with its paths.
// handle() reads one message and acts on the battle objects; it returns false for a command that
// is not of this family. A bad slot, seat or count throws (the dispatcher's guard logs it and ends
// the message). Render thread.

#include <cstdint>

class Message;
namespace codec {
class DataInputStream;
}

class BattleMessages {
public:
    // "VZU1" as one big-endian int: the tag of the optional 64-bit blocks of 20 and 51.
    static constexpr int32_t HP64_MAGIC = 0x565A5531;
    // Set by the battle start; the first next turn clears it and closes the open dialog.
    static bool nextTurnFlag;

    static bool handle(int8_t command, codec::DataInputStream& in);
    static bool handle(Message& message);

    static void reset() { nextTurnFlag = false; }
};
