#include "VipArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ArtKit.h"
#include "Raster.h"
#include "model/VipPackFormat.h"

namespace assetgen {

namespace {

using kit::kPi;
using kit::shade;

// One element of a pack: its frames (all of one size) and the pivot, in atlas pixels from a
// frame's top-left corner.
struct Element {
    std::string name;
    std::vector<Raster> frames;
    double px = 0, py = 0;
    double fps = 8;
};

// The elements laid out in rows on an atlas 256 pixels wide, and the "el" member of the description.
struct Atlas {
    Raster image;
    std::string json;
};

Atlas packAtlas(const std::vector<Element>& elements) {
    constexpr int kWidth = 256;
    struct Place {
        int x, y;
    };
    std::vector<std::vector<Place>> places;
    int x = 0, y = 0, rowH = 0;
    for (const Element& e : elements) {
        auto& ps = places.emplace_back();
        for (const Raster& f : e.frames) {
            if (x + f.width() > kWidth) {
                x = 0;
                y += rowH + 1;
                rowH = 0;
            }
            ps.push_back({x, y});
            x += f.width() + 1;
            rowH = std::max(rowH, f.height());
        }
    }
    Atlas a{Raster(kWidth, y + rowH), "{"};
    if (int64_t(a.image.width()) * a.image.height() > (int64_t{1} << 20))
        throw std::runtime_error("VIP atlas too large");
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (i) a.json += ",";
        a.json += "\"" + e.name + "\":{\"fps\":" + std::to_string(int(e.fps)) + ",\"f\":[";
        for (size_t k = 0; k < e.frames.size(); ++k) {
            const Raster& f = e.frames[k];
            const Place p = places[i][k];
            a.image.draw(f, p.x, p.y);
            if (k) a.json += ",";
            char frame[96];
            std::snprintf(frame, sizeof frame, "[%d,%d,%d,%d,%.1f,%.1f]", p.x, p.y, f.width(), f.height(),
                          e.px, e.py);
            a.json += frame;
        }
        a.json += "]}";
    }
    a.json += "}";
    return a;
}

Argb withAlpha(double a) {
    return kit::alpha(0xFFFFFF, uint32_t(std::clamp(a, 0.0, 1.0) * 255 + 0.5));
}

// ---- Base sprites: white shapes, tinted by the game ----

Raster softDot(int size) {
    Raster r(size, size);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c) / (size / 2.0);
            if (d < 1) r.set(x, y, withAlpha(std::pow(1 - d, 1.5)));
        }
    return r;
}

Raster lineSprite() {
    Raster r(16, 4);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 4; ++y) {
            const double edge = std::min({x + 1, 16 - x, 4}) / 4.0;
            r.set(x, y, withAlpha((y == 0 || y == 3 ? 0.45 : 1.0) * std::min(1.0, edge * 1.5)));
        }
    return r;
}

Raster barSprite() {
    Raster r(8, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 8; ++x) {
            const double side = (x == 0 || x == 7) ? 0.5 : 1.0;
            r.set(x, y, withAlpha(side * (0.15 + 0.85 * y / 31.0)));
        }
    return r;
}

Raster ringSprite() {
    Raster r(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double d = std::hypot(x - 15.5, y - 15.5);
            const double v = 1 - std::abs(d - 13) / 2.5;
            if (v > 0) r.set(x, y, withAlpha(v));
        }
    return r;
}

Raster cloud(int size, const std::vector<std::array<double, 3>>& blobs) {
    Raster r(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double a = 0;
            for (const auto& b : blobs) {
                const double d = std::hypot(x - b[0], y - b[1]) / b[2];
                if (d < 1) a = std::max(a, 0.85 * (1 - d * d));
            }
            if (a > 0) r.set(x, y, withAlpha(a));
        }
    return r;
}

Raster shardSprite() {
    Raster r(8, 16);
    r.fillPolygon({{4, 0}, {7, 7}, {4, 15}, {0, 7}}, withAlpha(0.8));
    r.line(4, 1, 4, 14, withAlpha(1.0));
    return r;
}

Raster starSprite() {
    Raster r(16, 16);
    r.fillPolygon({{8, 0}, {10, 6}, {15, 8}, {10, 10}, {8, 15}, {6, 10}, {0, 8}, {6, 6}}, withAlpha(1.0));
    r.fillDisc(8, 8, 2, withAlpha(1.0));
    return r;
}

Raster emberSprite() {
    Raster r(8, 12);
    r.fillPolygon({{4, 0}, {7, 7}, {6, 10}, {4, 11}, {2, 10}, {1, 7}}, withAlpha(0.75));
    r.fillEllipse(4, 8, 1, 2, withAlpha(1.0));
    return r;
}

Raster pawSprite() {
    Raster r(12, 12);
    r.fillEllipse(6, 8, 3, 3, withAlpha(1.0));
    for (auto [x, y] : {std::pair{2, 4}, {5, 2}, {8, 2}, {10, 4}}) r.fillDisc(x, y, 1, withAlpha(1.0));
    return r;
}

Raster thunderSprite() {
    Raster r(16, 32);
    r.fillPolygon({{10, 0}, {3, 15}, {8, 15}, {4, 31}, {13, 12}, {8, 12}, {13, 0}}, withAlpha(1.0));
    return r;
}

Raster heartSprite() {
    Raster r(12, 12);
    r.fillDisc(3, 4, 3, withAlpha(1.0));
    r.fillDisc(8, 4, 3, withAlpha(1.0));
    r.fillPolygon({{0, 5}, {11, 5}, {6, 11}, {5, 11}}, withAlpha(1.0));
    return r;
}

Raster flakeSprite() {
    Raster r(12, 12);
    for (int a = 0; a < 3; ++a) {
        const double t = a * kPi / 3;
        const int dx = int(std::lround(5 * std::cos(t))), dy = int(std::lround(5 * std::sin(t)));
        r.line(6 - dx, 6 - dy, 6 + dx, 6 + dy, withAlpha(1.0));
    }
    return r;
}

std::vector<uint8_t> basePack() {
    const auto centred = [](std::string name, Raster r) {
        const double px = r.width() / 2.0, py = r.height() / 2.0;
        return Element{std::move(name), {std::move(r)}, px, py};
    };
    std::vector<Element> els = {
        centred("dot", softDot(16)),
        // A line is drawn from a point towards a direction: its pivot is its start.
        Element{"line", {lineSprite()}, 0, 2},
        Element{"bar", {barSprite()}, 4, 32},
        centred("ring", ringSprite()),
        centred("smoke", cloud(24, {{9, 13, 8}, {15, 10, 8}, {14, 16, 7}})),
        centred("puff", cloud(16, {{6, 9, 5}, {10, 7, 5}})),
        centred("shard", shardSprite()),
        centred("star", starSprite()),
        centred("ember", emberSprite()),
        centred("paw", pawSprite()),
        centred("thunder", thunderSprite()),
        centred("heart", heartSprite()),
        centred("flake", flakeSprite()),
    };
    const Atlas a = packAtlas(els);
    const std::string json =
        "{\"A\":3,\"el\":" + a.json + ",\"p\":{\"hgt\":[25,25,25,27,25,26,25,27,26,25]}}";
    return vk2vip::writePack(json, a.image.encodePng());
}

// ---- Set 1: feathered wings ----

// The raster turned left for right.
Raster mirrored(const Raster& r) {
    Raster m(r.width(), r.height());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) m.set(r.width() - 1 - x, y, r.at(x, y));
    return m;
}

// A wing seen from the side, reaching left and up from its root (the shoulder) at the right edge.
// `lift` turns the whole wing (degrees, up positive) to animate the flap. The pack holds it
// mirrored: an avatar facing left (unmirrored) has its back to the right.
Raster wingFrame(double lift) {
    constexpr int W = 64, H = 56;
    Raster r(W, H);
    const double rx = 58, ry = 30;
    const double arm = (lift + 12) * kPi / 180;
    const auto along = [&](double t, double angle) {
        return std::pair{rx - t * std::cos(angle), ry - t * std::sin(angle)};
    };
    // Primaries at the arm's end, secondaries along it: each feather a long leaf, the outer ones
    // the longest and most nearly in line with the arm.
    constexpr int kFeathers = 8;
    for (int i = kFeathers - 1; i >= 0; --i) {
        const auto [bx, by] = along(30 - i * 3.6, arm);
        const double dir = arm - (12 + i * 13) * kPi / 180;
        const double len = 30 - i * 2.4;
        const double nx = std::sin(dir) * 3, ny = -std::cos(dir) * 3;
        const double tx = bx - len * std::cos(dir), ty = by - len * std::sin(dir);
        const double mx = bx - len * 0.7 * std::cos(dir), my = by - len * 0.7 * std::sin(dir);
        const Argb fill = (i % 2) ? opaque(0xD6EEFF) : opaque(0xF4FBFF);
        r.fillPolygon({{int(std::lround(bx + nx)), int(std::lround(by + ny))},
                       {int(std::lround(mx + nx)), int(std::lround(my + ny))},
                       {int(std::lround(tx)), int(std::lround(ty))},
                       {int(std::lround(mx - nx)), int(std::lround(my - ny))},
                       {int(std::lround(bx - nx)), int(std::lround(by - ny))}},
                      fill);
        r.line(int(std::lround(bx)), int(std::lround(by)), int(std::lround(mx)), int(std::lround(my)),
               opaque(0xA9D4F5));
    }
    // The coverts over the feathers' roots: a thick rounded arm.
    const auto [ex, ey] = along(31, arm);
    r.line(int(rx), int(ry), int(std::lround(ex)), int(std::lround(ey)), opaque(0xFFFFFF), 7);
    r.fillDisc(int(rx) - 2, int(ry), 5, opaque(0xFFFFFF));
    r.line(int(rx), int(ry) - 3, int(std::lround(ex)), int(std::lround(ey)) - 3, opaque(0xE6F4FF), 2);
    r.outline(opaque(0x2F5D8C));
    return r;
}

// A magic circle under the feet in three colours (outer ring, inner ring, runes); the runes turn
// from frame to frame.
Raster circleFrame(int k, uint32_t outer = 0x9FEAFF, uint32_t inner = 0x6FD0FF, uint32_t rune = 0xE8FBFF) {
    Raster r(64, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot((x - 31.5) / 30.0, (y - 11.5) / 10.0);
            if (std::abs(d - 0.92) < 0.07)
                r.set(x, y, kit::alpha(outer, 230));
            else if (std::abs(d - 0.62) < 0.07)
                r.set(x, y, kit::alpha(inner, 170));
        }
    // Runes between the rings, turning from frame to frame.
    for (int i = 0; i < 8; ++i) {
        const double t = (i + k * 0.5) * kPi / 4;
        const int x = int(std::lround(31.5 + 23 * std::cos(t))),
                  y = int(std::lround(11.5 + 7.7 * std::sin(t)));
        r.fillRect(x - 1, y - 1, 2, 2, opaque(rune));
    }
    return r;
}

// A little winged light that keeps the avatar company: a glowing body with a halo and two small
// wings, flapping over three frames.
Raster petFrame(int k) {
    Raster r(24, 24);
    const int lift = k == 0 ? -4 : k == 1 ? 0 : 3;
    for (int side : {-1, 1}) {
        const int root = 12 + side * 3;
        r.fillPolygon(
            {{root, 13}, {root + side * 9, 8 + lift}, {root + side * 10, 12 + lift}, {root + side * 4, 16}},
            opaque(0xE8F6FF));
        r.line(root, 14, root + side * 8, 10 + lift, opaque(0xA9D4F5));
    }
    r.fillDisc(12, 14, 4, opaque(0xFFF6C8));
    r.fillDisc(11, 13, 2, opaque(0xFFFFFF));
    r.fillRect(9, 5, 7, 1, opaque(0xFFD860));  // halo
    r.fillRect(8, 6, 1, 1, opaque(0xFFD860));
    r.fillRect(16, 6, 1, 1, opaque(0xFFD860));
    r.outline(opaque(0x2F5D8C));
    return r;
}

std::vector<uint8_t> wingsPack() {
    std::vector<Element> els = {
        Element{"wing",
                {mirrored(wingFrame(28)), mirrored(wingFrame(12)), mirrored(wingFrame(-6)),
                 mirrored(wingFrame(12))},
                5,
                30,
                8},
        Element{"pet", {petFrame(0), petFrame(1), petFrame(2), petFrame(1)}, 12, 12, 6},
        Element{"circle", {circleFrame(0), circleFrame(1)}, 32, 12, 4},
    };
    const Atlas a = packAtlas(els);
    const std::string json =
        "{\"A\":3,\"el\":" + a.json +
        ",\"p\":{\"aura\":\"66CCFF\",\"pill\":\"8FDFFF\",\"orb\":[\"FFFFFF\",\"AEE8FF\",\"66CCFF\"],"
        "\"orbK\":\"star\",\"orbN\":5,"
        "\"rise\":{\"k\":\"ember\",\"c\":[\"BFF1FF\",\"7FD8FF\",\"FFFFFF\"],\"n\":12,\"h\":30,\"w\":14},"
        "\"wing\":{\"ox\":2,\"oy\":0.62,\"amp\":10,\"freq\":1.2,\"far\":0.85,\"scale\":1.45,\"tint\":"
        "\"8CA0B4\"},"
        "\"pet\":{\"ox\":-15,\"oy\":-4,\"bob\":1.8,\"freq\":0.9},"
        "\"battle\":{\"glow\":\"66CCFF\",\"core\":\"FFFFFF\",\"ring\":\"AEE8FF\","
        "\"rib\":[\"FFFFFF\",\"BFF1FF\",\"66CCFF\",\"2A6AA0\"],\"tc\":[\"BFF1FF\",\"66CCFF\"],\"spark\":["
        "\"FFFFFF\",\"9FEAFF\"],\"trail\":\"ember\","
        "\"boom\":\"fire\",\"foot\":\"paw\"}}}";
    return vk2vip::writePack(json, a.image.encodePng());
}

// ---- Set 2: the knight ----

// Sprites are drawn at three atlas pixels per game unit, at the size they show on a 24-unit avatar:
// the helm covers the whole head, the breastplate the torso. Facing left (unmirrored) the back is to
// the right: the cape sweeps right, the sword hangs on the right.

constexpr uint32_t kSteel = 0xC4CFDA, kSteelDark = 0x7E8A98, kSteelLight = 0xF0F4F8, kEdge = 0x1E2530;
constexpr uint32_t kGold = 0xE8B830, kGoldDark = 0xA87818;

Raster helmSprite() {
    Raster r(42, 42);
    r.fillEllipse(21, 18, 17, 17, opaque(kSteel));                             // dome
    r.fillRect(4, 18, 35, 20, opaque(kSteel));                                 // sides
    r.fillRect(8, 36, 27, 5, opaque(kSteelDark));                              // neck guard
    r.fillRect(20, 2, 3, 34, opaque(kGold));                                   // crest ridge
    r.fillRect(4, 16, 35, 3, opaque(kGold));                                   // brow band
    r.fillRect(7, 22, 29, 4, opaque(kEdge));                                   // visor slit
    for (int x = 12; x <= 30; x += 4) r.fillRect(x, 30, 2, 2, opaque(kEdge));  // breaths
    r.line(8, 8, 15, 4, opaque(kSteelLight), 3);                               // shine
    r.fillRect(6, 27, 2, 8, opaque(kSteelLight));
    r.outline(opaque(kEdge));
    return r;
}

Raster armorSprite() {
    Raster r(42, 36);
    r.fillEllipse(6, 7, 6, 6, opaque(kSteelDark));  // pauldrons
    r.fillEllipse(35, 7, 6, 6, opaque(kSteelDark));
    r.fillPolygon({{5, 3}, {36, 3}, {34, 26}, {21, 35}, {7, 26}}, opaque(kSteel));
    r.line(5, 3, 36, 3, opaque(kGold), 3);
    r.line(7, 26, 21, 34, opaque(kGold), 2);
    r.line(34, 26, 21, 34, opaque(kGold), 2);
    r.fillRect(20, 6, 3, 24, opaque(kGoldDark));
    r.fillRect(14, 12, 15, 3, opaque(kGoldDark));
    r.fillDisc(21, 13, 4, opaque(kGold));  // emblem
    r.fillDisc(21, 13, 1, opaque(0xD03030));
    r.line(9, 7, 11, 20, opaque(kSteelLight), 2);
    r.outline(opaque(kEdge));
    return r;
}

// The cape hangs from the neck (top left) and sweeps back and down, its hem waving over the frames;
// its pivot lies a third of the way down, at the body anchor of the chest.
Raster capeFrame(int k) {
    Raster r(48, 48);
    std::vector<std::pair<int, int>> pts = {{3, 1}, {16, 1}};
    for (int i = 0; i <= 6; ++i) {
        const int x = 44 - i * 6;
        pts.push_back({x, 44 - i / 2 + int(std::lround(2.2 * std::sin(i * 1.1 + k * 2.1)))});
    }
    pts.push_back({2, 40});
    r.fillPolygon(pts, opaque(0xB42828));
    r.line(10, 4, 22, 40, opaque(0x8E1C1C), 2);
    r.line(14, 3, 36, 40, opaque(0x8E1C1C), 2);
    r.line(6, 4, 8, 38, opaque(0xD84848));
    r.fillRect(2, 0, 16, 4, opaque(kGold));
    r.outline(opaque(0x3A0E0E));
    return r;
}

Raster swordSprite() {
    Raster r(16, 56);
    r.fillPolygon({{8, 0}, {11, 4}, {11, 38}, {5, 38}, {5, 4}}, opaque(0xDCE4EC));
    r.line(8, 3, 8, 37, opaque(0xFFFFFF));
    r.fillRect(0, 39, 16, 4, opaque(kGold));    // guard
    r.fillRect(6, 43, 4, 9, opaque(0x6B4423));  // grip
    r.fillDisc(8, 53, 2, opaque(kGold));        // pommel
    r.outline(opaque(kEdge));
    return r;
}

// The plume on top of the helm, swaying.
Raster plumeFrame(int k) {
    Raster r(20, 26);
    const int sway = k - 1;
    r.fillPolygon(
        {{9, 25}, {12, 25}, {14 + 2 * sway, 10}, {13 + 3 * sway, 1}, {7 + 3 * sway, 3}, {6 + sway, 12}},
        opaque(0xD03030));
    r.line(10, 24, 10 + 3 * sway, 4, opaque(0xFF7A5A), 2);
    r.fillRect(7, 22, 7, 4, opaque(kGold));
    r.outline(opaque(0x3A0E0E));
    return r;
}

// The costume image: per animation frame a golden gun pointing left (the unmirrored facing), 24 x 10.
Raster costumeImage() {
    Raster r(6 * 24, 10);
    for (int f = 0; f < 6; ++f) {
        const int x = f * 24, bob = f % 2;
        r.fillRect(x + 1, 2 + bob, 15, 4, opaque(kGold));     // barrel
        r.fillRect(x + 0, 1 + bob, 3, 6, opaque(kGoldDark));  // muzzle
        r.fillRect(x + 14, 1 + bob, 9, 6, opaque(kGold));     // body
        r.fillRect(x + 16, 6 + bob, 3, 3, opaque(0x6B4423));  // grip
        r.fillRect(x + 4, 3 + bob, 10, 1, opaque(0xFFF0A0));  // shine
        r.frameRect(x + 0, 1 + bob, 23, 6, opaque(0x5A3A08));
    }
    return r;
}

constexpr int kCw[10] = {24, 24, 24, 30, 24, 24, 29, 32, 24, 24};
constexpr int kCh[10] = {24, 24, 24, 32, 24, 24, 24, 32, 24, 24};
constexpr int kHeadTop[10] = {25, 25, 25, 27, 25, 26, 25, 27, 26, 25};

std::string knightJson(const std::string& elements, const char* glow, const char* ribbon) {
    // Pose rows: helm x, y, rotation, scale; body x, y, scale; weapon x, y, rotation, scale. The
    // helm sits on the class's head (its bottom 14 units under the head top), the breastplate on the
    // torso; the larger classes wear them larger. Walking frames (odd) bob a unit.
    std::string pose = "[";
    for (int c = 0; c < 10; ++c) {
        pose += c ? ",[" : "[";
        const bool big = kCh[c] > 24;
        const double scale = big ? 1.2 : 1.0;
        for (int f = 0; f < 6; ++f) {
            const int bob = f % 2;
            char row[160];
            std::snprintf(row, sizeof row, "%s[0,%d,0,%.2f,0,%d,%.2f,9,%d,-25,1.1]", f ? "," : "",
                          -(kHeadTop[c] - 14) - bob, scale, (big ? -10 : -8) - bob, scale, -11 - bob);
            pose += row;
        }
        pose += "]";
    }
    pose += "]";
    // Costume rows: the golden gun at hand height in front of the body; the empty rows of the other
    // parts hide the outfit's own hat, armour, glasses and wings under the knight's.
    std::string cos = "[";
    for (int c = 0; c < 10; ++c) {
        cos += c ? ",[[" : "[[";
        for (int f = 0; f < 6; ++f) {
            char entry[64];
            std::snprintf(entry, sizeof entry, "%s[%d,0,24,10,%d,%d]", f ? "," : "", f * 24, kCw[c] / 2 - 35,
                          kCh[c] - 52);
            cos += entry;
        }
        cos += "],[],[],[],[]]";
    }
    cos += "]";
    return "{\"A\":3,\"el\":" + elements + ",\"cos\":" + cos +
           ",\"p\":{\"aura\":\"FFD36B\",\"pose\":" + pose +
           ",\"head\":{\"oy\":1,\"worn\":true},"
           "\"rise\":{\"k\":\"star\",\"c\":[\"FFE9A8\",\"FFD36B\"],\"n\":6,\"h\":28,\"w\":12},"
           "\"battle\":{\"glow\":\"" +
           glow +
           "\",\"core\":\"FFF6D8\",\"ring\":\"FF5A3C\","
           "\"rib\":" +
           ribbon +
           ",\"tc\":[\"FFD36B\",\"FFFFFF\"],\"spark\":[\"FFE9A8\",\"FF8A3C\"],"
           "\"trail\":\"shard\",\"boom\":\"thunder\",\"foot\":\"dot\",\"smoke\":true}}}";
}

std::vector<uint8_t> knightPack(bool alt) {
    std::vector<Element> els = {
        Element{"helm", {helmSprite()}, 21, 41},
        Element{"armor", {armorSprite()}, 21, 18},
        Element{"cape", {capeFrame(0), capeFrame(1), capeFrame(2)}, 9, 20, 6},
        Element{"weapon", {swordSprite()}, 8, 46},
        Element{"head", {plumeFrame(0), plumeFrame(1), plumeFrame(2), plumeFrame(1)}, 10, 25, 5},
    };
    const Atlas a = packAtlas(els);
    const std::string json =
        alt ? knightJson(a.json, "7FE07F", "[\"3CB371\",\"A8F0C0\",\"1E7A46\",\"FFFFFF\"]")
            : knightJson(a.json, "FFC24A", "[\"D03030\",\"FFD36B\",\"8E1C1C\",\"FFFFFF\"]");
    return vk2vip::writePack(json, a.image.encodePng(), costumeImage().encodePng());
}

// ---- Sets 3 to 7: one explosion style each ----

// A set that shows a magic circle and an aura on the avatar and, in battle, the given colours and
// explosion style. Colours are RRGGBB texts; `rib` is the ribbon from core to rim.
struct BoomStyle {
    const char* boom;
    uint32_t outer, inner, rune;
    const char* aura;
    const char* glow;
    const char* core;
    const char* ring;
    const char* rib;
    const char* tc;
    const char* spark;
    const char* trail;
    const char* foot;
    bool smoke;
};

const BoomStyle kBoomStyles[] = {
    {"ice", 0xBFF1FF, 0x8FE3FF, 0xFFFFFF, "8FE3FF", "8FE3FF", "FFFFFF", "DFF6FF",
     R"(["FFFFFF","BFF1FF","5FC8F0","2A7FC0"])", R"(["DFF6FF","8FE3FF"])", R"(["FFFFFF","AEE8FF"])", "flake",
     "flake", false},
    {"dark", 0x8A4CD8, 0x5A2AA0, 0xE0C8FF, "7A3CC8", "7A3CC8", "E0C8FF", "3A1A66",
     R"(["E0C8FF","A070F0","5A2AA0","240C40"])", R"(["A070F0","5A2AA0"])", R"(["C8A0FF","7A3CC8"])", "ember",
     "dot", true},
    {"tech", 0x3CFFB4, 0x00C8FF, 0xFFFFFF, "3CFFB4", "3CFFB4", "FFFFFF", "00C8FF",
     R"(["FFFFFF","9CFFE0","2CD4A0","0A6A70"])", R"(["9CFFE0","00C8FF"])", R"(["FFFFFF","3CFFB4","00C8FF"])",
     "shard", "dot", false},
    {"cosmic", 0xC070FF, 0x6A8CFF, 0xFFE6FF, "C070FF", "C070FF", "FFE6FF", "6A8CFF",
     R"(["FFFFFF","FFB0F0","B070FF","3A2A9A"])", R"(["FFB0F0","8CA8FF"])", R"(["FFFFFF","FFB0F0","8CA8FF"])",
     "star", "star", false},
    {"holy", 0xFFE08A, 0xFFF4C0, 0xFFFFFF, "FFE08A", "FFE08A", "FFFFFF", "FFF4C0",
     R"(["FFFFFF","FFF4C0","FFD36B","C89A30"])", R"(["FFF4C0","FFE08A"])", R"(["FFFFFF","FFF4C0"])", "heart",
     "heart", false},
};

std::vector<uint8_t> boomPack(const BoomStyle& b) {
    std::vector<Element> els = {
        Element{"circle",
                {circleFrame(0, b.outer, b.inner, b.rune), circleFrame(1, b.outer, b.inner, b.rune)},
                32,
                12,
                4},
    };
    const Atlas a = packAtlas(els);
    const std::string json =
        "{\"A\":3,\"el\":" + a.json + ",\"p\":{\"aura\":\"" + b.aura + "\",\"battle\":{\"glow\":\"" + b.glow +
        "\",\"core\":\"" + b.core + "\",\"ring\":\"" + b.ring + "\",\"rib\":" + b.rib + ",\"tc\":" + b.tc +
        ",\"spark\":" + b.spark + ",\"trail\":\"" + b.trail + "\",\"boom\":\"" + b.boom + "\",\"foot\":\"" +
        b.foot + "\",\"smoke\":" + (b.smoke ? "true" : "false") + "}}}";
    return vk2vip::writePack(json, a.image.encodePng());
}

// ---- Icons ----

std::vector<uint8_t> iconStrip() {
    Raster r(16, 48);
    // 0: a VIP gem.
    r.fillPolygon({{8, 2}, {14, 7}, {8, 14}, {2, 7}}, opaque(0xB05CE0));
    r.fillPolygon({{8, 2}, {11, 7}, {8, 7}}, opaque(0xE6B8FF));
    // 1: a small white wing.
    r.fillPolygon({{13, 22}, {2, 18}, {4, 23}, {2, 26}, {6, 28}, {10, 29}}, opaque(0xF4FBFF));
    r.line(12, 22, 4, 19, opaque(0xA9D4F5));
    r.line(11, 25, 5, 25, opaque(0xA9D4F5));
    // 2: a knight's helm with its plume.
    r.fillPolygon({{8, 33}, {10, 33}, {12, 36}, {8, 37}}, opaque(0xD03030));
    r.fillEllipse(8, 41, 5, 5, opaque(0xB8C4D0));
    r.fillRect(3, 41, 11, 5, opaque(0xB8C4D0));
    r.fillRect(4, 41, 8, 1, opaque(0x1E232B));
    r.outline(opaque(0x2D3440));
    return r.encodePng();
}

}  // namespace

VipPacks vipPacks() {
    VipPacks p{basePack(), iconStrip(), wingsPack(), knightPack(false), knightPack(true), {}};
    for (const BoomStyle& b : kBoomStyles) p.booms.push_back(boomPack(b));
    return p;
}

}  // namespace assetgen
