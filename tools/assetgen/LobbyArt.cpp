/*
 * Paints small interface pictures from plain shapes and lists them as assets, each with its frame
 * size, frame count and painter. A painter gets a frame number and picks its shape or colour by
 * it, so the order of frames in a strip is fixed by the switches and colour tables here. The item
 * strip's painter prepares its own canvas and outline, while the other painters draw straight onto
 * the canvas they are given and are registered through framed. They share only constants, so they
 * can run in any order.
 */
#include "LobbyArt.h"

#include <string>

#include "ArtKit.h"

namespace assetgen {

namespace {

using kit::framed;
using kit::shade;

constexpr const char* kGui = "gui/gui";
constexpr int kIcon = 16;
// Cells of the item strip: the empty slot, the used slot, then items 0 to 37.
constexpr int kItemCells = 40;

const Argb kInk = opaque(0x1A1A2A);
const Argb kWhite = opaque(0xFFFFFF);

// A small round bomb with a fuse, centred at (cx, cy).
void bomb(Raster& f, int cx, int cy, int r, uint32_t body) {
    f.fillDisc(cx, cy, r, opaque(body));
    // The glint sits a third of the radius up and left of the centre. Its own radius is also a
    // third, but at least 1, so that a tiny bomb still gets one: r = 5 gives 1 and r = 6 gives 2.
    f.fillDisc(cx - r / 3, cy - r / 3, r / 3 > 0 ? r / 3 : 1, shade(body, 1.6));
    f.line(cx + r - 1, cy - r + 1, cx + r + 1, cy - r - 1, opaque(0x8A5A2A));
    f.set(cx + r + 2, cy - r - 2, opaque(0xFFC83A));
}

// A projectile pointing right, its nose at (x + len, y).
void shell(Raster& f, int x, int y, int len, uint32_t body) {
    // For x = 2 and len = 10 the body fills columns 2 to 9, and the nose runs from column 10 to a
    // tip at column 13. The tail fin comes last because it covers the body's first column.
    f.fillRect(x, y - 2, len - 2, 5, opaque(body));
    f.fillPolygon({{x + len - 2, y - 2}, {x + len + 1, y}, {x + len - 2, y + 2}}, shade(body, 1.3));
    f.fillRect(x - 1, y - 3, 2, 7, shade(body, 0.6));
}

// A heart-like health drop with a text-free plus sign.
void cross(Raster& f, uint32_t colour) {
    // Both bars are ten long and four thick and span 3 to 12, which leaves three clear pixels on
    // each side of a 16 x 16 canvas.
    f.fillRect(6, 3, 4, 10, opaque(colour));
    f.fillRect(3, 6, 10, 4, opaque(colour));
}

// A bag with a number of dots telling the four slot bags apart.
void bag(Raster& f, int dots) {
    f.fillRoundRect(3, 5, 10, 9, 3, opaque(0xB07A3A));
    f.fillRect(5, 3, 6, 3, opaque(0x8A5A2A));
    // Each missing dot moves the start one column to the right, which keeps the row centred on
    // column 7: one dot stands at 7, four dots at 4, 6, 8 and 10.
    for (int i = 0; i < dots; ++i) f.fillRect(4 + i * 2 + (4 - dots), 9, 1, 2, kWhite);
}

// The icon of one item type, painted on a clear 16 x 16 canvas.
void itemIcon(Raster& f, int type) {
    // Only rows and columns 1 to 14 reach the strip, because itemCell cuts off the rim. Shapes
    // that run to the canvas edge, such as the ground in types 20, 23 and 26, lose their outermost
    // pixels there.
    switch (type) {
        case 0: cross(f, 0xE03030); break;                                            // health
        case 1:                                                                       // teleport
            f.fillEllipse(8, 8, 6, 6, opaque(0x8A3AD0));
            f.fillEllipse(8, 8, 3, 3, opaque(0xE0B0FF));
            f.set(8, 8, kWhite);
            break;
        case 2:  // double shot
            shell(f, 2, 5, 10, 0xE0B020);
            shell(f, 2, 11, 10, 0xE0B020);
            break;
        case 3:  // double move
            f.fillPolygon({{2, 3}, {8, 8}, {2, 13}}, opaque(0x3AB04A));
            f.fillPolygon({{8, 3}, {14, 8}, {8, 13}}, opaque(0x3AB04A));
            break;
        case 4:  // invisible
            f.fillRoundRect(4, 3, 8, 11, 4, opaque(0xC8D8E8));
            f.fillRect(6, 6, 1, 2, kInk);
            f.fillRect(9, 6, 1, 2, kInk);
            break;
        case 5:  // stop the wind
            f.fillRect(3, 2, 1, 12, kInk);
            f.fillPolygon({{4, 2}, {13, 5}, {4, 8}}, opaque(0x4AA0E0));
            f.line(8, 9, 13, 14, opaque(0xE03030), 2);
            f.line(13, 9, 8, 14, opaque(0xE03030), 2);
            break;
        case 6:  // ground-breaking bomb
            bomb(f, 7, 9, 5, 0x6A4A2A);
            break;
        case 7:  // grenade
            f.fillEllipse(8, 9, 4, 5, opaque(0x4A7A3A));
            f.fillRect(6, 2, 4, 3, opaque(0x7A7A7A));
            f.line(7, 7, 10, 11, shade(0x4A7A3A, 0.6));
            break;
        case 8: bomb(f, 7, 9, 6, 0x2A2A3A); break;  // destroyer bomb
        case 9:                                     // web
        case 30:
            // Squares of side 12, 8 and 4 start at 2, 4 and 6, so they share one centre. Type 30
            // differs from type 9 only in the bluish colour of these squares; the diagonals are
            // the same for both.
            for (int i = 0; i < 3; ++i) f.frameRect(2 + i * 2, 2 + i * 2, 12 - i * 4, 12 - i * 4, opaque(type == 9 ? 0xE8E8E8 : 0xB8E8FF));
            f.line(2, 2, 13, 13, opaque(0xE8E8E8));
            f.line(13, 2, 2, 13, opaque(0xE8E8E8));
            break;
        case 10:  // team health
            cross(f, 0x30B050);
            f.fillRect(11, 11, 4, 4, opaque(0xE03030));
            break;
        case 11: shell(f, 2, 8, 11, 0xC05020); break;  // piercing shell
        case 12: bag(f, 1); break;
        case 13: bag(f, 2); break;
        case 14: bag(f, 3); break;
        case 15: bag(f, 4); break;
        case 16:  // laser
            f.fillRect(1, 7, 14, 2, opaque(0xFF3A6A));
            f.fillRect(1, 6, 14, 1, opaque(0xFFB0C8));
            f.fillDisc(3, 8, 2, opaque(0xFF3A6A));
            break;
        case 17:  // tornado
            // Each band is two columns narrower than the one above and starts one column further
            // right, so the widths 10, 8, 6, 4 and 2 form a funnel.
            for (int i = 0; i < 5; ++i) f.fillRect(3 + i, 3 + i * 2, 10 - i * 2, 2, opaque(0x9AB0C8));
            break;
        case 18:  // mouse with a bomb
            f.fillEllipse(7, 10, 5, 3, opaque(0x8A8A8A));
            f.fillDisc(12, 9, 2, opaque(0x8A8A8A));
            f.fillDisc(5, 5, 2, opaque(0x2A2A3A));
            f.line(1, 11, 2, 12, kInk);
            break;
        case 19:  // missile
            shell(f, 2, 8, 11, 0xD0D0D0);
            f.fillRect(1, 7, 2, 3, opaque(0xFF8A2A));
            break;
        case 20:  // underground shell
            f.fillRect(0, 10, 16, 6, opaque(0x8A5A2A));
            shell(f, 3, 6, 9, 0xC05020);
            break;
        case 21:  // meteor
            f.line(2, 2, 9, 9, opaque(0xFF8A2A), 3);
            f.fillDisc(10, 10, 4, opaque(0x8A4A2A));
            break;
        case 22:  // rain of shells
            // The remainder drops the middle shell by four rows: the tops are at rows 2, 6 and 2.
            for (int i = 0; i < 3; ++i) f.fillRect(3 + i * 4, 2 + (i % 2) * 4, 2, 6, opaque(0xE0B020));
            f.fillRect(1, 13, 14, 2, opaque(0x8A5A2A));
            break;
        case 23:  // hole
        case 26:
            f.fillRect(0, 6, 16, 10, opaque(0x8A5A2A));
            // The hole is painted in the clear colour over the ground, so it must come second.
            // Type 26 gets the larger hole, with radii 6 and 4 instead of 4 and 3.
            f.fillEllipse(8, 7, type == 23 ? 4 : 6, type == 23 ? 3 : 4, kClear);
            break;
        case 24:  // suicide
            f.fillDisc(8, 8, 6, opaque(0xE8E8D8));
            f.fillRect(5, 6, 2, 2, kInk);
            f.fillRect(9, 6, 2, 2, kInk);
            f.fillRect(6, 11, 4, 1, kInk);
            break;
        case 25:  // blinding bomb
            bomb(f, 7, 9, 5, 0x3A3A3A);
            f.fillDisc(7, 9, 2, opaque(0xFFF07A));
            break;
        case 27:  // flying saucer
            f.fillEllipse(8, 10, 7, 2, opaque(0x9AA8B8));
            f.fillEllipse(8, 7, 3, 3, opaque(0x7AE0F0));
            break;
        case 28:  // freeze
            f.line(8, 1, 8, 14, opaque(0x7AD0FF), 2);
            f.line(2, 4, 14, 12, opaque(0x7AD0FF), 2);
            f.line(2, 12, 14, 4, opaque(0x7AD0FF), 2);
            break;
        case 29:  // poison smoke
            f.fillDisc(6, 9, 4, opaque(0x6AB03A));
            f.fillDisc(10, 7, 4, opaque(0x8AD04A));
            break;
        case 31:  // time bomb
            bomb(f, 8, 9, 6, 0x2A2A3A);
            f.fillDisc(8, 9, 3, kWhite);
            f.line(8, 9, 8, 7, kInk);
            f.line(8, 9, 10, 9, kInk);
            break;
        case 32: cross(f, 0xF08A30); break;  // half health
        case 33: cross(f, 0xD03AD0); break;  // full health
        case 34:                             // vanish
            f.fillRoundRect(4, 3, 8, 11, 4, opaque(0x7A8AA8));
            f.fillRect(6, 6, 1, 2, kWhite);
            f.fillRect(9, 6, 1, 2, kWhite);
            break;
        case 35:  // vampire
            f.fillPolygon({{1, 6}, {8, 10}, {15, 6}, {12, 12}, {4, 12}}, opaque(0x6A1A3A));
            f.fillRect(6, 11, 1, 3, kWhite);
            f.fillRect(9, 11, 1, 3, kWhite);
            break;
        case 36:  // rock man
            f.fillRoundRect(3, 3, 10, 11, 3, opaque(0x3A6AD0));
            f.fillRect(5, 6, 6, 3, opaque(0xF0D0A0));
            break;
        // Type 37 arrives here, and so would any number without a case of its own, so a new item
        // needs a case as well as a higher kItemCells.
        default:  // cyber girl
            f.fillRoundRect(3, 3, 10, 11, 3, opaque(0xE05AA0));
            f.fillRect(5, 6, 6, 3, opaque(0xF0D0A0));
            break;
    }
}

// One cell of the item strip: the slot frame behind the icon of cell k.
void itemCell(Raster& r, int x, int y, int k, int) {
    // The cell is painted on a canvas of its own and copied to (x, y) at the end, so all the
    // drawing can use coordinates from 0 to 15.
    Raster f(kIcon, kIcon);
    if (k == 0) {  // empty slot: a dashed frame
        // The step of two makes the dashes: i runs over 2, 4 and so on to 12, on rows and columns
        // 2 and 13.
        for (int i = 2; i < 14; i += 2) {
            f.set(i, 2, opaque(0x7A8AA0));
            f.set(i, 13, opaque(0x7A8AA0));
            f.set(2, i, opaque(0x7A8AA0));
            f.set(13, i, opaque(0x7A8AA0));
        }
    } else if (k == 1) {  // used slot: a grey disc with a slash
        f.fillDisc(8, 8, 6, opaque(0x8A8A8A));
        f.line(4, 12, 12, 4, opaque(0x4A4A4A), 2);
    } else {
        Raster art(kIcon - 2, kIcon - 2);
        Raster big(kIcon, kIcon);
        // Two slot cells come before the items, so cell 2 shows type 0 and cell 39, the last one,
        // shows type 37.
        itemIcon(big, k - 2);
        // Keep a one-pixel border clear for the outline.
        for (int yy = 0; yy < kIcon - 2; ++yy)
            for (int xx = 0; xx < kIcon - 2; ++xx) art.set(xx, yy, big.at(xx + 1, yy + 1));
        art.outline(kInk);
        // The copy above took its pixels from (1, 1) onwards, so drawing at (1, 1) puts each one
        // back where itemIcon painted it. The outline is added before this step, so it follows the
        // icon's shape and not the cell's edge.
        f.draw(art, 1, 1);
    }
    r.draw(f, x, y);
}

// Area-type icons: the list draws type t from frame (frames - 1 - t), so frame k stands for type
// 9 - k (types 0 to 9).
constexpr int kAreaIconFrames = 10;

void areaIcon(Raster& f, int k, int) {
    // The colours are listed by frame, so the first belongs to type 9 and the last to type 0. A
    // further type 10 would need its colour at the front and kAreaIconFrames raised to 11.
    static const uint32_t colours[kAreaIconFrames] = {0x9A9A9A, 0x7A5AD0, 0xE05AA0, 0x3AB0B0, 0xD03A3A,
                                                      0x8A8A8A, 0xE08A2A, 0xFFD23A, 0x4AA0E0, 0x3AB04A};
    const uint32_t c = colours[k % kAreaIconFrames];
    f.fillPolygon({{1, 1}, {10, 1}, {10, 8}, {5, 12}, {1, 8}}, opaque(c));
    f.fillRect(3, 3, 6, 2, shade(c, 1.5));
}

// Board mode icons: 0 solo, 1 team, 2 boss, 3 training, 4 free, 5 special.
void modeIcon(Raster& f, int k, int) {
    static const uint32_t colours[] = {0x3AB04A, 0x4A7AE0, 0xD03A3A, 0xE0B020, 0x9A6AD0, 0x3AB0B0};
    // The 6 is the length of the table and also the frame count given for "mode.png"; all three
    // must change together.
    const uint32_t c = colours[k % 6];
    // The tile fills columns 1 to 16 and rows 1 to 15, which leaves one pixel free on every side
    // of the 18 x 17 frame.
    f.fillRoundRect(1, 1, 16, 15, 4, opaque(c));
    const Argb w = kWhite;
    switch (k) {
        case 0: f.fillDisc(9, 8, 3, w); break;
        case 1:
            f.fillDisc(6, 8, 3, w);
            f.fillDisc(12, 8, 3, w);
            break;
        // A crown with three points, the middle one a row higher than the others.
        case 2: f.fillPolygon({{4, 12}, {4, 5}, {7, 8}, {9, 4}, {11, 8}, {14, 5}, {14, 12}}, w); break;
        case 3: f.frameRect(5, 4, 8, 8, w); break;
        case 4: f.fillPolygon({{9, 3}, {14, 8}, {9, 13}, {4, 8}}, w); break;
        default: f.fillRect(5, 7, 8, 3, w); break;
    }
}

void padlock(Raster& f, int, int) {
    f.fillRect(3, 0, 6, 2, opaque(0xB0B0B8));
    f.fillRect(2, 1, 2, 5, opaque(0xB0B0B8));
    f.fillRect(8, 1, 2, 5, opaque(0xB0B0B8));
    // The body starts on row 5, the last row of the shackle's legs, and is painted after them so
    // that they seem to go into it.
    f.fillRoundRect(0, 5, 12, 8, 2, opaque(0xE0B020));
    f.fillRect(5, 7, 2, 3, kInk);
}

void captionTile(Raster& f, int, int) {
    const int h = f.height();
    for (int y = 0; y < h; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row, so the brightness falls from 1.25
        // to 1.0. The tile must be at least two rows high, or this divides by zero. Each row has
        // one colour throughout, so copies placed side by side show no seam.
        const double t = double(y) / (h - 1);
        f.fillRect(0, y, f.width(), 1, shade(0x24496D, 1.0 + 0.25 * (1 - t)));
    }
    // The light top line and the dark bottom edge replace rows of the gradient, so they have to
    // follow the loop.
    f.fillRect(0, 0, f.width(), 1, opaque(0x6A8AB8));
    f.fillRect(0, h - 2, f.width(), 2, opaque(0x17393E));
}

}  // namespace

std::vector<Asset> lobbyAssets() {
    std::vector<Asset> a;
    // This entry is built directly because itemCell takes the cell's position in the strip and
    // does its own outlining.
    a.push_back(Asset{kGui, "item.png", kIcon, kIcon, kItemCells, itemCell});
    a.push_back(framed(kGui, "icon.png", 12, 14, kAreaIconFrames, 0x1A1A2A, areaIcon));
    a.push_back(framed(kGui, "trs.png", 32, 34, 1, 0, captionTile));
    a.push_back(framed(kGui, "mode.png", 18, 17, 6, 0x1A1A2A, modeIcon));
    a.push_back(framed(kGui, "lock2.png", 12, 13, 1, 0x1A1A2A, padlock));
    return a;
}

}  // namespace assetgen
