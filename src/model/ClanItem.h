#pragma once
// An item of the clan shop: id, name, prices, expiry and the clan level it needs. Owned by the shop
// list (std::shared_ptr); render thread.

#include <cstdint>
#include <string>

class ClanItem {
public:
    int8_t id = 0;
    std::string name;
    int32_t xu = 0;
    int32_t luong = 0;
    // Expiry value as sent.
    int8_t expDate = 0;
    int8_t levelRequire = 0;
};
