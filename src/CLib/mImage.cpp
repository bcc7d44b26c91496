/*
 * Builds image handles by forwarding to the matching Image factories and wrapping what they
 * return. The path forms first rewrite the extension and turn exceptions into a logged warning,
 * while the byte and pixel forms let exceptions reach the caller. Pixel and size queries go
 * straight to the wrapped image, which may be absent.
 */
#include "CLib/mImage.h"

#include <stdexcept>

#include "CLib/Image.h"
#include "base/Log.h"
#include "model/IAction2.h"

mImage::mImage(std::shared_ptr<Image> image) : image(std::move(image)) {}

std::string mImage::pngPath(std::string path) {
    static constexpr std::string_view from = ".img";
    static constexpr std::string_view to = ".png";
    // The search resumes just past the replacement, so it always advances: in "/a.img.img" the
    // first match is at 2 and the next search starts at 6. The match is case-sensitive.
    for (size_t at = path.find(from); at != std::string::npos; at = path.find(from, at + to.size()))
        path.replace(at, from.size(), to);
    return path;
}

std::shared_ptr<mImage> mImage::createImage(const std::string& path) {
    try {
        auto image = Image::createImage(pngPath(path));
        // An absent image gives an absent handle here, whereas the byte and pixel forms return a
        // handle whose `image` is null.
        if (image == nullptr) return nullptr;
        return std::make_shared<mImage>(std::move(image));
    } catch (const std::exception& e) {
        base::Log::warn("mImage.createImage " + path + " -> " + e.what());
        return nullptr;
    }
}

void mImage::createImage(const std::string& path, std::shared_ptr<IAction2> done) {
    try {
        Image::createImage(pngPath(path), std::move(done));
    } catch (const std::exception& e) {
        // The exception stops here and nothing is returned, so the caller cannot tell from this
        // call that loading failed.
        base::Log::warn("mImage.createImage " + path + " -> " + e.what());
    }
}

std::shared_ptr<mImage> mImage::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                            std::shared_ptr<IAction2> done) {
    return std::make_shared<mImage>(Image::createImage(bytes, offset, length, std::move(done)));
}

// Literal keys arrive through the const char* overload; without it they would convert to bool and
// select the flag form.
std::shared_ptr<mImage> mImage::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                            const std::string& key) {
    return std::make_shared<mImage>(Image::createImage(bytes, offset, length, key));
}

std::shared_ptr<mImage> mImage::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                            bool flag) {
    return std::make_shared<mImage>(Image::createImage(bytes, offset, length, flag));
}

std::shared_ptr<mImage> mImage::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                            const std::string& path, const std::string& name) {
    return std::make_shared<mImage>(Image::createImage(bytes, offset, length, path, name));
}

std::shared_ptr<mImage> mImage::createImage(const std::vector<int32_t>& argb, int32_t w, int32_t h) {
    return std::make_shared<mImage>(Image::createImage(argb, w, h));
}

std::shared_ptr<mImage> mImage::createImageNotRunable(const std::vector<int32_t>& argb, int32_t w,
                                                      int32_t h) {
    return std::make_shared<mImage>(Image::createImageNotRunable(argb, w, h));
}

void mImage::getRGB(std::vector<int32_t>& out, int32_t offset, int32_t scanLength, int32_t x, int32_t y,
                    int32_t w, int32_t h) const {
    // A missing image throws, as leaving `out` untouched would pass for a successful read.
    if (image == nullptr) throw std::runtime_error("mImage.getRGB: no image");
    image->getRGB(out, offset, scanLength, x, y, w, h);
}

// Being static, it accepts a null handle, which is tested before its image.
int32_t mImage::widthOf(const std::shared_ptr<mImage>& img) {
    return img && img->image ? img->image->getWidth() : 0;
}

int32_t mImage::heightOf(const std::shared_ptr<mImage>& img) {
    return img && img->image ? img->image->getHeight() : 0;
}
