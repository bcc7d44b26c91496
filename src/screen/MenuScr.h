#pragma once
// The main menu screen. Only the call the canvas's dialogs make is here so far; the menus screens'
// subsystem completes the class. Render thread.

#include "screen/CScreen.h"

class MenuScr : public CScreen {
public:
    // Starts the menu box's scroll-down animation (it comes back after a dialog hid it).
    virtual void startScrollDown() {}
};
