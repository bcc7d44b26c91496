#pragma once
// Contact sheets for looking at the generated art by eye (assetgen --preview): the twelve fonts: a sample line per font,
// laid out the way the game lays text out (glyph bands, advance + spacing), and the catalogue.

#include <string>
#include <vector>

#include "Catalogue.h"
#include "FontStrips.h"

namespace assetgen {

Raster fontPreview(const std::vector<StripResult>& strips, int zoom);
// One font's chart: every glyph of its list in list order, then words with marked letters side by
// side, on a dark and a pale half.
Raster fontChart(const StripResult& strip, int zoom);
// Every catalogue image side by side on a two-tone background (to show transparency), zoomed.
Raster catalogueSheet(int zoom);

}  // namespace assetgen
