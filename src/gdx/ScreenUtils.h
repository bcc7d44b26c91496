#pragma once
// Reading back what has been drawn: the back buffer (or a part of it) as a Pixmap, top row first.
// Uses the current Graphics (Gdx::graphics); render thread only.

#include "gdx/Pixmap.h"

namespace gdx {

class ScreenUtils {
public:
    // The whole back buffer; an empty Pixmap when there is no Graphics.
    static Pixmap getFrameBufferPixmap();
    // A rectangle in screen pixels (origin top-left), clipped to the back buffer.
    static Pixmap getFrameBufferPixmap(int x, int y, int width, int height);
};

}  // namespace gdx
