#pragma once
// The input processor the platform sees: it forwards every event to the game's processor, and a
// failure in one event is recorded in the crash report with a fixed label and the event counts as
// handled. Owned by MainGame; render thread.

#include <memory>

#include "gdx/InputProcessor.h"

class SafeInput : public gdx::InputProcessor {
public:
    explicit SafeInput(std::unique_ptr<gdx::InputProcessor> in);

    bool keyDown(int keycode) override;
    bool keyUp(int keycode) override;
    bool keyTyped(char32_t character) override;
    bool touchDown(int screenX, int screenY, int pointer, int button) override;
    bool touchUp(int screenX, int screenY, int pointer, int button) override;
    bool touchCancelled(int screenX, int screenY, int pointer, int button) override;
    bool touchDragged(int screenX, int screenY, int pointer) override;
    bool mouseMoved(int screenX, int screenY) override;
    bool scrolled(float amountX, float amountY) override;

    // The processor it protects.
    std::unique_ptr<gdx::InputProcessor> in;
};
