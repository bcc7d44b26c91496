#pragma once
// The shop family of server messages: the equipment, misc and clan shops, battle item stock and
// purchases, top-up options, clans and their members and funds, friends, player search and
// information, rankings, missions, rental extension, crafting formulas, the lucky gift boxes and
// the lucky wheel. handle() reads one message, fills the records and hands them to their screens
// or to the game-logic callbacks; it returns false for a command of another family. A bad count
// or box throws (the dispatcher logs it and ends the message). Render thread.

#include <cstdint>

class IGameLogicHandler;
class Message;
namespace codec {
class DataInputStream;
}

class ShopMessages {
public:
    // `callbacks` receives the game-logic callbacks the messages make.
    static bool handle(int8_t command, codec::DataInputStream& in, IGameLogicHandler& callbacks);
    static bool handle(Message& message, IGameLogicHandler& callbacks);
    // The top-up options in the layout of that client build (240 and later: a single web row).
    static void onMoneyInfo(codec::DataInputStream& in, int32_t versionByte, IGameLogicHandler& callbacks);
};
