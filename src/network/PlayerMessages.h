#pragma once
// The player-data family of server messages: the bulk data that completes a login (data packs,
// big equipment images, VIP effect packs, icons, clan icons), the local player's own data (money,
// level, experience, abilities, aura, characters, VIP outfit) and the owned equipment (inventory,
// saved outfit, purchases, updates, materials, 64-bit stat tables). handle() reads one message and
// returns false for a command of another family; a bad id, slot or length throws (the dispatcher
// logs it and ends the message). Render thread.

#include <cstdint>

class IGameLogicHandler;
class Message;
namespace codec {
class DataInputStream;
}

class PlayerMessages {
public:
    // `callbacks` receives the game-logic callbacks the messages make.
    static bool handle(int8_t command, codec::DataInputStream& in, IGameLogicHandler& callbacks);
    static bool handle(Message& message, IGameLogicHandler& callbacks);
};
