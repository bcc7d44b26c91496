#pragma once
// A screen whose own page is not in the game yet. It keeps what the server sends for it (in the
// classes that derive from it) and shows only its title, a short notice and a back command over
// the menu background; the back command returns to the screen it was opened from, or to the main
// menu when there is none. Render thread.

#include <string>

#include "screen/CScreen.h"

class StandInScreen : public CScreen {
public:
    // The notice under the title.
    static const std::string& notice();

    explicit StandInScreen(std::string title);

    void paint(mGraphics& g) override;
    // Shows the screen it was opened from again (the main menu when none is known).
    void goBack();

    std::string title;
};
