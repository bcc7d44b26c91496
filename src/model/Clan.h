#pragma once
// A clan as the server describes it. Only what the icon cache needs so far (the id and the icon);
// the server records fill in the rest of the record. Shared (std::shared_ptr) by the lists that
// show clans and the icon cache. Render thread only.

#include <cstdint>
#include <memory>

class mImage;

class Clan {
public:
    int16_t id = 0;
    // The clan's icon; absent until it has arrived.
    std::shared_ptr<mImage> icon;
};
