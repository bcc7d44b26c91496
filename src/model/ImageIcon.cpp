/*
 * Fills an icon record either from encoded bytes or by sharing a ready image.
 */
#include "model/ImageIcon.h"

#include "CLib/mImage.h"

ImageIcon::ImageIcon(int32_t id, const std::vector<uint8_t>& bytes, int32_t length)
    : img(mImage::createImage(bytes, 0, length, std::string())), id(id) {}

ImageIcon::ImageIcon(int32_t id, std::shared_ptr<mImage> image) : img(std::move(image)), id(id) {}
