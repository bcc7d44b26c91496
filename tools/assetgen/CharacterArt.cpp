#include "CharacterArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::shade;

constexpr Argb kInk = opaque(0x111111);
constexpr std::array<uint32_t, 11> kColour = {0xE8C21A, 0xE85A9C, 0x3FAE49, 0x2E86DE, 0x8E5A2B, 0x7F8C8D,
                                              0xF07F1E, 0x9B59B6, 0x16A085, 0xC0392B, 0xD63AF9};

// A cell of a class's box, drawn in the 24 x 24 design space of every class (feet on the bottom
// row, facing left) and scaled to the box.
class Cell {
public:
    Cell(Raster& r, int cls) : r_(r), sx_(classWidth(cls) / 24.0), sy_(classHeight(cls) / 24.0) {}

    int X(double v) const { return int(std::lround(v * sx_)); }
    int Y(double v) const { return int(std::lround(v * sy_)); }
    void rect(double x, double y, double w, double h, Argb c) { r_.fillRect(X(x), Y(y), std::max(1, X(w)), std::max(1, Y(h)), c); }
    void round(double x, double y, double w, double h, int rad, Argb c) {
        r_.fillRoundRect(X(x), Y(y), std::max(1, X(w)), std::max(1, Y(h)), rad, c);
    }
    void disc(double x, double y, double rx, double ry, Argb c) {
        r_.fillEllipse(X(x), Y(y), std::max(1, X(rx)), std::max(1, Y(ry)), c);
    }
    void line(double x0, double y0, double x1, double y1, Argb c, int t = 1) { r_.line(X(x0), Y(y0), X(x1), Y(y1), c, t); }
    void poly(std::vector<std::pair<double, double>> pts, Argb c) {
        std::vector<std::pair<int, int>> p;
        for (auto [x, y] : pts) p.emplace_back(X(x), Y(y));
        r_.fillPolygon(p, c);
    }
    void px(double x, double y, Argb c) { r_.set(X(x), Y(y), c); }

private:
    Raster& r_;
    double sx_, sy_;
};

// The vertical offset of the whole figure in a frame (walking and winning bob).
int bobOf(int frame) {
    switch (frame) {
        case 5: return -1;
        case 8: return -1;
        case 9: return -2;
        default: return 0;
    }
}

// The gun's elevation in degrees (y up) in a frame, facing left.
double gunAngle(int frame) {
    switch (frame) {
        case 0: return -25;
        case 1: return 0;
        case 2: return 35;
        case 3: return 70;
        default: return -8;
    }
}

// Where the hands hold the gun, in the design space.
constexpr double kHandX = 7, kHandY = 14;
// The head's centre and radius.
constexpr double kHeadX = 11.5, kHeadY = 7, kHeadR = 4.5;

Argb skinOf(int cls) {
    switch (cls) {
        case 5: return opaque(0xB8C2C8);  // the robot's metal
        case 6: return opaque(0xFFF4E0);  // the chicken's white feathers
        case 2: return opaque(0xA8E6A0);  // the green alien
        default: return opaque(0xF2C9A0);
    }
}

// The features that tell a class apart: hair, ears, helmets, packs.
void paintFeature(Cell& c, int cls, double b) {
    const Argb hair = opaque(0x5A3A1E);
    switch (cls) {
        case 0:  // spiky hair
            c.poly({{7, 4 + b}, {8.5, 0.5 + b}, {10.5, 3 + b}, {12, 0.5 + b}, {13.5, 3 + b}, {15.5, 1 + b}, {16, 5 + b}}, hair);
            break;
        case 1:  // long dark-red hair with a pigtail behind
            c.round(10, 2 + b, 7, 5, 2, opaque(0x8E1B3A));
            c.disc(17.5, 9 + b, 1.8, 3, opaque(0x8E1B3A));
            break;
        case 2:  // antenna
            c.line(12, 2.5 + b, 14, 0 + b, kInk);
            c.px(14, 0 + b, opaque(0xFF3B3B));
            break;
        case 3:  // crew cut
            c.rect(7.5, 2 + b, 8.5, 2, opaque(0x222222));
            break;
        case 4:  // the rocket pack on the back
            c.round(16, 11 + b, 4, 8, 1, opaque(0x9AA3A8));
            c.rect(16.5, 18.5 + b, 3, 1.5, opaque(0xFF8A00));
            break;
        case 5:  // antenna with a red bulb
            c.line(11.5, 2.5 + b, 11.5, 0.5 + b, kInk);
            c.px(11.5, 0.5 + b, opaque(0xFF2020));
            break;
        case 6:  // comb on top, beak to the left
            c.poly({{9, 3 + b}, {10, 0.5 + b}, {11.5, 2.5 + b}, {13, 0.5 + b}, {14, 3 + b}}, opaque(0xE02020));
            c.poly({{7.5, 6 + b}, {4, 7.5 + b}, {7.5, 9 + b}}, opaque(0xFFB300));
            break;
        case 7:  // horns
            c.poly({{7.5, 4 + b}, {6.5, 0.5 + b}, {9.5, 3 + b}}, opaque(0x3B1F4F));
            c.poly({{14, 3 + b}, {16.5, 0.5 + b}, {16, 4.5 + b}}, opaque(0x3B1F4F));
            break;
        case 8:  // feathers behind the headband
            c.line(15, 4 + b, 17.5, 0.5 + b, opaque(0xE74C3C), 2);
            c.line(16, 5 + b, 19, 2 + b, opaque(0xF1C40F), 2);
            c.rect(7, 4.5 + b, 9.5, 1, opaque(0xE74C3C));
            break;
        case 9:  // blond ponytail
            c.round(9.5, 2 + b, 7.5, 4, 2, opaque(0xF5C542));
            c.disc(17, 7.5 + b, 1.5, 3.5, opaque(0xF5C542));
            break;
        default:  // a hood
            c.round(7, 1.5 + b, 9.5, 5, 3, shade(kColour[10], 0.7));
            break;
    }
}

// One body frame of a class.
void paintBody(Raster& f, int cls, int frame) {
    Cell c(f, cls);
    const uint32_t col = kColour[size_t(cls)];
    if (frame == 7) {
        // A gravestone where the character fell.
        c.round(6, 9, 12, 14, 4, opaque(0x9E9E9E));
        c.rect(6, 20, 12, 3, opaque(0x7A7A7A));
        c.rect(11, 11, 2, 7, opaque(0x5E5E5E));
        c.rect(9, 13, 6, 2, opaque(0x5E5E5E));
        c.rect(3, 22, 18, 1.5, opaque(0x4E8B3A));
        return;
    }
    const double b = bobOf(frame);
    const bool hurt = frame == 6;
    const double lean = hurt ? 1.5 : 0;
    const Argb body = hurt ? shade(col, 1.35) : opaque(col);
    const Argb dark = shade(col, 0.65);
    const Argb skin = skinOf(cls);
    // Legs: apart or crossing while walking, together otherwise.
    const Argb trousers = opaque(0x34495E);
    double l1 = 9, l2 = 13;
    if (frame == 4) l1 -= 1.5, l2 += 1.5;
    if (frame == 5) l1 += 0.5, l2 -= 0.5;
    c.rect(l1, 18 + b, 2.5, 5.5 - b, trousers);
    c.rect(l2, 18 + b, 2.5, 5.5 - b, trousers);
    c.rect(l1 - 1, 22.5, 3.5, 1.5, opaque(0x2B2B2B));
    c.rect(l2, 22.5, 3.5, 1.5, opaque(0x2B2B2B));
    // Torso with a shaded side, the back arm behind it.
    const bool big = cls == 3 || cls == 7;
    const double tx = (big ? 6.5 : 7.5) + lean, tw = big ? 11 : 9;
    c.round(tx, 11 + b, tw, 8.5, 3, body);
    c.rect(tx + tw - 2.5, 12 + b, 2, 6.5, dark);
    c.rect(tx + 1, 17.5 + b, tw - 2, 1.5, opaque(0x3E2723));  // belt
    // Head.
    const double hx = kHeadX + lean, hy = kHeadY + b;
    const double hr = cls == 2 ? kHeadR + 1 : kHeadR;
    if (cls == 5) {
        c.round(hx - hr, hy - hr, 2 * hr, 2 * hr - 0.5, 2, skin);
        c.rect(hx - hr + 0.5, hy - 1, 4.5, 2, opaque(0x30D0FF));  // visor
    } else {
        c.disc(hx, hy, hr, hr, skin);
    }
    paintFeature(c, cls, b);
    // The eye looks left; hurt shows a cross.
    if (cls != 5) {
        if (hurt) {
            c.line(hx - 3.5, hy - 1.5, hx - 1.5, hy + 0.5, kInk);
            c.line(hx - 3.5, hy + 0.5, hx - 1.5, hy - 1.5, kInk);
        } else {
            c.rect(hx - 3.5, hy - 1, 1.5, 2, kInk);
        }
        c.rect(hx - 3, hy + 2.5, 2, 0.8, opaque(0xA0522D));  // mouth
    }
    // Front arm: reaching for the gun, thrown up when winning, flung back when hurt.
    const Argb sleeve = shade(col, 0.85);
    if (frame >= 8) {
        c.line(tx + 1, 12.5 + b, tx - 1.5, 6 + b, sleeve, 2);
        c.disc(tx - 1.5, 5.5 + b, 1.2, 1.2, skin);
    } else if (hurt) {
        c.line(tx + 2, 13, tx + 5, 10, sleeve, 2);
    } else {
        c.line(tx + 2, 13.5 + b, kHandX + 0.5, kHandY + b, sleeve, 2);
        c.disc(kHandX, kHandY + b, 1.2, 1.2, skin);
    }
}

// One equipment piece (type, piece k) of a class in a frame 0 to 5, in the same cell as the body.
void paintPiece(Raster& f, int cls, int type, int k, int frame) {
    Cell c(f, cls);
    const double b = bobOf(frame);
    const bool big = cls == 3 || cls == 7;
    const double tx = big ? 6.5 : 7.5, tw = big ? 11 : 9;
    const double hr = cls == 2 ? kHeadR + 1 : kHeadR;
    switch (type) {
        case 0: {  // gun: from the hands toward the aim, poking out in front of the body
            const double a = gunAngle(frame) * kit::kPi / 180;
            const double len = k == 0 ? 9 : 12;
            const double ex = kHandX - std::cos(a) * len, ey = kHandY + b - std::sin(a) * len;
            const double bx = kHandX + std::cos(a) * 3, by = kHandY + b + std::sin(a) * 3;
            if (k == 0) {
                c.line(bx, by, ex, ey, opaque(0x37474F), 3);
                c.line(bx, by, ex, ey, opaque(0x78909C), 1);
                c.disc(bx, by, 2, 2, opaque(0x263238));
            } else {
                c.line(bx + std::cos(a) * 2, by + std::sin(a) * 2, kHandX, kHandY + b, opaque(0x6D4C41), 3);  // stock
                c.line(kHandX, kHandY + b, ex, ey, opaque(0xC9A227), 2);
                c.px(ex, ey, opaque(0xFFF3B0));
            }
            break;
        }
        case 1: {  // hat, on the head's crown
            const double top = kHeadY + b - hr;
            if (k == 0) {  // a cap in the class's colour, brim to the front
                const uint32_t cap = kColour[size_t(cls)];
                c.round(kHeadX - 4.5, top - 1.5, 9, 4.5, 3, shade(cap, 0.9));
                c.rect(kHeadX - 7.5, top + 2, 6, 1.5, shade(cap, 0.55));
                c.px(kHeadX, top - 1.5, opaque(0xFFFFFF));
            } else {  // blue top hat with a gold band, as tall as the cell allows
                c.rect(kHeadX - 3.5, std::max(0.5, top - 3.5), 7, top + 2 - std::max(0.5, top - 3.5), opaque(0x1E4FBF));
                c.rect(kHeadX - 3.5, top, 7, 1.2, opaque(0xF4C20D));
                c.rect(kHeadX - 5.5, top + 1.5, 11, 1.2, opaque(0x12307A));
            }
            break;
        }
        case 2: {  // armour over the torso
            // The plain vest takes the class's colour under steel shoulders; the better one is gold.
            const Argb plate = k == 0 ? shade(kColour[size_t(cls)], 0.8) : opaque(0xE0B423);
            c.round(tx - 0.5, 11 + b, tw + 1, 6.5, 2, plate);
            c.rect(tx - 0.5, 11 + b, 2, 6.5, k == 0 ? shade(kColour[size_t(cls)], 1.3) : opaque(0xFFF1A8));  // lit edge
            if (k == 0) c.rect(tx, 11 + b, tw, 1.5, opaque(0x90A4AE));
            if (k == 0) {
                c.px(tx + 2, 13 + b, kInk);
                c.px(tx + tw - 2, 13 + b, kInk);
            } else {
                c.disc(tx + tw / 2, 13.5 + b, 1.2, 1.2, opaque(0xC62828));
            }
            break;
        }
        case 3: {  // glasses over the eye
            const double ey = kHeadY + b;
            if (k == 0) {
                c.rect(kHeadX - 5, ey - 1.5, 4.5, 2.5, opaque(0x111111));
                c.line(kHeadX - 0.5, ey - 1, kHeadX + 3, ey - 1.5, opaque(0x111111));
                c.px(kHeadX - 4.5, ey - 1, opaque(0x9ED8FF));
            } else {
                c.rect(kHeadX - 5, ey - 2, 5, 3.5, opaque(0x2E7D32));
                c.rect(kHeadX - 4, ey - 1, 3, 1.5, opaque(0xB9F6CA));
                c.line(kHeadX, ey - 1, kHeadX + hr, ey - 0.5, opaque(0x5D4037));
            }
            break;
        }
        default: {  // wings behind the back, flapping with the walk
            const double flap = frame == 4 ? -1 : frame == 5 ? 1 : 0;
            if (k == 0) {
                c.poly({{tx + tw - 1, 12 + b}, {23, 6 + b + flap}, {22, 14 + b}, {tx + tw - 1, 17 + b}}, opaque(0xF5F5F5));
                c.line(tx + tw, 13 + b, 22, 8 + b + flap, opaque(0xB0BEC5));
            } else {
                c.poly({{tx + tw - 1, 12 + b}, {23, 5 + b + flap}, {21, 10 + b}, {23, 13 + b}, {tx + tw - 1, 17 + b}},
                       opaque(0x6A1B9A));
                c.line(tx + tw, 12.5 + b, 22.5, 6 + b + flap, opaque(0x311B4E));
            }
            break;
        }
    }
}

}  // namespace

int classWidth(int cls) {
    switch (cls) {
        case 3: return 30;
        case 6: return 29;
        case 7: case 10: return 32;
        default: return 24;
    }
}

int classHeight(int cls) {
    switch (cls) {
        case 3: case 7: case 10: return 32;
        default: return 24;
    }
}

uint32_t classColour(int cls) {
    return kColour[size_t(cls) % kColour.size()];
}

Raster bodySheet(int cls) {
    const int w = classWidth(cls), h = classHeight(cls);
    Raster sheet(w, h * 10);
    for (int frame = 0; frame < 10; ++frame) {
        Raster f(w, h);
        paintBody(f, cls, frame);
        f.outline(kInk);
        sheet.draw(f, 0, frame * h);
    }
    return sheet;
}

Raster equipSheet(int cls) {
    const int w = classWidth(cls), h = classHeight(cls);
    Raster sheet(w * kPieceFrames, h * 5 * kPiecesPerType);
    for (int type = 0; type < 5; ++type) {
        for (int k = 0; k < kPiecesPerType; ++k) {
            for (int frame = 0; frame < kPieceFrames; ++frame) {
                Raster f(w, h);
                paintPiece(f, cls, type, k, frame);
                f.outline(kInk);
                sheet.draw(f, frame * w, (type * kPiecesPerType + k) * h);
            }
        }
    }
    return sheet;
}

}  // namespace assetgen
