#pragma once
// One board of an area's board list, as the lobby messages describe it. Owned by the board list
// (std::shared_ptr); render thread.

#include <cstdint>
#include <string>

class BoardInfo {
public:
    int8_t boardID = 0;
    // Players present.
    int8_t nPlayer = 0;
    // The board has a password.
    bool isPass = false;
    // Stake.
    int32_t money = 0;
    // A battle is running.
    bool isPlaying = false;
    std::string name;
    int8_t maxPlayer = 0;
    // Game mode.
    int8_t mode = 0;
};
