#include "gdx/GlTextureReader.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

namespace gdx {

namespace {

using GetTexImage = void(APIENTRY*)(GLenum target, GLint level, GLenum format, GLenum type, void* pixels);
using PixelStorei = void(APIENTRY*)(GLenum name, GLint value);

struct GlFunctions {
    GetTexImage getTexImage = nullptr;
    PixelStorei pixelStorei = nullptr;
};

// Looked up once the renderer's GL library is loaded (the process loads one GL library).
const GlFunctions& functions() {
    static const GlFunctions f{reinterpret_cast<GetTexImage>(SDL_GL_GetProcAddress("glGetTexImage")),
                               reinterpret_cast<PixelStorei>(SDL_GL_GetProcAddress("glPixelStorei"))};
    return f;
}

}  // namespace

bool GlTextureReader::canRead(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strcmp(info.name, "opengl") != 0)
        return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    const GlFunctions& f = functions();
    return f.getTexImage && f.pixelStorei && SDL_GL_ExtensionSupported("GL_ARB_texture_non_power_of_two");
}

bool GlTextureReader::read(SDL_Texture* texture, int w, int h, uint8_t* out) {
    const GlFunctions& f = functions();
    int tw = 0, th = 0;
    if (!texture || !f.getTexImage || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw != w ||
        th != h)
        return false;
    float scaleW = 0, scaleH = 0;
    if (SDL_GL_BindTexture(texture, &scaleW, &scaleH) != 0) return false;
    // A plain 2D texture of the texture's own size (SDL reports the part of it in use as 1 x 1).
    const bool plain = scaleW == 1.0f && scaleH == 1.0f;
    if (plain) {
        // Rows packed tight: SDL's own read of the screen leaves its row length set.
        f.pixelStorei(GL_PACK_ALIGNMENT, 1);
        f.pixelStorei(GL_PACK_ROW_LENGTH, 0);
        f.pixelStorei(GL_PACK_SKIP_ROWS, 0);
        f.pixelStorei(GL_PACK_SKIP_PIXELS, 0);
        f.getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out);
    }
    SDL_GL_UnbindTexture(texture);
    return plain;
}

}  // namespace gdx
