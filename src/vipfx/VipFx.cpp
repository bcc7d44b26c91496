#include "vipfx/VipFx.h"

#include "codec/DataInputStream.h"
#include "item/Bullet.h"

#include <utility>

std::optional<std::vector<uint8_t>> VipFx::index;
std::map<int16_t, std::vector<uint8_t>> VipFx::packs;

void VipFx::readIndex(codec::DataInputStream& in) {
    std::vector<uint8_t> bytes(in.available());
    in.readFully(bytes);
    index = std::move(bytes);
}

void VipFx::onPack(int16_t id, std::vector<uint8_t> bytes) {
    packs[id] = std::move(bytes);
}

void VipFx::shooter(Bullet& b) {
    if (b.vipSet == -2) b.vipSet = -1;
}

void VipFx::bulletStep(Bullet& b) {
    shooter(b);
}

void VipFx::bulletUnder(mGraphics&, Bullet& b) {
    shooter(b);
}

void VipFx::bulletOver(mGraphics&, Bullet& b) {
    shooter(b);
}

void VipFx::bulletBoom(Bullet& b) {
    shooter(b);
}

void VipFx::reset() {
    index.reset();
    packs.clear();
}

void VipFx::step(CPlayer&, int32_t, int32_t, bool) {}

void VipFx::paintBack(mGraphics&, const PlayerEquip&, int32_t, int32_t, int32_t, int32_t) {}

void VipFx::paintFront(mGraphics&, const PlayerEquip&, int32_t, int32_t, int32_t, int32_t) {}

bool VipFx::part(mGraphics&, const PlayerEquip&, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return false;
}

bool VipFx::drawIcon(mGraphics&, int32_t, int32_t, int32_t) {
    return false;
}
