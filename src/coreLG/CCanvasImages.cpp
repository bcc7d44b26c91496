// CCanvas: making new images from existing ones (frames cut from strips, rotated copies) and
// drawing an image rotated about its centre. Render thread.

#include <algorithm>
#include <vector>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "model/CRes.h"
#include "model/IAction2.h"

namespace {

// The s x s pixels of frame n of a strip s pixels wide (frames stacked top to bottom); nothing when
// the strip has no image.
bool readFrame(const std::shared_ptr<mImage>& strip, int32_t n, std::vector<int32_t>& pixels, int32_t& s) {
    if (strip == nullptr || strip->image == nullptr) {
        CRes::warn("CCanvas.cutImage: no strip image");
        return false;
    }
    s = strip->image->getWidth();
    pixels.assign(static_cast<size_t>(s) * static_cast<size_t>(s), 0);
    strip->image->getRGB(pixels, 0, s, 0, static_cast<int32_t>(static_cast<int64_t>(s) * n), s, s);
    return true;
}

}  // namespace

std::shared_ptr<Image> CCanvas::cutImage(const std::shared_ptr<mImage>& strip, int32_t n) {
    std::vector<int32_t> pixels;
    int32_t s = 0;
    if (!readFrame(strip, n, pixels, s)) return nullptr;
    return Image::createRGBImage(pixels, s, s, true);
}

std::shared_ptr<Image> CCanvas::cutImage(const std::shared_ptr<mImage>& strip, int32_t n,
                                         std::shared_ptr<IAction2> done) {
    std::vector<int32_t> pixels;
    int32_t s = 0;
    if (!readFrame(strip, n, pixels, s)) return nullptr;
    return Image::createRGBImage(pixels, s, s, true, std::move(done));
}

void CCanvas::rotateImage(const std::shared_ptr<Image>& source, int32_t angle, mGraphics&, int32_t, int32_t,
                          bool, std::shared_ptr<IAction2> done) {
    if (source == nullptr) {
        CRes::warn("CCanvas.rotateImage: no source image");
        return;
    }
    const int32_t w = source->getWidth();
    const int32_t h = source->getHeight();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<int32_t> src(count);
    source->getRGB(src, 0, w, 0, 0, w, h);
    std::vector<int32_t> dst(count);

    // 8-bit fixed point from the x1024 tables, divided by 1000 rather than 1024: the rotated sprites
    // have always come out about 2 % smaller than their source, and the art is drawn for that.
    const int64_t sn = static_cast<int64_t>(CRes::sin(angle)) * 256 / 1000;
    const int64_t cs = static_cast<int64_t>(CRes::cos(angle)) * 256 / 1000;
    const int32_t cx = w >> 1;
    const int32_t cy = h >> 1;
    for (int32_t j = 0; j < h; ++j) {
        const int64_t dy = j - cy;
        // Running sums along the row: each column step adds cs to x's and takes sn from y's.
        int64_t sumX = static_cast<int64_t>(cx) * 256 - cs * cx + sn * dy;
        int64_t sumY = static_cast<int64_t>(cy) * 256 + sn * cx + cs * dy;
        for (int32_t i = 0; i < w; ++i, sumX += cs, sumY -= sn) {
            // Arithmetic shifts: negative sums round toward minus infinity, then the edge repeats.
            const int64_t sx = std::clamp<int64_t>(sumX >> 8, 0, w - 1);
            const int64_t sy = std::clamp<int64_t>(sumY >> 8, 0, h - 1);
            dst[static_cast<size_t>(j) * w + i] = src[static_cast<size_t>(sy * w + sx)];
        }
    }
    Image::createRGBImage(dst, w, h, true, std::move(done));
}

void CCanvas::rotateImage(const std::shared_ptr<mImage>& image, int32_t angle, mGraphics& g, int32_t x,
                          int32_t y, bool) {
    if (image == nullptr || image->image == nullptr) {
        g.drawImage(image, x, y, mGraphics::HCENTER | mGraphics::VCENTER, false);
        return;
    }
    g.rotate(static_cast<float>(angle), image->image->getWidth() / 2, image->image->getHeight() / 2);
    g.drawImage(image, x, y, mGraphics::HCENTER | mGraphics::VCENTER, false);
    g.resetRotate();
}
