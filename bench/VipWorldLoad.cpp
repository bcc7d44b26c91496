/*
 * Supplies the VIP effect benchmarks with generated packs, an outfit that selects one of them and
 * a full particle pool. The pack bytes go to the atlas loader, whose callbacks store the results
 * in VipFx's shared state, so a caller steps frames until both are there before it measures. The
 * pool is topped up before each painted frame.
 */
#include "VipWorldLoad.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Equipment/Equip.h"
#include "Equipment/PlayerEquip.h"
#include "vipfx/VipFx.h"

namespace vipbench {

namespace {

std::vector<uint8_t> generated(const std::string& name) {
#ifdef VK2_DEFAULT_RES_DIR
    const std::filesystem::path res = VK2_DEFAULT_RES_DIR;
#else
    const std::filesystem::path res = "res";
#endif
    std::ifstream in(res / "server" / "vip" / name, std::ios::binary);
    // A file that can't be opened gives an empty vector, not an exception.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void loadPacks() {
    VipFx::loadAtlas(generated("base.vpk"),
                     [](std::shared_ptr<VipFx::Atlas> a) { VipFx::base = std::move(a); });
    VipFx::loadAtlas(generated("set" + std::to_string(kSet) + ".vpk"), [](std::shared_ptr<VipFx::Atlas> a) {
        VipFx::has[kSet] = true;
        VipFx::packs[kSet] = std::move(a);
    });
}

bool loaded() {
    return VipFx::base && VipFx::packs[kSet];
}

std::shared_ptr<PlayerEquip> outfit() {
    auto o = std::make_shared<PlayerEquip>(PlayerEquip::Triples{});
    for (auto& e : o->equips) e = std::make_shared<Equip>();
    o->equips[4]->id = int16_t(VipFx::MARKER + kSet);
    return o;
}

void fillPool(float x, float y, float w, float h) {
    static const char* const kSprites[] = {"shard", "star", "thunder"};
    VipFx::halo = 0xFFC24A;
    // The pool's count ends the loop, not i, so a full pool gains nothing.
    for (int i = 0; VipFx::np < VipFx::MAXP; ++i) {
        const int kind = 1 + i % 13;
        // With i = 30 and w = 360, 1110 % 1000 = 110 puts px at x + 39.6.
        const float px = x + float((i * 37) % 1000) / 1000 * w, py = y + float((i * 53) % 1000) / 1000 * h;
        VipFx::add(kind, px, py, float(i % 9) - 4, float(i % 7) - 3, 1, 2 + float(i % 3), 0xFFD36B, 0,
                   kind == VipFx::K_BOLT ? 24 : 8, float(i % 360), float(i % 5), kSprites[i % 3]);
        // Ages spread over the lifetime: some die each frame and are replaced, as in a battle.
        VipFx::age[size_t(VipFx::np - 1)] = float(i % 97) / 100;
    }
}

}  // namespace vipbench
