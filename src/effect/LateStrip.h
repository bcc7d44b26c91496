#pragma once
// Pictures decode on the render thread after their load was started, so a strip cut before its
// picture arrived has no frames. refreshStrip() cuts it again once the picture is there; the
// effects call it before drawing, so an effect created early still shows every frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "CLib/Image.h"
#include "CLib/mImage.h"
#include "model/FrameImage.h"

inline void refreshStrip(std::optional<FrameImage>& strip) {
    if (!strip || strip->nFrame > 0 || !strip->imgFrame || !strip->imgFrame->image) return;
    if (strip->imgFrame->image->getHeight() < strip->frameHeight) return;
    // emplace destroys the old strip before it builds the new one: take its values first.
    std::shared_ptr<mImage> image = strip->imgFrame;
    const int32_t width = strip->frameWidth, height = strip->frameHeight;
    strip.emplace(std::move(image), width, height);
}
