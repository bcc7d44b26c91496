#pragma once
// The catalogue of every fixed-name image the client opens: loose image files under the resource
// folder and entries of the resource packs, each with its size (and frame layout for strips) and
// the painter that draws it. A new image is one more row; the generator writes one file per
// loose row and one pack per pack path, entries in row order.

#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

namespace assetgen {

struct Asset {
    // Pack path relative to the resource folder ("effect/Hole"), or empty for a loose file.
    std::string pack;
    // The file path relative to the resource folder for a loose file ("map/corner.png"), or the
    // entry name inside the pack ("h32x26.png").
    std::string name;
    int frameWidth = 0;
    int frameHeight = 0;
    int frames = 1;  // a vertical strip of equal frames, frame k at y = k × frameHeight
    // Paints frame `k` of `frames` into `r` at (x, y), a frameWidth × frameHeight box.
    std::function<void(Raster& r, int x, int y, int k, int frames)> paint;
};

// The packs the game opens, written even while they have no entries (an empty pack is valid).
const std::vector<std::string>& packPaths();
const std::vector<Asset>& catalogue();

// Renders one asset (all its frames) into a picture.
Raster renderAsset(const Asset& a);

}  // namespace assetgen
