#pragma once
// An image ready for drawing: the pixels (kept on the CPU, so the game can read them back) and the
// renderer's copy of them, which is made on the render thread the first time the texture is drawn
// and released on the render thread. On a renderer whose textures can be read back (SDL's "opengl",
// gdx/GlTextureReader.h) a texture the game has not read nor drawn into lets its own copy go once
// the renderer holds the pixels, keeping only which texels are opaque; reading the pixels fetches
// them back from the renderer and keeps them from then on. Shared by its users through
// std::shared_ptr. A Texture may be built and destroyed on any thread; draw(), dispose(), reading
// the pixels and drawing the texture belong to the render thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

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

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // Nearest is the default both ways (pixel art stays sharp at every zoom).
    void setFilter(TextureFilter minFilter, TextureFilter magFilter);
    TextureFilter getMinFilter() const { return minFilter_; }
    TextureFilter getMagFilter() const { return magFilter_; }

    // Copies a pixmap into the texture with its top-left corner at (x, y); the part outside is dropped.
    void draw(const Pixmap& pixmap, int x, int y);

    // The pixels of the texture (what it was made from, with later draw() updates); from now on the
    // texture keeps its own copy. Render thread.
    const Pixmap& getTextureData() const;
    // The same pixels, shared: a draw call that samples them holds them until it is drawn, and a
    // later draw() changes a copy (render thread).
    std::shared_ptr<const Pixmap> sharedTextureData() const;
    // The texel at (x, y) as RGBA bytes when the texture keeps its copy of the pixels (and the texel
    // lies inside); false when only the renderer holds them. Keeps no copy for the asking.
    bool keptTexel(int x, int y, uint8_t (&rgba)[4]) const;
    // Whether the texture keeps its copy of the pixels (tests).
    bool keepsPixels() const { return pixels_ != nullptr; }
    // A texture of fewer bytes than this keeps its copy: a colour's single texel, read for every
    // fill it draws, and small images where the copy costs less than reading it back.
    static constexpr size_t kMinLetGoBytes = 4096;
    // Before the renderer whose textures hold the only copy of some pixels goes (render thread):
    // every such texture takes its pixels back.
    static void keepAllPixels();

    // Releases the renderer's copy; a disposed texture draws nothing (and one that had let its own
    // copy go reads as clear). Render thread.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // For the drawing classes: the renderer's texture, made or refreshed on demand; nullptr when
    // disposed or when the renderer refuses it. Render thread.
    SDL_Texture* handleFor(SDL_Renderer* renderer, uint64_t rendererId);

    // How a variant lays the pixels out: turned a quarter (the texture's x axis runs down the
    // variant, its y axis across), mirrored along the texture's x or y axis, then every texel
    // magnified to kx x ky pixels. A variant turned a quarter is (height * kx) x (width * ky). It
    // holds the whole texture, or only the piece at (pieceX, pieceY), pieceW x pieceH texels, when
    // pieceW is not 0 (see holdsAPiece).
    struct Layout {
        bool turned = false;
        bool flipX = false;
        bool flipY = false;
        int kx = 1;
        int ky = 1;
        int pieceX = 0, pieceY = 0, pieceW = 0, pieceH = 0;
        bool operator==(const Layout&) const = default;
    };
    // Whether the variant for a draw of `w` x `h` texels of a `textureW` x `textureH` texture with
    // the magnification of `layout` holds that piece alone: a large sheet drawn in small pieces (a
    // character's frames), whose whole variant would keep megabytes of pixels never shown.
    static bool holdsAPiece(int textureW, int textureH, int w, int h, const Layout& layout);
    // The largest magnification and variant side made; larger draws take the scaling copy.
    static constexpr int kMaxVariantScale = 8;
    static constexpr int kMaxVariantSide = 8192;
    // For a software renderer, which scales and turns with a temporary surface per copy: the
    // renderer's texture holding the pixels already laid out as the draw puts them on screen, so
    // the copy is 1:1. Kept (a few per texture) and refreshed from the pixels like handleFor's;
    // nullptr when the layout is too large, the filter is not Nearest, or as handleFor. Render thread.
    SDL_Texture* variantFor(SDL_Renderer* renderer, uint64_t rendererId, const Layout& layout);
    // Variants made so far and still kept, and their pixels (tests).
    size_t variantCount() const { return variants_.size(); }
    size_t variantPixels() const;

    // Rows [first, end) of the texture (row 0 at the top) whose texels inside a rectangle's columns
    // are all opaque (alpha 255).
    struct RowRun {
        int first, end;
        bool operator==(const RowRun&) const = default;
    };
    // The runs of such rows in the rectangle, top to bottom, each as long as it goes; none for a
    // rectangle not wholly inside the texture. Remembered per rectangle until the pixels change; the
    // answer stays valid until the next call or change. Render thread.
    const std::vector<RowRun>& opaqueRows(int x, int y, int w, int h) const;
    // Whether every texel of the rectangle is opaque: one run over all its rows.
    bool isOpaque(int x, int y, int w, int h) const;

private:
    struct Variant {
        Layout layout;
        size_t pixels = 0;
        SDL_Texture* handle = nullptr;
        uint64_t rendererId = 0;
        bool dirty = false;
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;
    };
    // The most variants of the whole texture kept, and the most pieces and their pixels; making
    // another releases the oldest of its kind.
    static constexpr size_t kMaxVariants = 4;
    static constexpr size_t kMaxPieces = 64;
    static constexpr size_t kMaxPiecePixels = 256 * 1024;
    // The pixels a whole variant may hold before a small piece drawn from it takes a variant of its own.
    static constexpr size_t kMaxSheetVariantPixels = 256 * 1024;

    void releaseHandle();
    void releaseVariants();
    // The pixels, fetched back from the renderer when the texture let its copy go; transparent
    // pixels when that renderer is gone. Render thread.
    Pixmap& pixels() const;
    void fetchBack() const;
    // After an upload: lets the copy go when the renderer can give it back and nothing else reads it.
    void letCopyGo(SDL_Renderer* renderer);
    // Whether the texels [x, x + w) of a row are all opaque, from the pixels or the opacity bits.
    bool rowOpaque(int row, int x, int w) const;
    // Releases the oldest variants of the kind of `layout` until one more of `pixels` fits.
    void makeRoomFor(const Layout& layout, size_t pixels);
    // The texels in [x0, x1) x [y0, y1) changed: the renderer's copies of them are stale.
    void markDirty(int x0, int y0, int x1, int y1);
    // Writes the texels [x0, x1) x [y0, y1) into the variant's renderer texture.
    void uploadVariant(const Variant& v, int x0, int y0, int x1, int y1);

    int width_, height_;
    // Null while only the renderer holds the pixels; then the opaque texels are bits, row by row.
    mutable std::shared_ptr<Pixmap> pixels_;
    mutable std::vector<uint64_t> opaqueBits_;
    // The game has read the pixels or drawn into them: the copy stays.
    mutable bool keepCopy_ = false;
    TextureFilter minFilter_ = TextureFilter::Nearest;
    TextureFilter magFilter_ = TextureFilter::Nearest;
    bool disposed_ = false;
    bool dirty_ = true;
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
    SDL_Texture* handle_ = nullptr;
    uint64_t rendererId_ = 0;
    std::vector<Variant> variants_;
    // Rectangles asked of opaqueRows and the answers (a few: a texture is drawn in few pieces).
    struct OpaqueRect {
        int x, y, w, h;
        std::vector<RowRun> rows;
    };
    static constexpr size_t kMaxOpaqueRects = 32;
    mutable std::vector<OpaqueRect> opaqueRects_;
};

}  // namespace gdx
