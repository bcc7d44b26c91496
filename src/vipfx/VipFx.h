#pragma once
// The VIP cosmetic effects. Stand-in: only the index reader the equipment pack calls; the VIP
// effects subsystem completes the class later. Render thread.

namespace codec {
class DataInputStream;
}

class VipFx {
public:
    // Reads the VIP effect index that follows the bullet images of an equipment pack (nothing yet:
    // the rest of the pack is left unread).
    static void readIndex(codec::DataInputStream& in);
};
