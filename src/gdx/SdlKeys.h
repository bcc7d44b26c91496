#pragma once
// Internal to the platform layer: SDL key codes (SDL_Keycode values) to the input layer's key codes
// (gdx/Keys.h), and the character that a key types by itself (Enter, Backspace, Tab, Delete), which
// the window sends as a typed character besides the key event. Stateless.

#include <cstdint>

namespace gdx {

class SdlKeys {
public:
    // Keys::UNKNOWN for a key without a code.
    static int toGdx(int32_t sdlKeycode);
    // The control character a key types (0 for none): '\b', '\t', '\n' or 127.
    static char32_t typedCharacter(int gdxKeycode);
};

}  // namespace gdx
