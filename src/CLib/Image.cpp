/*
 * Turns encoded pictures and ARGB arrays into nearest-filtered textures, and reads texture pixels
 * back as ARGB. The posted factories hand their texture work to the application's queue and return
 * an image that stays without a texture until that task has run; the synchronous ones build it
 * before returning. Both kinds end in attach, which fills in the texture and its size together.
 * ARGB input passes through putRgba, so the same rule for clear and opaque pixels holds for whole
 * pictures and partial updates. Input is checked and copied before a task is posted, so the
 * caller's buffers may change afterwards.
 */
#include "CLib/Image.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>

#include "CLib/LibSysTem.h"
#include "base/DeviceFacts.h"
#include "base/Log.h"
#include "gdx/Application.h"
#include "gdx/Files.h"
#include "gdx/Gdx.h"
#include "gdx/Pixmap.h"
#include "gdx/Texture.h"
#include "model/IAction2.h"

namespace {

// The bytes [offset, offset + length) of `bytes`, or nothing when that range does not lie inside it.
std::optional<std::vector<uint8_t>> slice(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
    // The order matters: the subtraction is done only once offset is known not to exceed the size,
    // so it cannot wrap around. With 10 bytes and offset 4, length 6 passes and 7 is refused;
    // offset 10 with length 0 gives an empty vector, not a refusal.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) > bytes.size() ||
        static_cast<size_t>(length) > bytes.size() - static_cast<size_t>(offset))
        return std::nullopt;
    return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + length);
}

std::string rangeError(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length) {
    return "byte range " + std::to_string(offset) + "+" + std::to_string(length) + " outside " +
           std::to_string(bytes.size()) + " bytes";
}

// Reports a picture that could not be opened or decoded: always printed (a broken resource must
// show in any build, not only in a developing one), and once per picture and reason, so that a
// picture asked for again and again does not flood the log.
void reportFailure(const std::string& what, const std::string& reason) {
    // Both objects are created on first use and never destroyed, so a failure reported while the
    // program's other statics are being torn down still finds them.
    static std::mutex* mutex = new std::mutex;
    static std::set<std::string>* reported = new std::set<std::string>;
    {
        // The lock covers only the set; the log is written after it is released.
        std::lock_guard lock(*mutex);
        if (!reported->insert(what + "\n" + reason).second) return;
    }
    base::Log::out("Image: " + what + " failed -> " + reason);
}

// The image file behind a resource path: internal, or local storage on a PC build.
gdx::FileHandle resourceFile(const std::string& path, bool allowLocal) {
    // Thrown inside a posted task, this ends in the guard of post and is logged like a picture
    // that failed to decode.
    if (gdx::Gdx::files == nullptr) throw std::runtime_error("no file service");
    const std::string name = LibSysTem::res + path;
    return allowLocal && base::DeviceFacts::isPc() ? gdx::Gdx::files->local(name) : gdx::Gdx::files->internal(name);
}

// One ARGB pixel of the game as RGBA bytes: the two colours the game uses for "no pixel" become clear,
// every other pixel is drawn opaque.
void putRgba(uint32_t v, uint8_t* out) {
    // Only these two exact values become clear; the incoming alpha is otherwise ignored. So
    // 0x80204080 is written as 20 40 80 FF, and 0x00000000 becomes opaque black.
    if (v == 0xFF000001u || v == 0x00FFFFFFu) {
        out[0] = out[1] = out[2] = out[3] = 0;
    } else {
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
        out[3] = 0xFF;
    }
}

}  // namespace

// Takes over the pixels and replaces the texture and size. The members are set only after the
// texture has been made, so a throw while making it leaves the image as it was.
void Image::attach(gdx::Pixmap&& pixels) {
    auto made = std::make_shared<gdx::Texture>(std::move(pixels));
    made->setFilter(gdx::TextureFilter::Nearest, gdx::TextureFilter::Nearest);
    width = made->getWidth();
    height = made->getHeight();
    texture = std::move(made);
}

// The guard also covers a completion callback run inside the task: a standard exception from it is
// logged under the picture's name and goes no further, whether the task is queued or run at once.
void Image::post(std::string what, std::function<void()> task) {
    auto guarded = [what = std::move(what), task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& e) {
            reportFailure(what, e.what());
        }
    };
    // Without a running application there is no render thread to wait for: the work is done at once.
    if (gdx::Gdx::app != nullptr)
        gdx::Gdx::app->postRunnable(std::move(guarded));
    else
        guarded();
}

// --- Posted factories ------------------------------------------------------------------------------

std::shared_ptr<Image> Image::createImage(const std::string& path) {
    auto image = std::make_shared<Image>();
    // The task holds its own reference to the image, so it can finish even if the caller has
    // dropped the returned one.
    post("load " + path, [image, path] { image->attach(gdx::Pixmap::fromFile(resourceFile(path, false))); });
    return image;
}

void Image::createImage(const std::string& path, std::shared_ptr<IAction2> done) {
    // The callback is the only way to get this image, and it is not called when the file cannot be
    // opened or decoded.
    post("load " + path, [path, done = std::move(done)] {
        auto image = std::make_shared<Image>();
        image->attach(gdx::Pixmap::fromFile(resourceFile(path, true)));
        if (done) done->perform(image);
    });
}

std::shared_ptr<Image> Image::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                          std::shared_ptr<IAction2> done) {
    auto image = std::make_shared<Image>();
    auto data = slice(bytes, offset, length);
    // A bad range yields an image that never gets a texture, and `done` is not called.
    if (!data) {
        base::Log::warn("Image.createImage: " + rangeError(bytes, offset, length));
        return image;
    }
    // Held through a shared pointer so that copying the task copies a reference and not the
    // encoded bytes.
    auto encoded = std::make_shared<std::vector<uint8_t>>(std::move(*data));
    post("decode", [image, encoded, done = std::move(done)] {
        image->attach(gdx::Pixmap::decodePng(*encoded));
        if (done) done->perform(image);
    });
    return image;
}

std::shared_ptr<Image> Image::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                          const std::string& key) {
    // Decoding happens here, on the calling thread, so corrupt data is known at once and answered
    // with null; only the making of the texture is posted.
    std::shared_ptr<gdx::Pixmap> pixels;
    try {
        auto data = slice(bytes, offset, length);
        if (!data) throw std::out_of_range(rangeError(bytes, offset, length));
        pixels = std::make_shared<gdx::Pixmap>(gdx::Pixmap::decodePng(*data));
    } catch (const std::exception& e) {
        reportFailure("decode \"" + key + "\"", e.what());
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    // The pixels are moved out of the shared pixmap, so this task can do its work only once.
    post("texture for " + key, [image, pixels] { image->attach(std::move(*pixels)); });
    return image;
}

std::shared_ptr<Image> Image::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                          [[maybe_unused]] const std::string& path,
                                          const std::string& name) {
    auto image = std::make_shared<Image>();
    auto data = slice(bytes, offset, length);
    if (!data) {
        base::Log::warn("Image.createImage: " + rangeError(bytes, offset, length) + " for " + name);
        return image;
    }
    auto encoded = std::make_shared<std::vector<uint8_t>>(std::move(*data));
    post("decode " + name, [image, encoded, name] {
        image->attach(gdx::Pixmap::decodePng(*encoded));
    });
    return image;
}

std::shared_ptr<Image> Image::createImage(const std::vector<int32_t>& argb, int32_t w, int32_t h) {
    return createImage(argb, w, h, nullptr);
}

std::shared_ptr<Image> Image::createImage(const std::vector<int32_t>& argb, int32_t w, int32_t h,
                                          std::shared_ptr<IAction2> done) {
    // The pixels are taken now: the caller may reuse its array before the task runs.
    auto pixels = std::make_shared<gdx::Pixmap>(fillArgb(argb, w, h));
    auto image = std::make_shared<Image>();
    // A negative size or a short array has already thrown to the caller by now, outside the guard
    // of post.
    post("texture from pixels", [image, pixels, done = std::move(done)] {
        image->attach(std::move(*pixels));
        if (done) done->perform(image);
    });
    return image;
}

std::shared_ptr<Image> Image::createRGBImage(const std::vector<int32_t>& argb, int32_t w, int32_t h, bool) {
    return createImage(argb, w, h, nullptr);
}

std::shared_ptr<Image> Image::createRGBImage(const std::vector<int32_t>& argb, int32_t w, int32_t h, bool,
                                             std::shared_ptr<IAction2> done) {
    return createImage(argb, w, h, std::move(done));
}

void Image::disposeLater(std::shared_ptr<gdx::Texture> texture) {
    // The task keeps the texture alive until it is disposed; anyone else still holding it is left
    // with a disposed texture.
    if (texture == nullptr) return;
    post("dispose", [texture = std::move(texture)] { texture->dispose(); });
}

// --- Synchronous operations ------------------------------------------------------------------------

std::shared_ptr<Image> Image::createImage(const std::vector<uint8_t>& bytes, int32_t offset, int32_t length,
                                          bool) {
    // The texture is made on the calling thread. A failure is logged on each call, without the
    // once-only filter of reportFailure, and returns an image with no texture.
    auto image = std::make_shared<Image>();
    try {
        auto data = slice(bytes, offset, length);
        if (!data) throw std::out_of_range(rangeError(bytes, offset, length));
        image->attach(gdx::Pixmap::decodePng(*data));
    } catch (const std::exception& e) {
        base::Log::warn(std::string("Image.createImage: ") + e.what());
    }
    return image;
}

std::shared_ptr<Image> Image::createImageNotRunable(const std::vector<int32_t>& argb, int32_t w, int32_t h) {
    auto image = std::make_shared<Image>();
    // Nothing is caught here: a negative size or too few pixels throws to the caller.
    image->attach(fillArgb(argb, w, h));
    return image;
}

void Image::updateTexture(gdx::Texture& texture, const std::vector<int32_t>& argb, int32_t w, int32_t h) {
    texture.draw(fillArgb(argb, w, h), 0, 0);
}

void Image::updateTexture(gdx::Texture& texture, const std::vector<int32_t>& argb, int32_t w, int32_t h,
                          int32_t rx, int32_t ry, int32_t rw, int32_t rh) {
    // `argb` describes the whole w x h picture, not just the changed rectangle, so its size is
    // checked against the full area.
    if (w < 0 || h < 0 || argb.size() < size_t(w) * size_t(h))
        throw std::invalid_argument("Image: " + std::to_string(argb.size()) + " pixels for " + std::to_string(w) +
                                    " x " + std::to_string(h));
    const int32_t x0 = std::max(0, rx), y0 = std::max(0, ry);
    // The sums are made in 64 bits so that a large rx + rw cannot overflow before it is cut to w.
    // For w = 100, rx = -10 and rw = 30, the columns kept are 0 to 19.
    const int32_t x1 = std::min<int64_t>(w, int64_t(rx) + rw), y1 = std::min<int64_t>(h, int64_t(ry) + rh);
    if (x0 >= x1 || y0 >= y1) return;
    const int32_t cw = x1 - x0, ch = y1 - y0;
    gdx::Pixmap part(cw, ch);
    uint8_t* out = part.getPixels();
    for (int32_t row = y0; row < y1; ++row) {
        // Source rows lie w pixels apart while the part is packed: with w = 100, row 2 and x0 = 5
        // start at index 205.
        const int32_t* in = argb.data() + size_t(row) * size_t(w) + size_t(x0);
        for (int32_t c = 0; c < cw; ++c, out += 4) {
            putRgba(static_cast<uint32_t>(in[c]), out);
        }
    }
    // The texture sends only the rectangle drawn into it to the renderer again.
    texture.draw(part, x0, y0);
}

gdx::Pixmap Image::fillArgb(const std::vector<int32_t>& argb, int32_t w, int32_t h) {
    // Checked before the casts below, which would turn a negative size into a huge count. Pixels
    // beyond w x h are ignored.
    if (w < 0 || h < 0) throw std::invalid_argument("Image: negative size");
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (argb.size() < count)
        throw std::invalid_argument("Image: " + std::to_string(argb.size()) + " pixels for " +
                                    std::to_string(w) + " x " + std::to_string(h));
    gdx::Pixmap pixmap(w, h);
    uint8_t* out = pixmap.getPixels();
    for (size_t i = 0; i < count; ++i, out += 4) {
        putRgba(static_cast<uint32_t>(argb[i]), out);
    }
    return pixmap;
}

// --- Reading pixels --------------------------------------------------------------------------------

void Image::getRGB(std::vector<int32_t>& out, int32_t, int32_t, int32_t x, int32_t y, int32_t w,
                   int32_t h) const {
    // An image whose posted task has not run yet, or has failed, ends here too.
    if (texture == nullptr) throw std::runtime_error("texture Image getRGB is NULL-----------.");
    if (w <= 0 || h <= 0) return;
    const gdx::Pixmap& pixels = texture->getTextureData();
    // Pixel (x + i, y + j) goes to index j * w + i; only what fits in `out` is read.
    const int64_t total = static_cast<int64_t>(w) * h;
    // Rows are packed from index 0 whatever the two unnamed arguments say. Entries of `out` past
    // the area keep their old values.
    const int64_t n = std::min<int64_t>(total, static_cast<int64_t>(out.size()));
    for (int64_t k = 0; k < n; ++k) {
        // With x = 5, y = 2 and w = 4, k = 6 reads pixel (7, 3).
        const int64_t px = x + k % w;
        const int64_t py = y + k / w;
        const bool inside = px >= 0 && py >= 0 && px < pixels.getWidth() && py < pixels.getHeight();
        const uint32_t rgba = inside ? pixels.getPixel(static_cast<int>(px), static_cast<int>(py)) : 0;
        const uint32_t alpha = rgba & 0xFF;
        // Moves alpha from the low byte to the top: 0x204080FF becomes 0xFF204080. Clear pixels
        // and those outside the texture give 0x00FFFFFF, which putRgba turns clear again, so the
        // result can be fed back into a factory.
        out[static_cast<size_t>(k)] = alpha == 0 ? 0x00FFFFFF : static_cast<int32_t>(alpha << 24 | rgba >> 8);
    }
}
