/*
 * Defines the two redirection switches, both off, and returns them to that.
 */
#include "model/TextInputHook.h"

std::shared_ptr<TextInputHook::Asker> TextInputHook::asker;
bool TextInputHook::desktopKeyboard = false;

void TextInputHook::reset() {
    asker.reset();
    desktopKeyboard = false;
}
