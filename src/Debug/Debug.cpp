/*
 * Copies the graphics size into the debug fields, leaving them unchanged without graphics.
 */
#include "Debug/Debug.h"

#include "gdx/Gdx.h"
#include "gdx/Graphics.h"

void Debug::setup() {
    if (gdx::Gdx::graphics == nullptr) return;
    screenW = gdx::Gdx::graphics->getWidth();
    screenH = gdx::Gdx::graphics->getHeight();
}

void Debug::paint(mGraphics& g) {
    (void)g;
}
