/*
 * Defines the shared service pointers, null until something sets them; reset() only forgets the
 * objects and deletes none.
 */
#include "gdx/Gdx.h"

namespace gdx {

Application* Gdx::app = nullptr;
Graphics* Gdx::graphics = nullptr;
Input* Gdx::input = nullptr;
Files* Gdx::files = nullptr;
Net* Gdx::net = nullptr;
Audio* Gdx::audio = nullptr;

void Gdx::reset() {
    app = nullptr;
    graphics = nullptr;
    input = nullptr;
    files = nullptr;
    net = nullptr;
    audio = nullptr;
}

}  // namespace gdx
