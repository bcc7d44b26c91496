#include "vipfx/VipFx.h"

#include "codec/DataInputStream.h"

std::optional<std::vector<uint8_t>> VipFx::index;

void VipFx::readIndex(codec::DataInputStream& in) {
    std::vector<uint8_t> bytes(in.available());
    in.readFully(bytes);
    index = std::move(bytes);
}

void VipFx::reset() {
    index.reset();
}
