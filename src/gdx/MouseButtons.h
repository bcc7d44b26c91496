#pragma once
// The window's bookkeeping of the mouse buttons between the game and the modal text dialog: which
// buttons the game holds (a motion with one of them down is a drag), and which presses belong to
// the dialog. A press while the dialog is open is the dialog's, and so is its release, even when it
// comes after the dialog closed (its OK button closes it on the press). A release while the dialog
// is open reaches nobody, but the game no longer holds that button: a motion after the dialog is
// then a plain move, not a drag of a pointer the game has let go. Owned by the window backend;
// render thread only.

#include <cstdint>

namespace gdx {

class MouseButtons {
public:
    // A button went down or up (SDL's numbering); the answer says whether the game gets the event.
    bool press(int button, bool dialogOpen);
    bool release(int button, bool dialogOpen);
    // The game holds a button: motion is a drag.
    bool gameHolds() const { return game_ != 0; }

private:
    static uint32_t bit(int button);

    uint32_t game_ = 0;
    uint32_t dialog_ = 0;
};

}  // namespace gdx
