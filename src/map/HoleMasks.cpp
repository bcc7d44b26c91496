/*
 * Turns a bullet type into a hole kind and keeps one mask per kind, as raw pixels and as
 * horizontal runs of rim or cut pixels. set builds the runs once, so code that cuts terrain can
 * walk spans instead of testing each mask pixel. Until set has run for a kind, forBullet returns
 * null for its bullets.
 */
#include "map/HoleMasks.h"

#include <stdexcept>
#include <string>

namespace {

// Hole kind by bullet type 0..57.
constexpr std::array<int8_t, 58> kHoleKind = {
    3, 1, 0, 9, 0, 0, 6, 7, 0, 5,  // 0..9
    4, 2, 6, 0, 0, 7, 0, 2, 2, 2,  // 10..19
    0, 2, 7, 0, 3, 8, 0, 1, 0, 0,  // 20..29
    0, 7, 3, 0, 0, 0, 0, 7, 0, 0,  // 30..39
    0, 0, 7, 7, 2, 7, 0, 8, 3, 0,  // 40..49
    0, 0, 3, 0, 0, 0, 0, 7,        // 50..57
};

const HoleMask kNone{};

}  // namespace

// Bullet type 25, for example, gives kind 8, whose picture is h14x12.png. The result is a valid
// index into masks_, which the lookups below rely on.
int32_t HoleMasks::getHoleType(int32_t bulletType) {
    if (bulletType < 0 || bulletType >= int32_t(kHoleKind.size())) return HOLE_Proton;
    return kHoleKind[size_t(bulletType)];
}

const char* HoleMasks::fileName(int32_t kind) {
    static constexpr const char* kFiles[COUNT] = {"h32x26.png",   "smallhole.png", "smallhole.png", "h36x30.png",
                                                  "rocket.png",   "rangehole.png", "hrangcua.png",  "hgrenade.png",
                                                  "h14x12.png",   "h55x50.png"};
    if (kind < 0 || kind >= COUNT) return "";
    return kFiles[kind];
}

// Both checks throw before masks_ is touched, so a rejected picture leaves the earlier mask in
// place. Surplus pixels are trimmed.
void HoleMasks::set(int32_t kind, int32_t width, int32_t height, std::vector<int32_t> pixels) {
    if (kind < 0 || kind >= COUNT) throw std::invalid_argument("hole mask kind " + std::to_string(kind));
    if (width < 0 || height < 0 || pixels.size() < size_t(width) * size_t(height))
        throw std::invalid_argument("hole mask " + std::to_string(kind) + ": " + std::to_string(pixels.size()) +
                                    " pixels for " + std::to_string(width) + " x " + std::to_string(height));
    pixels.resize(size_t(width) * size_t(height));
    HoleMask m{width, height, std::move(pixels), {}, {}};
    m.rowStart.reserve(size_t(height) + 1);
    for (int32_t r = 0; r < height; ++r) {
        // The runs of row r lie from rowStart[r] up to, but not including, rowStart[r + 1]; a row
        // without runs has two equal values.
        m.rowStart.push_back(uint32_t(m.runs.size()));
        const int32_t* row = m.pixels.data() + size_t(r) * size_t(width);
        for (int32_t c = 0; c < width;) {
            const uint32_t v = uint32_t(row[c]);
            const bool rim = v == RIM, cut = v == CUT || v == CUT_FAINT;
            int32_t end = c + 1;
            while (end < width) {
                const uint32_t n = uint32_t(row[end]);
                // A run ends where the pixel class changes. CUT and CUT_FAINT count as one class,
                // so the row CUT, CUT_FAINT, RIM, other gives a cut run at 0 of length 2 and a rim
                // run at 2 of length 1; the last pixel is skipped.
                if (rim ? n != RIM : cut ? (n != CUT && n != CUT_FAINT) : (n == RIM || n == CUT || n == CUT_FAINT))
                    break;
                ++end;
            }
            if (rim || cut) m.runs.push_back(HoleMask::Run{c, end - c, rim});
            c = end;
        }
    }
    // Closing entry, so the last row has an end too.
    m.rowStart.push_back(uint32_t(m.runs.size()));
    masks_[size_t(kind)] = std::move(m);
}

const HoleMask& HoleMasks::operator[](int32_t kind) const {
    if (kind < 0 || kind >= COUNT) return kNone;
    return masks_[size_t(kind)];
}

// The pointer refers into masks_, so a later set or clear changes the mask behind it.
const HoleMask* HoleMasks::forBullet(int32_t bulletType) const {
    const HoleMask& m = masks_[size_t(getHoleType(bulletType))];
    return m.empty() ? nullptr : &m;
}

int32_t HoleMasks::getHoleW(int32_t bulletType) const {
    return masks_[size_t(getHoleType(bulletType))].width;
}

int32_t HoleMasks::getHoleH(int32_t bulletType) const {
    return masks_[size_t(getHoleType(bulletType))].height;
}

void HoleMasks::clear() {
    for (auto& m : masks_) m = HoleMask{};
}
