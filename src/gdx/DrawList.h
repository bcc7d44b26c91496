#pragma once
// The renderer calls of a frame, as the drawing classes (SpriteBatch, ShapeRenderer, Graphics::clear)
// make them: clip rectangles, clears, fills, texture copies and triangle lists. Sent to the renderer
// as they come (immediate), or kept until the end of the frame (deferred, the window): a frame whose
// calls repeat the frame on screen call for call then costs no drawing at all. Either way the calls
// sent during a frame can be kept (capture), so that a benchmark replays exactly what a frame drew.
// On SDL's software renderer, calls that carry their texture's pixels (scaled, flipped or turned
// copies and textured triangles) are drawn by the platform layer itself, straight into the
// renderer's surface (gdx/SoftwareRasteriser.h), after what the renderer has queued; a deferred
// frame's runs of such calls are drawn together, in bands of the surface on several threads.
// Owned by Graphics; render thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdx/SoftwareRasteriser.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace gdx {

class BandWorkers;
class Pixmap;

// A vertex laid out as the renderer's: position, colour bytes, texture coordinates.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

struct DrawCall {
    enum class Kind : uint8_t { Clip, Clear, Fill, Copy, CopyEx, Geometry };
    Kind kind = Kind::Clip;
    // An SDL blend mode: of the fill, of the copy, of the triangles.
    int blend = 0;
    // The fill or clear colour; the copy's colour and alpha modulation.
    uint8_t r = 255, g = 255, b = 255, a = 255;
    SDL_Texture* texture = nullptr;
    // Clip (none when w is negative), fill rectangle, copy source; Copy's integer destination.
    int rect[4] = {0, 0, -1, -1};
    int dst[4] = {0, 0, 0, 0};
    // CopyEx: destination, turn in degrees about centre, SDL flip bits.
    float dstF[4] = {0, 0, 0, 0};
    double angle = 0;
    float centreX = 0, centreY = 0;
    int flip = 0;
    // Geometry: vertices and indices (none: the vertices in threes) in the list's arrays.
    uint32_t firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
    // CopyEx and Geometry on a software renderer: the pixels of the texture, held while the call is
    // kept, for drawing it without the renderer; CopyEx's cells on screen are then in dst (x, y, w, h).
    std::shared_ptr<const Pixmap> texels;
};

class DrawList {
public:
    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Deferred: add() keeps the calls until send(); immediate: each goes to the renderer at once.
    void setDeferred(bool deferred) { deferred_ = deferred; }
    bool isDeferred() const { return deferred_; }
    // The renderer is SDL's software renderer (or not), drawing on `surface` (nullptr: on its
    // window's surface): calls carrying texels are then drawn there by the platform layer.
    void setSoftwareTarget(bool software, SDL_Surface* surface) {
        software_ = software;
        surface_ = surface;
    }

    // Threads that draw a deferred frame's runs of software-drawn calls, the render thread among
    // them (1: the render thread alone). By default as many as the processors, at most six.
    void setDrawingThreads(int threads);
    static int defaultDrawingThreads();

    // Adds one call; for Geometry the vertices and indices are given here (copied when kept).
    void add(SDL_Renderer* renderer, const DrawCall& call, const DrawVertex* vertices = nullptr,
             const int* indices = nullptr);
    // Sends the calls kept so far, in order, and forgets them.
    void send(SDL_Renderer* renderer);
    // Forgets the calls kept, unsent.
    void drop();

    bool empty() const { return calls_.empty(); }
    size_t size() const { return calls_.size(); }
    const std::vector<DrawCall>& calls() const { return calls_; }
    // The vertices and indices of a kept Geometry call (indices empty: the vertices in threes).
    const DrawVertex* verticesOf(const DrawCall& call) const { return vertices_.data() + call.firstVertex; }
    const int* indicesOf(const DrawCall& call) const {
        return call.indices ? indices_.data() + call.firstIndex : nullptr;
    }
    // A digest of the calls kept since the last send or drop: their kinds, states, rectangles,
    // textures and vertices.
    uint64_t digest() const { return digest_; }

    // From now on every call sent to the renderer is also kept in `into` (nullptr stops), which
    // then holds what the frame drew, in order; `into` must outlive the capture.
    void captureInto(DrawList* into) { capture_ = into; }
    // Sends every call kept here to a renderer and keeps them: a capture's replay, every call drawn
    // by the renderer itself (what SDL alone costs for the same pixels).
    void replay(SDL_Renderer* renderer) const;

private:
    void keep(const DrawCall& call, const DrawVertex* vertices, const int* indices);
    // Draws one call: by the platform layer when it can, else by the renderer.
    void run(SDL_Renderer* renderer, const DrawCall& call, const DrawVertex* vertices, const int* indices);
    // Draws the call by the platform layer, or (keep) keeps it to be drawn by drawKept; false when
    // the renderer must draw it.
    bool rasterise(SDL_Renderer* renderer, const DrawCall& call, const DrawVertex* vertices,
                   const int* indices, bool keep);
    // Draws what the rasteriser keeps: the shapes of calls_[from, to).
    void drawKept(SDL_Renderer* renderer, size_t from, size_t to);
    static void runOnRenderer(SDL_Renderer* renderer, const DrawCall& call, const DrawVertex* vertices,
                              const int* indices);

    bool deferred_ = false;
    bool software_ = false;
    SDL_Surface* surface_ = nullptr;
    SoftwareRasteriser rasteriser_;
    int drawingThreads_ = defaultDrawingThreads();
    // Started at the first run of kept shapes.
    std::unique_ptr<BandWorkers> workers_;
    // The clip rectangle last sent (x, y, w, h; w negative: none).
    int clip_[4] = {0, 0, -1, -1};
    DrawList* capture_ = nullptr;
    std::vector<DrawCall> calls_;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    uint64_t digest_ = 0;
};

}  // namespace gdx
