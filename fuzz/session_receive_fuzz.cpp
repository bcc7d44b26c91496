// libFuzzer target: arbitrary server bytes through the client's receive path (frame reader, key
// answer, unscrambling, bulk frames, the bounded queue and dispatch). Links vk2game; the test
// folder's fakes are header-only.

#include <cstddef>
#include <cstdint>

#include "../tests/network/ReceivePath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nettest::replayReceive(data, size);
    return 0;
}
