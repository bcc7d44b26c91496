/*
 * Keeps a terrain tile's picture in step with its pixels. createRGB fills the pixel model, cuts
 * then alter those pixels and mark a changed rectangle, and update carries that rectangle to a
 * texture, so a cut shows in paint only after update has run. The ownTexture flag decides whether
 * a texture may be rewritten or disposed here, because a source image can be shared between tiles.
 */
#include "map/CMap.h"

#include <exception>
#include <string>

#include "CLib/Image.h"
#include "CLib/mGraphics.h"
#include "CLib/mImage.h"
#include "coreLG/CCanvas.h"
#include "coreLG/CONFIG.h"
#include "gdx/Texture.h"
#include "map/MM.h"
#include "model/CRes.h"
#include "model/FilePack.h"
#include "model/IAction2.h"

std::array<std::shared_ptr<mImage>, HoleMasks::COUNT> CMap::holeIMask;
HoleMasks CMap::holeIntMask;
std::shared_ptr<mImage> CMap::MANGNHEN;
bool CMap::isDrawRGB = true;

namespace {

// The texture of an image handle, while it has one that is still alive.
gdx::Texture* liveTexture(const std::shared_ptr<mImage>& image) {
    if (!image || !image->image || !image->image->texture) return nullptr;
    gdx::Texture* t = image->image->texture.get();
    return t->isDisposed() ? nullptr : t;
}

}  // namespace

CMap::CMap(int32_t id_, int32_t x_, int32_t y_, std::shared_ptr<mImage> image, bool isDestroy_)
    : TerrainTile(id_, x_, y_, isDestroy_) {
    if (image) createRGB(std::move(image));
}

CMap::~CMap() {
    dispose();
}

void CMap::createRGB(std::shared_ptr<mImage> image) {
    // Must come before map is replaced: a flag left true would let update write into the new
    // source image and dispose schedule its texture for disposal.
    if (ownTexture) dispose();
    map = std::move(image);
    const Image* img = map && map->image ? map->image.get() : nullptr;
    const int32_t w = img ? img->getWidth() : 0, h = img ? img->getHeight() : 0;
    if (const CMap* sibling = MM::rgbMap(id)) {
        // Equal sizes let the pixels be copied without reading the image. The test against this
        // matters when the tile is already in the manager's list.
        if (sibling != this && sibling->width == w && sibling->height == h) {
            setPixels(w, h, sibling->aMap);
            return;
        }
    }
    try {
        std::vector<int32_t> pixels(size_t(w) * size_t(h));
        if (w > 0 && h > 0) map->getRGB(pixels, 0, w, 0, 0, w, h);
        setPixels(w, h, std::move(pixels));
    } catch (const std::exception& e) {
        CRes::warn("CMap: tile " + std::to_string(id) + " has no pixels: " + e.what());
        setPixels(0, 0, {});
    }
}

void CMap::update() {
    if (!changed) return;
    // The bounds are copied before the clear, and x1 and y1 are exclusive: x0 = 10 and x1 = 26
    // rewrite 16 columns.
    const int32_t x0 = changedX0, y0 = changedY0, x1 = changedX1, y1 = changedY1;
    clearChanged();
    if (!hasPixels()) return;
    if (gdx::Texture* texture = ownTexture ? liveTexture(map) : nullptr) {
        Image::updateTexture(*texture, aMap, width, height, x0, y0, x1 - x0, y1 - y0);
        return;
    }
    // Reached on the first change, and again if the own texture has been disposed elsewhere; the
    // new image takes all the pixels, so no earlier cut is lost.
    map = mImage::createImageNotRunable(aMap, width, height);
    ownTexture = true;
}

void CMap::paint(mGraphics& g) const {
    if (map) g.drawImage(map.get(), x, y, 0, false);
}

void CMap::dispose() {
    if (!ownTexture) return;
    if (map && map->image) Image::disposeLater(map->image->texture);
    map.reset();
    ownTexture = false;
}

void CMap::onInitCmap() {
    try {
        FilePack pack(CCanvas::getClassPathConfig(CONFIG::PATH_EFFECT + "Hole"));
        MANGNHEN = pack.loadImage(HoleMasks::WEB_FILE, IAction2::of([](const std::shared_ptr<Image>&) {}));
        for (int32_t k = 0; k < HoleMasks::COUNT; ++k) {
            // k is captured by value because the callback may run after the loop has moved on. A
            // null picture leaves that kind's mask as it was.
            holeIMask[size_t(k)] = pack.loadImage(
                HoleMasks::fileName(k), IAction2::of([k](const std::shared_ptr<Image>& image) {
                    if (!image) return;
                    const int32_t w = image->getWidth(), h = image->getHeight();
                    std::vector<int32_t> pixels(size_t(w) * size_t(h));
                    image->getRGB(pixels, 0, w, 0, 0, w, h);
                    holeIntMask.set(k, w, h, std::move(pixels));
                }));
        }
    } catch (const std::exception& e) {
        CRes::warn(std::string("CMap.onInitCmap: ") + e.what());
    }
}

void CMap::reset() {
    holeIMask = {};
    holeIntMask.clear();
    MANGNHEN.reset();
    isDrawRGB = true;
}
