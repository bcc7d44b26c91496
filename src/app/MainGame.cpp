#include "app/MainGame.h"

#include "gdx/Gdx.h"
#include "gdx/Graphics.h"

int32_t MainGame::getWidth() {
    return gdx::Gdx::graphics != nullptr ? gdx::Gdx::graphics->getBackBufferWidth() : 0;
}

int32_t MainGame::getHeight() {
    return gdx::Gdx::graphics != nullptr ? gdx::Gdx::graphics->getBackBufferHeight() : 0;
}
