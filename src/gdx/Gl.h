#pragma once
// The few GL state calls the game makes around a frame: clear colour and clear, the viewport,
// blending on/off and the blend function, the scissor test. They act on the current Graphics
// (Gdx::graphics) and do nothing without one. Viewport and scissor rectangles are in GL window
// coordinates: pixels, origin at the bottom-left corner of the back buffer. Render thread only.

namespace gdx::gl {

constexpr int GL_COLOR_BUFFER_BIT = 0x4000;
constexpr int GL_DEPTH_BUFFER_BIT = 0x0100;
constexpr int GL_BLEND = 0x0BE2;
constexpr int GL_SCISSOR_TEST = 0x0C11;

constexpr int GL_ZERO = 0;
constexpr int GL_ONE = 1;
constexpr int GL_SRC_COLOR = 0x0300;
constexpr int GL_ONE_MINUS_SRC_COLOR = 0x0301;
constexpr int GL_SRC_ALPHA = 0x0302;
constexpr int GL_ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr int GL_DST_ALPHA = 0x0304;
constexpr int GL_ONE_MINUS_DST_ALPHA = 0x0305;
constexpr int GL_DST_COLOR = 0x0306;

void glClearColor(float r, float g, float b, float a);
// Clears the whole back buffer (as GL does with the scissor test off) to the clear colour.
void glClear(int mask);
void glViewport(int x, int y, int width, int height);
// Only GL_BLEND and GL_SCISSOR_TEST are known; other capabilities are ignored.
void glEnable(int capability);
void glDisable(int capability);
// Supported pairs: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) alpha blending, (SRC_ALPHA, ONE) additive,
// (DST_COLOR, ZERO) and (ZERO, SRC_COLOR) modulating; any other pair draws as alpha blending.
void glBlendFunc(int srcFactor, int dstFactor);
void glScissor(int x, int y, int width, int height);

}  // namespace gdx::gl
