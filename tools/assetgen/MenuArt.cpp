#include "MenuArt.h"

#include "ArtKit.h"

namespace assetgen {

namespace {

constexpr uint32_t kGold = 0xFFC21F;
constexpr uint32_t kInk = 0x1B2A4A;
constexpr uint32_t kPaper = 0xFFF6DC;
constexpr uint32_t kSeal = 0xD8342C;

// A right-pointing arrow head, 14 × 21: gold with a lit upper half and a dark outline. The menu
// draws it at the bar's left end and turned half round at the right end.
void menuArrow(Raster& f, int, int) {
    f.fillPolygon({{1, 1}, {12, 10}, {1, 19}}, opaque(kGold));
    f.fillPolygon({{2, 3}, {10, 10}, {2, 10}}, kit::shade(kGold, 1.35));
    f.fillPolygon({{2, 11}, {10, 11}, {2, 17}}, kit::shade(kGold, 0.8));
}

// An envelope, 16 × 12: closed with a red seal (unread), or open with the letter showing (read).
void envelope(Raster& f, bool open) {
    const Argb paper = opaque(kPaper), edge = kit::shade(kPaper, 0.7), ink = opaque(kInk);
    if (open) {
        // The letter sticks out of the open flap.
        f.fillRect(3, 0, 10, 7, opaque(0xFFFFFF));
        f.line(5, 2, 10, 2, ink);
        f.line(5, 4, 9, 4, ink);
        f.fillRect(1, 5, 14, 6, paper);
        f.line(1, 5, 7, 9, edge);
        f.line(14, 5, 8, 9, edge);
    } else {
        f.fillRect(1, 2, 14, 9, paper);
        f.line(1, 2, 7, 7, edge);
        f.line(14, 2, 8, 7, edge);
        f.fillDisc(8, 7, 2, opaque(kSeal));
    }
}

}  // namespace

std::vector<Asset> menuAssets() {
    return {
        kit::framed("gui/gui", "arrowMenu.png", 14, 21, 1, kInk, menuArrow),
        kit::framed("gui/gui", "msg0.png", 16, 12, 1, kInk, [](Raster& f, int, int) { envelope(f, false); }),
        kit::framed("gui/gui", "msg1.png", 16, 12, 1, kInk, [](Raster& f, int, int) { envelope(f, true); }),
    };
}

}  // namespace assetgen
