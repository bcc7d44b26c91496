/*
 * Turns SDL key codes into the input layer's codes, and those in turn into the control character a
 * key types. Runs of keys that both sides number consecutively are shifted by arithmetic; the
 * remaining keys go through a switch. The two steps chain: typedCharacter takes a code as toGdx
 * returns it, not an SDL code. Neither step keeps state, so calls may come in any order.
 */
#include "gdx/SdlKeys.h"

#include <SDL.h>

#include "gdx/Keys.h"

namespace gdx {

int SdlKeys::toGdx(int32_t key) {
    // SDL names a printable key by its unshifted character, so letters arrive in lower case:
    // SDLK_c is 99, and 99 - 97 = 2 gives Keys::A + 2. Each of these ranges needs its Keys
    // constants to be consecutive.
    if (key >= SDLK_a && key <= SDLK_z) return Keys::A + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return Keys::NUM_0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return Keys::F1 + (key - SDLK_F1);
    // F13 does not follow F12 in SDL's numbering, so the upper function keys need a range of their
    // own.
    if (key >= SDLK_F13 && key <= SDLK_F24) return Keys::F13 + (key - SDLK_F13);
    // SDL numbers the keypad digits 1 to 9 and then 0, so KP_7 becomes NUMPAD_1 + 6, while KP_0
    // has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Keys::NUMPAD_1 + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_UP:
            return Keys::UP;
        case SDLK_DOWN:
            return Keys::DOWN;
        case SDLK_LEFT:
            return Keys::LEFT;
        case SDLK_RIGHT:
            return Keys::RIGHT;
        case SDLK_RETURN:
            return Keys::ENTER;
        // Shares ENTER with the main key, so typedCharacter gives it a newline too.
        case SDLK_RETURN2:
            return Keys::ENTER;
        case SDLK_KP_ENTER:
            return Keys::NUMPAD_ENTER;
        case SDLK_BACKSPACE:
            return Keys::BACKSPACE;
        // Kept apart from BACKSPACE because the two type different characters, 127 and '\b'.
        case SDLK_DELETE:
            return Keys::FORWARD_DEL;
        case SDLK_ESCAPE:
            return Keys::ESCAPE;
        case SDLK_SPACE:
            return Keys::SPACE;
        case SDLK_TAB:
            return Keys::TAB;
        // SDL reports Android's back button as this key.
        case SDLK_AC_BACK:
            return Keys::BACK;
        case SDLK_MENU:
            return Keys::MENU;
        case SDLK_APPLICATION:
            return Keys::MENU;
        case SDLK_HOME:
            return Keys::HOME;
        case SDLK_END:
            return Keys::END;
        case SDLK_INSERT:
            return Keys::INSERT;
        case SDLK_PAGEUP:
            return Keys::PAGE_UP;
        case SDLK_PAGEDOWN:
            return Keys::PAGE_DOWN;
        case SDLK_LSHIFT:
            return Keys::SHIFT_LEFT;
        case SDLK_RSHIFT:
            return Keys::SHIFT_RIGHT;
        case SDLK_LCTRL:
            return Keys::CONTROL_LEFT;
        case SDLK_RCTRL:
            return Keys::CONTROL_RIGHT;
        case SDLK_LALT:
            return Keys::ALT_LEFT;
        case SDLK_RALT:
            return Keys::ALT_RIGHT;
        case SDLK_CAPSLOCK:
            return Keys::CAPS_LOCK;
        case SDLK_SCROLLLOCK:
            return Keys::SCROLL_LOCK;
        case SDLK_NUMLOCKCLEAR:
            return Keys::NUM_LOCK;
        case SDLK_PRINTSCREEN:
            return Keys::PRINT_SCREEN;
        case SDLK_PAUSE:
            return Keys::PAUSE;
        case SDLK_COMMA:
            return Keys::COMMA;
        case SDLK_PERIOD:
            return Keys::PERIOD;
        case SDLK_MINUS:
            return Keys::MINUS;
        case SDLK_EQUALS:
            return Keys::EQUALS;
        case SDLK_LEFTBRACKET:
            return Keys::LEFT_BRACKET;
        case SDLK_RIGHTBRACKET:
            return Keys::RIGHT_BRACKET;
        case SDLK_BACKSLASH:
            return Keys::BACKSLASH;
        case SDLK_SEMICOLON:
            return Keys::SEMICOLON;
        case SDLK_QUOTE:
            return Keys::APOSTROPHE;
        case SDLK_SLASH:
            return Keys::SLASH;
        case SDLK_BACKQUOTE:
            return Keys::GRAVE;
        // These symbols have codes of their own for layouts that type them without Shift; where
        // Shift is needed, SDL reports the unshifted key instead.
        case SDLK_AT:
            return Keys::AT;
        case SDLK_COLON:
            return Keys::COLON;
        case SDLK_PLUS:
            return Keys::PLUS;
        case SDLK_ASTERISK:
            return Keys::STAR;
        case SDLK_HASH:
            return Keys::POUND;
        case SDLK_KP_0:
            return Keys::NUMPAD_0;
        case SDLK_KP_DIVIDE:
            return Keys::NUMPAD_DIVIDE;
        case SDLK_KP_MULTIPLY:
            return Keys::NUMPAD_MULTIPLY;
        case SDLK_KP_MINUS:
            return Keys::NUMPAD_SUBTRACT;
        case SDLK_KP_PLUS:
            return Keys::NUMPAD_ADD;
        case SDLK_KP_PERIOD:
            return Keys::NUMPAD_DOT;
        case SDLK_KP_COMMA:
            return Keys::NUMPAD_COMMA;
        case SDLK_KP_EQUALS:
            return Keys::NUMPAD_EQUALS;
        case SDLK_KP_LEFTPAREN:
            return Keys::NUMPAD_LEFT_PAREN;
        case SDLK_KP_RIGHTPAREN:
            return Keys::NUMPAD_RIGHT_PAREN;
        case SDLK_VOLUMEUP:
            return Keys::VOLUME_UP;
        case SDLK_VOLUMEDOWN:
            return Keys::VOLUME_DOWN;
        case SDLK_MUTE:
            return Keys::MUTE;
        case SDLK_AUDIOPLAY:
            return Keys::MEDIA_PLAY_PAUSE;
        case SDLK_AUDIOSTOP:
            return Keys::MEDIA_STOP;
        case SDLK_AUDIONEXT:
            return Keys::MEDIA_NEXT;
        case SDLK_AUDIOPREV:
            return Keys::MEDIA_PREVIOUS;
        default:
            return Keys::UNKNOWN;
    }
}

char32_t SdlKeys::typedCharacter(int gdxKeycode) {
    switch (gdxKeycode) {
        case Keys::BACKSPACE:
            return U'\b';
        case Keys::TAB:
            return U'\t';
        case Keys::ENTER:
        case Keys::NUMPAD_ENTER:
            return U'\n';
        case Keys::FORWARD_DEL:
            return 127;
        // Zero also covers the printable keys: their character depends on layout and modifiers,
        // which a key code alone does not tell.
        default:
            return 0;
    }
}

}  // namespace gdx
