#pragma once
// One crafting-material icon sent by the server: its id and its image. Kept by MaterialIconMn.
// Render thread only.

#include <cstdint>
#include <memory>
#include <vector>

class mImage;

class ImageIcon {
public:
    // Decodes the first `length` bytes (the texture follows on the render thread).
    ImageIcon(int32_t id, const std::vector<uint8_t>& bytes, int32_t length);
    ImageIcon(int32_t id, std::shared_ptr<mImage> image);

    std::shared_ptr<mImage> img;
    int32_t id = 0;
};
