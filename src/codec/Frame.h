#pragma once
// One frame of the game protocol as it comes off the wire, unscrambled: the signed command byte
// and the payload bytes. `bulk` tells that it travelled as a bulk frame (4-byte length, payload
// not scrambled). Plain data, shared by the client's session and the local server.

#include <cstdint>
#include <vector>

namespace codec {

struct Frame {
    int8_t command = 0;
    std::vector<uint8_t> payload;
    bool bulk = false;
};

}  // namespace codec
