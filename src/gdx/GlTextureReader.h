#pragma once
// Reads the texels of a renderer texture back from SDL's "opengl" renderer (glGetTexImage on the
// texture SDL binds), so that a texture need not keep a copy of its pixels on the processor while
// the GL driver holds them. Other renderers (the software one, GL ES) cannot be read back: their
// textures keep their pixels. Render thread (the renderer's GL context).

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

namespace gdx {

class GlTextureReader {
public:
    // Whether the textures of `renderer` can be read back: SDL's "opengl" renderer on a driver with
    // textures of any size (SDL would otherwise pad them or use rectangle textures).
    static bool canRead(SDL_Renderer* renderer);
    // Reads the w x h texels of `texture` (a texture of a renderer canRead accepts, made w x h in
    // SDL_PIXELFORMAT_RGBA32) into `out`, w * h * 4 bytes, rows top to bottom; false when GL refuses.
    static bool read(SDL_Texture* texture, int w, int h, uint8_t* out);
};

}  // namespace gdx
