/*
 * Keeps two bit masks, one bit for each button from 0 to 31, so that a release can be matched to
 * whoever received its press.
 */
#include "gdx/MouseButtons.h"

namespace gdx {

uint32_t MouseButtons::bit(int button) {
    // Other numbers give an empty mask and are never recorded.
    return button >= 0 && button < 32 ? 1u << button : 0u;
}

bool MouseButtons::press(int button, bool dialogOpen) {
    if (dialogOpen) {
        dialog_ |= bit(button);
        return false;
    }
    dialog_ &= ~bit(button);
    game_ |= bit(button);
    return true;
}

bool MouseButtons::release(int button, bool dialogOpen) {
    const bool dialogs = (dialog_ & bit(button)) != 0;
    dialog_ &= ~bit(button);
    game_ &= ~bit(button);
    return !dialogOpen && !dialogs;
}

}  // namespace gdx
