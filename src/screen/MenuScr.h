#pragma once
// The main menu screen. It keeps the call the canvas's dialogs make and the texts the login answer
// and the advert of another game set, and draws nothing yet. Render thread.

#include <string>

#include "screen/CScreen.h"

class MenuScr : public CScreen {
public:
    // Starts the menu box's scroll-down animation (it comes back after a dialog hid it).
    virtual void startScrollDown() {}

    // The event caption, the event link and a further link of the login answer (upper case).
    static std::string suKienStr;
    static std::string linkWapStr;
    static std::string linkTeam;
    // The description and the download link of an advertised other game.
    static std::string gameContent;
    static std::string gameLink;

    // A training battle was chosen: the map manager asks the server to start it once the map is
    // loaded.
    static bool isTraining;

    static void reset();
};
