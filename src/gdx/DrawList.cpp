/*
 * Passes drawing calls to an SDL renderer, either at once or recorded in flat arrays of calls,
 * vertices and indices and sent in order later. `add` is the way in for both: immediate calls go
 * to `run`, deferred ones to `keep`, and their content extends a running digest. `send` walks the
 * recorded calls, gathers runs that the software rasteriser accepts and has such a run drawn
 * before the renderer draws again, so overlapping shapes keep their order. A call the rasteriser
 * declines falls back to `runOnRenderer`. The last clip is remembered in `clip_`, because the
 * rasteriser is handed it separately from the renderer.
 */
#include "gdx/DrawList.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <thread>
#include <type_traits>

#include "gdx/BandWorkers.h"

namespace gdx {

// Both are 20 bytes: position in bytes 0 to 7, colour in 8 to 11, texture coordinates from 12.
// `runOnRenderer` casts the vertex array on the strength of this.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) &&
                  offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord),
              "a DrawVertex is handed to the renderer as an SDL_Vertex");

namespace {

// FNV-1a over the bytes of plain values.
class Digest {
public:
    // Zero stands for an empty list, so it starts from the fixed seed; another value continues the
    // digest of the calls before, which makes the result depend on their order.
    explicit Digest(uint64_t start) : h_(start == 0 ? 0xcbf29ce484222325ull : start) {}
    template <typename T>
    Digest& add(const T& value) {
        // The raw bytes are hashed, padding included, so pass scalars and arrays of them rather
        // than structs with gaps.
        static_assert(std::is_trivially_copyable_v<T>);
        return addBytes(&value, sizeof(T));
    }
    // Eight bytes a step (a frame's calls and vertices come to about 100 KB): each word is folded in
    // by a multiply and its high half shifted down, so every byte moves every bit of the digest.
    Digest& addBytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        if (n > 0) {
            uint64_t tail = 0;
            std::memcpy(&tail, p, n);
            // The one to seven bytes left over leave the top byte free on a little-endian machine,
            // and their count goes there: 12 bytes give one full word and a tail marked with 4, so
            // trailing zero bytes still count.
            mix(tail ^ (uint64_t{n} << 56));
        }
        return *this;
    }
    uint64_t value() const { return h_; }

private:
    void mix(uint64_t word) {
        h_ = (h_ ^ word) * 0x9e3779b97f4a7c15ull;
        h_ ^= h_ >> 32;
    }

    uint64_t h_;
};

SDL_Rect rectOf(const int (&r)[4]) {
    return SDL_Rect{r[0], r[1], r[2], r[3]};
}

}  // namespace

void DrawList::add(SDL_Renderer* renderer, const DrawCall& call, const DrawVertex* vertices,
                   const int* indices) {
    if (!deferred_) {
        if (capture_) capture_->keep(call, vertices, indices);
        run(renderer, call, vertices, indices);
        return;
    }
    keep(call, vertices, indices);
    // Field by field: the call's padding bytes are not part of what it draws.
    Digest d(digest_);
    d.add(call.kind).add(call.blend).add(call.r).add(call.g).add(call.b).add(call.a).add(call.texture);
    d.add(call.rect)
        .add(call.dst)
        .add(call.dstF)
        .add(call.angle)
        .add(call.centreX)
        .add(call.centreY)
        .add(call.flip);
    if (call.kind == DrawCall::Kind::Geometry) {
        d.addBytes(vertices_.data() + calls_.back().firstVertex, sizeof(DrawVertex) * call.vertices);
        d.addBytes(indices_.data() + calls_.back().firstIndex, sizeof(int) * call.indices);
    }
    digest_ = d.value();
}

// `firstVertex` and `firstIndex` are rewritten to positions in this list's arrays, whatever list
// the call came from. After a call with 4 vertices and 6 indices the next one starts at 4 and 6;
// its index values stay relative to its own first vertex.
void DrawList::keep(const DrawCall& call, const DrawVertex* vertices, const int* indices) {
    DrawCall kept = call;
    if (call.kind == DrawCall::Kind::Geometry) {
        kept.firstVertex = static_cast<uint32_t>(vertices_.size());
        kept.firstIndex = static_cast<uint32_t>(indices_.size());
        vertices_.insert(vertices_.end(), vertices, vertices + call.vertices);
        if (indices) indices_.insert(indices_.end(), indices, indices + call.indices);
        kept.indices = indices ? call.indices : 0;
    }
    calls_.push_back(kept);
}

// Defaulted here, where `BandWorkers` is complete: the `unique_ptr` to it could not be destroyed
// from the header, which merely declares the class.
DrawList::DrawList() = default;
DrawList::~DrawList() = default;

// `hardware_concurrency` may return 0 when the count is unknown; the clamp turns that into 1, and
// 16 into 6.
int DrawList::defaultDrawingThreads() {
    // Measured on a battle frame full of particles: beyond six threads the bands wait on memory more
    // than they draw, and the frame takes no less time.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
}

void DrawList::setDrawingThreads(int threads) {
    drawingThreads_ = std::max(1, threads);
    workers_.reset();
}

void DrawList::send(SDL_Renderer* renderer) {
    // The calls the rasteriser keeps run from `kept` on (none kept: calls_.size()). They are drawn
    // together, in bands on several threads, before the next call the renderer draws.
    size_t kept = calls_.size();
    for (size_t n = 0; n < calls_.size(); ++n) {
        const DrawCall& c = calls_[n];
        const DrawVertex* v = vertices_.data() + c.firstVertex;
        const int* i = c.indices ? indices_.data() + c.firstIndex : nullptr;
        if (capture_) capture_->keep(c, v, i);
        if (c.kind == DrawCall::Kind::Clip) {
            // Only the renderer's state: what is kept keeps the clip it was kept with.
            run(renderer, c, v, i);
            continue;
        }
        if (c.texels && software_ && renderer && rasterise(renderer, c, v, i, true)) {
            // The run begins at its first call: with accepted shapes at 1 and 3, a Clip at 2 and a
            // Fill at 4, `kept` stays 1 and call 4 flushes the range from 1 up to, not including,
            // 4.
            kept = std::min(kept, n);
            continue;
        }
        // Kept shapes come earlier in the frame, so they must reach the surface before this call
        // is drawn over them.
        drawKept(renderer, kept, n);
        kept = calls_.size();
        runOnRenderer(renderer, c, v, i);
    }
    drawKept(renderer, kept, calls_.size());
    drop();
}

void DrawList::drawKept(SDL_Renderer* renderer, size_t from, size_t to) {
    if (!rasteriser_.hasKept()) return;
    // The calling thread draws too, so six threads need five workers.
    if (!workers_ && drawingThreads_ > 1) workers_ = std::make_unique<BandWorkers>(drawingThreads_ - 1);
    if (rasteriser_.drawKept(workers_.get())) return;
    // The surface could not be locked: the renderer draws those calls after all.
    for (size_t n = from; n < to; ++n) {
        const DrawCall& c = calls_[n];
        runOnRenderer(renderer, c, vertices_.data() + c.firstVertex,
                      c.indices ? indices_.data() + c.firstIndex : nullptr);
    }
}

void DrawList::drop() {
    calls_.clear();
    vertices_.clear();
    indices_.clear();
    digest_ = 0;
}

void DrawList::replay(SDL_Renderer* renderer) const {
    for (const DrawCall& c : calls_)
        runOnRenderer(renderer, c, vertices_.data() + c.firstVertex,
                      c.indices ? indices_.data() + c.firstIndex : nullptr);
}

void DrawList::run(SDL_Renderer* r, const DrawCall& c, const DrawVertex* vertices, const int* indices) {
    // Noted even when the renderer does the clipping, since a later `rasterise` takes the clip
    // from here.
    if (c.kind == DrawCall::Kind::Clip) std::copy(std::begin(c.rect), std::end(c.rect), clip_);
    if (c.texels && software_ && r && rasterise(r, c, vertices, indices, false)) return;
    runOnRenderer(r, c, vertices, indices);
}

bool DrawList::rasterise(SDL_Renderer* r, const DrawCall& c, const DrawVertex* vertices, const int* indices,
                         bool keep) {
    SDL_Surface* target = surface_;
    if (!target) {
        SDL_Window* window = SDL_RenderGetWindow(r);
        target = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    const SDL_Rect clip = rectOf(clip_);
    if (!rasteriser_.setTarget(target, clip_[2] < 0 ? nullptr : &clip)) return false;
    // What the renderer has queued lies beneath (kept shapes already lie above it).
    if (!rasteriser_.hasKept()) SDL_RenderFlush(r);
    bool done = false;
    if (c.kind == DrawCall::Kind::Geometry) {
        // Without indices the vertices are taken in threes, so their count serves: 6 vertices make
        // two triangles.
        done = rasteriser_.keepTriangles(*c.texels, vertices, static_cast<int>(c.vertices), indices,
                                         static_cast<int>(indices ? c.indices : c.vertices), c.blend);
    } else if (c.kind == DrawCall::Kind::CopyEx) {
        // Scaled as the renderer would scale this texture: any mode but nearest is its linear one.
        SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
        if (c.texture && SDL_GetTextureScaleMode(c.texture, &scaleMode) != 0) return false;
        done = rasteriser_.keepCopy(*c.texels, rectOf(c.rect), rectOf(c.dst), c.angle != 0, c.flip, c.r, c.g,
                                    c.b, c.a, c.blend, scaleMode != SDL_ScaleModeNearest);
    }
    // In immediate mode the shape is drawn at once, without workers; if that fails the result is
    // false and the renderer takes the call.
    return done && (keep || rasteriser_.drawKept(nullptr));
}

void DrawList::runOnRenderer(SDL_Renderer* r, const DrawCall& c, const DrawVertex* vertices,
                             const int* indices) {
    const auto blend = static_cast<SDL_BlendMode>(c.blend);
    switch (c.kind) {
        case DrawCall::Kind::Clip: {
            const SDL_Rect rect = rectOf(c.rect);
            SDL_RenderSetClipRect(r, c.rect[2] < 0 ? nullptr : &rect);
            break;
        }
        case DrawCall::Kind::Clear:
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderClear(r);
            break;
        case DrawCall::Kind::Fill: {
            const SDL_Rect rect = rectOf(c.rect);
            SDL_SetRenderDrawBlendMode(r, blend);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &rect);
            break;
        }
        case DrawCall::Kind::Copy: {
            const SDL_Rect src = rectOf(c.rect), dst = rectOf(c.dst);
            // SDL stores blend mode and modulation in the texture, where they outlast the call, so
            // they are set before each copy; otherwise a red tint from an earlier draw would show
            // here.
            SDL_SetTextureBlendMode(c.texture, blend);
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_RenderCopy(r, c.texture, &src, &dst);
            break;
        }
        case DrawCall::Kind::CopyEx: {
            const SDL_Rect src = rectOf(c.rect);
            const SDL_FRect dst{c.dstF[0], c.dstF[1], c.dstF[2], c.dstF[3]};
            const SDL_FPoint centre{c.centreX, c.centreY};
            SDL_SetTextureBlendMode(c.texture, blend);
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_RenderCopyExF(r, c.texture, &src, &dst, c.angle, &centre,
                              static_cast<SDL_RendererFlip>(c.flip));
            break;
        }
        case DrawCall::Kind::Geometry:
            if (c.texture) {
                SDL_SetTextureBlendMode(c.texture, blend);
                // The colours come with the vertices, so a tint left by an earlier copy of the
                // same texture is set back to neutral.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(r, blend);
            }
            SDL_RenderGeometry(r, c.texture, reinterpret_cast<const SDL_Vertex*>(vertices),
                               static_cast<int>(c.vertices), indices,
                               indices ? static_cast<int>(c.indices) : 0);
            break;
    }
}

}  // namespace gdx
