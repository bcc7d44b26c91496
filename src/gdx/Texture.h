#pragma once
// An image ready for drawing: the pixels (kept on the CPU, so the game can read them back) and the
// renderer's copy of them, which is made on the render thread the first time the texture is drawn
// and released on the render thread. Shared by its users through std::shared_ptr. A Texture may be
// built and destroyed on any thread; draw(), dispose() and drawing it belong to the render thread.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "gdx/Pixmap.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace gdx {

class FileHandle;

enum class TextureFilter { Nearest, Linear };

class Texture {
public:
    // Copies (or takes) the pixels of a pixmap.
    explicit Texture(const Pixmap& pixmap);
    explicit Texture(Pixmap&& pixmap);
    // Decodes a PNG file; throws PixmapError or FileError.
    explicit Texture(const FileHandle& file);
    explicit Texture(const std::filesystem::path& path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int getWidth() const { return pixels_.getWidth(); }
    int getHeight() const { return pixels_.getHeight(); }

    // Nearest is the default both ways (pixel art stays sharp at every zoom).
    void setFilter(TextureFilter minFilter, TextureFilter magFilter);
    TextureFilter getMinFilter() const { return minFilter_; }
    TextureFilter getMagFilter() const { return magFilter_; }

    // Copies a pixmap into the texture with its top-left corner at (x, y); the part outside is dropped.
    void draw(const Pixmap& pixmap, int x, int y);

    // The pixels of the texture (what it was made from, with later draw() updates).
    const Pixmap& getTextureData() const { return pixels_; }

    // Releases the renderer's copy; a disposed texture draws nothing. Render thread.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // For the drawing classes: the renderer's texture, made or refreshed on demand; nullptr when
    // disposed or when the renderer refuses it. Render thread.
    SDL_Texture* handleFor(SDL_Renderer* renderer, uint64_t rendererId);

private:
    void releaseHandle();

    Pixmap pixels_;
    TextureFilter minFilter_ = TextureFilter::Nearest;
    TextureFilter magFilter_ = TextureFilter::Nearest;
    bool disposed_ = false;
    bool dirty_ = true;
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
    SDL_Texture* handle_ = nullptr;
    uint64_t rendererId_ = 0;
};

}  // namespace gdx
