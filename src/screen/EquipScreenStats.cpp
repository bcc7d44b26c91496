// The equipment screen's numbers: the five attribute values it shows and the rarity tier of a piece
// by its name.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Equipment/Equip.h"
#include "Equipment/EquipGlass.h"
#include "Equipment/PlayerEquip.h"
#include "codec/Utf.h"
#include "coreLG/TerrainMidlet.h"
#include "model/CRes.h"
#include "model/PlayerInfo.h"
#include "screen/EquipScreen.h"

namespace {

constexpr int64_t LONG_MAX_ = std::numeric_limits<int64_t>::max();
// At and above this a value shows as the largest 64-bit one (a double this large has no exact
// 64-bit counterpart below it that matters).
constexpr double SATURATE_AT = 9.2e18;

int64_t truncated(double v) {
    return v >= SATURATE_AT ? LONG_MAX_ : static_cast<int64_t>(v);
}

// The material stones are named by their grade.
const std::string STONE = "Đá cường hóa";

}  // namespace

void EquipScreen::getBaseAttribute() {
    PlayerInfo* info = TerrainMidlet::myInfo.get();
    const int32_t gun = ownGun();
    if (!info || gun < 0) return;
    std::shared_ptr<Equip> vip;
    if (TerrainMidlet::isVip[static_cast<size_t>(gun)]) {
        CRes::out("DANG VIP");
        vip = vipPiece();
    }
    std::array<double, SLOTS> A{}, B{};
    auto add = [&](const Equip& piece) {
        for (size_t i = 0; i < SLOTS; ++i) {
            A[i] += static_cast<double>(piece.inv_ability[i]);
            B[i] += static_cast<double>(piece.inv_percen[i]);
        }
    };
    if (info->myEquip)
        for (const auto& piece : info->myEquip->equips)
            if (piece) add(*piece);
    if (vip) add(*vip);
    std::array<double, SLOTS> P{};
    for (size_t i = 0; i < SLOTS; ++i)
        P[i] = info->abilityBig ? static_cast<double>((*info->abilityBig)[i]) : info->ability[i];
    const auto glass = PlayerEquip::getEquipGlass(static_cast<int8_t>(gun));
    const double M = glass ? glass->maxDamage : 0;

    std::array<double, SLOTS> D{};
    D[0] = (B[0] * (P[0] + 1000)) / 100 + ((P[0] * 10 + 1000) + A[0] * 10);
    D[1] = A[1] + (P[1] + (M * (B[1] + 100)) / 100);
    for (size_t k = 2; k < SLOTS; ++k) D[k] = ((A[k] + P[k]) * 10 * (B[k] + 100)) / 100;
    const double mult = static_cast<double>(std::max<int64_t>(1, info->vstatMult));
    for (size_t i = 0; i < SLOTS; ++i) atts[i] = truncated(std::max(0.0, std::floor(D[i])) * mult);

    // The server's display values: right after opening the panel shows them exactly, and every
    // piece put on afterwards moves them by the computed difference.
    if (!info->dispStats) return;
    if (info->dispBaseSeq != info->dispSeq && !equipPending()) {
        info->dispBase = atts;
        info->dispBaseSeq = info->dispSeq;
    }
    if (info->dispBaseSeq != info->dispSeq) return;
    for (size_t i = 0; i < SLOTS; ++i) {
        const double v = static_cast<double>((*info->dispStats)[i]) +
                         (static_cast<double>(atts[i]) - static_cast<double>(info->dispBase[i]));
        atts[i] = v >= SATURATE_AT ? LONG_MAX_ : v <= 0 ? 0 : static_cast<int64_t>(v);
    }
}

int32_t EquipScreen::trailingNumber(const std::string& text) {
    size_t digits = 0;
    while (digits < text.size() && text[text.size() - 1 - digits] >= '0' &&
           text[text.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 4) return -1;
    return std::stoi(text.substr(text.size() - digits));
}

bool EquipScreen::hasWord(const std::string& text, const std::string& word) {
    if (word.empty()) return false;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        const bool before = at == 0 || text[at - 1] == ' ';
        const bool after = end == text.size() || text[end] == ' ';
        if (before && after) return true;
    }
    return false;
}

int32_t EquipScreen::rarity(const Equip* e) {
    if (!e || e->name.empty()) return 0;
    // Trimmed of the control characters and spaces at both ends.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const auto begin = std::find_if_not(e->name.begin(), e->name.end(), blank);
    const auto end = std::find_if_not(e->name.rbegin(), e->name.rend(), blank).base();
    if (begin >= end) return 0;
    const std::string r(begin, end);
    const std::string s = codec::lowerCase(r);
    const int32_t n = trailingNumber(r);
    if (e->isMaterial) return n >= 0 && r.rfind(STONE, 0) == 0 ? std::min(5, (n + 1) / 2) : 0;
    if (s.find("hoàng kim") != std::string::npos) return 5;
    if (s.find("kim cương") != std::string::npos) return 4;
    if (s.find("bạch kim") != std::string::npos) return 3;
    if (hasWord(s, "vàng")) return 2;
    if (hasWord(s, "bạc")) return 1;
    if (n < 10) return 0;
    // "+N": the last '+' stands just before the number.
    const size_t digits = std::to_string(n).size();
    return r.size() > digits && r.rfind('+') == r.size() - digits - 1 ? 6 : 0;
}
