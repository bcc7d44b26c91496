/*
 * Wraps an input processor so that an exception thrown by one event ends in the crash log instead
 * of unwinding into the platform code that delivered it. Each handler passes guarded a lambda with
 * the forwarded call and a label naming the kind of event; key presses and releases add the key
 * code. When nothing is thrown, the inner processor's own return value comes back unchanged.
 */
#include "app/SafeInput.h"

#include <string>

#include "model/CrashLog.h"

namespace {

// Runs one event; a failure is recorded under `label` and the event counts as handled.
template <typename F>
bool guarded(F&& event, const std::string& label) {
    try {
        return event();
    } catch (...) {
        // The catch-all also records a thrown value that is no std::exception; current_exception
        // has to be taken here, inside the handler.
        CrashLog::record(std::current_exception(), label);
        return true;
    }
}

}  // namespace

SafeInput::SafeInput(std::unique_ptr<gdx::InputProcessor> processor) : in(std::move(processor)) {}

bool SafeInput::keyDown(int keycode) {
    return guarded([&] { return in->keyDown(keycode); }, "Phím " + std::to_string(keycode));
}

bool SafeInput::keyUp(int keycode) {
    return guarded([&] { return in->keyUp(keycode); }, "Nhả phím " + std::to_string(keycode));
}

bool SafeInput::keyTyped(char32_t character) {
    return guarded([&] { return in->keyTyped(character); }, "Gõ phím");
}

bool SafeInput::touchDown(int x, int y, int pointer, int button) {
    return guarded([&] { return in->touchDown(x, y, pointer, button); }, "Chạm");
}

bool SafeInput::touchUp(int x, int y, int pointer, int button) {
    return guarded([&] { return in->touchUp(x, y, pointer, button); }, "Nhả chạm");
}

bool SafeInput::touchCancelled(int x, int y, int pointer, int button) {
    return guarded([&] { return in->touchCancelled(x, y, pointer, button); }, "Huỷ chạm");
}

bool SafeInput::touchDragged(int x, int y, int pointer) {
    return guarded([&] { return in->touchDragged(x, y, pointer); }, "Kéo");
}

bool SafeInput::mouseMoved(int x, int y) {
    return guarded([&] { return in->mouseMoved(x, y); }, "Chuột");
}

bool SafeInput::scrolled(float amountX, float amountY) {
    return guarded([&] { return in->scrolled(amountX, amountY); }, "Cuộn");
}
