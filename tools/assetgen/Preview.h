#pragma once
// Contact sheets for looking at the generated art by eye (assetgen --preview): the twelve fonts: a sample line per font,
// laid out the way the game lays text out (glyph bands, advance + spacing), and the catalogue.

#include <string>
#include <vector>

#include "Catalogue.h"
#include "FontStrips.h"

namespace assetgen {

Raster fontPreview(const std::vector<StripResult>& strips, int zoom);
// Every catalogue image side by side on a two-tone background (to show transparency), zoomed.
Raster catalogueSheet(int zoom);

}  // namespace assetgen
