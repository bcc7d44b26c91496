#include "Equipment/Equip.h"

#include "codec/Java.h"
#include "coreLG/TerrainMidlet.h"
#include "model/PlayerInfo.h"

namespace {

int64_t ownAttribute(int i) {
    const auto& me = TerrainMidlet::myInfo;
    return me ? me->attribute[size_t(i)] : 0;
}

}  // namespace

void Equip::setInvAtribute() {
    for (int i = 0; i < 5; ++i) {
        const int64_t pct =
            java::div<int64_t>(java::mul<int64_t>(inv_percen[size_t(i)], ownAttribute(i)), 100);
        inv_attAddPoint[size_t(i)] = java::i2s(java::add<int64_t>(inv_ability[size_t(i)], pct));
    }
}

void Equip::getInvAtribute(const std::array<int8_t, 10>& data) {
    for (int a = 0; a < 5; ++a) {
        const int32_t value = data[size_t(2 * a)];
        const int32_t percent = data[size_t(2 * a + 1)];
        inv_ability[size_t(a)] = value;
        inv_percen[size_t(a)] = percent;
        const int32_t own = java::l2i(ownAttribute(a));
        inv_attAddPoint[size_t(a)] =
            java::i2s(java::add<int32_t>(value, java::div<int32_t>(java::mul<int32_t>(percent, own), 100)));
    }
}

void Equip::getShopAtribute(const std::array<int8_t, 10>& data) {
    for (int a = 0; a < 5; ++a) {
        shop_ability[size_t(a)] = data[size_t(2 * a)];
        shop_percen[size_t(a)] = data[size_t(2 * a + 1)];
    }
}

void Equip::drawIcon(mGraphics&, int32_t, int32_t, bool) const {}
