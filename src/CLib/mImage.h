#pragma once
// The image handle game code holds: one device-layer Image, absent when its factory gave none. It
// keeps no cache: every factory call makes a new handle around a new image. Handles are shared
// (std::shared_ptr) by the screens and sprites that draw them. The factories follow Image's
// threading: the path and callback forms post their texture work to the render thread, the
// NotRunable and flag forms work at once on it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Image;
class IAction2;

class mImage {
public:
    mImage() = default;
    explicit mImage(std::shared_ptr<Image> image);

    std::shared_ptr<Image> image;

    // The resource image at `path` ("/gui/x.png"; every ".img" is read as ".png"). Absent when the
    // load could not even be started (the failure is logged).
    static std::shared_ptr<mImage> createImage(const std::string& path);
    // The same, handing the finished Image to `done` on the render thread (callers wrap it
    // themselves).
    static void createImage(const std::string& path, std::shared_ptr<IAction2> done);
    // Handles around the Image factories of the same arguments; `image` is absent when the factory
    // gave none.
    static std::shared_ptr<mImage> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                               int32_t length, std::shared_ptr<IAction2> done);
    static std::shared_ptr<mImage> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                               int32_t length, const std::string& key);
    static std::shared_ptr<mImage> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                               int32_t length, const char* key) {
        return createImage(bytes, offset, length, std::string(key));
    }
    static std::shared_ptr<mImage> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                               int32_t length, bool flag);
    static std::shared_ptr<mImage> createImage(const std::vector<uint8_t>& bytes, int32_t offset,
                                               int32_t length, const std::string& path,
                                               const std::string& name);
    static std::shared_ptr<mImage> createImage(const std::vector<int32_t>& argb, int32_t w, int32_t h);
    static std::shared_ptr<mImage> createImageNotRunable(const std::vector<int32_t>& argb, int32_t w,
                                                         int32_t h);

    // The image's pixels as ARGB (Image::getRGB); throws std::runtime_error without an image or texture.
    void getRGB(std::vector<int32_t>& out, int32_t offset, int32_t scanLength, int32_t x, int32_t y,
                int32_t w, int32_t h) const;

    // The size of a handle's image; 0 for an absent handle or image.
    static int32_t widthOf(const std::shared_ptr<mImage>& img);
    static int32_t heightOf(const std::shared_ptr<mImage>& img);

    // ".img" replaced by ".png" everywhere in `path`.
    static std::string pngPath(std::string path);
};
