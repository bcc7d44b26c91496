/*
 * Turns a frame number into a region of one image. A strip object works out the top row of each
 * frame once, in pos, and later draws cut from it; a rotation object requests its turned copies at
 * construction and picks one by angle. Both kinds share drawFrame, which checks nFrame first and
 * then branches on isRotate. After unload the draw calls do nothing, although nFrame keeps its
 * value.
 */
#include "model/FrameImage.h"

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "gdx/SpriteBatch.h"
#include "model/IAction2.h"

FrameImage::FrameImage(std::shared_ptr<mImage> image, int32_t frameWidth, int32_t frameHeight)
    : imgFrame(std::move(image)), frameHeight(frameHeight), frameWidth(frameWidth) {
    // Read through the member, because the parameter has been moved from. An image 100 high with
    // frames of 30 gives 3 frames, at 0, 30 and 60.
    totalHeight = mImage::heightOf(imgFrame);
    // A zero frame height would divide by zero; such a strip simply has no frames.
    nFrame = frameHeight > 0 ? totalHeight / frameHeight : 0;
    pos.resize(size_t(nFrame));
    for (int32_t i = 0; i < nFrame; ++i) pos[size_t(i)] = frameHeight * i;
}

FrameImage::FrameImage(std::shared_ptr<mImage> image, int32_t frameWidth, int32_t frameHeight, bool)
    : FrameImage(std::move(image), frameWidth, frameHeight) {}

FrameImage::FrameImage(std::shared_ptr<mImage> image, int32_t n) : imgFrame(std::move(image)) {
    frameWidth = mImage::widthOf(imgFrame);
    frameHeight = mImage::heightOf(imgFrame);
    isRotate = true;
    // No turn can be split into zero frames; such an image has none.
    nFrame = n > 0 ? n : 0;
    imgList = std::make_shared<std::vector<std::shared_ptr<mImage>>>(size_t(nFrame));
    if (nFrame == 0 || !imgFrame || !imgFrame->image) return;
    // For n = 8 the step is 45: copies are requested for 45, 135, 225 and 315, while frame 0 and
    // the right angles come from the source image. drawFrame must derive its angle from the same
    // truncated step, or it would pick the wrong case.
    const int32_t step = 360 / nFrame;
    // The rotation takes a drawing object it does not use; it gets an idle one of its own.
    gdx::SpriteBatch idleBatch(1);
    mGraphics idle(idleBatch);
    for (int32_t k = 1; k < nFrame; ++k) {
        const int32_t angle = k * step;
        if (angle == 90 || angle == 180 || angle == 270) continue;
        // A copy may arrive after this object is gone; the lock then fails and the copy is
        // dropped.
        std::weak_ptr<std::vector<std::shared_ptr<mImage>>> slots = imgList;
        CCanvas::rotateImage(imgFrame->image, angle, idle, -1, -1, false,
                             IAction2::of([slots, k](const std::shared_ptr<Image>& rotated) {
                                 if (auto list = slots.lock()) (*list)[size_t(k)] = std::make_shared<mImage>(rotated);
                             }));
    }
}

void FrameImage::drawFrame(int32_t index, int32_t x, int32_t y, int32_t transform, int32_t anchor, mGraphics& g) {
    drawFrame(index, x, y, transform, anchor, g, true);
}

void FrameImage::drawFrame(int32_t index, int32_t x, int32_t y, int32_t transform, int32_t anchor, mGraphics& g,
                           bool clip) {
    if (index < 0 || index >= nFrame) return;
    if (!isRotate) {
        if (size_t(index) >= pos.size()) return;  // unloaded
        g.drawRegion(imgFrame, 0, pos[size_t(index)], frameWidth, frameHeight, transform, x, y, anchor, clip);
        return;
    }
    if (!imgFrame) return;
    const int32_t angle = index * (360 / nFrame);
    // Only the prepared copies apply the caller's transform; frame 0 and the right angles ignore
    // it.
    switch (angle) {
        case 0:
            g.drawImage(imgFrame, x, y, mGraphics::HCENTER | mGraphics::VCENTER, clip);
            break;
        case 90:
            g.drawRegion(imgFrame, 0, 0, mImage::widthOf(imgFrame), mImage::heightOf(imgFrame), mGraphics::TRANS_MIRROR_ROT270, x, y,
                         anchor, clip);
            break;
        case 180:
            g.drawRegion(imgFrame, 0, 0, frameWidth, frameHeight, mGraphics::TRANS_MIRROR_ROT180, x, y, anchor, clip);
            break;
        case 270:
            g.drawRegion(imgFrame, 0, 0, frameWidth, frameHeight, mGraphics::TRANS_MIRROR_ROT90, x, y, anchor, clip);
            break;
        default:
            if (imgList && (*imgList)[size_t(index)])
                g.drawRegion((*imgList)[size_t(index)], 0, 0, frameWidth, frameHeight, transform, x, y, anchor, clip);
            break;
    }
}

void FrameImage::drawRegionFrame(int32_t frame, int32_t x, int32_t y, int32_t transform, int32_t anchor,
                                 mGraphics& g, int32_t a, int32_t b) {
    if (isRotate || !imgFrame) return;
    const int64_t side = mImage::widthOf(imgFrame);
    // Widened before multiplying, so that a large a × b does not wrap into a valid index. On an
    // image 20 wide and 100 high, index 4 ends at row 100 and is drawn; index 5 is refused.
    const int64_t index = int64_t(frame) + int64_t(a) * b;
    if (side <= 0 || index < 0 || (index + 1) * side > mImage::heightOf(imgFrame)) return;
    g.drawRegion(imgFrame, 0, int32_t(index * side), int32_t(side), int32_t(side), transform, x, y, anchor, true);
}

void FrameImage::fillFrame(int32_t index, int32_t x, int32_t y, int32_t percent, int32_t, int32_t anchor, mGraphics& g,
                           bool clip) {
    // A rotation object has an empty pos and so draws no bar. At 50 per cent, a frame 33 wide
    // shows 16 columns.
    if (index < 0 || index >= nFrame || size_t(index) >= pos.size()) return;
    // Truncates toward zero, like the integer division it stands for.
    const auto w = int32_t(int64_t(percent) * frameWidth / 100);
    g.drawRegion(imgFrame, 0, pos[size_t(index)], w, frameHeight, 0, x, y, anchor, clip);
}

void FrameImage::unload() {
    // Gives up this object's reference only; other holders keep the image alive.
    imgFrame.reset();
    pos.clear();
}
