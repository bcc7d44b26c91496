/*
 * Unpacks the five scenery values into named fields once, so later writes to `values` do not reach
 * them.
 */
#include "map/MapFile.h"

#include <utility>

MapFile::MapFile(std::vector<uint8_t> bytes, int8_t id, const std::array<int16_t, 5>& v)
    : data(std::move(bytes)),
      mapID(id),
      values(v),
      backGroundID(v[0]),
      yBackGround(v[1]),
      yCloud(v[2]),
      yWater(v[3]),
      water_class(v[4]) {}
