#pragma once
// The characters: for each of the ten playable classes (and the eleventh, magenta kind) a body sheet
// of ten frames stacked vertically, drawn facing left (0 to 3 aiming, 4 and 5 walking, 6 hurt,
// 7 dead, 8 and 9 winning), and for the ten classes an equipment sheet of six frames across and
// two pieces of each type down (gun, hat, armour, glasses, wings), each cell the class's body box,
// so that a piece drawn over its body frame lines up with it in every frame. Classes differ in
// silhouette (head, hair, ears, size) and colour.

#include <cstdint>

#include "Raster.h"

namespace assetgen {

// The body box of a class (the frame size of its sheet).
int classWidth(int cls);
int classHeight(int cls);
// The main colour of a class (its bullet and icon tint too).
uint32_t classColour(int cls);

// Ten frames of the class's box stacked vertically.
Raster bodySheet(int cls);
// Six frames across, rows type * 2 + piece: the equipment sheet of the class.
Raster equipSheet(int cls);

// Pieces of each type in the sample catalogue, and frames per piece.
inline constexpr int kPiecesPerType = 2;
inline constexpr int kPieceFrames = 6;

}  // namespace assetgen
