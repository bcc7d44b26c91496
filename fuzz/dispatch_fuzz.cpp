// libFuzzer target: any run of server messages (any command code, any payload) through the
// message dispatcher and its handlers. Links vk2game; the test folder's replay is header-only.

#include <cstddef>
#include <cstdint>

#include "../tests/network/DispatchReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nettest::replayDispatch(data, size);
    return 0;
}
