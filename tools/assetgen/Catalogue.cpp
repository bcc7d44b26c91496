#include "Catalogue.h"
#include "AbilityArt.h"

#include "BattleArt.h"
#include "BossArt.h"
#include "BulletArt.h"
#include "EffectArt.h"
#include "LobbyArt.h"
#include "RoomArt.h"
#include "LoginArt.h"
#include "MenuArt.h"
#include "RewardArt.h"
#include "SceneryArt.h"

#include <cmath>
#include <string>
#include <utility>

namespace assetgen {

namespace {

// The interface palette: the popup body and frame colours the toolkit itself fills with, so the
// images join the drawn parts without a seam.
constexpr uint32_t kPanel = 0xC5D6EE;
constexpr uint32_t kFrameBlue = 0x6288BB;
constexpr uint32_t kFrameEdge = 0x476287;
constexpr uint32_t kDark = 0x303030;
constexpr uint32_t kTabTop = 0x8FB0DD;

// --- Tabbed frame (the toolkit draws the body; these are its top row and bottom corners) -----

void tabLeft(Raster& r, int x, int y, int, int) {
    // 23 × 21: the frame's top-left corner from row 10, a blue header strip inside it.
    r.fillRoundRect(x, y + 10, 30, 20, 5, opaque(kDark));
    r.fillRoundRect(x + 1, y + 11, 29, 19, 4, opaque(kPanel));
    r.fillRect(x + 3, y + 13, 20, 6, opaque(kFrameBlue));
    r.fillRect(x + 3, y + 13, 20, 1, opaque(kTabTop));
}

void tabCell(Raster& r, int x, int y, int, int) {
    // 32 × 21: one tab, rounded at the top, open at the bottom into the body.
    r.fillRoundRect(x + 1, y + 2, 30, 24, 4, opaque(kDark));
    r.fillRoundRect(x + 2, y + 3, 28, 23, 3, opaque(kFrameBlue));
    r.fillRect(x + 4, y + 4, 24, 2, opaque(kTabTop));
    r.fillRect(x + 2, y + 19, 28, 2, opaque(kPanel));
    r.fillRect(x, y + 10, 1, 11, opaque(kDark));  // the frame's top edge line continues under the tab
}

void tabRight(Raster& r, int x, int y, int, int) {
    // 33 × 21: mirror of the left corner, one column wider.
    Raster left(30, 21);
    tabLeft(left, 0, 0, 0, 1);
    for (int j = 0; j < 21; ++j)
        for (int i = 0; i < 23; ++i) r.set(x + 32 - i, y + j, left.at(i, j));
    r.fillRect(x, y + 10, 10, 1, opaque(kDark));
    r.fillRect(x, y + 11, 10, 10, opaque(kPanel));
    r.fillRect(x, y + 13, 10, 6, opaque(kFrameBlue));
    r.fillRect(x, y + 13, 10, 1, opaque(kTabTop));
}

void tabBottom(Raster& r, int x, int y, bool mirrored) {
    // 23 × 10: a bottom corner of the frame.
    Raster c(23, 10);
    c.fillRoundRect(0, -10, 30, 20, 5, opaque(kDark));
    c.fillRoundRect(1, -10, 29, 19, 4, opaque(kPanel));
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 23; ++i) r.set(mirrored ? x + 22 - i : x + i, y + j, c.at(i, j));
}

// --- Popup corner, 14 × 14, drawn rotated for the other three corners ------------------------

void popupCorner(Raster& r, int x, int y, int, int) {
    Raster c(14, 14);
    c.fillRoundRect(0, 0, 28, 28, 6, opaque(kFrameEdge));
    c.fillRoundRect(1, 1, 26, 26, 5, opaque(kFrameBlue));
    c.fillRoundRect(5, 5, 18, 18, 2, opaque(kFrameEdge));
    c.fillRect(6, 6, 8, 8, opaque(kPanel));
    c.fillRect(2, 2, 3, 1, opaque(kTabTop));
    c.fillRect(2, 2, 1, 3, opaque(kTabTop));
    r.draw(c, x, y);
}

// --- Small icons ------------------------------------------------------------------------------

void cup(Raster& r, int x, int y, int, int) {
    // 16 × 16 gold trophy.
    const Argb gold = opaque(0xF2B705), light = opaque(0xFFE27A), edge = opaque(0x7A4A00);
    r.fillEllipse(x + 2, y + 5, 2, 3, edge);  // handles
    r.fillEllipse(x + 13, y + 5, 2, 3, edge);
    r.fillEllipse(x + 2, y + 5, 1, 2, kClear);
    r.fillEllipse(x + 13, y + 5, 1, 2, kClear);
    r.fillRoundRect(x + 3, y + 1, 10, 9, 3, edge);
    r.fillRoundRect(x + 4, y + 2, 8, 7, 2, gold);
    r.fillRect(x + 5, y + 3, 2, 4, light);
    r.fillRect(x + 7, y + 10, 2, 3, edge);
    r.fillRect(x + 4, y + 13, 8, 3, edge);
    r.fillRect(x + 5, y + 14, 6, 1, gold);
}

void cross(Raster& r, int x, int y, int, int) {
    // 14 × 14 red cross with a dark edge.
    Raster c(14, 14);
    c.line(3, 3, 10, 10, opaque(0xE53935), 3);
    c.line(10, 3, 3, 10, opaque(0xE53935), 3);
    c.outline(opaque(0x4A0E0E));
    r.draw(c, x, y);
}

void tick(Raster& r, int x, int y, int, int) {
    // 14 × 14 green tick with a dark edge.
    Raster c(14, 14);
    c.line(2, 7, 5, 10, opaque(0x43C443), 3);
    c.line(5, 10, 11, 3, opaque(0x43C443), 3);
    c.outline(opaque(0x0E3A0E));
    r.draw(c, x, y);
}

void roundButton(Raster& r, int x, int y, int size) {
    r.fillRoundRect(x, y, size, size, 6, opaque(0x10203A));
    r.fillRoundRect(x + 1, y + 1, size - 2, size - 2, 5, opaque(0x2289EF));
    r.fillRoundRect(x + 2, y + 2, size - 4, size / 2 - 2, 4, opaque(0x4FA6F5));
}

void menuIcon(Raster& r, int x, int y, int, int) {
    // 28 × 28 button with three bars.
    roundButton(r, x, y, 28);
    for (int k = 0; k < 3; ++k) {
        r.fillRect(x + 7, y + 8 + k * 5, 14, 3, opaque(0x10203A));
        r.fillRect(x + 7, y + 8 + k * 5, 14, 2, opaque(0xFFFFFF));
    }
}

void cameraIcon(Raster& r, int x, int y, int, int) {
    // 28 × 28 button with a camera.
    roundButton(r, x, y, 28);
    r.fillRoundRect(x + 5, y + 9, 18, 12, 2, opaque(0x10203A));
    r.fillRoundRect(x + 6, y + 10, 16, 10, 2, opaque(0xFFFFFF));
    r.fillRect(x + 10, y + 7, 6, 3, opaque(0x10203A));
    r.fillDisc(x + 14, y + 15, 4, opaque(0x10203A));
    r.fillDisc(x + 14, y + 15, 2, opaque(0x7AAFFF));
}

void brokenIcon(Raster& r, int x, int y, int, int) {
    // 16 × 16: stands in for a clan icon whose bytes did not decode.
    r.fillRoundRect(x, y, 16, 16, 3, opaque(0x5A5A5A));
    r.fillRoundRect(x + 1, y + 1, 14, 14, 2, opaque(0x9A9A9A));
    r.fillRect(x + 7, y + 3, 2, 7, opaque(0xC62828));
    r.fillRect(x + 7, y + 11, 2, 2, opaque(0xC62828));
}

void emptyIcon(Raster& r, int x, int y, int, int) {
    // 16 × 16 dotted frame: where an icon has no data yet.
    for (int i = 0; i < 16; i += 2) {
        r.set(x + i, y, opaque(0x8A9AB0));
        r.set(x + i, y + 15, opaque(0x8A9AB0));
        r.set(x, y + i, opaque(0x8A9AB0));
        r.set(x + 15, y + i, opaque(0x8A9AB0));
    }
}

// --- Equipment icon strips ("equip/01.png" ... "equip/07.png") ------------------------------
// Each strip is 16 pixels wide and holds 64 icons of 16 × 16 stacked vertically; icon n of the
// catalogue lies in strip n / 64 at y = (n mod 64) × 16. The catalogue numbers a class's pieces
// type by type, two per type, so icon n shows the equipment type (n / 2) mod 5 (gun, hat, armour,
// glasses, wings); odd numbers are the better piece and turn gold, and every ten icons the colour
// moves on so neighbouring pieces stay apart.

constexpr int kEquipIconsPerStrip = 64;
constexpr int kEquipIconSize = 16;
constexpr uint32_t kEquipTints[] = {0x4F86C6, 0x43A047, 0xE53935, 0x8E5BD0,
                                    0xF57C00, 0x00897B, 0x6D4C41, 0xD81B60};

void equipIcon(Raster& r, int x, int y, int number) {
    const uint32_t tint = kEquipTints[(number / 10) % 8];
    const bool better = number % 2 == 1;
    const Argb body = opaque(tint), trim = opaque(better ? 0xFFC61A : 0xDDE3EA), dark = opaque(0x1B1B24);
    Raster c(kEquipIconSize, kEquipIconSize);
    switch ((number / 2) % 5) {
        case 0:  // gun: a barrel raised to the upper right on a wheel
            c.line(3, 11, 12, 3, body, 3);
            c.fillRect(11, 2, 2, 2, trim);
            c.fillDisc(5, 11, 3, trim);
            c.fillDisc(5, 11, 1, dark);
            break;
        case 1:  // hat: a dome on a brim
            c.fillEllipse(8, 10, 5, 7, body);
            c.fillRect(0, 10, 16, 6, kClear);
            c.fillRect(1, 10, 14, 2, trim);
            c.fillRect(3, 8, 10, 1, trim);
            break;
        case 2:  // armour: a vest with shoulders and a trimmed collar
            c.fillPolygon(
                {{3, 3}, {6, 2}, {10, 2}, {13, 3}, {13, 8}, {11, 8}, {11, 14}, {5, 14}, {5, 8}, {3, 8}},
                body);
            c.fillRect(7, 2, 2, 5, trim);
            c.fillRect(5, 11, 7, 1, trim);
            break;
        case 3:  // glasses: two lenses on a bridge
            c.fillDisc(4, 8, 3, trim);
            c.fillDisc(11, 8, 3, trim);
            c.fillDisc(4, 8, 2, body);
            c.fillDisc(11, 8, 2, body);
            c.fillRect(7, 7, 2, 1, trim);
            break;
        default:  // wings: two feathered wings either side of a small body
            c.fillPolygon({{7, 7}, {1, 2}, {1, 8}, {3, 12}, {7, 10}}, body);
            c.fillPolygon({{8, 7}, {14, 2}, {14, 8}, {12, 12}, {8, 10}}, body);
            c.line(2, 5, 6, 8, trim);
            c.line(13, 5, 9, 8, trim);
            c.fillRect(7, 6, 2, 6, trim);
            break;
    }
    c.outline(dark);
    r.draw(c, x, y);
}

Asset equipStrip(int strip) {
    return Asset{"",
                 "equip/0" + std::to_string(strip + 1) + ".png",
                 kEquipIconSize,
                 kEquipIconSize,
                 kEquipIconsPerStrip,
                 [strip](Raster& r, int x, int y, int k, int) {
                     equipIcon(r, x, y, strip * kEquipIconsPerStrip + k);
                 }};
}

// --- Terrain hole masks (pack "Hole"): black is cut away, a red rim marks the burnt edge ------

std::function<void(Raster&, int, int, int, int)> holeMask(int w, int h) {
    return [w, h](Raster& r, int x, int y, int, int) {
        const int rx = (w - 1) / 2, ry = (h - 1) / 2;
        r.fillEllipse(x + rx, y + ry, rx, ry, opaque(0xFF0000));
        r.fillEllipse(x + rx, y + ry, rx - 2, ry - 2, opaque(0x000000));
    };
}

void spiderWeb(Raster& r, int x, int y, int, int) {
    // 40 × 40 web tile: spokes and rings in pale grey, opaque, since the terrain's land test reads
    // any alpha as land and draws it opaque.
    const Argb silk = opaque(0xE8E8F0);
    const int cx = x + 20, cy = y + 20;
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        r.line(cx, cy, cx + int(std::lround(19 * std::cos(a))), cy + int(std::lround(19 * std::sin(a))),
               silk);
    }
    for (int ring = 5; ring <= 18; ring += 5) {
        for (int k = 0; k < 8; ++k) {
            const double a0 = k * M_PI / 4, a1 = (k + 1) * M_PI / 4;
            r.line(cx + int(std::lround(ring * std::cos(a0))), cy + int(std::lround(ring * std::sin(a0))),
                   cx + int(std::lround(ring * std::cos(a1))), cy + int(std::lround(ring * std::sin(a1))),
                   silk);
        }
    }
}

// --- Splash logo ("bg" pack): a badge that opens from its bottom edge over four frames ---------

void logoBadge(Raster& r) {
    // 71 × 51: a navy badge with an orange field, a small cannon on its wheel and a bold "2".
    const Argb navy = opaque(0x14305A), orange = opaque(0xFF9A1F), light = opaque(0xFFD27A),
               white = opaque(0xFFFFFF);
    r.fillRoundRect(0, 0, 71, 51, 9, navy);
    r.fillRoundRect(3, 3, 65, 45, 7, orange);
    r.fillRect(6, 5, 59, 3, light);
    // The cannon: barrel raised to the upper right, on a wheel, standing on a ground line.
    r.line(12, 36, 30, 22, navy, 5);
    r.fillDisc(14, 36, 6, navy);
    r.fillDisc(14, 36, 3, white);
    r.fillRect(6, 42, 33, 2, navy);
    // The shot in flight.
    r.fillDisc(36, 16, 2, navy);
    // "2": top bar, right stem, middle bar, left stem, bottom bar.
    r.fillRect(44, 12, 17, 5, navy);
    r.fillRect(56, 12, 5, 14, navy);
    r.fillRect(44, 23, 17, 5, navy);
    r.fillRect(44, 23, 5, 16, navy);
    r.fillRect(44, 34, 17, 5, navy);
}

void splashLogo(Raster& r, int x, int y, int k, int frames) {
    // Frame k shows the badge squeezed to (k + 1) / frames of its height, standing on its bottom edge.
    Raster badge(71, 51);
    logoBadge(badge);
    const int h = 51 * (k + 1) / frames;
    for (int j = 0; j < h; ++j) {
        const int sy = j * 51 / h;
        for (int i = 0; i < 71; ++i) r.set(x + i, y + 51 - h + j, badge.at(i, sy));
    }
}

Asset file(std::string path, int w, int h, std::function<void(Raster&, int, int, int, int)> paint) {
    return Asset{"", std::move(path), w, h, 1, std::move(paint)};
}

Asset entry(std::string pack, std::string name, int w, int h,
            std::function<void(Raster&, int, int, int, int)> paint, int frames = 1) {
    return Asset{std::move(pack), std::move(name), w, h, frames, std::move(paint)};
}

}  // namespace

const std::vector<std::string>& packPaths() {
    static const std::vector<std::string> kPacks = {"gui/gui", "effect/effect", "item/item", "map/bg",
                                                    "effect/Hole"};
    return kPacks;
}

const std::vector<Asset>& catalogue() {
    static const std::vector<Asset> kAssets = [] {
        std::vector<Asset> a;
        // Toolkit frames and shared icons.
        a.push_back(file("map/tab_1.png", 23, 21, tabLeft));
        a.push_back(file("map/tab_2.png", 32, 21, tabCell));
        a.push_back(file("map/tab_3.png", 33, 21, tabRight));
        a.push_back(file("map/tab_4.png", 23, 10,
                         [](Raster& r, int x, int y, int, int) { tabBottom(r, x, y, false); }));
        a.push_back(file("map/tab_5.png", 23, 10,
                         [](Raster& r, int x, int y, int, int) { tabBottom(r, x, y, true); }));
        a.push_back(file("map/corner.png", 14, 14, popupCorner));
        a.push_back(file("cup.png", 16, 16, cup));
        a.push_back(file("x.png", 14, 14, cross));
        a.push_back(file("v.png", 14, 14, tick));
        a.push_back(file("iconmenu.png", 28, 28, menuIcon));
        a.push_back(file("iconcam.png", 28, 28, cameraIcon));
        a.push_back(file("er.png", 16, 16, brokenIcon));
        a.push_back(file("gui/nothing.png", 16, 16, emptyIcon));

        // Equipment icons: seven strips of 64.
        for (int strip = 0; strip < 7; ++strip) a.push_back(equipStrip(strip));

        // Splash logo: four 71 × 51 frames, closed to open.
        a.push_back(entry("map/bg", "lg.png", 71, 51, splashLogo, 4));

        // Terrain: the web tile and the ten hole masks (a hole is as large as its mask).
        a.push_back(entry("effect/Hole", "mangnhen.png", 40, 40, spiderWeb));
        const std::pair<const char*, std::pair<int, int>> holes[] = {
            {"h32x26.png", {32, 26}},   {"smallhole.png", {22, 18}}, {"h36x30.png", {36, 30}},
            {"rocket.png", {40, 34}},   {"rangehole.png", {46, 40}}, {"hrangcua.png", {60, 30}},
            {"hgrenade.png", {44, 38}}, {"h14x12.png", {14, 12}},    {"h55x50.png", {55, 50}},
        };
        for (const auto& [name, size] : holes)
            a.push_back(
                entry("effect/Hole", name, size.first, size.second, holeMask(size.first, size.second)));

        // Battle effects, particles, weather, and the battle and menu scenery.
        for (Asset& e : effectAssets()) a.push_back(std::move(e));
        for (Asset& e : bulletAssets()) a.push_back(std::move(e));
        for (Asset& e : bossAssets()) a.push_back(std::move(e));
        for (Asset& e : sceneryAssets()) a.push_back(std::move(e));
        for (Asset& e : battleAssets()) a.push_back(std::move(e));
        for (Asset& e : lobbyAssets()) a.push_back(std::move(e));
        for (Asset& e : roomAssets()) a.push_back(std::move(e));
        for (Asset& e : loginAssets()) a.push_back(std::move(e));
        for (Asset& e : menuAssets()) a.push_back(std::move(e));
        for (Asset& e : abilityAssets()) a.push_back(std::move(e));
        for (Asset& e : rewardAssets()) a.push_back(std::move(e));
        return a;
    }();
    return kAssets;
}

Raster renderAsset(const Asset& a) {
    Raster r(a.frameWidth, a.frameHeight * a.frames);
    for (int k = 0; k < a.frames; ++k) a.paint(r, 0, k * a.frameHeight, k, a.frames);
    return r;
}

}  // namespace assetgen
