/*
 * Copies the drawn pixels into a new Pixmap through SDL's renderer, the whole-buffer form passing
 * its size on to the rectangle form. Without a renderer, with nothing left after clipping, or when
 * the read fails, the result is an empty Pixmap.
 */
#include "gdx/ScreenUtils.h"

#include <SDL.h>

#include <algorithm>

#include "gdx/Gdx.h"
#include "gdx/Graphics.h"

namespace gdx {

Pixmap ScreenUtils::getFrameBufferPixmap() {
    if (!Gdx::graphics) return Pixmap();
    return getFrameBufferPixmap(0, 0, Gdx::graphics->getBackBufferWidth(),
                                Gdx::graphics->getBackBufferHeight());
}

Pixmap ScreenUtils::getFrameBufferPixmap(int x, int y, int width, int height) {
    Graphics* g = Gdx::graphics;
    if (!g || !g->getRenderer()) return Pixmap();
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    // The result can be smaller than asked for: x -10 with width 50 gives columns 0 to 39, 40
    // wide.
    const int x1 = std::min(g->getBackBufferWidth(), x + width),
              y1 = std::min(g->getBackBufferHeight(), y + height);
    if (x1 <= x0 || y1 <= y0) return Pixmap();
    Pixmap out(x1 - x0, y1 - y0);
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    // Reading back sends the drawing kept so far, and the renderer's queue, first; the clip does
    // not limit it.
    g->sendDrawCalls();
    SDL_Renderer* r = g->getRenderer();
    // The clip stays off after the call.
    SDL_RenderSetClipRect(r, nullptr);
    if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, out.getPixels(), out.getWidth() * 4) != 0)
        return Pixmap();
    return out;
}

}  // namespace gdx
