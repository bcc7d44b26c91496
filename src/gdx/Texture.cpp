#include "gdx/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "gdx/Gdx.h"
#include "gdx/GlTextureReader.h"
#include "gdx/Graphics.h"

namespace gdx {

namespace {

// Textures on the renderer are about to change: the drawing kept over the old pixels goes first.
void beforeRendererChange() {
    if (Graphics* g = Gdx::graphics) g->noteTextureChange();
}

// The textures whose pixels only the renderer holds (any thread may destroy a texture).
std::mutex lettersGoMutex;
std::unordered_set<Texture*>& lettersGo() {
    static auto* textures = new std::unordered_set<Texture*>;
    return *textures;
}

}  // namespace

Texture::Texture(const Pixmap& pixmap) : Texture(Pixmap(pixmap)) {}

Texture::Texture(Pixmap&& pixmap)
    : width_(pixmap.getWidth()),
      height_(pixmap.getHeight()),
      pixels_(std::make_shared<Pixmap>(std::move(pixmap))) {}

Texture::Texture(const FileHandle& file) : Texture(Pixmap::fromFile(file)) {}

Texture::Texture(const std::filesystem::path& path) : Texture(Pixmap::fromFile(path)) {}

Texture::~Texture() {
    if (!pixels_) {
        std::lock_guard lock(lettersGoMutex);
        lettersGo().erase(this);
    }
    releaseHandle();
}

const Pixmap& Texture::getTextureData() const {
    keepCopy_ = true;
    return pixels();
}

std::shared_ptr<const Pixmap> Texture::sharedTextureData() const {
    keepCopy_ = true;
    pixels();
    return pixels_;
}

bool Texture::keptTexel(int x, int y, uint8_t (&rgba)[4]) const {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    std::memcpy(rgba, pixels_->getPixels() + (static_cast<size_t>(y) * width_ + x) * 4, 4);
    return true;
}

Pixmap& Texture::pixels() const {
    if (!pixels_) {
        {
            std::lock_guard lock(lettersGoMutex);
            lettersGo().erase(const_cast<Texture*>(this));
        }
        fetchBack();
    }
    return *pixels_;
}

void Texture::fetchBack() const {
    auto back = std::make_shared<Pixmap>(width_, height_);
    // Only the renderer that holds the texture can give it back; a texture of a renderer that is gone
    // (freed with it) or disposed has lost its pixels and stays clear.
    const Graphics* g = Gdx::graphics;
    if (handle_ && g && g->getRendererId() == rendererId_ &&
        !GlTextureReader::read(handle_, width_, height_, back->getPixels()))
        back = std::make_shared<Pixmap>(width_, height_);
    pixels_ = std::move(back);
    opaqueBits_.clear();
    opaqueBits_.shrink_to_fit();
}

void Texture::letCopyGo(SDL_Renderer* renderer) {
    if (keepCopy_ || !pixels_ || pixels_.use_count() > 1 || !variants_.empty() ||
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4 < kMinLetGoBytes ||
        !GlTextureReader::canRead(renderer))
        return;
    // Which texels are opaque stays: the drawing asks it of rectangles of the texture every frame.
    const size_t words = (static_cast<size_t>(width_) * static_cast<size_t>(height_) + 63) / 64;
    opaqueBits_.assign(words, 0);
    const uint8_t* p = pixels_->getPixels() + 3;
    for (size_t i = 0, n = static_cast<size_t>(width_) * static_cast<size_t>(height_); i < n; ++i, p += 4)
        if (*p == 255) opaqueBits_[i / 64] |= uint64_t{1} << (i % 64);
    pixels_.reset();
    std::lock_guard lock(lettersGoMutex);
    lettersGo().insert(this);
}

void Texture::keepAllPixels() {
    // Under the lock: a texture destroyed meanwhile on another thread waits in its destructor.
    std::lock_guard lock(lettersGoMutex);
    for (Texture* t : lettersGo()) {
        t->keepCopy_ = true;
        t->fetchBack();
    }
    lettersGo().clear();
}

bool Texture::rowOpaque(int row, int x, int w) const {
    if (pixels_) {
        const uint8_t* p = pixels_->getPixels() + (static_cast<size_t>(row) * width_ + x) * 4 + 3;
        for (int col = 0; col < w; ++col, p += 4)
            if (*p != 255) return false;
        return true;
    }
    for (size_t i = static_cast<size_t>(row) * width_ + x, end = i + w; i < end; ++i)
        if (!(opaqueBits_[i / 64] >> (i % 64) & 1)) return false;
    return true;
}

void Texture::setFilter(TextureFilter minFilter, TextureFilter magFilter) {
    minFilter_ = minFilter;
    magFilter_ = magFilter;
    if (handle_) beforeRendererChange();
    if (handle_)
        SDL_SetTextureScaleMode(
            handle_, magFilter_ == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Variants are magnified by repeating texels: only right for Nearest.
    if (magFilter_ != TextureFilter::Nearest) releaseVariants();
}

void Texture::draw(const Pixmap& pixmap, int x, int y) {
    // Draw calls kept over the old pixels go first, as for the renderer's copy; what still holds them
    // after that (a capture of the frame's calls) keeps them as they are, and the texture changes a copy.
    keepCopy_ = true;
    pixels();
    if (pixels_.use_count() > 1) beforeRendererChange();
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<Pixmap>(*pixels_);
    Pixmap::Blending previous = pixels_->getBlending();
    pixels_->setBlending(Pixmap::Blending::None);
    pixels_->drawPixmap(pixmap, x, y);
    pixels_->setBlending(previous);

    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(getWidth(), x + pixmap.getWidth()),
              y1 = std::min(getHeight(), y + pixmap.getHeight());
    if (x0 >= x1 || y0 >= y1) return;
    markDirty(x0, y0, x1, y1);
}

const std::vector<Texture::RowRun>& Texture::opaqueRows(int x, int y, int w, int h) const {
    static const std::vector<RowRun> none;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > getWidth() || y + h > getHeight()) return none;
    for (const OpaqueRect& r : opaqueRects_)
        if (r.x == x && r.y == y && r.w == w && r.h == h) return r.rows;
    std::vector<RowRun> rows;
    for (int row = y; row < y + h; ++row) {
        if (!rowOpaque(row, x, w)) continue;
        if (!rows.empty() && rows.back().end == row)
            rows.back().end = row + 1;
        else
            rows.push_back({row, row + 1});
    }
    if (opaqueRects_.size() >= kMaxOpaqueRects) opaqueRects_.erase(opaqueRects_.begin());
    return opaqueRects_.emplace_back(OpaqueRect{x, y, w, h, std::move(rows)}).rows;
}

bool Texture::isOpaque(int x, int y, int w, int h) const {
    const std::vector<RowRun>& rows = opaqueRows(x, y, w, h);
    return rows.size() == 1 && rows[0] == RowRun{y, y + h};
}

void Texture::markDirty(int x0, int y0, int x1, int y1) {
    opaqueRects_.clear();
    const auto grow = [&](bool& dirty, int& dx0, int& dy0, int& dx1, int& dy1) {
        if (!dirty) {
            dirty = true;
            dx0 = x0, dy0 = y0, dx1 = x1, dy1 = y1;
        } else {
            dx0 = std::min(dx0, x0), dy0 = std::min(dy0, y0);
            dx1 = std::max(dx1, x1), dy1 = std::max(dy1, y1);
        }
    };
    grow(dirty_, dirtyX0_, dirtyY0_, dirtyX1_, dirtyY1_);
    for (Variant& v : variants_) grow(v.dirty, v.dirtyX0, v.dirtyY0, v.dirtyX1, v.dirtyY1);
}

void Texture::dispose() {
    releaseHandle();
    disposed_ = true;
}

void Texture::releaseHandle() {
    if (handle_) Graphics::releaseTexture(handle_, rendererId_);
    handle_ = nullptr;
    rendererId_ = 0;
    releaseVariants();
}

void Texture::releaseVariants() {
    for (const Variant& v : variants_) Graphics::releaseTexture(v.handle, v.rendererId);
    variants_.clear();
}

SDL_Texture* Texture::handleFor(SDL_Renderer* renderer, uint64_t rendererId) {
    if (disposed_ || width_ == 0 || height_ == 0 || !renderer) return nullptr;
    if (handle_ && rendererId_ != rendererId) {
        // Made for a renderer that is gone (it freed its textures): start over.
        handle_ = nullptr;
    }
    if (!handle_) {
        beforeRendererChange();
        handle_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, getWidth(),
                                    getHeight());
        if (!handle_) return nullptr;
        rendererId_ = rendererId;
        SDL_SetTextureScaleMode(
            handle_, magFilter_ == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_UpdateTexture(handle_, nullptr, pixels().getPixels(), getWidth() * 4);
        dirty_ = false;
        letCopyGo(renderer);
        return handle_;
    }
    if (dirty_) {
        beforeRendererChange();
        const SDL_Rect rect{dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_};
        const uint8_t* first =
            pixels().getPixels() + (static_cast<size_t>(dirtyY0_) * getWidth() + dirtyX0_) * 4;
        SDL_UpdateTexture(handle_, &rect, first, getWidth() * 4);
        dirty_ = false;
    }
    return handle_;
}

namespace {

// Pixels of the variant being written, reused from call to call (render thread only). A variant is
// written in bands of rows that fit kVariantBandBytes, so that one large variant (a whole sprite
// sheet magnified) does not leave a buffer of its size behind for the rest of the run.
constexpr size_t kVariantBandBytes = 256 * 1024;

std::vector<uint32_t>& variantScratch() {
    static std::vector<uint32_t> rows;
    return rows;
}

}  // namespace

bool Texture::holdsAPiece(int textureW, int textureH, int w, int h, const Layout& layout) {
    const size_t whole = static_cast<size_t>(textureW) * static_cast<size_t>(textureH) *
                         static_cast<size_t>(layout.kx) * static_cast<size_t>(layout.ky);
    return whole > kMaxSheetVariantPixels && w * 4 <= textureW && h * 4 <= textureH;
}

size_t Texture::variantPixels() const {
    size_t total = 0;
    for (const Variant& v : variants_) total += v.pixels;
    return total;
}

void Texture::makeRoomFor(const Layout& layout, size_t pixels) {
    const bool piece = layout.pieceW > 0;
    const auto ofKind = [&](const Variant& v) { return (v.layout.pieceW > 0) == piece; };
    for (;;) {
        size_t count = 0, kept = 0;
        for (const Variant& v : variants_)
            if (ofKind(v)) ++count, kept += v.pixels;
        const bool full = piece ? count >= kMaxPieces || (count > 0 && kept + pixels > kMaxPiecePixels)
                                : count >= kMaxVariants;
        if (!full) return;
        const auto oldest = std::find_if(variants_.begin(), variants_.end(), ofKind);
        Graphics::releaseTexture(oldest->handle, oldest->rendererId);
        variants_.erase(oldest);
    }
}

SDL_Texture* Texture::variantFor(SDL_Renderer* renderer, uint64_t rendererId, const Layout& layout) {
    if (disposed_ || width_ == 0 || height_ == 0 || !renderer || magFilter_ != TextureFilter::Nearest)
        return nullptr;
    if (layout.kx < 1 || layout.ky < 1 || layout.kx > kMaxVariantScale || layout.ky > kMaxVariantScale)
        return nullptr;
    const bool piece = layout.pieceW > 0;
    if (piece && (layout.pieceX < 0 || layout.pieceY < 0 || layout.pieceH <= 0 ||
                  layout.pieceW > getWidth() - layout.pieceX || layout.pieceH > getHeight() - layout.pieceY))
        return nullptr;
    const int w = piece ? layout.pieceW : getWidth(), h = piece ? layout.pieceH : getHeight();
    const int across = layout.turned ? h : w;
    const int down = layout.turned ? w : h;
    if (across * layout.kx > kMaxVariantSide || down * layout.ky > kMaxVariantSide) return nullptr;

    for (auto it = variants_.begin(); it != variants_.end(); ++it) {
        if (!(it->layout == layout)) continue;
        if (it->rendererId != rendererId) {
            // Made for a renderer that is gone (it freed its textures).
            variants_.erase(it);
            break;
        }
        if (it->dirty) {
            beforeRendererChange();
            uploadVariant(*it, it->dirtyX0, it->dirtyY0, it->dirtyX1, it->dirtyY1);
            it->dirty = false;
        }
        return it->handle;
    }

    beforeRendererChange();
    SDL_Texture* handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            across * layout.kx, down * layout.ky);
    if (!handle) return nullptr;
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeNearest);
    const size_t pixels = static_cast<size_t>(across * layout.kx) * static_cast<size_t>(down * layout.ky);
    makeRoomFor(layout, pixels);
    Variant& v = variants_.emplace_back();
    v.layout = layout;
    v.pixels = pixels;
    v.handle = handle;
    v.rendererId = rendererId;
    uploadVariant(v, 0, 0, getWidth(), getHeight());
    return handle;
}

void Texture::uploadVariant(const Variant& v, int x0, int y0, int x1, int y1) {
    const Layout& l = v.layout;
    // The texels laid out (the piece, or the whole texture) and the changed ones among them, counted
    // from the piece's corner.
    const bool piece = l.pieceW > 0;
    const int px = piece ? l.pieceX : 0, py = piece ? l.pieceY : 0;
    const int w = piece ? l.pieceW : getWidth(), h = piece ? l.pieceH : getHeight();
    x0 = std::max(0, x0 - px), y0 = std::max(0, y0 - py), x1 = std::min(w, x1 - px),
    y1 = std::min(h, y1 - py);
    if (x0 >= x1 || y0 >= y1) return;
    // The texel rectangle in the variant's texel grid (before magnification): mirrored, then
    // turned so the texture's x runs down.
    const int fx0 = l.flipX ? w - x1 : x0, fx1 = l.flipX ? w - x0 : x1;
    const int fy0 = l.flipY ? h - y1 : y0, fy1 = l.flipY ? h - y0 : y1;
    const int cols = l.turned ? fy1 - fy0 : fx1 - fx0;  // variant texels across
    const int rows = l.turned ? fx1 - fx0 : fy1 - fy0;  // variant texels down
    const int outW = cols * l.kx;
    // Variant texel rows per band: as many as fit the band's bytes, at least one.
    const size_t bytesPerRow = static_cast<size_t>(outW) * static_cast<size_t>(l.ky) * 4;
    const int band = static_cast<int>(std::clamp<size_t>(kVariantBandBytes / bytesPerRow, 1, rows));
    std::vector<uint32_t>& out = variantScratch();
    out.resize(static_cast<size_t>(outW) * static_cast<size_t>(band) * static_cast<size_t>(l.ky));

    const int stride = getWidth();
    const uint8_t* texels = pixels().getPixels() + (static_cast<size_t>(py) * stride + px) * 4;
    const int ox = (l.turned ? fy0 : fx0) * l.kx, oy = (l.turned ? fx0 : fy0) * l.ky;
    for (int r0 = 0; r0 < rows; r0 += band) {
        const int r1 = std::min(rows, r0 + band);
        for (int r = r0; r < r1; ++r) {
            uint32_t* line = out.data() + static_cast<size_t>(r - r0) * l.ky * outW;
            for (int c = 0; c < cols; ++c) {
                // Variant texel (c, r) of the rectangle back to the texture's own texel.
                const int fx = l.turned ? fx0 + r : fx0 + c;
                const int fy = l.turned ? fy0 + c : fy0 + r;
                const int tx = l.flipX ? w - 1 - fx : fx;
                const int ty = l.flipY ? h - 1 - fy : fy;
                uint32_t texel;
                std::memcpy(&texel, texels + (static_cast<size_t>(ty) * stride + tx) * 4, 4);
                std::fill_n(line + c * l.kx, l.kx, texel);
            }
            for (int k = 1; k < l.ky; ++k) std::copy_n(line, outW, line + static_cast<size_t>(k) * outW);
        }
        const SDL_Rect rect{ox, oy + r0 * l.ky, outW, (r1 - r0) * l.ky};
        SDL_UpdateTexture(v.handle, &rect, out.data(), outW * 4);
    }
}

}  // namespace gdx
