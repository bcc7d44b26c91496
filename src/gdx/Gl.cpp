/*
 * Turns GL-style calls into state changes on the current Graphics and keeps nothing itself, so a
 * setting made while there is none is lost. Only glClear draws, using the colour and scissor state
 * set before it.
 */
#include "gdx/Gl.h"

#include "gdx/Gdx.h"
#include "gdx/Graphics.h"

namespace gdx::gl {

void glClearColor(float r, float g, float b, float a) {
    if (Gdx::graphics) Gdx::graphics->setClearColor(Color(r, g, b, a));
}

void glClear(int mask) {
    // A mask of 0x4100 (colour and depth) still clears, since its 0x4000 bit is set; depth alone,
    // 0x0100, does nothing.
    if (Gdx::graphics && (mask & GL_COLOR_BUFFER_BIT)) Gdx::graphics->clear();
}

void glViewport(int x, int y, int width, int height) {
    if (Gdx::graphics) Gdx::graphics->setViewport(PixelRect{x, y, width, height});
}

void glEnable(int capability) {
    if (!Gdx::graphics) return;
    if (capability == GL_BLEND) Gdx::graphics->setBlending(true);
    if (capability == GL_SCISSOR_TEST) Gdx::graphics->setScissorTest(true);
}

void glDisable(int capability) {
    if (!Gdx::graphics) return;
    if (capability == GL_BLEND) Gdx::graphics->setBlending(false);
    if (capability == GL_SCISSOR_TEST) Gdx::graphics->setScissorTest(false);
}

void glBlendFunc(int srcFactor, int dstFactor) {
    if (Gdx::graphics) Gdx::graphics->setBlendFunc(srcFactor, dstFactor);
}

void glScissor(int x, int y, int width, int height) {
    if (Gdx::graphics) Gdx::graphics->setScissor(PixelRect{x, y, width, height});
}

}  // namespace gdx::gl
