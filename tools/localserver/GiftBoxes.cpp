#include "GiftBoxes.h"

#include <random>
#include <utility>

#include "ItemShop.h"
#include "PayloadWriter.h"
#include "WorldRules.h"

namespace localserver {

namespace {

using K = GiftBoxes::Kind;
// Coins and experience, the stones of the bag and two battle items: what a battle's boxes hold.
constexpr GiftBoxes::Prize kPrizes[GiftBoxes::kBoxes] = {
    {K::Xu, 0, 500},     {K::Material, 1, 2}, {K::Xu, 0, 1000}, {K::Material, 2, 1},
    {K::Material, 3, 1}, {K::Xu, 0, 200},     {K::Exp, 0, 50},  {K::Item, 2, 1},
    {K::Material, 1, 5}, {K::Exp, 0, 100},    {K::Xu, 0, 300},  {K::Item, 5, 2},
};

constexpr int8_t kStart = -1;
constexpr int8_t kOne = 0;
constexpr int8_t kAll = -2;

}  // namespace

std::span<const GiftBoxes::Prize> GiftBoxes::prizes() {
    return kPrizes;
}

std::array<GiftBoxes::Prize, GiftBoxes::kBoxes> GiftBoxes::layout(uint32_t seed) {
    // A Fisher-Yates shuffle on the generator's own numbers, so that a round laid out once is laid
    // out the same by every build (the standard shuffle's steps are the library's choice).
    std::array<Prize, kBoxes> boxes{};
    std::copy(std::begin(kPrizes), std::end(kPrizes), boxes.begin());
    std::mt19937 random(seed);
    for (size_t i = boxes.size() - 1; i > 0; --i) std::swap(boxes[i], boxes[random() % (i + 1)]);
    return boxes;
}

int8_t GiftBoxes::wireType(const Prize& p) {
    return static_cast<int8_t>(p.kind);
}

std::string GiftBoxes::info(const Prize& p) {
    const std::string n = std::to_string(p.n);
    switch (p.kind) {
        case Kind::Xu:
            return n + " xu";
        case Kind::Exp:
            return n + " XP";
        case Kind::Material: {
            const WorldRules::Good* g = WorldRules::good(p.id);
            return n + " " + (g ? g->name : "?");
        }
        case Kind::Item:
            return n + " " + ItemShop::nameOf(p.id);
    }
    return n;
}

GiftBoxes::Bytes GiftBoxes::started() {
    return PayloadWriter().byte(kStart).byte(kSeconds).text("Chọn một hộp quà để nhận thưởng.").bytes();
}

GiftBoxes::Bytes GiftBoxes::opened(int box, const Prize& p) {
    return PayloadWriter().byte(kOne).byte(box).byte(wireType(p)).byte(p.id).text(info(p)).bytes();
}

GiftBoxes::Bytes GiftBoxes::revealed(uint32_t seed, uint16_t opened) {
    PayloadWriter w;
    w.byte(kAll);
    const auto boxes = layout(seed);
    for (int box = 0; box < kBoxes; ++box) {
        // A box the player opened keeps what it showed him.
        if (opened >> box & 1) {
            w.byte(-1);
            continue;
        }
        const Prize& p = boxes[size_t(box)];
        w.byte(wireType(p)).byte(p.id).text(info(p));
    }
    return w.bytes();
}

}  // namespace localserver
