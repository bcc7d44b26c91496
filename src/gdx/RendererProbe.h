#pragma once
// Times frames of drawing like a battle's on one SDL renderer, so that the window can keep the
// faster of two candidates (gdx/RendererChoice.h). A frame holds what a busy battle frame holds in
// the proportions the game draws them: a plain sky, scenery strips whose transparent tops blend and
// whose opaque lower bands do not, terrain tiles likewise, a crowd of small blended sprites, rain
// and glyphs, and the head-up display's translucent bars; all copies 1:1, as the game hands them to a
// software renderer. Each frame ends by reading one pixel back, which waits for a GL driver to finish it;
// nothing is presented. Render thread, before the game's first frame.

struct SDL_Renderer;

namespace gdx {

class RendererProbe {
public:
    // The fastest of `frames` timed frames (after one untimed frame that warms the driver up) of a
    // width x height back buffer, in milliseconds; fewer frames when `budgetMs` has run out first.
    // Negative when the renderer cannot make the probe's textures.
    static double fastestFrameMs(SDL_Renderer* renderer, int width, int height, int frames = 5,
                                 double budgetMs = 150);
};

}  // namespace gdx
