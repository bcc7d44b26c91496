#pragma once
// The back buffer and the GL-like drawing state of a backend: its size, the frame clock (delta time
// and frame number), the clear colour, the viewport, the blending state and the scissor rectangle.
// Owned by the Application (reached as Gdx::graphics); render thread only, except
// releaseTexture(), which any thread may call.
//
// GL and SDL disagree on where y starts: GL window coordinates (viewport, scissor) have their origin
// at the bottom-left corner, SDL's pixels at the top-left. Graphics is the one place that converts
// between them (toScreenY and glToScreen); the drawing classes ask it for their pixel mapping.

#include <cstdint>
#include <mutex>
#include <vector>

#include "gdx/Color.h"
#include "gdx/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace gdx {

class Matrix4;

// A rectangle of whole pixels: x, y of one corner and a size.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// World to screen pixels: sx = a*x + b*y + c, sy = d*x + e*y + f (screen pixels, origin top-left).
struct PixelMapping {
    float a, b, c, d, e, f;
};

class Graphics {
public:
    // Takes ownership of the renderer, which draws to a back buffer of the given size: `surface`
    // for an offscreen software renderer (nullptr: a window's).
    Graphics(SDL_Renderer* renderer, int width, int height, SDL_Surface* surface = nullptr);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Size of the screen in pixels; equal to the back buffer here (no separate logical size).
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getBackBufferWidth() const { return width_; }
    int getBackBufferHeight() const { return height_; }
    // Seconds since the previous frame (1/60 headless) and the number of the current frame (from 0).
    float getDeltaTime() const { return delta_; }
    int64_t getFrameId() const { return frameId_; }
    int getFramesPerSecond() const { return fps_; }
    // The parts of the screen covered by notches and system bars: none on this platform.
    int getSafeInsetTop() const { return 0; }
    int getSafeInsetBottom() const { return 0; }
    int getSafeInsetLeft() const { return 0; }
    int getSafeInsetRight() const { return 0; }

    // GL-like state (gdx/Gl.h forwards here). Rectangles in GL window coordinates.
    void setClearColor(const Color& color) { clearColor_ = color; }
    const Color& getClearColor() const { return clearColor_; }
    void clear();
    void setViewport(const PixelRect& viewport);
    const PixelRect& getViewport() const { return viewport_; }
    void setBlending(bool enabled) { blending_ = enabled; }
    bool isBlending() const { return blending_; }
    void setBlendFunc(int src, int dst);
    int getBlendSrc() const { return blendSrc_; }
    int getBlendDst() const { return blendDst_; }
    void setScissorTest(bool enabled);
    bool isScissorTest() const { return scissorTest_; }
    void setScissor(const PixelRect& scissor);
    const PixelRect& getScissor() const { return scissor_; }

    // The single conversion between GL window coordinates and screen pixels.
    float toScreenY(float glY) const { return static_cast<float>(height_) - glY; }
    PixelRect glToScreen(const PixelRect& glRect) const;
    // World coordinates through combined (projection x transform) and the viewport to screen pixels.
    PixelMapping mappingFor(const Matrix4& combined) const;

    // For the drawing classes: the renderer with the clip (viewport and scissor) applied, nullptr
    // when nothing can be drawn; the SDL blend mode for a GL blend state; and the one way their
    // renderer calls go out (gdx/DrawList.h). Render thread.
    SDL_Renderer* prepareRenderer();
    void draw(const DrawCall& call, const DrawVertex* vertices = nullptr, const int* indices = nullptr) {
        drawList_.add(renderer_, call, vertices, indices);
    }
    SDL_Renderer* getRenderer() const { return renderer_; }
    int sdlBlendMode(bool blending, int src, int dst) const;
    // Identifies the renderer: textures made for another renderer are made again.
    uint64_t getRendererId() const { return rendererId_; }
    // True for SDL's software renderer (headless, or a window without GL): its copies are cheap
    // only at 1:1, so the drawing classes hand it pre-laid-out textures and plain fills, and the
    // pixels of what it would scale or turn, which the draw list then draws itself.
    bool isSoftwareRenderer() const { return software_; }

    // Frees a renderer texture on the render thread, at the start of the next frame (or at once when
    // its renderer is gone). Any thread.
    static void releaseTexture(SDL_Texture* texture, uint64_t rendererId);

    // Deferred drawing (the window): a frame's calls are kept and sent at its end, and a frame that
    // repeats the one on screen call for call, with no texture changed since, is neither drawn nor
    // shown. Immediate (the default) sends every call at once.
    void setDeferred(bool deferred) { drawList_.setDeferred(deferred); }
    DrawList& drawList() { return drawList_; }
    // Sends the calls kept so far: before reading pixels back, or drawing straight on the renderer.
    void sendDrawCalls();
    // Before a texture's pixels change on the renderer (or a texture is made or freed): the calls
    // kept so far are sent first, as they were made over the old pixels, and the frame counts as
    // changed.
    void noteTextureChange();
    // What is on screen may be lost (the window was exposed or resized): the next frame is shown.
    void invalidateScreen() { screenLost_ = true; }
    // The end of a frame: sends what is kept unless it repeats the frame on screen. True when the
    // frame must be presented (always when immediate); false when the screen already shows it (or
    // nothing was drawn).
    bool finishFrame();

    // Backend side: a new frame began (releases pending textures, sets delta and frame number).
    void beginFrame(float deltaSeconds, int64_t frameId);
    // The back buffer changed size; the viewport is reset to the whole buffer.
    void resize(int width, int height);
    // A new renderer (the window fell back to software); takes ownership.
    void replaceRenderer(SDL_Renderer* renderer);

private:
    void releasePending();
    void destroyRenderer();

    SDL_Renderer* renderer_;
    uint64_t rendererId_;
    bool software_ = false;
    int width_, height_;
    float delta_ = 0;
    int64_t frameId_ = 0;
    int fps_ = 60;
    int64_t fpsFrames_ = 0;
    float fpsTime_ = 0;
    Color clearColor_ = Color(0, 0, 0, 1);
    PixelRect viewport_;
    PixelRect scissor_;
    bool scissorTest_ = false;
    bool blending_ = false;
    int blendSrc_;
    int blendDst_;

    std::mutex pendingMutex_;
    std::vector<SDL_Texture*> pending_;

    DrawList drawList_;
    // This frame: some calls were sent before its end; a texture changed. Then, the frame on screen:
    // the digest and number of its calls (the number 0: unknown), and whether it may be lost.
    bool sentThisFrame_ = false;
    bool texturesChanged_ = false;
    uint64_t shownDigest_ = 0;
    size_t shownCalls_ = 0;
    bool screenLost_ = true;
};

}  // namespace gdx
