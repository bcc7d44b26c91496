// Feeds arbitrary bytes to the VIP index reader as the rest of an equipment pack: it must read what
// it can and stop at the first fault, never crash, hang, read out of bounds or allocate more than
// the bytes it was given; the sets it announces lie in 0..999.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codec/DataInputStream.h"
#include "vipfx/VipFx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VipFx::reset();
    codec::DataInputStream in(std::vector<uint8_t>(data, data + size));
    // Without a running application the pack and icon work runs at once.
    VipFx::readIndex(in);
    if (VipFx::icons.size() > size) std::abort();
    return 0;
}
