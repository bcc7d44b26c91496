#pragma once
// One entry of the tile-image cache: a decoded tile image and its tile id.

#include <cstdint>
#include <memory>

class mImage;

class MapImage {
public:
    MapImage(std::shared_ptr<mImage> image_, int32_t id_) : image(std::move(image_)), id(id_) {}

    std::shared_ptr<mImage> image;
    int32_t id;
};
