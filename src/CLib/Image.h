#pragma once
// A texture-backed image of the device layer, made from a resource file, from encoded image bytes
// (resource packs, server messages) or from an array of ARGB pixels (terrain, effects). Images are
// shared (std::shared_ptr) by whoever draws them; the texture keeps a CPU copy of its pixels, so
// getRGB works for every image that has its texture.
//
// Textures belong to the render thread. The posted factories may be called from any thread: they
// return at once an image without texture (0 x 0) and hand the texture work to the render thread
// (gdx Application::postRunnable), where it runs before the next frame's input and logic; their
// completion callbacks run there too. The synchronous factories and updateTexture run on the render
// thread. A posted task that fails (a missing file, bytes that do not decode) is logged; its image
// keeps no texture and its callback is not called.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdx/TextureRegion.h"

namespace gdx {
class Pixmap;
class Texture;
}  // namespace gdx

class IAction2;

class Image {
public:
    // Absent until made on the render thread.
    std::shared_ptr<gdx::Texture> texture;
    // Unused by the game's own factories; kept for images built by hand.
    gdx::TextureRegion tRegion;
    // The texture size in pixels; 0 until the texture exists.
    int32_t width = 0;
    int32_t height = 0;

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    int32_t _getWidth() const { return width; }
    int32_t _getHeight() const { return height; }

    // Reads the w x h pixels at (x, y) as ARGB, row by row, into `out` from index 0: alpha << 24 |
    // red << 16 | green << 8 | blue, and 0x00FFFFFF for a fully transparent pixel (also outside the
    // image). Only min(out.size(), w * h) values are written; offset and scanLength are ignored, as
    // every caller reads whole rectangles. Throws std::runtime_error when the texture does not exist.
    void getRGB(std::vector<int32_t>& out, int32_t offset, int32_t scanLength, int32_t x, int32_t y,
                int32_t w, int32_t h) const;

    // Posted factories: the image comes back without texture; the texture exists from the next frame.
    // The resource file "res" + path (path starts with "/").
    static std::shared_ptr<Image> createImage(const std::string& path);
    // The same file (from local storage on a PC build), then done->perform(image); returns nothing.
    static void createImage(const std::string& path, std::shared_ptr<IAction2> done);
    // Encoded image bytes (PNG), decoded on the render thread, then done->perform(image).
    static std::shared_ptr<Image> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                              int32_t length, std::shared_ptr<IAction2> done);
    // Encoded bytes decoded at once on the calling thread: a failure is logged with `key` and the
    // result is absent; the texture follows on the render thread.
    static std::shared_ptr<Image> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                              int32_t length, const std::string& key);
    static std::shared_ptr<Image> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                              int32_t length, const char* key) {
        return createImage(bytes, offset, length, std::string(key));
    }
    // Encoded bytes; the name labels a failure in the log. The path is where a saved copy would
    // go: the game keeps none (its save hook, CRes::onSaveToFile, is empty), so it goes unused.
    static std::shared_ptr<Image> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                              int32_t length, const std::string& path,
                                              const std::string& name);
    // ARGB pixels (see fillArgb), w x h, optionally followed by done->perform(image).
    static std::shared_ptr<Image> createImage(const std::vector<int32_t>& argb, int32_t w, int32_t h);
    static std::shared_ptr<Image> createImage(const std::vector<int32_t>& argb, int32_t w, int32_t h,
                                              std::shared_ptr<IAction2> done);
    // The same as the two above; the alpha flag is ignored (fillArgb decides transparency).
    static std::shared_ptr<Image> createRGBImage(const std::vector<int32_t>& argb, int32_t w, int32_t h,
                                                 bool alpha);
    static std::shared_ptr<Image> createRGBImage(const std::vector<int32_t>& argb, int32_t w, int32_t h,
                                                 bool alpha, std::shared_ptr<IAction2> done);
    // Disposes the texture on the render thread before the next frame; nothing for an absent one.
    static void disposeLater(std::shared_ptr<gdx::Texture> texture);

    // Synchronous operations (render thread).
    // Encoded bytes (resource packs): a failure is logged and the image comes back without texture.
    // The flag is not used.
    static std::shared_ptr<Image> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                              int32_t length, bool flag);
    // ARGB pixels made into a texture at once (the terrain).
    static std::shared_ptr<Image> createImageNotRunable(const std::vector<int32_t>& argb, int32_t w,
                                                        int32_t h);
    // Redraws an existing texture from ARGB pixels of w x h at (0, 0) (the terrain's refresh).
    static void updateTexture(gdx::Texture& texture, const std::vector<int32_t>& argb, int32_t w, int32_t h);
    // Redraws only the rectangle (rx, ry, rw, rh) of that texture from the same w x h pixels (the
    // terrain's refresh after a cut); the part outside the pixels is dropped.
    static void updateTexture(gdx::Texture& texture, const std::vector<int32_t>& argb, int32_t w, int32_t h,
                              int32_t rx, int32_t ry, int32_t rw, int32_t rh);

    // A w x h RGBA8888 pixmap from ARGB values in row-major order: 0xFF000001 and 0x00FFFFFF (the
    // terrain's and effects' transparent colours) become fully transparent, every other value opaque
    // with its red, green and blue (the array's alpha is not used). Throws std::invalid_argument when
    // the array holds fewer than w * h values or a size is negative.
    static gdx::Pixmap fillArgb(const std::vector<int32_t>& argb, int32_t w, int32_t h);

private:
    // Gives the image a texture made from `pixels` (nearest filtering) and its size.
    void attach(gdx::Pixmap&& pixels);
    // Runs `task` on the render thread before the next frame; failures are logged under `what`.
    static void post(std::string what, std::function<void()> task);
};
