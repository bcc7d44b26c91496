#pragma once
// The VIP cosmetic effects. It keeps the index reader the equipment pack calls, which leaves the
// index bytes unread, and draws nothing yet. Render thread.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace codec {
class DataInputStream;
}

class VipFx {
public:
    // Reads the VIP effect index that follows the bullet images of an equipment pack: here the
    // rest of the pack is taken as it stands.
    static void readIndex(codec::DataInputStream& in);
    // The index bytes of the last equipment pack that carried one.
    static std::optional<std::vector<uint8_t>> index;
    // A VIP effect pack arrived: kept by id until the effects are drawn from it.
    static void onPack(int16_t id, std::vector<uint8_t> bytes);
    static std::map<int16_t, std::vector<uint8_t>> packs;

    static void reset();
};
