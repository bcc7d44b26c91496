#include "AbilityArt.h"

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::framed;
using kit::shade;

const Argb kWhite = opaque(0xFFFFFF);

// Health: a red heart with a highlight.
void heart(Raster& f) {
    const uint32_t red = 0xE0303A;
    f.fillDisc(5, 6, 3, opaque(red));
    f.fillDisc(10, 6, 3, opaque(red));
    f.fillPolygon({{2, 7}, {13, 7}, {8, 13}, {7, 13}}, opaque(red));
    f.fillRect(4, 4, 2, 2, shade(red, 1.6));
}

// Strength: an orange sword raised to the upper right, with a dark guard and grip.
void sword(Raster& f) {
    f.line(5, 10, 12, 3, opaque(0xF08A24), 3);
    f.line(6, 9, 12, 3, opaque(0xFFD08A));
    f.line(3, 8, 7, 12, opaque(0x5A3A1A), 2);
    f.line(2, 13, 4, 11, opaque(0x5A3A1A), 2);
}

// Defence: a blue shield with a white cross band.
void shield(Raster& f) {
    const uint32_t blue = 0x2F6FD8;
    f.fillPolygon({{3, 2}, {12, 2}, {12, 8}, {8, 13}, {7, 13}, {3, 8}}, opaque(blue));
    f.fillRect(7, 3, 2, 9, kWhite);
    f.fillRect(4, 6, 8, 2, kWhite);
}

// Luck: a green four-leaf clover on its stem.
void clover(Raster& f) {
    const Argb leaf = opaque(0x2EA84A);
    f.fillDisc(5, 5, 2, leaf);
    f.fillDisc(10, 5, 2, leaf);
    f.fillDisc(5, 10, 2, leaf);
    f.fillDisc(10, 10, 2, leaf);
    f.fillRect(7, 7, 2, 2, shade(0x2EA84A, 1.5));
    f.line(9, 9, 12, 14, opaque(0x1C6E30));
}

// Team: two purple figures side by side, the one in front lighter.
void team(Raster& f) {
    const uint32_t purple = 0x8A4AD0;
    f.fillDisc(5, 4, 2, shade(purple, 0.8));
    f.fillRoundRect(2, 7, 7, 7, 2, shade(purple, 0.8));
    f.fillDisc(10, 5, 2, opaque(purple));
    f.fillRoundRect(7, 8, 7, 7, 2, opaque(purple));
}

void abilityIcon(Raster& f, int k, int) {
    switch (k) {
        case 0:
            heart(f);
            break;
        case 1:
            sword(f);
            break;
        case 2:
            shield(f);
            break;
        case 3:
            clover(f);
            break;
        default:
            team(f);
            break;
    }
}

// 4 × 7: an orange triangle pointing left, dark enough to stand out on the light panel.
void stepArrow(Raster& f, int, int) {
    f.fillPolygon({{3, 0}, {3, 6}, {0, 3}}, opaque(0xE8641E));
    f.line(0, 3, 3, 0, opaque(0x8A2A08));
    f.line(0, 3, 3, 6, opaque(0x8A2A08));
}

}  // namespace

std::vector<Asset> abilityAssets() {
    std::vector<Asset> a;
    a.push_back(framed("", "item/ability.png", 16, 16, 5, 0x1A1A2A, abilityIcon));
    a.push_back(framed("", "map/arrow1.png", 4, 7, 1, 0, stepArrow));
    return a;
}

}  // namespace assetgen
