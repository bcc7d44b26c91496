#include "SkinArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "ArtKit.h"
#include "CharacterArt.h"
#include "Raster.h"

namespace assetgen {

namespace {

using kit::kPi;

constexpr int kClasses = 10;
constexpr int kSlots = 7;  // gun, hat, armour, glasses, wings, wings at bob phases 1 and 2

// ---- The file ----

struct Chunk {
    uint8_t id;
    std::vector<uint8_t> body;
};

void put16(std::vector<uint8_t>& b, int v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

std::vector<uint8_t> writeSkr(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> b = {'S', 'K', 'R', '3', 0, 1, uint8_t(chunks.size())};
    for (const Chunk& c : chunks) {
        b.push_back(c.id);
        const uint32_t n = uint32_t(c.body.size());
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(n >> s));
    }
    for (const Chunk& c : chunks) b.insert(b.end(), c.body.begin(), c.body.end());
    return b;
}

// One layer row: kind, image, flags and the parameters [3] onward.
struct Row {
    int kind, image, flags;
    std::vector<int> p;
};

std::vector<uint8_t> layerTable(uint8_t version, const std::vector<Row>& rows) {
    std::vector<uint8_t> b = {0x46, version, uint8_t(rows.size())};
    for (const Row& r : rows) {
        b.insert(b.end(), {uint8_t(r.kind), uint8_t(r.image), uint8_t(r.flags)});
        for (size_t i = 0; i < 12; ++i) put16(b, i < r.p.size() ? r.p[i] : 0);
    }
    return b;
}

// ---- The parts ----

// Every pixel of a piece recoloured along a dark-middle-light ramp by its brightness; the outline ink
// stays.
Raster recolour(const Raster& src, const std::array<uint32_t, 3>& ramp) {
    Raster out(src.width(), src.height());
    const auto mix = [](uint32_t a, uint32_t b, double t) {
        uint32_t c = 0;
        for (int s = 0; s <= 16; s += 8) {
            const double v = double((a >> s) & 255) * (1 - t) + double((b >> s) & 255) * t;
            c |= uint32_t(std::lround(v)) << s;
        }
        return c;
    };
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const Argb c = src.at(x, y);
            if ((c >> 24) == 0) continue;
            const double l = (0.3 * ((c >> 16) & 255) + 0.59 * ((c >> 8) & 255) + 0.11 * (c & 255)) / 255;
            if (l < 0.1) {
                out.set(x, y, c);
                continue;
            }
            const double t = std::min(1.0, l * 1.4);
            out.set(x, y, opaque(t < 0.5 ? mix(ramp[0], ramp[1], t * 2) : mix(ramp[1], ramp[2], t * 2 - 1)));
        }
    return out;
}

// The atlas and the part table: for each class a band of 7 slots x 6 frames of body-box cells, the
// better piece of each type recoloured; the two bob pictures of the wings lift them 1 and 2 pixels.
struct Parts {
    Raster atlas;
    std::vector<int16_t> tab;
};

Parts parts(const std::array<uint32_t, 3>& ramp, uint32_t sparkle) {
    int width = 0, height = 0;
    for (int c = 0; c < kClasses; ++c) {
        width = std::max(width, classWidth(c) * kSlots * kPieceFrames);
        height += classHeight(c);
    }
    Parts out{Raster(width, height), std::vector<int16_t>(size_t(kClasses) * 252, 0)};
    int top = 0;
    for (int c = 0; c < kClasses; ++c) {
        const int w = classWidth(c), h = classHeight(c);
        const Raster sheet = equipSheet(c);
        for (int slot = 0; slot < kSlots; ++slot) {
            const int type = std::min(slot, 4), lift = slot >= 4 ? slot - 4 : 0;
            for (int f = 0; f < kPieceFrames; ++f) {
                Raster cell(w, h);
                const int sy = (type * kPiecesPerType + 1) * h;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) cell.set(x, y - lift, sheet.at(f * w + x, sy + y));
                Raster skin = recolour(cell, ramp);
                // A glint that walks along the piece from frame to frame.
                for (int y = 0, seen = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if ((skin.at(x, y) >> 24) != 0 && (skin.at(x, y) & 0xFFFFFF) != 0x111111 &&
                            seen++ == 3 + 5 * f)
                            skin.set(x, y, opaque(sparkle));
                const int ax = (slot * kPieceFrames + f) * w;
                out.atlas.draw(skin, ax, top);
                const size_t e = size_t(c * 252 + (slot * 6 + f) * 6);
                const std::array<int16_t, 6> entry = {
                    int16_t(ax), int16_t(top), int16_t(w), int16_t(h), 0, 0};
                std::copy(entry.begin(), entry.end(), out.tab.begin() + long(e));
            }
        }
        top += h;
    }
    return out;
}

std::vector<uint8_t> partTable(const std::vector<int16_t>& tab) {
    std::vector<uint8_t> b;
    put16(b, int(tab.size()));
    for (int16_t v : tab) put16(b, v);
    return b;
}

// ---- The layer images (frames side by side) ----

constexpr uint32_t kIce = 0xBFF1FF, kBlue = 0x3FA9F5, kViolet = 0xB07CFF, kWhite = 0xFFFFFF;

Raster frames(int fw, int fh, int n, const std::function<void(Raster&, int ox, int k)>& paint,
              int extraRows = 0) {
    Raster r(fw * n, fh + extraRows);
    for (int k = 0; k < n; ++k) paint(r, k * fw, k);
    return r;
}

// A glow at the feet, pulsing; a wider band below for the wide classes.
Raster feetGlow() {
    Raster r(96, 13);
    for (int k = 0; k < 4; ++k) {
        const int grow = k < 2 ? k : 3 - k;
        r.fillEllipse(k * 18 + 9, 3, 7 + grow, 2, kit::alpha(kBlue, 150));
        r.fillEllipse(k * 18 + 9, 3, 4 + grow, 1, kit::alpha(kIce, 220));
        r.fillEllipse(k * 24 + 12, 9, 10 + grow, 3, kit::alpha(kBlue, 150));
        r.fillEllipse(k * 24 + 12, 9, 6 + grow, 1, kit::alpha(kIce, 220));
    }
    return r;
}

// An ellipse ring with a bright arc that runs round it.
Raster ring() {
    return frames(30, 12, 4, [](Raster& r, int ox, int k) {
        for (int a = 0; a < 360; a += 6) {
            const double t = a * kPi / 180;
            const int x = ox + 15 + int(std::lround(13 * std::cos(t))),
                      y = 6 + int(std::lround(4.5 * std::sin(t)));
            const bool lit = ((a / 90) + k) % 4 == 0;
            r.set(x, y, opaque(lit ? kWhite : kBlue));
        }
    });
}

// A small particle of 3 x 3 in three brightness steps.
Raster spark(uint32_t colour) {
    return frames(3, 3, 3, [colour](Raster& r, int ox, int k) {
        r.set(ox + 1, 1, opaque(k == 1 ? kWhite : colour));
        if (k != 2) {
            r.set(ox, 1, kit::alpha(colour, 160));
            r.set(ox + 2, 1, kit::alpha(colour, 160));
            r.set(ox + 1, 0, kit::alpha(colour, 160));
            r.set(ox + 1, 2, kit::alpha(colour, 160));
        }
    });
}

// A crystal shard, turning.
Raster crystal() {
    return frames(7, 9, 4, [](Raster& r, int ox, int k) {
        const int half = k == 1 || k == 3 ? 2 : 3;
        r.fillPolygon({{ox + 3, 0}, {ox + 3 + half, 4}, {ox + 3, 8}, {ox + 3 - half, 4}}, opaque(kBlue));
        r.fillPolygon({{ox + 3, 0}, {ox + 3 + half, 4}, {ox + 3, 4}}, opaque(kIce));
        r.set(ox + 3, 1 + k, opaque(kWhite));
    });
}

// A round gem, blinking.
Raster gem() {
    return frames(5, 5, 2, [](Raster& r, int ox, int k) {
        r.fillDisc(ox + 2, 2, 2, opaque(k ? kViolet : kBlue));
        r.set(ox + 1, 1, opaque(kWhite));
    });
}

// A crown of three ice points.
Raster crown() {
    return frames(12, 6, 3, [](Raster& r, int ox, int k) {
        r.fillRect(ox + 1, 3, 10, 3, opaque(kBlue));
        for (int i = 0; i < 3; ++i)
            r.fillPolygon({{ox + 1 + 4 * i, 3}, {ox + 3 + 4 * i, 0}, {ox + 5 + 4 * i, 3}}, opaque(kIce));
        r.set(ox + 2 + 4 * k, 4, opaque(kWhite));
    });
}

// The trail: frame 0 the bright head, then two fading tail sprites.
Raster trailSprites() {
    return frames(5, 5, 3, [](Raster& r, int ox, int k) {
        if (k == 0) {
            r.fillDisc(ox + 2, 2, 2, opaque(kIce));
            r.set(ox + 2, 2, opaque(kWhite));
        } else {
            r.fillDisc(ox + 2, 2, 2 - k / 2, kit::alpha(kBlue, k == 1 ? 200 : 120));
        }
    });
}

// The muzzle flash: a star that opens and fades.
Raster muzzleFlash() {
    return frames(12, 12, 4, [](Raster& r, int ox, int k) {
        const int len = 2 + 2 * std::min(k, 2);
        const uint32_t a = k == 3 ? 110 : 255;
        r.line(ox + 6 - len, 6, ox + 5 + len, 6, kit::alpha(kIce, a));
        r.line(ox + 6, 6 - len, ox + 6, 5 + len, kit::alpha(kIce, a));
        r.fillDisc(ox + 6, 6, k < 2 ? 2 : 1, kit::alpha(kWhite, a));
    });
}

// The explosion: a ring of shards flying out, then melting.
Raster burst() {
    return frames(28, 28, 6, [](Raster& r, int ox, int k) {
        const double rad = 3 + 2.2 * k;
        const uint32_t a = uint32_t(255 - 30 * k);
        if (k < 2) r.fillDisc(ox + 14, 14, 4 - k, kit::alpha(kWhite, a));
        for (int i = 0; i < 8; ++i) {
            const double t = i * kPi / 4 + 0.2 * k;
            const int x = ox + 14 + int(std::lround(rad * std::cos(t))),
                      y = 14 + int(std::lround(rad * std::sin(t)));
            r.fillPolygon({{x, y - 2}, {x + 1, y}, {x, y + 2}, {x - 1, y}},
                          kit::alpha(i % 2 ? kIce : kViolet, a));
        }
        r.fillEllipse(ox + 14, 14, int(rad), int(rad), kit::alpha(kBlue, uint32_t(std::max(0, 50 - 8 * k))));
    });
}

// A footprint of frost, then its fading half.
Raster footprint() {
    return frames(6, 3, 2, [](Raster& r, int ox, int k) {
        r.fillEllipse(ox + 3, 1, 2, 1, kit::alpha(kIce, k ? 110 : 220));
        r.set(ox + 1, 2, kit::alpha(kBlue, k ? 90 : 200));
    });
}

}  // namespace

std::vector<uint8_t> crystalSkinPack() {
    const Parts p = parts({0x1B2A6B, 0x3FA9F5, 0xDDF8FF}, kWhite);
    // Layer images: 0 feet, 1 ring, 2..4 particles, 5 crystal, 6 gem, 7 crown, 8 trail, 9 muzzle,
    // 10 explosion, 11 footprint.
    const std::vector<Raster> images = {feetGlow(),     ring(),        spark(kIce), spark(kViolet),
                                        spark(kBlue),   crystal(),     gem(),       crown(),
                                        trailSprites(), muzzleFlash(), burst(),     footprint()};
    // Flags: 1 behind, 2 in front, 8 split between both.
    std::vector<Row> rows = {
        {1, 0, 1, {18, 6, 4, 3, 2, 24, 7, 2, 0}},             // feet; the band for wide classes
        {2, 1, 8, {30, 12, 4, 2, -11, 0, 0, 2}},              // ring, pausing 2 frames a turn
        {4, 5, 1, {7, 9, 4, 3, 9, 8, 2, 20, 0, 0, 0}},        // crystal behind the facing
        {4, 5, 8, {7, 9, 4, 3, 7, 2, 1, 16, 0, 0, 1}},        // crystal in front of the facing
        {4, 5, 3, {7, 9, 4, 3, 16, 12, 1, 30, 0, 0, 2, 40}},  // crystal orbiting
        {5, 6, 3, {5, 5, 2, 3, 6, 3, 10, 56, 4, 1}},          // three gems round the head
        {6, 7, 2, {12, 6, 3, 4, 2, 1, 28, 3}},                // crown, resting 3 frames a cycle
        {7, 8, 0, {5, 5, 3, 6, 2}},                           // bullet trail
        {8, 9, 0, {12, 12, 4, 1, 4}},                         // muzzle flash
        {9, 10, 0, {28, 28, 6, 2}},                           // explosion
        {10, 11, 0, {6, 3, 2, 20, 8}},                        // footprints
    };
    // The particle swarms: motion styles 0 to 8 and a fountain (any other style), three particles
    // each, split between the passes or in one of them; those that gather at the chest in front.
    constexpr std::array<int, 10> kSwarmFlags = {8, 1, 2, 2, 8, 8, 1, 2, 1, 2};
    for (int style = 0; style <= 9; ++style) {
        rows.push_back({3,
                        2 + style % 3,
                        kSwarmFlags[size_t(style)],
                        {3, 3, 3, 3, style == 9 ? 99 : style, 10, 18, 26, 40, 2}});
    }
    std::vector<Chunk> chunks = {{0, partTable(p.tab)}, {1, p.atlas.encodePng()}, {6, layerTable(3, rows)}};
    for (size_t i = 0; i < images.size(); ++i) chunks.push_back({uint8_t(10 + i), images[i].encodePng()});
    return writeSkr(chunks);
}

std::vector<uint8_t> goldSkinPack() {
    const Parts p = parts({0x2A1A00, 0xC8901A, 0xFFF2A8}, 0xFFFFFF);
    // A layer table of another version and layer images with a gap at 12: no layers are drawn.
    const std::vector<Row> rows = {{6, 0, 2, {5, 5, 2, 3, 2}}};
    return writeSkr({{0, partTable(p.tab)},
                     {1, p.atlas.encodePng()},
                     {6, layerTable(2, rows)},
                     {10, gem().encodePng()},
                     {11, gem().encodePng()},
                     {13, gem().encodePng()}});
}

}  // namespace assetgen
