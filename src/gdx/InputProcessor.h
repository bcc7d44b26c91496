#pragma once
// Receives input events, on the render thread, before the frame's render(). Screen coordinates are
// pixels with the origin at the top-left corner, y down; the mouse is pointer 0 and its left button
// is button 0. Characters are Unicode code points. Returning true marks the event as handled.

namespace gdx {

class InputProcessor {
public:
    virtual ~InputProcessor() = default;

    virtual bool keyDown(int keycode) { return (void)keycode, false; }
    virtual bool keyUp(int keycode) { return (void)keycode, false; }
    virtual bool keyTyped(char32_t character) { return (void)character, false; }
    virtual bool touchDown(int screenX, int screenY, int pointer, int button) {
        return (void)screenX, (void)screenY, (void)pointer, (void)button, false;
    }
    virtual bool touchUp(int screenX, int screenY, int pointer, int button) {
        return (void)screenX, (void)screenY, (void)pointer, (void)button, false;
    }
    virtual bool touchCancelled(int screenX, int screenY, int pointer, int button) {
        return (void)screenX, (void)screenY, (void)pointer, (void)button, false;
    }
    virtual bool touchDragged(int screenX, int screenY, int pointer) {
        return (void)screenX, (void)screenY, (void)pointer, false;
    }
    virtual bool mouseMoved(int screenX, int screenY) { return (void)screenX, (void)screenY, false; }
    virtual bool scrolled(float amountX, float amountY) { return (void)amountX, (void)amountY, false; }
};

}  // namespace gdx
